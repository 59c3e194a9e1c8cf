// SPDX-License-Identifier: MIT
#include "Win32FrmFindExe.h"

#include "FindExeLayout.h"
#include "WideText.h"
#include "Win32Dpi.h"
#include "Win32Ids.h"

#include <utility>

namespace vornak::ui::win32 {

namespace {

// A caption with a close box alone, and no sizing border.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
// Not in the taskbar; its controls take part in the dialog keyboard.
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT;

// The most a single-line text box holds, so that nothing typed or pasted is cut short.
constexpr LPARAM kUnlimitedText = 0x7FFFFFFE;

} // namespace

Win32FrmFindExe::Win32FrmFindExe(Launcher& launcher, DesktopServices& desktop, HINSTANCE instance,
                                 Units units, std::function<void()> openMenu)
    : Win32Window(units), handlers_(launcher, desktop, *this, std::move(openMenu)),
      instance_(instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    // The system's dialog manager keeps its state here: the default button, the focus.
    windowClass.cbWndExtra = DLGWINDOWEXTRA;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = kFindExeClass;
    RegisterOnce(windowClass);

    // The client area is fixed; the frame around it is whatever the system draws.
    const SIZE outer = OuterSizeAt(units_);
    Create(kExStyle, kFindExeClass, os::WideForDisplay(kCaption).c_str(), kStyle, outer.cx,
           outer.cy, instance);

    font_ = MakeFont(kFindExeFont);

    // In the tab order: each is created after the one before it.
    cmdOK_ = AddControl(L"BUTTON", os::WideForDisplay(kOkText).c_str(),
                        BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, kOkRect, kOkId);
    AddControl(L"BUTTON", os::WideForDisplay(kCancelText).c_str(), BS_PUSHBUTTON | WS_TABSTOP, 0,
               kCancelRect, kCancelId);
    txtPathName_ = AddControl(L"EDIT", L"", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE,
                              kPathNameRect, kPathNameId);
    SendMessageW(txtPathName_, EM_SETLIMITTEXT, static_cast<WPARAM>(kUnlimitedText), 0);
    AddControl(L"STATIC", os::WideForDisplay(launcher.Paths().findExePrompt).c_str(), SS_LEFT, 0,
               kPromptRect, kPromptId);
    SendMessageW(hwnd_, DM_SETDEFID, kOkId, 0);
    AdoptWindowDpi();
}

Win32FrmFindExe::~Win32FrmFindExe() {
    if (hwnd_ && IsWindow(hwnd_))
        DestroyWindow(hwnd_);
    if (font_)
        DeleteObject(font_);
}

HWND Win32FrmFindExe::AddControl(const wchar_t* className, const wchar_t* text, DWORD style,
                                 DWORD exStyle, const TwipRect& rect, int id) {
    HWND control = CreateWindowExW(
        exStyle, className, text, WS_CHILD | WS_VISIBLE | style, units_.ToPixels(rect.left),
        units_.ToPixels(rect.top), units_.ToPixels(rect.width), units_.ToPixels(rect.height), hwnd_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
}

void Win32FrmFindExe::Show() {
    Win32Window::Show();
    if (!shown_) {
        shown_ = true;
        // The first place in the tab order, as the dialog keyboard would set it.
        SendMessageW(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(cmdOK_), TRUE);
    }
}

bool Win32FrmFindExe::TakeDialogMessage(MSG& message) {
    return hwnd_ && IsWindowVisible(hwnd_) && IsDialogMessageW(hwnd_, &message);
}

std::string Win32FrmFindExe::Entry() const {
    const int length = GetWindowTextLengthW(txtPathName_);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int read = GetWindowTextW(txtPathName_, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(read > 0 ? read : 0));
    return os::Utf8(text);
}

SIZE Win32FrmFindExe::OuterSizeAt(Units units) const {
    const RECT client{0, 0, units.ToPixels(kFindExeClientWidth),
                      units.ToPixels(kFindExeClientHeight)};
    const RECT outer = OuterForClient(client, kStyle, kExStyle, units.Dpi());
    return {outer.right - outer.left, outer.bottom - outer.top};
}

void Win32FrmFindExe::LayOut() {
    const HFONT previous = std::exchange(font_, MakeFont(kFindExeFont));
    const std::pair<int, const TwipRect*> controls[] = {
        {kOkId, &kOkRect},
        {kCancelId, &kCancelRect},
        {kPathNameId, &kPathNameRect},
        {kPromptId, &kPromptRect},
    };
    for (const auto& [id, rect] : controls) {
        const HWND control = GetDlgItem(hwnd_, id);
        SetWindowPos(control, nullptr, units_.ToPixels(rect->left), units_.ToPixels(rect->top),
                     units_.ToPixels(rect->width), units_.ToPixels(rect->height),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    }
    if (previous)
        DeleteObject(previous);
    // The client area is the layout's at every DPI. Windows measures the frame for the new DPI
    // when it suggests the window's size; a system that keeps the frame it had (Wine) leaves the
    // client area the difference out, which the frame's corner stays put to make up.
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int wantedWidth = units_.ToPixels(kFindExeClientWidth);
    const int wantedHeight = units_.ToPixels(kFindExeClientHeight);
    if (client.right != wantedWidth || client.bottom != wantedHeight) {
        const RECT outer = Outer();
        Place(0, 0, outer.right - outer.left + wantedWidth - client.right,
              outer.bottom - outer.top + wantedHeight - client.bottom, SWP_NOMOVE);
    }
}

LRESULT Win32FrmFindExe::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = hwnd_;
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            switch (LOWORD(wParam)) {
            case kOkId:
                handlers_.OkClick(Entry());
                return 0;
            case kCancelId:
                handlers_.CancelClick();
                return 0;
            default:
                // Esc sends the cancel command of a dialog; no button of this one carries it.
                return 0;
            }
        }
        break;
    case WM_CLOSE:
        // The close box and the close keystroke unload the dialog with no handler of its own; it
        // is the only window, so the program ends and nothing is stored.
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    default:
        break;
    }
    return DefDlgProcW(hwnd, message, wParam, lParam);
}

} // namespace vornak::ui::win32
