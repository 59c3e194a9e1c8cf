#include "MenuHandlers.h"

#include "MenuLayout.h"

namespace vornak::ui {

MenuHandlers::MenuHandlers(Launcher& launcher, Platform& platform, WindowOperations& window)
    : launcher_(launcher), platform_(platform), window_(window), drag_(platform, window) {}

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
    window_.SetTop((platform_.ScreenSize().height - window_.Height()) / 2);
    window_.SetLeft((platform_.ScreenSize().width - window_.Width()) / 2);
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

void MenuHandlers::JumpClick(std::int16_t index) {
    launcher_.LaunchDemo(index);
}

void MenuHandlers::CloseClick() {
    platform_.EndProgram();
}

void MenuHandlers::ExitClick() {
    platform_.EndProgram();
}

void MenuHandlers::MinimiseClick() {
    window_.Minimise();
}

void MenuHandlers::UrlClick() {
    launcher_.OpenWebPage();
}

} // namespace vornak::ui
