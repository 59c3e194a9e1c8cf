// SPDX-License-Identifier: MIT
#include "pictures.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace vornak::pictures {

Image::Image(int w, int h, Rgb fill)
    : width(w), height(h), pixels(static_cast<std::size_t>(w * h), fill) {}

namespace {

// ---------------------------------------------------------------------------------------------
// Small maths. Only + - * / and sqrt are used on doubles, which IEEE 754 rounds the same way on
// every compiler, besides rounding to whole numbers, which is exact; so the pictures come out
// identical on Linux and Windows builds.

struct Vec2 {
    double x = 0;
    double y = 0;
};

Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
Vec2 operator*(Vec2 a, double k) {
    return {a.x * k, a.y * k};
}
double Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
double Length(Vec2 a) {
    return std::sqrt(Dot(a, a));
}

struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

double Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 Normalize(Vec3 v) {
    const double len = std::sqrt(Dot(v, v));
    return {v.x / len, v.y / len, v.z / len};
}

double Clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

double IntPow(double base, int exponent) {
    if (base == 0) {
        return exponent == 0 ? 1 : 0; // as the products below give it, sooner
    }
    double result = 1;
    for (int i = 0; i < exponent; ++i) {
        result *= base;
    }
    return result;
}

struct Col {
    double r = 0;
    double g = 0;
    double b = 0;
};

Col operator+(Col a, Col b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
Col operator*(Col a, double k) {
    return {a.r * k, a.g * k, a.b * k};
}
Col Mix(Col a, Col b, double t) {
    return a * (1 - t) + b * t;
}
Col FromRgb(Rgb c) {
    return {double(c.r), double(c.g), double(c.b)};
}

// A colour ramp through evenly spaced stops, t in [0, 1].
template <std::size_t N> Col Ramp(const std::array<Col, N>& stops, double t) {
    const double pos = Clamp01(t) * double(N - 1);
    const auto index = std::min(static_cast<std::size_t>(pos), N - 2);
    return Mix(stops[index], stops[index + 1], pos - double(index));
}

// Rounds each channel to a multiple of `step` so smooth shading stays within an 8-bit palette.
Rgb Snap(Col c, int step) {
    const auto channel = [step](double v) {
        const double snapped = std::floor(std::clamp(v, 0.0, 255.0) / step + 0.5) * step;
        return static_cast<std::uint8_t>(std::min(snapped, 255.0));
    };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

// Light falls from the upper left (y grows downwards) and the viewer looks straight at the screen.
const Vec3 kLight = Normalize({-0.55, -0.7, 0.75});
const Vec3 kHalfway = Normalize({kLight.x, kLight.y, kLight.z + 1});

// ---------------------------------------------------------------------------------------------
// Scale.

void CheckScale(double scale) {
    if (!(scale >= kMinScale && scale <= kMaxScale)) {
        throw std::invalid_argument("pictures are drawn at scales from 1 to 4, not " +
                                    std::to_string(scale));
    }
}

int Round(double v) {
    return int(std::lround(v));
}

// A line one pixel wide in the design is this many device pixels wide: whole pixels, so that the
// line's edges fall on pixel edges and stay sharp.
int LineWidth(double scale) {
    return std::max(1, Round(scale));
}

// ---------------------------------------------------------------------------------------------
// Demo button frame: a black plate running between two metal bosses, each holding a sphere. The
// bosses are shaded in the design's own units (one unit is a pixel at scale 1), sampled four by
// four in every device pixel, so they are drawn afresh at every scale; the plate's edges and
// bevels are whole device pixels.

constexpr double kBossRadius = 10.5;
constexpr double kSphereRadius = 5.5;
constexpr double kGrooveWidth = 0.85;
constexpr double kBossInset = 11.5;  // from the button's left and right edges to a boss's centre
constexpr int kPlateInsetTop = 11;   // and as much from the bottom
constexpr int kPlateInsetLeft = 12;  // from the left edge to the plate
constexpr int kPlateInsetRight = 11; // from the right edge
constexpr int kTextGap = 1;          // between the left boss and the text area
constexpr int kFrameStep = 4;

struct ButtonGeometry {
    double scale;
    int width;
    int height;
    Vec2 bosses[2];
    int plateTop;
    int plateBottom; // just below the last row
    int plateLeft;
    int plateRight; // just right of the last column
    int bevel;      // each of the lip's two lines, top and bottom

    explicit ButtonGeometry(double s)
        : scale(s), width(ScaledPixels(kDemoButtonWidth, s)),
          height(ScaledPixels(kDemoButtonHeight, s)), bosses{{kBossInset * s, height / 2.0},
                                                             {width - kBossInset * s,
                                                              height / 2.0}},
          plateTop(Round(kPlateInsetTop * s)), plateBottom(height - plateTop),
          plateLeft(Round(kPlateInsetLeft * s)), plateRight(width - Round(kPlateInsetRight * s)),
          bevel(LineWidth(s)) {}
};

const std::array<Col, 6> kMetal = {
    {{10, 10, 16}, {48, 48, 66}, {96, 97, 126}, {140, 141, 172}, {192, 193, 218}, {240, 240, 250}}};

const std::array<Col, 5>& SphereRamp(Sphere sphere) {
    static const std::array<Col, 5> teal = {
        {{0, 22, 30}, {0, 78, 92}, {8, 142, 156}, {70, 204, 210}, {160, 244, 244}}};
    static const std::array<Col, 5> red = {
        {{34, 0, 0}, {110, 6, 6}, {190, 24, 18}, {240, 92, 72}, {255, 190, 170}}};
    return sphere == Sphere::Teal ? teal : red;
}

// Shading levels are stepped before they meet a colour ramp, which keeps a whole button at scale 1
// well inside an 8-bit palette without visible banding.
double Stepped(double level, int steps) {
    return std::floor(Clamp01(level) * steps + 0.5) / steps;
}

constexpr double kRingInner = kSphereRadius + kGrooveWidth;

Col MetalRing(double x, double y, double d) {
    // The ring is a flattened bead: its cross-section rises from the groove and rolls off at the
    // rim, so the outer upper left and the inner lower right catch the light.
    const double middle = (kRingInner + kBossRadius) / 2;
    const double u = std::clamp((d - middle) / ((kBossRadius - kRingInner) / 2), -1.0, 1.0);
    const double tilt = u > 0 ? 0.85 * u : 0.4 * u;
    const Vec3 normal = Normalize({x / d * tilt, y / d * tilt, std::sqrt(1 - tilt * tilt)});
    const double diffuse = std::max(0.0, Dot(normal, kLight));
    const double specular = IntPow(std::max(0.0, Dot(normal, kHalfway)), 20);
    // Turned metal also catches the light in a bow-tie along the light's diagonal.
    const double sheen = 2 * x * y / (d * d);
    double level = 0.1 + 0.55 * diffuse + 0.06 * sheen + 0.6 * specular;
    if (d > kBossRadius - 0.8) {
        level *= 0.5; // dark rim so the boss stands off the black
    }
    return Ramp(kMetal, Stepped(level, 40));
}

Col Groove(double x, double y, double d) {
    // The wall of the recess faces inwards; its lower right side catches the light.
    const Vec3 wall = Normalize({-x / d, -y / d, 0.6});
    return Ramp(kMetal, Stepped(0.02 + 0.3 * std::max(0.0, Dot(wall, kLight)), 40));
}

// How the glass is lit at a point, whatever its colour.
struct SphereLight {
    double body = 0;      // the level on the colour's ramp
    double highlight = 0; // how far towards white
};

SphereLight LightSphere(double x, double y) {
    const double nx = x / kSphereRadius;
    const double ny = y / kSphereRadius;
    const double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
    const Vec3 normal{nx, ny, nz};
    const double diffuse = std::max(0.0, Dot(normal, kLight));
    // Light bounced back from the plate glows along the lower right edge of the glass.
    static const Vec3 kBounce = Normalize({0.6, 0.7, 0.2});
    const double bounce = IntPow(std::max(0.0, Dot(normal, kBounce)), 3);
    const double specular = IntPow(std::max(0.0, Dot(normal, kHalfway)), 40);
    return {Stepped(0.05 + 0.7 * diffuse + 0.25 * bounce, 32), Stepped(1.6 * specular, 8)};
}

Col ShadeSphere(const SphereLight& light, Sphere sphere) {
    return Mix(Ramp(SphereRamp(sphere), light.body), {255, 255, 255}, light.highlight);
}

Col PlatePixel(const ButtonGeometry& g, int x, int y) {
    if (x < g.plateLeft || x >= g.plateRight || y < g.plateTop || y >= g.plateBottom) {
        return {};
    }
    // A bevelled lip: lit along the top edge, dimmer along the bottom, each with a dark line on
    // its inner side; the face itself is only a touch lighter than the window.
    if (y < g.plateTop + g.bevel) {
        return {104, 105, 136};
    }
    if (y < g.plateTop + 2 * g.bevel) {
        return {34, 34, 48};
    }
    if (y >= g.plateBottom - g.bevel) {
        return {58, 58, 80};
    }
    if (y >= g.plateBottom - 2 * g.bevel) {
        return {4, 4, 8};
    }
    return {10, 10, 16};
}

// The frame once for each of `spheres`: the frames differ only where a sample falls on the glass,
// so everything else is shaded once for all of them.
std::vector<std::vector<Col>> DrawFrames(const ButtonGeometry& g,
                                         const std::vector<Sphere>& spheres) {
    std::vector<Col> plate(std::size_t(g.width) * std::size_t(g.height));
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            plate[std::size_t(y * g.width + x)] = PlatePixel(g, x, y);
        }
    }
    std::vector<std::vector<Col>> canvases(spheres.size(), plate);
    constexpr int kSamples = 4;
    const double radius = kBossRadius * g.scale;
    std::vector<Col> sums(spheres.size());
    for (const Vec2 centre : g.bosses) {
        const int x0 = int(std::floor(centre.x - radius));
        const int y0 = int(std::floor(centre.y - radius));
        const int x1 = int(std::ceil(centre.x + radius));
        const int y1 = int(std::ceil(centre.y + radius));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // Samples that miss the boss show the plate or background behind it, which
                // anti-aliases the outline.
                const std::size_t at = std::size_t(y * g.width + x);
                std::fill(sums.begin(), sums.end(), Col{});
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        // In design units from the boss's centre.
                        const double px = (x + (sx + 0.5) / kSamples - centre.x) / g.scale;
                        const double py = (y + (sy + 0.5) / kSamples - centre.y) / g.scale;
                        const double d = std::sqrt(px * px + py * py);
                        if (d <= kSphereRadius) {
                            const SphereLight light = LightSphere(px, py);
                            for (std::size_t i = 0; i < spheres.size(); ++i) {
                                sums[i] = sums[i] + ShadeSphere(light, spheres[i]);
                            }
                            continue;
                        }
                        if (d > kBossRadius) {
                            for (std::size_t i = 0; i < spheres.size(); ++i) {
                                sums[i] = sums[i] + canvases[i][at];
                            }
                            continue;
                        }
                        const Col metal = d <= kSphereRadius + kGrooveWidth ? Groove(px, py, d)
                                                                            : MetalRing(px, py, d);
                        for (Col& sum : sums) {
                            sum = sum + metal;
                        }
                    }
                }
                for (std::size_t i = 0; i < spheres.size(); ++i) {
                    canvases[i][at] = sums[i] * (1.0 / (kSamples * kSamples));
                }
            }
        }
    }
    return canvases;
}

