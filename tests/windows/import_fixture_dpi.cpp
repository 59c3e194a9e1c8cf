// SPDX-License-Identifier: MIT
// A Windows program that imports a function Windows 10 brought (the window's own DPI) by name, as
// the menu must not, to show that the import check refuses it.

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return GetDpiForWindow(GetDesktopWindow()) > 0 ? 0 : 1;
}
