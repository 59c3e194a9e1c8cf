// SPDX-License-Identifier: MIT
#pragma once

#include "Launcher.h"
#include "Platform.h"

#include <memory>

namespace vornak::ui {

class FrmMain;
class FrmFindExe;

// The program's two windows, each loaded the first time it is shown and kept for the run.
class UiWindows final : public WindowOpener {
public:
    UiWindows(Launcher& launcher, DesktopServices& desktop);
    ~UiWindows() override;

    void OpenMenu() override;
    void OpenFindExe() override;

    FrmMain* Menu() const { return menu_.get(); }
    FrmFindExe* FindExe() const { return findExe_.get(); }

private:
    Launcher& launcher_;
    DesktopServices& desktop_;
    std::unique_ptr<FrmMain> menu_;
    std::unique_ptr<FrmFindExe> findExe_;
};

} // namespace vornak::ui