// ---------------------------------------------------------------------------------------------
// Button font: rounded bold capitals built from 3-pixel strokes whose centre lines sit on pixel
// centres, so straight parts stay crisp and only curves and diagonals get soft edges. At other
// scales the strokes are whole device pixels wide and their straight edges are moved onto device
// pixel edges (HintedCoordinate), so they stay as crisp.

constexpr int kGlyphHeight = 15;
constexpr int kGlyphSpacing = 2;
constexpr int kStrokeWidth = 3;
constexpr double kStrokeHalfWidth = 1.5;

struct Point {
    double x = 0;
    double y = 0;
    double corner = 0; // radius the stroke rounds this vertex with
};

struct Stroke {
    std::vector<Point> points;
    bool closed = false;
};

struct Glyph {
    char letter = ' ';
    int width = 0;
    std::vector<Stroke> strokes;
};

struct Segment {
    Vec2 a;
    Vec2 b;
};

// Centre-line positions shared by the glyphs: top, middle and bottom bars.
constexpr double kTop = 1.5;
constexpr double kMid = 7.5;
constexpr double kBottom = 13.5;

const std::vector<Glyph>& Font() {
    constexpr double l = 1.5; // left stem of an 11-pixel glyph
    constexpr double r = 9.5; // right stem
    constexpr double c = 5.5; // middle
    static const std::vector<Glyph> font = {
        {' ', 5, {}},
        {'A',
         11,
         {{{{l, kBottom}, {l, kTop, 4}, {r, kTop, 4}, {r, kBottom}}},
          {{{l, kMid + 0.5}, {r, kMid + 0.5}}}}},
        {'C', 11, {{{{r, kTop}, {l, kTop, 4.5}, {l, kBottom, 4.5}, {r, kBottom}}}}},
        {'D', 11, {{{{l, kTop, 1}, {r, kTop, 4.5}, {r, kBottom, 4.5}, {l, kBottom, 1}}, true}}},
        {'E',
         10,
         {{{{8.5, kTop}, {l, kTop, 1.5}, {l, kBottom, 1.5}, {8.5, kBottom}}},
          {{{l, kMid}, {7.5, kMid}}}}},
        {'H',
         11,
         {{{{l, kTop}, {l, kBottom}}}, {{{r, kTop}, {r, kBottom}}}, {{{l, kMid}, {r, kMid}}}}},
        {'I', 3, {{{{1.5, kTop}, {1.5, kBottom}}}}},
        {'K', 11, {{{{l, kTop}, {l, kBottom}}}, {{{r, kTop}, {l + 1.5, kMid}, {r, kBottom}}}}},
        {'M', 13, {{{{l, kBottom}, {l, kTop}, {6.5, 9}, {11.5, kTop}, {11.5, kBottom}}}}},
        {'Q',
         11,
         {{{{l, kTop, 4}, {r, kTop, 4}, {r, kBottom, 4}, {l, kBottom, 4}}, true},
          {{{6.5, 9.5}, {10.5, 14}}}}},
        {'T', 11, {{{{l, kTop}, {r, kTop}}}, {{{c, kTop}, {c, kBottom}}}}},
        {'U', 11, {{{{l, kTop}, {l, kBottom, 4.5}, {r, kBottom, 4.5}, {r, kTop}}}}},
        {'X', 11, {{{{l, kTop}, {r, kBottom}}}, {{{r, kTop}, {l, kBottom}}}}},
        {'1', 7, {{{{1.5, 4}, {4.5, kTop, 1}, {4.5, kBottom}}}}},
        {'2',
         11,
         {{{{l, 4},
            {l, kTop, 3},
            {r, kTop, 3},
            {r, kMid, 3},
            {l, kMid, 3},
            {l, kBottom, 1},
            {r, kBottom}}}}},
        {'3',
         11,
         {{{{l, kTop}, {r, kTop, 3}, {r, kBottom, 3}, {l, kBottom}}}, {{{4, kMid}, {r, kMid}}}}},
        {'4',
         11,
         {{{{l, kTop}, {l, kMid, 1}, {r + 1, kMid}}}, {{{r - 1, kTop}, {r - 1, kBottom}}}}},
        {'5',
         11,
         {{{{r, kTop}, {l, kTop, 1}, {l, kMid, 1}, {r, kMid, 3}, {r, kBottom, 3}, {l, kBottom}}}}},
        {'6',
         11,
         {{{{r, kTop},
            {l, kTop, 3.5},
            {l, kBottom, 3},
            {r, kBottom, 3},
            {r, kMid, 3},
            {l, kMid}}}}},
        {'7', 11, {{{{l, kTop}, {r, kTop, 2}, {r, 6}, {4.5, kBottom}}}}},
        {'8',
         11,
         {{{{l + 1, kTop, 3}, {r - 1, kTop, 3}, {r - 1, kMid, 2}, {l + 1, kMid, 2}}, true},
          {{{l, kMid, 2}, {r, kMid, 2}, {r, kBottom, 3}, {l, kBottom, 3}}, true}}},
    };
    return font;
}

