#include "pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using vornak::pictures::Image;
using vornak::pictures::Rgb;
using vornak::pictures::Sphere;
using Bytes = std::vector<std::uint8_t>;

// Written out here rather than taken from the library, so a wrong entry there cannot hide.
const std::vector<Rgb> kStandardVga = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
constexpr Rgb kBlack{0, 0, 0};

// ---------------------------------------------------------------------------------------------
// Minimal readers for what the encoders write, independent of the encoders' own code.

std::uint32_t Le(const Bytes& b, std::size_t at, int size) {
    if (at + std::size_t(size) > b.size()) {
        throw std::out_of_range("read past the end of the file");
    }
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) {
        v = (v << 8) | b[at + std::size_t(i)];
    }
    return v;
}

std::uint32_t Be32(const Bytes& b, std::size_t at) {
    return (Le(b, at, 1) << 24) | (Le(b, at + 1, 1) << 16) | (Le(b, at + 2, 1) << 8) |
           Le(b, at + 3, 1);
}

struct Dib {
    int width = 0;
    int height = 0; // as the header states it
    int bits = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t coloursUsed = 0;
    std::vector<Rgb> palette;
    std::vector<int> indices; // per pixel, top row first; empty for 24 bits
    Image image;
    std::size_t end = 0; // just past the colour rows
};

