// SPDX-License-Identifier: MIT
#pragma once

// The windows' figures in Qt's terms: twip rectangles as pixel rectangles, fixed texts as QString.

#include "MenuLayout.h"
#include "Twips.h"

#include <QRect>
#include <QString>

#include <string_view>

namespace vornak::ui {

inline QRect PixelRect(const TwipRect& rect) {
    return {kLogicalUnits.ToPixels(rect.left), kLogicalUnits.ToPixels(rect.top),
            kLogicalUnits.ToPixels(rect.width), kLogicalUnits.ToPixels(rect.height)};
}

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace vornak::ui
