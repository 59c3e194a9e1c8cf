#include "pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

namespace vornak::pictures {

Image::Image(int w, int h, Rgb fill)
    : width(w), height(h), pixels(static_cast<std::size_t>(w * h), fill) {}

namespace {

// ---------------------------------------------------------------------------------------------
// Small maths. Only + - * / and sqrt are used on doubles, which IEEE 754 rounds the same way on
// every compiler, so the pictures come out identical on Linux and Windows builds.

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
// Demo button frame: a black plate running between two metal bosses, each holding a sphere.

constexpr double kBossRadius = 10.5;
constexpr double kSphereRadius = 5.5;
constexpr double kGrooveWidth = 0.85;
constexpr Vec2 kBossCentres[2] = {{11.5, 21.5}, {118.5, 21.5}};
constexpr int kPlateTop = 11;
constexpr int kPlateBottom = 31; // last row
constexpr int kPlateLeft = 12;
constexpr int kPlateRight = 118; // last column
constexpr int kFrameStep = 4;

const std::array<Col, 6> kMetal = {
    {{10, 10, 16}, {48, 48, 66}, {96, 97, 126}, {140, 141, 172}, {192, 193, 218}, {240, 240, 250}}};

const std::array<Col, 5>& SphereRamp(Sphere sphere) {
    static const std::array<Col, 5> teal = {
        {{0, 22, 30}, {0, 78, 92}, {8, 142, 156}, {70, 204, 210}, {160, 244, 244}}};
    static const std::array<Col, 5> red = {
        {{34, 0, 0}, {110, 6, 6}, {190, 24, 18}, {240, 92, 72}, {255, 190, 170}}};
    return sphere == Sphere::Teal ? teal : red;
}

// Shading levels are stepped before they meet a colour ramp, which keeps a whole button well
// inside an 8-bit palette without visible banding at this size.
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

Col SphereShade(double x, double y, Sphere sphere) {
    const double nx = x / kSphereRadius;
    const double ny = y / kSphereRadius;
    const double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
    const Vec3 normal{nx, ny, nz};
    const double diffuse = std::max(0.0, Dot(normal, kLight));
    // Light bounced back from the plate glows along the lower right edge of the glass.
    const double bounce = IntPow(std::max(0.0, Dot(normal, Normalize({0.6, 0.7, 0.2}))), 3);
    const double specular = IntPow(std::max(0.0, Dot(normal, kHalfway)), 40);
    const Col body = Ramp(SphereRamp(sphere), Stepped(0.05 + 0.7 * diffuse + 0.25 * bounce, 32));
    return Mix(body, {255, 255, 255}, Stepped(1.6 * specular, 8));
}

std::optional<Col> BossSample(double x, double y, Sphere sphere) {
    const double d = std::sqrt(x * x + y * y);
    if (d > kBossRadius) {
        return std::nullopt;
    }
    if (d <= kSphereRadius) {
        return SphereShade(x, y, sphere);
    }
    if (d <= kSphereRadius + kGrooveWidth) {
        return Groove(x, y, d);
    }
    return MetalRing(x, y, d);
}

Col PlatePixel(int x, int y) {
    if (x < kPlateLeft || x > kPlateRight || y < kPlateTop || y > kPlateBottom) {
        return {};
    }
    // A bevelled lip: lit along the top edge, dimmer along the bottom, each with a dark line on
    // its inner side; the face itself is only a touch lighter than the window.
    if (y == kPlateTop) {
        return {104, 105, 136};
    }
    if (y == kPlateTop + 1) {
        return {34, 34, 48};
    }
    if (y == kPlateBottom) {
        return {58, 58, 80};
    }
    if (y == kPlateBottom - 1) {
        return {4, 4, 8};
    }
    return {10, 10, 16};
}

std::vector<Col> DrawFrame(Sphere sphere) {
    std::vector<Col> canvas(kDemoButtonWidth * kDemoButtonHeight);
    for (int y = 0; y < kDemoButtonHeight; ++y) {
        for (int x = 0; x < kDemoButtonWidth; ++x) {
            canvas[y * kDemoButtonWidth + x] = PlatePixel(x, y);
        }
    }
    constexpr int kSamples = 4;
    for (const Vec2 centre : kBossCentres) {
        const int x0 = int(std::floor(centre.x - kBossRadius));
        const int y0 = int(std::floor(centre.y - kBossRadius));
        const int x1 = int(std::ceil(centre.x + kBossRadius));
        const int y1 = int(std::ceil(centre.y + kBossRadius));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // Samples that miss the boss show the plate or background behind it, which
                // anti-aliases the outline.
                Col& pixel = canvas[y * kDemoButtonWidth + x];
                Col sum;
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const double px = x + (sx + 0.5) / kSamples - centre.x;
                        const double py = y + (sy + 0.5) / kSamples - centre.y;
                        sum = sum + BossSample(px, py, sphere).value_or(pixel);
                    }
                }
                pixel = sum * (1.0 / (kSamples * kSamples));
            }
        }
    }
    return canvas;
}

