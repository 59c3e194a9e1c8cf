#include "Bitmap.h"

#include <QFile>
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

} // namespace

QImage DecodeBitmap(const QByteArray& data) {
    if (data.size() < kFileHeaderSize + kInfoHeaderSize || data[0] != 'B' || data[1] != 'M')
        return {};
    const auto* file = reinterpret_cast<const unsigned char*>(data.constData());
    const std::uint32_t pixelsAt = U32(file, 10);
    const std::uint32_t infoSize = U32(file, 14);
    const auto width = static_cast<std::int32_t>(U32(file, 18));
    const auto storedHeight = static_cast<std::int32_t>(U32(file, 22));
    const std::uint16_t planes = U16(file, 26);
    const std::uint16_t bits = U16(file, 28);
    const std::uint32_t compression = U32(file, 30);
    const std::uint32_t coloursUsed = U32(file, 46);
    // Rows are stored from the bottom up unless the height is negative.
    const bool bottomUp = storedHeight > 0;
    const std::int64_t height = bottomUp ? storedHeight : -std::int64_t(storedHeight);
    if (infoSize < kInfoHeaderSize || planes != 1 || compression != 0 || width <= 0 ||
        height <= 0 || width > 0x4000 || height > 0x4000 ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24))
        return {};

    std::vector<QRgb> palette;
    if (bits != 24) {
        const std::uint32_t entries = coloursUsed != 0 ? coloursUsed : 1u << bits;
        const std::int64_t paletteAt = kFileHeaderSize + std::int64_t(infoSize);
        if (entries > (1u << bits) || paletteAt + 4 * std::int64_t(entries) > pixelsAt)
            return {};
        for (std::uint32_t i = 0; i < entries; ++i) {
            const std::uint32_t bgr = U32(file, qsizetype(paletteAt + 4 * i));
            palette.push_back(qRgb(int(bgr >> 16 & 0xff), int(bgr >> 8 & 0xff), int(bgr & 0xff)));
        }
    }
    const std::int64_t stride = (std::int64_t(width) * bits + 31) / 32 * 4;
    if (std::int64_t(pixelsAt) + stride * height > data.size())
        return {};

    QImage image(width, int(height), QImage::Format_RGB32);
    const auto* pixels = reinterpret_cast<const unsigned char*>(data.constData()) + pixelsAt;
    // Every menu picture is read before the first window shows, so a row is unpacked a byte at
    // a time rather than dividing for every pixel.
    const unsigned mask = (1u << bits) - 1;
    for (int y = 0; y < int(height); ++y) {
        const unsigned char* row = pixels + stride * (bottomUp ? height - 1 - y : y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (bits == 24) {
            for (int x = 0; x < width; ++x, row += 3)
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