const Glyph& FindGlyph(char letter) {
    for (const Glyph& glyph : Font()) {
        if (glyph.letter == letter) {
            return glyph;
        }
    }
    throw std::invalid_argument(std::string("the button font has no glyph for '") + letter + "'");
}

void AddFillet(std::vector<Vec2>& out, Vec2 from, Vec2 corner, Vec2 to) {
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
        const double t = double(i) / kSteps;
        const double u = 1 - t;
        out.push_back(from * (u * u) + corner * (2 * u * t) + to * (t * t));
    }
}

// Where a coordinate of a stroke's centre line lands, in device pixels from the glyph's origin.
// Straight strokes' centre lines lie `designHalf` inside a pixel edge of the design; each such
// line is placed so that its stroke, `deviceHalf` to either side, has its edges on device pixel
// edges. Coordinates between two such lines are placed in proportion. At scale 1 every coordinate
// stays where it is.
double HintedCoordinate(double c, double designHalf, double scale, double deviceHalf) {
    const double edge = c - designHalf;
    const double below = std::floor(edge);
    const double from = double(Round(below * scale)) + deviceHalf;
    if (edge == below) {
        return from;
    }
    const double to = double(Round((below + 1) * scale)) + deviceHalf;
    return from + (edge - below) * (to - from);
}

struct StrokeScale {
    double scale = 1;
    double designHalf = kStrokeHalfWidth; // half the stroke's width in the design
    double deviceHalf = kStrokeHalfWidth; // and in device pixels, a whole number of pixels wide
};

// The stroke's centre line as a polyline in device pixels, corners replaced by quadratic fillets.
std::vector<Vec2> Flatten(const Stroke& stroke, Vec2 origin, const StrokeScale& size) {
    const auto& pts = stroke.points;
    const std::size_t n = pts.size();
    const auto place = [&](std::size_t i) {
        return Vec2{HintedCoordinate(pts[i].x, size.designHalf, size.scale, size.deviceHalf),
                    HintedCoordinate(pts[i].y, size.designHalf, size.scale, size.deviceHalf)} +
               origin;
    };
    std::vector<Vec2> out;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 p = place(i);
        const bool interior = stroke.closed || (i > 0 && i + 1 < n);
        if (!interior || pts[i].corner <= 0) {
            out.push_back(p);
            continue;
        }
        const Vec2 prev = place((i + n - 1) % n);
        const Vec2 next = place((i + 1) % n);
        const double toPrev = Length(prev - p);
        const double toNext = Length(next - p);
        const double radius = std::min({pts[i].corner * size.scale, toPrev / 2, toNext / 2});
        const Vec2 from = p + (prev - p) * (radius / toPrev);
        out.push_back(from);
        AddFillet(out, from, p, p + (next - p) * (radius / toNext));
    }
    if (stroke.closed) {
        out.push_back(out.front());
    }
    return out;
}

struct Nearest {
    double distance = 1e9;
    Vec2 offset; // from the nearest centre-line point to the query point
};

