#pragma once

#include <cmath>

namespace vornak::ui::win32 {

// Twips are 1/1440 inch on every screen. The program lays itself out at the system's dots per inch,
// so a twip is 1/15 pixel at 96 DPI, 1/12 at 120 and 1/10 at 144; positions and sizes are rounded
// to the nearest pixel, halves away from zero.
class Units {
public:
    explicit Units(int dpi) : dpi_(dpi > 0 ? dpi : kStandardDpi) {}
    // The dots per inch of the screen as the program sees it.
    static Units OfScreen();

    int ToPixels(double twips) const {
        return static_cast<int>(std::lround(twips * dpi_ / kTwipsPerInch));
    }
    double ToTwips(double pixels) const { return pixels * kTwipsPerInch / dpi_; }
    // A picture is shown at its own size at 96 DPI, and scaled with the rest elsewhere.
    int PictureToPixels(int picturePixels) const {
        return static_cast<int>(
            std::lround(static_cast<double>(picturePixels) * dpi_ / kStandardDpi));
    }
    // The height that CreateFontW takes for a font of this many points: negative, so that it is
    // the height of the characters, not of the cell.
    int FontHeight(double points) const {
        return -static_cast<int>(std::lround(points * dpi_ / kPointsPerInch));
    }

    static constexpr int kStandardDpi = 96;

private:
    static constexpr double kTwipsPerInch = 1440.0;
    static constexpr double kPointsPerInch = 72.0;
    int dpi_;
};

} // namespace vornak::ui::win32
