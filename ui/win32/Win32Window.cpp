// SPDX-License-Identifier: MIT
#include "Win32Window.h"

#include "WideText.h"
#include "Win32Dpi.h"
#include "Win32Platform.h"

#include <utility>

namespace vornak::ui::win32 {

namespace {

// The window being made on the UI thread, which is the only thread with windows: its first
// messages (WM_GETMINMAXINFO, WM_NCCREATE) come before CreateWindowExW returns.
Win32Window* windowBeingCreated = nullptr;

} // namespace

bool Win32Window::ShowProgramPointer() {
    if (!Win32Platform::PointerOverridden())
        return false;
    Win32Platform::ApplyPointer();
    return true;
}

// The result of CreateWindowExW is not used: WindowProc fills in hwnd_ at the window's first
// message, so the handle is already there while creation is still going on.
void Win32Window::Create(DWORD exStyle, const wchar_t* className, const wchar_t* caption,
                         DWORD style, int width, int height, HINSTANCE instance) {
    windowBeingCreated = this;
    CreateWindowExW(exStyle, className, caption, style, 0, 0, width, height, nullptr, nullptr,
                    instance, nullptr);
    // WindowProc has normally cleared this already. If creation failed before any message came, a
    // pointer left behind would tie the next window to this object.
    windowBeingCreated = nullptr;
}

Win32Window* Win32Window::WindowOf(HWND hwnd) {
    return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

LRESULT CALLBACK Win32Window::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32Window* self = WindowOf(hwnd);
    // The first message of a new window has no object stored yet, so the one waiting in
    // windowBeingCreated is tied to it. The exchange clears the pointer at once, so that a window
    // made while this message is handled cannot take the same object.
    if (!self && windowBeingCreated) {
        self = std::exchange(windowBeingCreated, nullptr);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    // Messages that come after the tie was undone at WM_NCDESTROY have no object either.
    if (!self)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // TRUE ends the handling of WM_SETCURSOR; the default procedure would put the class's own
    // pointer back.
    if (message == WM_SETCURSOR && ShowProgramPointer())
        return TRUE;
    if (message == WM_DPICHANGED)
        return self->OnDpiChanged(wParam, lParam);
    // wParam is the DPI asked about and lParam points to the size to fill in. TRUE makes Windows
    // use that size instead of scaling the present one in proportion.
    if (message == WM_GETDPISCALEDSIZE) {
        *reinterpret_cast<SIZE*>(lParam) = self->OuterSizeAt(Units(static_cast<int>(wParam)));
        return TRUE;
    }
    const LRESULT result = self->OnMessage(message, wParam, lParam);
    // WM_NCDESTROY is the last message of a window. The tie is undone only after OnMessage, which
    // can still use hwnd_ while it handles it; the object must therefore still exist when
    // OnMessage returns.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
    }
    return result;
}

RECT Win32Window::Outer() const {
    RECT rect{};
    GetWindowRect(hwnd_, &rect);
    return rect;
}

// With SWP_NOMOVE the position is ignored and with SWP_NOSIZE the size, so callers pass zeros for
// the half they leave alone. The stacking order and the active window do not change.
void Win32Window::Place(int x, int y, int width, int height, UINT flags) {
    // Whatever the change leaves to erase is erased by the next WM_PAINT, as it would be anyway,
    // rather than at once for every control: the menu is resized while it is being shown, before
    // anything on it has been painted.
    SetWindowPos(hwnd_, nullptr, x, y, width, height,
                 flags | SWP_NOZORDER | SWP_NOACTIVATE | SWP_DEFERERASE);
}

void Win32Window::AdoptWindowDpi() {
    const int dpi = WindowDpi(hwnd_, units_.Dpi());
    if (dpi == units_.Dpi())
        return;
    // units_ must change first, since the size and the layout that follow are worked out for the
    // new DPI.
    units_ = Units(dpi);
    const SIZE size = OuterSizeAt(units_);
    Place(0, 0, size.cx, size.cy, SWP_NOMOVE);
    LayOut();
}

LRESULT Win32Window::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
    const RECT suggested = *reinterpret_cast<const RECT*>(lParam);
    // Set before Place, so that messages sent while the window is resized are already handled at
    // the new DPI.
    units_ = Units(LOWORD(wParam)); // the same DPI across and down, as Windows has it
    Place(suggested.left, suggested.top, suggested.right - suggested.left,
          suggested.bottom - suggested.top, 0);
    LayOut();
    // The whole client area is erased and painted again, as everything on it may have changed
    // size.
    InvalidateRect(hwnd_, nullptr, TRUE);
    return 0;
}

