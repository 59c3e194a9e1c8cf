// SPDX-License-Identifier: MIT
#pragma once

#include "Platform.h"
#include "Twips.h"

namespace vornak {

// The desktop services on Windows, with no toolkit: the setting in the registry, the message box,
// the screen and the pointer through USER32.
class Win32Platform final : public DesktopServices {
public:
    std::string ReadUserSetting(const std::string& application, const std::string& section,
                                const std::string& key, const std::string& defaultValue) override;
    bool WriteUserSetting(const std::string& application, const std::string& section,
                          const std::string& key, const std::string& value) override;
    void ShowMessage(const std::string& text) override;
    ScreenExtent ScreenSize() override;
    void SetScreenPointer(PointerCode code) override;
    void EndProgram() override;

    // Twips at the screen's dots per inch as the program sees them: the real ones for a program
    // that is aware of the DPI, 96 for one that is not.
    static Units ScreenUnits();

    // What the windows' WM_SETCURSOR shows: true while the program-wide pointer overrides each
    // window's own (the window procedure then sets it and returns TRUE).
    static bool PointerOverridden();
    // Sets the program-wide pointer now, for a window procedure's WM_SETCURSOR.
    static void ApplyPointer();
};

} // namespace vornak
