// SPDX-License-Identifier: MIT
#include "UiWindows.h"

#include "FrmFindExe.h"
#include "FrmMain.h"

namespace vornak::ui {

UiWindows::UiWindows(Launcher& launcher, DesktopServices& desktop)
    : launcher_(launcher), desktop_(desktop) {}

// Defined here, where both window classes are complete: unique_ptr cannot delete the types the
// header only forward-declares.
UiWindows::~UiWindows() = default;

void UiWindows::OpenMenu() {
    if (!menu_)
        menu_ = std::make_unique<FrmMain>(launcher_, desktop_);
    menu_->ShowWindow();
}

void UiWindows::OpenFindExe() {
    // The callback captures `this`, so the window must not outlive this object, which owns it.
    if (!findExe_)
        findExe_ = std::make_unique<FrmFindExe>(launcher_, desktop_, [this] { OpenMenu(); });
    findExe_->ShowWindow();
}

} // namespace vornak::ui