// ---------------------------------------------------------------------------------------------
// Button font: rounded bold capitals built from 3-pixel strokes whose centre lines sit on pixel
// centres, so straight parts stay crisp and only curves and diagonals get soft edges.

constexpr int kGlyphHeight = 15;
constexpr int kGlyphSpacing = 2;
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

// The stroke's centre line as a polyline, corners replaced by quadratic fillets.
std::vector<Vec2> Flatten(const Stroke& stroke, Vec2 origin) {
    const auto& pts = stroke.points;
    const std::size_t n = pts.size();
    std::vector<Vec2> out;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 p = Vec2{pts[i].x, pts[i].y} + origin;
        const bool interior = stroke.closed || (i > 0 && i + 1 < n);
        if (!interior || pts[i].corner <= 0) {
            out.push_back(p);
            continue;
        }
        const Vec2 prev = Vec2{pts[(i + n - 1) % n].x, pts[(i + n - 1) % n].y} + origin;
        const Vec2 next = Vec2{pts[(i + 1) % n].x, pts[(i + 1) % n].y} + origin;
        const double toPrev = Length(prev - p);
        const double toNext = Length(next - p);
        const double radius = std::min({pts[i].corner, toPrev / 2, toNext / 2});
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

Nearest NearestPoint(const std::vector<Segment>& segments, Vec2 p) {
    Nearest best;
    for (const Segment& s : segments) {
        const Vec2 ab = s.b - s.a;
        const double len2 = Dot(ab, ab);
        const double t = len2 > 0 ? Clamp01(Dot(p - s.a, ab) / len2) : 0;
        const Vec2 offset = p - (s.a + ab * t);
        const double d = Length(offset);
        if (d < best.distance) {
            best = {d, offset};
        }
    }
    return best;
}

int TextWidth(std::string_view text) {
    int width = 0;
    for (const char letter : text) {
        width += FindGlyph(letter).width;
    }
    return text.empty() ? 0 : width + kGlyphSpacing * int(text.size() - 1);
}

void DrawText(Image& image, std::string_view text, Rect area) {
    const int width = TextWidth(text);
    if (width > area.width) {
        throw std::invalid_argument("'" + std::string(text) + "' does not fit on a demo button");
    }
    // Rounded down so the strokes stay on pixel centres.
    Vec2 origin{double(area.x + (area.width - width) / 2),
                double(area.y + (area.height - kGlyphHeight) / 2)};
    std::vector<Segment> segments;
    for (const char letter : text) {
        const Glyph& glyph = FindGlyph(letter);
        for (const Stroke& stroke : glyph.strokes) {
            const auto line = Flatten(stroke, origin);
            for (std::size_t i = 0; i + 1 < line.size(); ++i) {
                segments.push_back({line[i], line[i + 1]});
            }
        }
        origin.x += glyph.width + kGlyphSpacing;
    }

    // Upper-left edges of each stroke a shade lighter, lower-right a shade darker, so the letters
    // read as rounded bars rather than flat cut-outs. Three inks at eight coverage levels over the
    // plate add at most 24 colours to the frame's 213, so any text fits an 8-bit palette.
    const Col light{184, 185, 212};
    const Col face{138, 139, 170};
    const Col shadow{88, 89, 120};
    const Vec2 towardsLight{-0.6, -0.8};
    constexpr int kSamples = 4;
    constexpr int kCoverageLevels = 8;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Vec2 p{x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples};
                    if (NearestPoint(segments, p).distance <= kStrokeHalfWidth) {
                        ++inside;
                    }
                }
            }
            if (inside == 0) {
                continue;
            }
            const Nearest centre = NearestPoint(segments, {x + 0.5, y + 0.5});
            const double facing = Dot(centre.offset, towardsLight) / kStrokeHalfWidth;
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
// Window buttons: crisp pixel art in the menu's teal blue, lit from the upper left.

const Rgb kButtonLight{132, 214, 230};
const Rgb kButtonFace{38, 142, 172};
const Rgb kButtonShadow{14, 78, 104};

// A pixel is lit when more of its upper-left neighbours than lower-right ones lie outside the
// shape, shadowed in the opposite case.
template <typename Inside> Image ShadeShape(int width, int height, Inside inside) {
    Image image(width, height);
    const auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && inside(x, y);
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!in(x, y)) {
                continue;
            }
            const int lit = !in(x - 1, y) + !in(x, y - 1) + !in(x - 1, y - 1);
            const int dark = !in(x + 1, y) + !in(x, y + 1) + !in(x + 1, y + 1);
            image.At(x, y) = lit > dark ? kButtonLight : dark > lit ? kButtonShadow : kButtonFace;
        }
    }
    return image;
}