// The centre lines of a text's strokes, with what is needed to find the nearest quickly.
class StrokeLines {
public:
    void Add(const std::vector<Vec2>& line) {
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const Vec2 a = line[i];
            const Vec2 b = line[i + 1];
            segments_.push_back({a, b});
            boxes_.push_back(
                {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
        }
    }

    // Narrows the search to the segments that come within `reach` of a device pixel in row y
    // (of pixels 0 to width - 1), and then with Near to those within `reach` of the pixel (x, y).
    // Every segment nearer than that to a point in the pixel stays, in the order added, so the
    // nearest one found is the same as over all segments.
    void Row(int y, double reach, int width) {
        columns_.resize(std::size_t(width));
        for (auto& column : columns_) {
            column.clear();
        }
        for (std::size_t i = 0; i < boxes_.size(); ++i) {
            const Box& box = boxes_[i];
            if (box.top - reach > y + 1 || box.bottom + reach < y) {
                continue;
            }
            const int from = std::max(0, int(std::ceil(box.left - reach - 1)));
            const int to = std::min(width - 1, int(std::floor(box.right + reach)));
            for (int x = from; x <= to; ++x) {
                columns_[std::size_t(x)].push_back(i);
            }
        }
    }
    void Near(int x) { near_ = columns_[std::size_t(x)]; }

    // Over the segments Near kept.
    Nearest NearestPoint(Vec2 p) const {
        Nearest best;
        for (const std::size_t i : near_) {
            const Vec2 offset = Offset(segments_[i], p);
            const double d = Length(offset);
            if (d < best.distance) {
                best = {d, offset};
            }
        }
        return best;
    }

    // Whether p lies within `half` of a segment Near kept: the same answer as
    // NearestPoint(p).distance <= half, for less work. Square roots round monotonically, so the
    // nearest distance is the root of the least square, and a square at most half * half (exact
    // for a half-pixel multiple) has a root at most half.
    bool Covers(Vec2 p, double half) const {
        const double halfSquared = half * half;
        double least = 1e18;
        for (const std::size_t i : near_) {
            const Vec2 offset = Offset(segments_[i], p);
            const double squared = Dot(offset, offset);
            if (squared <= halfSquared) {
                return true;
            }
            least = std::min(least, squared);
        }
        return std::sqrt(least) <= half;
    }

    // NearestPoint, which then also narrows what Near kept to the segments within `keep` of p.
    Nearest NearestPointAndKeep(Vec2 p, double keep) {
        Nearest best;
        std::size_t kept = 0;
        for (const std::size_t i : near_) {
            const Vec2 offset = Offset(segments_[i], p);
            const double d = Length(offset);
            if (d < best.distance) {
                best = {d, offset};
            }
            if (d <= keep) {
                near_[kept++] = i;
            }
        }
        near_.resize(kept);
        return best;
    }

    bool NoneNear() const { return near_.empty(); }

private:
    struct Box {
        double left, top, right, bottom;
    };

    // From the point of the segment nearest to p, to p.
    static Vec2 Offset(const Segment& s, Vec2 p) {
        const Vec2 ab = s.b - s.a;
        const double len2 = Dot(ab, ab);
        const double t = len2 > 0 ? Clamp01(Dot(p - s.a, ab) / len2) : 0;
        return p - (s.a + ab * t);
    }

    std::vector<Segment> segments_;
    std::vector<Box> boxes_;
    std::vector<std::vector<std::size_t>> columns_;
    std::vector<std::size_t> near_;
};

int TextWidth(std::string_view text) {
    int width = 0;
    for (const char letter : text) {
        width += FindGlyph(letter).width;
    }
    return text.empty() ? 0 : width + kGlyphSpacing * int(text.size() - 1);
}

void DrawText(Image& image, std::string_view text, Rect area, double scale) {
    const int designWidth = TextWidth(text);
    const int width = ScaledPixels(designWidth, scale);
    if (designWidth > DemoButtonTextArea(1).width || width > area.width) {
        throw std::invalid_argument("'" + std::string(text) + "' does not fit on a demo button");
    }
    const StrokeScale size{scale, kStrokeHalfWidth,
                           double(std::max(1, Round(kStrokeWidth * scale))) / 2};
    // Rounded down to whole device pixels, on which the strokes' edges are placed.
    const Vec2 origin{double(area.x + (area.width - width) / 2),
                      double(area.y + (area.height - ScaledPixels(kGlyphHeight, scale)) / 2)};
    StrokeLines lines;
    int advance = 0; // in the design's pixels; each glyph starts on a whole device pixel
    for (const char letter : text) {
        const Glyph& glyph = FindGlyph(letter);
        const Vec2 glyphOrigin{origin.x + Round(advance * scale), origin.y};
        for (const Stroke& stroke : glyph.strokes) {
            lines.Add(Flatten(stroke, glyphOrigin, size));
        }
        advance += glyph.width + kGlyphSpacing;
    }

    // Upper-left edges of each stroke a shade lighter, lower-right a shade darker, so the letters
    // read as rounded bars rather than flat cut-outs. Three inks at eight coverage levels over the
    // plate add at most 24 colours to the frame's, so at scale 1 any text fits an 8-bit palette.
    const Col light{184, 185, 212};
    const Col face{138, 139, 170};
    const Col shadow{88, 89, 120};
    const Vec2 towardsLight{-0.6, -0.8};
    constexpr int kSamples = 4;
    constexpr int kCoverageLevels = 8;
    const double half = size.deviceHalf;
    // Every sample lies within 0.54 of its pixel's centre, so a pixel whose centre is this much
    // inside a stroke is covered whole, and one this much outside not at all.
    constexpr double kSampleReach = 0.6;
    const double reach = half + 1;
    for (int y = area.y; y < area.y + area.height; ++y) {
        lines.Row(y, reach, image.width);
        for (int x = area.x; x < area.x + area.width; ++x) {
            // Only the strokes near the pixel; none for most of the plate around the letters.
            lines.Near(x);
            if (lines.NoneNear()) {
                continue;
            }
            // A segment farther than half + kSampleReach from the centre covers none of the
            // samples, and the nearest to the centre is among those nearer.
            const Nearest centre =
                lines.NearestPointAndKeep({x + 0.5, y + 0.5}, half + kSampleReach);
            if (centre.distance > half + kSampleReach) {
                continue;
            }
            int inside = kSamples * kSamples;
            if (centre.distance > half - kSampleReach) {
                inside = 0;
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const Vec2 p{x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples};
                        inside += lines.Covers(p, half);
                    }
                }
            }
            if (inside == 0) {
                continue;
            }
            const double facing = Dot(centre.offset, towardsLight) / half;
            const Col ink = facing > 0.3 ? light : facing < -0.3 ? shadow : face;
            const double coverage =
                std::floor(double(inside) * kCoverageLevels / (kSamples * kSamples) + 0.5) /
                kCoverageLevels;
            Rgb& pixel = image.At(x, y);
            pixel = Snap(Mix(FromRgb(pixel), ink, coverage), 1);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Window buttons: crisp marks in the menu's teal blue, lit from the upper left. Their shapes are
// bands between lines at 45 degrees and rows, which pass through pixel centres at every scale, so
// each device pixel is wholly in or out and every edge is a clean staircase of single pixels.

const Rgb kButtonLight{132, 214, 230};
const Rgb kButtonFace{38, 142, 172};
const Rgb kButtonShadow{14, 78, 104};

// ---------------------------------------------------------------------------------------------
// Icon: on black, a thin grey ring open across the top, two upright bars from inside it down
// through its bottom, and below them the game's name in 3-by-5 capitals, each silver stroke haloed
// in grey. The shapes are laid out on the 32-pixel icon's grid; at 32 pixels and below they are
// drawn as crisp pixels in the three colours, above 32 anti-aliased in full colour.

const Rgb kBlack{0, 0, 0};
const Rgb kGrey{128, 128, 128};
const Rgb kSilver{192, 192, 192};

constexpr int kIconDesignSize = 32;
constexpr Vec2 kRingCentre{16, 11}; // on a pixel corner, so the traced ring is symmetric
constexpr double kRingRadius = 10;  // to the middle of its one-pixel line
constexpr double kRingGap = 4;      // half the opening across the top, from the centre
constexpr double kBarTop = 8;
constexpr double kBarBottom = 24;
constexpr double kBarWidth = 2; // a lit column, then a shaded one, at each side of the gap
constexpr int kNameTop = 26;    // the capitals' first row; they are 5 rows high
constexpr std::string_view kName = "QUAKE II";
constexpr int kSmallestWithName = 32;
constexpr int kLargestCrisp = 32;

// Strokes one pixel wide whose centre lines run through pixel centres, given as (column, row) from
// the glyph's top-left pixel. At the icon's own size they cover exactly the glyph's pixels.
struct TinyGlyph {
    char letter;
    int width;
    std::vector<Stroke> strokes;
};

const std::vector<TinyGlyph>& TinyFont() {
    static const std::vector<TinyGlyph> font = {
        {'Q', 3, {{{{1, 3}, {0, 3}, {0, 0}, {2, 0}, {2, 2}, {1, 3}, {1, 4}, {2, 4}}}}},
        {'U', 3, {{{{0, 0}, {0, 4}, {2, 4}, {2, 0}}}}},
        {'A', 3, {{{{0, 4}, {0, 1}, {1, 0}, {2, 1}, {2, 4}}}, {{{0, 2}, {2, 2}}}}},
        {'K', 3, {{{{0, 0}, {0, 4}}}, {{{2, 0}, {2, 1}, {1, 2}, {2, 3}, {2, 4}}}}},
        {'E', 3, {{{{2, 0}, {0, 0}, {0, 4}, {2, 4}}}, {{{0, 2}, {1, 2}}}}},
        {'I', 1, {{{{0, 0}, {0, 4}}}}},
    };
    return font;
}

const TinyGlyph& FindTinyGlyph(char letter) {
    for (const TinyGlyph& glyph : TinyFont()) {
        if (glyph.letter == letter) {
            return glyph;
        }
    }
    throw std::invalid_argument(std::string("the icon font has no glyph for '") + letter + "'");
}

// The name's strokes on the icon's grid: pixel (x, y) spans [x, x + 1) x [y, y + 1), so a stroke
// through pixel centres has coordinates ending in .5. It spans the full width: from column 1, two
// columns between letters, one after an I, two for the space.
std::vector<Stroke> NameStrokes() {
    std::vector<Stroke> strokes;
    int x = 1;
    for (const char letter : kName) {
        if (letter == ' ') {
            x += 2;
            continue;
        }
        const TinyGlyph& glyph = FindTinyGlyph(letter);
        for (Stroke stroke : glyph.strokes) {
            for (Point& p : stroke.points) {
                p.x += x + 0.5;
                p.y += kNameTop + 0.5;
            }
            strokes.push_back(stroke);
        }
        x += glyph.width + (letter == 'I' ? 1 : 2);
    }
    return strokes;
}

// A one-pixel ring round the pixel corner (cx, cy), open across the top between cx - gap and
// cx + gap. Tracing one octant by pixel centres and mirroring it keeps it symmetric and unbroken.
void TraceRing(Image& image, int cx, int cy, double radius, int gap, Rgb colour) {
    const auto plot = [&](int dx, int dy) { // dx, dy count pixels out from the centre, from 0
        for (const int sx : {-1, 1}) {
            for (const int sy : {-1, 1}) {
                const bool inGap = sy < 0 && dx < gap;
                const int x = cx + (sx < 0 ? -1 - dx : dx);
                const int y = cy + (sy < 0 ? -1 - dy : dy);
                if (!inGap && x >= 0 && y >= 0 && x < image.width && y < image.height) {
                    image.At(x, y) = colour;
                }
            }
        }
    };
    for (int i = 0; i + 0.5 <= radius / std::sqrt(2.0); ++i) {
        const double across = i + 0.5;
        const int j = int(std::floor(std::sqrt(radius * radius - across * across)));
        plot(i, j);
        plot(j, i);
    }
}

// The crisp icon: at 32 pixels the original picture; smaller, the ring and bars alone, laid out
// afresh to fill the square.
Image DrawCrispIcon(int size) {
    Image image(size, size, kBlack);
    const bool withName = size >= kSmallestWithName;
    // Without the name the ring and bars, 23 rows from the ring's top to the bars' foot, are
    // scaled to fill the square; with it they keep their place on the 32-pixel grid.
    const double k = withName ? size / double(kIconDesignSize) : size / 24.0;
    const int cx = withName ? Round(kRingCentre.x * k) : size / 2;
    const int cy = withName ? Round(kRingCentre.y * k) : Round(size / 2.0 - 1.5 * k);
    const int gap = Round(kRingGap * k);
    TraceRing(image, cx, cy, kRingRadius * k, gap, kGrey);

    // The bars, lit on their left side, stand just inside the ring's opening.
    const int barTop = cy - Round((kRingCentre.y - kBarTop) * k);
    const int barBottom = std::min(size, cy + Round((kBarBottom - kRingCentre.y) * k));
    const int barWidth = std::max(2, Round(kBarWidth * k));
    for (const int left : {cx - gap, cx + gap - barWidth}) {
        for (int y = barTop; y < barBottom; ++y) {
            for (int x = left; x < left + barWidth; ++x) {
                image.At(x, y) = x < left + barWidth / 2 ? kSilver : kGrey;
            }
        }
    }
    if (!withName) {
        return image;
    }

    // The name's cores are the pixels its strokes run through, haloed by one grey pixel all round.
    StrokeLines lines;
    for (const Stroke& stroke : NameStrokes()) {
        lines.Add(Flatten(stroke, {0, 0}, {1, 0.5, 0.5}));
    }
    Image mask(size, size, kBlack);
    for (int y = kNameTop; y < size; ++y) {
        lines.Row(y, 1, size);
        for (int x = 0; x < size; ++x) {
            lines.Near(x);
            if (!lines.NoneNear() && lines.NearestPoint({x + 0.5, y + 0.5}).distance <= 0.5) {
                mask.At(x, y) = kSilver;
            }
        }
    }
    for (int py = kNameTop - 1; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            if (mask.At(px, py) == kSilver) {
                image.At(px, py) = kSilver;
                continue;
            }
            bool nearLetter = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = px + dx;
                    const int ny = py + dy;
                    if (nx >= 0 && nx < size && ny < size && mask.At(nx, ny) == kSilver) {
                        nearLetter = true;
                    }
                }
            }
            if (nearLetter) {
                image.At(px, py) = kGrey;
            }
        }
    }
    return image;
}

