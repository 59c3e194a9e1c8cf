// SPDX-License-Identifier: MIT
#pragma once

// Minimal readers for what the picture encoders write, independent of the encoders' own code: BMP,
// ICO with bitmap and PNG images, PNG with stored or fixed-Huffman deflate blocks; and SHA-256, to
// compare files with hashes taken from earlier builds.

#include "pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace vornak::pictures::testing {

using Bytes = std::vector<std::uint8_t>;

// Reads 1 to 4 bytes, lowest byte first, by going from the last byte back: 34 12 gives 0x1234.
// Nearly all reads of file fields pass through here, so a cut-off file ends in an exception
// instead of a read outside the vector.
inline std::uint32_t Le(const Bytes& b, std::size_t at, int size) {
    if (at + std::size_t(size) > b.size()) {
        throw std::out_of_range("read past the end of the file");
    }
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) {
        v = (v << 8) | b[at + std::size_t(i)];
    }
    return v;
}

// Built from single-byte reads so that the same bounds check applies. The bytes 00 00 01 02 give
// 258.
inline std::uint32_t Be32(const Bytes& b, std::size_t at) {
    return (Le(b, at, 1) << 24) | (Le(b, at + 1, 1) << 16) | (Le(b, at + 2, 1) << 8) |
           Le(b, at + 3, 1);
}

struct Dib {
    int width = 0;
    int height = 0; // as the header states it
    int bits = 0;
    std::uint32_t imageSize = 0;
    // 0 does not mean an empty palette: at 8 bits or fewer it stands for the full size the depth
    // allows.
    std::uint32_t coloursUsed = 0;
    std::vector<Rgb> palette;
    std::vector<int> indices; // per pixel, top row first; empty for 24 and 32 bits
    std::vector<int> alpha;   // per pixel for 32 bits
    Image image;
    // In an icon the AND mask starts here; in a BMP file this must be the end of the file.
    std::size_t end = 0; // just past the colour rows
};

// A BITMAPINFOHEADER at `at`, its palette and its bottom-up rows; icons store twice the height.
inline Dib ReadDib(const Bytes& b, std::size_t at, int heightDivisor) {
    Dib dib;
    // The header checks record a failure and go on, so one bad field does not hide the others.
    // Only reads past the end stop the decoding.
    EXPECT_EQ(Le(b, at, 4), 40u);
    dib.width = int(Le(b, at + 4, 4));
    dib.height = int(Le(b, at + 8, 4));
    EXPECT_EQ(Le(b, at + 12, 2), 1u) << "planes";
    dib.bits = int(Le(b, at + 14, 2));
    EXPECT_EQ(Le(b, at + 16, 4), 0u) << "compression";
    dib.imageSize = Le(b, at + 20, 4);
    dib.coloursUsed = Le(b, at + 32, 4);
    // Depths above 8 bits have no palette here. Otherwise a stated count wins, and 0 means the
    // full range: 16 entries at 4 bits, 256 at 8.
    const std::size_t paletteSize = dib.bits > 8           ? 0
                                    : dib.coloursUsed != 0 ? dib.coloursUsed
                                                           : std::size_t(1) << dib.bits;
    for (std::size_t i = 0; i < paletteSize; ++i) {
        const std::size_t entry = at + 40 + 4 * i;
        // Palette entries and pixels are stored blue, green, red, so the offsets run backwards to
        // build an Rgb. The fourth byte of a palette entry is skipped.
        dib.palette.push_back({std::uint8_t(Le(b, entry + 2, 1)), std::uint8_t(Le(b, entry + 1, 1)),
                               std::uint8_t(Le(b, entry, 1))});
    }
    // The divisor is 2 for icons, whose header counts the colour rows and the mask rows together:
    // a stated height of 64 means 32 rows of colour.
    const int rows = dib.height / heightDivisor;
    const std::size_t pixels = at + 40 + 4 * paletteSize;
    // Rows are padded to a multiple of 4 bytes. A row of 5 pixels at 24 bits has 120 bits: (120 +
    // 31) / 32 = 4 words, so 16 bytes, one of them padding.
    const std::size_t stride = (std::size_t(dib.width * dib.bits) + 31) / 32 * 4;
    dib.image = Image(dib.width, rows);
    for (int y = 0; y < rows; ++y) {
        // The file holds the bottom row first. With 3 rows, y = 0 is found 2 strides in and y = 2
        // at the start, so image and indices come out top row first.
        const std::size_t row = pixels + std::size_t(rows - 1 - y) * stride;
        for (int x = 0; x < dib.width; ++x) {
            if (dib.bits == 24 || dib.bits == 32) {
                const std::size_t p = row + std::size_t(x * dib.bits / 8);
                dib.image.At(x, y) = {std::uint8_t(Le(b, p + 2, 1)), std::uint8_t(Le(b, p + 1, 1)),
                                      std::uint8_t(Le(b, p, 1))};
                if (dib.bits == 32) {
                    dib.alpha.push_back(int(Le(b, p + 3, 1)));
                }
                continue;
            }
            // An 8-bit row has one pixel per byte, a 4-bit row two, the left one in the high half.
            // For x = 3 at 4 bits this reads byte 1 and takes its low half.
            const std::uint32_t byte = Le(b, row + std::size_t(dib.bits == 8 ? x : x / 2), 1);
            const int index = int(dib.bits == 8 ? byte : x % 2 == 0 ? byte >> 4 : byte & 15);
            dib.indices.push_back(index);
            // An index past the palette is reported and the pixel keeps the value the new Image
            // gave it; without the test the lookup would read outside the vector.
            if (std::size_t(index) < dib.palette.size()) {
                dib.image.At(x, y) = dib.palette[std::size_t(index)];
            } else {
                ADD_FAILURE() << "pixel " << x << "," << y << " uses index " << index
                              << " beyond the palette";
            }
        }
    }
    dib.end = pixels + stride * std::size_t(rows);
    return dib;
}

