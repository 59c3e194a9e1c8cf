// SPDX-License-Identifier: MIT
#pragma once

// The menu's pictures for the screen they are shown on, and the program's icon. A picture is drawn
// for the device-pixel ratio of its screen and painted 1:1 into device pixels (a pixmap of that
// ratio), so that it is as sharp as the text beside it at 125 %, 150 % or 200 %; its logical size
// stays the 96-DPI picture's. At ratio 1 and at the common desktop scalings (125 %, 150 %, 175 %,
// 200 %) the pictures are bitmaps the build drew and embedded: such a screen costs no drawing at
// all. At any other ratio the project's picture generator draws all twelve at once, ten or more
// milliseconds, best on a thread of its own while the rest of the program starts
// (StartDrawingPictures).

#include "MenuLayout.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <vector>

namespace vornak::ui {

// Starts drawing the menu's pictures for `ratio` on a short-lived thread, so that they are ready by
// the time the menu is first painted. Does nothing where the program holds them (they are read
// when they are needed) or when they are drawn or being drawn already. The thread touches nothing
// but its own pictures; whoever asks for them first waits for it.
void StartDrawingPictures(qreal ratio);

// The picture a control of the menu shows, for a screen of that device-pixel ratio. Its
// devicePixelRatio is the ratio it was drawn for: `ratio` itself, 1 below 1 (those screens show
// the 96-DPI bitmap reduced) and the generator's largest scale above it.
QPixmap MenuPixmap(const MenuControl& control, qreal ratio);

// The two ways the pictures come to be at a scale, each giving the twelve pictures in the
// generator's order with the scale as their devicePixelRatio: read from what the program holds
// (none where it holds nothing for that scale), and drawn. Both for the benchmark of the view's
// pictures (tools/bench/picture_bench) as well.
std::vector<QImage> HeldPictureImages(double scale);
std::vector<QImage> DrawnPictureImages(double scale);

// The program's icon at each size the build stored as a bitmap (16 to 64 pixels), for the window
// system to choose from; the larger sizes, stored as PNG, would load Qt's image plugins at
// start-up, and the desktop takes those from the installed icon theme.
QIcon ProgramIcon();

} // namespace vornak::ui
