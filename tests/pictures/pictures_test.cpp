// SPDX-License-Identifier: MIT
#include "PictureReaders.h"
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

using namespace vornak::pictures::testing;
using vornak::pictures::Image;
using vornak::pictures::Rgb;
using vornak::pictures::Sphere;

// Written out here rather than taken from the library, so a wrong entry there cannot hide.
const std::vector<Rgb> kStandardVga = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

// i runs from 1 to 9, as the names do: Demo(3) is "jump3.bmp".
std::string Demo(int i) {
    return "jump" + std::to_string(i) + ".bmp";
}

// ---------------------------------------------------------------------------------------------

struct ExpectedFile {
    std::string name;
    int width;
    int height;
    int bits;
    // A function rather than a finished image, so that each picture is drawn only when the test
    // compares it.
    std::function<Image()> draw;
};

const std::vector<ExpectedFile>& ExpectedFiles() {
    using namespace vornak::pictures;
    // A function that returns a function. The inner one copies only the pointer, so text has to
    // outlive the table, as the string literals below do.
    const auto demo = [](const char* text) {
        return [=] { return DrawDemoButton(text, Sphere::Teal); };
    };
    const auto icon = [](int size) { return [=] { return DrawIcon(size); }; };
    // Built on the first call and kept. The rows must stand in the order of Files(), because the
    // test pairs the two lists by index.
    static const std::vector<ExpectedFile> files = {
        {"icon.ico", 32, 32, 4, icon(32)}, // its 32-pixel image; the others in IconTest
        {"icon.bmp", 32, 32, 4, icon(32)},
        {"icon.png", 32, 32, 24, icon(32)},
        {"close.bmp", 15, 15, 24, [] { return DrawClose(); }},
        {"minimise.bmp", 17, 15, 24, [] { return DrawMinimise(); }},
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
        {"icon-16.png", 16, 16, 24, icon(16)},
        {"icon-22.png", 22, 22, 24, icon(22)},
        {"icon-24.png", 24, 24, 24, icon(24)},
        {"icon-32.png", 32, 32, 24, icon(32)},
        {"icon-48.png", 48, 48, 24, icon(48)},
        {"icon-64.png", 64, 64, 24, icon(64)},
        {"icon-128.png", 128, 128, 24, icon(128)},
        {"icon-256.png", 256, 256, 24, icon(256)},
    };
    return files;
}

