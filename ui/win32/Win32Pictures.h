// SPDX-License-Identifier: MIT
#pragma once

// The menu's pictures and the program's icon for a window's DPI. Each picture is drawn for the
// DPI and shown at its own size, one bitmap pixel to one screen pixel: at 96 DPI the bitmaps the
// program file holds (the picture generator's at scale 1, drawn when the program was built), at
// any other DPI the generator's for it, drawn when the window is laid out for it.

#include "MenuLayout.h"
#include "Twips.h"

#include <windows.h>

#include <vector>

namespace vornak::ui::win32 {

// The twelve pictures at one DPI, owned here.
class PictureBitmaps {
public:
    PictureBitmaps() = default;
    PictureBitmaps(HINSTANCE instance, Units units);
    ~PictureBitmaps();
    PictureBitmaps(PictureBitmaps&& other) noexcept;
    PictureBitmaps& operator=(PictureBitmaps&& other) noexcept;
    PictureBitmaps(const PictureBitmaps&) = delete;
    PictureBitmaps& operator=(const PictureBitmaps&) = delete;

    // The picture a control shows and its size in pixels; null and empty for a label, or where
    // the system refused the bitmap.
    HBITMAP Bitmap(const MenuControl& control) const;
    SIZE Size(const MenuControl& control) const;

private:
    std::vector<HBITMAP> bitmaps_; // in the generator's order of its pictures
};

// The program's icon from its resources at `size` pixels square: the image of that size where the
// icon holds one, the system's reduction of the next larger otherwise. Loaded once a size and
// kept for the run, as a window class holds it.
HICON ProgramIcon(HINSTANCE instance, int size);

} // namespace vornak::ui::win32
