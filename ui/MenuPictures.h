// SPDX-License-Identifier: MIT
#pragma once

// Where both views take the menu's pictures from: the project's picture generator (tools/picgen),
// which draws each picture for the density of the screen it is shown on. This header, and the
// target that carries it, are the one place where the ui layer meets the generator's library.

#include "MenuLayout.h"
#include "pictures.h"

#include <algorithm>
#include <optional>

namespace vornak::ui {

// The generator's picture that a control of the menu shows; none for a label.
constexpr std::optional<pictures::Picture> GeneratorPicture(const MenuControl& control) {
    switch (control.picture) {
    case MenuPicture::Close:
        return pictures::Picture::Close;
    case MenuPicture::Minimise:
        return pictures::Picture::Minimise;
    case MenuPicture::Exit:
        return pictures::Picture::Exit;
    case MenuPicture::Jump:
        if (control.index >= 1 && control.index <= 9)
            return static_cast<pictures::Picture>(static_cast<int>(pictures::Picture::Jump1) +
                                                  control.index - 1);
        break;
    case MenuPicture::None:
        break;
    }
    return std::nullopt;
}

// The scale the pictures are drawn at for a screen of `ratio` device pixels to a pixel of the
// 96-DPI design: the ratio itself, within the scales the generator draws (1 below them, the largest
// above). At 1 both views show the bitmaps embedded in the program, which are the generator's
// pictures at scale 1, and draw nothing.
inline double PictureScale(double ratio) {
    return std::clamp(ratio, pictures::kMinScale, pictures::kMaxScale);
}

} // namespace vornak::ui
