// SPDX-License-Identifier: MIT
// The Windows program: the Win32 services, the start-up and the two Win32 windows, on one thread.

#include "CommandLine.h"
#include "HostOs.h"
#include "Launcher.h"
#include "WideText.h"
#include "Win32Platform.h"
#include "Win32Windows.h"

#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // The system's look for the buttons and the text box: the manifest asks for version 6 of the
    // common controls, and this loads them.
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);

    vornak::os::HostOs os;
    vornak::Win32Platform desktop;
    // The C runtime splits the command line by the rules every Windows program reads it with.
    std::vector<std::string> arguments;
    for (int i = 1; i < __argc; ++i)
        arguments.push_back(vornak::os::Utf8(__wargv[i]));
    // A program of the GUI subsystem has no console to write to: the text goes to a message box.
    if (const vornak::CommandLineAnswer answer = vornak::ReadCommandLine(arguments);
        answer.action != vornak::CommandLineAnswer::Action::Run) {
        desktop.ShowMessage(answer.text);
        return answer.status;
    }

    vornak::Launcher launcher({os, desktop});
    vornak::ui::win32::Win32Windows windows(launcher, desktop, instance,
                                            vornak::Win32Platform::ScreenUnits());
    launcher.StartUp(windows);
    return vornak::ui::win32::RunMessageLoop(windows);
}
