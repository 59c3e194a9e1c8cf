// SPDX-License-Identifier: MIT
// The program's icon at every size: as drawn, in the Windows icon file, in the hicolor PNGs and the
// SVG, and in the files the build wrote.

#include "PictureReaders.h"
#include "pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vornak::pictures;
using namespace vornak::pictures::testing;

// Grey is the shaded side of each bar and silver the lit side. The SVG test spells the same two as
// #808080 and #c0c0c0, so a change of shade has to be made in both places.
const Rgb kGrey{128, 128, 128};
const Rgb kSilver{192, 192, 192};

// Every size the icon is drawn at: the Windows sizes and the hicolor ones.
const int kAllSizes[] = {16, 20, 22, 24, 32, 40, 48, 64, 128, 256};

std::string Trace(int size) {
    return "size " + std::to_string(size);
}

// Runs of one colour along row y, from x0 to x1.
std::vector<std::pair<Rgb, int>> Runs(const Image& image, int y, int x0, int x1) {
    std::vector<std::pair<Rgb, int>> runs;
    for (int x = x0; x < x1; ++x) {
        // The first pixel opens a run, and so does each change of colour. The new run starts at
        // length 0 because the increment below counts this pixel too: black, black, silver gives
        // {black, 2}, {silver, 1}. An empty span gives no runs.
        if (runs.empty() || runs.back().first != image.At(x, y)) {
            runs.push_back({image.At(x, y), 0});
        }
        ++runs.back().second;
    }
    return runs;
}

// Counts separate silver stretches rather than silver pixels, so a thicker stroke at a larger size
// does not change the result.
int SilverRuns(const Image& image, int y) {
    int count = 0;
    for (const auto& run : Runs(image, y, 0, image.width)) {
        count += run.first == kSilver;
    }
    return count;
}

