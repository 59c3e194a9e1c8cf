// SPDX-License-Identifier: MIT
#include "Win32Pictures.h"

#include "MenuPictures.h"
#include "Resources.h"
#include "Win32Ids.h"

#include <cstddef>
#include <map>
#include <utility>

namespace vornak::ui::win32 {

namespace {

// A 24-bit device-independent bitmap of the picture, rows from the top, each padded to 4 bytes.
HBITMAP ToBitmap(const pictures::Image& image) {
    // CreateDIBSection allocates the pixel memory and hands back its address in bits; the caller
    // owns the returned bitmap and must delete it.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.width;
    // A negative height makes the first row in memory the top one, so y needs no flipping in the
    // loop below.
    info.bmiHeader.biHeight = -image.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits)
        return bitmap;
    // Rows are rounded up to a multiple of 4 bytes: a picture 5 pixels wide needs 15 bytes a row
    // and gets (15 + 3) / 4 * 4 = 16.
    const std::size_t stride = (static_cast<std::size_t>(image.width) * 3 + 3) / 4 * 4;
    auto* rows = static_cast<BYTE*>(bits);
    for (int y = 0; y < image.height; ++y) {
        BYTE* out = rows + stride * static_cast<std::size_t>(y);
        for (int x = 0; x < image.width; ++x, out += 3) {
            const pictures::Rgb& pixel = image.At(x, y);
            // A 24-bit bitmap stores blue first, then green, then red.
            out[0] = pixel.b;
            out[1] = pixel.g;
            out[2] = pixel.r;
        }
    }
    return bitmap;
}

// A control without a generated picture gets the largest std::size_t, which fails the callers'
// test against the size of bitmaps_.
std::size_t PlaceOf(const MenuControl& control) {
    const std::optional<pictures::Picture> picture = GeneratorPicture(control);
    return picture ? static_cast<std::size_t>(*picture) : static_cast<std::size_t>(-1);
}

} // namespace

PictureBitmaps::PictureBitmaps(HINSTANCE instance, Units units) {
    const double scale = PictureScale(units.Dpi() / double(kStandardDpi));
    if (scale != 1) {
        // The order of the drawn pictures sets their places, so a bitmap that could not be made is
        // still pushed, as null, to keep the later ones at their index.
        for (const pictures::Image& image : pictures::DrawWindowPictures(scale))
            bitmaps_.push_back(ToBitmap(image));
        return;
    }
    // The resources are loaded in the order of the controls, not of the pictures, so the places
    // must exist beforehand.
    bitmaps_.assign(pictures::kPictureCount, nullptr);
    for (const MenuControl& control : kMenuControls) {
        const std::size_t place = PlaceOf(control);
        if (place < bitmaps_.size())
            bitmaps_[place] = static_cast<HBITMAP>(
                LoadImageW(instance, MAKEINTRESOURCEW(PictureResource(control)), IMAGE_BITMAP, 0, 0,
                           LR_CREATEDIBSECTION));
    }
}

PictureBitmaps::~PictureBitmaps() {
    for (HBITMAP bitmap : bitmaps_)
        if (bitmap)
            DeleteObject(bitmap);
}

// Leaves the other object empty, so its destructor does not delete the bitmaps now held here.
PictureBitmaps::PictureBitmaps(PictureBitmaps&& other) noexcept
    : bitmaps_(std::exchange(other.bitmaps_, {})) {}

PictureBitmaps& PictureBitmaps::operator=(PictureBitmaps&& other) noexcept {
    if (this != &other) {
        // The old bitmaps are deleted when this local goes out of scope. Without the test above,
        // assigning an object to itself would delete its own pictures here.
        PictureBitmaps old(std::move(*this));
        bitmaps_ = std::exchange(other.bitmaps_, {});
    }
    return *this;
}

HBITMAP PictureBitmaps::Bitmap(const MenuControl& control) const {
    const std::size_t place = PlaceOf(control);
    return place < bitmaps_.size() ? bitmaps_[place] : nullptr;
}

SIZE PictureBitmaps::Size(const MenuControl& control) const {
    BITMAP info{};
    if (const HBITMAP bitmap = Bitmap(control); !bitmap || !GetObjectW(bitmap, sizeof info, &info))
        return {};
    return {info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

HICON ProgramIcon(HINSTANCE instance, int size) {
    // Not shared: the system's shared copy of an icon is of the size first asked for.
    static std::map<int, HICON> loaded;
    // A new size starts as null, and the reference writes the handle into the map. After a failed
    // load the entry stays null, so the next call for that size tries again.
    HICON& icon = loaded[size];
    if (!icon)
        icon = static_cast<HICON>(
            LoadImageW(instance, MAKEINTRESOURCEW(VORNAK_IDI_ICON), IMAGE_ICON, size, size, 0));
    return icon;
}

} // namespace vornak::ui::win32
