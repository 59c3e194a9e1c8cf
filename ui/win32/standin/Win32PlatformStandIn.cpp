// TEMPORARY: a bare stand-in for the Win32 services so that the program can be run before the
// real ones (platform/win32/Win32Platform.cpp) are merged. Removed on that merge.

#include "OsOperations.h"
#include "Twips.h"
#include "Win32Platform.h"

#include <windows.h>

#include <vector>

namespace vornak {

namespace {

// The first call only measures, the second converts. The length is passed explicitly, so no
// terminator is counted; empty text gives an empty string.
std::wstring Wide(const std::string& text) {
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

// The registry path, below the current user's key, where Visual Basic's GetSetting and SaveSetting
// keep their values.
std::wstring Key(const std::string& application, const std::string& section) {
    return L"Software\\VB and VBA Program Settings\\" + Wide(application) + L"\\" + Wide(section);
}

// True while the sizing pointer holds for the whole program; SetScreenPointer sets it, and
// PointerOverridden and ApplyPointer read it.
bool overridden = false;

BOOL CALLBACK Collect(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

} // namespace

std::string Win32Platform::ReadUserSetting(const std::string& application,
                                           const std::string& section, const std::string& key,
                                           const std::string& defaultValue) {
    wchar_t buffer[2048];
    // In bytes, not characters: the buffer holds 2048 characters with the terminator. A longer
    // value, a missing one or one that is not a string gives the default.
    DWORD size = sizeof buffer;
    DWORD type = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, Key(application, section).c_str(), Wide(key).c_str(),
                     RRF_RT_REG_SZ, &type, buffer, &size) != ERROR_SUCCESS)
        return defaultValue;
    // A length of -1 means up to the terminator, which is then counted and converted too; the
    // resize below drops it.
    const int length = WideCharToMultiByte(CP_UTF8, 0, buffer, -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, buffer, -1, text.data(), length, nullptr, nullptr);
    text.resize(text.size() - 1);
    return text;
}

bool Win32Platform::WriteUserSetting(const std::string& application, const std::string& section,
                                     const std::string& key, const std::string& value) {
    // The size written is in bytes and includes the terminator: "abc" takes (3 + 1) * 2 = 8. The
    // key is created if it does not exist yet.
    const std::wstring wide = Wide(value);
    return RegSetKeyValueW(HKEY_CURRENT_USER, Key(application, section).c_str(), Wide(key).c_str(),
                           REG_SZ, wide.c_str(),
                           static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t))) ==
           ERROR_SUCCESS;
}

std::string Win32Platform::FirstMatch(const std::string& path) {
    return os::FirstMatch(path);
}
std::string Win32Platform::ProgramFolder() {
    return os::ProgramFolder();
}
StartResult Win32Platform::StartProcess(const std::string& program,
                                        const std::vector<std::string>& arguments,
                                        WindowStyle style) {
    return os::StartProcess(program, arguments, style);
}
void Win32Platform::ShowMessage(const std::string& text) {
    // The box belongs to this thread's active window, which takes no input until the box is
    // closed. With no active window it has no owner.
    MessageBoxW(GetActiveWindow(), Wide(text).c_str(), L"Vornak Menu", MB_OK);
}
bool Win32Platform::ChangeDrive(char driveLetter) {
    return os::ChangeDrive(driveLetter);
}
bool Win32Platform::ChangeFolder(const std::string& folder) {
    return os::ChangeFolder(folder);
}
ScreenExtent Win32Platform::ScreenSize() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    // Corrects for the screen's DPI: at 144 DPI both measures are multiplied by 96 / 144 = 2/3.
    const double scale = 96.0 / dpi;
    return {PixelsToTwips(GetSystemMetrics(SM_CXSCREEN)) * scale,
            PixelsToTwips(GetSystemMetrics(SM_CYSCREEN)) * scale};
}
void Win32Platform::SetScreenPointer(PointerCode code) {
    // Any code but SizeAll ends the override. The arrow then shows until the next WM_SETCURSOR
    // lets the window choose its own pointer.
    overridden = code == PointerCode::SizeAll;
    SetCursor(LoadCursorW(nullptr, overridden ? IDC_SIZEALL : IDC_ARROW));
}
void Win32Platform::EndProgram() {
    // The windows are listed first and destroyed afterwards, so that the enumeration does not run
    // over a list that is changing. Destroying one window also destroys those it owns, hence the
    // IsWindow test before each.
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), Collect, reinterpret_cast<LPARAM>(&windows));
    for (HWND hwnd : windows)
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
    // Posts the WM_QUIT that ends RunMessageLoop, with exit status 0.
    PostQuitMessage(0);
}
bool Win32Platform::PointerOverridden() {
    return overridden;
}
// Called for each WM_SETCURSOR during the override, since Windows asks for the pointer again
// whenever the mouse moves.
void Win32Platform::ApplyPointer() {
    if (overridden)
        SetCursor(LoadCursorW(nullptr, IDC_SIZEALL));
}

} // namespace vornak
