// SPDX-License-Identifier: MIT
// Reads another program's windows the way Windows itself sees them, for the end-to-end scripts,
// which drive the program with xdotool and see only what reaches the X server. Run under the same
// Wine server as the program. Every answer is plain lines (see InspectText.h).
//
//   vornak_inspect windows [--title T] [--class C] [--pid N] [--count N] [--timeout S] [--children]
//       The visible top-level windows that match, top of the z-order first: one "window" line each,
//       with "item" lines for their child windows after --children (read from outside: class, id,
//       style, place and text, which is all a message box needs). With --count it first waits
//       until exactly that many match, 0 included. Exit status 1 when the wait runs out or, without
//       --count, when nothing matches.
//   vornak_inspect hit HWND CODE
//       The middle of the part of the window's frame or caption where WM_NCHITTEST answers CODE
//       (20 the close box), as "hit x=X y=Y w=W h=H" in screen pixels; exit status 1 when no
//       part answers it.
//   vornak_inspect inside HWND [--timeout S]
//       What only the owning process can read: its DPI, focus, icons, and each child window front
//       to back with its font (WM_GETFONT and GetObjectW), by a hook loaded into that process.
//   vornak_inspect dpi HWND DPI X Y [--timeout S]
//       Moves the window to a monitor of that DPI as Windows would, by the same hook: asks it for
//       its size at the DPI and sends it WM_DPICHANGED with the rectangle of that size at X, Y;
//       prints "dpichanged dpi= x= y= w= h= answered=" (answered=1 when the window gave its size).

#include "InspectText.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vornak::inspect;

struct Filter {
    std::optional<std::wstring> title;
    std::optional<std::wstring> className;
    std::optional<DWORD> pid;
};

bool Matches(HWND window, const Filter& filter) {
    if (!IsWindowVisible(window))
        return false;
    if (filter.pid) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid != *filter.pid)
            return false;
    }
    if (filter.className) {
        wchar_t name[256] = {};
        GetClassNameW(window, name, 256);
        if (*filter.className != name)
            return false;
    }
    if (filter.title) {
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
        if (*filter.title != text)
            return false;
    }
    return true;
}

std::vector<HWND> FindWindows(const Filter& filter) {
    struct Search {
        const Filter* filter;
        std::vector<HWND> found;
    } search{&filter, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* search = reinterpret_cast<Search*>(data);
            if (Matches(window, *search->filter))
                search->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string Flag(bool value) {
    return value ? "1" : "0";
}

// What the system's taskbar shows a button for: a visible window that asks for one, or one that
// has no owner and is no tool window.
bool HasTaskbarButton(HWND window) {
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    if (exStyle & WS_EX_APPWINDOW)
        return true;
    return GetWindow(window, GW_OWNER) == nullptr && (exStyle & WS_EX_TOOLWINDOW) == 0 &&
           (exStyle & WS_EX_NOACTIVATE) == 0;
}

std::string TextByMessage(HWND window) {
    wchar_t text[4096] = {};
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                             5000, &got))
        return WindowText(window);
    return Utf8(text, static_cast<int>(got));
}

void PrintWindow(HWND window, bool withChildren) {
    DWORD pid = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &pid);
    RECT outer{};
    GetWindowRect(window, &outer);
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    std::printf("window hwnd=%s pid=%lu tid=%lu class=%s style=%s exstyle=%s visible=%s iconic=%s "
                "zoomed=%s enabled=%s owner=%s x=%ld y=%ld w=%ld h=%ld cx=%ld cy=%ld cw=%ld "
                "ch=%ld taskbar=%s title=%s\n",
                Handle(window).c_str(), pid, thread, ClassName(window).c_str(),
                Hex(static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_STYLE))).c_str(),
                Hex(static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_EXSTYLE))).c_str(),
                Flag(IsWindowVisible(window)).c_str(), Flag(IsIconic(window)).c_str(),
                Flag(IsZoomed(window)).c_str(), Flag(IsWindowEnabled(window)).c_str(),
                Handle(GetWindow(window, GW_OWNER)).c_str(), outer.left, outer.top,
                outer.right - outer.left, outer.bottom - outer.top, origin.x, origin.y,
                client.right, client.bottom, Flag(HasTaskbarButton(window)).c_str(),
                OneLine(WindowText(window)).c_str());
    if (!withChildren)
        return;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect{};
        GetWindowRect(child, &rect);
        MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&rect), 2);
        std::printf("item hwnd=%s parent=%s class=%s id=%d style=%s visible=%s x=%ld y=%ld w=%ld "
                    "h=%ld text=%s\n",
                    Handle(child).c_str(), Handle(window).c_str(), ClassName(child).c_str(),
                    GetDlgCtrlID(child),
                    Hex(static_cast<unsigned long>(GetWindowLongPtrW(child, GWL_STYLE))).c_str(),
                    Flag(IsWindowVisible(child)).c_str(), rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    OneLine(TextByMessage(child)).c_str());
    }
}

