// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>

namespace vornak {

// The dots per inch at which twips and pixels meet in whole numbers: 15 twips a pixel. Qt's logical
// pixels are of this size on every screen.
inline constexpr int kStandardDpi = 96;

// Window geometry is kept in twips, 1/1440 inch on every screen: a twip is 1/15 pixel at 96 DPI,
// 1/12 at 120 and 1/10 at 144. Toolkits place windows in whole pixels, so a twip value is rounded
// to the nearest pixel, halves away from zero; a whole pixel converts back exactly.
class Units {
public:
    constexpr explicit Units(int dpi) : dpi_(dpi > 0 ? dpi : kStandardDpi) {}

    constexpr int Dpi() const { return dpi_; }

    int ToPixels(double twips) const {
        return static_cast<int>(std::lround(twips * dpi_ / kTwipsPerInch));
    }
    double ToTwips(double pixels) const { return pixels * kTwipsPerInch / dpi_; }
    // A picture is shown at its own size at 96 DPI, and scaled with the rest elsewhere.
    int PictureToPixels(int picturePixels) const {
        return static_cast<int>(
            std::lround(static_cast<double>(picturePixels) * dpi_ / kStandardDpi));
    }
    // The height that Win32's CreateFontW takes for a font of this many points: negative, so that
    // it is the height of the characters, not of the cell.
    int FontHeight(double points) const {
        return -static_cast<int>(std::lround(points * dpi_ / kPointsPerInch));
    }

private:
    static constexpr double kTwipsPerInch = 1440.0;
    static constexpr double kPointsPerInch = 72.0;
    int dpi_;
};

// Qt's logical pixels, whatever the screen's own density.
inline constexpr Units kLogicalUnits{kStandardDpi};

} // namespace vornak
