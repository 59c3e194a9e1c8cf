// SPDX-License-Identifier: MIT
#include "Win32FrmMain.h"

#include "Resources.h"
#include "WideText.h"
#include "Win32Dpi.h"
#include "Win32Ids.h"

#include <windowsx.h>

#include <utility>

namespace vornak::ui::win32 {

namespace {

COLORREF ToColorRef(const Rgb& rgb) {
    return RGB(rgb.red, rgb.green, rgb.blue);
}

// A press by assistive technology (BM_CLICK), carried out once the press has been answered.
constexpr UINT kDeferredClick = WM_APP + 1;

bool Overlap(const RECT& a, const RECT& b) {
    RECT common{};
    return IntersectRect(&common, &a, &b) != FALSE;
}

} // namespace

Win32FrmMain::Win32FrmMain(Launcher& launcher, DesktopServices& desktop, HINSTANCE instance,
                           Units units)
    : Win32Window(units), handlers_(launcher, desktop, *this), instance_(instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // The second press of a double-click comes as a message of its own, which nothing handles: a
    // double-click on a picture launches its demo once.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = ProgramIcon(instance, SystemMetric(SM_CXICON, units_.Dpi()));
    windowClass.hIconSm = ProgramIcon(instance, SystemMetric(SM_CXSMICON, units_.Dpi()));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kMenuClass;
    RegisterOnce(windowClass);

    // Hidden until shown; Load places it first, at this size.
    widthTwips_ = kCreatedWidth;
    heightTwips_ = kCreatedHeight;
    Create(WS_EX_APPWINDOW, kMenuClass, os::WideForDisplay(kCaption).c_str(),
           WS_POPUP | WS_CLIPCHILDREN, units_.ToPixels(kCreatedWidth),
           units_.ToPixels(kCreatedHeight), instance);
    pictures_ = PictureBitmaps(instance, units_);

    // Front first: each control is created below the ones before it, so the front one is drawn
    // over the others and gets the mouse where they overlap.
    for (std::size_t place = 0; place < kMenuControls.size(); ++place)
        Add(elements_[place], kMenuControls[place]);

    // No focus cue until the keyboard is used, whatever the system's setting for them (Wine's is
    // to show them always): a mouse user sees the menu as it has always been. The system is told
    // as well; where it keeps no UI state of its own (Wine), the menu's holds.
    SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    AdoptWindowDpi();
}

Win32FrmMain::~Win32FrmMain() {
    if (hwnd_ && IsWindow(hwnd_))
        DestroyWindow(hwnd_);
    for (Element& element : elements_) {
        if (element.font)
            DeleteObject(element.font);
    }
}

void Win32FrmMain::Add(Element& element, const MenuControl& control) {
    element.control = &control;
    element.text = os::WideForDisplay(control.text);
    element.kind = control.kind == ControlKind::Picture ? Kind::Picture : Kind::Label;
    Fit(element);
    if (control.kind == ControlKind::Picture) {
        Attach(element, L"BUTTON", BS_OWNERDRAW | (control.tab > 0 ? WS_TABSTOP : 0),
               ControlId(control));
        return;
    }
    element.colour = ToColorRef(control.colour);
    Attach(element, L"STATIC",
           SS_LEFT | SS_NOPREFIX | SS_NOTIFY | (control.tab > 0 ? WS_TABSTOP : 0),
           ControlId(control));
    SendMessageW(element.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(element.font), FALSE);
}

void Win32FrmMain::Attach(Element& element, const wchar_t* className, DWORD style, int id) {
    const RECT& r = element.rect;
    element.hwnd = CreateWindowExW(
        0, className, element.text.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, r.left,
        r.top, r.right - r.left, r.bottom - r.top, hwnd_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    if (!element.hwnd)
        return;
    // Below every control made before it.
    SetWindowPos(element.hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowLongPtrW(element.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&element));
    element.baseProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        element.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32FrmMain::ControlProc)));
}

void Win32FrmMain::Fit(Element& element) {
    const MenuControl& control = *element.control;
    const int left = units_.ToPixels(control.rect.left);
    const int top = units_.ToPixels(control.rect.top);
    if (element.kind == Kind::Picture) {
        // At its own size, drawn for the DPI: the table's width and height are what the picture
        // measures at 96 DPI.
        element.bitmap = pictures_.Bitmap(control);
        const SIZE size = pictures_.Size(control);
        element.rect = {left, top, left + size.cx, top + size.cy};
        return;
    }
    element.rect = {left, top, left + units_.ToPixels(control.rect.width),
                    top + units_.ToPixels(control.rect.height)};
    element.font = MakeFont(control.font);
}

