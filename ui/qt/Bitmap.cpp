// SPDX-License-Identifier: MIT
#include "Bitmap.h"

#include <QFile>
#include <QList>
#include <QResource>

#include <cstdint>
#include <utility>
#include <vector>

namespace vornak::ui {

namespace {

constexpr qsizetype kFileHeaderSize = 14;
constexpr qsizetype kInfoHeaderSize = 40;

std::uint32_t U32(const unsigned char* file, qsizetype at) {
    const unsigned char* bytes = file + at;
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

std::uint16_t U16(const unsigned char* file, qsizetype at) {
    const unsigned char* bytes = file + at;
    return std::uint16_t(bytes[0] | bytes[1] << 8);
}

// The pixels of a device-independent bitmap: its info header at `dib`, `size` bytes from there on,
// the pixels `pixelsAt` bytes after the header's start. An icon's image stores its height doubled
// (the colour rows, then a mask of as many rows) and is always bottom-up; `iconImage` says so.
QImage DecodeDib(const unsigned char* dib, std::int64_t size, std::int64_t pixelsAt,
                 bool iconImage) {
    if (size < kInfoHeaderSize)
        return {};
    const std::uint32_t infoSize = U32(dib, 0);
    const auto width = static_cast<std::int32_t>(U32(dib, 4));
    const auto storedHeight = static_cast<std::int32_t>(U32(dib, 8));
    const std::uint16_t planes = U16(dib, 12);
    const std::uint16_t bits = U16(dib, 14);
    const std::uint32_t compression = U32(dib, 16);
    const std::uint32_t coloursUsed = U32(dib, 32);
    // Rows are stored from the bottom up unless the height is negative.
    const bool bottomUp = storedHeight > 0;
    std::int64_t height = bottomUp ? storedHeight : -std::int64_t(storedHeight);
    if (iconImage) {
        if (!bottomUp || height % 2 != 0)
            return {};
        height /= 2;
    }
    if (infoSize < kInfoHeaderSize || infoSize > size || planes != 1 || compression != 0 ||
        width <= 0 || height <= 0 || width > 0x4000 || height > 0x4000 ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
        return {};

    std::vector<QRgb> palette;
    if (bits <= 8) {
        const std::uint32_t entries = coloursUsed != 0 ? coloursUsed : 1u << bits;
        if (entries > (1u << bits) || std::int64_t(infoSize) + 4 * std::int64_t(entries) > pixelsAt)
            return {};
        for (std::uint32_t i = 0; i < entries; ++i) {
            const std::uint32_t bgr = U32(dib, qsizetype(infoSize + 4 * i));
            palette.push_back(qRgb(int(bgr >> 16 & 0xff), int(bgr >> 8 & 0xff), int(bgr & 0xff)));
        }
    }
    const std::int64_t stride = (std::int64_t(width) * bits + 31) / 32 * 4;
    if (pixelsAt < infoSize || pixelsAt + stride * height > size)
        return {};

    QImage image(width, int(height), QImage::Format_RGB32);
    const unsigned char* pixels = dib + pixelsAt;
    // Every menu picture is read before the first window shows, so a row is unpacked a byte at
    // a time rather than dividing for every pixel.
    const unsigned mask = bits <= 8 ? (1u << bits) - 1 : 0;
    for (int y = 0; y < int(height); ++y) {
        const unsigned char* row = pixels + stride * (bottomUp ? height - 1 - y : y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (bits >= 24) {
            // Blue, green, red, and in 32 bits a fourth byte the pictures leave opaque.
            const int step = bits / 8;
            for (int x = 0; x < width; ++x, row += step)
                out[x] = qRgb(row[2], row[1], row[0]);
            continue;
        }
        for (int x = 0; x < width; ++row) {
            // The leftmost pixel is in the highest bits of its byte.
            for (int shift = 8 - bits; shift >= 0 && x < width; shift -= bits, ++x) {
                const unsigned index = unsigned(*row >> shift) & mask;
                if (index >= palette.size())
                    return {};
                out[x] = palette[index];
            }
        }
    }
    return image;
}

} // namespace

QImage DecodeBitmap(const QByteArray& data) {
    if (data.size() < kFileHeaderSize + kInfoHeaderSize || data[0] != 'B' || data[1] != 'M')
        return {};
    const auto* file = reinterpret_cast<const unsigned char*>(data.constData());
    return DecodeDib(file + kFileHeaderSize, data.size() - kFileHeaderSize,
                     std::int64_t(U32(file, 10)) - kFileHeaderSize, false);
}

QList<QImage> DecodeIconImages(const QByteArray& data) {
    constexpr qsizetype kDirectorySize = 6;
    constexpr qsizetype kEntrySize = 16;
    const auto* file = reinterpret_cast<const unsigned char*>(data.constData());
    if (data.size() < kDirectorySize || U16(file, 0) != 0 || U16(file, 2) != 1)
        return {};
    const int count = U16(file, 4);
    if (data.size() < kDirectorySize + kEntrySize * count)
        return {};
    QList<QImage> images;
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = kDirectorySize + kEntrySize * i;
        const std::int64_t length = U32(file, entry + 8);
        const std::int64_t at = U32(file, entry + 12);
        if (at + length > data.size() || length < kInfoHeaderSize)
            continue;
        // A PNG image (the largest, as Windows stores it) starts with its signature instead of a
        // header, and is left out.
        const unsigned char* dib = file + at;
        const std::uint32_t infoSize = U32(dib, 0);
        const std::uint16_t bits = U16(dib, 14);
        const std::uint32_t used = U32(dib, 32);
        const std::int64_t palette =
            bits <= 8 ? 4 * std::int64_t(used != 0 ? used : 1u << bits) : 0;
        if (QImage image = DecodeDib(dib, length, std::int64_t(infoSize) + palette, true);
            !image.isNull())
            images.append(std::move(image));
    }
    return images;
}

QPixmap LoadPicture(const QString& path) {
    // An embedded picture is stored as it is (see ui/qt/CMakeLists.txt) and read in place.
    QByteArray data;
    if (const QResource resource(path); path.startsWith(QLatin1Char(':')) && resource.isValid()) {
        data = resource.uncompressedData();
    } else if (QFile file(path); file.open(QIODevice::ReadOnly)) {
        data = file.readAll();
    }
    if (QImage image = DecodeBitmap(data); !image.isNull())
        return QPixmap::fromImage(std::move(image));
    return QPixmap(path);
}

} // namespace vornak::ui