TEST(PictureFiles, AreTheExpectedFilesAndDecodeToTheDrawnPictures) {
    const auto& files = Files();
    // The extra one is the SVG, which has no row in the table. This has to stop the test on a
    // mismatch, or the loop below could index past the end of files.
    ASSERT_EQ(files.size(), ExpectedFiles().size() + 1);
    EXPECT_EQ(files.back().name, "icon.svg"); // in IconTest
    for (std::size_t i = 0; i < ExpectedFiles().size(); ++i) {
        const ExpectedFile& expected = ExpectedFiles()[i];
        SCOPED_TRACE(expected.name);
        ASSERT_EQ(files[i].name, expected.name);
        Image decoded;
        // The PNG branch leaves this as it is, and 24 is also what the table lists for the PNGs.
        // The other two branches replace it with the depth they read.
        int bits = 24;
        if (expected.name.ends_with(".png")) {
            decoded = DecodePng(files[i].bytes).image;
        } else if (expected.name.ends_with(".ico")) {
            // An icon holds several images, so the one of the expected width is picked out. If
            // there is none, decoded stays empty and the width check below fails.
            for (const IconEntry& entry : DecodeIco(files[i].bytes)) {
                if (entry.width == expected.width) {
                    decoded = entry.image;
                    bits = entry.bits;
                }
            }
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

// What a screen at 96 DPI shows stays as it was: the files of the window's pictures are the bytes
// the generator wrote before it could draw at other scales (hashes taken from that build), and so
// is the 32-pixel image in the icon, which used to be the icon's only image.
TEST(PictureFiles, AtScaleOneAreTheBytesOfTheOriginalArt) {
    const std::pair<const char*, const char*> hashes[] = {
        {"close.bmp", "b1e8f02806b711158a4bdc706c6acd5d310a9c95a6a00207b06baed974b86018"},
        {"exit.bmp", "51449637cda5cc391581fde1c40007c73fc8f85a805a6836b2def6a8032e9caf"},
        {"icon.bmp", "4e77505c3c5c88d94d925351e04f3da208e3cd22683302caa182f9ba365fdc65"},
        {"icon.png", "50ccb940a23edfa2c0e1762ca5b0ed3edf27728147c40bf59443669e5de75d6c"},
        {"jump1.bmp", "8aecb5f5c81aabc282e105d514b13457ee7da6f2e7fa11e3b661a7c7de1fb052"},
        {"jump2.bmp", "496b72f61211b7ba721b82f3e712071a9b14dfcaab67fef7aeb5937b17305a54"},
        {"jump3.bmp", "d8754042dfbce5d7a7951b33773669b6b3ce02754bf421cc8d83ccc479836314"},
        {"jump4.bmp", "34666e613a50f16e4393dc486ad2facecc6efd4d837b795b09e0b320ec1f77d5"},
        {"jump5.bmp", "69855e4a89195222d2904e2df5adf4b54b43d0368808eb75804f4a88f97a9e9c"},
        {"jump6.bmp", "4d1fcab24d40559539a835402b61457cbcc0524d6bcf40b1810bbdf435dbc45f"},
        {"jump7.bmp", "82a108d2bc6271180184b40e4f9603549f060e8bcc520cf7b804b46f7aae2d69"},
        {"jump8.bmp", "f7ea082312753f923f90f4cfe06dae21162e69cac5c4a8808cc7b3f85b19399e"},
        {"jump9.bmp", "0719ecf4738dd151c23d9d40987d30d1fcbfa9f6a4e0be35c4453e74c2c10d4e"},
        {"minimise.bmp", "72f8bb2a9427958a7b977b1763a2db571db32eedd3ed770253c741645464f318"},
    };
    for (const auto& [name, hash] : hashes) {
        // The hash covers headers and palette as well as pixels, so a change in the encoder fails
        // here even when the picture looks the same. A deliberate change to the art needs new
        // hashes.
        EXPECT_EQ(Sha256(FileBytes(name)), hash) << name;
    }
    // Counted because the loop would pass without comparing anything if the icon had no 32-pixel
    // image. It also catches a second one.
    int images32 = 0;
    for (const IconEntry& entry : DecodeIco(FileBytes("icon.ico"))) {
        if (entry.width == 32) {
            ++images32;
            // Hashes this entry's own bytes rather than the whole icon, so the other sizes can
            // change without touching this value.
            EXPECT_EQ(Sha256(entry.bytes),
                      "14a68dbbe9e0cf7b084f960615f68859cbf7c660ca86f7ecc24c821f00564a99");
        }
    }
    EXPECT_EQ(images32, 1);
}

TEST(PictureFiles, AreTheSameBytesEveryTime) {
    // Two full runs in one process: a result that depends on leftover state, on an unstable order
    // or on bytes never set would differ between them.
    const auto first = vornak::pictures::GeneratePictureFiles();
    const auto second = vornak::pictures::GeneratePictureFiles();
    // Stops here on a mismatch, as the loop indexes both lists by the size of the first.
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].bytes, second[i].bytes) << first[i].name;
    }
}