TEST(IconTest, IsCrispInThreeColoursUpToThirtyTwoPixelsAndSmoothGreysAbove) {
    for (const int size : kAllSizes) {
        SCOPED_TRACE(Trace(size));
        const Image icon = DrawIcon(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        const std::set<Rgb> used(icon.pixels.begin(), icon.pixels.end());
        if (size <= 32) {
            // Equality works both ways: a fourth colour fails, and so does an icon that leaves one
            // of the three out.
            EXPECT_EQ(used, (std::set<Rgb>{kBlack, kGrey, kSilver}));
        } else {
            // Flat drawing has three colours, so more than eight can only come from blending at
            // the edges.
            EXPECT_GT(used.size(), 8u) << "smoothed edges";
            for (const Rgb& c : used) {
                EXPECT_TRUE(c.r == c.g && c.g == c.b) << "a grey between black and silver";
                // Testing red alone is enough, as the line above requires the three channels to be
                // equal. 192 is silver, the brightest colour in the icon.
                EXPECT_LE(c.r, 192);
            }
        }
    }
}

TEST(IconTest, BarsHaveHardEdgesAtEverySize) {
    for (const int size : kAllSizes) {
        SCOPED_TRACE(Trace(size));
        const Image icon = DrawIcon(size);
        // Halfway down, between the ring's sides: each bar a lit and a shaded column straight
        // against the black.
        std::vector<Rgb> colours;
        for (const auto& run : Runs(icon, size / 2, 0, size)) {
            // The run lengths are dropped on purpose. Bars may be one column wide at 16 pixels and
            // many at 256, yet the order of colours has to be the same.
            colours.push_back(run.first);
        }
        // From the black before the first lit column to the black after the last shaded one.
        const auto firstLit = std::find(colours.begin(), colours.end(), kSilver);
        // base() of a reverse iterator points one past the element it found, so the 1 is taken off
        // to land on the last silver run itself.
        const auto lastLit = std::find(colours.rbegin(), colours.rend(), kSilver).base() - 1;
        // The range below reaches one run before the first silver and two after the last. Without
        // this stop it could run outside the vector.
        ASSERT_TRUE(firstLit > colours.begin() && lastLit + 2 < colours.end());
        // With the runs black, silver, grey, black, silver, grey, black, firstLit is at 1 and
        // lastLit at 4, so the range covers 0 up to but not including 7: all seven. A blended
        // column at any edge would add a run and break the match.
        EXPECT_EQ(std::vector<Rgb>(firstLit - 1, lastLit + 3),
                  (std::vector<Rgb>{kBlack, kSilver, kGrey, kBlack, kSilver, kGrey, kBlack}));
    }
}

TEST(IconTest, CarriesTheNameFromThirtyTwoPixelsOnAndLeavesItOutBelow) {
    for (const int size : kAllSizes) {
        SCOPED_TRACE(Trace(size));
        const Image icon = DrawIcon(size);
        int mostRuns = 0;
        for (int y = 0; y < size; ++y) {
            // Keeps the busiest row, so the test need not know at which height the letters sit at
            // each size.
            mostRuns = std::max(mostRuns, SilverRuns(icon, y));
        }
        // Each capital adds at least one silver run to a row that crosses them all, and some add
        // two, as a U does with its two sides. Hence a lower bound here, but an exact count for
        // the sizes without the name.
        if (size >= 32) {
            // Seven capitals, QUAKE II, side by side.
            EXPECT_GE(mostRuns, 7);
        } else {
            EXPECT_EQ(mostRuns, 2) << "the two bars alone";
        }
    }
}

TEST(IconTest, SizesOutsideSixteenToTwoHundredFiftySixAreRefused) {
    // 15 and 257 lie just beyond the two ends of the range; the ends themselves, 16 and 256, are
    // drawn by the tests that go through kAllSizes.
    for (const int size : {0, 15, 257, -32}) {
        EXPECT_THROW(DrawIcon(size), std::invalid_argument) << size;
    }
}

// Takes bytes rather than a name, so that the icon made in memory and the one the build wrote go
// through the same checks. Each entry is compared with a fresh drawing first, then with the
// storage form its size calls for.
void ExpectWindowsIcon(const Bytes& ico) {
    const std::vector<IconEntry> entries = DecodeIco(ico);
    std::vector<int> sizes;
    for (const IconEntry& entry : entries) {
        SCOPED_TRACE(Trace(entry.width));
        sizes.push_back(entry.width);
        EXPECT_EQ(entry.height, entry.width);
        EXPECT_TRUE(entry.image == DrawIcon(entry.width));
        if (entry.width == 256) {
            // Windows reads a 256-pixel image as PNG.
            EXPECT_TRUE(entry.png);
            EXPECT_EQ(entry.bits, 32);
            EXPECT_EQ(entry.colours, 0);
            // The checks below are about the bitmap form with its AND mask, which an entry stored
            // as PNG does not have.
            continue;
        }
        EXPECT_FALSE(entry.png);
        // The AND mask has one bit per pixel, with rows padded to 32 bits. Width 20 gives 51 / 32
        // = 1, so 4 bytes a row; width 40 gives 71 / 32 = 2, so 8 bytes a row and 320 for the
        // whole mask. A zero bit lets the picture's own pixel show.
        const int stride = (entry.width + 31) / 32 * 4;
        EXPECT_EQ(entry.andMask, Bytes(std::size_t(stride * entry.height), 0)) << "opaque";
        // Up to 32 pixels the icon has three flat colours, which fit a 16-colour palette. Above
        // that the smoothed greys do not, and the entry needs full colour.
        if (entry.width <= 32) {
            EXPECT_EQ(entry.bits, 4);
            EXPECT_EQ(entry.colours, 16);
        } else {
            EXPECT_EQ(entry.bits, 32);
            EXPECT_EQ(entry.colours, 0);
            // The set folds all alpha values together, so one pixel that is not fully opaque adds
            // a second element and fails.
            EXPECT_EQ(std::set<int>(entry.dib.alpha.begin(), entry.dib.alpha.end()),
                      std::set<int>{255});
        }
    }
    // Fixes the order of the entries as well as the sizes. 22 and 128 are drawn for the hicolor
    // PNGs but do not belong in this icon.
    EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 256}));
}