// ---------------------------------------------------------------------------------------------
// Icon: 3-by-5 capitals, each silver stroke haloed in grey.

const Rgb kBlack{0, 0, 0};
const Rgb kGrey{128, 128, 128};
const Rgb kSilver{192, 192, 192};

struct TinyGlyph {
    char letter;
    int width;
    std::array<const char*, 5> rows;
};

constexpr TinyGlyph kTinyFont[] = {
    {'Q', 3, {"###", "#.#", "#.#", "##.", ".##"}}, {'U', 3, {"#.#", "#.#", "#.#", "#.#", "###"}},
    {'A', 3, {".#.", "#.#", "###", "#.#", "#.#"}}, {'K', 3, {"#.#", "#.#", "##.", "#.#", "#.#"}},
    {'E', 3, {"###", "#..", "##.", "#..", "###"}}, {'I', 1, {"#", "#", "#", "#", "#"}},
};

const TinyGlyph& FindTinyGlyph(char letter) {
    for (const TinyGlyph& glyph : kTinyFont) {
        if (glyph.letter == letter) {
            return glyph;
        }
    }
    throw std::invalid_argument(std::string("the icon font has no glyph for '") + letter + "'");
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

// zlib stream of stored deflate blocks: the pictures are tiny, so compression is not worth code.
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

void WriteChunk(ByteWriter& out, const char (&type)[5], const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.U32BigEndian(std::uint32_t(data.size()));
    out.Append(typed);
    out.U32BigEndian(Crc32(typed.data(), typed.size()));
}

} // namespace

// ---------------------------------------------------------------------------------------------

Rect DemoButtonTextArea() {
    const int left = int(kBossCentres[0].x + kBossRadius) + 1;
    const int right = int(kBossCentres[1].x - kBossRadius) - 1; // last column
    return {left, kPlateTop + 2, right - left + 1, kPlateBottom - kPlateTop - 3};
}

std::array<Circle, 2> DemoButtonSpheres() {
    return {Circle{kBossCentres[0].x, kBossCentres[0].y, kSphereRadius},
            Circle{kBossCentres[1].x, kBossCentres[1].y, kSphereRadius}};
}

Image DrawDemoButton(std::string_view text, Sphere sphere) {
    const std::vector<Col> frame = DrawFrame(sphere);
    Image image(kDemoButtonWidth, kDemoButtonHeight);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        image.pixels[i] = Snap(frame[i], kFrameStep);
    }
    DrawText(image, text, DemoButtonTextArea());
    return image;
}

Image DrawClose() {
    // Two 4-pixel bands crossing at the centre, 13 pixels from tip to tip: a lit upper edge, two
    // pixels of face and a shadowed lower edge. Where they cross, the band nearer its middle wins.
    Image image(15, 15);
    const auto shade = [](int across) { // across: 2 on the lit edge down to -1 on the shadow edge
        return across == 2 ? kButtonLight : across == -1 ? kButtonShadow : kButtonFace;
    };
    for (int y = 1; y <= 13; ++y) {
        for (int x = 1; x <= 13; ++x) {
            const int falling = x - y;     // top left to bottom right; grows towards the top
            const int rising = 14 - x - y; // bottom left to top right; grows towards the top
            const bool onFalling = falling >= -1 && falling <= 2;
            const bool onRising = rising >= -1 && rising <= 2;
            if (!onFalling && !onRising) {
                continue;
            }
            const auto offMiddle = [](int across) { return std::abs(2 * across - 1); };
            const bool useFalling =
                onFalling && (!onRising || offMiddle(falling) <= offMiddle(rising));
            image.At(x, y) = shade(useFalling ? falling : rising);
        }
    }
    return image;
}

Image DrawMinimise() {
    // Row 3 spans the full 17 pixels; each row below loses one pixel per side down to column 8.
    Image image = ShadeShape(17, 15, [](int x, int y) {
        const int inset = y - 3;
        return inset >= 0 && x >= inset && x <= 16 - inset;
    });
    for (int x = 0; x < image.width; ++x) {
        image.At(x, 3) = kButtonLight;
    }
    return image;
}