TEST(Icon, UsesOnlyBlackGreyAndSilverOfTheStandardPaletteAndNoTransparency) {
    Dib ico;
    Bytes andMask;
    for (const IconEntry& entry : DecodeIco(FileBytes("icon.ico"))) {
        if (entry.width == 32) {
            ico = entry.dib;
            andMask = entry.andMask;
        }
    }
    const Dib bmp = DecodeBmp(FileBytes("icon.bmp"));
    // as_const makes both pointers const Dib*. Without it the list would mix Dib* and const Dib*,
    // and its type could not be deduced.
    for (const Dib* dib : {&std::as_const(ico), &bmp}) {
        EXPECT_EQ(dib->coloursUsed, 16u);
        // Checked before the indices because they mean nothing without it: 0, 7 and 8 are black,
        // silver and grey only in this order of the palette.
        EXPECT_EQ(dib->palette, kStandardVga);
        const std::set<int> used(dib->indices.begin(), dib->indices.end());
        EXPECT_EQ(used, (std::set<int>{0, 7, 8})); // black, silver, grey: each of them drawn
    }
    // A row of 32 pixels at 4 bits is 16 bytes, so the picture takes 512. The mask adds 32 rows of
    // 4 bytes, 128, and the size in the header has to count both: 640.
    EXPECT_EQ(ico.imageSize, 32 * 16 + andMask.size());
    // All bits clear means that every pixel of the icon is drawn.
    EXPECT_EQ(andMask, Bytes(32 * 4, 0));
}

TEST(DemoButtons, EachCarriesExactlyItsOwnColoursAsPalette) {
    for (const std::string& name : {Demo(1), Demo(2), Demo(3), Demo(4), Demo(5), Demo(6), Demo(7),
                                    Demo(8), Demo(9), std::string("exit.bmp")}) {
        SCOPED_TRACE(name);
        const Dib dib = DecodeBmp(FileBytes(name));
        EXPECT_LE(dib.palette.size(), 256u);
        EXPECT_EQ(dib.coloursUsed, dib.palette.size());
        // A set drops repeats, so it is as long as the palette only if no colour is listed twice.
        const std::set<Rgb> entries(dib.palette.begin(), dib.palette.end());
        EXPECT_EQ(entries.size(), dib.palette.size()) << "duplicate palette entries";
        const std::set<Rgb> used(dib.image.pixels.begin(), dib.image.pixels.end());
        // Holds in both directions: no entry goes unused, and no pixel has a colour from outside
        // the palette.
        EXPECT_EQ(used, entries) << "palette entries no pixel uses";
    }
}

// At every scale, drawn afresh for each.
const double kScales[] = {1, 1.25, 1.5, 1.75, 2, 2.5, 3};

TEST(DemoButtons, ShareTheFrameAndDifferInTheirTextAtEveryScale) {
    for (const double scale : kScales) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        // The area depends on the scale, so it is asked for again each time round and is in pixels
        // of the pictures drawn below.
        const vornak::pictures::Rect text = vornak::pictures::DemoButtonTextArea(scale);
        const std::vector<Image> all = vornak::pictures::DrawWindowPictures(scale);
        // The nine demo buttons are at 2 to 10 in the list; the end of the range, 11, is not
        // included. A picture added before them or a new order would shift these numbers.
        const std::vector<Image> demos(all.begin() + 2, all.begin() + 11);
        // Copies the text area row by row into one vector, so that two texts can be compared or
        // put in a set as a single value.
        const auto textPixels = [&](const Image& image) {
            std::vector<Rgb> inside;
            for (int y = text.y; y < text.y + text.height; ++y) {
                for (int x = text.x; x < text.x + text.width; ++x) {
                    inside.push_back(image.At(x, y));
                }
            }
            return inside;
        };
        // Equal texts fold into one entry, so nine entries at the end mean that no two buttons
        // look alike, without comparing each pair.
        std::set<std::vector<Rgb>> texts;
        for (int i = 0; i < 9; ++i) {
            SCOPED_TRACE(Demo(i + 1));
            int framePixelsDiffering = 0;
            for (int y = 0; y < demos[i].height; ++y) {
                for (int x = 0; x < demos[i].width; ++x) {
                    // Adds 1 for each pixel outside the text area that differs from the first
                    // button. Counting gives one failure with a total instead of one for every
                    // pixel. The first button is compared with itself and gives 0.
                    framePixelsDiffering +=
                        !text.Contains(x, y) && demos[i].At(x, y) != demos[0].At(x, y);
                }
            }
            EXPECT_EQ(framePixelsDiffering, 0);
            const auto inside = textPixels(demos[i]);
            // Makes sure the text was really drawn inside the area. If it lay elsewhere, the other
            // checks would be looking at the wrong pixels.
            EXPECT_NE(std::find(inside.begin(), inside.end(), Rgb{138, 139, 170}), inside.end())
                << "no letter face in the text area";
            texts.insert(inside);
        }
        EXPECT_EQ(texts.size(), 9u);

        // The text area lies between the bosses, clear of everything else in the frame.
        const Image blank = vornak::pictures::DrawDemoButton("", Sphere::Teal, scale);
        const auto blankText = textPixels(blank);
        // With an empty text the area must be one flat colour. A boss or an edge reaching into it
        // would add another.
        EXPECT_EQ(std::set<Rgb>(blankText.begin(), blankText.end()).size(), 1u);
    }
}

