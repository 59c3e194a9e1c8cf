// SPDX-License-Identifier: MIT
// How long a program takes from its start to its window painted on the screen, measured from
// outside as a user sees it: the clock starts before CreateProcessW, and stops at the first look
// at the screen that shows the window exactly as it finally looks. Each program is first started
// once untimed to learn that final look (the window's place and its pixels once they have stayed
// the same for a second); the timed starts then take turns, so that both programs meet the same
// machine.
//
//   vornak_startup_bench [--rounds N] PROGRAM [PROGRAM...]
//
// Prints every start, then each program's median and the ratio of the first's median to each other
// program's.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Look {
    RECT rect{};
    std::vector<DWORD> pixels;
};

struct Program {
    std::wstring path;
    Look final;
    std::vector<double> times; // milliseconds
};

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

HWND VisibleWindowOf(DWORD pid) {
    struct Search {
        DWORD pid;
        HWND found;
    } search{pid, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* search = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == search->pid && IsWindowVisible(window) &&
                GetWindow(window, GW_OWNER) == nullptr) {
                search->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The screen's pixels inside the rectangle.
std::vector<DWORD> Capture(const RECT& rect) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    std::vector<DWORD> pixels;
    if (width <= 0 || height <= 0)
        return pixels;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    const auto* first = static_cast<const DWORD*>(bits);
    pixels.assign(first, first + static_cast<std::size_t>(width) * height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool Start(const std::wstring& path, PROCESS_INFORMATION& process) {
    std::wstring commandLine = L"\"" + path + L"\"";
    const std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    return CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.c_str(), &startup, &process) != FALSE;
}

void Stop(PROCESS_INFORMATION& process) {
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 30000);
    // Its window leaves the screen a moment after the process has gone.
    const double deadline = Now() + 30000;
    while (VisibleWindowOf(process.dwProcessId) != nullptr && Now() < deadline)
        Sleep(10);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    Sleep(300); // the X server and the window manager settle before the next start
}

// The window as it looks once nothing has changed on the screen for a second.
bool LearnFinalLook(Program& program) {
    PROCESS_INFORMATION process{};
    if (!Start(program.path, process))
        return false;
    const double deadline = Now() + 60000;
    Look last;
    double steadySince = Now();
    bool learnt = false;
    while (Now() < deadline) {
        Sleep(50);
        const HWND window = VisibleWindowOf(process.dwProcessId);
        if (window == nullptr)
            continue;
        Look look;
        GetWindowRect(window, &look.rect);
        look.pixels = Capture(look.rect);
        if (!SameRect(look.rect, last.rect) || look.pixels != last.pixels) {
            last = std::move(look);
            steadySince = Now();
        } else if (Now() - steadySince >= 1000) {
            learnt = true;
            break;
        }
    }
    program.final = std::move(last);
    Stop(process);
    return learnt;
}

// Milliseconds from the start to the final look on the screen; negative when it never came.
double TimeStart(const Program& program) {
    PROCESS_INFORMATION process{};
    const double started = Now();
    if (!Start(program.path, process))
        return -1;
    double painted = -1;
    while (Now() - started < 60000) {
        const HWND window = VisibleWindowOf(process.dwProcessId);
        if (window != nullptr) {
            RECT rect{};
            GetWindowRect(window, &rect);
            if (SameRect(rect, program.final.rect) && Capture(rect) == program.final.pixels) {
                painted = Now() - started;
                break;
            }
        }
        Sleep(1);
    }
    Stop(process);
    return painted;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Utf8(const std::wstring& text) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, narrow.data(), size, nullptr, nullptr);
    narrow.pop_back();
    return narrow;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    SetProcessDPIAware();
    _setmode(_fileno(stdout), _O_BINARY);
    int rounds = 10;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        const std::wstring argument = argv[i];
        if (argument == L"--rounds" && i + 1 < argc)
            rounds = std::max(1, _wtoi(argv[++i]));
        else
            programs.push_back({argument, {}, {}});
    }
    if (programs.empty()) {
        std::fprintf(stderr, "usage: vornak_startup_bench [--rounds N] PROGRAM [PROGRAM...]\n");
        return 2;
    }
    for (Program& program : programs)
        if (!LearnFinalLook(program)) {
            std::fprintf(stderr, "startup_bench: %s never showed a steady window\n",
                         Utf8(program.path).c_str());
            return 1;
        }
    for (int round = 1; round <= rounds; ++round)
        for (Program& program : programs) {
            const double time = TimeStart(program);
            if (time < 0) {
                std::fprintf(stderr, "startup_bench: %s did not paint its window within 60 s\n",
                             Utf8(program.path).c_str());
                return 1;
            }
            program.times.push_back(time);
            std::printf("round %d: %s %.1f ms\n", round, Utf8(program.path).c_str(), time);
            std::fflush(stdout);
        }
    for (const Program& program : programs) {
        const auto [fastest, slowest] =
            std::minmax_element(program.times.begin(), program.times.end());
        std::printf(
            "start to painted: %s median %.1f ms (fastest %.1f, slowest %.1f, %zu starts)\n",
            Utf8(program.path).c_str(), Median(program.times), *fastest, *slowest,
            program.times.size());
    }
    const char* const places[] = {"second", "third", "fourth"};
    for (std::size_t other = 1; other < programs.size(); ++other) {
        const double ratio = Median(programs[0].times) / Median(programs[other].times);
        if (other - 1 < std::size(places))
            std::printf("ratio of the medians, first to %s: %.2f\n", places[other - 1], ratio);
        else
            std::printf("ratio of the medians, first to program %zu: %.2f\n", other + 1, ratio);
    }
    return 0;
}
