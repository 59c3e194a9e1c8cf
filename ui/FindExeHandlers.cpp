#include "FindExeHandlers.h"

#include <utility>

namespace vornak::ui {

FindExeHandlers::FindExeHandlers(Launcher& launcher, Platform& platform, WindowOperations& dialog,
                                 std::function<void()> openMenu)
    : launcher_(launcher), platform_(platform), dialog_(dialog), openMenu_(std::move(openMenu)) {}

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
    dialog_.SetTop((platform_.ScreenSize().height - dialog_.Height()) / 2);
    dialog_.SetLeft((platform_.ScreenSize().width - dialog_.Width()) / 2);
}

void FindExeHandlers::OkClick(const std::string& entry) {
    if (!launcher_.AcceptGameLocation(entry))
        return; // the user has been told, and corrects the entry or gives up
    // Kept loaded for the rest of the run, though nothing shows it again.
    dialog_.Hide();
    openMenu_();
}

void FindExeHandlers::CancelClick() {
    platform_.EndProgram();
}

} // namespace vornak::ui