TEST(DemoButtons, ExitDiffersFromTheDemosOutsideItsTextOnlyInTheSpheresAtEveryScale) {
    for (const double scale : kScales) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        const Image demo = vornak::pictures::DrawPicture(vornak::pictures::Picture::Jump1, scale);
        const Image exit = vornak::pictures::DrawPicture(vornak::pictures::Picture::Exit, scale);
        const vornak::pictures::Rect text = vornak::pictures::DemoButtonTextArea(scale);
        const auto spheres = vornak::pictures::DemoButtonSpheres(scale);
        int differing = 0;
        for (int y = 0; y < demo.height; ++y) {
            for (int x = 0; x < demo.width; ++x) {
                // Only pixels that differ outside the text go on to the sphere check; the text is
                // expected to differ.
                if (text.Contains(x, y) || demo.At(x, y) == exit.At(x, y)) {
                    continue;
                }
                ++differing;
                const bool inSphere =
                    std::any_of(spheres.begin(), spheres.end(), [&](const auto& s) {
                        // Measured from the middle of the pixel, hence the 0.5, and compared as
                        // squares, so no root is needed. The extra 1 allows for an edge pixel that
                        // the sphere covers only in part. For a radius of 10 the limit is 121: a
                        // centre 10.5 to the side gives 110.25 and passes, one at 11.5 gives
                        // 132.25 and fails.
                        const double dx = x + 0.5 - s.cx;
                        const double dy = y + 0.5 - s.cy;
                        return dx * dx + dy * dy <= (s.radius + 1) * (s.radius + 1);
                    });
                EXPECT_TRUE(inSphere) << "pixel " << x << "," << y;
            }
        }
        // Most of each sphere's disc.
        EXPECT_GT(differing, int(2 * 2.5 * spheres[0].radius * spheres[0].radius));
        // The count above cannot tell which colour is which. This loop does, so swapped spheres
        // would fail here.
        for (const auto& s : spheres) {
            // Just below the highlight, the glass shows its own colour.
            const int below = int(s.cy + 2 * scale);
            const Rgb teal = demo.At(int(s.cx), below);
            const Rgb red = exit.At(int(s.cx), below);
            // Teal has green and blue well above red, and red is well above both. The margin of 60
            // leaves the exact shade open but not the hue.
            EXPECT_TRUE(teal.g > teal.r + 60 && teal.b > teal.r + 60);
            EXPECT_TRUE(red.r > red.g + 60 && red.r > red.b + 60);
        }
    }
}

TEST(Minimise, TriangleHangsFromALitFullWidthRowThreeToATipAtColumnEightOfRowEleven) {
    const Image image = DecodeBmp(FileBytes("minimise.bmp")).image;
    for (int y = 0; y < image.height; ++y) {
        // Row 3 spans every column; each row below loses one pixel per side.
        const int first = y >= 3 && y <= 11 ? y - 3 : image.width;
        // Row 3 gives columns 0 to 16, row 6 gives 3 to 13, and row 11 gives 8 to 8, the tip.
        const int last = 16 - (y - 3);
        for (int x = 0; x < image.width; ++x) {
            // Compares two truth values, so a missing pixel fails just as a stray one does.
            EXPECT_EQ(image.At(x, y) != kBlack, x >= first && x <= last) << x << "," << y;
        }
    }
    for (int x = 0; x < image.width; ++x) {
        // (8, 6) lies inside the triangle, away from its edges, and stands for the plain face that
        // the lit row must outshine.
        EXPECT_GT(Brightness(image.At(x, 3)), Brightness(image.At(8, 6))) << "column " << x;
    }
}