// The icon above 32 pixels: the same shapes scaled, sampled four by four in every pixel. The bars
// and the letters' straight strokes are whole pixels wide with their edges on pixel edges; the
// ring and the letters' diagonals are anti-aliased.
Image DrawSmoothIcon(int size) {
    const double k = size / double(kIconDesignSize);
    const Vec2 centre = kRingCentre * k;
    const double radius = kRingRadius * k;
    const double ringHalf = k / 2;
    const double gap = kRingGap * k;

    struct Bar {
        int left, middle, right;
    };
    const int barTop = Round(kBarTop * k);
    const int barBottom = Round(kBarBottom * k);
    const auto bar = [&](double left) {
        return Bar{Round(left * k), Round((left + kBarWidth / 2) * k),
                   Round((left + kBarWidth) * k)};
    };
    const Bar bars[2] = {bar(kRingCentre.x - kRingGap), bar(kRingCentre.x + kRingGap - kBarWidth)};

    const int stroke = std::max(1, Round(k));
    const double strokeHalf = stroke / 2.0;
    const double haloWidth = std::max(1, int(k));
    StrokeLines lines;
    for (const Stroke& s : NameStrokes()) {
        lines.Add(Flatten(s, {0, 0}, {k, 0.5, strokeHalf}));
    }
    const int nameTop = Round((kNameTop - 1) * k);

    Image image(size, size, kBlack);
    constexpr int kSamples = 4;
    const double nameReach = strokeHalf + haloWidth;
    for (int y = 0; y < size; ++y) {
        const bool nearName = y >= nameTop;
        if (nearName) {
            lines.Row(y, nameReach, size);
        }
        for (int x = 0; x < size; ++x) {
            const Bar* on = nullptr;
            for (const Bar& b : bars) {
                if (y >= barTop && y < barBottom && x >= b.left && x < b.right) {
                    on = &b;
                }
            }
            if (on != nullptr) {
                image.At(x, y) = x < on->middle ? kSilver : kGrey;
                continue;
            }
            if (nearName) {
                lines.Near(x);
            }
            Col sum;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Vec2 p{x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples};
                    Rgb colour = kBlack;
                    const double d = Length(p - centre);
                    const bool inGap = p.y < centre.y && std::abs(p.x - centre.x) < gap;
                    if (std::abs(d - radius) <= ringHalf && !inGap) {
                        colour = kGrey;
                    }
                    if (nearName && !lines.NoneNear()) {
                        const double fromName = lines.NearestPoint(p).distance;
                        colour = fromName <= strokeHalf               ? kSilver
                                 : fromName <= strokeHalf + haloWidth ? kGrey
                                                                      : colour;
                    }
                    sum = sum + FromRgb(colour);
                }
            }
            image.At(x, y) = Snap(sum * (1.0 / (kSamples * kSamples)), 1);
        }
    }
    return image;
}

// ---------------------------------------------------------------------------------------------
// Encoders.

