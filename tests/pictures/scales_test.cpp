// SPDX-License-Identifier: MIT
// The window's pictures at other scales than 1: their sizes, their files, that each is drawn for
// its scale rather than enlarged from another, and that their edges stay sharp.

#include "PictureReaders.h"
#include "pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vornak::pictures;
using namespace vornak::pictures::testing;

std::string Trace(double scale) {
    return "scale " + std::to_string(scale);
}

// ---------------------------------------------------------------------------------------------
// Sizes and files.

struct Sizes {
    double scale;
    int close; // square
    int minimiseWidth;
    int minimiseHeight;
    int buttonWidth;
    int buttonHeight;
};

// 1x sizes times the scale, halves rounded away from zero: 15 x 1.5 = 22.5 gives 23.
constexpr Sizes kSizes[] = {
    {1, 15, 17, 15, 130, 43},    {1.25, 19, 21, 19, 163, 54}, {1.5, 23, 26, 23, 195, 65},
    {1.75, 26, 30, 26, 228, 75}, {2, 30, 34, 30, 260, 86},    {2.5, 38, 43, 38, 325, 108},
    {3, 45, 51, 45, 390, 129},
};

TEST(Scales, EveryPictureIsItsSizeTimesTheScaleRoundedHalfAwayFromZero) {
    for (const Sizes& sizes : kSizes) {
        SCOPED_TRACE(Trace(sizes.scale));
        const std::vector<Image> pictures = DrawWindowPictures(sizes.scale);
        ASSERT_EQ(pictures.size(), 12u);
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const auto picture = static_cast<Picture>(i);
            SCOPED_TRACE(std::string(PictureFileName(picture)));
            const int width = i == 0   ? sizes.close
                              : i == 1 ? sizes.minimiseWidth
                                       : sizes.buttonWidth;
            const int height = i == 0   ? sizes.close
                               : i == 1 ? sizes.minimiseHeight
                                        : sizes.buttonHeight;
            EXPECT_EQ(pictures[i].width, width);
            EXPECT_EQ(pictures[i].height, height);
            EXPECT_EQ(pictures[i].pixels.size(), std::size_t(width) * std::size_t(height));
            EXPECT_EQ(ScaledPixels(PictureWidth(picture), sizes.scale), width);
            EXPECT_EQ(ScaledPixels(PictureHeight(picture), sizes.scale), height);
            EXPECT_TRUE(pictures[i] == DrawPicture(picture, sizes.scale)) << "drawn alone";
        }
    }
}

TEST(Scales, OutsideOneToFourAreRefused) {
    for (const double scale : {0.0, 0.99, 4.01, -2.0, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(Trace(scale));
        EXPECT_THROW(DrawClose(scale), std::invalid_argument);
        EXPECT_THROW(DrawMinimise(scale), std::invalid_argument);
        EXPECT_THROW(DrawDemoButton("EXIT", Sphere::Red, scale), std::invalid_argument);
        EXPECT_THROW(DrawWindowPictures(scale), std::invalid_argument);
        EXPECT_THROW(GeneratePictureFiles(scale), std::invalid_argument);
    }
    EXPECT_EQ(DrawClose(4).width, 60);
}

TEST(Scales, FilesAreTheWindowsPicturesAsTwentyFourBitBitmaps) {
    for (const double scale : {1.25, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(Trace(scale));
        const std::vector<PictureFile> files = GeneratePictureFiles(scale);
        const std::vector<Image> pictures = DrawWindowPictures(scale);
        ASSERT_EQ(files.size(), pictures.size()) << "no icons but at scale 1";
        for (std::size_t i = 0; i < files.size(); ++i) {
            SCOPED_TRACE(files[i].name);
            EXPECT_EQ(files[i].name, PictureFileName(static_cast<Picture>(i)));
            const Dib dib = DecodeBmp(files[i].bytes);
            EXPECT_EQ(dib.bits, 24);
            EXPECT_TRUE(dib.image == pictures[i]);
        }
    }
}

TEST(Scales, TextTooWideAtScaleOneIsRefusedAtEveryScale) {
    for (const double scale : {1.0, 1.5, 3.0}) {
        EXPECT_THROW(DrawDemoButton("MATCH1MATCH1", Sphere::Teal, scale), std::invalid_argument);
        EXPECT_NO_THROW(DrawDemoButton("MATCH1", Sphere::Teal, scale));
    }
}

TEST(Scales, TheTwoStepsGiveTheSameButtonsAsOne) {
    for (const double scale : {1.0, 1.75}) {
        const auto frames = DrawDemoButtonFrames(scale);
        EXPECT_TRUE(DrawDemoButtonText(frames[1], "EXIT", scale) ==
                    DrawDemoButton("EXIT", Sphere::Red, scale));
        EXPECT_TRUE(frames[0] == DrawDemoButton("", Sphere::Teal, scale));
        EXPECT_THROW(DrawDemoButtonText(frames[0], "EXIT", scale + 0.25), std::invalid_argument);
    }
}

// ---------------------------------------------------------------------------------------------
// Drawn for the scale, not enlarged.

// What a view that scales a bitmap by nearest neighbour shows: each device pixel takes the colour
// of the source pixel it falls in.
Image Enlarge(const Image& small, int width, int height) {
    Image out(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out.At(x, y) = small.At(x * small.width / width, y * small.height / height);
        }
    }
    return out;
}

// A pixel with a 4-neighbour of another colour: where an enlargement and a redrawing differ.
bool OnEdge(const Image& image, int x, int y) {
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& step : steps) {
        const int nx = x + step[0];
        const int ny = y + step[1];
        if (nx >= 0 && ny >= 0 && nx < image.width && ny < image.height &&
            image.At(nx, ny) != image.At(x, y)) {
            return true;
        }
    }
    return false;
}