// A BITMAPINFOHEADER at `at`, its palette and its bottom-up rows; icons store twice the height.
Dib ReadDib(const Bytes& b, std::size_t at, int heightDivisor) {
    Dib dib;
    EXPECT_EQ(Le(b, at, 4), 40u);
    dib.width = int(Le(b, at + 4, 4));
    dib.height = int(Le(b, at + 8, 4));
    EXPECT_EQ(Le(b, at + 12, 2), 1u) << "planes";
    dib.bits = int(Le(b, at + 14, 2));
    EXPECT_EQ(Le(b, at + 16, 4), 0u) << "compression";
    dib.imageSize = Le(b, at + 20, 4);
    dib.coloursUsed = Le(b, at + 32, 4);
    const std::size_t paletteSize = dib.bits > 8           ? 0
                                    : dib.coloursUsed != 0 ? dib.coloursUsed
                                                           : std::size_t(1) << dib.bits;
    for (std::size_t i = 0; i < paletteSize; ++i) {
        const std::size_t entry = at + 40 + 4 * i;
        dib.palette.push_back({std::uint8_t(Le(b, entry + 2, 1)), std::uint8_t(Le(b, entry + 1, 1)),
                               std::uint8_t(Le(b, entry, 1))});
    }
    const int rows = dib.height / heightDivisor;
    const std::size_t pixels = at + 40 + 4 * paletteSize;
    const std::size_t stride = (std::size_t(dib.width * dib.bits) + 31) / 32 * 4;
    dib.image = Image(dib.width, rows);
    for (int y = 0; y < rows; ++y) {
        const std::size_t row = pixels + std::size_t(rows - 1 - y) * stride;
        for (int x = 0; x < dib.width; ++x) {
            if (dib.bits == 24) {
                dib.image.At(x, y) = {std::uint8_t(Le(b, row + 3 * x + 2, 1)),
                                      std::uint8_t(Le(b, row + 3 * x + 1, 1)),
                                      std::uint8_t(Le(b, row + 3 * x, 1))};
                continue;
            }
            const std::uint32_t byte = Le(b, row + std::size_t(dib.bits == 8 ? x : x / 2), 1);
            const int index = int(dib.bits == 8 ? byte : x % 2 == 0 ? byte >> 4 : byte & 15);
            dib.indices.push_back(index);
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

Dib DecodeBmp(const Bytes& b) {
    EXPECT_EQ(Le(b, 0, 2), 0x4D42u) << "BM signature";
    EXPECT_EQ(Le(b, 2, 4), b.size()) << "bfSize";
    Dib dib = ReadDib(b, 14, 1);
    EXPECT_EQ(Le(b, 10, 4), 14 + 40 + 4 * dib.palette.size()) << "bfOffBits";
    EXPECT_EQ(dib.end, b.size());
    EXPECT_EQ(dib.imageSize, dib.end - Le(b, 10, 4)) << "biSizeImage";
    return dib;
}

struct Icon {
    Dib dib;
    Bytes andMask;
};

Icon DecodeIco(const Bytes& b) {
    EXPECT_EQ(Le(b, 0, 2), 0u);
    EXPECT_EQ(Le(b, 2, 2), 1u) << "type: icon";
    EXPECT_EQ(Le(b, 4, 2), 1u) << "image count";
    const std::uint32_t size = Le(b, 14, 4);
    const std::uint32_t offset = Le(b, 18, 4);
    EXPECT_EQ(offset, 22u);
    EXPECT_EQ(std::size_t(offset) + size, b.size());
    Icon icon{ReadDib(b, offset, 2), {}};
    EXPECT_EQ(Le(b, 6, 1), std::uint32_t(icon.dib.width));
    EXPECT_EQ(Le(b, 7, 1), std::uint32_t(icon.dib.height / 2));
    EXPECT_EQ(Le(b, 8, 1), icon.dib.palette.size()) << "colour count";
    EXPECT_EQ(Le(b, 10, 2), 1u) << "planes";
    EXPECT_EQ(Le(b, 12, 2), std::uint32_t(icon.dib.bits));
    icon.andMask.assign(b.begin() + std::ptrdiff_t(std::min(icon.dib.end, b.size())), b.end());
    return icon;
}

std::uint32_t BitwiseCrc32(const Bytes& data) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (const std::uint8_t byte : data) {
        c ^= byte;
        for (int k = 0; k < 8; ++k) {
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
    }
    return ~c;
}

// Reads an 8-bit RGB PNG whose zlib stream holds stored blocks only, checking every checksum.
Image DecodePng(const Bytes& b) {
    const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), b.begin()));
    int width = 0;
    int height = 0;
    Bytes zlib;
    std::size_t at = 8;
    std::string type;
    while (type != "IEND") {
        const std::uint32_t length = Be32(b, at);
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
            zlib.insert(zlib.end(), typed.begin() + 4, typed.end());
        }
        at += 12 + length;
    }
    EXPECT_EQ(at, b.size());

    EXPECT_EQ(zlib.at(0) & 0x0F, 8) << "deflate";
    EXPECT_EQ((zlib.at(0) * 256 + zlib.at(1)) % 31, 0) << "zlib header check";
    Bytes raw;
    std::size_t pos = 2;
    for (bool last = false; !last;) {
        last = zlib.at(pos) & 1;
        EXPECT_EQ(zlib.at(pos) >> 1, 0) << "stored block";
        const std::uint32_t len = Le(zlib, pos + 1, 2);
        EXPECT_EQ(Le(zlib, pos + 3, 2), ~len & 0xFFFF) << "NLEN";
        raw.insert(raw.end(), zlib.begin() + std::ptrdiff_t(pos + 5),
                   zlib.begin() + std::ptrdiff_t(pos + 5 + len));
        pos += 5 + len;
    }
    std::uint32_t s1 = 1;
    std::uint32_t s2 = 0;
    for (const std::uint8_t byte : raw) {
        s1 = (s1 + byte) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    EXPECT_EQ(Be32(zlib, pos), (s2 << 16) | s1) << "Adler-32";
    EXPECT_EQ(pos + 4, zlib.size());

    Image image(width, height);
    EXPECT_EQ(raw.size(), std::size_t(height) * (1 + 3 * std::size_t(width)));
    for (int y = 0; y < height; ++y) {
        const std::size_t row = std::size_t(y) * (1 + 3 * std::size_t(width));
        EXPECT_EQ(raw.at(row), 0) << "filter of row " << y;
        for (int x = 0; x < width; ++x) {
            const std::size_t p = row + 1 + 3 * std::size_t(x);
            image.At(x, y) = {raw.at(p), raw.at(p + 1), raw.at(p + 2)};
        }
    }
    return image;
}

const Bytes& FileBytes(const std::string& name) {
    static const auto files = vornak::pictures::GeneratePictureFiles();
    for (const auto& file : files) {
        if (file.name == name) {
            return file.bytes;
        }
    }
    throw std::invalid_argument("no picture file named " + name);
}

std::string Demo(int i) {
    return "jump" + std::to_string(i) + ".bmp";
}

