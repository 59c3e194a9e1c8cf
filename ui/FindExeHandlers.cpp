// SPDX-License-Identifier: MIT
#include "FindExeHandlers.h"

#include <utility>

namespace vornak::ui {

FindExeHandlers::FindExeHandlers(Launcher& launcher, DesktopServices& desktop,
                                 WindowOperations& dialog, std::function<void()> openMenu)
    : launcher_(launcher), desktop_(desktop), dialog_(dialog), openMenu_(std::move(openMenu)) {}

void FindExeHandlers::Show() {
    if (!loaded_) {
        loaded_ = true;
        Load();
    }
    dialog_.Show();
}

void FindExeHandlers::Load() {
    // Centred by its outer size, frame and caption included; each step reads the screen and the
    // dialog just before its own assignment.
    dialog_.SetTop((desktop_.ScreenSize().height - dialog_.Height()) / 2);
    dialog_.SetLeft((desktop_.ScreenSize().width - dialog_.Width()) / 2);
}

void FindExeHandlers::OkClick(const std::string& entry) {
    if (!launcher_.AcceptGameLocation(entry))
        return; // the user has been told, and corrects the entry or gives up
    // Kept loaded for the rest of the run, though nothing shows it again.
    dialog_.Hide();
    openMenu_();
}

void FindExeHandlers::CancelClick() {
    desktop_.EndProgram();
}

} // namespace vornak::ui