// Of the device pixels that fall in an edge pixel of `small`, the share that has the colour a
// nearest-neighbour enlargement gives them: 1 for an enlargement.
double ShareLikeEnlargement(const Image& drawn, const Image& small) {
    const Image enlarged = Enlarge(small, drawn.width, drawn.height);
    int edge = 0;
    int same = 0;
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x) {
            if (OnEdge(small, x * small.width / drawn.width, y * small.height / drawn.height)) {
                ++edge;
                same += drawn.At(x, y) == enlarged.At(x, y);
            }
        }
    }
    return double(same) / edge;
}

// Along a circle of the 1x picture (each pixel whose centre is within half a pixel of it: the
// smoothed outline), how many of the k-by-k blocks its pixels become at an integer scale k are a
// single colour: every one of them in an enlargement.
struct RimBlocks {
    int blocks = 0;
    int singleColoured = 0;
};

RimBlocks BlocksAlongRim(const Image& drawn, const Circle& circle, int k) {
    RimBlocks rim;
    for (int j = 0; j * k < drawn.height; ++j) {
        for (int i = 0; i * k < drawn.width; ++i) {
            const double d = std::hypot(i + 0.5 - circle.cx, j + 0.5 - circle.cy);
            if (std::abs(d - circle.radius) > 0.5) {
                continue;
            }
            ++rim.blocks;
            bool single = true;
            for (int dy = 0; dy < k; ++dy) {
                for (int dx = 0; dx < k; ++dx) {
                    single = single && drawn.At(k * i + dx, k * j + dy) == drawn.At(k * i, k * j);
                }
            }
            rim.singleColoured += single;
        }
    }
    return rim;
}

TEST(NotEnlarged, TheSpheresAndBossesRimsAtTwoAndThreeAreNotBlocksOfOneColour) {
    for (const int k : {2, 3}) {
        SCOPED_TRACE("scale " + std::to_string(k));
        for (const Picture picture : {Picture::Jump1, Picture::Exit}) {
            SCOPED_TRACE(std::string(PictureFileName(picture)));
            const Image drawn = DrawPicture(picture, k);
            const Image enlarged = Enlarge(DrawPicture(picture, 1), drawn.width, drawn.height);
            for (const Circle& sphere : DemoButtonSpheres(1)) {
                const Circle boss{sphere.cx, sphere.cy, 10.5};
                for (const Circle& rim : {sphere, boss}) {
                    SCOPED_TRACE("radius " + std::to_string(rim.radius));
                    const RimBlocks found = BlocksAlongRim(drawn, rim, k);
                    EXPECT_GT(found.blocks, 30);
                    EXPECT_LE(found.singleColoured, found.blocks / 10);
                    // The measure tells the two apart: an enlargement has nothing else.
                    const RimBlocks lazy = BlocksAlongRim(enlarged, rim, k);
                    EXPECT_EQ(lazy.singleColoured, lazy.blocks);
                }
            }
        }
    }
}

TEST(NotEnlarged, ButtonsEdgesDifferFromAnEnlargementOfAnySmallerScale) {
    struct Pair {
        double from;
        double to;
    };
    const Pair pairs[] = {{1, 1.25}, {1, 1.5}, {1, 1.75},   {1, 2},   {1, 2.5},
                          {1, 3},    {1.5, 3}, {1.25, 2.5}, {1.5, 2}, {2, 3}};
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(Trace(pair.from) + " to " + Trace(pair.to));
        const std::vector<Image> small = DrawWindowPictures(pair.from);
        const std::vector<Image> drawn = DrawWindowPictures(pair.to);
        for (std::size_t i = 2; i < drawn.size(); ++i) {
            SCOPED_TRACE(std::string(PictureFileName(static_cast<Picture>(i))));
            EXPECT_LT(ShareLikeEnlargement(drawn[i], small[i]), 0.75);
            EXPECT_EQ(
                ShareLikeEnlargement(Enlarge(small[i], drawn[i].width, drawn[i].height), small[i]),
                1.0);
        }
    }
}

