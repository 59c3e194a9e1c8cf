// SPDX-License-Identifier: MIT
#pragma once

#include "Platform.h"

namespace vornak {

// The desktop services through Qt: the user's settings store, the message box, the screen and the
// pointer.
class QtPlatform final : public DesktopServices {
public:
    std::string ReadUserSetting(const std::string& application, const std::string& section,
                                const std::string& key, const std::string& defaultValue) override;
    bool WriteUserSetting(const std::string& application, const std::string& section,
                          const std::string& key, const std::string& value) override;
    void ShowMessage(const std::string& text) override;
    ScreenExtent ScreenSize() override;
    void SetScreenPointer(PointerCode code) override;
    void EndProgram() override;

private:
    bool pointerOverridden_ = false;
};

} // namespace vornak
