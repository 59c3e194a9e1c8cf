// SPDX-License-Identifier: MIT
#include "WindowDrag.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vornak::ui {

std::int32_t RoundHalfToEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    double rounded = floor;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0))
        rounded = floor + 1.0;
    // Beyond the anchor's range (no real pointer gets there) the nearest representable value
    // stands.
    return static_cast<std::int32_t>(std::clamp(rounded, double(INT32_MIN), double(INT32_MAX)));
}

void WindowDrag::MouseDown(std::int16_t button, float x, float y) {
    if (button == kLeftButton)
        desktop_.SetScreenPointer(PointerCode::SizeAll);
    // Any button moves the anchor, though only the left one drags.
    dragStartX_ = RoundHalfToEven(x);
    dragStartY_ = RoundHalfToEven(y);
}

void WindowDrag::MouseMove(std::int16_t button, float x, float y) {
    if (button != kLeftButton)
        return;
    const double left = window_.Left();
    const double top = window_.Top();
    const double width = window_.Width();
    const double height = window_.Height();
    // Not clamped: the window may be dragged partly or wholly off the screen.
    window_.Move(left + x - dragStartX_, top + y - dragStartY_, width, height);
}

void WindowDrag::MouseUp(std::int16_t button, float, float) {
    if (button == kLeftButton)
        desktop_.SetScreenPointer(PointerCode::WindowsOwn);
}

} // namespace vornak::ui
