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
        Attach(element, L"BUTTON", BS_OWNERDRAW, ControlId(control));
        return;
    }
    element.colour = ToColorRef(control.colour);
    Attach(element, L"STATIC", SS_LEFT | SS_NOPREFIX | SS_NOTIFY, ControlId(control));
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
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        // The menu is used with the mouse alone: no control takes or answers the keyboard.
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
            if (Overlap(elements_[behind].rect, own))
                Draw(dc, elements_[behind], own.left, own.top);
    }
    Draw(dc, element, own.left, own.top);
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