TEST(IconTest, TheWindowsIconCarriesEverySizeInTheFormatWindowsExpects) {
    ExpectWindowsIcon(FileBytes("icon.ico"));
}

TEST(IconTest, HicolorPngsAreEachSizeDeflatedWithTheFixedCodes) {
    const int sizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
    for (const int size : sizes) {
        SCOPED_TRACE(Trace(size));
        const Bytes& file = FileBytes("icon-" + std::to_string(size) + ".png");
        const Png png = DecodePng(file);
        EXPECT_TRUE(png.image == DrawIcon(size));
        // Type 1 is a deflate block with the fixed Huffman codes and type 0 a stored one. The list
        // has one element, so the whole picture must also sit in a single block.
        EXPECT_EQ(png.blockTypes, std::vector<int>{1});
        // Mostly black: a small part of the file with stored blocks.
        EXPECT_LT(file.size(), EncodePng(png.image).size() / 4);
    }
    // The original stays as it was, stored.
    EXPECT_EQ(DecodePng(FileBytes("icon.png")).blockTypes, std::vector<int>{0});
}

// ---------------------------------------------------------------------------------------------
// The SVG.

struct Element {
    std::string name;
    std::string text; // the whole tag
    int depth = 0;
};

// The tags of a small XML document, checking that they nest.
std::vector<Element> Elements(const std::string& xml) {
    // A flat list in document order, with a stack of open names to check the nesting. It reads
    // plain tags only: an XML declaration, a comment or a '>' inside an attribute value would be
    // taken for something else.
    std::vector<Element> elements;
    std::vector<std::string> open;
    std::size_t at = 0;
    while ((at = xml.find('<', at)) != std::string::npos) {
        const std::size_t end = xml.find('>', at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "unclosed tag";
            break;
        }
        const std::string tag = xml.substr(at + 1, end - at - 1);
        // Moved on before the end-tag branch, whose continue would otherwise find the same tag
        // again without end.
        at = end + 1;
        if (tag.starts_with('/')) {
            EXPECT_FALSE(open.empty());
            // EXPECT_FALSE records a failure but lets the function go on, so a stray end tag must
            // still be kept away from back() and pop_back().
            if (!open.empty()) {
                EXPECT_EQ(tag.substr(1), open.back());
                open.pop_back();
            }
            continue;
        }
        // The name ends at the first space or slash: "rect x=..." gives "rect" and "g/" gives "g".
        // When neither occurs the search returns npos, and substr then takes the whole tag.
        const std::string name = tag.substr(0, tag.find_first_of(" /"));
        // The depth is read before the name is pushed, so the root gets 0 and its children 1.
        elements.push_back({name, tag, int(open.size())});
        if (!tag.ends_with('/')) {
            open.push_back(name);
        }
    }
    EXPECT_TRUE(open.empty()) << "unclosed elements";
    return elements;
}

// The space before the name and the =" after it make the match exact: "x" is not found inside
// "cx", nor "stroke" in "stroke-width". A missing attribute and an empty one both come back as an
// empty string.
std::string Attribute(const std::string& tag, const std::string& name) {
    const std::string key = " " + name + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t from = at + key.size();
    return tag.substr(from, tag.find('"', from) - from);
}

