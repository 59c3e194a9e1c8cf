#pragma once

// Every figure of the menu window, in twips from the window's top-left corner.

#include <array>
#include <cstdint>
#include <string_view>

namespace vornak::ui {

struct TwipRect {
    double left, top, width, height;
};

inline constexpr std::string_view kCaption = "Vornak Menu";

inline constexpr double kCreatedWidth = 3600;
inline constexpr double kCreatedHeight = 7305;
// From the first focus on the window is held a little smaller than it is created; the centring
// happens before, at the creation size.
inline constexpr double kHeldWidth = 3590;
inline constexpr double kHeldHeight = 7280;

inline constexpr TwipRect kCloseRect{3360, 0, 225, 225};
inline constexpr TwipRect kMinimiseRect{3120, 0, 255, 225};
inline constexpr TwipRect kExitRect{840, 6240, 1950, 645};
inline constexpr TwipRect kUrlRect{120, 6960, 3525, 375};
inline constexpr TwipRect kTitleRect{240, 240, 3375, 375};

// The demo pictures, index 1 to 9; a higher index lies in front of a lower one. The fifth sits a
// little out of line, as it always has.
inline constexpr std::array<TwipRect, 9> kJumpRects{{
    {840, 480, 1950, 645},
    {840, 1080, 1950, 645},
    {840, 1680, 1950, 645},
    {840, 2280, 1950, 645},
    {855, 2910, 1950, 645},
    {840, 3480, 1950, 645},
    {840, 4080, 1950, 645},
    {840, 4680, 1950, 645},
    {840, 5280, 1950, 645},
}};

// What a screen reader says for each demo picture.
inline constexpr std::array<std::string_view, 9> kJumpNames{
    "Q2DM1", "Q2DM2", "Q2DM3", "Q2DM4", "Q2DM5", "Q2DM6", "Q2DM7", "Q2DM8", "MATCH1",
};

inline constexpr std::string_view kTitleText = "Click on a Button below to launch the demo:";

struct Rgb {
    int red, green, blue;
};
inline constexpr Rgb kBackground{0, 0, 0};
inline constexpr Rgb kForeground{255, 255, 255};
inline constexpr Rgb kTitleColour{255, 255, 255};
inline constexpr Rgb kUrlColour{128, 128, 255};

struct FontStyle {
    std::string_view family;
    double pointSize;
    int weight; // 400 normal, 700 bold
    bool underline;
};
inline constexpr FontStyle kTitleFont{"Tahoma", 8.25, 400, false};
inline constexpr FontStyle kUrlFont{"Arial", 9.75, 700, true};

} // namespace vornak::ui
