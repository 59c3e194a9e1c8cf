// SPDX-License-Identifier: MIT
// Stands in for the game: writes down how it was started, so that a test can see what a started
// program really receives. The record goes to the file named by VORNAK_RECORD_FILE, in UTF-8, its
// parts ended by NUL characters (no part of a command line can hold one): the program's own path,
// its current folder, the window style it was asked for ("-" for none), the command line as one
// text, then each argument as the C runtime split it.

#include <windows.h>

#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return {};
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
    narrow.pop_back();
    return narrow;
}

std::wstring Text(DWORD (*get)(DWORD, wchar_t*)) {
    std::wstring buffer(32768, L'\0');
    buffer.resize(get(static_cast<DWORD>(buffer.size()), buffer.data()));
    return buffer;
}

bool WriteAll(const std::wstring& file, const std::string& bytes) {
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok =
        WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(handle);
    return ok && written == bytes.size();
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring recordFile(32768, L'\0');
    recordFile.resize(GetEnvironmentVariableW(L"VORNAK_RECORD_FILE", recordFile.data(),
                                              static_cast<DWORD>(recordFile.size())));
    if (recordFile.empty())
        return 2;

    std::string record;
    const auto part = [&record](const std::string& text) {
        record += text;
        record += '\0';
    };
    std::wstring module(32768, L'\0');
    module.resize(GetModuleFileNameW(nullptr, module.data(), static_cast<DWORD>(module.size())));
    part(Utf8(module.c_str()));
    part(Utf8(Text([](DWORD size, wchar_t* buffer) {
                  return GetCurrentDirectoryW(size, buffer);
              }).c_str()));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    part((startup.dwFlags & STARTF_USESHOWWINDOW) ? std::to_string(startup.wShowWindow) : "-");
    part(Utf8(GetCommandLineW()));
    for (int i = 0; i < argc; ++i)
        part(Utf8(argv[i]));

    // Written aside and then renamed, so that the waiting test never reads half a record.
    const std::wstring partial = recordFile + L".partial";
    if (!WriteAll(partial, record) ||
        !MoveFileExW(partial.c_str(), recordFile.c_str(), MOVEFILE_REPLACE_EXISTING))
        return 1;
    return 0;
}