TEST(IconTest, TheSvgIsTheIconsShapesOnItsThirtyTwoPixelGrid) {
    const Bytes& bytes = FileBytes("icon.svg");
    const std::string svg(bytes.begin(), bytes.end());
    EXPECT_EQ(svg, IconSvg());
    const std::vector<Element> elements = Elements(svg);
    ASSERT_FALSE(elements.empty());
    EXPECT_EQ(elements[0].name, "svg");
    EXPECT_EQ(Attribute(elements[0].text, "viewBox"), "0 0 32 32");
    EXPECT_EQ(Attribute(elements[0].text, "xmlns"), "http://www.w3.org/2000/svg");

    // The letters: the silver strokes, one pixel wide, run through the pixel centres of the
    // icon's silver capitals and no others.
    const Image icon = DrawIcon(32);
    Image letters(32, 32, kBlack);
    // The elements come as a flat list, so the stroke of the last group that set one is remembered
    // and applied to the polylines that follow it.
    std::string stroke;
    int circles = 0;
    std::vector<std::string> bars;
    for (const Element& element : elements) {
        if (element.name == "g" && !Attribute(element.text, "stroke").empty()) {
            stroke = Attribute(element.text, "stroke");
        }
        if (element.name == "circle") {
            ++circles;
            EXPECT_EQ(Attribute(element.text, "cx"), "16");
            EXPECT_EQ(Attribute(element.text, "cy"), "11");
            EXPECT_EQ(Attribute(element.text, "r"), "10");
        }
        // A rect without an x is passed over. The others are noted as position and colour, such as
        // "12:#c0c0c0".
        if (element.name == "rect" && Attribute(element.text, "x") != "") {
            bars.push_back(Attribute(element.text, "x") + ":" + Attribute(element.text, "fill"));
        }
        if (element.name != "polyline" || stroke != "#c0c0c0") {
            continue;
        }
        std::istringstream points(Attribute(element.text, "points"));
        std::vector<std::pair<double, double>> line;
        double x = 0;
        double y = 0;
        char comma = 0;
        // Reads "x,y x,y ...": the extraction skips the spaces between pairs, and the char takes
        // the comma. The loop ends when no full pair is left.
        while (points >> x >> comma >> y) {
            line.push_back({x, y});
        }
        ASSERT_GE(line.size(), 2u);
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const auto [ax, ay] = line[i];
            const auto [bx, by] = line[i + 1];
            for (int py = 0; py < 32; ++py) {
                for (int px = 0; px < 32; ++px) {
                    const double cx = px + 0.5 - ax;
                    const double cy = py + 0.5 - ay;
                    const double dx = bx - ax;
                    const double dy = by - ay;
                    // How far along the segment the nearest point lies, from 0 at a to 1 at b. For
                    // a = (2.5, 26.5), b = (2.5, 30.5) and pixel (2, 28), c is (0, 2), d is (0, 4)
                    // and t is 8 / 16 = 0.5, at distance 0. Pixel (2, 31) would give 1.25, is
                    // clamped to 1 and ends up a full pixel away. Successive points must differ,
                    // as the squared length is the divisor.
                    const double t =
                        std::clamp((cx * dx + cy * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                    // The small tolerance only absorbs rounding; a neighbour beside an upright
                    // stroke is 1 away.
                    if (std::hypot(cx - t * dx, cy - t * dy) < 0.01) {
                        letters.At(px, py) = kSilver;
                    }
                }
            }
        }
    }
    // Only the rows of the name are compared. Higher up the icon has silver bars too, which the
    // letters image does not hold.
    for (int y = 25; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            EXPECT_EQ(letters.At(x, y) == kSilver, icon.At(x, y) == kSilver) << x << "," << y;
        }
    }
    EXPECT_EQ(circles, 1);
    // In document order: each bar has its lit column directly left of its shaded one.
    EXPECT_EQ(bars,
              (std::vector<std::string>{"12:#c0c0c0", "13:#808080", "18:#c0c0c0", "19:#808080"}));
}

// ---------------------------------------------------------------------------------------------
// What the build wrote: the files the program's resource script and the install take.

std::string Built(const std::string& name) {
    // The directory is a macro that the build has to define as a string.
    return std::string(VORNAK_BUILT_PICTURES_DIR) + "/" + name;
}

TEST(BuiltPictures, AreTheFilesTheGeneratorDraws) {
    for (const PictureFile& file : Files()) {
        // Compares what is on disk with what the generator draws now, so a file left over from an
        // earlier drawing fails here.
        EXPECT_TRUE(ReadFile(Built(file.name)) == file.bytes) << file.name;
    }
}