int ListWindows(const Filter& filter, std::optional<std::size_t> count, DWORD timeoutMs,
                bool withChildren) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    std::vector<HWND> found = FindWindows(filter);
    while (count && found.size() != *count && GetTickCount64() < deadline) {
        Sleep(20);
        found = FindWindows(filter);
    }
    for (HWND window : found)
        PrintWindow(window, withChildren);
    std::fflush(stdout);
    if (count)
        return found.size() == *count ? 0 : 1;
    return found.empty() ? 1 : 0;
}

// The hook's answer arrives here.
std::string g_reply;
bool g_replied = false;

LRESULT CALLBACK ReplyProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (copy->dwData == kReplyTag) {
            g_reply.assign(static_cast<const char*>(copy->lpData), copy->cbData);
            g_replied = true;
            return TRUE;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

std::wstring OwnFolder() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path.substr(0, path.find_last_of(L'\\'));
}

// Posts one of the hook's requests to the window and prints the hook's answer.
int AskHook(HWND window, const wchar_t* request, LPARAM parameters, DWORD timeoutMs) {
    if (!IsWindow(window)) {
        std::fprintf(stderr, "vornak_inspect: no window %s\n", Handle(window).c_str());
        return 1;
    }
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW replyClass{};
    replyClass.lpfnWndProc = ReplyProcedure;
    replyClass.hInstance = instance;
    replyClass.lpszClassName = L"VornakInspectReply";
    RegisterClassW(&replyClass);
    HWND reply = CreateWindowExW(0, replyClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                 nullptr, instance, nullptr);

    const std::wstring library = OwnFolder() + L"\\vornak_inspect_hook.dll";
    const HMODULE hookModule = LoadLibraryW(library.c_str());
    const auto hook = reinterpret_cast<HOOKPROC>(
        reinterpret_cast<void*>(GetProcAddress(hookModule, "InspectHook")));
    if (reply == nullptr || hook == nullptr) {
        std::fprintf(stderr, "vornak_inspect: cannot load %s\n", Utf8(library.c_str()).c_str());
        return 1;
    }
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    HHOOK installed = SetWindowsHookExW(WH_GETMESSAGE, hook, hookModule, thread);
    if (installed == nullptr) {
        std::fprintf(stderr, "vornak_inspect: cannot hook thread %lu\n", thread);
        return 1;
    }
    PostMessageW(window, RegisterWindowMessageW(request), reinterpret_cast<WPARAM>(reply),
                 parameters);
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!g_replied && GetTickCount64() < deadline) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        if (!g_replied)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    UnhookWindowsHookEx(installed);
    if (!g_replied) {
        std::fprintf(stderr, "vornak_inspect: no answer from window %s\n", Handle(window).c_str());
        return 1;
    }
    std::fwrite(g_reply.data(), 1, g_reply.size(), stdout);
    std::fflush(stdout);
    return 0;
}