void Win32FrmMain::LayOut() {
    // The pictures the controls show now go only once every control shows the new ones.
    const PictureBitmaps shown = std::exchange(pictures_, PictureBitmaps(instance_, units_));
    for (Element& element : elements_) {
        const HFONT font = std::exchange(element.font, nullptr);
        Fit(element);
        const RECT& r = element.rect;
        SetWindowPos(element.hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (element.font)
            SendMessageW(element.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(element.font), FALSE);
        if (font)
            DeleteObject(font);
    }
    ApplyIcons();
}

SIZE Win32FrmMain::OuterSizeAt(Units units) const {
    // No frame: the window is its client area, the size its handlers gave it in twips.
    return {units.ToPixels(widthTwips_), units.ToPixels(heightTwips_)};
}

void Win32FrmMain::ApplyIcons() {
    // The class's, which the taskbar button and the task switcher show, at the sizes the DPI asks
    // for.
    const int dpi = units_.Dpi();
    SetClassLongPtrW(
        hwnd_, GCLP_HICON,
        reinterpret_cast<LONG_PTR>(ProgramIcon(instance_, SystemMetric(SM_CXICON, dpi))));
    SetClassLongPtrW(
        hwnd_, GCLP_HICONSM,
        reinterpret_cast<LONG_PTR>(ProgramIcon(instance_, SystemMetric(SM_CXSMICON, dpi))));
}

LRESULT Win32FrmMain::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = hwnd_;
    switch (message) {
    case WM_UPDATEUISTATE:
        // The system shows or hides the focus cues: the Alt key, a navigation key in a dialog.
        if (HIWORD(wParam) & UISF_HIDEFOCUS) {
            if (LOWORD(wParam) == UIS_CLEAR)
                SetFocusCues(true);
            else if (LOWORD(wParam) == UIS_SET)
                SetFocusCues(false);
        }
        break;
    case WM_SETFOCUS:
        // The window's own focus goes on to its control, as a dialog's does: on every activation,
        // and so when it is first shown.
        RestoreFocus();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            // A minimised window is activated before it is restored; its size is held once it
            // is back.
            if (HIWORD(wParam) != 0)
                focusPending_ = true;
            else
                handlers_.GotFocus();
        }
        break;
    case WM_SIZE:
        if (wParam == SIZE_RESTORED && focusPending_ && GetActiveWindow() == hwnd) {
            focusPending_ = false;
            handlers_.GotFocus();
            // Activated while minimised, the window took no focus of its own.
            if (const HWND focus = GetFocus(); focus == nullptr || focus == hwnd)
                RestoreFocus();
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        SetCapture(hwnd);
        if (IsPress(message))
            ForwardDrag(message, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
        ForwardDrag(message, wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        if (NoButtonHeld(wParam) && GetCapture() == hwnd)
            ReleaseCapture();
        ForwardDrag(message, wParam, lParam);
        return 0;
    case WM_DESTROY:
        // Closed by the window system (its close keystroke, the taskbar button's menu): the
        // program ends with it, as it does when the last window closes.
        PostQuitMessage(0);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Win32FrmMain::ForwardDrag(UINT message, WPARAM wParam, LPARAM lParam) {
    const auto x = static_cast<float>(units_.ToTwips(GET_X_LPARAM(lParam)));
    const auto y = static_cast<float>(units_.ToTwips(GET_Y_LPARAM(lParam)));
    WindowDrag& drag = handlers_.Drag();
    if (message == WM_MOUSEMOVE)
        drag.MouseMove(HeldButtons(wParam), x, y);
    else if (IsRelease(message))
        drag.MouseUp(PressedButton(message), x, y);
    else
        drag.MouseDown(PressedButton(message), x, y);
}

LRESULT CALLBACK Win32FrmMain::ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* element = reinterpret_cast<Element*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    auto* owner = static_cast<Win32FrmMain*>(WindowOf(GetParent(hwnd)));
    if (!element || !owner)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return owner->OnControlMessage(*element, message, wParam, lParam);
}

LRESULT Win32FrmMain::OnControlMessage(Element& element, UINT message, WPARAM wParam,
                                       LPARAM lParam) {
    const HWND hwnd = element.hwnd;
    switch (message) {
    case WM_NCHITTEST:
        // Every control gets the mouse over its whole box; a label would otherwise let it
        // through to the window.
        return HTCLIENT;
    case WM_SETCURSOR:
        if (ShowProgramPointer())
            return TRUE;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_NCPAINT:
        // No control has a frame, so there is nothing outside its client area to draw; the
        // system's classes would still fetch a window DC for it, several times at start-up.
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(hwnd, &paint);
        Paint(element, dc);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        // Captured from the press to the release, which therefore comes here wherever the
        // pointer is. The press of a double-click is not a press: it arms no click.
        SetCapture(hwnd);
        if (IsPress(message)) {
            if (message == WM_LBUTTONDOWN)
                element.armed = element.control->click != MenuClick::Nothing;
            if (element.control->drags)
                ForwardDrag(message, wParam, lParam);
        }
        return 0;
    case WM_MOUSEMOVE:
        if (element.control->drags)
            ForwardDrag(message, wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        bool clicked = false;
        if (message == WM_LBUTTONUP) {
            const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            RECT box{};
            GetClientRect(hwnd, &box);
            clicked = element.armed && PtInRect(&box, at);
            element.armed = false;
        }
        if (NoButtonHeld(wParam) && GetCapture() == hwnd)
            ReleaseCapture();
        if (element.control->drags)
            ForwardDrag(message, wParam, lParam);
        // Last: a click may end the program and destroy this control.
        if (clicked)
            handlers_.Click(*element.control);
        return 0;
    }
    case WM_CAPTURECHANGED:
        element.armed = false;
        return 0;
    case BM_CLICK:
        // Assistive technology presses a button so, from its own process, and waits for the
        // answer: a message box that the click opens must not hold it. The press answers at once
        // and the click follows from the message loop.
        if (element.control->click != MenuClick::Nothing)
            PostMessageW(hwnd, kDeferredClick, 0, 0);
        return 0;
    case kDeferredClick:
        handlers_.Click(*element.control);
        return 0;
    case WM_GETDLGCODE:
        if (element.control->tab > 0) {
            // The dialog keyboard would move the focus in the order of the controls front to
            // back, which is not the reading order: the control takes Tab and the arrows, and
            // Enter, itself.
            LRESULT code = CallWindowProcW(element.baseProc, hwnd, message, wParam, lParam) |
                           DLGC_WANTTAB | DLGC_WANTARROWS;
            const auto* key = reinterpret_cast<const MSG*>(lParam);
            if (key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
                code |= DLGC_WANTMESSAGE;
            return code;
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (element.control->tab > 0) {
            if (message == WM_SETFOCUS)
                focusPlace_ = PlaceOf(element);
            element.spaceArmed = false;
            // Only a mark that shows needs drawing again.
            if (focusCues_)
                InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (element.control->tab > 0)
            OnControlKey(element, message, wParam, lParam);
        // Last: a key may end the program and destroy this control.
        return 0;
    case WM_CHAR:
        // What the keys type goes nowhere: no control takes text.
        return 0;
    case WM_NCDESTROY: {
        const WNDPROC base = element.baseProc;
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(base));
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        element.hwnd = nullptr;
        return CallWindowProcW(base, hwnd, message, wParam, lParam);
    }
    default:
        break;
    }
    return CallWindowProcW(element.baseProc, hwnd, message, wParam, lParam);
}

bool Win32FrmMain::TakeDialogMessage(MSG& message) {
    if (!hwnd_ || (message.hwnd != hwnd_ && !IsChild(hwnd_, message.hwnd)))
        return false;
    if ((message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) && !focusCues_) {
        // Once the keyboard is used, the focus shows. The dialog keyboard does so for its own
        // navigation keys, which the menu takes itself.
        SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        SetFocusCues(true);
    }
    return IsDialogMessageW(hwnd_, &message) != FALSE;
}

void Win32FrmMain::SetFocusCues(bool shown) {
    if (focusCues_ == shown)
        return;
    focusCues_ = shown;
    const HWND focus = GetFocus();
    if (focus && IsChild(hwnd_, focus))
        InvalidateRect(focus, nullptr, FALSE);
}

std::size_t Win32FrmMain::PlaceOf(const Element& element) const {
    return static_cast<std::size_t>(&element - elements_.data());
}

void Win32FrmMain::FocusPlace(std::size_t place) {
    if (place < elements_.size() && elements_[place].hwnd)
        SetFocus(elements_[place].hwnd);
}

void Win32FrmMain::RestoreFocus() {
    FocusPlace(focusPlace_);
}

bool Win32FrmMain::OnControlKey(Element& element, UINT message, WPARAM wParam, LPARAM lParam) {
    // Bit 30: the key was down before, so this is a repeat of a key held down, which clicks once.
    const bool repeat = (lParam & (LPARAM{1} << 30)) != 0;
    const std::size_t place = PlaceOf(element);
    if (message == WM_KEYUP) {
        if (wParam != VK_SPACE)
            return false;
        // Space clicks on its release, as it does a push button; pressed elsewhere, it does not.
        if (std::exchange(element.spaceArmed, false))
            handlers_.Click(*element.control);
        return true;
    }
    switch (wParam) {
    case VK_TAB:
        FocusPlace(MenuTabNeighbour(place, (GetKeyState(VK_SHIFT) & 0x8000) == 0));
        return true;
    case VK_UP:
    case VK_DOWN:
        FocusPlace(MenuArrowNeighbour(place, wParam == VK_DOWN));
        return true;
    case VK_RETURN:
        if (!repeat)
            handlers_.Click(*element.control);
        return true;
    case VK_SPACE:
        if (!repeat)
            element.spaceArmed = true;
        return true;
    default:
        return false;
    }
}

void Win32FrmMain::Paint(const Element& element, HDC dc) const {
    const RECT& own = element.rect;
    IntersectClipRect(dc, 0, 0, own.right - own.left, own.bottom - own.top);
    const auto place = static_cast<std::size_t>(&element - elements_.data());
    // The controls in front keep their part, whatever clipping the system's classes ask for.
    for (std::size_t front = 0; front < place; ++front) {
        const RECT& r = elements_[front].rect;
        if (Overlap(r, own))
            ExcludeClipRect(dc, r.left - own.left, r.top - own.top, r.right - own.left,
                            r.bottom - own.top);
    }
    if (element.kind == Kind::Label) {
        // Transparent: the black of the window and whatever lies behind show through.
        const RECT box{0, 0, own.right - own.left, own.bottom - own.top};
        FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        for (std::size_t behind = elements_.size(); behind-- > place + 1;)
            if (Overlap(elements_[behind].rect, own)) {
                Draw(dc, elements_[behind], own.left, own.top);
                DrawFocusMark(dc, elements_[behind], own.left, own.top);
            }
    }
    Draw(dc, element, own.left, own.top);
    DrawFocusMark(dc, element, own.left, own.top);
}

void Win32FrmMain::DrawFocusMark(HDC dc, const Element& element, int dx, int dy) const {
    if (!focusCues_ || element.control->tab == 0 || !element.hwnd || GetFocus() != element.hwnd)
        return;
    RECT mark{};
    if (element.kind == Kind::Picture) {
        // Round the picture's plate, clear of the controls in front of it.
        const TwipRect& at = element.control->focusMark;
        mark.left = element.rect.left + units_.ToPixels(at.left);
        mark.top = element.rect.top + units_.ToPixels(at.top);
        mark.right = mark.left + units_.ToPixels(at.width);
        mark.bottom = mark.top + units_.ToPixels(at.height);
    } else {
        // Round the text as it is laid out, one pixel clear of it where the label has room.
        mark = {0, 0, element.rect.right - element.rect.left, 0};
        HGDIOBJ previousFont = SelectObject(dc, element.font);
        DrawTextW(dc, element.text.c_str(), static_cast<int>(element.text.size()), &mark,
                  DT_CALCRECT | DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, previousFont);
        OffsetRect(&mark, element.rect.left, element.rect.top);
        mark.right += 2;
        mark.bottom += 1;
        IntersectRect(&mark, &mark, &element.rect);
    }
    OffsetRect(&mark, -dx, -dy);
    DrawFocusRect(dc, &mark);
}

void Win32FrmMain::Draw(HDC dc, const Element& element, int dx, int dy) const {
    RECT box = element.rect;
    OffsetRect(&box, -dx, -dy);
    if (element.kind == Kind::Picture) {
        if (!element.bitmap)
            return;
        // The picture is of the element's size, drawn for the window's DPI: copied as it is.
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(source, element.bitmap);
        BitBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, source, 0, 0,
               SRCCOPY);
        SelectObject(source, previous);
        DeleteDC(source);
        return;
    }
    HGDIOBJ previousFont = SelectObject(dc, element.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, element.colour);
    DrawTextW(dc, element.text.c_str(), static_cast<int>(element.text.size()), &box,
              DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, previousFont);
}

} // namespace vornak::ui::win32
