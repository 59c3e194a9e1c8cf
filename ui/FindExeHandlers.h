// SPDX-License-Identifier: MIT
#pragma once

#include "Launcher.h"
#include "Platform.h"
#include "WindowOperations.h"

#include <functional>
#include <string>

namespace vornak::ui {

// Everything the locate-game dialog does, with no toolkit.
class FindExeHandlers {
public:
    // `openMenu` shows the menu once the entry has been accepted and the dialog hidden.
    FindExeHandlers(Launcher& launcher, DesktopServices& desktop, WindowOperations& dialog,
                    std::function<void()> openMenu);

    // Shows the dialog, running Load first when it has not been shown before.
    void Show();

    void Load();
    // `entry` is the text box's text exactly as typed.
    void OkClick(const std::string& entry);
    void CancelClick();

    bool Loaded() const { return loaded_; }

private:
    Launcher& launcher_;
    DesktopServices& desktop_;
    WindowOperations& dialog_;
    std::function<void()> openMenu_;
    bool loaded_ = false;
};

} // namespace vornak::ui
