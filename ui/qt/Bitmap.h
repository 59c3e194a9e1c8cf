// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>

namespace vornak::ui {

// Reads an uncompressed Windows bitmap (1, 4 or 8 bits with a palette, or 24 or 32 bits), the kind
// the project draws, without Qt's image readers: their first use loads every image-format plugin on
// the system, which takes longer than the rest of the menu's start-up picture work together.
// Anything else, or a damaged file, gives a null image.
QImage DecodeBitmap(const QByteArray& data);

// The images of a Windows icon file that are stored as bitmaps, in the file's order, read the same
// way and without their masks (the project's icons are opaque). Images stored as PNG are left out,
// for the reason above; a damaged image is left out as well.
QList<QImage> DecodeIconImages(const QByteArray& data);

// The picture in a file (or resource): read by DecodeBitmap where it can, by Qt's readers
// otherwise.
QPixmap LoadPicture(const QString& path);

} // namespace vornak::ui
