// SPDX-License-Identifier: MIT
#pragma once

#include "Platform.h"
#include "WindowOperations.h"

#include <cstdint>

namespace vornak::ui {

// Mouse button states: on a press or release the button concerned, on a move the sum of those
// held. Only the left button alone (exactly 1) drags; no bit is tested on its own.
inline constexpr std::int16_t kLeftButton = 1;
inline constexpr std::int16_t kRightButton = 2;
inline constexpr std::int16_t kMiddleButton = 4;

// The button state of the buttons named: each adds its own value.
constexpr std::int16_t ButtonState(bool left, bool right, bool middle) {
    return static_cast<std::int16_t>((left ? kLeftButton : 0) + (right ? kRightButton : 0) +
                                     (middle ? kMiddleButton : 0));
}

// Moves a borderless window that follows the pointer while the left button is held on its
// background or on its title line. Both elements share these handlers and the anchor, each giving
// X and Y in twips from its own top-left corner; as a press and its moves reach the same element,
// the anchor and the moves are measured from the same corner.
class WindowDrag {
public:
    WindowDrag(DesktopServices& desktop, WindowOperations& window)
        : desktop_(desktop), window_(window) {}

    // The shift state (Shift, Ctrl, Alt) plays no part: a drag with any of them held is a drag.
    void MouseDown(std::int16_t button, float x, float y);
    void MouseMove(std::int16_t button, float x, float y);
    void MouseUp(std::int16_t button, float x, float y);

    std::int32_t DragStartX() const { return dragStartX_; }
    std::int32_t DragStartY() const { return dragStartY_; }

private:
    DesktopServices& desktop_;
    WindowOperations& window_;
    std::int32_t dragStartX_ = 0;
    std::int32_t dragStartY_ = 0;
};

// Nearest whole number, a value exactly halfway going to the even neighbour.
std::int32_t RoundHalfToEven(double value);

} // namespace vornak::ui