TEST(BuiltPictures, TheIconFileCarriesEveryWindowsSize) {
    ExpectWindowsIcon(ReadFile(Built("icon.ico")));
}

TEST(BuiltPictures, TheHicolorPngsAreTheirSizes) {
    const int sizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
    for (const int size : sizes) {
        SCOPED_TRACE(Trace(size));
        const Bytes file = ReadFile(Built("icon-" + std::to_string(size) + ".png"));
        // The IHDR chunk's width and height, as a viewer reads them.
        EXPECT_EQ(Be32(file, 16), std::uint32_t(size));
        // The width is at 16, after the 8-byte signature and the chunk's 4-byte length and 4-byte
        // type; the height follows it at 20. Both are big-endian.
        EXPECT_EQ(Be32(file, 20), std::uint32_t(size));
        EXPECT_EQ(DecodePng(file).image.width, size);
    }
}

// ---------------------------------------------------------------------------------------------

TEST(IconEncoder, StoresEachImageInTheSmallestFormThatHoldsIt) {
    Image vga(20, 20, kBlack);
    // Pure blue is one of the sixteen standard colours, so this image still fits 4 bits.
    vga.At(3, 4) = {0, 0, 255};
    Image full(40, 30, {1, 2, 3});
    // A single colour outside the sixteen, in the very last pixel, must be enough to move the
    // image to 32 bits. The 40 by 30 shape would also show up a swapped width and height.
    full.At(39, 29) = {200, 100, 50};
    // One flat colour, so it is the size and not the content that makes this entry a PNG.
    Image large(256, 256, {9, 9, 9});
    const std::vector<IconEntry> entries = DecodeIco(EncodeIco({vga, full, large}));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].bits, 4);
    EXPECT_TRUE(entries[0].image == vga);
    EXPECT_EQ(entries[1].bits, 32);
    EXPECT_EQ(entries[1].height, 30);
    EXPECT_TRUE(entries[1].image == full);
    EXPECT_TRUE(entries[2].png);
    EXPECT_TRUE(entries[2].image == large);
    // One pixel too wide, then no pixels at all: both ends of what an icon entry can describe.
    EXPECT_THROW(EncodeIco({Image(257, 16)}), std::invalid_argument);
    EXPECT_THROW(EncodeIco({Image()}), std::invalid_argument);
}

TEST(PngEncoder, CompressesLongRunsAndRepeatedRowsAndReadsBack) {
    // Runs longer than a match, rows that repeat the one above, and noise that matches nothing.
    Image image(300, 120, kBlack);
    // A fixed start value gives the same noise on every run, so the size check below cannot pass
    // one time and fail the next.
    std::uint32_t noise = 12345;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Rows 0 to 39 are all alike, with a red pixel every seventh column. Rows 40 to 79
            // stay black, and the noise fills the rest.
            if (y < 40 && x % 7 == 0) {
                image.At(x, y) = {200, 10, 10};
            } else if (y >= 80) {
                // Unsigned arithmetic wraps at 32 bits, as this generator needs. The colours come
                // from the upper three bytes, because the low bits of such a generator repeat
                // after a short cycle.
                noise = noise * 1103515245u + 12345u;
                image.At(x, y) = {std::uint8_t(noise >> 24), std::uint8_t(noise >> 16),
                                  std::uint8_t(noise >> 8)};
            }
        }
    }
    const Bytes compressed = EncodePng(image, PngDeflate::Compressed);
    const Png png = DecodePng(compressed);
    EXPECT_TRUE(png.image == image);
    // A third of the rows are noise and hardly shrink, so the result cannot fall much below a
    // third of the stored size. Half leaves some room above that.
    EXPECT_LT(compressed.size(), EncodePng(image).size() / 2);
    // The smallest picture there is, with next to nothing to match, must still give a stream that
    // reads back.
    const Png blank = DecodePng(EncodePng(Image(1, 1), PngDeflate::Compressed));
    EXPECT_TRUE(blank.image == Image(1, 1));
}

} // namespace