// ---------------------------------------------------------------------------------------------

struct ExpectedFile {
    std::string name;
    int width;
    int height;
    int bits;
    std::function<Image()> draw;
};

const std::vector<ExpectedFile>& ExpectedFiles() {
    using namespace vornak::pictures;
    const auto demo = [](const char* text) {
        return [=] { return DrawDemoButton(text, Sphere::Teal); };
    };
    static const std::vector<ExpectedFile> files = {
        {"icon.ico", 32, 32, 4, DrawIcon},
        {"icon.bmp", 32, 32, 4, DrawIcon},
        {"icon.png", 32, 32, 24, DrawIcon},
        {"close.bmp", 15, 15, 24, DrawClose},
        {"minimise.bmp", 17, 15, 24, DrawMinimise},
        {"jump1.bmp", 130, 43, 8, demo("Q2DM1")},
        {"jump2.bmp", 130, 43, 8, demo("Q2DM2")},
        {"jump3.bmp", 130, 43, 8, demo("Q2DM3")},
        {"jump4.bmp", 130, 43, 8, demo("Q2DM4")},
        {"jump5.bmp", 130, 43, 8, demo("Q2DM5")},
        {"jump6.bmp", 130, 43, 8, demo("Q2DM6")},
        {"jump7.bmp", 130, 43, 8, demo("Q2DM7")},
        {"jump8.bmp", 130, 43, 8, demo("Q2DM8")},
        {"jump9.bmp", 130, 43, 8, demo("MATCH1")},
        {"exit.bmp", 130, 43, 8, [] { return DrawDemoButton("EXIT", Sphere::Red); }},
    };
    return files;
}

TEST(PictureFiles, AreTheExpectedFilesAndDecodeToTheDrawnPictures) {
    const auto files = vornak::pictures::GeneratePictureFiles();
    ASSERT_EQ(files.size(), ExpectedFiles().size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const ExpectedFile& expected = ExpectedFiles()[i];
        SCOPED_TRACE(expected.name);
        ASSERT_EQ(files[i].name, expected.name);
        Image decoded;
        int bits = 24;
        if (expected.name.ends_with(".png")) {
            decoded = DecodePng(files[i].bytes);
        } else if (expected.name.ends_with(".ico")) {
            const Icon icon = DecodeIco(files[i].bytes);
            EXPECT_EQ(icon.dib.height, 2 * expected.height);
            decoded = icon.dib.image;
            bits = icon.dib.bits;
        } else {
            const Dib dib = DecodeBmp(files[i].bytes);
            EXPECT_EQ(dib.height, expected.height);
            decoded = dib.image;
            bits = dib.bits;
        }
        EXPECT_EQ(decoded.width, expected.width);
        EXPECT_EQ(decoded.height, expected.height);
        EXPECT_EQ(bits, expected.bits);
        EXPECT_TRUE(decoded == expected.draw());
    }
}

TEST(PictureFiles, AreTheSameBytesEveryTime) {
    const auto first = vornak::pictures::GeneratePictureFiles();
    const auto second = vornak::pictures::GeneratePictureFiles();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].bytes, second[i].bytes) << first[i].name;
    }
}

TEST(Icon, UsesOnlyBlackGreyAndSilverOfTheStandardPaletteAndNoTransparency) {
    const Icon icon = DecodeIco(FileBytes("icon.ico"));
    const Dib bmp = DecodeBmp(FileBytes("icon.bmp"));
    for (const Dib* dib : {&icon.dib, &bmp}) {
        EXPECT_EQ(dib->coloursUsed, 16u);
        EXPECT_EQ(dib->palette, kStandardVga);
        const std::set<int> used(dib->indices.begin(), dib->indices.end());
        EXPECT_EQ(used, (std::set<int>{0, 7, 8})); // black, silver, grey: each of them drawn
    }
    EXPECT_EQ(icon.dib.imageSize, 32 * 16 + icon.andMask.size());
    EXPECT_EQ(icon.andMask, Bytes(32 * 4, 0));
}

