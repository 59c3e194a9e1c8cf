// SPDX-License-Identifier: MIT
// Stands in for the game in the end-to-end tests: each start adds one line to the log named by
// VORNAK_GAME_LOG, so that a script sees how often the game was started and how: its own path, its
// current folder and its whole command line as Windows handed it over, tab-separated, UTF-8. The
// line is written in one piece to the end of the file, so starts that overlap never mix their
// lines.

#include <windows.h>

#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    narrow.pop_back();
    return narrow;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t log[32768] = {};
    if (GetEnvironmentVariableW(L"VORNAK_GAME_LOG", log, 32768) == 0)
        return 2;
    wchar_t program[32768] = {};
    GetModuleFileNameW(nullptr, program, 32768);
    wchar_t folder[32768] = {};
    GetCurrentDirectoryW(32768, folder);
    const std::string line =
        Utf8(program) + "\t" + Utf8(folder) + "\t" + Utf8(GetCommandLineW()) + "\n";

    const HANDLE file = CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    const BOOL ok =
        WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == line.size() ? 0 : 1;
}
