// SPDX-License-Identifier: MIT
// Runs inside the inspected program: the inspector hooks the thread of a window with it, and
// Windows (and Wine) load this library into that program to call the hook. Some things can only be
// read in the process that owns them: a font handle from WM_GETFONT means nothing elsewhere, and
// Wine does not even pass WM_GETFONT across processes. So the hook reads them in place and sends
// its lines back with WM_COPYDATA.

#include "InspectText.h"

#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <cstdint>
#include <string>

namespace {

using namespace vornak::inspect;

std::string Size(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

std::string IconSize(HICON icon) {
    if (icon == nullptr)
        return "-";
    ICONINFO info{};
    if (!GetIconInfo(icon, &info))
        return "?";
    BITMAP bitmap{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    std::string size = Size(bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    return size;
}

std::string BitmapSize(HBITMAP picture) {
    BITMAP bitmap{};
    if (picture == nullptr || GetObjectW(picture, sizeof bitmap, &bitmap) == 0)
        return "-";
    return Size(bitmap.bmWidth, bitmap.bmHeight) + "x" + std::to_string(bitmap.bmBitsPixel);
}

// The DPI functions came with Windows 10; looked up so that the hook loads everywhere.
int WindowDpi(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    const auto get = reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    return get ? static_cast<int>(get(window)) : -1;
}

int ThreadAwareness() {
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    using GetContextFunction = HANDLE(WINAPI*)();
    using AwarenessFunction = int(WINAPI*)(HANDLE);
    const auto context = reinterpret_cast<GetContextFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
    const auto awareness = reinterpret_cast<AwarenessFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    return context && awareness ? awareness(context()) : -1;
}

// How many lines the window's text takes when it wraps at the window's width in that font.
int WrappedLines(HWND window, HFONT font, int width) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    if (text.empty())
        return 0;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    RECT box{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_LEFT);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return metrics.tmHeight > 0 ? static_cast<int>(box.bottom / metrics.tmHeight) : -1;
}

// The process's working set and private bytes in KiB, as the system reports them.
std::string WorkingSet() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(),
                              reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                              sizeof counters))
        return "? private=?";
    return std::to_string(counters.WorkingSetSize / 1024) +
           " private=" + std::to_string(counters.PrivateUsage / 1024);
}

std::wstring WideClassName(HWND window) {
    wchar_t name[256] = {};
    return std::wstring(name, static_cast<std::size_t>(GetClassNameW(window, name, 256)));
}

std::string Describe(HWND window) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);

    std::string lines = "process pid=" + std::to_string(GetCurrentProcessId()) +
                        " dpi=" + std::to_string(dpi) +
                        " windowdpi=" + std::to_string(WindowDpi(window)) +
                        " awareness=" + std::to_string(ThreadAwareness()) +
                        " focus=" + Handle(GetFocus()) + " active=" + Handle(GetActiveWindow()) +
                        " capture=" + Handle(GetCapture()) + " workingset=" + WorkingSet() + "\n";
    lines +=
        "icon big=" +
        IconSize(reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0))) +
        " small=" +
        IconSize(reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0))) +
        " classbig=" + IconSize(reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON))) +
        " classsmall=" + IconSize(reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM))) +
        "\n";

    // Front to back: the top of the z-order first, which is also the dialog's tab order.
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect{};
        GetWindowRect(child, &rect);
        MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&rect), 2);
        const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        const std::string kind = ClassName(child);
        std::string image = "-";
        const bool isStatic = CompareStringOrdinal(L"Static", -1, WideClassName(child).c_str(), -1,
                                                   TRUE) == CSTR_EQUAL;
        if (isStatic && (style & SS_TYPEMASK) == SS_BITMAP)
            image = BitmapSize(
                reinterpret_cast<HBITMAP>(SendMessageW(child, STM_GETIMAGE, IMAGE_BITMAP, 0)));
        else if (isStatic && (style & SS_TYPEMASK) == SS_ICON)
            image = IconSize(reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)));
        lines +=
            "child hwnd=" + Handle(child) + " class=" + kind +
            " id=" + std::to_string(GetDlgCtrlID(child)) +
            " style=" + Hex(static_cast<unsigned long>(style)) +
            " exstyle=" + Hex(static_cast<unsigned long>(GetWindowLongPtrW(child, GWL_EXSTYLE))) +
            " visible=" + (IsWindowVisible(child) ? "1" : "0") + " x=" + std::to_string(rect.left) +
            " y=" + std::to_string(rect.top) + " w=" + std::to_string(rect.right - rect.left) +
            " h=" + std::to_string(rect.bottom - rect.top) + " image=" + image +
            " limit=" + std::to_string(SendMessageW(child, EM_GETLIMITTEXT, 0, 0)) +
            " text=" + OneLine(WindowText(child)) + "\n";
        const auto font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
        LOGFONTW face{};
        if (font != nullptr && GetObjectW(font, sizeof face, &face) != 0)
            lines += "font child=" + Handle(child) +
                     " lines=" + std::to_string(WrappedLines(child, font, rect.right - rect.left)) +
                     " height=" + std::to_string(face.lfHeight) +
                     " weight=" + std::to_string(face.lfWeight) +
                     " italic=" + std::to_string(face.lfItalic) +
                     " underline=" + std::to_string(face.lfUnderline) +
                     " strike=" + std::to_string(face.lfStrikeOut) +
                     " charset=" + std::to_string(face.lfCharSet) +
                     " face=" + Utf8(face.lfFaceName) + "\n";
        else
            lines += "font child=" + Handle(child) + " none=1\n";
    }
    return lines;
}

