// SPDX-License-Identifier: MIT
// The Windows services as a program of their own sees them, for tests from outside:
//   platform_probe read            writes the stored game path in UTF-8, or "<default>"
//   platform_probe write VALUE     stores the game path; exits 0 when stored, 1 when refused
//   platform_probe screen          writes the screen's width and height in twips

#include "WideText.h"
#include "Win32Platform.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Straight to the handle: the C runtime would turn each "\n" into "\r\n" on the way.
void Print(const std::string& text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()),
              &written, nullptr);
}

} // namespace

int wmain(int argc, wchar_t* argv[]) {
    vornak::Win32Platform platform;
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (argc == 2 && command == L"read") {
        Print(platform.ReadUserSetting("Vornak Menu", "Settings", "Game Path", "<default>"));
        return 0;
    }
    if (argc == 3 && command == L"write")
        return platform.WriteUserSetting("Vornak Menu", "Settings", "Game Path",
                                         vornak::os::Utf8(argv[2]))
                   ? 0
                   : 1;
    if (argc == 2 && command == L"screen") {
        const vornak::ScreenExtent size = platform.ScreenSize();
        char figures[64];
        std::snprintf(figures, sizeof figures, "%.10g %.10g", size.width, size.height);
        Print(figures);
        return 0;
    }
    Print("usage: platform_probe read | write VALUE | screen\n");
    return 2;
}
