// SPDX-License-Identifier: MIT
// The two Win32 windows as built: their styles, their controls front to back, which control gets
// the mouse where they overlap, fonts, the clicks and the dialog keyboard, and the layout at 120
// and 144 DPI. Real windows, under Wine in the cross build.

#include "FakePlatform.h"
#include "Launcher.h"
#include "Win32FrmFindExe.h"
#include "Win32FrmMain.h"
#include "Win32Ids.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vornak::ui::win32 {
namespace {

// Window class names ignore case and the system may report "Button", so the name is lowered before
// it is compared with the tables.
std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    std::wstring text = name;
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(towlower(c));
    return text;
}

// Returns at most 127 characters; a longer text is cut, which matters if a control with more text
// is ever compared.
std::wstring TextOf(HWND hwnd) {
    wchar_t text[128] = {};
    GetWindowTextW(hwnd, text, 128);
    return text;
}

// GetWindowRect answers in screen coordinates. The two corners of the RECT are passed as two
// points and mapped into the parent's client area, where the layout tables are written.
RECT ChildRect(HWND parent, HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// A control without a font of its own answers with null, and the result is then all zeros: an
// empty face name and a height of 0, which no expectation in these tests accepts.
LOGFONTW FontOf(HWND hwnd) {
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    if (handle)
        GetObjectW(handle, sizeof font, &font);
    return font;
}

// Runs the queue until it is empty, including messages posted by the handlers it calls, then
// returns instead of waiting. Tests call it after an action whose effect arrives by a posted
// message.
void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Packs a point the way mouse messages carry it, in the client coordinates of the control that
// receives the message.
LPARAM At(int x, int y) {
    return MAKELPARAM(x, y);
}

// What Windows does when a window aware of each monitor's DPI goes to a monitor of another DPI: it
// asks the window for its size at that DPI, then gives it the DPI and the rectangle it suggests,
// at `at` with that size.
RECT ChangeDpi(HWND window, int dpi, POINT at) {
    SIZE size{};
    // The answer must be TRUE: it tells the sender that the window filled in the size itself,
    // where FALSE would leave Windows to scale the old size.
    EXPECT_TRUE(SendMessageW(window, WM_GETDPISCALEDSIZE, static_cast<WPARAM>(dpi),
                             reinterpret_cast<LPARAM>(&size)));
    RECT suggested{at.x, at.y, at.x + size.cx, at.y + size.cy};
    // Both halves of the WPARAM carry the DPI, one for each axis. The rectangle is returned as
    // well, so that the caller can check that the window really took it.
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    return suggested;
}

// Measures an icon by its bitmaps, as an HICON does not carry its size openly. A null icon gives 0
// x 0, which fails the comparison without a crash.
SIZE IconSize(HICON icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info))
        return {};
    BITMAP bitmap{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    // GetIconInfo creates both bitmaps for the caller, who must delete them.
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    // An icon without a colour bitmap stacks two masks in one bitmap of double height, so a 32 x
    // 64 mask bitmap stands for a 32 x 32 icon.
    return {bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2};
}

