#pragma once

#include "Platform.h"

namespace vornak {

// The real platform on Windows, with no toolkit: the setting in the registry, the message box, the
// screen and the pointer through USER32, and the file-system and process operations of the OS
// layer.
class Win32Platform final : public Platform {
public:
    std::string ReadUserSetting(const std::string& application, const std::string& section,
                                const std::string& key, const std::string& defaultValue) override;
    bool WriteUserSetting(const std::string& application, const std::string& section,
                          const std::string& key, const std::string& value) override;
    std::string FirstMatch(const std::string& path) override;
    std::string ProgramFolder() override;
    StartResult StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                             WindowStyle style) override;
    void ShowMessage(const std::string& text) override;
    bool ChangeDrive(char driveLetter) override;
    bool ChangeFolder(const std::string& folder) override;
    ScreenExtent ScreenSize() override;
    void SetScreenPointer(PointerCode code) override;
    void EndProgram() override;

    // What the windows' WM_SETCURSOR shows: true while the program-wide pointer overrides each
    // window's own (the window procedure then sets it and returns TRUE).
    static bool PointerOverridden();
    // Sets the program-wide pointer now, for a window procedure's WM_SETCURSOR.
    static void ApplyPointer();
};

} // namespace vornak
