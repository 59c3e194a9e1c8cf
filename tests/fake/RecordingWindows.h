// SPDX-License-Identifier: MIT
#pragma once

#include "Launcher.h"

#include <string>
#include <vector>

namespace vornak::fake {

// Stands in for the two windows: remembers which ones start-up opened, in order.
class RecordingWindows : public WindowOpener {
public:
    std::vector<std::string> opened;
    void OpenMenu() override { opened.push_back("menu"); }
    void OpenFindExe() override { opened.push_back("find"); }
};

} // namespace vornak::fake
