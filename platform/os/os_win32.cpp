// SPDX-License-Identifier: MIT
// File-system and process operations on Windows, on the wide-character Win32 calls alone. Texts
// cross the interface as UTF-8 and are converted at once, so that no name depends on the user's
// code page.

#include "HostOs.h"
#include "WideText.h"
#include "WindowsCommandLine.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include <windows.h>

namespace vornak::os {

namespace {

// Empty for an empty text, and for a text that `flags` reject.
std::wstring WideWith(std::string_view text, DWORD flags) {
    if (text.empty())
        return {};
    const int length =
        MultiByteToWideChar(CP_UTF8, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, flags, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

} // namespace

std::optional<std::wstring> Wide(std::string_view text) {
    if (text.find('\0') != std::string_view::npos)
        return std::nullopt;
    if (text.empty())
        return std::wstring();
    std::wstring wide = WideWith(text, MB_ERR_INVALID_CHARS);
    if (wide.empty())
        return std::nullopt;
    return wide;
}

std::wstring WideForDisplay(std::string_view text) {
    return WideWith(text, 0);
}

std::string Utf8(std::wstring_view text) {
    if (text.empty())
        return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                        length, nullptr, nullptr);
    return narrow;
}

namespace {

// A drive that is absent or holds no medium would otherwise make Windows ask the user to insert a
// disk, in a box of its own, in the middle of a plain file test.
class NoCriticalErrorBoxes {
public:
    NoCriticalErrorBoxes() {
        if (!SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous_))
            restore_ = false;
    }
    ~NoCriticalErrorBoxes() {
        if (restore_)
            SetThreadErrorMode(previous_, nullptr);
    }
    NoCriticalErrorBoxes(const NoCriticalErrorBoxes&) = delete;
    NoCriticalErrorBoxes& operator=(const NoCriticalErrorBoxes&) = delete;

private:
    DWORD previous_ = 0;
    bool restore_ = true;
};

// Calls `fill(buffer, size)` with a larger buffer until the text fits; `fill` answers like
// GetCurrentDirectoryW: the length written, or the size needed when the buffer was too small, or 0.
template <typename Fill> std::optional<std::wstring> GrowingText(Fill fill) {
    std::wstring buffer(MAX_PATH, L'\0');
    while (true) {
        const DWORD got = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (got == 0)
            return std::nullopt;
        if (got < buffer.size()) {
            buffer.resize(got);
            return buffer;
        }
        buffer.resize(std::max<std::size_t>(got, 2 * buffer.size()));
    }
}

bool IsDriveLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

wchar_t UpperDrive(wchar_t c) {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

// The drive of a full path such as C:\games, or 0 for a network path.
wchar_t DriveOf(std::wstring_view fullPath) {
    return fullPath.size() >= 2 && fullPath[1] == L':' && IsDriveLetter(fullPath[0])
               ? UpperDrive(fullPath[0])
               : 0;
}

std::optional<std::wstring> CurrentFolderWide() {
    return GrowingText(
        [](wchar_t* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); });
}

std::optional<std::wstring> FullPath(const std::wstring& path) {
    return GrowingText([&](wchar_t* buffer, DWORD size) {
        return GetFullPathNameW(path.c_str(), size, buffer, nullptr);
    });
}

// Each drive's own current folder lives in the environment as "=C:" and so on, where the system
// looks it up to resolve "C:" or "C:games". SetCurrentDirectoryW does not keep these up to date
// (the command prompt and some C runtimes do), so every change here records the folder itself.
void RememberFolderOfDrive(const std::wstring& fullPath) {
    const wchar_t drive = DriveOf(fullPath);
    if (drive == 0)
        return;
    std::wstring folder = fullPath;
    // The stored form has no trailing separator, except for the drive's root.
    while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    const wchar_t name[] = {L'=', drive, L':', L'\0'};
    SetEnvironmentVariableW(name, folder.c_str());
}

void RememberCurrentFolder() {
    if (const auto current = CurrentFolderWide())
        RememberFolderOfDrive(*current);
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

struct FindCloser {
    HANDLE handle;
    ~FindCloser() { FindClose(handle); }
};

// The system maps the names of its devices (NUL, CON, COM1 and the others, also with an extension
// and in any folder: C:\games\NUL.exe) to the device namespace, \\.\NUL, and FindFirstFileW
// answers them with an entry of their own. Such a path is never opened here: for a printer or a
// serial port that would be felt. A drive given through that namespace is still a drive.
bool IsDevicePath(std::wstring_view fullPath) {
    return fullPath.substr(0, 4) == L"\\\\.\\" &&
           !(fullPath.size() >= 6 && IsDriveLetter(fullPath[4]) && fullPath[5] == L':');
}

// True when the system takes `fullPath` for a file on a disk: not a device, a pipe, or a console,
// which Wine's drive Z: (the whole Unix file system, /dev included) holds as entries of folders.
// Opened without any access asked for, which no other program's sharing rules refuse.
bool IsDiskFile(const std::wstring& fullPath) {
    if (IsDevicePath(fullPath))
        return false;
    const HANDLE file =
        CreateFileW(fullPath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool onDisk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    return onDisk;
}

} // namespace

std::string HostOs::FirstMatch(const std::string& path) {
    const auto pattern = Wide(path);
    if (!pattern || pattern->empty())
        return {};
    // Windows reads these three as wildcards of the old DOS rules as well; here they stand for
    // themselves, and no file name may hold them, so nothing can match.
    if (pattern->find_first_of(L"<>\"") != std::wstring::npos)
        return {};

    NoCriticalErrorBoxes quiet;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(pattern->c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return {};
    const FindCloser closer{search};
    constexpr DWORD kNeverMatch =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    // The folder part as given, drive-relative ("D:quake2.exe") included.
    const std::wstring folder = pattern->substr(0, pattern->find_last_of(L"\\/:") + 1);
    do {
        if ((found.dwFileAttributes & kNeverMatch) != 0)
            continue;
        const auto full = FullPath(folder + found.cFileName);
        if (full && IsDiskFile(*full))
            return Utf8(found.cFileName);
    } while (FindNextFileW(search, &found));
    return {};
}

std::string HostOs::ProgramFolder() {
    const auto file = GrowingText([](wchar_t* buffer, DWORD size) -> DWORD {
        const DWORD got = GetModuleFileNameW(nullptr, buffer, size);
        // A name cut short fills the whole buffer; its real length is not told, only that it was
        // too long.
        return got == size ? size : got;
    });
    if (!file)
        return {};
    const std::size_t separator = file->find_last_of(L"\\/");
    return Utf8(
        std::wstring_view(*file).substr(0, separator == std::wstring::npos ? 0 : separator));
}

bool HostOs::ChangeDrive(char driveLetter) {
    if (!IsDriveLetter(static_cast<unsigned char>(driveLetter)))
        return false;
    const wchar_t drive = UpperDrive(static_cast<wchar_t>(driveLetter));
    const wchar_t root[] = {drive, L':', L'\\', L'\0'};
    NoCriticalErrorBoxes quiet;
    const UINT type = GetDriveTypeW(root);
    if (type == DRIVE_NO_ROOT_DIR || type == DRIVE_UNKNOWN)
        return false;

    // Leaving a drive keeps its folder for the way back, as the command prompt does.
    RememberCurrentFolder();
    // "D:" alone is the drive's own current folder, which the C runtime's _chdrive goes to the same
    // way. Should that folder have gone since, the drive's root is the next best place.
    const wchar_t driveOnly[] = {drive, L':', L'\0'};
    if (!SetCurrentDirectoryW(driveOnly) && !SetCurrentDirectoryW(root))
        return false;
    RememberCurrentFolder();
    return true;
}

bool HostOs::ChangeFolder(const std::string& folder) {
    const auto wide = Wide(folder);
    if (!wide || wide->empty())
        return false;
    NoCriticalErrorBoxes quiet;
    // Resolved first, so that "D:games" and relative folders mean what they mean to the system.
    const auto full = FullPath(*wide);
    if (!full)
        return false;

    // A folder on another drive becomes that drive's folder, for when the drive is changed to; the
    // current drive and its folder stay, as the launcher expects.
    const wchar_t drive = DriveOf(*full);
    const auto current = CurrentFolderWide();
    if (drive != 0 && current && DriveOf(*current) != 0 && DriveOf(*current) != drive) {
        if (!IsFolder(*full))
            return false;
        RememberFolderOfDrive(*full);
        return true;
    }

    if (!SetCurrentDirectoryW(full->c_str()))
        return false;
    RememberCurrentFolder();
    return true;
}

std::string HostOs::CurrentFolder() {
    const auto current = CurrentFolderWide();
    return current ? Utf8(*current) : std::string();
}

namespace {

bool IsBareName(std::wstring_view program) {
    return program.find_first_of(L"\\/:") == std::wstring_view::npos;
}

// The file that `program` names: a bare name is looked up where Windows looks for programs, with
// ".exe" added when it has no extension; any other text is the path itself and is never searched.
std::optional<std::wstring> Resolve(const std::wstring& program) {
    if (!IsBareName(program))
        return program;
    return GrowingText([&](wchar_t* buffer, DWORD size) {
        return SearchPathW(nullptr, program.c_str(), L".exe", size, buffer, nullptr);
    });
}

WORD ShowCommand(WindowStyle style) {
    switch (style) {
    case WindowStyle::NormalNoFocus:
        return SW_SHOWNOACTIVATE;
    case WindowStyle::NormalFocus:
        break;
    }
    return SW_SHOWNORMAL;
}

StartResult ResultOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return StartResult::NotFound;
    default:
        return StartResult::Refused;
    }
}

} // namespace

StartResult HostOs::StartProcess(const std::string& program,
                                 const std::vector<std::string>& arguments, WindowStyle style) {
    const auto wideProgram = Wide(program);
    if (!wideProgram || wideProgram->empty() || wideProgram->find(L'"') != std::wstring::npos)
        return StartResult::NotFound;
    for (const std::string& argument : arguments)
        if (!Wide(argument))
            return StartResult::Refused;
    const auto commandLine = Wide(BuildWindowsCommandLine(program, arguments));
    if (!commandLine)
        return StartResult::Refused;

    NoCriticalErrorBoxes quiet;
    const auto file = Resolve(*wideProgram);
    if (!file)
        return StartResult::NotFound;

    // The program is named on its own as well as in the command line: left to find it in the
    // command line, Windows would try c:\program.exe first for c:\program files\quake2\quake2.exe.
    std::wstring mutableLine = *commandLine; // CreateProcessW may write into it
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = ShowCommand(style);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(file->c_str(), mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        return ResultOf(GetLastError());
    // Nobody waits for the game: its handles are let go at once.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return StartResult::Started;
}

} // namespace vornak::os
