// SPDX-License-Identifier: MIT
#pragma once

#include "Launcher.h"
#include "MenuLayout.h"
#include "Platform.h"
#include "WindowDrag.h"
#include "WindowOperations.h"

#include <cstdint>

namespace vornak::ui {

// Everything the menu window does, with no toolkit: a view builds the controls and forwards its
// events here.
class MenuHandlers {
public:
    MenuHandlers(Launcher& launcher, DesktopServices& desktop, WindowOperations& window);

    // Shows the window, running Load first when it has not been shown before.
    void Show();

    void Load();
    void GotFocus();
    // A click on one of the controls of kMenuControls: what its row says it does.
    void Click(const MenuControl& control);
    void JumpClick(std::int16_t index);
    void CloseClick();
    void ExitClick();
    void MinimiseClick();
    void UrlClick();

    // The background and the title line share these press, move and release handlers.
    WindowDrag& Drag() { return drag_; }
    const WindowDrag& Drag() const { return drag_; }
    bool Loaded() const { return loaded_; }

private:
    Launcher& launcher_;
    DesktopServices& desktop_;
    WindowOperations& window_;
    WindowDrag drag_;
    bool loaded_ = false;
};

} // namespace vornak::ui
