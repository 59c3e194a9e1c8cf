// SPDX-License-Identifier: MIT
#pragma once

// Every figure of the menu window, in twips from the window's top-left corner, and its controls
// front to back: both views build the window from this table.

#include "Launcher.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vornak::ui {

struct TwipRect {
    double left, top, width, height;
};

struct Rgb {
    int red, green, blue;
};

struct FontStyle {
    std::string_view family;
    double pointSize;
    int weight; // 400 normal, 700 bold
    bool underline;
};

inline constexpr std::string_view kCaption = "Vornak Menu";

inline constexpr double kCreatedWidth = 3600;
inline constexpr double kCreatedHeight = 7305;
// From the first focus on the window is held a little smaller than it is created; the centring
// happens before, at the creation size.
inline constexpr double kHeldWidth = 3590;
inline constexpr double kHeldHeight = 7280;

inline constexpr Rgb kBackground{0, 0, 0};
inline constexpr Rgb kForeground{255, 255, 255};

enum class ControlKind { Picture, Label };

// The menu's pictures, named rather than loaded: each view takes the one drawn for its screen. The
// nine demo pictures are told apart by their control's index.
enum class MenuPicture { None, Close, Minimise, Exit, Jump };

// What a click on a control does; MenuHandlers::Click carries it out.
enum class MenuClick { Nothing, Close, Minimise, Exit, OpenWebPage, LaunchDemo };

// What a control is to assistive technology, where the toolkit lets the view say so.
enum class MenuRole { Button, Link, Text };

struct MenuControl {
    std::string_view name;  // "imgClose", "lblTitle", "imgJump" (with its index), ...
    std::int16_t index = 0; // 1 to 9 in the imgJump control array, 0 for the others
    ControlKind kind = ControlKind::Picture;
    // A picture is shown at its own size: its width and height here are what it measures at 15
    // twips a pixel.
    TwipRect rect{};
    MenuPicture picture = MenuPicture::None;
    std::string_view text; // what a label shows; a picture's name to assistive technology
    MenuClick click = MenuClick::Nothing;
    MenuRole role = MenuRole::Button;
    // Its place in the keyboard's reading order, 1 first; 0 for a control that takes no focus.
    std::int8_t tab = 0;
    // Where the focus mark is drawn, in twips from the control's corner: around a picture's plate,
    // within the part that no control in front of it covers. Empty for a label, whose mark goes
    // around its text.
    TwipRect focusMark{};
    bool drags = false; // presses and moves on it drag the window, as on the window's background
    // A label's look: a transparent background, its text from its top-left corner, wrapped.
    FontStyle font{};
    Rgb colour{};
};

// The plate of a 130 x 43 picture fills its rows 11 to 31; the mark runs two rows above and below
// it, clear of the three to five rows that the next picture covers and of the title line.
inline constexpr TwipRect kPlateFocusMark{0, 135, 1950, 375};

constexpr MenuControl JumpControl(std::int16_t index, double left, double top,
                                  std::string_view name) {
    return {.name = "imgJump",
            .index = index,
            .rect = {left, top, 1950, 645},
            .picture = MenuPicture::Jump,
            .text = name,
            .click = MenuClick::LaunchDemo,
            .tab = static_cast<std::int8_t>(index),
            .focusMark = kPlateFocusMark};
}

