// SPDX-License-Identifier: MIT
#pragma once

#include "FakePlatform.h"
#include "Launcher.h"
#include "RecordingWindows.h"

#include <string>
#include <vector>

namespace vornak::fake {

// Start-up as it goes for a user whose setting names a game that is there: the launcher's GamePath
// is settled from the setting, and the windows start-up opened come back. What start-up did is then
// forgotten, so that a test sees its own calls alone.
inline std::vector<std::string> SettleGamePath(FakePlatform& platform, Launcher& launcher,
                                               const std::string& gamePath) {
    platform.settings["Vornak Menu|Settings|Game Path"] = gamePath;
    platform.files.insert(gamePath);
    RecordingWindows windows;
    launcher.StartUp(windows);
    platform.calls.clear();
    return windows.opened;
}

} // namespace vornak::fake
