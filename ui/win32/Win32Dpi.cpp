// SPDX-License-Identifier: MIT
#include "Win32Dpi.h"

namespace vornak::ui::win32 {

namespace {

// A function of USER32 that this Windows may lack: null when it does.
template <typename Function> Function FromUser32(const char* name) {
    static const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32
               ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
               : nullptr;
}

} // namespace

int WindowDpi(HWND window, int fallback) {
    using ContextFunction = DPI_AWARENESS_CONTEXT(WINAPI*)(HWND);
    using AwarenessFunction = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
    using DpiFunction = UINT(WINAPI*)(HWND);
    static const auto context = FromUser32<ContextFunction>("GetWindowDpiAwarenessContext");
    static const auto awareness =
        FromUser32<AwarenessFunction>("GetAwarenessFromDpiAwarenessContext");
    static const auto dpiForWindow = FromUser32<DpiFunction>("GetDpiForWindow");
    // A window that is not aware of each monitor's DPI has the system's (or 96, which the system
    // then enlarges), which is what the program was told.
    if (!context || !awareness || !dpiForWindow ||
        awareness(context(window)) != DPI_AWARENESS_PER_MONITOR_AWARE)
        return fallback;
    const UINT dpi = dpiForWindow(window);
    return dpi != 0 ? static_cast<int>(dpi) : fallback;
}

RECT OuterForClient(RECT client, DWORD style, DWORD exStyle, int dpi) {
    using AdjustFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjust = FromUser32<AdjustFunction>("AdjustWindowRectExForDpi");
    if (!adjust || !adjust(&client, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&client, style, FALSE, exStyle);
    return client;
}

int SystemMetric(int index, int dpi) {
    using MetricFunction = int(WINAPI*)(int, UINT);
    static const auto metric = FromUser32<MetricFunction>("GetSystemMetricsForDpi");
    return metric ? metric(index, static_cast<UINT>(dpi)) : GetSystemMetrics(index);
}

} // namespace vornak::ui::win32
