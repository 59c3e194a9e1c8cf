// SPDX-License-Identifier: MIT
#pragma once

#include "MenuLayout.h"
#include "Twips.h"
#include "WindowDrag.h"
#include "WindowOperations.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace vornak::ui::win32 {

// A top-level window of the program. Its window class's procedure is WindowProc, which finds this
// object for each message and hands it to OnMessage. The window operations work on its outer
// rectangle on the screen, frame and caption included, in twips at the window's DPI: its
// monitor's, which changes when the window moves to a monitor of another DPI (WM_DPICHANGED).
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

    // While the program-wide pointer overrides each window's own, sets it and is true: the answer
    // to WM_SETCURSOR of the program's windows and of their controls is then TRUE.
    static bool ShowProgramPointer();

protected:
    // The procedure of every window class of the program.
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The object of a window of one of the program's window classes.
    static Win32Window* WindowOf(HWND hwnd);
    // Makes the window, for this object; every message it gets from its first on goes to
    // OnMessage.
    void Create(DWORD exStyle, const wchar_t* className, const wchar_t* caption, DWORD style,
                int width, int height, HINSTANCE instance);
    // The window's own messages, but WM_SETCURSOR while the program-wide pointer holds; what the
    // window does not handle goes to the system's procedure for its kind of window.
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

    RECT Outer() const;
    void Place(int x, int y, int width, int height, UINT flags);
    // A font of the layout at the window's DPI, in the ANSI character set.
    HFONT MakeFont(const FontStyle& style) const;

    // A new DPI: the window laid out again for units_, its controls, their fonts and pictures
    // and its icons, once its own rectangle is the one for the DPI.
    virtual void LayOut() = 0;
    // The outer size the window has at a DPI, which Windows asks for before it suggests the
    // window's rectangle at that DPI (WM_GETDPISCALEDSIZE).
    virtual SIZE OuterSizeAt(Units units) const = 0;
    // Once the window and its controls exist: lays it out for the DPI of the monitor it is on,
    // where that is not the one it was made for.
    void AdoptWindowDpi();

    Units units_;
    HWND hwnd_ = nullptr;
    // The size in twips the window was last given; it has this size at every DPI.
    double widthTwips_ = 0;
    double heightTwips_ = 0;

private:
    // WM_DPICHANGED: the new DPI in the low word of wParam, the suggested rectangle at lParam.
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
};

// Button state of a press or release: the button concerned (1 left, 2 right, 4 middle).
std::int16_t PressedButton(UINT message);
// Button state of a move: the sum of those held, from the message's key flags.
std::int16_t HeldButtons(WPARAM keys);
// True for the presses of the three buttons; their double-click messages are not presses.
bool IsPress(UINT message);
bool IsRelease(UINT message);
bool IsDoubleClick(UINT message);
// True when the key flags of a release show no button still held.
bool NoButtonHeld(WPARAM keys);

// Registers a window class of the program once.
void RegisterOnce(const WNDCLASSEXW& windowClass);

} // namespace vornak::ui::win32
