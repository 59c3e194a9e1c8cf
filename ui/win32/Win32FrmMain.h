// SPDX-License-Identifier: MIT
#pragma once

#include "Launcher.h"
#include "MenuHandlers.h"
#include "MenuLayout.h"
#include "Platform.h"
#include "Win32Pictures.h"
#include "Win32Window.h"

#include <array>
#include <cstddef>
#include <string>

namespace vornak::ui::win32 {

// The menu on Win32: a borderless popup with a taskbar button, its controls child windows built
// from the layout's table. Every event goes to MenuHandlers, which decide what happens.
class Win32FrmMain final : public Win32Window {
public:
    Win32FrmMain(Launcher& launcher, DesktopServices& desktop, HINSTANCE instance, Units units);
    ~Win32FrmMain() override;

    MenuHandlers& Handlers() { return handlers_; }

    // For the message loop: the dialog keyboard of the menu, true when it has dealt with the
    // message. The first key pressed in the window shows the focus cues.
    bool TakeDialogMessage(MSG& message);
    // Whether the focused control shows its focus mark: the system's UI state, followed here, with
    // the focus cues hidden until the keyboard is used.
    bool ShowsFocusCues() const { return focusCues_; }

private:
    enum class Kind { Picture, Label };
    // One control of the table. Pictures are BUTTON windows, so that assistive technology
    // announces and presses them as buttons; labels are STATIC windows. Both are painted here
    // and take their mouse here, so that they look and behave as the table says.
    struct Element {
        Kind kind = Kind::Picture;
        RECT rect{}; // pixels, in the window's client area
        HWND hwnd = nullptr;
        WNDPROC baseProc = nullptr;
        HBITMAP bitmap = nullptr; // the picture's, of its size; pictures_ holds it
        std::wstring text;
        HFONT font = nullptr; // the label's own
        COLORREF colour = 0;
        const MenuControl* control = nullptr; // its row of the table
        bool armed = false;                   // a left press on it, not yet released
        bool spaceArmed = false;              // Space pressed on it, not yet released
    };

    static LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnControlMessage(Element& element, UINT message, WPARAM wParam, LPARAM lParam);
    // The keys of a control that takes the focus; true when the key was its own.
    bool OnControlKey(Element& element, UINT message, WPARAM wParam, LPARAM lParam);
    std::size_t PlaceOf(const Element& element) const;
    // Gives the focus back to the control that had it last, the first demo picture at first.
    void RestoreFocus();
    void FocusPlace(std::size_t place);
    void SetFocusCues(bool shown);

    void Add(Element& element, const MenuControl& control);
    void Attach(Element& element, const wchar_t* className, DWORD style, int id);

    // What depends on the DPI, for units_: an element's place with its picture or its font, the
    // whole window's (after a change of DPI), and the class's icons.
    void Fit(Element& element);
    void LayOut() override;
    SIZE OuterSizeAt(Units units) const override;
    void ApplyIcons();

    // The drag handlers of the background and the title line; X and Y in twips from the corner of
    // the element that got the event.
    void ForwardDrag(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(const Element& element, HDC dc) const;
    void Draw(HDC dc, const Element& element, int dx, int dy) const;
    // Over what Draw drew: the focus mark, when the element has the focus and the window shows
    // focus cues.
    void DrawFocusMark(HDC dc, const Element& element, int dx, int dy) const;

    MenuHandlers handlers_;
    HINSTANCE instance_;
    PictureBitmaps pictures_;
    // In the table's order, front first.
    std::array<Element, kMenuControls.size()> elements_{};
    // Activated while minimised: the size is held once the window is restored.
    bool focusPending_ = false;
    // The place of the control with the focus, or that had it when the window was left.
    std::size_t focusPlace_ = MenuTabOrder().front();
    bool focusCues_ = false;
};

} // namespace vornak::ui::win32