class ByteWriter {
public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U16(std::uint32_t v) {
        U8(std::uint8_t(v));
        U8(std::uint8_t(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void U32BigEndian(std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            U8(std::uint8_t(v >> shift));
        }
    }
    void Append(const std::vector<std::uint8_t>& more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
    }
    std::size_t Size() const { return bytes_.size(); }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPixelsPerMetre = 2835; // 72 dpi

std::uint32_t RowStride(int width, int bitsPerPixel) {
    return (std::uint32_t(width * bitsPerPixel) + 31) / 32 * 4;
}

void WriteInfoHeader(ByteWriter& out, int width, int height, int bitsPerPixel,
                     std::uint32_t imageSize, std::uint32_t coloursUsed, std::uint32_t density) {
    out.U32(kInfoHeaderSize);
    out.U32(std::uint32_t(width));
    out.U32(std::uint32_t(height));
    out.U16(1); // planes
    out.U16(std::uint32_t(bitsPerPixel));
    out.U32(0); // BI_RGB
    out.U32(imageSize);
    out.U32(density);
    out.U32(density);
    out.U32(coloursUsed);
    out.U32(0); // all colours important
}

void WritePalette(ByteWriter& out, const std::vector<Rgb>& palette) {
    for (const Rgb& c : palette) {
        out.U8(c.b);
        out.U8(c.g);
        out.U8(c.r);
        out.U8(0);
    }
}

// Bottom-up rows of palette indices (or BGR triples for 24 bits), each padded to 4 bytes.
std::vector<std::uint8_t> PackRows(const Image& image, int bitsPerPixel,
                                   const std::map<Rgb, std::uint8_t>& index) {
    const std::uint32_t stride = RowStride(image.width, bitsPerPixel);
    std::vector<std::uint8_t> data(std::size_t(stride) * std::size_t(image.height), 0);
    for (int y = 0; y < image.height; ++y) {
        std::uint8_t* row = &data[std::size_t(image.height - 1 - y) * stride];
        for (int x = 0; x < image.width; ++x) {
            const Rgb c = image.At(x, y);
            if (bitsPerPixel == 24) {
                row[3 * x] = c.b;
                row[3 * x + 1] = c.g;
                row[3 * x + 2] = c.r;
                continue;
            }
            const auto found = index.find(c);
            if (found == index.end()) {
                throw std::invalid_argument("colour " + std::to_string(c.r) + "," +
                                            std::to_string(c.g) + "," + std::to_string(c.b) +
                                            " is not in the palette");
            }
            if (bitsPerPixel == 8) {
                row[x] = found->second;
            } else {
                row[x / 2] |= std::uint8_t(x % 2 == 0 ? found->second << 4 : found->second);
            }
        }
    }
    return data;
}

std::vector<std::uint8_t> EncodeBmp(const Image& image, int bitsPerPixel,
                                    const std::vector<Rgb>& palette) {
    std::map<Rgb, std::uint8_t> index;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        index.emplace(palette[i], std::uint8_t(i)); // first entry wins for duplicates
    }
    const std::vector<std::uint8_t> rows = PackRows(image, bitsPerPixel, index);
    const auto offset = std::uint32_t(kFileHeaderSize + kInfoHeaderSize + 4 * palette.size());
    ByteWriter out;
    out.U8('B');
    out.U8('M');
    out.U32(offset + std::uint32_t(rows.size()));
    out.U32(0); // reserved
    out.U32(offset);
    WriteInfoHeader(out, image.width, image.height, bitsPerPixel, std::uint32_t(rows.size()),
                    std::uint32_t(palette.size()), kPixelsPerMetre);
    WritePalette(out, palette);
    out.Append(rows);
    return out.Take();
}

std::vector<Rgb> VgaPaletteVector() {
    return {VgaPalette().begin(), VgaPalette().end()};
}

const std::array<std::uint32_t, 256>& CrcTable() {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    return table;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        c = CrcTable()[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(const std::vector<std::uint8_t>& data) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// zlib stream of stored deflate blocks: most pictures are tiny, so compression is not worth it.
std::vector<std::uint8_t> ZlibStore(const std::vector<std::uint8_t>& data) {
    ByteWriter out;
    out.U8(0x78); // deflate, 32 KiB window
    out.U8(0x01); // no dictionary, fastest; makes the header a multiple of 31
    std::size_t pos = 0;
    do {
        const std::size_t len = std::min<std::size_t>(data.size() - pos, 0xFFFF);
        const bool last = pos + len == data.size();
        out.U8(last ? 1 : 0);
        out.U16(std::uint32_t(len));
        out.U16(std::uint32_t(~len & 0xFFFF));
        out.Append({data.begin() + std::ptrdiff_t(pos), data.begin() + std::ptrdiff_t(pos + len)});
        pos += len;
    } while (pos < data.size());
    out.U32BigEndian(Adler32(data));
    return out.Take();
}

// Deflate's bit order: fields from the least significant bit up, Huffman codes from their most
// significant bit.
class BitWriter {
public:
    void Bits(std::uint32_t value, int count) {
        pending_ |= value << filled_;
        filled_ += count;
        while (filled_ >= 8) {
            bytes_.push_back(std::uint8_t(pending_));
            pending_ >>= 8;
            filled_ -= 8;
        }
    }
    void Code(std::uint32_t code, int length) {
        std::uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) {
            reversed = (reversed << 1) | ((code >> i) & 1);
        }
        Bits(reversed, length);
    }
    std::vector<std::uint8_t> Take() {
        if (filled_ > 0) {
            bytes_.push_back(std::uint8_t(pending_));
        }
        pending_ = 0;
        filled_ = 0;
        return std::move(bytes_);
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::uint32_t pending_ = 0;
    int filled_ = 0;
};

// A literal byte, a match length's symbol (257 to 285) or the end (256), in the fixed codes.
void FixedLiteral(BitWriter& out, int symbol) {
    if (symbol < 144) {
        out.Code(std::uint32_t(0x30 + symbol), 8);
    } else if (symbol < 256) {
        out.Code(std::uint32_t(0x190 + symbol - 144), 9);
    } else if (symbol < 280) {
        out.Code(std::uint32_t(symbol - 256), 7);
    } else {
        out.Code(std::uint32_t(0xC0 + symbol - 280), 8);
    }
}

constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                   33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void FixedMatch(BitWriter& out, int length, int distance) {
    int l = 28;
    while (kLengthBase[l] > length) {
        --l;
    }
    FixedLiteral(out, 257 + l);
    out.Bits(std::uint32_t(length - kLengthBase[l]), kLengthExtra[l]);
    int d = 29;
    while (kDistanceBase[d] > distance) {
        --d;
    }
    out.Code(std::uint32_t(d), 5);
    out.Bits(std::uint32_t(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

// zlib stream of one deflate block with the fixed Huffman codes, its matches found greedily
// through a hash chain over the last 32 KiB. Icons are mostly runs of black and rows repeating
// the row above, which such matches take in a few bits.
std::vector<std::uint8_t> ZlibCompress(const std::vector<std::uint8_t>& data) {
    constexpr int kWindow = 32768;
    constexpr int kMinMatch = 3;
    constexpr int kMaxMatch = 258;
    constexpr int kChain = 64;
    constexpr std::size_t kHashSize = 1 << 15;
    const auto hash = [&](std::size_t at) {
        return ((std::size_t(data[at]) << 10) ^ (std::size_t(data[at + 1]) << 5) ^ data[at + 2]) &
               (kHashSize - 1);
    };
    std::vector<int> head(kHashSize, -1);
    std::vector<int> previous(data.size(), -1);
    const auto insert = [&](std::size_t at) {
        if (at + kMinMatch <= data.size()) {
            const std::size_t h = hash(at);
            previous[at] = head[h];
            head[h] = int(at);
        }
    };

    BitWriter bits;
    bits.Bits(1, 1); // the last block
    bits.Bits(1, 2); // fixed Huffman codes
    std::size_t pos = 0;
    while (pos < data.size()) {
        int bestLength = 0;
        int bestDistance = 0;
        if (pos + kMinMatch <= data.size()) {
            const int limit = int(std::min<std::size_t>(kMaxMatch, data.size() - pos));
            int candidate = head[hash(pos)];
            for (int tries = 0; candidate >= 0 && tries < kChain; ++tries) {
                const int distance = int(pos) - candidate;
                if (distance > kWindow) {
                    break;
                }
                int length = 0;
                while (length < limit &&
                       data[std::size_t(candidate + length)] == data[pos + std::size_t(length)]) {
                    ++length;
                }
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = distance;
                    if (length == limit) {
                        break;
                    }
                }
                candidate = previous[std::size_t(candidate)];
            }
        }
        if (bestLength >= kMinMatch) {
            FixedMatch(bits, bestLength, bestDistance);
            for (int i = 0; i < bestLength; ++i) {
                insert(pos + std::size_t(i));
            }
            pos += std::size_t(bestLength);
        } else {
            FixedLiteral(bits, data[pos]);
            insert(pos);
            ++pos;
        }
    }
    FixedLiteral(bits, 256);

    ByteWriter out;
    out.U8(0x78);
    out.U8(0x01);
    out.Append(bits.Take());
    out.U32BigEndian(Adler32(data));
    return out.Take();
}

void WriteChunk(ByteWriter& out, const char (&type)[5], const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.U32BigEndian(std::uint32_t(data.size()));
    out.Append(typed);
    out.U32BigEndian(Crc32(typed.data(), typed.size()));
}

} // namespace

// ---------------------------------------------------------------------------------------------

int ScaledPixels(int pixels, double scale) {
    return Round(pixels * scale);
}

Rect DemoButtonTextArea(double scale) {
    CheckScale(scale);
    const ButtonGeometry g(scale);
    const double radius = kBossRadius * scale;
    const int left = int(std::ceil(g.bosses[0].x + radius)) + ScaledPixels(kTextGap, scale);
    const int right = int(std::floor(g.bosses[1].x - radius)); // just right of the last column
    const int top = g.plateTop + 2 * g.bevel;
    const int bottom = g.plateBottom - 2 * g.bevel;
    return {left, top, right - left, bottom - top};
}

std::array<Circle, 2> DemoButtonSpheres(double scale) {
    CheckScale(scale);
    const ButtonGeometry g(scale);
    return {Circle{g.bosses[0].x, g.bosses[0].y, kSphereRadius * scale},
            Circle{g.bosses[1].x, g.bosses[1].y, kSphereRadius * scale}};
}

namespace {

std::vector<Image> ButtonFrames(double scale, const std::vector<Sphere>& spheres) {
    const ButtonGeometry g(scale);
    std::vector<Image> frames;
    for (const std::vector<Col>& canvas : DrawFrames(g, spheres)) {
        Image image(g.width, g.height);
        for (std::size_t i = 0; i < canvas.size(); ++i) {
            image.pixels[i] = Snap(canvas[i], kFrameStep);
        }
        frames.push_back(std::move(image));
    }
    return frames;
}

} // namespace

std::array<Image, 2> DrawDemoButtonFrames(double scale) {
    CheckScale(scale);
    std::vector<Image> frames = ButtonFrames(scale, {Sphere::Teal, Sphere::Red});
    return {std::move(frames[0]), std::move(frames[1])};
}

Image DrawDemoButtonText(Image frame, std::string_view text, double scale) {
    CheckScale(scale);
    if (frame.width != ScaledPixels(kDemoButtonWidth, scale) ||
        frame.height != ScaledPixels(kDemoButtonHeight, scale)) {
        throw std::invalid_argument("the frame is not a demo button's at this scale");
    }
    DrawText(frame, text, DemoButtonTextArea(scale), scale);
    return frame;
}

Image DrawDemoButton(std::string_view text, Sphere sphere, double scale) {
    CheckScale(scale);
    return DrawDemoButtonText(std::move(ButtonFrames(scale, {sphere}).front()), text, scale);
}

Image DrawClose(double scale) {
    CheckScale(scale);
    // Two bands crossing at the centre, 13 design pixels from tip to tip, each 4 pixels thick
    // across its diagonals: a lit upper edge, a face and a shadowed lower edge. Where they cross,
    // the band nearer its middle wins.
    const int size = ScaledPixels(15, scale);
    const int inset = LineWidth(scale); // from the picture's edges to the tips
    const int thickness = ScaledPixels(4, scale);
    const int edge = LineWidth(scale);         // the lit and the shadowed edge
    const int lowest = -((thickness - 1) / 2); // the band's diagonals, from lowest on
    Image image(size, size);
    const auto shade = [&](int across) { // across: 0 on the shadow edge up to thickness - 1
        return across >= thickness - edge ? kButtonLight
               : across < edge            ? kButtonShadow
                                          : kButtonFace;
    };
    const auto offMiddle = [&](int across) { return std::abs(2 * across - (thickness - 1)); };
    for (int y = inset; y < size - inset; ++y) {
        for (int x = inset; x < size - inset; ++x) {
            const int falling = x - y - lowest;           // top left to bottom right
            const int rising = size - 1 - x - y - lowest; // bottom left to top right
            const bool onFalling = falling >= 0 && falling < thickness;
            const bool onRising = rising >= 0 && rising < thickness;
            if (!onFalling && !onRising) {
                continue;
            }
            const bool useFalling =
                onFalling && (!onRising || offMiddle(falling) <= offMiddle(rising));
            image.At(x, y) = shade(useFalling ? falling : rising);
        }
    }
    return image;
}

Image DrawMinimise(double scale) {
    CheckScale(scale);
    // A triangle pointing down, its sides at 45 degrees: its lit top edge spans the full width
    // three design pixels down, and it narrows to its tip at the middle. Its right side is in
    // shadow two diagonals deep.
    const int width = ScaledPixels(17, scale);
    const int height = ScaledPixels(15, scale);
    const int top = ScaledPixels(3, scale);
    const int edge = LineWidth(scale);
    const int shadow = ScaledPixels(2, scale);
    const int rightSide = width - 1 + top; // x + y along the right side
    Image image(width, height);
    for (int y = top; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (x - y < -top || x + y > rightSide) {
                continue;
            }
            image.At(x, y) = y < top + edge               ? kButtonLight
                             : x + y > rightSide - shadow ? kButtonShadow
                                                          : kButtonFace;
        }
    }
    return image;
}

Image DrawIcon(int size) {
    if (size < 16 || size > 256) {
        throw std::invalid_argument("icons are drawn from 16 to 256 pixels, not " +
                                    std::to_string(size));
    }
    return size <= kLargestCrisp ? DrawCrispIcon(size) : DrawSmoothIcon(size);
}

std::string IconSvg() {
    // The same shapes on the 32-pixel grid. The ring is a whole circle with the opening clipped
    // away, so that its ends are cut upright as in the pixels; the letters' grey halo is their
    // strokes drawn three pixels wide with square ends beneath them.
    const auto number = [](double v) { // the shortest text that reads back as v, in any locale
        char text[32];
        return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
    };
    const auto hex = [](Rgb c) {
        constexpr char digits[] = "0123456789abcdef";
        std::string text = "#";
        for (const std::uint8_t v : {c.r, c.g, c.b}) {
            text += digits[v >> 4];
            text += digits[v & 15];
        }
        return text;
    };
    std::string polylines;
    for (const Stroke& stroke : NameStrokes()) {
        polylines += "<polyline points=\"";
        for (std::size_t i = 0; i < stroke.points.size(); ++i) {
            if (i > 0) {
                polylines += ' ';
            }
            polylines += number(stroke.points[i].x);
            polylines += ',';
            polylines += number(stroke.points[i].y);
        }
        polylines += "\"/>";
    }
    const double gapLeft = kRingCentre.x - kRingGap;
    const double gapRight = kRingCentre.x + kRingGap;
    const std::string size = std::to_string(kIconDesignSize);
    std::string svg;
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + size + "\" height=\"" + size +
           "\" viewBox=\"0 0 " + size + " " + size + "\">\n";
    svg += "<clipPath id=\"opening\"><path clip-rule=\"evenodd\" d=\"M0 0H" + size + "V" + size +
           "H0Z M" + number(gapLeft) + " 0H" + number(gapRight) + "V" + number(kRingCentre.y) +
           "H" + number(gapLeft) + "Z\"/></clipPath>\n";
    svg += "<rect width=\"" + size + "\" height=\"" + size + "\" fill=\"" + hex(kBlack) + "\"/>\n";
    svg += "<circle cx=\"" + number(kRingCentre.x) + "\" cy=\"" + number(kRingCentre.y) +
           "\" r=\"" + number(kRingRadius) + "\" fill=\"none\" stroke=\"" + hex(kGrey) +
           "\" stroke-width=\"1\" clip-path=\"url(#opening)\"/>\n";
    for (const double left : {gapLeft, gapRight - kBarWidth}) {
        for (const bool lit : {true, false}) {
            svg += "<rect x=\"" + number(left + (lit ? 0 : kBarWidth / 2)) + "\" y=\"" +
                   number(kBarTop) + "\" width=\"" + number(kBarWidth / 2) + "\" height=\"" +
                   number(kBarBottom - kBarTop) + "\" fill=\"" + hex(lit ? kSilver : kGrey) +
                   "\"/>\n";
        }
    }
    svg += "<g fill=\"none\" stroke-linecap=\"square\" stroke-linejoin=\"miter\">\n";
    svg += "<g stroke=\"" + hex(kGrey) + "\" stroke-width=\"3\">" + polylines + "</g>\n";
    svg += "<g stroke=\"" + hex(kSilver) + "\" stroke-width=\"1\">" + polylines + "</g>\n";
    svg += "</g>\n</svg>\n";
    return svg;
}

const std::array<Rgb, 16>& VgaPalette() {
    static constexpr std::array<Rgb, 16> palette = {{{0, 0, 0},
                                                     {128, 0, 0},
                                                     {0, 128, 0},
                                                     {128, 128, 0},
                                                     {0, 0, 128},
                                                     {128, 0, 128},
                                                     {0, 128, 128},
                                                     {192, 192, 192},
                                                     {128, 128, 128},
                                                     {255, 0, 0},
                                                     {0, 255, 0},
                                                     {255, 255, 0},
                                                     {0, 0, 255},
                                                     {255, 0, 255},
                                                     {0, 255, 255},
                                                     {255, 255, 255}}};
    return palette;
}

std::vector<std::uint8_t> EncodeBmp24(const Image& image) {
    return EncodeBmp(image, 24, {});
}

std::vector<std::uint8_t> EncodeBmp8(const Image& image) {
    std::vector<Rgb> palette = image.pixels;
    std::sort(palette.begin(), palette.end());
    palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
    if (palette.size() > 256) {
        throw std::length_error("picture has " + std::to_string(palette.size()) +
                                " colours; an 8-bit BMP holds at most 256");
    }
    return EncodeBmp(image, 8, palette);
}

std::vector<std::uint8_t> EncodeBmp4(const Image& image) {
    return EncodeBmp(image, 4, VgaPaletteVector());
}

namespace {

constexpr std::uint32_t kIconDirectorySize = 6;
constexpr std::uint32_t kIconEntrySize = 16;

struct IconImage {
    int width = 0;
    int height = 0;
    int colours = 0; // in the palette; 0 without one
    int bits = 0;
    std::vector<std::uint8_t> bytes;
};

void CheckIconSize(const Image& image) {
    if (image.width < 1 || image.height < 1 || image.width > 256 || image.height > 256) {
        throw std::invalid_argument("an icon image is 1 to 256 pixels a side");
    }
}

// An icon's bitmap: the header's height counts the colour rows and the mask rows together, and an
// all-zero AND mask makes every pixel opaque.
std::vector<std::uint8_t> IconBitmap(const Image& image, int bitsPerPixel,
                                     const std::vector<Rgb>& palette,
                                     const std::vector<std::uint8_t>& colour) {
    const std::vector<std::uint8_t> mask(RowStride(image.width, 1) * std::size_t(image.height), 0);
    const auto imageSize = std::uint32_t(colour.size() + mask.size());
    ByteWriter out;
    WriteInfoHeader(out, image.width, image.height * 2, bitsPerPixel, imageSize,
                    std::uint32_t(palette.size()), 0);
    WritePalette(out, palette);
    out.Append(colour);
    out.Append(mask);
    return out.Take();
}

IconImage Icon4(const Image& image) {
    CheckIconSize(image);
    const std::vector<Rgb> palette = VgaPaletteVector();
    std::map<Rgb, std::uint8_t> index;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        index.emplace(palette[i], std::uint8_t(i));
    }
    return {image.width, image.height, int(palette.size()), 4,
            IconBitmap(image, 4, palette, PackRows(image, 4, index))};
}

IconImage Icon32(const Image& image) {
    CheckIconSize(image);
    // Bottom-up rows of blue, green, red and an opaque alpha.
    std::vector<std::uint8_t> colour;
    colour.reserve(4 * image.pixels.size());
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb c = image.At(x, y);
            colour.insert(colour.end(), {c.b, c.g, c.r, 255});
        }
    }
    return {image.width, image.height, 0, 32, IconBitmap(image, 32, {}, colour)};
}

std::vector<std::uint8_t> IconFile(const std::vector<IconImage>& images) {
    ByteWriter out;
    out.U16(0); // reserved
    out.U16(1); // icon
    out.U16(std::uint32_t(images.size()));
    auto offset = kIconDirectorySize + kIconEntrySize * std::uint32_t(images.size());
    for (const IconImage& image : images) {
        out.U8(std::uint8_t(image.width % 256)); // 0 stands for 256
        out.U8(std::uint8_t(image.height % 256));
        out.U8(std::uint8_t(image.colours));
        out.U8(0);  // reserved
        out.U16(1); // planes
        out.U16(std::uint32_t(image.bits));
        out.U32(std::uint32_t(image.bytes.size()));
        out.U32(offset);
        offset += std::uint32_t(image.bytes.size());
    }
    for (const IconImage& image : images) {
        out.Append(image.bytes);
    }
    return out.Take();
}

bool AllVga(const Image& image) {
    return std::all_of(image.pixels.begin(), image.pixels.end(), [](Rgb c) {
        return std::find(VgaPalette().begin(), VgaPalette().end(), c) != VgaPalette().end();
    });
}

} // namespace

std::vector<std::uint8_t> EncodeIco4(const Image& image) {
    return IconFile({Icon4(image)});
}

std::vector<std::uint8_t> EncodeIco(const std::vector<Image>& images) {
    std::vector<IconImage> entries;
    for (const Image& image : images) {
        CheckIconSize(image);
        if (image.width == 256 || image.height == 256) {
            entries.push_back(
                {image.width, image.height, 0, 32, EncodePng(image, PngDeflate::Compressed)});
        } else {
            entries.push_back(AllVga(image) ? Icon4(image) : Icon32(image));
        }
    }
    return IconFile(entries);
}

std::vector<std::uint8_t> EncodePng(const Image& image, PngDeflate deflate) {
    ByteWriter header;
    header.U32BigEndian(std::uint32_t(image.width));
    header.U32BigEndian(std::uint32_t(image.height));
    header.U8(8); // bits per channel
    header.U8(2); // RGB
    header.U8(0); // deflate
    header.U8(0); // adaptive filtering (every row uses filter 0)
    header.U8(0); // not interlaced

    std::vector<std::uint8_t> raw;
    raw.reserve(std::size_t(image.height) * (1 + 3 * std::size_t(image.width)));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < image.width; ++x) {
            const Rgb c = image.At(x, y);
            raw.insert(raw.end(), {c.r, c.g, c.b});
        }
    }

    ByteWriter out;
    out.Append({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
    WriteChunk(out, "IHDR", header.Take());
    WriteChunk(out, "IDAT", deflate == PngDeflate::Stored ? ZlibStore(raw) : ZlibCompress(raw));
    WriteChunk(out, "IEND", {});
    return out.Take();
}

namespace {

struct PictureEntry {
    std::string_view file;
    std::string_view text; // on a demo button; empty for the window buttons
    Sphere sphere;
};

constexpr std::array<PictureEntry, kPictureCount> kPictures = {{
    {"close.bmp", "", Sphere::Teal},
    {"minimise.bmp", "", Sphere::Teal},
    {"jump1.bmp", "Q2DM1", Sphere::Teal},
    {"jump2.bmp", "Q2DM2", Sphere::Teal},
    {"jump3.bmp", "Q2DM3", Sphere::Teal},
    {"jump4.bmp", "Q2DM4", Sphere::Teal},
    {"jump5.bmp", "Q2DM5", Sphere::Teal},
    {"jump6.bmp", "Q2DM6", Sphere::Teal},
    {"jump7.bmp", "Q2DM7", Sphere::Teal},
    {"jump8.bmp", "Q2DM8", Sphere::Teal},
    {"jump9.bmp", "MATCH1", Sphere::Teal},
    {"exit.bmp", "EXIT", Sphere::Red},
}};

const PictureEntry& Entry(Picture picture) {
    const auto index = static_cast<std::size_t>(picture);
    if (index >= kPictures.size()) {
        throw std::invalid_argument("no such picture");
    }
    return kPictures[index];
}

bool IsDemoButton(Picture picture) {
    return picture != Picture::Close && picture != Picture::Minimise;
}

} // namespace

std::string_view PictureFileName(Picture picture) {
    return Entry(picture).file;
}

std::string_view PictureText(Picture picture) {
    return Entry(picture).text;
}

Sphere PictureSphere(Picture picture) {
    return Entry(picture).sphere;
}

int PictureWidth(Picture picture) {
    Entry(picture);
    return picture == Picture::Close ? 15 : picture == Picture::Minimise ? 17 : kDemoButtonWidth;
}

int PictureHeight(Picture picture) {
    Entry(picture);
    return picture == Picture::Close || picture == Picture::Minimise ? 15 : kDemoButtonHeight;
}

Image DrawPicture(Picture picture, double scale) {
    const PictureEntry& entry = Entry(picture);
    if (picture == Picture::Close) {
        return DrawClose(scale);
    }
    if (picture == Picture::Minimise) {
        return DrawMinimise(scale);
    }
    return DrawDemoButton(entry.text, entry.sphere, scale);
}

std::vector<Image> DrawWindowPictures(double scale) {
    CheckScale(scale);
    const std::array<Image, 2> frames = DrawDemoButtonFrames(scale);
    std::vector<Image> images;
    for (int i = 0; i < kPictureCount; ++i) {
        const auto picture = static_cast<Picture>(i);
        if (!IsDemoButton(picture)) {
            images.push_back(DrawPicture(picture, scale));
            continue;
        }
        const PictureEntry& entry = Entry(picture);
        images.push_back(DrawDemoButtonText(frames[std::size_t(entry.sphere)], entry.text, scale));
    }
    return images;
}

std::vector<PictureFile> GeneratePictureFiles(double scale) {
    const std::vector<Image> pictures = DrawWindowPictures(scale);
    std::vector<PictureFile> files;
    if (scale == 1) {
        const Image icon = DrawIcon();
        std::vector<Image> icons;
        for (const int size : kWindowsIconSizes) {
            icons.push_back(size == 32 ? icon : DrawIcon(size));
        }
        files.push_back({"icon.ico", EncodeIco(icons)});
        files.push_back({"icon.bmp", EncodeBmp4(icon)});
        files.push_back({"icon.png", EncodePng(icon)});
    }
    for (int i = 0; i < kPictureCount; ++i) {
        const auto picture = static_cast<Picture>(i);
        const Image& image = pictures[std::size_t(i)];
        files.push_back({std::string(PictureFileName(picture)), IsDemoButton(picture) && scale == 1
                                                                    ? EncodeBmp8(image)
                                                                    : EncodeBmp24(image)});
    }
    if (scale == 1) {
        for (const int size : kHicolorIconSizes) {
            files.push_back({"icon-" + std::to_string(size) + ".png",
                             EncodePng(DrawIcon(size), PngDeflate::Compressed)});
        }
        const std::string svg = IconSvg();
        files.push_back({"icon.svg", std::vector<std::uint8_t>(svg.begin(), svg.end())});
    }
    return files;
}

} // namespace vornak::pictures
