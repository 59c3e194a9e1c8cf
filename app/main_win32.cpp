// The Windows program: the Win32 services, the start-up and the two Win32 windows, on one thread.

#include "HostOs.h"
#include "Launcher.h"
#include "Win32Platform.h"
#include "Win32Windows.h"

#include <commctrl.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // The system's look for the buttons and the text box: the manifest asks for version 6 of the
    // common controls, and this loads them.
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);

    vornak::os::HostOs os;
    vornak::Win32Platform desktop;
    vornak::Launcher launcher({os, desktop});
    vornak::ui::win32::Win32Windows windows(launcher, desktop, instance,
                                            vornak::Win32Platform::ScreenUnits());
    launcher.StartUp(windows);
    return vornak::ui::win32::RunMessageLoop(windows);
}
