#pragma once

#include "Platform.h"

namespace vornak {

// The real platform: the user's settings store, message box, screen and pointer through Qt, and
// the file-system and process operations of the host operating system.
class QtPlatform final : public Platform {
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

private:
    bool pointerOverridden_ = false;
};

} // namespace vornak
