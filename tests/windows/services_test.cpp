// SPDX-License-Identifier: MIT
// The message box, the screen, the program-wide pointer and the end of the program, on real
// windows of this test's own.

#include "Win32Platform.h"
#include "WindowsTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace vornak {
namespace {

using test::Wide;

// A plain top-level window whose pointer is the I-beam, so that its own pointer differs from the
// arrow and from the four-headed one. Its WM_SETCURSOR honours the program-wide pointer as the
// program's windows do.
LRESULT CALLBACK TestWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETCURSOR && Win32Platform::PointerOverridden()) {
        Win32Platform::ApplyPointer();
        return TRUE;
    }
    if (message == WM_APP) {
        Win32Platform().EndProgram();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

const wchar_t* TestWindowClass() {
    static const ATOM atom = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = TestWindowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32513)); // IDC_IBEAM
        windowClass.lpszClassName = L"VornakServicesTestWindow";
        return RegisterClassW(&windowClass);
    }();
    return atom ? L"VornakServicesTestWindow" : nullptr;
}

HWND MakeWindow(HWND owner = nullptr, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                DWORD extendedStyle = 0, RECT place = {100, 100, 400, 300}) {
    return CreateWindowExW(extendedStyle, TestWindowClass(), L"Vornak test", style, place.left,
                           place.top, place.right - place.left, place.bottom - place.top, owner,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// ---------------------------------------------------------------------------------------------
// ShowMessage

// What another thread sees of the box while it is open.
struct SeenBox {
    bool found = false;
    std::wstring title;
    std::wstring text;
    LONG_PTR textStyle = 0;
    std::vector<std::wstring> buttons; // visible ones, by their captions
    std::vector<int> buttonIds;
    int visibleIcons = 0; // icon controls that are shown and hold an icon
    HWND owner = nullptr;
    bool ownerEnabled = true;
};

BOOL CALLBACK CollectBoxes(HWND window, LPARAM boxes) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Tests side by side open boxes of the same title: only this process's count.
    if (process == GetCurrentProcessId() && ClassOf(window) == L"#32770" && IsWindowVisible(window))
        reinterpret_cast<std::vector<HWND>*>(boxes)->push_back(window);
    return TRUE;
}

BOOL CALLBACK CollectChildren(HWND window, LPARAM children) {
    reinterpret_cast<std::vector<HWND>*>(children)->push_back(window);
    return TRUE;
}

// Waits for the box to appear, reads it and answers OK. Should no box appear, the thread that is
// waiting in ShowMessage is told to quit, so that the test ends rather than hangs.
SeenBox FindReadAndClose(DWORD showingThread) {
    SeenBox seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::vector<HWND> boxes;
    while (boxes.empty() && std::chrono::steady_clock::now() < deadline) {
        EnumWindows(CollectBoxes, reinterpret_cast<LPARAM>(&boxes));
        if (boxes.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (boxes.size() != 1) {
        PostThreadMessageW(showingThread, WM_QUIT, 0, 0);
        return seen;
    }
    const HWND box = boxes.front();
    seen.found = true;
    seen.title = TextOf(box);
    wchar_t text[1024] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 1024);
    seen.text = text;
    seen.textStyle = GetWindowLongPtrW(GetDlgItem(box, 0xFFFF), GWL_STYLE);
    seen.owner = GetWindow(box, GW_OWNER);
    seen.ownerEnabled = seen.owner && IsWindowEnabled(seen.owner);

    std::vector<HWND> children;
    EnumChildWindows(box, CollectChildren, reinterpret_cast<LPARAM>(&children));
    HWND ok = nullptr;
    for (const HWND child : children) {
        if (!IsWindowVisible(child))
            continue;
        const std::wstring kind = ClassOf(child);
        if (CompareStringOrdinal(kind.c_str(), -1, L"Button", -1, TRUE) == CSTR_EQUAL) {
            seen.buttons.push_back(TextOf(child));
            seen.buttonIds.push_back(GetDlgCtrlID(child));
            ok = child;
        } else if (CompareStringOrdinal(kind.c_str(), -1, L"Static", -1, TRUE) == CSTR_EQUAL &&
                   (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
                   SendMessageW(child, STM_GETICON, 0, 0) != 0) {
            ++seen.visibleIcons;
        }
    }
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
    return seen;
}

// Shows the box on this thread, as the program does, while another thread looks at it.
SeenBox ShowAndSee(const std::string& text) {
    const DWORD self = GetCurrentThreadId();
    auto seen = std::async(std::launch::async, FindReadAndClose, self);
    Win32Platform().ShowMessage(text);
    return seen.get();
}

TEST(ShowMessageTest, TextAloneWithOneOkButtonNoIconAndTheProgramsTitle) {
    const std::string texts[] = {
        "Cannot find the file : c:\\quake2\\zyl\\demos\\zyldm3.dm2",
        // Shown as plain text: an "&" marks no access key, and nothing is lost or added.
        "File not found : D:\\Spiele\\Käse & Brot\\quake2.exe",
        "File not found : ",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const SeenBox seen = ShowAndSee(text);
        ASSERT_TRUE(seen.found);
        EXPECT_EQ(seen.title, L"Vornak Menu");
        EXPECT_EQ(seen.text, Wide(text));
        EXPECT_NE(seen.textStyle & SS_NOPREFIX, 0);
        ASSERT_EQ(seen.buttons.size(), 1u);
        EXPECT_EQ(seen.buttons.front(), L"OK");
        EXPECT_EQ(seen.buttonIds.front(), IDOK);
        EXPECT_EQ(seen.visibleIcons, 0);
    }
}

TEST(ShowMessageTest, OwnedByTheActiveWindowWhichWaitsForTheAnswer) {
    const HWND window = MakeWindow();
    ASSERT_TRUE(window);
    SetForegroundWindow(window);
    SetActiveWindow(window);
    ASSERT_EQ(GetActiveWindow(), window);

    const SeenBox seen = ShowAndSee("File not found : c:\\quake2\\quake2.exe");
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.owner, window);
    EXPECT_FALSE(seen.ownerEnabled);
    // Answered, the box gives the window back.
    EXPECT_TRUE(IsWindowEnabled(window));
    DestroyWindow(window);
}

TEST(ShowMessageTest, StandsAloneBeforeAnyWindowExists) {
    ASSERT_EQ(GetActiveWindow(), nullptr);
    const SeenBox seen = ShowAndSee("File not found : c:\\quake2\\quake2.exe");
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.owner, nullptr);
}

// ---------------------------------------------------------------------------------------------
// ScreenSize

TEST(ScreenSizeTest, WholePrimaryScreenInTwips) {
    // Wine's prefix runs at 96 dots per inch unless told otherwise: 15 twips a pixel.
    const HDC screen = GetDC(nullptr);
    ASSERT_TRUE(screen);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    ASSERT_EQ(dpi, 96);

    // The primary monitor's whole area, task bar included, counted from elsewhere.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
    ASSERT_NE(monitor.dwFlags & MONITORINFOF_PRIMARY, 0u);
    const ScreenExtent size = Win32Platform().ScreenSize();
    EXPECT_EQ(size.width, 15.0 * (monitor.rcMonitor.right - monitor.rcMonitor.left));
    EXPECT_EQ(size.height, 15.0 * (monitor.rcMonitor.bottom - monitor.rcMonitor.top));
    EXPECT_GT(size.width, 0.0);
    EXPECT_GT(size.height, 0.0);
}

// ---------------------------------------------------------------------------------------------
// SetScreenPointer

HCURSOR SystemCursor(int id) {
    return LoadCursorW(nullptr, MAKEINTRESOURCEW(id));
}

constexpr int kArrow = 32512;
constexpr int kIBeam = 32513;
constexpr int kSizeAll = 32646;

class ScreenPointerTest : public ::testing::Test {
protected:
    void TearDown() override { platform.SetScreenPointer(PointerCode::WindowsOwn); }
    Win32Platform platform;
};

TEST_F(ScreenPointerTest, FourHeadedArrowAtOnceAndUntilGivenUp) {
    SetCursor(SystemCursor(kArrow));
    EXPECT_FALSE(Win32Platform::PointerOverridden());

    platform.SetScreenPointer(PointerCode::SizeAll);
    EXPECT_TRUE(Win32Platform::PointerOverridden());
    EXPECT_EQ(GetCursor(), SystemCursor(kSizeAll));

    // One state, not a count: a second press needs no second release.
    platform.SetScreenPointer(PointerCode::SizeAll);
    platform.SetScreenPointer(PointerCode::WindowsOwn);
    EXPECT_FALSE(Win32Platform::PointerOverridden());
}

TEST_F(ScreenPointerTest, ApplyingTheWindowsOwnChangesNothing) {
    SetCursor(SystemCursor(kArrow));
    Win32Platform::ApplyPointer();
    EXPECT_EQ(GetCursor(), SystemCursor(kArrow));
}

TEST_F(ScreenPointerTest, WindowUnderThePointerShowsTheArrowThenItsOwnAgain) {
    // Topmost and away from where the other tests open their windows and boxes.
    const HWND window = MakeWindow(nullptr, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST | WS_EX_TOOLWINDOW,
                                   {700, 500, 800, 600});
    ASSERT_TRUE(window);
    RECT area;
    GetWindowRect(window, &area);
    ASSERT_TRUE(SetCursorPos((area.left + area.right) / 2, (area.top + area.bottom) / 2));
    POINT position;
    ASSERT_TRUE(GetCursorPos(&position));
    ASSERT_EQ(WindowFromPoint(position), window);

    platform.SetScreenPointer(PointerCode::SizeAll);
    EXPECT_EQ(GetCursor(), SystemCursor(kSizeAll));
    // The mouse moves on: Windows asks the window again, and the arrow stays.
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), SystemCursor(kSizeAll));

    // Given up, the window's own pointer is back without waiting for the mouse to move.
    platform.SetScreenPointer(PointerCode::WindowsOwn);
    EXPECT_EQ(GetCursor(), SystemCursor(kIBeam));
    DestroyWindow(window);
}

// ---------------------------------------------------------------------------------------------
// EndProgram

TEST(EndProgramTest, DestroysEveryWindowAndEndsTheLoopWithStatusZero) {
    const HWND main = MakeWindow();
    const HWND dialog = MakeWindow(main, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
    const HWND hidden = MakeWindow(nullptr, WS_OVERLAPPEDWINDOW);
    ASSERT_TRUE(main && dialog && hidden);

    // From a handler of one of them, as the close picture and Cancel do.
    PostMessageW(dialog, WM_APP, 0, 0);
    // Should the loop go on, a timer of the thread's own ends the test.
    const UINT_PTR giveUp = SetTimer(nullptr, 0, 20000, nullptr);
    MSG message{};
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0 && message.message != WM_TIMER)
        DispatchMessageW(&message);
    KillTimer(nullptr, giveUp);
    EXPECT_EQ(got, FALSE) << "the loop went on";
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 0u);
    EXPECT_FALSE(IsWindow(main));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(IsWindow(hidden));
}

} // namespace
} // namespace vornak