// Asks the window itself, as the system does for the mouse: along the middle line of its frame and
// caption for the part's left and right, then down the part's middle for its top and bottom.
int Hit(HWND window, LRESULT code) {
    RECT outer{};
    GetWindowRect(window, &outer);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    bool failed = false;
    const auto answers = [&](LONG x, LONG y) {
        DWORD_PTR answer = 0;
        if (!SendMessageTimeoutW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_NORMAL, 5000,
                                 &answer))
            failed = true;
        return !failed && static_cast<LRESULT>(answer) == code;
    };
    const LONG middle = (outer.top + origin.y) / 2;
    LONG left = LONG_MAX, right = LONG_MIN;
    for (LONG x = outer.left; x < outer.right && !failed; ++x)
        if (answers(x, middle)) {
            left = std::min(left, x);
            right = std::max(right, x + 1);
        }
    if (left > right)
        return 1;
    const LONG centre = (left + right) / 2;
    LONG top = LONG_MAX, bottom = LONG_MIN;
    for (LONG y = outer.top; y < origin.y && !failed; ++y)
        if (answers(centre, y)) {
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    if (failed || top > bottom)
        return 1;
    std::printf("hit x=%ld y=%ld w=%ld h=%ld\n", centre, (top + bottom) / 2, right - left,
                bottom - top);
    return 0;
}

std::wstring Wide(const char* text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), size);
    wide.pop_back();
    return wide;
}

int Usage() {
    std::fprintf(stderr, "usage: vornak_inspect windows [--title T] [--class C] [--pid N] "
                         "[--count N] [--timeout S] [--children]\n"
                         "       vornak_inspect hit HWND CODE\n"
                         "       vornak_inspect inside HWND [--timeout S]\n"
                         "       vornak_inspect dpi HWND DPI X Y [--timeout S]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Physical pixels, whatever the inspected program chose: otherwise Windows (and Wine) would
    // scale every rectangle for a program that claims to know nothing of DPI.
    SetProcessDPIAware();
    // The scripts read the lines with Unix tools: no carriage returns.
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    Filter filter;
    std::optional<std::size_t> count;
    DWORD timeoutMs = 30000;
    bool withChildren = false;
    HWND window = nullptr;
    std::optional<LRESULT> hitCode;
    std::vector<long> numbers; // dpi's DPI, X and Y
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--title" && hasValue)
            filter.title = Wide(argv[++i]);
        else if (option == "--class" && hasValue)
            filter.className = Wide(argv[++i]);
        else if (option == "--pid" && hasValue)
            filter.pid = static_cast<DWORD>(std::strtoul(argv[++i], nullptr, 0));
        else if (option == "--count" && hasValue)
            count = static_cast<std::size_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (option == "--timeout" && hasValue)
            timeoutMs = static_cast<DWORD>(std::strtod(argv[++i], nullptr) * 1000);
        else if (option == "--children")
            withChildren = true;
        else if ((command == "inside" || command == "hit" || command == "dpi") &&
                 window == nullptr && option.rfind("--", 0) != 0)
            window = reinterpret_cast<HWND>(std::strtoull(option.c_str(), nullptr, 0));
        else if (command == "dpi" && window != nullptr && numbers.size() < 3 &&
                 option.rfind("--", 0) != 0)
            numbers.push_back(std::strtol(option.c_str(), nullptr, 0));
        else if (command == "hit" && window != nullptr && !hitCode && option.rfind("--", 0) != 0)
            hitCode = std::strtol(option.c_str(), nullptr, 0);
        else
            return Usage();
    }
    if (command == "windows")
        return ListWindows(filter, count, timeoutMs, withChildren);
    if (command == "inside" && window != nullptr)
        return AskHook(window, kAskMessage, 0, timeoutMs);
    if (command == "dpi" && window != nullptr && numbers.size() == 3) {
        const auto field = [](long value) {
            return static_cast<unsigned long long>(value) & 0xffff;
        };
        const auto parameters = static_cast<LPARAM>(field(numbers[0]) | field(numbers[1]) << 16 |
                                                    field(numbers[2]) << 32);
        return AskHook(window, kDpiMessage, parameters, timeoutMs);
    }
    if (command == "hit" && window != nullptr && hitCode)
        return Hit(window, *hitCode);
    return Usage();
}
