#pragma once

// File-system and process operations of the host operating system, with no toolkit underneath:
// one source file per system (os_posix.cpp, os_win32.cpp). Kept apart from the Qt services so that
// they and the core can be built and tested on their own, also for Windows with a cross compiler.

#include "Platform.h"

#include <string>
#include <vector>

namespace vornak::os {

std::string FirstMatch(const std::string& path);
std::string ProgramFolder();
bool ChangeDrive(char driveLetter);
bool ChangeFolder(const std::string& folder);
StartResult StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                         WindowStyle style);

// Current folder of the process (for tests and diagnostics); empty when it cannot be read.
std::string CurrentFolder();

} // namespace vornak::os
