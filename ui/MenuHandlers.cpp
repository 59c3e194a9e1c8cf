// SPDX-License-Identifier: MIT
#include "MenuHandlers.h"

namespace vornak::ui {

MenuHandlers::MenuHandlers(Launcher& launcher, DesktopServices& desktop, WindowOperations& window)
    : launcher_(launcher), desktop_(desktop), window_(window), drag_(desktop, window) {}

void MenuHandlers::Show() {
    if (!loaded_) {
        loaded_ = true;
        Load();
    }
    window_.Show();
}

void MenuHandlers::Load() {
    // Centred at the creation size, before the first focus makes the window a little smaller; each
    // step reads the screen and the window just before its own assignment. A negative result
    // stands: a screen too small for the window shows its middle.
    window_.SetTop((desktop_.ScreenSize().height - window_.Height()) / 2);
    window_.SetLeft((desktop_.ScreenSize().width - window_.Width()) / 2);
}

void MenuHandlers::GotFocus() {
    const double height = window_.Height();
    const double width = window_.Width();
    // Sizes are kept in whole pixels, so the read-back differs from these figures and they are
    // set again at every activation, with no visible change.
    if (height != kHeldHeight || width != kHeldWidth) {
        window_.SetHeight(kHeldHeight);
        window_.SetWidth(kHeldWidth);
    }
}

void MenuHandlers::Click(const MenuControl& control) {
    switch (control.click) {
    case MenuClick::Nothing:
        break;
    case MenuClick::Close:
        CloseClick();
        break;
    case MenuClick::Minimise:
        MinimiseClick();
        break;
    case MenuClick::Exit:
        ExitClick();
        break;
    case MenuClick::OpenWebPage:
        UrlClick();
        break;
    case MenuClick::LaunchDemo:
        JumpClick(control.index);
        break;
    }
}

void MenuHandlers::JumpClick(std::int16_t index) {
    launcher_.LaunchDemo(index);
}

void MenuHandlers::CloseClick() {
    desktop_.EndProgram();
}

void MenuHandlers::ExitClick() {
    desktop_.EndProgram();
}

void MenuHandlers::MinimiseClick() {
    window_.Minimise();
}

void MenuHandlers::UrlClick() {
    launcher_.OpenWebPage();
}

} // namespace vornak::ui