// A complete menu on a fake platform. The members stand in the order in which they need each
// other: the launcher is built from the platform and the window from both, and destruction runs
// the other way, window first.
struct Menu {
    fake::FakePlatform platform;
    Launcher launcher{platform};
    Win32FrmMain window;
    explicit Menu(int dpi = 96)
        : window(launcher, platform, GetModuleHandleW(nullptr), Units(dpi)) {}
    HWND Hwnd() const { return window.Handle(); }
    // Every child window, front first.
    std::vector<HWND> Children() const {
        std::vector<HWND> children;
        // GW_CHILD gives the child at the top of the Z order and GW_HWNDNEXT the one below it, so
        // an index in the result is a control's place from front to back.
        for (HWND child = GetWindow(Hwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            children.push_back(child);
        return children;
    }
    // Finds a control by its exact text and returns null if there is none. With equal texts the
    // front one would win.
    HWND Named(const std::wstring& name) const {
        for (HWND child : Children())
            if (TextOf(child) == name)
                return child;
        return nullptr;
    }
};

TEST(Win32MenuTest, IsABorderlessPopupWithATaskbarButtonAndAnIcon) {
    Menu menu;
    const LONG_PTR style = GetWindowLongPtrW(menu.Hwnd(), GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrW(menu.Hwnd(), GWL_EXSTYLE);
    EXPECT_TRUE(style & WS_POPUP);
    // WS_CAPTION consists of two style bits, and the test fails if even one of them is set.
    for (LONG_PTR absent : {WS_CAPTION, WS_THICKFRAME, WS_BORDER, WS_MINIMIZEBOX, WS_MAXIMIZEBOX})
        EXPECT_FALSE(style & absent) << std::hex << absent;
    EXPECT_TRUE(exStyle & WS_EX_APPWINDOW);
    EXPECT_FALSE(exStyle & WS_EX_TOOLWINDOW);
    EXPECT_EQ(TextOf(menu.Hwnd()), L"Vornak Menu");
    EXPECT_NE(GetClassLongPtrW(menu.Hwnd(), GCLP_HICON), 0);
    RECT outer{};
    GetWindowRect(menu.Hwnd(), &outer);
    // At 96 DPI a pixel is 1440 / 96 = 15 twips, so 3600 twips are 240 pixels and 7305 are 487.
    EXPECT_EQ(outer.right - outer.left, 240); // 3600 twips, before the first focus
    EXPECT_EQ(outer.bottom - outer.top, 487); // 7305
}

TEST(Win32MenuTest, ControlsFrontToBackAtTheirPlacesAndNaturalSizes) {
    struct Expected {
        const wchar_t* className;
        const wchar_t* name; // nullptr: the web address, a build setting
        RECT rect;
    };
    // Listed front to back, with right and bottom lying one past the last pixel. Q2DM2 begins at
    // 72 while Q2DM1 ends at 75, so the two share three rows. Q2DM5 sits at 57, 194 and breaks the
    // even spacing of the other pictures.
    const Expected table[] = {
        {L"button", L"Close", {224, 0, 239, 15}},
        {L"button", L"Minimise", {208, 0, 225, 15}},
        {L"button", L"Exit", {56, 416, 186, 459}},
        {L"static", nullptr, {8, 464, 243, 489}},
        {L"static", L"Click on a Button below to launch the demo:", {16, 16, 241, 41}},
        {L"button", L"MATCH1", {56, 352, 186, 395}},
        {L"button", L"Q2DM8", {56, 312, 186, 355}},
        {L"button", L"Q2DM7", {56, 272, 186, 315}},
        {L"button", L"Q2DM6", {56, 232, 186, 275}},
        {L"button", L"Q2DM5", {57, 194, 187, 237}},
        {L"button", L"Q2DM4", {56, 152, 186, 195}},
        {L"button", L"Q2DM3", {56, 112, 186, 155}},
        {L"button", L"Q2DM2", {56, 72, 186, 115}},
        {L"button", L"Q2DM1", {56, 32, 186, 75}},
    };
    Menu menu;
    const std::vector<HWND> children = menu.Children();
    // Must stop the test on a mismatch, because the loop uses the index of a child to read the
    // table.
    ASSERT_EQ(children.size(), std::size(table));
    for (std::size_t place = 0; place < children.size(); ++place) {
        SCOPED_TRACE(place);
        const Expected& expected = table[place];
        EXPECT_EQ(ClassOf(children[place]), expected.className);
        if (expected.name)
            EXPECT_EQ(TextOf(children[place]), expected.name);
        else
            EXPECT_EQ(TextOf(children[place]).rfind(L"http", 0), 0u);
        const RECT rect = ChildRect(menu.Hwnd(), children[place]);
        EXPECT_EQ(rect.left, expected.rect.left);
        EXPECT_EQ(rect.top, expected.rect.top);
        EXPECT_EQ(rect.right, expected.rect.right);
        EXPECT_EQ(rect.bottom, expected.rect.bottom);
    }
}

TEST(Win32MenuTest, TheFrontControlGetsTheMouseWhereTwoOverlap) {
    Menu menu;
    // WindowFromPoint passes over hidden windows, so the menu has to be shown first.
    menu.window.Handlers().Show();
    // Above and away from the windows of the tests that run beside this one.
    SetWindowPos(menu.Hwnd(), HWND_TOPMOST, 770, 150, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    Pump();
    struct Case {
        POINT client;
        const wchar_t* expected; // nullptr: the window's own background
    };
    // Row 194 belongs to Q2DM4, which covers 152 to 194, and to Q2DM5, which begins there; the one
    // in front must win. In the same way row 236 lies in Q2DM5 and Q2DM6. The last point is left
    // of the pictures, which begin at 56 or 57, and hits the menu itself.
    const Case cases[] = {
        {{100, 73}, L"Q2DM2"},                                       // strip of 1 and 2
        {{100, 194}, L"Q2DM5"},                                      // strip of 4 and 5
        {{100, 236}, L"Q2DM6"},                                      // strip of 5 and 6
        {{100, 35}, L"Click on a Button below to launch the demo:"}, // title over picture 1
        {{100, 45}, L"Q2DM1"},
        {{224, 5}, L"Close"}, // the column minimise and close share
        {{215, 5}, L"Minimise"},
        {{20, 300}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client.y);
        POINT screen = c.client;
        ClientToScreen(menu.Hwnd(), &screen);
        const HWND hit = WindowFromPoint(screen);
        if (c.expected)
            EXPECT_EQ(TextOf(hit), c.expected);
        else
            EXPECT_EQ(hit, menu.Hwnd());
    }
}

TEST(Win32MenuTest, LabelFonts) {
    Menu menu;
    const LOGFONTW title = FontOf(GetDlgItem(menu.Hwnd(), kTitleId));
    EXPECT_STREQ(title.lfFaceName, L"Tahoma");
    // A negative height gives the size of the characters without internal leading: 8.25 x 96 / 72
    // = 11. For the link, 9.75 points give 13.
    EXPECT_EQ(title.lfHeight, -11); // 8.25 pt at 96 DPI
    EXPECT_EQ(title.lfWeight, 400);
    EXPECT_FALSE(title.lfUnderline);
    EXPECT_EQ(title.lfCharSet, ANSI_CHARSET);
    const LOGFONTW url = FontOf(GetDlgItem(menu.Hwnd(), kUrlId));
    EXPECT_STREQ(url.lfFaceName, L"Arial");
    EXPECT_EQ(url.lfHeight, -13); // 9.75 pt
    EXPECT_EQ(url.lfWeight, 700);
    EXPECT_TRUE(url.lfUnderline);
    EXPECT_FALSE(url.lfItalic);
    EXPECT_EQ(url.lfCharSet, ANSI_CHARSET);

    Menu at144;
    ChangeDpi(at144.Hwnd(), 144, {0, 0});
    const LOGFONTW large = FontOf(GetDlgItem(at144.Hwnd(), kTitleId));
    // 8.25 x 144 / 72 is 16.5, which is rounded away from zero to 17.
    EXPECT_EQ(large.lfHeight, -17); // 8.25 pt at 144 DPI
}

// Which pairs of controls overlap, by their places front to back.
std::set<std::pair<std::size_t, std::size_t>> Overlaps(const Menu& menu) {
    std::set<std::pair<std::size_t, std::size_t>> pairs;
    const std::vector<HWND> children = menu.Children();
    // Because b starts after a, each pair appears once, with the control in front as its first
    // number.
    for (std::size_t a = 0; a < children.size(); ++a)
        for (std::size_t b = a + 1; b < children.size(); ++b) {
            const RECT ra = ChildRect(menu.Hwnd(), children[a]);
            const RECT rb = ChildRect(menu.Hwnd(), children[b]);
            RECT common{};
            // True when the two share at least one pixel; rectangles that just touch along an edge
            // do not count as overlapping.
            if (IntersectRect(&common, &ra, &rb))
                pairs.insert({a, b});
        }
    return pairs;
}

TEST(Win32MenuTest, AtHigherDpiTheSameControlsOverlapAndTheWindowScales) {
    // The numbers are places in the list of children: 0 is Close, 4 the title, 5 MATCH1, and 6 to
    // 13 are Q2DM8 down to Q2DM1. Neighbouring pictures overlap, and rounding at another DPI may
    // neither open a gap between them nor add a pair.
    const std::set<std::pair<std::size_t, std::size_t>> expected = {
        {0, 1},  // close over minimise
        {4, 13}, // the title over picture 1
        {5, 6},  {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 11}, {11, 12}, {12, 13},
    };
    EXPECT_EQ(Overlaps(Menu(96)), expected);
    for (int dpi : {120, 144}) {
        SCOPED_TRACE(dpi);
        Menu menu;
        // Built at 96 DPI and then changed, so the sizes below come from the handling of the DPI
        // change and not from the construction.
        ChangeDpi(menu.Hwnd(), dpi, {0, 0});
        EXPECT_EQ(Overlaps(menu), expected);
        RECT picture = ChildRect(menu.Hwnd(), GetDlgItem(menu.Hwnd(), kJumpBaseId + 1));
        // 130 x 120 / 96 is 162.5, rounded up to 163; at 144 DPI the result is exactly 195.
        EXPECT_EQ(picture.right - picture.left, dpi == 120 ? 163 : 195); // 130 px scaled
        RECT outer{};
        GetWindowRect(menu.Hwnd(), &outer);
        // A pixel is 12 twips at 120 DPI and 10 at 144, hence 300 and 360.
        EXPECT_EQ(outer.right - outer.left, dpi == 120 ? 300 : 360); // 3600 twips
    }
}

// Compares side by side without ending the test, so that one run reports each side that is off.
void ExpectRect(const RECT& rect, const RECT& expected) {
    EXPECT_EQ(rect.left, expected.left);
    EXPECT_EQ(rect.top, expected.top);
    EXPECT_EQ(rect.right, expected.right);
    EXPECT_EQ(rect.bottom, expected.bottom);
}

TEST(Win32MenuTest, ADpiChangeLaysItOutAgainAtTheSuggestedRectangle) {
    Menu menu;
    // Taken before the first change, as the pattern that both DPIs must reproduce.
    const std::set<std::pair<std::size_t, std::size_t>> overlapsAt96 = Overlaps(menu);
    struct Figures {
        int dpi;
        POINT at;
        SIZE outer;     // 3600 x 7305 twips, as created
        RECT picture3;  // 840, 1680 twips; 130 x 43 pixels at 96 DPI
        RECT picture5;  // 855, 2910
        RECT close;     // 3360, 0; 15 x 15
        RECT title;     // 240, 240, 3375 x 375
        int titleFont;  // 8.25 pt
        int linkFont;   // 9.75 pt
        SIZE icon;      // SM_CXICON at the DPI
        SIZE smallIcon; // SM_CXSMICON
    };
    // One window goes through both rows, up to 192 DPI and back to 96. The second row repeats the
    // figures of a new window, so an error that a change leaves behind shows up there.
    const Figures table[] = {
        {192,
         {100, 50},
         {480, 974},
         {112, 224, 372, 310},
         {114, 388, 374, 474},
         {448, 0, 478, 30},
         {32, 32, 482, 82},
         -22,
         -26,
         {64, 64},
         {32, 32}},
        {96,
         {200, 100},
         {240, 487},
         {56, 112, 186, 155},
         {57, 194, 187, 237},
         {224, 0, 239, 15},
         {16, 16, 241, 41},
         -11,
         -13,
         {32, 32},
         {16, 16}},
    };
    for (const Figures& figures : table) {
        SCOPED_TRACE(figures.dpi);
        const RECT suggested = ChangeDpi(menu.Hwnd(), figures.dpi, figures.at);
        RECT outer{};
        GetWindowRect(menu.Hwnd(), &outer);
        // Two separate checks: that the window took the rectangle it was handed, and that its
        // size, which came from the window's own answer, is the right one for this DPI.
        ExpectRect(outer, suggested);
        ExpectRect(outer, {figures.at.x, figures.at.y, figures.at.x + figures.outer.cx,
                           figures.at.y + figures.outer.cy});
        // At 192 DPI a pixel is 7.5 twips: 840 / 7.5 = 112 and 1680 / 7.5 = 224, and the 130 x 43
        // pixels double to 260 x 86, which ends at 372 and 310.
        ExpectRect(ChildRect(menu.Hwnd(), menu.Named(L"Q2DM3")), figures.picture3);
        ExpectRect(ChildRect(menu.Hwnd(), menu.Named(L"Q2DM5")), figures.picture5);
        ExpectRect(ChildRect(menu.Hwnd(), menu.Named(L"Close")), figures.close);
        ExpectRect(ChildRect(menu.Hwnd(), GetDlgItem(menu.Hwnd(), kTitleId)), figures.title);
        EXPECT_EQ(FontOf(GetDlgItem(menu.Hwnd(), kTitleId)).lfHeight, figures.titleFont);
        EXPECT_EQ(FontOf(GetDlgItem(menu.Hwnd(), kUrlId)).lfHeight, figures.linkFont);
        EXPECT_EQ(Overlaps(menu), overlapsAt96);
        // These icons belong to the window class and not to the single window, so the DPI change
        // has to replace them there.
        const SIZE icon =
            IconSize(reinterpret_cast<HICON>(GetClassLongPtrW(menu.Hwnd(), GCLP_HICON)));
        const SIZE smallIcon =
            IconSize(reinterpret_cast<HICON>(GetClassLongPtrW(menu.Hwnd(), GCLP_HICONSM)));
        EXPECT_EQ(icon.cx, figures.icon.cx);
        EXPECT_EQ(icon.cy, figures.icon.cy);
        EXPECT_EQ(smallIcon.cx, figures.smallIcon.cx);
        EXPECT_EQ(smallIcon.cy, figures.smallIcon.cy);
    }
}

TEST(Win32MenuTest, WindowsIsToldTheSizeItHoldsAtAnotherDpi) {
    Menu menu;
    // Showing the menu and running its messages brings the first focus, after which the window
    // holds its slightly smaller size.
    menu.window.Handlers().Show();
    Pump();
    // Held at 3590 x 7280 twips since its first focus: 479 x 971 pixels at 192 DPI, where 239 x 485
    // doubled would be 478 x 970.
    for (const auto& [dpi, width, height] : {std::tuple{192, 479L, 971L}, {120, 299L, 607L}}) {
        SCOPED_TRACE(dpi);
        SIZE size{};
        // This message asks for a size and nothing more. No WM_DPICHANGED follows, so both DPIs
        // can be put to the same window.
        EXPECT_TRUE(SendMessageW(menu.Hwnd(), WM_GETDPISCALEDSIZE, static_cast<WPARAM>(dpi),
                                 reinterpret_cast<LPARAM>(&size)));
        // At 192 DPI 3590 / 7.5 is 478.7 and 7280 / 7.5 is 970.7, which round to 479 and 971. At
        // 120 DPI 3590 / 12 is 299.2 and 7280 / 12 is 606.7, so 299 and 607.
        EXPECT_EQ(size.cx, width);
        EXPECT_EQ(size.cy, height);
    }
}

TEST(Win32MenuTest, MadeForAnotherDpiThanItsMonitorsItTakesTheMonitors) {
    // A window aware of each monitor's DPI, as the program's are, made for 144 DPI on a monitor of
    // 96 (the test's Wine desktop has 96 DPI): it is laid out for 96.
    const DPI_AWARENESS_CONTEXT previous =
        SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    // A window takes its DPI awareness from the thread at its creation and keeps it, so the menu
    // has to be built between the two calls.
    Menu menu(144);
    // Null means that the call above failed and changed nothing. Otherwise the old awareness
    // returns, so that windows made later on this thread are not affected.
    if (previous)
        SetThreadDpiAwarenessContext(previous);
    // Conditions of the test and not its result: without this awareness and a 96 DPI monitor, the
    // sizes below would say nothing about the correction.
    ASSERT_EQ(GetAwarenessFromDpiAwarenessContext(GetWindowDpiAwarenessContext(menu.Hwnd())),
              DPI_AWARENESS_PER_MONITOR_AWARE);
    ASSERT_EQ(GetDpiForWindow(menu.Hwnd()), 96u);
    RECT outer{};
    GetWindowRect(menu.Hwnd(), &outer);
    EXPECT_EQ(outer.right - outer.left, 240);
    EXPECT_EQ(outer.bottom - outer.top, 487);
    ExpectRect(ChildRect(menu.Hwnd(), menu.Named(L"Q2DM3")), {56, 112, 186, 155});
    EXPECT_EQ(FontOf(GetDlgItem(menu.Hwnd(), kTitleId)).lfHeight, -11);
}

TEST(Win32MenuTest, ShownCentredAtItsCreationSizeThenHeld) {
    Menu menu;
    menu.window.Handlers().Show();
    Pump();
    RECT outer{};
    GetWindowRect(menu.Hwnd(), &outer);
    // Centred on the fake's 1024 x 768 screen at 240 x 487, then 239 x 485 from the first focus.
    EXPECT_EQ(outer.left, 392);
    // (1024 - 240) / 2 is 392, and (768 - 487) / 2 is 140.5, rounded to 141. The shrinking at the
    // first focus leaves this corner where it is, so the window is centred by its creation size.
    EXPECT_EQ(outer.top, 141);
    EXPECT_EQ(outer.right - outer.left, 239);
    EXPECT_EQ(outer.bottom - outer.top, 485);
}

struct ClickCase {
    const char* what;
    // Sent to the picture in this order, each with its position in the picture's client area.
    std::vector<std::pair<UINT, LPARAM>> messages;
    std::size_t launches;
};

TEST(Win32MenuTest, PictureClicks) {
    const LPARAM inside = At(10, 10);
    // A picture is 130 pixels wide, so x = 200 lies beyond its right edge.
    const LPARAM outside = At(200, 10);
    // For a double-click Windows sends WM_LBUTTONDBLCLK in place of the second press. The release
    // after it must not count as another click, or the demo would be launched twice.
    const ClickCase cases[] = {
        {"press and release", {{WM_LBUTTONDOWN, inside}, {WM_LBUTTONUP, inside}}, 1},
        {"double-click",
         {{WM_LBUTTONDOWN, inside},
          {WM_LBUTTONUP, inside},
          {WM_LBUTTONDBLCLK, inside},
          {WM_LBUTTONUP, inside}},
         1},
        {"released elsewhere", {{WM_LBUTTONDOWN, inside}, {WM_LBUTTONUP, outside}}, 0},
        {"right button", {{WM_RBUTTONDOWN, inside}, {WM_RBUTTONUP, inside}}, 0},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        Menu menu;
        const HWND picture = GetDlgItem(menu.Hwnd(), kJumpBaseId + 3);
        for (const auto& [message, where] : c.messages) {
            // The flags name the buttons still down after the event, so a release carries none.
            const WPARAM keys = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK
                                    ? MK_LBUTTON
                                : message == WM_RBUTTONDOWN ? MK_RBUTTON
                                                            : 0;
            SendMessageW(picture, message, keys, where);
        }
        // The fake platform has no demo files here, so a launch ends in a message about the
        // missing file. Counting the messages counts the launches, and the last 10 characters name
        // the demo.
        ASSERT_EQ(menu.platform.messages.size(), c.launches);
        for (const std::string& text : menu.platform.messages)
            EXPECT_EQ(text.substr(text.size() - 10), "zyldm3.dm2");
        // The press captures the mouse; it must be free again in each case, also after a release
        // outside the picture.
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

// As assistive technology presses a button: BM_CLICK answers at once, and the click follows from
// the message loop, so that a message box it opens holds no caller.
TEST(Win32MenuTest, AssistivePressAnswersFirstThenClicks) {
    Menu menu;
    SendMessageW(GetDlgItem(menu.Hwnd(), kJumpBaseId + 3), BM_CLICK, 0, 0);
    // Must be checked before Pump: SendMessageW has returned, but the click is still waiting in
    // the queue.
    EXPECT_TRUE(menu.platform.messages.empty());
    Pump();
    ASSERT_EQ(menu.platform.messages.size(), 1u);
    EXPECT_EQ(menu.platform.messages[0].substr(menu.platform.messages[0].size() - 10),
              "zyldm3.dm2");
    // The title is a label and not a button, so the same message leads to no click and the count
    // stays at 1.
    SendMessageW(GetDlgItem(menu.Hwnd(), kTitleId), BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(menu.platform.messages.size(), 1u);
}

TEST(Win32MenuTest, CloseExitAndMinimise) {
    Menu menu;
    menu.window.Handlers().Show();
    Pump();
    for (int id : {kCloseId, kExitId})
        SendMessageW(GetDlgItem(menu.Hwnd(), id), BM_CLICK, 0, 0);
    Pump();
    // The fake counts the request to end the program and carries on, so both buttons can be
    // pressed in one test and the window is still there to be minimised.
    EXPECT_EQ(menu.platform.endProgramCalls, 2);
    SendMessageW(GetDlgItem(menu.Hwnd(), kMinimiseId), BM_CLICK, 0, 0);
    Pump();
    EXPECT_TRUE(IsIconic(menu.Hwnd()));
}

// ---------------------------------------------------------------------------------------------
// The menu by keyboard

// A shown menu with the keyboard: keys as the keyboard delivers them to the control with the focus,
// through the menu's dialog keyboard.
struct KeyboardMenu : Menu {
    KeyboardMenu() {
        window.Handlers().Show();
        // Another test's window may hold the foreground; the keyboard goes to this one as after a
        // click on it.
        SetActiveWindow(Hwnd());
        Pump();
    }
    // Does the work of the program's message loop for one key: the dialog keyboard sees the
    // message first, and what it does not take is translated and dispatched. The target is
    // whichever control has the focus at this moment.
    void Deliver(UINT message, WPARAM key, LPARAM flags) {
        MSG msg{GetFocus(), message, key, flags, 0, {}};
        if (!window.TakeDialogMessage(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Pump();
    }
    // A flags value of 1 is a first press. In 0xC0000001 bits 30 and 31 are set, as Windows does
    // for a release: the key was down before and is going up now.
    void Key(WPARAM key, bool shift = false) {
        SetShift(shift);
        Deliver(WM_KEYDOWN, key, 1);
        Deliver(WM_KEYUP, key, LPARAM(0xC0000001));
        SetShift(false);
    }
    // Changes the key table of this thread, where GetKeyState looks; the high bit 0x80 means that
    // the key is down. No real key is touched, and Key clears the bit again for the next call.
    static void SetShift(bool down) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = down ? 0x80 : 0;
        SetKeyboardState(keys);
    }
    int Focused() const { return GetDlgCtrlID(GetFocus()); }
    bool CuesHidden() const { return !window.ShowsFocusCues(); }
};

TEST(Win32MenuKeyboardTest, PicturesAndTheLinkAreTabStopsTheTitleIsNot) {
    Menu menu;
    for (HWND child : menu.Children()) {
        const bool tabStop = (GetWindowLongPtrW(child, GWL_STYLE) & WS_TABSTOP) != 0;
        // Holds in both directions: each control but the title must be a tab stop, and the title
        // must not.
        EXPECT_EQ(tabStop, GetDlgCtrlID(child) != kTitleId) << GetDlgCtrlID(child);
    }
}

TEST(Win32MenuKeyboardTest, FocusOnTheFirstDemoThenTabInReadingOrder) {
    KeyboardMenu menu;
    // The first demo lies at the back of the Z order, so this focus does not simply follow from
    // the order of the windows.
    EXPECT_EQ(menu.Focused(), kJumpBaseId + 1);
    std::vector<int> forward;
    // Thirteen of the fourteen controls are tab stops, so the thirteenth Tab arrives back at the
    // first demo.
    for (int step = 0; step < 13; ++step) {
        menu.Key(VK_TAB);
        forward.push_back(menu.Focused());
    }
    const std::vector<int> reading = {
        kJumpBaseId + 2, kJumpBaseId + 3, kJumpBaseId + 4, kJumpBaseId + 5, kJumpBaseId + 6,
        kJumpBaseId + 7, kJumpBaseId + 8, kJumpBaseId + 9, kExitId,         kUrlId,
        kMinimiseId,     kCloseId,        kJumpBaseId + 1};
    EXPECT_EQ(forward, reading);
    std::vector<int> backward;
    for (int step = 0; step < 3; ++step) {
        menu.Key(VK_TAB, true);
        backward.push_back(menu.Focused());
    }
    EXPECT_EQ(backward, (std::vector<int>{kCloseId, kMinimiseId, kUrlId}));
    // Passing over a control with Tab must not click it: nothing launched, no address opened, no
    // request to end.
    EXPECT_TRUE(menu.platform.messages.empty());
    EXPECT_TRUE(menu.platform.started.empty());
    EXPECT_EQ(menu.platform.endProgramCalls, 0);
}

TEST(Win32MenuKeyboardTest, UpAndDownMoveAmongTheDemosOnly) {
    struct Case {
        int from;
        WPARAM key;
        int to;
    };
    // The demos form a ring, in which Down on the ninth leads to the first and Up on the first to
    // the ninth. Exit and the link lie outside it and keep the focus, and Right moves nothing.
    const Case cases[] = {
        {kJumpBaseId + 1, VK_DOWN, kJumpBaseId + 2},
        {kJumpBaseId + 9, VK_DOWN, kJumpBaseId + 1},
        {kJumpBaseId + 5, VK_UP, kJumpBaseId + 4},
        {kJumpBaseId + 1, VK_UP, kJumpBaseId + 9},
        {kExitId, VK_DOWN, kExitId},
        {kUrlId, VK_UP, kUrlId},
        {kJumpBaseId + 3, VK_RIGHT, kJumpBaseId + 3},
    };
    KeyboardMenu menu;
    for (const Case& c : cases) {
        // Sets the start of each case anew, so a case does not depend on where the one before it
        // ended.
        SetFocus(GetDlgItem(menu.Hwnd(), c.from));
        menu.Key(c.key);
        EXPECT_EQ(menu.Focused(), c.to) << c.from << " key " << c.key;
    }
}

TEST(Win32MenuKeyboardTest, EnterAndSpaceDoWhatAClickDoes) {
    struct Case {
        int id;
        WPARAM key;
        std::size_t messages; // a missing demo says so: LaunchDemo ran
        int ends;
        std::size_t started;
        bool minimised;
    };
    const Case cases[] = {
        {kJumpBaseId + 3, VK_RETURN, 1, 0, 0, false}, {kJumpBaseId + 3, VK_SPACE, 1, 0, 0, false},
        {kExitId, VK_SPACE, 0, 1, 0, false},          {kCloseId, VK_RETURN, 0, 1, 0, false},
        {kUrlId, VK_RETURN, 0, 0, 1, false},          {kUrlId, VK_SPACE, 0, 0, 1, false},
        {kMinimiseId, VK_SPACE, 0, 0, 0, true},       {kJumpBaseId + 3, VK_ESCAPE, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " key " << c.key);
        // A new menu for each case, since the fake's counters add up and a minimised window would
        // spoil the cases after it.
        KeyboardMenu menu;
        SetFocus(GetDlgItem(menu.Hwnd(), c.id));
        menu.Key(c.key);
        EXPECT_EQ(menu.platform.messages.size(), c.messages);
        EXPECT_EQ(menu.platform.endProgramCalls, c.ends);
        EXPECT_EQ(menu.platform.started.size(), c.started);
        EXPECT_EQ(IsIconic(menu.Hwnd()) != FALSE, c.minimised);
    }
}

// A key held down repeats: it clicks once. Space pressed on one control and released on another
// clicks neither.
TEST(Win32MenuKeyboardTest, HeldKeysClickOnceAndSpaceNeedsItsRelease) {
    KeyboardMenu menu;
    SetFocus(GetDlgItem(menu.Hwnd(), kJumpBaseId + 3));
    menu.Deliver(WM_KEYDOWN, VK_RETURN, 1);
    // Bit 30 says that the key was already down, which marks this message as a repeat of a held
    // key. Enter clicks at the first press, so the repeats must add nothing.
    menu.Deliver(WM_KEYDOWN, VK_RETURN, LPARAM(0x40000001));
    menu.Deliver(WM_KEYDOWN, VK_RETURN, LPARAM(0x40000001));
    menu.Deliver(WM_KEYUP, VK_RETURN, LPARAM(0xC0000001));
    EXPECT_EQ(menu.platform.messages.size(), 1u);
    // Unlike Enter, Space clicks at the release, so the count is unchanged after the press.
    menu.Deliver(WM_KEYDOWN, VK_SPACE, 1);
    EXPECT_EQ(menu.platform.messages.size(), 1u);
    // The release arrives at a control that saw no press. Going back and releasing there does not
    // click either, because the first control gave up its press when it lost the focus.
    SetFocus(GetDlgItem(menu.Hwnd(), kJumpBaseId + 4));
    menu.Deliver(WM_KEYUP, VK_SPACE, LPARAM(0xC0000001));
    SetFocus(GetDlgItem(menu.Hwnd(), kJumpBaseId + 3));
    menu.Deliver(WM_KEYUP, VK_SPACE, LPARAM(0xC0000001));
    EXPECT_EQ(menu.platform.messages.size(), 1u);
}

// The system's setting to show focus cues always, for one test and for this session only.
class KeyboardCues {
public:
    explicit KeyboardCues(bool always) {
        // Reads the old setting before changing it, so that the destructor can put it back. The
        // last argument of 0 keeps the change out of the user's profile.
        SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &before_, 0);
        Set(always ? TRUE : FALSE);
    }
    ~KeyboardCues() { Set(before_); }
    // A copy would restore the setting a second time, perhaps while another object still needs its
    // own.
    KeyboardCues(const KeyboardCues&) = delete;
    KeyboardCues& operator=(const KeyboardCues&) = delete;

private:
    static void Set(BOOL always) {
        // This action takes the value itself in the pointer argument and not an address, hence the
        // casts.
        SystemParametersInfoW(SPI_SETKEYBOARDCUES, 0,
                              reinterpret_cast<void*>(static_cast<INT_PTR>(always)), 0);
    }
    BOOL before_ = FALSE;
};

// The focus cues stay hidden until the first key, as the system hides them for a mouse user, also
// where the system is set to show them always (Wine's default): a mouse user sees the menu as it
// has always been.
TEST(Win32MenuKeyboardTest, FocusCuesHiddenUntilTheFirstKey) {
    for (const bool always : {false, true}) {
        SCOPED_TRACE(always ? "cues shown always" : "cues hidden until used");
        // Made before the menu, so that the menu opens under this setting, and destroyed after it,
        // so that the setting holds for the menu's whole life.
        const KeyboardCues system(always);
        KeyboardMenu menu;
        EXPECT_TRUE(menu.CuesHidden());
        // A click on a picture leaves the focus and the cues alone.
        const HWND picture = GetDlgItem(menu.Hwnd(), kJumpBaseId + 3);
        SendMessageW(picture, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
        SendMessageW(picture, WM_LBUTTONUP, 0, At(10, 10));
        EXPECT_EQ(menu.Focused(), kJumpBaseId + 1);
        EXPECT_TRUE(menu.CuesHidden());
        // Shift alone is enough to bring out the cues, and as it moves nothing, the focus must
        // still be on the first demo.
        menu.Key(VK_SHIFT);
        EXPECT_FALSE(menu.CuesHidden());
        EXPECT_EQ(menu.Focused(), kJumpBaseId + 1);
    }
}

// Only the window's activation holds the size; the focus going from one control to the next is no
// activation. Left and activated again, the window gives the focus back where it was.
TEST(Win32MenuKeyboardTest, MovingTheFocusIsNoActivation) {
    KeyboardMenu menu;
    // A size the menu does not choose by itself. If a change of focus were taken for an
    // activation, the window would jump back to 239 x 485.
    SetWindowPos(menu.Hwnd(), nullptr, 0, 0, 300, 100, SWP_NOMOVE | SWP_NOZORDER);
    for (int step = 0; step < 3; ++step)
        menu.Key(VK_TAB);
    menu.Key(VK_DOWN);
    RECT outer{};
    GetWindowRect(menu.Hwnd(), &outer);
    EXPECT_EQ(outer.right - outer.left, 300);
    EXPECT_EQ(outer.bottom - outer.top, 100);
    // Three Tabs lead from the first demo to the fourth, and Down to the fifth.
    EXPECT_EQ(menu.Focused(), kJumpBaseId + 5);
    SendMessageW(menu.Hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
    GetWindowRect(menu.Hwnd(), &outer);
    EXPECT_EQ(outer.right - outer.left, 239);
    EXPECT_EQ(outer.bottom - outer.top, 485);
    // Takes the focus from all controls and then gives it to the window itself, which must pass it
    // on to the control that had it last.
    SetFocus(nullptr);
    SendMessageW(menu.Hwnd(), WM_SETFOCUS, 0, 0);
    EXPECT_EQ(menu.Focused(), kJumpBaseId + 5);
}

// With Shift or Ctrl held as well, which the mouse messages' key flags carry, it drags the same.
TEST(Win32MenuTest, TheTitleLineDragsTheWindowFromItsOwnCorner) {
    // The flags are added to each mouse message of the drag, so a handler that compares them with
    // MK_LBUTTON for equality would fail in the second and third rounds.
    for (const WPARAM keys : {WPARAM(0), WPARAM(MK_SHIFT), WPARAM(MK_CONTROL | MK_SHIFT)}) {
        SCOPED_TRACE(keys);
        Menu menu;
        menu.window.Handlers().Show();
        Pump();
        RECT before{};
        GetWindowRect(menu.Hwnd(), &before);
        const HWND title = GetDlgItem(menu.Hwnd(), kTitleId);
        SendMessageW(title, WM_LBUTTONDOWN, MK_LBUTTON | keys, At(10, 10));
        EXPECT_EQ(GetCapture(), title);
        // The window moves by the distance from the point of the press: 30 - 10 = 20 to the right
        // and 25 - 10 = 15 down.
        SendMessageW(title, WM_MOUSEMOVE, MK_LBUTTON | keys, At(30, 25));
        // The title has moved along, so the same client point now lies further on the screen. The
        // offset below stays at 20 and 15, so the release must not move the window again.
        SendMessageW(title, WM_LBUTTONUP, keys, At(30, 25));
        RECT after{};
        GetWindowRect(menu.Hwnd(), &after);
        EXPECT_EQ(after.left - before.left, 20);
        EXPECT_EQ(after.top - before.top, 15);
        EXPECT_EQ(after.right - after.left, before.right - before.left);
        // Exactly two pointer changes belong to a drag, and the second must come even if keys are
        // held.
        EXPECT_EQ(menu.platform.CallsOf("SetScreenPointer"),
                  (std::vector<std::string>{"SetScreenPointer 5", "SetScreenPointer 0"}));
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

// The counterpart of Menu for the path dialog, with members in the same order of need. Its
// callback counts how often the menu would open and creates no second window.
struct Dialog {
    fake::FakePlatform platform;
    Launcher launcher{platform};
    int menusOpened = 0;
    Win32FrmFindExe window;
    explicit Dialog(int dpi = 96)
        : window(launcher, platform, GetModuleHandleW(nullptr), Units(dpi),
                 [this] { ++menusOpened; }) {}
    HWND Hwnd() const { return window.Handle(); }
    HWND Item(int id) const { return GetDlgItem(Hwnd(), id); }
    // A key as the keyboard would deliver it to the control with the focus.
    void Key(WPARAM key) {
        // The focus is asked for anew for each message, so when the press moves it, as Tab does,
        // the release goes to the new control.
        for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
            MSG msg{GetFocus(), message, key, 0, 0, {}};
            if (!window.TakeDialogMessage(msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        Pump();
    }
};

TEST(Win32FindExeTest, FixedToolWindowWithItsClientAreaAtEachDpi) {
    // The client area is 5550 x 1380 twips. At 96 DPI that is 370 x 92; at 120 DPI 5550 / 12 =
    // 462.5 is rounded up to 463 and 1380 / 12 is 115.
    for (const auto& [dpi, width, height] : {std::tuple{96, 370, 92}, {120, 463, 115}}) {
        SCOPED_TRACE(dpi);
        Dialog dialog;
        if (dpi != 96)
            ChangeDpi(dialog.Hwnd(), dpi, {0, 0});
        RECT client{};
        GetClientRect(dialog.Hwnd(), &client);
        EXPECT_EQ(client.right, width);
        EXPECT_EQ(client.bottom, height);
    }
    Dialog dialog;
    const LONG_PTR style = GetWindowLongPtrW(dialog.Hwnd(), GWL_STYLE);
    // Compared for equality because WS_CAPTION has two bits, and a plain border would already make
    // a simple test for non-zero pass.
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    for (LONG_PTR absent : {WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX})
        EXPECT_FALSE(style & absent) << std::hex << absent;
    EXPECT_TRUE(GetWindowLongPtrW(dialog.Hwnd(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(GetWindowLongPtrW(dialog.Hwnd(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_EQ(GetClassLongPtrW(dialog.Hwnd(), GCLP_HICON), 0);
    EXPECT_EQ(TextOf(dialog.Hwnd()), L"Vornak Menu");
}

TEST(Win32FindExeTest, ADpiChangeLaysItOutAgainAtTheSuggestedPlace) {
    Dialog dialog;
    struct Figures {
        int dpi;
        POINT at;
        SIZE client; // 5550 x 1380 twips
        // 4320, 120, 1215 x 375 twips; 4320, 550; 0, 1080, 5535 x 285; 120, 120, 4095 x 735
        RECT ok, cancel, entry, prompt;
        int font; // 8.25 pt
    };
    // The figures must be computed from twips at each DPI. Cancel's top edge shows why: 550 / 15
    // is 36.7, so 37 at 96 DPI, while 550 / 7.5 gives 73 at 192, where doubling 37 would give 74.
    // Its height of 50 is rounded by itself and added, which ends at 123.
    const Figures table[] = {
        {192,
         {100, 50},
         {740, 184},
         {576, 16, 738, 66},
         {576, 73, 738, 123}, // 550 twips down: 73 1/3 pixels
         {0, 144, 738, 182},
         {16, 16, 562, 114},
         -22},
        {96,
         {200, 100},
         {370, 92},
         {288, 8, 369, 33},
         {288, 37, 369, 62},
         {0, 72, 369, 91},
         {8, 8, 281, 57},
         -11},
    };
    for (const Figures& figures : table) {
        SCOPED_TRACE(figures.dpi);
        ChangeDpi(dialog.Hwnd(), figures.dpi, figures.at);
        RECT outer{};
        GetWindowRect(dialog.Hwnd(), &outer);
        // Just the corner of the outer rectangle is compared, since the width of the frame and the
        // caption belongs to the system; the client area is checked in full.
        EXPECT_EQ(outer.left, figures.at.x);
        EXPECT_EQ(outer.top, figures.at.y);
        RECT client{};
        GetClientRect(dialog.Hwnd(), &client);
        EXPECT_EQ(client.right, figures.client.cx);
        EXPECT_EQ(client.bottom, figures.client.cy);
        ExpectRect(ChildRect(dialog.Hwnd(), dialog.Item(kOkId)), figures.ok);
        ExpectRect(ChildRect(dialog.Hwnd(), dialog.Item(kCancelId)), figures.cancel);
        ExpectRect(ChildRect(dialog.Hwnd(), dialog.Item(kPathNameId)), figures.entry);
        ExpectRect(ChildRect(dialog.Hwnd(), dialog.Item(kPromptId)), figures.prompt);
        for (int id : {kOkId, kCancelId, kPathNameId, kPromptId})
            EXPECT_EQ(FontOf(dialog.Item(id)).lfHeight, figures.font) << id;
    }
}

TEST(Win32FindExeTest, ControlsTabOrderFontsAndEntry) {
    Dialog dialog;
    const HWND ok = dialog.Item(kOkId);
    const HWND cancel = dialog.Item(kCancelId);
    const HWND entry = dialog.Item(kPathNameId);
    EXPECT_EQ(TextOf(ok), L"&OK");
    EXPECT_EQ(TextOf(cancel), L"Cancel");
    EXPECT_EQ(TextOf(dialog.Item(kPromptId)),
              L"Cannot Find the Quake2 Executable. Please enter the path below (eg "
              L"'c:\\games\\quake2') :");
    // Three steps that close a ring: OK, Cancel, the entry and back to OK. The prompt is left out.
    EXPECT_EQ(GetNextDlgTabItem(dialog.Hwnd(), ok, FALSE), cancel);
    EXPECT_EQ(GetNextDlgTabItem(dialog.Hwnd(), cancel, FALSE), entry);
    EXPECT_EQ(GetNextDlgTabItem(dialog.Hwnd(), entry, FALSE), ok);
    const RECT expected[] = {
        {288, 8, 369, 33}, {288, 37, 369, 62}, {0, 72, 369, 91}, {8, 8, 281, 57}};
    int index = 0;
    // The ids must stand in the same order as the rectangles above, because index advances along
    // with them.
    for (int id : {kOkId, kCancelId, kPathNameId, kPromptId}) {
        SCOPED_TRACE(id);
        const RECT rect = ChildRect(dialog.Hwnd(), dialog.Item(id));
        EXPECT_EQ(rect.left, expected[index].left);
        EXPECT_EQ(rect.top, expected[index].top);
        EXPECT_EQ(rect.right, expected[index].right);
        EXPECT_EQ(rect.bottom, expected[index].bottom);
        ++index;
        const LOGFONTW font = FontOf(dialog.Item(id));
        EXPECT_STREQ(font.lfFaceName, L"Tahoma");
        EXPECT_EQ(font.lfHeight, -11);
        EXPECT_EQ(font.lfWeight, 400);
        EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
    }
    // The largest limit a single-line edit control can have, so a long path is not cut short by
    // the smaller default.
    EXPECT_EQ(SendMessageW(entry, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
    // Names OK as the default button, the one Enter presses while the focus is on a control that
    // is not a button.
    EXPECT_EQ(SendMessageW(dialog.Hwnd(), DM_GETDEFID, 0, 0), MAKELRESULT(kOkId, DC_HASDEFID));
}

TEST(Win32FindExeTest, KeyboardEnterOnOkOrCancelAndEscNothing) {
    Dialog dialog;
    dialog.window.Handlers().Show();
    // Another test's window may hold the foreground; the keyboard goes to this one as after a
    // click on it.
    SetActiveWindow(dialog.Hwnd());
    Pump();
    EXPECT_EQ(GetFocus(), dialog.Item(kOkId));

    // Escape must neither end the program nor hide the dialog, although dialog keyboards commonly
    // turn it into Cancel.
    dialog.Key(VK_ESCAPE);
    EXPECT_TRUE(dialog.platform.calls.empty() || dialog.platform.CallsOf("EndProgram").empty());
    EXPECT_TRUE(IsWindowVisible(dialog.Hwnd()));

    dialog.Key(VK_RETURN); // OK with the empty entry: the root of the current drive is probed
    EXPECT_EQ(dialog.platform.messages, std::vector<std::string>{"Cannot find the file : "});

    dialog.Key(VK_TAB);
    EXPECT_EQ(GetFocus(), dialog.Item(kCancelId));
    // With the focus on Cancel, Enter must press Cancel and not the default button. A press of OK
    // would have added a second message.
    dialog.Key(VK_RETURN);
    EXPECT_EQ(dialog.platform.endProgramCalls, 1);
    EXPECT_EQ(dialog.platform.messages.size(), 1u);
    // Neither the failed entry nor the cancelling may store a path.
    EXPECT_TRUE(dialog.platform.CallsOf("WriteUserSetting").empty());
}

TEST(Win32FindExeTest, AcceptedEntryHidesTheDialogAndOpensTheMenu) {
    Dialog dialog;
    // The one file the fake reports as present. The entry below names its folder, so the launcher
    // has to add \quake2.exe to find it.
    dialog.platform.files = {"c:\\games\\quake2\\quake2.exe"};
    dialog.window.Handlers().Show();
    Pump();
    SetWindowTextW(dialog.Item(kPathNameId), L"c:\\games\\quake2");
    SendMessageW(dialog.Item(kOkId), BM_CLICK, 0, 0);
    // The click follows from the queue, so none of the effects checked below can be expected
    // before this.
    Pump();
    EXPECT_EQ(dialog.launcher.GamePath(), "c:\\games\\quake2\\quake2.exe");
    EXPECT_FALSE(IsWindowVisible(dialog.Hwnd()));
    EXPECT_EQ(dialog.menusOpened, 1);
}

} // namespace
} // namespace vornak::ui::win32