// The marks' slanted edges: the first drawn column in each row, from `from` to `to`.
std::vector<int> LeftEdge(const Image& image, int from, int to) {
    std::vector<int> edge;
    for (int y = from; y < to; ++y) {
        int x = 0;
        while (x < image.width && image.At(x, y) == kBlack) {
            ++x;
        }
        edge.push_back(x);
    }
    return edge;
}

// A 45-degree edge drawn for the device moves one pixel a row; enlarged, it moves in jumps of
// several pixels every few rows.
void ExpectSteps(const std::vector<int>& edge, int step) {
    ASSERT_GE(edge.size(), 4u);
    for (std::size_t i = 1; i < edge.size(); ++i) {
        EXPECT_EQ(edge[i] - edge[i - 1], step) << "row " << i;
    }
}

// The close cross's left edge runs down to the right to the crossing and back down to the left,
// between the short upright ends where the square clips the tips.
void ExpectVee(const std::vector<int>& edge) {
    int longestIn = 0;
    int longestOut = 0;
    int in = 0;
    int out = 0;
    for (std::size_t i = 1; i < edge.size(); ++i) {
        const int step = edge[i] - edge[i - 1];
        EXPECT_LE(std::abs(step), 1) << "row " << i;
        in = step == 1 ? in + 1 : 0;
        out = step == -1 ? out + 1 : 0;
        longestIn = std::max(longestIn, in);
        longestOut = std::max(longestOut, out);
    }
    EXPECT_GE(longestIn, int(edge.size()) / 4);
    EXPECT_GE(longestOut, int(edge.size()) / 4);
}

