// SPDX-License-Identifier: MIT
#include "Win32Windows.h"

#include "Win32FrmFindExe.h"
#include "Win32FrmMain.h"

namespace vornak::ui::win32 {

Win32Windows::Win32Windows(Launcher& launcher, DesktopServices& desktop, HINSTANCE instance,
                           Units units)
    : launcher_(launcher), desktop_(desktop), instance_(instance), units_(units) {}

// Defined here, where both window classes are complete, as the unique_ptr members need to delete
// them.
Win32Windows::~Win32Windows() = default;

void Win32Windows::OpenMenu() {
    if (!menu_)
        menu_ = std::make_unique<Win32FrmMain>(launcher_, desktop_, instance_, units_);
    menu_->Handlers().Show();
}

void Win32Windows::OpenFindExe() {
    // The callback keeps this object's address, so this object must outlive the dialog, which it
    // owns.
    if (!findExe_)
        findExe_ = std::make_unique<Win32FrmFindExe>(launcher_, desktop_, instance_, units_,
                                                     [this] { OpenMenu(); });
    findExe_->Handlers().Show();
}

// The dialog is asked first, and the menu only if the dialog did not take the message.
bool Win32Windows::TakeDialogMessage(MSG& message) {
    return (findExe_ && findExe_->TakeDialogMessage(message)) ||
           (menu_ && menu_->TakeDialogMessage(message));
}

int RunMessageLoop(Win32Windows& windows) {
    MSG message{};
    // Zero means WM_QUIT, whose wParam is the exit status; -1, an error, ends the loop as well.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (windows.TakeDialogMessage(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

} // namespace vornak::ui::win32
