// SPDX-License-Identifier: MIT
#pragma once

// The window's own DPI, as Windows 10 gives it to a program aware of each monitor's DPI. The
// functions for it came with Windows 10 (version 1607); they are looked up in USER32 when first
// needed, so that the program still starts on the older systems, where every window has the
// system's DPI and these answer as the older functions do.

#include <windows.h>

namespace vornak::ui::win32 {

// The DPI of the monitor the window is on, for a window aware of each monitor's DPI; `fallback`
// (the DPI the program was told, the system's) for any other, or where Windows cannot tell.
int WindowDpi(HWND window, int fallback);

// The outer rectangle, frame and caption included, of a window of that style whose client area
// is `client`, with the frame measured at `dpi`.
RECT OuterForClient(RECT client, DWORD style, DWORD exStyle, int dpi);

// A system metric (SM_CXICON, ...) at `dpi`; the system's DPI's where Windows cannot tell.
int SystemMetric(int index, int dpi);

} // namespace vornak::ui::win32