TEST(Close, IsAnXThirteenPixelsAcrossLitAlongItsUpperLeftEdges) {
    const Image image = DecodeBmp(FileBytes("close.bmp")).image;
    // Each bound starts beyond the opposite side, so the first drawn pixel sets all four. If
    // nothing is drawn, right - left + 1 is -1 - 15 + 1 = -15, and the test fails.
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
    // 13 of the 15 pixels, which together with the tips probed at 1 and 13 leaves a black border
    // one pixel wide.
    EXPECT_EQ(right - left + 1, 13);
    EXPECT_EQ(bottom - top + 1, 13);
    // Drawn at the centre and the four tips, empty midway along each side.
    struct Probe {
        int x;
        int y;
        // Whether this pixel should be anything but black; the shade is left open.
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
            // Uses only the sixteen standard colours, so that the 4-bit encoders accept it too. As
            // 7 is odd, 16 pixels in a row take all sixteen colours, and each row starts 3 entries
            // further on, so shifted or swapped rows show up. Pixel (1, 2) takes entry 7 + 6 = 13.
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
        // A stored deflate block holds at most 65535 bytes. At 230 by 100, each row is 690 bytes
        // of colour and a filter byte, 69100 in all, which takes a second block.
        EXPECT_TRUE(DecodePng(vornak::pictures::EncodePng(image)).image == image);
        EXPECT_TRUE(
            DecodePng(vornak::pictures::EncodePng(image, vornak::pictures::PngDeflate::Compressed))
                .image == image);
        // An icon entry cannot be larger than 256 either way. All sizes listed now are within
        // that; the test keeps a larger one from failing here if it is added.
        if (width <= 256 && height <= 256) {
            const auto ico = DecodeIco(vornak::pictures::EncodeIco4(image));
            ASSERT_EQ(ico.size(), 1u);
            EXPECT_TRUE(ico[0].image == image);
        }
    }
}

TEST(Encoders, RefuseColoursTheirPaletteCannotHold) {
    Image full(16, 16);
    for (int i = 0; i < 256; ++i) {
        // Red counts from 0 to 255, so all 256 pixels differ and fill an 8-bit palette exactly.
        full.pixels[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(255 - i), 7};
    }
    // 256 is the most that fits and must still be accepted, which pins the refusal below to the
    // 257th colour.
    EXPECT_EQ(DecodeBmp(vornak::pictures::EncodeBmp8(full)).palette.size(), 256u);
    Image tooMany = full;
    // A new colour: the only one so far with red 1 is {1, 254, 7}. The sides are then set to 257
    // by 1, so that they agree with the number of pixels.
    tooMany.pixels.push_back({1, 2, 3});
    tooMany.height = 1;
    tooMany.width = 257;
    EXPECT_THROW(vornak::pictures::EncodeBmp8(tooMany), std::length_error);

    Image offPalette = Pattern(3, 3);
    // One step away from silver in one channel. The encoder has to refuse it and not quietly take
    // the nearest entry.
    offPalette.At(1, 2) = {192, 192, 191};
    EXPECT_THROW(vornak::pictures::EncodeBmp4(offPalette), std::invalid_argument);
    EXPECT_THROW(vornak::pictures::EncodeIco4(offPalette), std::invalid_argument);
}

TEST(DemoButtons, RefuseTextTheyCannotShow) {
    // One character that "Q2DM1" does not have, then lower case, then a text made only of
    // characters that "MATCH1" shows, so that its length alone is the reason to refuse it.
    for (const char* text : {"Q2DM!", "q2dm1", "MATCH1MATCH1"}) {
        EXPECT_THROW(vornak::pictures::DrawDemoButton(text, Sphere::Teal), std::invalid_argument)
            << text;
    }
}

} // namespace
