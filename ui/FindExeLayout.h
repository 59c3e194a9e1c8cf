// SPDX-License-Identifier: MIT
#pragma once

// Every figure of the locate-game dialog, in twips from the top-left corner of its client area.

#include "MenuLayout.h"

#include <string_view>

namespace vornak::ui {

inline constexpr double kFindExeClientWidth = 5550;
inline constexpr double kFindExeClientHeight = 1380;

inline constexpr TwipRect kOkRect{4320, 120, 1215, 375};
inline constexpr TwipRect kCancelRect{4320, 550, 1215, 375};
inline constexpr TwipRect kPathNameRect{0, 1080, 5535, 285};
inline constexpr TwipRect kPromptRect{120, 120, 4095, 735};

// The dialog's own background and caption keep the system's colours and font; only the controls
// carry this one.
inline constexpr FontStyle kFindExeFont{"Tahoma", 8.25, 400, false};

inline constexpr std::string_view kOkText = "&OK";
inline constexpr std::string_view kCancelText = "Cancel";

} // namespace vornak::ui