// What Windows does when a window of a program aware of each monitor's DPI moves to a monitor of
// another DPI: it asks the window for its size at that DPI (or scales its size, when the window
// does not answer), and gives it the DPI and the rectangle it suggests, here with its corner at
// the given place. Wine has one DPI for all monitors and never sends these itself.
std::string ChangeDpi(HWND window, LPARAM request) {
    const auto bits = static_cast<unsigned long long>(request);
    const int dpi = static_cast<int>(bits & 0xffff);
    const int left = static_cast<std::int16_t>(bits >> 16 & 0xffff);
    const int top = static_cast<std::int16_t>(bits >> 32 & 0xffff);
    SIZE size{};
    const bool answered = SendMessageW(window, WM_GETDPISCALEDSIZE, static_cast<WPARAM>(dpi),
                                       reinterpret_cast<LPARAM>(&size)) != 0;
    if (!answered) {
        RECT outer{};
        GetWindowRect(window, &outer);
        const int old = WindowDpi(window) > 0 ? WindowDpi(window) : 96;
        size = {MulDiv(outer.right - outer.left, dpi, old),
                MulDiv(outer.bottom - outer.top, dpi, old)};
    }
    RECT suggested{left, top, left + size.cx, top + size.cy};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    return "dpichanged dpi=" + std::to_string(dpi) + " x=" + std::to_string(left) +
           " y=" + std::to_string(top) + " w=" + std::to_string(size.cx) +
           " h=" + std::to_string(size.cy) + " answered=" + (answered ? "1" : "0") + "\n";
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    InspectHook(int code, WPARAM removal, LPARAM data) {
    static const UINT ask = RegisterWindowMessageW(kAskMessage);
    static const UINT dpi = RegisterWindowMessageW(kDpiMessage);
    MSG* message = reinterpret_cast<MSG*>(data);
    if (code == HC_ACTION && removal == PM_REMOVE &&
        (message->message == ask || message->message == dpi)) {
        const auto reply = reinterpret_cast<HWND>(message->wParam);
        const std::string lines = message->message == ask
                                      ? Describe(message->hwnd)
                                      : ChangeDpi(message->hwnd, message->lParam);
        COPYDATASTRUCT copy{kReplyTag, static_cast<DWORD>(lines.size()),
                            const_cast<char*>(lines.data())};
        SendMessageW(reply, WM_COPYDATA, reinterpret_cast<WPARAM>(message->hwnd),
                     reinterpret_cast<LPARAM>(&copy));
        message->message = WM_NULL; // the program itself never sees the request
    }
    return CallNextHookEx(nullptr, code, removal, data);
}