inline Dib DecodeBmp(const Bytes& b) {
    EXPECT_EQ(Le(b, 0, 2), 0x4D42u) << "BM signature";
    EXPECT_EQ(Le(b, 2, 4), b.size()) << "bfSize";
    // The information header follows the 14-byte file header, and the divisor 1 takes the height
    // as it stands.
    Dib dib = ReadDib(b, 14, 1);
    // The pixel offset must leave no gap after the palette: with 16 colours it is 14 + 40 + 64 =
    // 118.
    EXPECT_EQ(Le(b, 10, 4), 14 + 40 + 4 * dib.palette.size()) << "bfOffBits";
    EXPECT_EQ(dib.end, b.size());
    EXPECT_EQ(dib.imageSize, dib.end - Le(b, 10, 4)) << "biSizeImage";
    return dib;
}

// The CRC that PNG chunks carry, worked out one bit at a time with no lookup table. The register
// starts as all ones and is inverted at the end.
inline std::uint32_t BitwiseCrc32(const Bytes& data) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (const std::uint8_t byte : data) {
        c ^= byte;
        for (int k = 0; k < 8; ++k) {
            // When the low bit is 1, 0u - 1u is all ones and the polynomial is XORed in; when it
            // is 0 the mask is 0 and only the shift remains.
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
    }
    return ~c;
}

// Reads deflate's fields from the least significant bit up.
class BitReader {
public:
    // Keeps a reference to the bytes, not a copy, so the vector must outlive the reader.
    BitReader(const Bytes& bytes, std::size_t at) : bytes_(bytes), at_(at) {}
    // Takes the lowest unread bit of the current byte and moves to the next byte after eight. The
    // byte 0x06 gives 0, 1, 1 and then zeros.
    int Bit() {
        if (at_ >= bytes_.size()) {
            throw std::out_of_range("deflate stream ends early");
        }
        const int bit = (bytes_[at_] >> used_) & 1;
        if (++used_ == 8) {
            used_ = 0;
            ++at_;
        }
        return bit;
    }
    // The first bit read becomes the lowest: reading 1 then 0 gives 1. A count of 0 reads nothing
    // and returns 0, which the length and distance codes without extra bits rely on.
    std::uint32_t Bits(int count) {
        std::uint32_t v = 0;
        for (int i = 0; i < count; ++i) {
            v |= std::uint32_t(Bit()) << i;
        }
        return v;
    }
    // Huffman codes start with their most significant bit.
    std::uint32_t Code(int length) {
        // The opposite order to Bits: the first bit read ends up highest, so reading 1 then 0
        // gives 2. Using Bits for a code would mirror it.
        std::uint32_t v = 0;
        for (int i = 0; i < length; ++i) {
            v = (v << 1) | std::uint32_t(Bit());
        }
        return v;
    }
    // Drops the unread rest of a byte that has been started. On a byte boundary it does nothing,
    // so a whole byte is never lost.
    void ToByte() {
        if (used_ != 0) {
            used_ = 0;
            ++at_;
        }
    }
    // The index of the byte that holds the next bit. It is the start of byte-sized data only after
    // ToByte.
    std::size_t At() const { return at_; }
    // Moves by whole bytes and leaves the bit position alone, so it belongs after ToByte. The
    // bounds are checked by the next read, not here.
    void Skip(std::size_t n) { at_ += n; }

private:
    const Bytes& bytes_;
    std::size_t at_;
    int used_ = 0;
};