TEST(DemoButtons, EachCarriesExactlyItsOwnColoursAsPalette) {
    for (const std::string& name : {Demo(1), Demo(2), Demo(3), Demo(4), Demo(5), Demo(6), Demo(7),
                                    Demo(8), Demo(9), std::string("exit.bmp")}) {
        SCOPED_TRACE(name);
        const Dib dib = DecodeBmp(FileBytes(name));
        EXPECT_LE(dib.palette.size(), 256u);
        EXPECT_EQ(dib.coloursUsed, dib.palette.size());
        const std::set<Rgb> entries(dib.palette.begin(), dib.palette.end());
        EXPECT_EQ(entries.size(), dib.palette.size()) << "duplicate palette entries";
        const std::set<Rgb> used(dib.image.pixels.begin(), dib.image.pixels.end());
        EXPECT_EQ(used, entries) << "palette entries no pixel uses";
    }
}

TEST(DemoButtons, ShareTheFrameAndDifferInTheirText) {
    const vornak::pictures::Rect text = vornak::pictures::DemoButtonTextArea();
    std::vector<Image> demos;
    for (int i = 1; i <= 9; ++i) {
        demos.push_back(DecodeBmp(FileBytes(Demo(i))).image);
    }
    const auto textPixels = [&](const Image& image) {
        std::vector<Rgb> inside;
        for (int y = text.y; y < text.y + text.height; ++y) {
            for (int x = text.x; x < text.x + text.width; ++x) {
                inside.push_back(image.At(x, y));
            }
        }
        return inside;
    };
    std::set<std::vector<Rgb>> texts;
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(Demo(i + 1));
        int framePixelsDiffering = 0;
        for (int y = 0; y < demos[i].height; ++y) {
            for (int x = 0; x < demos[i].width; ++x) {
                framePixelsDiffering +=
                    !text.Contains(x, y) && demos[i].At(x, y) != demos[0].At(x, y);
            }
        }
        EXPECT_EQ(framePixelsDiffering, 0);
        const auto inside = textPixels(demos[i]);
        EXPECT_NE(std::find(inside.begin(), inside.end(), Rgb{138, 139, 170}), inside.end())
            << "no letter face in the text area";
        texts.insert(inside);
    }
    EXPECT_EQ(texts.size(), 9u);

    // The text area lies between the bosses, clear of everything else in the frame.
    const Image blank = vornak::pictures::DrawDemoButton("", Sphere::Teal);
    const auto blankText = textPixels(blank);
    EXPECT_EQ(std::set<Rgb>(blankText.begin(), blankText.end()).size(), 1u);
}

TEST(DemoButtons, ExitDiffersFromTheDemosOutsideItsTextOnlyInTheSpheres) {
    const Image demo = DecodeBmp(FileBytes(Demo(1))).image;
    const Image exit = DecodeBmp(FileBytes("exit.bmp")).image;
    const vornak::pictures::Rect text = vornak::pictures::DemoButtonTextArea();
    const auto spheres = vornak::pictures::DemoButtonSpheres();
    int differing = 0;
    for (int y = 0; y < demo.height; ++y) {
        for (int x = 0; x < demo.width; ++x) {
            if (text.Contains(x, y) || demo.At(x, y) == exit.At(x, y)) {
                continue;
            }
            ++differing;
            const bool inSphere = std::any_of(spheres.begin(), spheres.end(), [&](const auto& s) {
                const double dx = x + 0.5 - s.cx;
                const double dy = y + 0.5 - s.cy;
                return dx * dx + dy * dy <= (s.radius + 1) * (s.radius + 1);
            });
            EXPECT_TRUE(inSphere) << "pixel " << x << "," << y;
        }
    }
    EXPECT_GT(differing, 50);
    for (const auto& s : spheres) {
        // Just below the highlight, the glass shows its own colour.
        const Rgb teal = demo.At(int(s.cx), int(s.cy) + 2);
        const Rgb red = exit.At(int(s.cx), int(s.cy) + 2);
        EXPECT_TRUE(teal.g > teal.r + 60 && teal.b > teal.r + 60);
        EXPECT_TRUE(red.r > red.g + 60 && red.r > red.b + 60);
    }
}

int Brightness(Rgb c) {
    return c.r + c.g + c.b;
}