// Each call makes a new font, which the caller owns and must delete.
HFONT Win32Window::MakeFont(const FontStyle& style) const {
    return CreateFontW(units_.FontHeight(style.pointSize), 0, 0, 0, style.weight, FALSE,
                       style.underline ? TRUE : FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       os::WideForDisplay(style.family).c_str());
}

// The position is read from the window itself, so it follows the user's moves. It is a whole
// number of pixels turned back into twips: at 96 DPI, SetLeft(100) places the window at pixel 7
// (6.67 rounded), and Left then gives 105.
double Win32Window::Left() const {
    return units_.ToTwips(Outer().left);
}
double Win32Window::Top() const {
    return units_.ToTwips(Outer().top);
}
double Win32Window::Width() const {
    const RECT rect = Outer();
    return units_.ToTwips(rect.right - rect.left);
}
double Win32Window::Height() const {
    const RECT rect = Outer();
    return units_.ToTwips(rect.bottom - rect.top);
}

void Win32Window::SetLeft(double left) {
    Place(units_.ToPixels(left), Outer().top, 0, 0, SWP_NOSIZE);
}
void Win32Window::SetTop(double top) {
    Place(Outer().left, units_.ToPixels(top), 0, 0, SWP_NOSIZE);
}
void Win32Window::SetWidth(double width) {
    // Keeps the width as given, before rounding to pixels, so that rounding at one DPI is not
    // carried over to another.
    widthTwips_ = width;
    const RECT rect = Outer();
    Place(0, 0, units_.ToPixels(width), rect.bottom - rect.top, SWP_NOMOVE);
}
void Win32Window::SetHeight(double height) {
    heightTwips_ = height;
    const RECT rect = Outer();
    Place(0, 0, rect.right - rect.left, units_.ToPixels(height), SWP_NOMOVE);
}
// Changes position and size in one step, so the window is never seen with only some of the four
// values applied.
void Win32Window::Move(double left, double top, double width, double height) {
    widthTwips_ = width;
    heightTwips_ = height;
    Place(units_.ToPixels(left), units_.ToPixels(top), units_.ToPixels(width),
          units_.ToPixels(height), 0);
}

void Win32Window::Minimise() {
    ShowWindow(hwnd_, SW_MINIMIZE);
}

void Win32Window::Show() {
    ShowWindow(hwnd_, SW_SHOW);
    // Shown from start-up or from the dialog, it is the window the user works with next.
    SetForegroundWindow(hwnd_);
}

void Win32Window::Hide() {
    ShowWindow(hwnd_, SW_HIDE);
}

// A message names one button, so at most one of the three arguments is true.
std::int16_t PressedButton(UINT message) {
    return ButtonState(
        message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK,
        message == WM_RBUTTONDOWN || message == WM_RBUTTONUP || message == WM_RBUTTONDBLCLK,
        message == WM_MBUTTONDOWN || message == WM_MBUTTONUP || message == WM_MBUTTONDBLCLK);
}

// With left and right held the result is 1 + 2 = 3.
std::int16_t HeldButtons(WPARAM keys) {
    return ButtonState((keys & MK_LBUTTON) != 0, (keys & MK_RBUTTON) != 0,
                       (keys & MK_MBUTTON) != 0);
}

bool IsPress(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

bool IsRelease(UINT message) {
    return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
}

// In a class with CS_DBLCLKS, the second press of a double-click arrives as this message in place
// of a press, so a double-click gives one press but two releases.
bool IsDoubleClick(UINT message) {
    return message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK ||
           message == WM_MBUTTONDBLCLK;
}

bool NoButtonHeld(WPARAM keys) {
    return (keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0;
}

// Asks the system whether the class exists for this instance, rather than keeping a flag, so it
// can be called before each window is made.
void RegisterOnce(const WNDCLASSEXW& windowClass) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (!GetClassInfoExW(windowClass.hInstance, windowClass.lpszClassName, &existing))
        RegisterClassExW(&windowClass);
}

} // namespace vornak::ui::win32