Image DrawIcon() {
    constexpr int kSize = 32;
    Image image(kSize, kSize, kBlack);

    // A one-pixel ring round (16, 11), open across the top. The centre lies on a pixel corner, so
    // tracing one octant by pixel centres and mirroring it keeps the ring symmetric and unbroken.
    constexpr int kCx = 16;
    constexpr int kCy = 11;
    constexpr double kRing = 10.0;
    const auto plot = [&](int dx, int dy) { // dx, dy count pixels out from the centre, from 0
        for (const int sx : {-1, 1}) {
            for (const int sy : {-1, 1}) {
                const bool inGap = sy < 0 && dx < 4;
                if (!inGap) {
                    image.At(kCx + (sx < 0 ? -1 - dx : dx), kCy + (sy < 0 ? -1 - dy : dy)) = kGrey;
                }
            }
        }
    };
    for (int i = 0; i + 0.5 <= kRing / std::sqrt(2.0); ++i) {
        const double across = i + 0.5;
        const int j = int(std::floor(std::sqrt(kRing * kRing - across * across)));
        plot(i, j);
        plot(j, i);
    }

    // Two bars, lit on their left side, from inside the ring down through its bottom.
    for (int y = 8; y <= 23; ++y) {
        for (const int x : {12, 18}) {
            image.At(x, y) = kSilver;
            image.At(x + 1, y) = kGrey;
        }
    }

    // "QUAKE II" on rows 25..31: cores on rows 26..30, haloed by one grey pixel all round.
    constexpr std::string_view kName = "QUAKE II";
    constexpr int kTextTop = 26;
    Image mask(kSize, kSize, kBlack);
    int x = 1;
    for (const char letter : kName) {
        if (letter == ' ') {
            x += 2;
            continue;
        }
        const TinyGlyph& glyph = FindTinyGlyph(letter);
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < glyph.width; ++col) {
                if (glyph.rows[std::size_t(row)][col] == '#') {
                    mask.At(x + col, kTextTop + row) = kSilver;
                }
            }
        }
        x += glyph.width + (letter == 'I' ? 1 : 2);
    }
    for (int py = kTextTop - 1; py < kSize; ++py) {
        for (int px = 0; px < kSize; ++px) {
            if (mask.At(px, py) == kSilver) {
                image.At(px, py) = kSilver;
                continue;
            }
            bool nearLetter = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = px + dx;
                    const int ny = py + dy;
                    if (nx >= 0 && nx < kSize && ny < kSize && mask.At(nx, ny) == kSilver) {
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

std::vector<std::uint8_t> EncodeIco4(const Image& image) {
    if (image.width > 256 || image.height > 256) {
        throw std::invalid_argument("an icon image is at most 256 pixels a side");
    }
    const std::vector<Rgb> palette = VgaPaletteVector();
    std::map<Rgb, std::uint8_t> index;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        index.emplace(palette[i], std::uint8_t(i));
    }
    const std::vector<std::uint8_t> colour = PackRows(image, 4, index);
    // An all-zero AND mask: every pixel opaque.
    const std::vector<std::uint8_t> mask(RowStride(image.width, 1) * std::size_t(image.height), 0);
    const auto imageSize = std::uint32_t(colour.size() + mask.size());
    const auto resourceSize = kInfoHeaderSize + 4 * std::uint32_t(palette.size()) + imageSize;

    ByteWriter out;
    out.U16(0); // reserved
    out.U16(1); // icon
    out.U16(1); // one image
    out.U8(std::uint8_t(image.width % 256));
    out.U8(std::uint8_t(image.height % 256));
    out.U8(std::uint8_t(palette.size()));
    out.U8(0);  // reserved
    out.U16(1); // planes
    out.U16(4); // bits per pixel
    out.U32(resourceSize);
    out.U32(std::uint32_t(out.Size() + 4));
    // The height counts the colour rows and the mask rows together.
    WriteInfoHeader(out, image.width, image.height * 2, 4, imageSize, std::uint32_t(palette.size()),
                    0);
    WritePalette(out, palette);
    out.Append(colour);
    out.Append(mask);
    return out.Take();
}

std::vector<std::uint8_t> EncodePng(const Image& image) {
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
    WriteChunk(out, "IDAT", ZlibStore(raw));
    WriteChunk(out, "IEND", {});
    return out.Take();
}

std::vector<PictureFile> GeneratePictureFiles() {
    std::vector<PictureFile> files;
    const Image icon = DrawIcon();
    files.push_back({"icon.ico", EncodeIco4(icon)});
    files.push_back({"icon.bmp", EncodeBmp4(icon)});
    files.push_back({"icon.png", EncodePng(icon)});
    files.push_back({"close.bmp", EncodeBmp24(DrawClose())});
    files.push_back({"minimise.bmp", EncodeBmp24(DrawMinimise())});
    for (int map = 1; map <= 8; ++map) {
        files.push_back({"jump" + std::to_string(map) + ".bmp",
                         EncodeBmp8(DrawDemoButton("Q2DM" + std::to_string(map), Sphere::Teal))});
    }
    files.push_back({"jump9.bmp", EncodeBmp8(DrawDemoButton("MATCH1", Sphere::Teal))});
    files.push_back({"exit.bmp", EncodeBmp8(DrawDemoButton("EXIT", Sphere::Red))});
    return files;
}

} // namespace vornak::pictures
