// SPDX-License-Identifier: MIT
#pragma once

// The file-system and process operations of the system the program runs on, with no toolkit
// underneath: one source file per system (os_posix.cpp, os_win32.cpp) implements this one class.
// Kept apart from the toolkit's services so that they and the core can be built and tested on
// their own, also for Windows with a cross compiler.

#include "Platform.h"

#include <string>
#include <vector>

namespace vornak::os {

class HostOs final : public OsOperations {
public:
    std::string FirstMatch(const std::string& path) override;
    std::string ProgramFolder() override;
    bool ChangeDrive(char driveLetter) override;
    bool ChangeFolder(const std::string& folder) override;
    std::string CurrentFolder() override;
    StartResult StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                             WindowStyle style) override;
};

} // namespace vornak::os
