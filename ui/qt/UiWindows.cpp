#include "UiWindows.h"

#include "FrmFindExe.h"
#include "FrmMain.h"

namespace vornak::ui {

UiWindows::UiWindows(Launcher& launcher, Platform& platform)
    : launcher_(launcher), platform_(platform) {}

UiWindows::~UiWindows() = default;

void UiWindows::OpenMenu() {
    if (!menu_)
        menu_ = std::make_unique<FrmMain>(launcher_, platform_);
    menu_->ShowWindow();
}

void UiWindows::OpenFindExe() {
    if (!findExe_)
        findExe_ = std::make_unique<FrmFindExe>(launcher_, platform_, [this] { OpenMenu(); });
    findExe_->ShowWindow();
}

} // namespace vornak::ui
