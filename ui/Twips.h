#pragma once

#include <cmath>

namespace vornak {

// Window geometry is kept in twips, 1/1440 inch: 15 twips make one logical pixel at 96 dots per
// inch. Qt places widgets in whole logical pixels, so a twip value is rounded to the nearest pixel,
// halves away from zero; a pixel value converts back exactly.
inline constexpr double kTwipsPerPixel = 15.0;

inline int TwipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

inline constexpr double PixelsToTwips(double pixels) {
    return pixels * kTwipsPerPixel;
}

} // namespace vornak