TEST(Minimise, TriangleHangsFromALitFullWidthRowThreeToATipAtColumnEightOfRowEleven) {
    const Image image = DecodeBmp(FileBytes("minimise.bmp")).image;
    for (int y = 0; y < image.height; ++y) {
        // Row 3 spans every column; each row below loses one pixel per side.
        const int first = y >= 3 && y <= 11 ? y - 3 : image.width;
        const int last = 16 - (y - 3);
        for (int x = 0; x < image.width; ++x) {
            EXPECT_EQ(image.At(x, y) != kBlack, x >= first && x <= last) << x << "," << y;
        }
    }
    for (int x = 0; x < image.width; ++x) {
        EXPECT_GT(Brightness(image.At(x, 3)), Brightness(image.At(8, 6))) << "column " << x;
    }
}

TEST(Close, IsAnXThirteenPixelsAcrossLitAlongItsUpperLeftEdges) {
    const Image image = DecodeBmp(FileBytes("close.bmp")).image;
    int left = image.width, right = -1, top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.At(x, y) != kBlack) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_EQ(right - left + 1, 13);
    EXPECT_EQ(bottom - top + 1, 13);
    // Drawn at the centre and the four tips, empty midway along each side.
    struct Probe {
        int x;
        int y;
        bool drawn;
    };
    const Probe probes[] = {{7, 7, true},   {1, 1, true},   {13, 1, true},
                            {1, 13, true},  {13, 13, true}, {7, 1, false},
                            {7, 13, false}, {1, 7, false},  {13, 7, false}};
    for (const Probe& p : probes) {
        EXPECT_EQ(image.At(p.x, p.y) != kBlack, p.drawn) << p.x << "," << p.y;
    }
    // Across the rising bar, from its upper-left edge to its lower-right edge.
    EXPECT_GT(Brightness(image.At(3, 9)), Brightness(image.At(6, 9)));
}

// ---------------------------------------------------------------------------------------------

Image Pattern(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.At(x, y) = kStandardVga[std::size_t(x * 7 + y * 3) % 16];
        }
    }
    return image;
}

TEST(Encoders, RoundTripEveryRowPadding) {
    // Widths 1 to 4 cover every padding of 4-, 8- and 24-bit rows; 230 x 100 needs two stored
    // deflate blocks.
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 3}, {3, 2}, {4, 5}, {230, 100}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const Image image = Pattern(width, height);
        EXPECT_TRUE(DecodeBmp(vornak::pictures::EncodeBmp24(image)).image == image);
        EXPECT_TRUE(DecodeBmp(vornak::pictures::EncodeBmp8(image)).image == image);
        EXPECT_TRUE(DecodeBmp(vornak::pictures::EncodeBmp4(image)).image == image);
        EXPECT_TRUE(DecodePng(vornak::pictures::EncodePng(image)) == image);
        if (width <= 256 && height <= 256) {
            EXPECT_TRUE(DecodeIco(vornak::pictures::EncodeIco4(image)).dib.image == image);
        }
    }
}

TEST(Encoders, RefuseColoursTheirPaletteCannotHold) {
    Image full(16, 16);
    for (int i = 0; i < 256; ++i) {
        full.pixels[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(255 - i), 7};
    }
    EXPECT_EQ(DecodeBmp(vornak::pictures::EncodeBmp8(full)).palette.size(), 256u);
    Image tooMany = full;
    tooMany.pixels.push_back({1, 2, 3});
    tooMany.height = 1;
    tooMany.width = 257;
    EXPECT_THROW(vornak::pictures::EncodeBmp8(tooMany), std::length_error);

    Image offPalette = Pattern(3, 3);
    offPalette.At(1, 2) = {192, 192, 191};
    EXPECT_THROW(vornak::pictures::EncodeBmp4(offPalette), std::invalid_argument);
    EXPECT_THROW(vornak::pictures::EncodeIco4(offPalette), std::invalid_argument);
}

TEST(DemoButtons, RefuseTextTheyCannotShow) {
    for (const char* text : {"Q2DM!", "q2dm1", "MATCH1MATCH1"}) {
        EXPECT_THROW(vornak::pictures::DrawDemoButton(text, Sphere::Teal), std::invalid_argument)
            << text;
    }
}

} // namespace
