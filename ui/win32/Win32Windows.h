// SPDX-License-Identifier: MIT
#pragma once

#include "Launcher.h"
#include "Platform.h"
#include "Twips.h"

#include <windows.h>

#include <memory>

namespace vornak::ui::win32 {

class Win32FrmMain;
class Win32FrmFindExe;

// The program's two windows on Win32, each made the first time it is shown and kept for the run.
class Win32Windows final : public WindowOpener {
public:
    Win32Windows(Launcher& launcher, DesktopServices& desktop, HINSTANCE instance, Units units);
    ~Win32Windows() override;

    void OpenMenu() override;
    void OpenFindExe() override;

    // For the message loop: true when the message was the dialog keyboard's and has been dealt
    // with, so it is neither translated nor dispatched.
    bool TakeDialogMessage(MSG& message);

private:
    Launcher& launcher_;
    DesktopServices& desktop_;
    HINSTANCE instance_;
    Units units_;
    std::unique_ptr<Win32FrmMain> menu_;
    std::unique_ptr<Win32FrmFindExe> findExe_;
};

// Runs the program's message loop until the program ends; the exit status comes back.
int RunMessageLoop(Win32Windows& windows);

} // namespace vornak::ui::win32
