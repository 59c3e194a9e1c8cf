// SPDX-License-Identifier: MIT
// The Windows services on USER32, GDI32 and ADVAPI32 alone, wide-character calls throughout. Every
// window of the program lives on the one UI thread, which is the thread that calls in here.

#include "Win32Platform.h"

#include "WideText.h"

#include <cstring>
#include <optional>
#include <vector>

#include <windows.h>

namespace vornak {

namespace {

// Where the earlier Windows releases kept their settings, so that an upgrade finds the game path
// that an older release stored.
constexpr wchar_t kSettingsRoot[] = L"Software\\VB and VBA Program Settings\\";

constexpr wchar_t kMessageTitle[] = L"Vornak Menu";

std::optional<std::wstring> SettingsKey(const std::string& application,
                                        const std::string& section) {
    const auto wideApplication = os::Wide(application);
    const auto wideSection = os::Wide(section);
    if (!wideApplication || !wideSection)
        return std::nullopt;
    return kSettingsRoot + *wideApplication + L"\\" + *wideSection;
}

class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey() {
        if (key_)
            RegCloseKey(key_);
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    HKEY* Receive() { return &key_; }
    HKEY Get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// The text of a REG_SZ value; nothing for a value that is missing or of any other type. The value
// may change between the size query and the read, so a read that finds it grown is tried again.
std::optional<std::wstring> ReadTextValue(HKEY key, const std::wstring& name) {
    std::vector<BYTE> data(256);
    while (true) {
        DWORD type = REG_NONE;
        DWORD size = static_cast<DWORD>(data.size());
        const LSTATUS status =
            RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &size);
        if (status == ERROR_MORE_DATA) {
            data.resize(size + sizeof(wchar_t));
            continue;
        }
        if (status != ERROR_SUCCESS || type != REG_SZ)
            return std::nullopt;
        // Stored text need not end with a NUL, and may end with more than one; it ends at the
        // first, as for every other reader of the value. An odd last byte is no character.
        std::wstring text(size / sizeof(wchar_t), L'\0');
        std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
        if (const std::size_t end = text.find(L'\0'); end != std::wstring::npos)
            text.resize(end);
        return text;
    }
}

// The Win32 pointer for each pointer code; nothing for a window's own.
LPCWSTR CursorFor(PointerCode code) {
    switch (code) {
    case PointerCode::SizeAll:
        return IDC_SIZEALL;
    case PointerCode::WindowsOwn:
        break;
    }
    return nullptr;
}

// One program-wide pointer, set and read on the UI thread only.
PointerCode programPointer = PointerCode::WindowsOwn;

// Asks the window under the pointer for its own pointer, as Windows does when the mouse moves, so
// that giving up the program-wide pointer shows at once rather than on the next move. Windows of
// other programs are left alone: they set theirs when the mouse next moves over them.
void RestoreWindowsOwnPointer() {
    POINT position;
    if (!GetCursorPos(&position))
        return;
    const HWND window = WindowFromPoint(position);
    if (!window || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId())
        return;
    const LRESULT hit = SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(position.x, position.y));
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                 MAKELPARAM(static_cast<WORD>(hit), WM_MOUSEMOVE));
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM windows) {
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

} // namespace

std::string Win32Platform::ReadUserSetting(const std::string& application,
                                           const std::string& section, const std::string& key,
                                           const std::string& defaultValue) {
    const auto path = SettingsKey(application, section);
    const auto name = os::Wide(key);
    if (!path || !name)
        return defaultValue;
    RegistryKey settings;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path->c_str(), 0, KEY_QUERY_VALUE, settings.Receive()) !=
        ERROR_SUCCESS)
        return defaultValue;
    const auto value = ReadTextValue(settings.Get(), *name);
    return value ? os::Utf8(*value) : defaultValue;
}

bool Win32Platform::WriteUserSetting(const std::string& application, const std::string& section,
                                     const std::string& key, const std::string& value) {
    // A text that UTF-16 cannot carry whole (invalid UTF-8, a NUL inside) is refused rather than
    // stored as some other text.
    const auto path = SettingsKey(application, section);
    const auto name = os::Wide(key);
    const auto text = os::Wide(value);
    if (!path || !name || !text)
        return false;
    RegistryKey settings;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path->c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, settings.Receive(), nullptr) != ERROR_SUCCESS)
        return false;
    // One call replaces the whole value or nothing of it, so a refused write keeps the old one.
    const DWORD size = static_cast<DWORD>((text->size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(settings.Get(), name->c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(text->c_str()), size) == ERROR_SUCCESS;
}

void Win32Platform::ShowMessage(const std::string& text) {
    // Owned by the active window, which stays disabled until the box is answered; with no window
    // yet the box stands on its own.
    const std::wstring wide = os::WideForDisplay(text);
    MessageBoxW(GetActiveWindow(), wide.c_str(), kMessageTitle, MB_OK);
}

Units Win32Platform::ScreenUnits() {
    int dpi = 0;
    if (const HDC screen = GetDC(nullptr)) {
        dpi = GetDeviceCaps(screen, LOGPIXELSX);
        ReleaseDC(nullptr, screen);
    }
    return Units(dpi);
}

ScreenExtent Win32Platform::ScreenSize() {
    // The metrics and the screen's dots per inch come in the same scale: both are virtualised to
    // 96 for a program that is not aware of the DPI, both are real for one that is.
    const Units units = ScreenUnits();
    return {units.ToTwips(GetSystemMetrics(SM_CXSCREEN)),
            units.ToTwips(GetSystemMetrics(SM_CYSCREEN))};
}

void Win32Platform::SetScreenPointer(PointerCode code) {
    programPointer = CursorFor(code) ? code : PointerCode::WindowsOwn;
    if (PointerOverridden())
        ApplyPointer();
    else
        RestoreWindowsOwnPointer();
}

bool Win32Platform::PointerOverridden() {
    return CursorFor(programPointer) != nullptr;
}

void Win32Platform::ApplyPointer() {
    if (const LPCWSTR cursor = CursorFor(programPointer))
        SetCursor(LoadCursorW(nullptr, cursor));
}

void Win32Platform::EndProgram() {
    // The windows are listed first and destroyed after: destroying one destroys the windows it
    // owns, which would otherwise vanish from under the enumeration.
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&windows));
    for (const HWND window : windows)
        if (IsWindow(window))
            DestroyWindow(window);
    PostQuitMessage(0);
}

} // namespace vornak