// The block types are kept in stream order beside the data, so a test can check how the data was
// packed as well as what it says.
struct Inflated {
    Bytes data;
    std::vector<int> blockTypes;
};

// The zlib stream's data, from stored and fixed-Huffman blocks, with its header and Adler-32
// checked.
inline Inflated Inflate(const Bytes& zlib) {
    EXPECT_EQ(zlib.at(0) & 0x0F, 8) << "deflate";
    // The first two bytes, read as one big-endian number, must divide by 31: 78 01 is 30721 = 31 *
    // 991.
    EXPECT_EQ((zlib.at(0) * 256 + zlib.at(1)) % 31, 0) << "zlib header check";
    EXPECT_EQ(zlib.at(1) & 0x20, 0) << "no preset dictionary";
    // Shortest length for each length symbol, starting with 257; extra bits read from the stream
    // are added to it. The distance table below works the same way from symbol 0.
    static constexpr int kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                            15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                            67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr int kDistanceBase[30] = {
        1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    Inflated out;
    BitReader in(zlib, 2);
    for (bool last = false; !last;) {
        last = in.Bit() == 1;
        const int type = int(in.Bits(2));
        out.blockTypes.push_back(type);
        if (type == 0) {
            // A stored block's length begins on a byte boundary, so the bits left over after the
            // block type are dropped first.
            in.ToByte();
            const std::uint32_t len = Le(zlib, in.At(), 2);
            // The second length field is the first with its 16 bits inverted, a check that the
            // reader is in the right place.
            EXPECT_EQ(Le(zlib, in.At() + 2, 2), ~len & 0xFFFF) << "NLEN";
            const std::size_t from = in.At() + 4;
            if (from + len > zlib.size()) {
                throw std::out_of_range("stored block runs past the stream");
            }
            out.data.insert(out.data.end(), zlib.begin() + std::ptrdiff_t(from),
                            zlib.begin() + std::ptrdiff_t(from + len));
            in.Skip(4 + len);
            continue;
        }
        // Types other than stored and fixed end the reading with a recorded failure. The data so
        // far is returned, and the trailing checksum is not looked at.
        if (type != 1) {
            ADD_FAILURE() << "block type " << type << " is neither stored nor fixed Huffman";
            return out;
        }
        for (;;) {
            // The fixed codes: 7 bits for 256-279, 8 for 0-143 and 280-287, 9 for 144-255.
            std::uint32_t code = in.Code(7);
            int symbol = 0;
            // Codes are told apart by value as bits are added. The 7-bit codes are 0x00 to 0x17,
            // so anything higher must be a longer code and takes another bit.
            if (code <= 0x17) {
                symbol = 256 + int(code);
            } else {
                code = (code << 1) | std::uint32_t(in.Bit());
                // After eight bits, 0x30 to 0xBF are the literals 0 to 143: the letter A, 65, has
                // the code 0x71. 0xC0 to 0xC7 are the symbols 280 to 287.
                if (code >= 0x30 && code <= 0xBF) {
                    symbol = int(code) - 0x30;
                } else if (code >= 0xC0 && code <= 0xC7) {
                    symbol = 280 + int(code) - 0xC0;
                } else {
                    code = (code << 1) | std::uint32_t(in.Bit());
                    // What is left has nine bits and runs from 0x190 to 0x1FF, the literals 144 to
                    // 255.
                    symbol = 144 + int(code) - 0x190;
                }
            }
            if (symbol < 256) {
                out.data.push_back(std::uint8_t(symbol));
                continue;
            }
            if (symbol == 256) {
                break;
            }
            const int l = symbol - 257;
            // The fixed codes can also spell the symbols 286 and 287, which have no length; they
            // would index past the table.
            if (l >= 29) {
                ADD_FAILURE() << "length symbol " << symbol;
                return out;
            }
            // The number of extra bits grows by one every four symbols from l = 8. The last
            // symbol, 258 long, has none. For symbol 266, l is 9: one extra bit on a base of 13
            // gives 13 or 14.
            const int lengthExtra = l < 8 || l == 28 ? 0 : (l - 4) / 4;
            const int length = kLengthBase[l] + int(in.Bits(lengthExtra));
            // Fixed distance codes are plain 5-bit numbers, read highest bit first like the other
            // codes. The values 30 and 31 have no distance and are refused below.
            const int d = int(in.Code(5));
            if (d >= 30) {
                ADD_FAILURE() << "distance symbol " << d;
                return out;
            }
            // One more extra bit every two symbols from d = 4. For d = 5 that is one bit on a base
            // of 7, so 7 or 8.
            const int distanceExtra = d < 4 ? 0 : (d - 2) / 2;
            const int distance = kDistanceBase[d] + int(in.Bits(distanceExtra));
            if (std::size_t(distance) > out.data.size()) {
                ADD_FAILURE() << "match reaches before the start";
                return out;
            }
            // Copied one byte at a time, because a match may run into bytes it has just written:
            // distance 1 and length 5 repeats the last byte five times. The size grows with each
            // step, so the source moves along too.
            for (int i = 0; i < length; ++i) {
                out.data.push_back(out.data[out.data.size() - std::size_t(distance)]);
            }
        }
    }
    // The checksum starts on the next whole byte after the last block.
    in.ToByte();
    std::uint32_t s1 = 1;
    std::uint32_t s2 = 0;
    for (const std::uint8_t byte : out.data) {
        // s1 starts at 1, so empty data has the checksum 1. Taking the remainder at every byte
        // keeps both sums far from overflowing.
        s1 = (s1 + byte) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    EXPECT_EQ(Be32(zlib, in.At()), (s2 << 16) | s1) << "Adler-32";
    EXPECT_EQ(in.At() + 4, zlib.size());
    return out;
}

struct Png {
    Image image;
    std::vector<int> blockTypes; // of its deflate stream
};

// Reads an 8-bit RGB PNG with unfiltered rows, checking every checksum.
inline Png DecodePng(const Bytes& b) {
    const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(b.size() >= 8 && std::equal(signature.begin(), signature.end(), b.begin()));
    int width = 0;
    int height = 0;
    Bytes zlib;
    std::size_t at = 8;
    std::string type;
    // type is empty at first, so at least one chunk is read. A file without IEND runs into the
    // bounds check of Be32 and throws instead of looping on.
    while (type != "IEND") {
        const std::uint32_t length = Be32(b, at);
        // The stated length covers the data only; the other 12 bytes are the length itself, the
        // type and the CRC.
        if (at + 12 + length > b.size()) {
            throw std::out_of_range("PNG chunk runs past the file");
        }
        // Type and data together, because the CRC covers both but not the length field.
        const Bytes typed(b.begin() + std::ptrdiff_t(at + 4),
                          b.begin() + std::ptrdiff_t(at + 8 + length));
        type.assign(typed.begin(), typed.begin() + 4);
        EXPECT_EQ(Be32(b, at + 8 + length), BitwiseCrc32(typed)) << type << " CRC";
        if (type == "IHDR") {
            width = int(Be32(b, at + 8));
            height = int(Be32(b, at + 12));
            EXPECT_EQ(Le(b, at + 16, 1), 8u) << "bit depth";
            EXPECT_EQ(Le(b, at + 17, 1), 2u) << "colour type RGB";
            EXPECT_EQ(Le(b, at + 20, 1), 0u) << "interlace";
        } else if (type == "IDAT") {
            // The image data may be split over several IDAT chunks that form one zlib stream, so
            // the parts are joined here, without their 4 type bytes, and inflated after the loop.
            zlib.insert(zlib.end(), typed.begin() + 4, typed.end());
        }
        at += 12 + length;
    }
    EXPECT_EQ(at, b.size());

    const Inflated raw = Inflate(zlib);
    Png png{Image(width, height), raw.blockTypes};
    // Each row has one filter byte before its pixels: an image 2 wide and 3 high needs 3 * (1 + 6)
    // = 21 bytes.
    EXPECT_EQ(raw.data.size(), std::size_t(height) * (1 + 3 * std::size_t(width)));
    for (int y = 0; y < height; ++y) {
        const std::size_t row = std::size_t(y) * (1 + 3 * std::size_t(width));
        EXPECT_EQ(raw.data.at(row), 0) << "filter of row " << y;
        for (int x = 0; x < width; ++x) {
            const std::size_t p = row + 1 + 3 * std::size_t(x);
            // at() is used so that data shorter than the header promises throws, after the size
            // check above has already recorded the failure.
            png.image.At(x, y) = {raw.data.at(p), raw.data.at(p + 1), raw.data.at(p + 2)};
        }
    }
    return png;
}

// One image with its directory fields. For a PNG image, dib and andMask keep their empty defaults.
struct IconEntry {
    int width = 0; // 256 where the directory says 0
    int height = 0;
    int colours = 0;
    int bits = 0;
    bool png = false;
    Bytes bytes;   // the image's own bytes
    Image image;   // decoded
    Dib dib;       // for a bitmap image
    Bytes andMask; // for a bitmap image
};

inline std::vector<IconEntry> DecodeIco(const Bytes& b) {
    EXPECT_EQ(Le(b, 0, 2), 0u);
    EXPECT_EQ(Le(b, 2, 2), 1u) << "type: icon";
    const int count = int(Le(b, 4, 2));
    std::vector<IconEntry> entries;
    // The first image must follow the 6-byte header and the 16-byte directory entries directly:
    // with 2 images, at 38. Each image then moves the mark on, and at the end it must equal the
    // file's size.
    std::size_t expectedOffset = 6 + 16 * std::size_t(count);
    for (int i = 0; i < count; ++i) {
        const std::size_t at = 6 + 16 * std::size_t(i);
        IconEntry entry;
        // The directory has one byte per dimension, which cannot hold 256, so 0 stands for it.
        entry.width = Le(b, at, 1) == 0 ? 256 : int(Le(b, at, 1));
        entry.height = Le(b, at + 1, 1) == 0 ? 256 : int(Le(b, at + 1, 1));
        entry.colours = int(Le(b, at + 2, 1));
        EXPECT_EQ(Le(b, at + 3, 1), 0u) << "reserved";
        EXPECT_EQ(Le(b, at + 4, 2), 1u) << "planes";
        entry.bits = int(Le(b, at + 6, 2));
        const std::uint32_t size = Le(b, at + 8, 4);
        const std::uint32_t offset = Le(b, at + 12, 4);
        EXPECT_EQ(offset, expectedOffset) << "images follow one another";
        expectedOffset = std::size_t(offset) + size;
        // Checked before the copy below, whose iterators would otherwise point past the end of the
        // vector.
        if (std::size_t(offset) + size > b.size()) {
            throw std::out_of_range("icon image runs past the file");
        }
        entry.bytes.assign(b.begin() + std::ptrdiff_t(offset),
                           b.begin() + std::ptrdiff_t(offset + size));
        // The image's own first bytes decide how it is read; a bitmap image starts with its header
        // size, 40, so the two cannot be confused.
        entry.png = entry.bytes.size() >= 4 && entry.bytes[0] == 0x89 && entry.bytes[1] == 'P';
        if (entry.png) {
            entry.image = DecodePng(entry.bytes).image;
        } else {
            entry.dib = ReadDib(entry.bytes, 0, 2);
            entry.image = entry.dib.image;
            EXPECT_EQ(entry.dib.height, 2 * entry.height);
            EXPECT_EQ(entry.dib.bits, entry.bits);
            // The directory's colour count must match the palette read, which means 0 for 24 and
            // 32 bits.
            EXPECT_EQ(std::size_t(entry.colours), entry.dib.palette.size()) << "colour count";
            // Everything after the colour rows is taken as the mask. Its length is checked only
            // through the size test below, which counts colour rows and mask together.
            entry.andMask.assign(entry.bytes.begin() +
                                     std::ptrdiff_t(std::min(entry.dib.end, entry.bytes.size())),
                                 entry.bytes.end());
            EXPECT_EQ(entry.dib.imageSize,
                      entry.dib.end - 40 - 4 * entry.dib.palette.size() + entry.andMask.size())
                << "biSizeImage";
        }
        EXPECT_EQ(entry.image.width, entry.width);
        EXPECT_EQ(entry.image.height, entry.height);
        entries.push_back(std::move(entry));
    }
    EXPECT_EQ(expectedOffset, b.size());
    return entries;
}

// FIPS 180-4, written out for the tests.
inline std::string Sha256(const Bytes& message) {
    static constexpr std::array<std::uint32_t, 64> k = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
        0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
        0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
        0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
        0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
        0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
        0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
        0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
        0xc67178f2};
    std::array<std::uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    Bytes data = message;
    // Padding: one byte 0x80, zeros up to 56 past a multiple of 64, then the length in 8 bytes. A
    // message of 3 bytes fills one block; one of 56 bytes no longer has room for the length and
    // takes two.
    data.push_back(0x80);
    while (data.size() % 64 != 56) {
        data.push_back(0);
    }
    // Taken from the message and not from data, which already includes padding; it is written
    // highest byte first.
    const std::uint64_t bits = std::uint64_t(message.size()) * 8;
    for (int shift = 56; shift >= 0; shift -= 8) {
        data.push_back(std::uint8_t(bits >> shift));
    }
    // Both shifts must stay between 1 and 31, since shifting a 32-bit value by 32 is undefined;
    // the calls below use 2 to 25.
    const auto rotr = [](std::uint32_t v, int n) { return (v >> n) | (v << (32 - n)); };
    for (std::size_t block = 0; block < data.size(); block += 64) {
        std::array<std::uint32_t, 64> w{};
        for (std::size_t i = 0; i < 16; ++i) {
            w[i] = Be32(data, block + 4 * i);
        }
        for (std::size_t i = 16; i < 64; ++i) {
            const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            // Additions wrap at 32 bits, as the algorithm requires; the unsigned type makes that
            // well defined.
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::array<std::uint32_t, 8> v = h;
        for (std::size_t i = 0; i < 64; ++i) {
            const std::uint32_t s1 = rotr(v[4], 6) ^ rotr(v[4], 11) ^ rotr(v[4], 25);
            const std::uint32_t ch = (v[4] & v[5]) ^ (~v[4] & v[6]);
            const std::uint32_t t1 = v[7] + s1 + ch + k[i] + w[i];
            const std::uint32_t s0 = rotr(v[0], 2) ^ rotr(v[0], 13) ^ rotr(v[0], 22);
            const std::uint32_t maj = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
            const std::uint32_t t2 = s0 + maj;
            // The new array is built completely from the old values before it replaces them, so no
            // entry sees another's update.
            v = {t1 + t2, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
        }
        for (std::size_t i = 0; i < 8; ++i) {
            // The block's result is added to the running hash, not stored over it, so every
            // earlier block still counts.
            h[i] += v[i];
        }
    }
    std::string hex;
    for (const std::uint32_t word : h) {
        char part[9];
        // Eight digits with leading zeros keep the result at 64 characters; the ninth place in
        // part is for the terminating zero.
        std::snprintf(part, sizeof part, "%08x", unsigned(word));
        hex += part;
    }
    return hex;
}

// Returns a reference into files, so the list must outlive it. The first file with the name wins,
// and an unknown name throws instead of returning empty bytes.
inline const Bytes& FileBytes(const std::vector<PictureFile>& files, const std::string& name) {
    for (const auto& file : files) {
        if (file.name == name) {
            return file.bytes;
        }
    }
    throw std::invalid_argument("no picture file named " + name);
}

// The files drawn at scale 1, once for all tests.
inline const std::vector<PictureFile>& Files() {
    // Made on the first call and kept until the program ends, so references from the one-argument
    // FileBytes stay valid through all tests. The list is shared, hence const.
    static const auto files = GeneratePictureFiles();
    return files;
}

inline const Bytes& FileBytes(const std::string& name) {
    return FileBytes(Files(), name);
}

inline Bytes ReadFile(const std::string& path) {
    // Binary mode keeps line ends as they are; translated bytes would change the length and the
    // hash on Windows.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    // Reads to the end of the file; an empty file gives empty bytes, while one that cannot be
    // opened has already thrown.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

constexpr Rgb kBlack{0, 0, 0};

// A plain, unweighted sum of the channels, from 0 for black to 765 for 255, 255, 255. It is good
// for comparing colours, not for measuring how bright they look.
inline int Brightness(Rgb c) {
    return c.r + c.g + c.b;
}

} // namespace vornak::pictures::testing
