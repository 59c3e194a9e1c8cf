// SPDX-License-Identifier: MIT
#pragma once

// What the tests of the Windows layer share: throw-away folders, files made with given attributes,
// and the recorder program that stands in for the game.

#include "HostOs.h"

#include <gtest/gtest.h>

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vornak::test {

inline std::wstring Wide(const std::string& text) {
    if (text.empty())
        return {};
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

inline std::string Utf8(const std::wstring& text) {
    if (text.empty())
        return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                        length, nullptr, nullptr);
    return narrow;
}

// Wine stands in for Windows here, but not everywhere alike; where it differs, a test says what
// Windows does and is skipped.
inline bool RunsUnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

inline bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

inline bool Exists(const std::string& path) {
    return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Removes a file or a whole folder; hidden, system and read-only entries included.
inline void RemoveTree(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        DeleteFileW(path.c_str());
        return;
    }
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..")
                RemoveTree(path + L"\\" + name);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(path.c_str());
}

// A name no other test run uses at the same time. Process ids repeat under Wine, so the name comes
// from the clock and a counter, and the folder's creation itself settles any clash.
inline std::string MakeUniqueFolder(const std::string& parent, const std::string& prefix) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        const std::string path =
            parent + "\\" + prefix + std::to_string(now.QuadPart) + "-" + std::to_string(++counter);
        if (CreateDirectoryW(Wide(path).c_str(), nullptr))
            return path;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return {};
    }
    return {};
}

inline std::string TempBase() {
    std::wstring buffer(MAX_PATH + 1, L'\0');
    buffer.resize(GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data()));
    while (!buffer.empty() && buffer.back() == L'\\')
        buffer.pop_back();
    return Utf8(buffer);
}

// A fresh folder, removed with everything in it at the end.
class TempFolder {
public:
    explicit TempFolder(const std::string& parent = TempBase())
        : path_(MakeUniqueFolder(parent, "vornak-test-")) {}
    ~TempFolder() {
        if (!path_.empty())
            RemoveTree(Wide(path_));
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool Made() const { return !path_.empty(); }
    // Full path without a trailing separator.
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + "\\" + relative; }

private:
    std::string path_;
};

// Creates the folders on the way as well.
inline bool MakeFolders(const std::string& path) {
    const std::size_t separator = path.find_last_of('\\');
    if (separator != std::string::npos && separator > 2 && !IsFolder(path.substr(0, separator)))
        MakeFolders(path.substr(0, separator));
    return CreateDirectoryW(Wide(path).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

inline bool MakeFile(const std::string& path, const std::string& content = "x",
                     DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    const std::size_t separator = path.find_last_of('\\');
    if (separator != std::string::npos)
        MakeFolders(path.substr(0, separator));
    const HANDLE handle = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok =
        WriteFile(handle, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(handle);
    return ok && SetFileAttributesW(Wide(path).c_str(), attributes);
}

inline bool CopyTo(const std::string& from, const std::string& to) {
    const std::size_t separator = to.find_last_of('\\');
    if (separator != std::string::npos)
        MakeFolders(to.substr(0, separator));
    return CopyFileW(Wide(from).c_str(), Wide(to).c_str(), FALSE) != 0;
}

// A drive letter that names no drive, or 0 when all are taken.
inline char AbsentDrive() {
    const DWORD drives = GetLogicalDrives();
    for (char letter = 'Q'; letter <= 'Y'; ++letter)
        if ((drives & (1u << (letter - 'A'))) == 0)
            return letter;
    return 0;
}

// Puts the current folder back when the test ends, before its folders are removed.
class CurrentFolderKeeper {
public:
    CurrentFolderKeeper() : saved_(os::HostOs().CurrentFolder()) {}
    ~CurrentFolderKeeper() { SetCurrentDirectoryW(Wide(saved_).c_str()); }
    CurrentFolderKeeper(const CurrentFolderKeeper&) = delete;
    CurrentFolderKeeper& operator=(const CurrentFolderKeeper&) = delete;

private:
    std::string saved_;
};

// Sets an environment variable for the test's duration; started programs inherit it.
class EnvironmentSetting {
public:
    EnvironmentSetting(const std::wstring& name, const std::wstring& value) : name_(name) {
        std::wstring buffer(32768, L'\0');
        const DWORD got =
            GetEnvironmentVariableW(name.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (got > 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND)
            saved_ = buffer.substr(0, got);
        SetEnvironmentVariableW(name.c_str(), value.c_str());
    }
    ~EnvironmentSetting() {
        SetEnvironmentVariableW(name_.c_str(), saved_ ? saved_->c_str() : nullptr);
    }
    EnvironmentSetting(const EnvironmentSetting&) = delete;
    EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

private:
    std::wstring name_;
    std::optional<std::wstring> saved_;
};

// The recorder program, built beside the tests.
inline std::string RecorderPath() {
    return os::HostOs().ProgramFolder() + "\\vornak_recorder.exe";
}

// What the recorder wrote down about its start.
struct Record {
    std::string program;     // its own path
    std::string folder;      // its current folder
    std::string windowStyle; // the show code asked for, "-" for none
    std::string commandLine;
    std::vector<std::string> arguments; // as the C runtime split the command line, program first
};

inline std::optional<Record> ReadRecord(const std::string& file) {
    const HANDLE handle = CreateFileW(Wide(file).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::string bytes;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(handle, chunk, sizeof chunk, &got, nullptr) && got > 0)
        bytes.append(chunk, got);
    CloseHandle(handle);

    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
        parts.push_back(bytes.substr(start, end - start));
    if (parts.size() < 4)
        return std::nullopt;
    return Record{parts[0], parts[1], parts[2], parts[3], {parts.begin() + 4, parts.end()}};
}

// The started program runs on its own; its record appears when it is done.
inline std::optional<Record> WaitForRecord(const std::string& file) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        // A record that is there but cannot be read yet is tried again: once, under load, a
        // first read came back empty-handed.
        if (Exists(file))
            if (auto record = ReadRecord(file))
                return record;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

// The command line split by the system's own rules (shell32), the program's name first.
inline std::vector<std::string> SplitBySystem(const std::string& commandLine) {
    int count = 0;
    wchar_t** parts = CommandLineToArgvW(Wide(commandLine).c_str(), &count);
    std::vector<std::string> result;
    for (int i = 0; parts && i < count; ++i)
        result.push_back(Utf8(parts[i]));
    LocalFree(parts);
    return result;
}

} // namespace vornak::test
