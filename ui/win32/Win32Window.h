#pragma once

#include "MenuLayout.h"
#include "Win32Units.h"
#include "WindowDrag.h"
#include "WindowOperations.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace vornak::ui::win32 {

// The window operations on a top-level window: its outer rectangle on the screen, frame and
// caption included, in twips at the program's DPI.
class Win32Window : public WindowOperations {
public:
    explicit Win32Window(Units units) : units_(units) {}
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    double Left() const override;
    double Top() const override;
    double Width() const override;
    double Height() const override;
    void SetLeft(double left) override;
    void SetTop(double top) override;
    void SetWidth(double width) override;
    void SetHeight(double height) override;
    void Move(double left, double top, double width, double height) override;
    void Minimise() override;
    void Show() override;
    void Hide() override;

    HWND Handle() const { return hwnd_; }

protected:
    RECT Outer() const;
    void Place(int x, int y, int width, int height, UINT flags);
    // A font of the layout at the program's DPI, in the ANSI character set.
    HFONT MakeFont(const FontStyle& style) const;

    Units units_;
    HWND hwnd_ = nullptr;
};

// Button state of a press or release: the button concerned (1 left, 2 right, 4 middle).
std::int16_t PressedButton(UINT message);
// Button state of a move: the sum of those held, from the message's key flags.
std::int16_t HeldButtons(WPARAM keys);
// 1 Shift, 2 Ctrl, 4 Alt, added up.
std::int16_t ShiftState(WPARAM keys);
// True for the presses of the three buttons; their double-click messages are not presses.
bool IsPress(UINT message);
bool IsRelease(UINT message);
bool IsDoubleClick(UINT message);
// True when the key flags of a release show no button still held.
bool NoButtonHeld(WPARAM keys);

// Registers a window class of the program once.
void RegisterOnce(const WNDCLASSEXW& windowClass);

} // namespace vornak::ui::win32
