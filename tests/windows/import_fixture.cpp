// SPDX-License-Identifier: MIT
// A Windows program with an import that the menu must never have (the accessibility library), to
// show that the import check refuses it.

#include <windows.h>

#include <oleacc.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    wchar_t role[64];
    return GetRoleTextW(ROLE_SYSTEM_PUSHBUTTON, role, 64) > 0 ? 0 : 1;
}
