/*
 * Draws short texts as thick rounded lettering without a font. GlyphFor describes a character as
 * poly-lines and dots, Advance turns its width into a pen step, and CapHeight converts these units
 * to pixels. HeroTextWidth sums the steps to size the picture; DrawHeroText then walks the text
 * with the same steps, collects the moved strokes and paints them as one shape. Both must keep
 * using the same Advance and margins, or the lettering no longer fits its picture.
 */
#include "content/art/TextArt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "content/art/Canvas.h"

namespace content::art {

namespace {
using namespace shapes;

// Glyphs live on a grid one cap-height tall (y 0 = top, 1 = baseline); strokes are poly-lines
// of that grid drawn with a round pen.
constexpr float kPen = 0.13f;       // stroke radius
constexpr float kOutline = 0.075f;  // outline width
constexpr float kShadow = 0.07f;    // drop of the shadow
// Narrower than two outlines (0.15), so the outlines of neighbouring letters can run into each
// other.
constexpr float kTracking = 0.09f;  // gap between glyphs
// The whole step for a space or an unknown character; no pen width or tracking is added to it.
constexpr float kSpace = 0.34f;

using Stroke = std::vector<Vec2>;
struct Glyph {
    std::vector<Stroke> strokes;
    std::vector<Vec2> dots;
    // Rightmost pen centre, not the edge of the ink; Advance adds the pen radius on both sides.
    float width = 0;
};

// Since y grows downward, 0 degrees is right, 90 bottom, 180 left and 270 top. A rising angle runs
// clockwise and a falling one counterclockwise; values past 360 let an arc cross the right side.
// It yields n + 1 points with both ends included, so n must be at least 1.
Stroke ArcPts(Vec2 c, Vec2 r, float fromDeg, float toDeg, int n = 20) {
    Stroke s;
    for (int i = 0; i <= n; ++i) {
        float a = (fromDeg + (toDeg - fromDeg) * float(i) / float(n)) * 3.14159265f / 180.0f;
        s.push_back({c.x + r.x * std::cos(a), c.y + r.y * std::sin(a)});
    }
    return s;
}

// The result is one stroke, so a straight segment links the last point of a to the first point of
// b.
Stroke Join(Stroke a, const Stroke& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Expects a character already passed through Normal: a lower case letter has no case here and
// comes back empty, like a space.
Glyph GlyphFor(char ch) {
    Glyph g;
    auto S = [&](Stroke s) { g.strokes.push_back(std::move(s)); };
    switch (ch) {
        case '0':
            S(ArcPts({0.31f, 0.5f}, {0.31f, 0.5f}, 0, 360, 32));
            break;
        case '1':
            S({{0.0f, 0.2f}, {0.24f, 0.0f}, {0.24f, 1.0f}});
            break;
        case '2':
            // The arc stops at 380, 20 degrees past the right side, near (0.58, 0.40). From there
            // the join draws the diagonal down to the baseline corner.
            S(Join(ArcPts({0.3f, 0.3f}, {0.3f, 0.3f}, 195, 380), {{0.0f, 1.0f}, {0.62f, 1.0f}}));
            break;
        case '3':
            S(ArcPts({0.3f, 0.26f}, {0.27f, 0.26f}, 200, 450));
            S(ArcPts({0.3f, 0.74f}, {0.31f, 0.26f}, 270, 520));
            break;
        case '4':
            S({{0.46f, 1.0f}, {0.46f, 0.0f}, {0.0f, 0.68f}, {0.64f, 0.68f}});
            break;
        case '5':
            S(Join({{0.58f, 0.0f}, {0.08f, 0.0f}, {0.03f, 0.46f}},
                   ArcPts({0.3f, 0.68f}, {0.31f, 0.32f}, 222, 510)));
            break;
        case '6':
            // Runs counterclockwise from the upper right over the top and down the left side,
            // ending beside the closed bowl.
            S(ArcPts({0.33f, 0.5f}, {0.32f, 0.5f}, 300, 150));
            S(ArcPts({0.32f, 0.69f}, {0.3f, 0.31f}, 0, 360, 28));
            break;
        case '7':
            S({{0.0f, 0.0f}, {0.62f, 0.0f}, {0.2f, 1.0f}});
            break;
        case '8':
            S(ArcPts({0.31f, 0.25f}, {0.25f, 0.25f}, 0, 360, 26));
            S(ArcPts({0.31f, 0.73f}, {0.31f, 0.27f}, 0, 360, 28));
            break;
        case '9':
            S(ArcPts({0.31f, 0.31f}, {0.3f, 0.31f}, 0, 360, 28));
            S(ArcPts({0.3f, 0.5f}, {0.32f, 0.5f}, 120, -30));
            break;
        case 'A':
            S({{0.0f, 1.0f}, {0.34f, 0.0f}, {0.68f, 1.0f}});
            S({{0.14f, 0.66f}, {0.54f, 0.66f}});
            break;
        case 'B':
            // Both bowls start and end at the stem's middle, (0, 0.5), so together they also draw
            // the whole stem.
            S(Join(Join({{0.0f, 0.5f}, {0.0f, 0.0f}, {0.28f, 0.0f}},
                        ArcPts({0.28f, 0.25f}, {0.25f, 0.25f}, 270, 450, 14)),
                   {{0.0f, 0.5f}}));
            S(Join(Join({{0.0f, 0.5f}, {0.0f, 1.0f}, {0.3f, 1.0f}},
                        ArcPts({0.3f, 0.75f}, {0.29f, 0.25f}, 90, -90, 14)),
                   {{0.0f, 0.5f}}));
            break;
        case 'C':
            // Going from 320 down to 40 takes the long way round through the left, leaving an 80
            // degree opening on the right.
            S(ArcPts({0.36f, 0.5f}, {0.36f, 0.5f}, 320, 40, 28));
            break;
        case 'D':
            // The bowl ends at (0.22, 1), where the stroke began, so the outline closes and the
            // empty last join adds nothing.
            S(Join(Join({{0.22f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {0.22f, 0.0f}},
                        ArcPts({0.22f, 0.5f}, {0.42f, 0.5f}, 270, 450, 20)),
                   {}));
            break;
        case 'E':
            S({{0.58f, 0.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, {0.58f, 1.0f}});
            S({{0.0f, 0.5f}, {0.46f, 0.5f}});
            break;
        case 'F':
            S({{0.58f, 0.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}});
            S({{0.0f, 0.5f}, {0.46f, 0.5f}});
            break;
        case 'G':
            S(Join(ArcPts({0.36f, 0.5f}, {0.36f, 0.5f}, 315, 20, 28),
                   {{0.72f, 0.56f}, {0.44f, 0.56f}}));
            break;
        case 'H':
            S({{0.0f, 0.0f}, {0.0f, 1.0f}});
            S({{0.62f, 0.0f}, {0.62f, 1.0f}});
            S({{0.0f, 0.5f}, {0.62f, 0.5f}});
            break;
        case 'I':
            S({{0.0f, 0.0f}, {0.0f, 1.0f}});
            break;
        case 'J':
            S(Join({{0.52f, 0.0f}, {0.52f, 0.7f}},
                   ArcPts({0.26f, 0.7f}, {0.26f, 0.3f}, 0, 160, 14)));
            break;
        case 'K':
            S({{0.0f, 0.0f}, {0.0f, 1.0f}});
            S({{0.6f, 0.0f}, {0.04f, 0.6f}});
            S({{0.22f, 0.42f}, {0.62f, 1.0f}});
            break;
        case 'L':
            S({{0.0f, 0.0f}, {0.0f, 1.0f}, {0.54f, 1.0f}});
            break;
        case 'M':
            S({{0.0f, 1.0f}, {0.0f, 0.0f}, {0.39f, 0.62f}, {0.78f, 0.0f}, {0.78f, 1.0f}});
            break;
        case 'N':
            S({{0.0f, 1.0f}, {0.0f, 0.0f}, {0.62f, 1.0f}, {0.62f, 0.0f}});
            break;
        case 'O':
            S(ArcPts({0.38f, 0.5f}, {0.38f, 0.5f}, 0, 360, 32));
            break;
        case 'P':
            S(Join(Join({{0.0f, 1.0f}, {0.0f, 0.0f}, {0.3f, 0.0f}},
                        ArcPts({0.3f, 0.27f}, {0.27f, 0.27f}, 270, 450, 14)),
                   {{0.0f, 0.54f}}));
            break;
        case 'Q':
            S(ArcPts({0.38f, 0.5f}, {0.38f, 0.5f}, 0, 360, 32));
            S({{0.48f, 0.7f}, {0.78f, 1.0f}});
            break;
        case 'R':
            S(Join(Join({{0.0f, 1.0f}, {0.0f, 0.0f}, {0.3f, 0.0f}},
                        ArcPts({0.3f, 0.27f}, {0.27f, 0.27f}, 270, 450, 14)),
                   {{0.0f, 0.54f}}));
            S({{0.26f, 0.54f}, {0.6f, 1.0f}});
            break;
        case 'S':
            // The upper arc ends at y 0.51 and the lower one starts at 0.50 with the same x, so
            // the two halves read as one curve.
            S(Join(ArcPts({0.3f, 0.26f}, {0.28f, 0.25f}, 330, 90, 16),
                   ArcPts({0.3f, 0.75f}, {0.31f, 0.25f}, 270, 510, 16)));
            break;
        case 'T':
            S({{0.0f, 0.0f}, {0.64f, 0.0f}});
            S({{0.32f, 0.0f}, {0.32f, 1.0f}});
            break;
        case 'U':
            S(Join(Join({{0.0f, 0.0f}, {0.0f, 0.64f}},
                        ArcPts({0.31f, 0.64f}, {0.31f, 0.36f}, 180, 0, 16)),
                   {{0.62f, 0.0f}}));
            break;
        case 'V':
            S({{0.0f, 0.0f}, {0.33f, 1.0f}, {0.66f, 0.0f}});
            break;
        case 'W':
            S({{0.0f, 0.0f}, {0.2f, 1.0f}, {0.42f, 0.32f}, {0.64f, 1.0f}, {0.84f, 0.0f}});
            break;
        case 'X':
            S({{0.0f, 0.0f}, {0.62f, 1.0f}});
            S({{0.62f, 0.0f}, {0.0f, 1.0f}});
            break;
        case 'Y':
            S({{0.0f, 0.0f}, {0.32f, 0.5f}, {0.64f, 0.0f}});
            S({{0.32f, 0.5f}, {0.32f, 1.0f}});
            break;
        case 'Z':
            S({{0.0f, 0.0f}, {0.6f, 0.0f}, {0.0f, 1.0f}, {0.6f, 1.0f}});
            break;
        case '.':
            g.dots.push_back({0.0f, 0.96f});
            break;
        case ',':
            // The tail reaches below the baseline to 1.14. With pen and outline that is 1.345,
            // which still fits under the top margin of 0.245 in the 1.6 units of CapHeight.
            S({{0.04f, 0.94f}, {-0.04f, 1.14f}});
            break;
        case '!':
            S({{0.0f, 0.0f}, {0.0f, 0.6f}});
            g.dots.push_back({0.0f, 0.96f});
            break;
        case '?':
            S(Join(ArcPts({0.28f, 0.25f}, {0.27f, 0.25f}, 190, 440, 16), {{0.28f, 0.62f}}));
            g.dots.push_back({0.28f, 0.96f});
            break;
        case '+':
            S({{0.0f, 0.55f}, {0.5f, 0.55f}});
            S({{0.25f, 0.3f}, {0.25f, 0.8f}});
            break;
        case '-':
            S({{0.0f, 0.55f}, {0.38f, 0.55f}});
            break;
        case '/':
            S({{0.44f, 0.0f}, {0.0f, 1.0f}});
            break;
        case ':':
            g.dots.push_back({0.0f, 0.35f});
            g.dots.push_back({0.0f, 0.9f});
            break;
        case '\'':
            S({{0.0f, 0.0f}, {0.0f, 0.26f}});
            break;
        default:
            break;
    }
    // The maximum starts from 0, so the comma's small overhang to the left is not counted.
    for (const Stroke& s : g.strokes)
        for (Vec2 p : s) g.width = std::max(g.width, p.x);
    for (Vec2 p : g.dots) g.width = std::max(g.width, p.x);
    return g;
}

// Tests for strokes and dots rather than width, because I, the full stop and others have a width
// of 0 yet are drawn.
bool Drawn(char ch) {
    return !GlyphFor(ch).strokes.empty() || !GlyphFor(ch).dots.empty();
}

// toupper is undefined for negative values other than EOF, so bytes above 127 must be made
// unsigned first.
char Normal(char ch) {
    return char(std::toupper(static_cast<unsigned char>(ch)));
}

// Advance of each glyph in cap-height units; the first glyph starts at the pen's margin.
float Advance(char ch) {
    ch = Normal(ch);
    if (!Drawn(ch)) return kSpace;
    // H, for example, takes 0.62 + 0.26 + 0.09 = 0.97.
    return GlyphFor(ch).width + 2 * kPen + kTracking;
}

// Cap height in pixels for a picture `height` pixels high.
float CapHeight(int height) {
    // The divisor adds up to 1.6, so a height of 160 gives capitals 100 pixels tall between pen
    // centres, with the rest left for pen, outline and shadow.
    return height / (1 + 2 * (kPen + kOutline) + kShadow + 0.12f);
}

}  // namespace

int HeroTextWidth(std::string_view text, int height) {
    float cap = CapHeight(height);
    float w = 0;
    for (char ch : text) w += Advance(ch);
    // No letter follows the last one, so its gap is dropped.
    if (!text.empty()) w -= kTracking;
    // For "H" at height 100 the cap is 62.5, and (0.88 + 0.22) × 62.5 = 68.75 rounds up to 69,
    // plus 2 spare pixels makes 71. The result is at least 1 even for a negative height.
    return std::max(1, int(std::ceil((w + 2 * kOutline + kShadow) * cap)) + 2);
}

Image DrawHeroText(std::string_view text, int height, Color fill, Color outline) {
    if (height <= 0) return Image();
    Image img(HeroTextWidth(text, height), height);
    const float cap = CapHeight(height);
    std::vector<Shape> parts;
    // Starting at 0.205 puts the outer edge of the first letter's outline at x = 0.
    float x = kOutline + kPen;
    for (char raw : text) {
        char ch = Normal(raw);
        Glyph g = GlyphFor(ch);
        for (const Stroke& s : g.strokes) {
            Stroke moved;
            for (Vec2 p : s) moved.push_back({p.x + x, p.y});
            // One shape per stroke, so separate strokes of a letter are not linked by a line.
            parts.push_back(Polyline(moved, kPen));
        }
        // Dots are a little larger than the pen, radius 0.156, and sit 0.02 higher than the table
        // says.
        for (Vec2 d : g.dots) parts.push_back(Circle({d.x + x, d.y - 0.02f}, kPen * 1.2f));
        x += Advance(ch);
    }
    // Empty or blank text keeps its measured size and returns before a union of nothing is built.
    if (parts.empty()) return img;
    // Merging all letters first makes the outline follow the whole word; drawn one by one, a
    // letter's outline could cover its neighbour's fill.
    Shape all = Union(parts);
    Canvas cv(img);
    // Cap top sits below the outline and pen margin.
    cv.SetTransform(Affine::Translation({0, (kOutline + kPen + 0.04f) * cap}) *
                    Affine::Scaling(cap, cap));
    // The shape is grown by the outline width so that the shadow matches the outlined lettering,
    // and it is drawn first to lie beneath it.
    cv.Shadow(Offset(all, kOutline), {0.0f, kShadow}, 0.04f, outline.WithAlpha(0.45f));
    cv.FillOutlined(
        all, paint::Linear({0, 0.1f}, fill, {0, 1.0f}, Mix(fill, Color::Hex(0xDCE8FF), 0.6f)),
        outline, kOutline);
    return Bled(std::move(img));
}

}  // namespace content::art