// Front to back: where two controls overlap, the one nearer the front is drawn over the other and
// gets the mouse there. A higher demo index lies in front of a lower one; the fifth picture sits a
// little out of line, as it always has. The labels reach past the window's edges, which clip them.
inline constexpr std::array<MenuControl, 14> kMenuControls{{
    {.name = "imgClose",
     .rect = {3360, 0, 225, 225},
     .picture = MenuPicture::Close,
     .text = "Close",
     .click = MenuClick::Close,
     .tab = 13,
     .focusMark = {0, 0, 225, 225}},
    {.name = "imgMinimise",
     .rect = {3120, 0, 255, 225},
     .picture = MenuPicture::Minimise,
     .text = "Minimise",
     .click = MenuClick::Minimise,
     .tab = 12,
     // Its last column lies under the close picture.
     .focusMark = {0, 0, 240, 225}},
    {.name = "imgExit",
     .rect = {840, 6240, 1950, 645},
     .picture = MenuPicture::Exit,
     .text = "Exit",
     .click = MenuClick::Exit,
     .tab = 10,
     .focusMark = kPlateFocusMark},
    {.name = "lblKvURL",
     .kind = ControlKind::Label,
     .rect = {120, 6960, 3525, 375},
     .text = kWebPageAddress,
     .click = MenuClick::OpenWebPage,
     .role = MenuRole::Link,
     .tab = 11,
     .font = {"Arial", 9.75, 700, true},
     .colour = {128, 128, 255}},
    {.name = "lblTitle",
     .kind = ControlKind::Label,
     .rect = {240, 240, 3375, 375},
     .text = "Click on a Button below to launch the demo:",
     .role = MenuRole::Text,
     .drags = true,
     .font = {"Tahoma", 8.25, 400, false},
     .colour = {255, 255, 255}},
    JumpControl(9, 840, 5280, "MATCH1"),
    JumpControl(8, 840, 4680, "Q2DM8"),
    JumpControl(7, 840, 4080, "Q2DM7"),
    JumpControl(6, 840, 3480, "Q2DM6"),
    JumpControl(5, 855, 2910, "Q2DM5"),
    JumpControl(4, 840, 2280, "Q2DM4"),
    JumpControl(3, 840, 1680, "Q2DM3"),
    JumpControl(2, 840, 1080, "Q2DM2"),
    JumpControl(1, 840, 480, "Q2DM1"),
}};

// The place of a control in the table, front first; the table's size for a name it lacks.
constexpr std::size_t MenuPlace(std::string_view name, std::int16_t index = 0) {
    for (std::size_t place = 0; place < kMenuControls.size(); ++place)
        if (kMenuControls[place].name == name && kMenuControls[place].index == index)
            return place;
    return kMenuControls.size();
}

// The controls that take the focus: the nine demos top to bottom, exit, the link, minimise, close.
inline constexpr std::size_t kMenuTabStops = 13;

// The places of the controls in the keyboard's reading order.
constexpr std::array<std::size_t, kMenuTabStops> MenuTabOrder() {
    std::array<std::size_t, kMenuTabStops> order{};
    for (std::size_t place = 0; place < kMenuControls.size(); ++place)
        if (const int tab = kMenuControls[place].tab; tab > 0)
            order[static_cast<std::size_t>(tab - 1)] = place;
    return order;
}

// Each place of the reading order is taken by exactly one control.
static_assert([] {
    std::array<int, kMenuTabStops + 1> taken{};
    for (const MenuControl& control : kMenuControls)
        if (control.tab < 0 || control.tab > static_cast<int>(kMenuTabStops) ||
            (control.tab > 0 && taken[static_cast<std::size_t>(control.tab)]++ > 0))
            return false;
    for (std::size_t tab = 1; tab <= kMenuTabStops; ++tab)
        if (taken[tab] != 1)
            return false;
    return true;
}());

// Where Tab (forward) or Shift+Tab moves the focus from the control at `place`, round the end;
// the first or the last tab stop from a place that takes no focus.
constexpr std::size_t MenuTabNeighbour(std::size_t place, bool forward) {
    constexpr std::array<std::size_t, kMenuTabStops> order = MenuTabOrder();
    const int tab = place < kMenuControls.size() ? kMenuControls[place].tab : 0;
    if (tab == 0)
        return forward ? order.front() : order.back();
    const int count = static_cast<int>(kMenuTabStops);
    const int next = ((tab - 1) + (forward ? 1 : count - 1)) % count;
    return order[static_cast<std::size_t>(next)];
}

// Where Down (forward) or Up moves the focus: from one demo picture to the next or the one before,
// round the ninth; the table's size from any other control, which the arrows leave alone.
constexpr std::size_t MenuArrowNeighbour(std::size_t place, bool forward) {
    if (place >= kMenuControls.size() || kMenuControls[place].click != MenuClick::LaunchDemo)
        return kMenuControls.size();
    const int index = kMenuControls[place].index;
    const int next = forward ? index % 9 + 1 : (index + 7) % 9 + 1;
    return MenuPlace("imgJump", static_cast<std::int16_t>(next));
}

// What a control does, in words for assistive technology; empty where its name says it all.
inline std::string MenuDescription(const MenuControl& control) {
    if (control.click != MenuClick::LaunchDemo)
        return {};
    return "Plays the demo " + std::string(DemoFile(control.index));
}

} // namespace vornak::ui
