// SPDX-License-Identifier: MIT
// The yardstick for the menu's start-up: the least a Win32 program does to show the same pictures
// in a window of the same size, one black popup window that paints them all itself. No settings,
// no search for the game, no controls, no fonts.
//
// Built a second time with VORNAK_BARE_WITH_COMMON_CONTROLS: the same window in a program that, as
// the menu does, carries the menu's manifest and loads version 6 of the common controls, which the
// system's look of any program with buttons needs. Its start-up shows what that costs by itself.

#include "MenuLayout.h"
#include "Win32Ids.h"

#include <windows.h>

#include <array>

#ifdef VORNAK_BARE_WITH_COMMON_CONTROLS
#include <commctrl.h>
#endif

namespace {

struct Picture {
    int resource;
    vornak::ui::TwipRect rect;
    HBITMAP bitmap = nullptr;
};

// The menu's twelve pictures, front first, where the menu shows them.
std::array<Picture, 12> g_pictures = [] {
    std::array<Picture, 12> pictures{};
    std::size_t next = 0;
    for (const vornak::ui::MenuControl& control : vornak::ui::kMenuControls)
        if (control.kind == vornak::ui::ControlKind::Picture)
            pictures.at(next++) = {vornak::ui::win32::PictureResource(control), control.rect};
    return pictures;
}();

int Pixels(double twips) {
    return static_cast<int>(twips / 15 + 0.5);
}

void Paint(HWND window) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    HDC source = CreateCompatibleDC(dc);
    // Back to front, so that the front picture is drawn last where two overlap.
    for (auto picture = g_pictures.rbegin(); picture != g_pictures.rend(); ++picture) {
        BITMAP info{};
        GetObjectW(picture->bitmap, sizeof info, &info);
        const HGDIOBJ old = SelectObject(source, picture->bitmap);
        BitBlt(dc, Pixels(picture->rect.left), Pixels(picture->rect.top), info.bmWidth,
               info.bmHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
    }
    DeleteDC(source);
    EndPaint(window, &paint);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
#ifdef VORNAK_BARE_WITH_COMMON_CONTROLS
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);
#else
    SetProcessDPIAware(); // as the menu's manifest asks
#endif
    for (Picture& picture : g_pictures)
        picture.bitmap = static_cast<HBITMAP>(LoadImageW(
            instance, MAKEINTRESOURCEW(picture.resource), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = L"VornakBareWindow";
    RegisterClassW(&windowClass);

    const int width = 239;
    const int height = 485;
    const HWND window = CreateWindowExW(
        WS_EX_APPWINDOW, windowClass.lpszClassName, L"Vornak Bare Window", WS_POPUP,
        (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
        width, height, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
