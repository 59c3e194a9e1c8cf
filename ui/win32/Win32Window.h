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
// rectangle on the screen, frame and caption included, in twips at the program's DPI.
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
    // A font of the layout at the program's DPI, in the ANSI character set.
    HFONT MakeFont(const FontStyle& style) const;

    Units units_;
    HWND hwnd_ = nullptr;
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
