// SPDX-License-Identifier: MIT
#pragma once

// The plain lines the inspector prints and its hook sends back: words "name=value" separated by
// one blank, the one free text of a line ("title=" or "text=") last and running to its end, with
// line breaks and tabs written as \n, \r and \t so that every line stays one line.

#include <windows.h>

#include <cstdio>
#include <string>

namespace vornak::inspect {

inline std::string Utf8(const wchar_t* text, int length = -1) {
    if (length == 0 || text == nullptr)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, narrow.data(), size, nullptr, nullptr);
    if (length < 0 && !narrow.empty())
        narrow.pop_back(); // the terminating NUL
    return narrow;
}

inline std::string OneLine(const std::string& text) {
    std::string line;
    for (const char c : text) {
        switch (c) {
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        case '\t':
            line += "\\t";
            break;
        default:
            line += c;
        }
    }
    return line;
}

inline std::string Hex(unsigned long long value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%llx", value);
    return buffer;
}

inline std::string Handle(const void* handle) {
    return Hex(reinterpret_cast<unsigned long long>(handle));
}

inline std::string WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    const int got = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    return Utf8(text.data(), got);
}

inline std::string ClassName(HWND window) {
    wchar_t name[256] = {};
    const int got = GetClassNameW(window, name, 256);
    return Utf8(name, got);
}

// The names the hook's requests go by; both sides register them. The second asks for a change of
// the window's DPI as Windows makes it: the DPI in the low 16 bits of lParam, the left and top of
// the rectangle to suggest in the next two 16 bits each (signed).
inline constexpr wchar_t kAskMessage[] = L"VornakInspectAsk";
inline constexpr wchar_t kDpiMessage[] = L"VornakInspectDpi";
inline constexpr ULONG_PTR kReplyTag = 0x56494e53; // the one WM_COPYDATA the inspector expects

} // namespace vornak::inspect