TEST(NotEnlarged, TheMarksSlantedEdgesAreStaircasesOfSinglePixelsAtEveryScale) {
    for (const Sizes& sizes : kSizes) {
        SCOPED_TRACE(Trace(sizes.scale));
        // The minimise triangle's left side, from below its lit top edge to its tip.
        const Image minimise = DrawMinimise(sizes.scale);
        const int top = int(std::lround(3 * sizes.scale));
        ExpectSteps(LeftEdge(minimise, top + 1, top + minimise.width / 2 - 1), 1);
        const Image close = DrawClose(sizes.scale);
        const int inset = std::max(1, int(std::lround(sizes.scale)));
        ExpectVee(LeftEdge(close, inset, close.height - inset));
        if (sizes.scale != 1) {
            // Enlarged, the edge jumps: an enlargement would not pass.
            const Image lazy = Enlarge(DrawClose(1), close.width, close.height);
            const std::vector<int> edge = LeftEdge(lazy, inset, close.height - inset);
            int jumps = 0;
            for (std::size_t i = 1; i < edge.size(); ++i) {
                jumps += std::abs(edge[i] - edge[i - 1]) > 1;
            }
            EXPECT_GT(jumps, 0);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Sharp edges.

const Rgb kMarkLight{132, 214, 230};
const Rgb kMarkFace{38, 142, 172};
const Rgb kMarkShadow{14, 78, 104};

TEST(Sharp, TheMarksHaveOnlyTheirFourColoursAtEveryScale) {
    const std::set<Rgb> allowed = {kBlack, kMarkLight, kMarkFace, kMarkShadow};
    for (const Sizes& sizes : kSizes) {
        SCOPED_TRACE(Trace(sizes.scale));
        for (const Image& mark : {DrawClose(sizes.scale), DrawMinimise(sizes.scale)}) {
            const std::set<Rgb> used(mark.pixels.begin(), mark.pixels.end());
            EXPECT_EQ(used, allowed) << "each of them, and nothing between them";
        }
    }
}

struct Bevel {
    double scale;
    int plateLeft;
    int plateTop; // and as far from the right and the bottom
    int line;     // each of the lip's lines
};

// The plate 12 pixels from the left and 11 from the other edges, and its one-pixel lines, in whole
// device pixels.
constexpr Bevel kBevels[] = {{1, 12, 11, 1}, {1.25, 15, 14, 1}, {1.5, 18, 17, 2}, {1.75, 21, 19, 2},
                             {2, 24, 22, 2}, {2.5, 30, 28, 3},  {3, 36, 33, 3}};

TEST(Sharp, ThePlatesLipIsBandsOfWholeDevicePixelsWithNothingBetweenThem) {
    // The plate's colours as the frame's 4-step palette holds them.
    const Rgb lit{104, 104, 136};
    const Rgb litInner{36, 36, 48};
    const Rgb face{12, 12, 16};
    const Rgb dimInner{4, 4, 8};
    const Rgb dim{60, 60, 80};
    for (const Bevel& bevel : kBevels) {
        SCOPED_TRACE(Trace(bevel.scale));
        const Image button = DrawPicture(Picture::Jump4, bevel.scale);
        const int bottom = button.height - bevel.plateTop; // just below the plate
        std::vector<Rgb> expected;
        for (int y = 0; y < button.height; ++y) {
            const int fromTop = y - bevel.plateTop;
            const int fromBottom = bottom - 1 - y;
            expected.push_back(fromTop < 0 || fromBottom < 0 ? kBlack
                               : fromTop < bevel.line        ? lit
                               : fromTop < 2 * bevel.line    ? litInner
                               : fromBottom < bevel.line     ? dim
                               : fromBottom < 2 * bevel.line ? dimInner
                                                             : face);
        }
        // Between the left boss and the text, and at the far right of the text area.
        const Rect text = DemoButtonTextArea(bevel.scale);
        for (const int x : {text.x - 1, text.x + text.width - 1}) {
            std::vector<Rgb> column;
            for (int y = 0; y < button.height; ++y) {
                column.push_back(button.At(x, y));
            }
            EXPECT_EQ(column, expected) << "column " << x;
        }
    }
}

TEST(Sharp, TheBossesOutlineIsSmoothedWithinOneDevicePixel) {
    for (const Bevel& bevel : kBevels) {
        SCOPED_TRACE(Trace(bevel.scale));
        const Image button = DrawPicture(Picture::Exit, bevel.scale);
        const Rect text = DemoButtonTextArea(bevel.scale);
        const double radius = 10.5 * bevel.scale;
        int outside = 0;
        for (const Circle& sphere : DemoButtonSpheres(bevel.scale)) {
            for (int y = 0; y < button.height; ++y) {
                for (int x = 0; x < button.width; ++x) {
                    const double d = std::hypot(x + 0.5 - sphere.cx, y + 0.5 - sphere.cy);
                    if (d <= radius + 0.75 || d > radius + 3) {
                        continue;
                    }
                    // Nothing of the boss: what the plate or the window shows there.
                    ++outside;
                    const bool onPlate = x >= bevel.plateLeft && x < button.width - bevel.plateTop;
                    EXPECT_EQ(button.At(x, y), onPlate ? button.At(text.x - 1, y) : kBlack)
                        << x << "," << y;
                }
            }
        }
        EXPECT_GT(outside, 100);
    }
}

struct Stem {
    double scale;
    int width;
};

// Three-pixel strokes, in whole device pixels.
constexpr Stem kStems[] = {{1, 3}, {1.25, 4}, {1.5, 5}, {1.75, 5}, {2, 6}, {2.5, 8}, {3, 9}};

TEST(Sharp, TheLettersUprightStrokesHaveHardEdgesAtEveryScale) {
    const Rgb plate{12, 12, 16};
    const std::set<Rgb> inks = {{184, 185, 212}, {138, 139, 170}, {88, 89, 120}};
    for (const Stem& stem : kStems) {
        SCOPED_TRACE(Trace(stem.scale));
        const Image exit = DrawPicture(Picture::Exit, stem.scale);
        const Rect text = DemoButtonTextArea(stem.scale);
        int top = text.y + text.height;
        int bottom = text.y;
        for (int y = text.y; y < text.y + text.height; ++y) {
            for (int x = text.x; x < text.x + text.width; ++x) {
                if (exit.At(x, y) != plate) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        // A quarter down "EXIT", clear of the bars: the stems of E, I and T cross it with nothing
        // but ink between plate and plate; the two strokes of X, apart or just meeting there, are
        // slanted and smoothed.
        const int y = top + (bottom - top + 1) / 4;
        std::vector<int> hardRuns;
        int softRuns = 0;
        for (int x = text.x; x < text.x + text.width;) {
            if (exit.At(x, y) == plate) {
                ++x;
                continue;
            }
            const int start = x;
            bool allInk = true;
            while (x < text.x + text.width && exit.At(x, y) != plate) {
                allInk = allInk && inks.count(exit.At(x, y)) == 1;
                ++x;
            }
            if (allInk) {
                hardRuns.push_back(x - start);
            } else {
                ++softRuns;
            }
        }
        EXPECT_EQ(hardRuns, std::vector<int>(3, stem.width)) << "row " << y;
        EXPECT_GE(softRuns, 1);
        EXPECT_LE(softRuns, 2);
    }
}

} // namespace
