#include "Win32Window.h"

#include "WideText.h"

namespace vornak::ui::win32 {

Units Units::OfScreen() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kStandardDpi;
    if (screen)
        ReleaseDC(nullptr, screen);
    return Units(dpi);
}

RECT Win32Window::Outer() const {
    RECT rect{};
    GetWindowRect(hwnd_, &rect);
    return rect;
}

void Win32Window::Place(int x, int y, int width, int height, UINT flags) {
    // Whatever the change leaves to erase is erased by the next WM_PAINT, as it would be anyway,
    // rather than at once for every control: the menu is resized while it is being shown, before
    // anything on it has been painted.
    SetWindowPos(hwnd_, nullptr, x, y, width, height,
                 flags | SWP_NOZORDER | SWP_NOACTIVATE | SWP_DEFERERASE);
}

HFONT Win32Window::MakeFont(const FontStyle& style) const {
    return CreateFontW(units_.FontHeight(style.pointSize), 0, 0, 0, style.weight, FALSE,
                       style.underline ? TRUE : FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       os::WideForDisplay(style.family).c_str());
}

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
    const RECT rect = Outer();
    Place(0, 0, units_.ToPixels(width), rect.bottom - rect.top, SWP_NOMOVE);
}
void Win32Window::SetHeight(double height) {
    const RECT rect = Outer();
    Place(0, 0, rect.right - rect.left, units_.ToPixels(height), SWP_NOMOVE);
}
void Win32Window::Move(double left, double top, double width, double height) {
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

std::int16_t PressedButton(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        return kLeftButton;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return kRightButton;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return kMiddleButton;
    default:
        return 0;
    }
}

std::int16_t HeldButtons(WPARAM keys) {
    std::int16_t state = 0;
    if (keys & MK_LBUTTON)
        state = static_cast<std::int16_t>(state + kLeftButton);
    if (keys & MK_RBUTTON)
        state = static_cast<std::int16_t>(state + kRightButton);
    if (keys & MK_MBUTTON)
        state = static_cast<std::int16_t>(state + kMiddleButton);
    return state;
}

std::int16_t ShiftState(WPARAM keys) {
    std::int16_t state = 0;
    if (keys & MK_SHIFT)
        state |= 1;
    if (keys & MK_CONTROL)
        state |= 2;
    // Mouse messages carry no flag for Alt.
    if (GetKeyState(VK_MENU) < 0)
        state |= 4;
    return state;
}

bool IsPress(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

bool IsRelease(UINT message) {
    return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
}

bool IsDoubleClick(UINT message) {
    return message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK ||
           message == WM_MBUTTONDBLCLK;
}

bool NoButtonHeld(WPARAM keys) {
    return (keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0;
}

void RegisterOnce(const WNDCLASSEXW& windowClass) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (!GetClassInfoExW(windowClass.hInstance, windowClass.lpszClassName, &existing))
        RegisterClassExW(&windowClass);
}

} // namespace vornak::ui::win32
