/*
 * Paints the pick-ups, hazards, effects, icons and present boxes as images, building each from
 * simple shapes on a canvas. Two coordinate systems are in use. Pictures made through Square, and
 * the UFO with its own 100 × 60 box, use fixed local units that a transform scales; fireball,
 * thorn and wall work directly in pixels and derive their proportions from width and height.
 * DrawIcon reuses the coin and macaron painters, paints a few icons itself and gets the remaining
 * outlines from GlyphOf. Fills stack in statement order, and the image is moved out only after the
 * last drawing call.
 */
#include "content/art/ItemArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/art/Canvas.h"

namespace content::art {

namespace {
using namespace shapes;

const Color kInk = Color::Hex(0x3A2A3E);
constexpr float kPi = std::numbers::pi_v<float>;

// A picture drawn in a 100 × 100 local box scaled to size.
struct Square {
    // The image has to be declared before the canvas: members are initialised in declaration
    // order, and cv is built on img.
    Image img;
    Canvas cv;
    explicit Square(int size) : img(std::max(size, 0), std::max(size, 0)), cv(img) {
        // The scale uses the raw size while the image uses the clamped one. For a size of 0 the
        // image is empty and the callers run their drawing calls without an early return.
        cv.SetTransform(Affine::Scaling(size / 100.0f, size / 100.0f));
    }
};

// A flame tongue: round at the base, tapering to a tip that leans by `lean`.
Shape Flame(Vec2 base, float radius, float height, float lean) {
    // The first control point leans against the tip and the second approaches it from below, which
    // gives the tongue its S curve. For base (50, 64), height 40 and lean 6, the tip is (56, 24)
    // and the control points are (48.2, 48) and (53, 36). The smooth union then melts the curve
    // into the round base.
    Vec2 tip = base + Vec2{lean, -height};
    return SmoothUnion(
        Circle(base, radius),
        Bezier(base, base + Vec2{-lean * 0.3f, -height * 0.4f},
               tip + Vec2{-lean * 0.5f, height * 0.3f}, tip, radius * 0.85f, 0.6f, 12),
        radius * 0.6f);
}

void CoinFace(Canvas& cv, Vec2 c, float r) {
    // Every measure is a fraction of r, so the face keeps its proportions at any radius. The
    // gradient's centre lies up and to the left, which puts the light on that side.
    cv.FillOutlined(Circle(c, r),
                    paint::Radial(c + Vec2{-r * 0.35f, -r * 0.4f}, r * 1.7f, Color::Hex(0xFFF09A),
                                  Color::Hex(0xF2A81E)),
                    Color::Hex(0x8A5A12), r * 0.08f);
    cv.Stroke(Circle(c, r * 0.76f), r * 0.06f, Color::Hex(0xE0951A));
    cv.FillOutlined(Star(c + Vec2{0, r * 0.03f}, r * 0.5f, r * 0.22f, 5, 0, r * 0.04f),
                    Color::Hex(0xFFF6C8), Color::Hex(0xD98A12), r * 0.05f);
    cv.Fill(Arc(c, r * 0.88f, 200, 250, r * 0.09f), Color::Hex(0xFFFFFF, 0.8f));
}

void Macaron(Canvas& cv, Vec2 c, float s, Color shell) {
    Color outline = Darken(shell, 0.55f);
    // Offsets, half sizes and line width are all multiplied by s, so the macaron scales as a whole
    // around c.
    float lw = 2.6f * s;
    // Bottom shell, cream, top shell, each with a frilly foot.
    Shape bottom = RoundRect(c + Vec2{0, 14} * s, Vec2{34, 11} * s, 11 * s);
    cv.FillOutlined(bottom,
                    paint::Linear(c + Vec2{0, 4} * s, Lighten(shell, 0.1f), c + Vec2{0, 25} * s,
                                  Darken(shell, 0.12f)),
                    outline, lw);
    cv.FillOutlined(RoundRect(c + Vec2{0, 1} * s, Vec2{32, 6} * s, 5 * s), Color::Hex(0xFFF8EE),
                    outline, lw);
    // Nine beads, 7 units apart, run from -28 to 28 along the seam and hide the straight edge
    // between shell and cream.
    for (int i = -4; i <= 4; ++i)
        cv.Fill(Circle(c + Vec2{7.0f * i, 5.5f} * s, 2.6f * s), Lighten(shell, 0.25f));
    // The rectangle covers y -25 to -3 and the ellipse is centred on -3, so only the ellipse's
    // upper half remains: a dome with a flat base.
    Shape top = Intersect(Ellipse(c + Vec2{0, -3} * s, Vec2{36, 22} * s),
                          RoundRect(c + Vec2{0, -14} * s, Vec2{40, 11} * s, 0));
    cv.FillOutlined(
        top, paint::Linear(c + Vec2{0, -25} * s, Lighten(shell, 0.2f), c + Vec2{0, -3} * s, shell),
        outline, lw);
    for (int i = -4; i <= 4; ++i)
        cv.Fill(Circle(c + Vec2{7.0f * i, -3.5f} * s, 2.4f * s), Lighten(shell, 0.2f));
    cv.Fill(Ellipse(c + Vec2{-14, -16} * s, Vec2{9, 3.5f} * s, -12), Color::Hex(0xFFFFFF, 0.55f));
}

// The array's length comes from kMacaronVariantCount. Raising that constant without adding a
// colour here compiles, but the new variant would be 0, which is black.
const uint32_t kMacaronColours[kMacaronVariantCount] = {0xFF9EC4, 0x8FE3C0, 0xC3A6FF,
                                                        0xFFE27A, 0xB07A57, 0xFFB070};

// Returns an outline in the 100 × 100 frame and leaves colours to DrawIcon. An icon with no case
// here gets a plain disc. Angles grow clockwise because y points down, so 270 is up.
Shape GlyphOf(Icon icon) {
    switch (icon) {
        case Icon::Pause:
            return Union(RoundRect({36, 50}, {9, 26}, 5), RoundRect({64, 50}, {9, 26}, 5));
        case Icon::Play:
            return Triangle({34, 24}, {78, 50}, {34, 76}, 5);
        case Icon::Home:
            // The doorway reaches y 86 while the house ends at 84, so the subtraction cuts right
            // through the bottom edge and leaves no sliver.
            return Subtract(
                Union(Triangle({14, 50}, {50, 16}, {86, 50}, 4), RoundRect({50, 62}, {26, 22}, 5)),
                RoundRect({50, 74}, {8, 12}, 4));
        case Icon::Retry:
            // Arrow head at the arc's clockwise end, pointing along it.
            return Union(Arc({50, 52}, 26, 300, 220, 12),
                         Triangle({42, 20}, {40, 45}, {19, 27}, 3));
        case Icon::SoundOn:
        case Icon::SoundOff: {
            // Both sound icons share the speaker and differ only in what stands to its right: two
            // waves or a cross.
            Shape spk = Union(RoundRect({26, 50}, {10, 12}, 3),
                              Polygon({{26, 40}, {50, 20}, {50, 80}, {26, 60}}, 3));
            if (icon == Icon::SoundOn)
                return Union({spk, Arc({52, 50}, 14, -45, 45, 7), Arc({52, 50}, 28, -48, 48, 7)});
            return Union({spk, Capsule({62, 36}, {86, 64}, 5), Capsule({62, 64}, {86, 36}, 5)});
        }
        case Icon::Share:
            return Union({Circle({70, 26}, 12), Circle({30, 50}, 12), Circle({70, 74}, 12),
                          Capsule({30, 50}, {70, 26}, 4.5f), Capsule({30, 50}, {70, 74}, 4.5f)});
        case Icon::Video:
            return Union(RoundRect({42, 50}, {28, 22}, 8),
                         Polygon({{66, 50}, {88, 32}, {88, 68}}, 3));
        case Icon::Close:
            return Union(Capsule({28, 28}, {72, 72}, 9), Capsule({28, 72}, {72, 28}, 9));
        case Icon::Leaderboard:
            // The bars have different heights but one baseline: 62 + 20, 50 + 32 and 68 + 14 all
            // give 82.
            return Union({RoundRect({26, 62}, {11, 20}, 3), RoundRect({50, 50}, {11, 32}, 3),
                          RoundRect({74, 68}, {11, 14}, 3)});
        case Icon::Settings: {
            // The teeth reach from radius 21 to 39 and so overlap the hub of radius 26, which
            // joins them into one shape. The hole is cut last, from the finished union.
            std::vector<Shape> teeth{Circle({50, 50}, 26)};
            for (int i = 0; i < 8; ++i)
                teeth.push_back(
                    RoundRect(Vec2{50, 50} + Rotate({30, 0}, i * 45.0f), {9, 8}, 3, i * 45.0f));
            return Subtract(Union(teeth), Circle({50, 50}, 11));
        }
        case Icon::Tap:
            // Index finger up from a fist, tap rings around the tip.
            return Union({RoundRect({54, 70}, {20, 16}, 9), Capsule({44, 58}, {44, 22}, 8),
                          Capsule({36, 66}, {28, 56}, 6.5f), Arc({44, 22}, 17, 200, 340, 5)});
        case Icon::Check:
            return Polyline({{20, 52}, {42, 72}, {80, 30}}, 9);
        case Icon::Plus:
            return Union(Capsule({22, 50}, {78, 50}, 9), Capsule({50, 22}, {50, 78}, 9));
        case Icon::Minus:
            return Capsule({22, 50}, {78, 50}, 9);
        case Icon::ArrowLeft:
            return Polygon({{62, 16}, {70, 26}, {46, 50}, {70, 74}, {62, 84}, {28, 50}}, 4);
        case Icon::ArrowRight:
            // This is ArrowLeft mirrored with x replaced by 100 - x, so a change to one needs the
            // same change in the other.
            return Polygon({{38, 16}, {72, 50}, {38, 84}, {30, 74}, {54, 50}, {30, 26}}, 4);
        default:
            return Circle({50, 50}, 30);
    }
}

}  // namespace

// ---------------------------------------------------------------- run objects

Image DrawCoin(int size, float spin) {
    Square q(size);
    // One full turn is spin = 1. The width follows the cosine but stops at a tenth, so the coin
    // does not vanish when edge on. The sine's sign picks the side where the rim shows: right for
    // the first half turn, left for the second.
    float ang = spin * 2 * kPi;
    float sq = std::max(0.1f, std::abs(std::cos(ang)));
    float side = std::sin(ang) >= 0 ? 1.0f : -1.0f;
    Vec2 c{50, 50};
    float r = 44;
    if (sq < 0.98f) {
        // The rim shows as the coin turns away.
        float t = (1 - sq) * 7;
        // The ellipse is the coin's far face, and the rectangle bridges the distance to the near
        // one. The extra 0.01 keeps the rectangle from having no width.
        Shape rim = Union(Ellipse(c + Vec2{side * t, 0}, {r * sq, r}),
                          RoundRect(c + Vec2{side * t * 0.5f, 0}, {t * 0.5f + 0.01f, r - 1}, 0));
        q.cv.FillOutlined(rim, Color::Hex(0xD98A12), Color::Hex(0x8A5A12), 3.5f);
    }
    // Only the face is drawn through the squeeze, which narrows x about the centre. The rim above
    // already has its width multiplied by sq.
    q.cv.Push();
    q.cv.Concat(Affine::About(c, sq, 1));
    CoinFace(q.cv, c, r);
    q.cv.Pop();
    return Bled(std::move(q.img));
}

Image DrawMacaron(int variant, int size) {
    Square q(size);
    // The remainder of a negative number is negative in C++, so the count is added and the
    // remainder taken again. Variant -1 becomes the last colour, and a variant equal to the count
    // becomes the first.
    int v = ((variant % kMacaronVariantCount) + kMacaronVariantCount) % kMacaronVariantCount;
    q.cv.Shadow(Ellipse({50, 84}, {32, 5}), {0, 0}, 4, Color::Hex(0x2A1F3A, 0.18f));
    Macaron(q.cv, {50, 52}, 1.15f, Color::Hex(kMacaronColours[v]));
    return Bled(std::move(q.img));
}

Image DrawFireItem(int size) {
    Square q(size);
    Vec2 c{50, 52};
    q.cv.Shadow(Circle(c, 36), {0, 0}, 10, Color::Hex(0xFF8A3C, 0.45f));
    q.cv.FillOutlined(Circle(c, 38),
                      paint::Radial(c + Vec2{-10, -12}, 55, Color::Hex(0xFFF3E0, 0.85f),
                                    Color::Hex(0xFFC27A, 0.75f)),
                      kInk, 3);
    Vec2 b{50, 64};
    q.cv.FillOutlined(Flame(b, 17, 40, 6),
                      paint::Linear({50, 22}, Color::Hex(0xFF3D2E), {50, 80}, Color::Hex(0xFF7A2E)),
                      kInk, 2.5f);
    // The inner flames are smaller but start lower, by 3 and 6 units, so their round bases end
    // close together (y 81, 78 and 76) while the tips stay apart.
    q.cv.Fill(Flame(b + Vec2{0, 3}, 11, 26, 4), Color::Hex(0xFFA52E));
    q.cv.Fill(Flame(b + Vec2{0, 6}, 6, 14, 2), Color::Hex(0xFFF0A0));
    q.cv.Fill(Ellipse(c + Vec2{-16, -20}, {9, 5}, -35), Color::Hex(0xFFFFFF, 0.8f));
    return Bled(std::move(q.img));
}

Image DrawFireBall(int w, int h, int frame) {
    Image img(std::max(w, 0), std::max(h, 0));
    if (w <= 0 || h <= 0) return img;
    Canvas cv(img);
    ArtRandom rnd(uint32_t(frame) * 7919u + 13u);
    const float W = float(w), Hh = float(h);
    // The shape of the picture picks the drawing: 100 × 100 gives the ball, 160 × 100 the wall.
    if (W <= Hh * 1.5f) {
        // A single ball, moving up, its flames streaming down behind it.
        float r = std::min(W, Hh) * 0.28f;
        Vec2 c{W * 0.5f, r * 1.6f};
        cv.Shadow(Circle(c, r), {0, 0}, r * 0.5f, Color::Hex(0xFF5A1E, 0.5f));
        const Color layers[3] = {Color::Hex(0xFF3D2E), Color::Hex(0xFF9A2E), Color::Hex(0xFFE27A)};
        for (int layer = 0; layer < 3; ++layer) {
            // The layers shrink to 1, 0.7 and 0.4 of the full size and go on from red to pale
            // yellow, so each leaves a border of the one before.
            float k = 1.0f - layer * 0.3f;
            for (int i = -2; i <= 2; ++i) {
                // The sine moves the tongues from frame to frame, and i gives each its own phase.
                // The layers share the same sway, so they move together. Its sign flips between
                // the control points, which bends the tongue both ways.
                float sway = std::sin(frame * 1.3f + i * 1.7f) * r * 0.25f;
                Vec2 base = c + Vec2{i * r * 0.35f * k, 0};
                float len = (Hh - c.y) * (0.9f - std::abs(float(i)) * 0.18f) * k;
                Shape tongue =
                    Bezier(base, base + Vec2{sway, len * 0.4f}, base + Vec2{-sway, len * 0.7f},
                           base + Vec2{sway * 0.5f, len}, r * 0.45f * k, 0.5f, 12);
                cv.Fill(tongue, layers[layer]);
            }
            cv.Fill(Circle(c, r * k), layers[layer]);
        }
        cv.Fill(Circle(c + Vec2{-r * 0.2f, -r * 0.2f}, r * 0.35f), Color::Hex(0xFFFBE8));
        return img;
    }
    // A wide wall of fire: a glowing bed with tongues licking upward.
    float bedTop = Hh * 0.62f;
    // The bed spans 0.62 to 1.2 of the height, so its lower edge lies outside the picture and the
    // fire fills it to the bottom.
    cv.Fill(RoundRect({W * 0.5f, (bedTop + Hh) * 0.5f + Hh * 0.1f},
                      {W * 0.5f, (Hh - bedTop) * 0.5f + Hh * 0.1f}, 0),
            paint::Linear({0, bedTop}, Color::Hex(0xFF7A2E), {0, Hh}, Color::Hex(0xD92A2E)));
    int n = std::max(3, int(W / (Hh * 0.45f)));
    const Color layers[3] = {Color::Hex(0xFF3D2E), Color::Hex(0xFF9A2E), Color::Hex(0xFFE27A)};
    for (int layer = 0; layer < 3; ++layer) {
        float k = 1.0f - layer * 0.3f;
        // Restarting the generator with the same seed gives each layer the same sequence, so the
        // smaller flames sit inside the larger ones. This holds as long as every layer draws the
        // same number of values per tongue. The frame is part of the seed, so each frame gets its
        // own flames.
        ArtRandom lr(uint32_t(frame) * 31u + 5u);
        // The loop includes n, which puts a tongue near both ends of the wall. With 450 × 100
        // pixels n is 10 and eleven tongues are drawn.
        for (int i = 0; i <= n; ++i) {
            float x = W * (i + lr.Range(-0.2f, 0.2f)) / n;
            float height = Hh * lr.Range(0.4f, 0.62f) * k;
            float rr = W / n * 0.45f * k;
            cv.Fill(Flame({x, Hh * 0.8f}, rr, height, lr.Range(-rr, rr)), layers[layer]);
        }
    }
    (void)rnd;
    return Bled(std::move(img));
}

Image DrawUfo(int w, int h, int phase, bool beam) {
    Image img(std::max(w, 0), std::max(h, 0));
    if (w <= 0 || h <= 0) return img;
    Canvas cv(img);
    // Laid out in a 100 × 60 box, centred.
    float s = std::min(w / 100.0f, h / 60.0f);
    cv.SetTransform(Affine::Translation({w * 0.5f - 50 * s, h * 0.5f - 30 * s}) *
                    Affine::Scaling(s, s));
    // The beam comes first so that the disc and the engine cover its upper edge.
    if (beam)
        cv.Fill(Polygon({{40, 44}, {60, 44}, {80, 62}, {20, 62}}, 2),
                paint::Linear({50, 44}, Color::Hex(0x9FF6FF, 0.55f), {50, 62},
                              Color::Hex(0x9FF6FF, 0.0f)));
    // Dome.
    Shape dome = Intersect(Ellipse({50, 27}, {19, 17}), RoundRect({50, 18}, {22, 13}, 0));
    cv.FillOutlined(
        dome, paint::Radial({44, 16}, 24, Color::Hex(0xE8FDFF, 0.95f), Color::Hex(0x7FD8F0, 0.85f)),
        kInk, 2.5f);
    cv.Fill(Ellipse({43, 18}, {5, 2.6f}, -30), Color::Hex(0xFFFFFF, 0.9f));
    // Disc.
    Shape disc = Ellipse({50, 36}, {47, 11});
    cv.FillOutlined(disc,
                    paint::Linear({50, 25}, Color::Hex(0xE6E9F8), {50, 47}, Color::Hex(0x8088AE)),
                    kInk, 2.5f);
    cv.Fill(Intersect(disc, RoundRect({50, 44}, {50, 5}, 0)), Color::Hex(0x6A7196));
    cv.Fill(Ellipse({50, 30}, {32, 3}), Color::Hex(0xFFFFFF, 0.55f));
    // Rim lights, some lit.
    const uint32_t lit[3] = {0xFFE066, 0xFF7AB6, 0x7FF0FF};
    for (int i = 0; i < 7; ++i) {
        float x = 14 + i * 12.0f;
        // The lights follow a parabola that matches the disc's curve: the middle one at x 50 has y
        // 40.2, the outer ones at 14 and 86 have about 37.6.
        float y = 37 + 3.2f * (1 - std::pow((x - 50) / 40, 2.0f));
        // A step of phase swaps lit and dark lights. The colours go by the same sum modulo 3, so
        // the whole pattern repeats after 6 phases.
        bool on = (i + phase) % 2 == 0;
        Color c = on ? Color::Hex(lit[(i + phase) % 3]) : Color::Hex(0x5A5F80);
        if (on) cv.Shadow(Circle({x, y}, 2.5f), {0, 0}, 3.5f, c.WithAlpha(0.7f));
        cv.FillOutlined(Circle({x, y}, 2.8f), c, kInk, 1.2f);
    }
    // Engine glow underneath.
    cv.Shadow(Ellipse({50, 48}, {12, 2.5f}), {0, 0}, 3, Color::Hex(0x7FF0FF, 0.8f));
    cv.FillOutlined(Ellipse({50, 47}, {12, 3}), Color::Hex(0x9FF6FF), kInk, 1.8f);
    return Bled(std::move(img));
}

Image DrawThorn(int w, int h) {
    Image img(std::max(w, 0), std::max(h, 0));
    if (w <= 0 || h <= 0) return img;
    Canvas cv(img);
    const float W = float(w), H = float(h);
    const float lw = std::clamp(H * 0.05f, 1.0f, 3.0f);
    // Spikes are about 0.6 of the height wide, rounded to a whole number and at least one. For 300
    // × 100 that gives 5, with a line width of 3 and a step of 58.8, so the row fills the width
    // exactly.
    int n = std::max(1, int(std::lround(W / (H * 0.6f))));
    float step = (W - 2 * lw) / n;
    for (int i = 0; i < n; ++i) {
        float x0 = lw + i * step;
        // The tip stays 1.2 line widths below the top edge, which leaves room for the outline.
        cv.FillOutlined(
            Triangle({x0 + step * 0.08f, H * 0.8f}, {x0 + step * 0.5f, lw * 1.2f},
                     {x0 + step * 0.92f, H * 0.8f}, lw * 0.3f),
            paint::Linear({x0, 0}, Color::Hex(0xF2F4FA), {x0 + step, 0}, Color::Hex(0x9AA1BC)),
            kInk, lw);
    }
    // The base strip covers y 0.72 to 0.96 of the height and is painted last, hiding the feet of
    // the spikes at 0.8.
    cv.FillOutlined(RoundRect({W * 0.5f, H * 0.84f}, {W * 0.5f - lw, H * 0.12f}, H * 0.06f),
                    Color::Hex(0x6A7196), kInk, lw);
    return Bled(std::move(img));
}

Image DrawWall(int w, int h) {
    Image img(std::max(w, 0), std::max(h, 0));
    if (w <= 0 || h <= 0) return img;
    Canvas cv(img);
    const float W = float(w), H = float(h);
    cv.FillAll(paint::Linear({0, 0}, Color::Hex(0x9C92D8), {W, 0}, Color::Hex(0xB9B0EC)));
    // Staggered bricks; an even number of rows so the stagger repeats across the seam.
    int rows = std::max(2, int(std::lround(H / (W * 0.55f))));
    if (rows % 2) ++rows;
    float rowH = H / rows;
    const Color mortar = Color::Hex(0x7E74BE);
    for (int r = 0; r < rows; ++r) {
        float y0 = r * rowH;
        float offset = (r % 2) ? W * 0.5f : 0.0f;
        // Each brick is as wide as the wall. Even rows show the one at k = 0; odd rows are shifted
        // by half a width and show the halves of two neighbours, and k = -1 supplies the left
        // half.
        for (int k = -1; k <= 1; ++k) {
            float x0 = offset + k * W;
            Shape brick =
                RoundRect({x0 + W * 0.5f, y0 + rowH * 0.5f}, {W * 0.5f - 1.5f, rowH * 0.5f - 1.5f},
                          std::min(rowH, W) * 0.18f);
            cv.Fill(brick, paint::Linear({0, y0}, Color::Hex(0xC2BAF0), {0, y0 + rowH},
                                         Color::Hex(0xA49AE0)));
            cv.Fill(Intersect(brick, RoundRect({x0 + W * 0.5f, y0 + 3}, {W * 0.5f, 1.2f}, 0)),
                    Color::Hex(0xFFFFFF, 0.35f));
        }
        cv.Fill(RoundRect({W * 0.5f, y0}, {W, 1.2f}, 0), mortar);
    }
    // Edge lines so the wall reads against any sky.
    cv.Fill(RoundRect({1.5f, H * 0.5f}, {1.5f, H}, 0), Color::Hex(0x4A3F82));
    cv.Fill(RoundRect({W - 1.5f, H * 0.5f}, {1.5f, H}, 0), Color::Hex(0x4A3F82));
    return Bled(std::move(img));
}

// ---------------------------------------------------------------- effects

Image DrawSparkleEffect(int size, Color color) {
    Square q(size);
    // With no offset the shadow spreads evenly and acts as a halo in the sparkle's own colour.
    q.cv.Shadow(Circle({50, 50}, 12), {0, 0}, 26, color.WithAlpha(0.55f));
    q.cv.Fill(Sparkle({50, 50}, 44), color);
    q.cv.Fill(Sparkle({50, 50}, 22, 45), Color::Hex(0xFFFFFF, 0.9f));
    q.cv.Fill(Circle({50, 50}, 6), Color::Hex(0xFFFFFF));
    return Bled(std::move(q.img));
}

Image DrawGlow(int size, Color color) {
    Square q(size);
    q.cv.Fill(Circle({50, 50}, 50), [color](Vec2 p) {
        // t is 1 in the centre and 0 at the rim. The curve t²(3 - 2t) is flat at both ends, so
        // neither a bright point nor an edge shows: halfway out the factor is 0.5, three quarters
        // out about 0.16. The point p is in the 100 × 100 frame, not in pixels.
        float t = std::clamp(1.0f - Length(p - Vec2{50, 50}) / 50.0f, 0.0f, 1.0f);
        return color.WithAlpha(color.a * t * t * (3 - 2 * t));
    });
    return Bled(std::move(q.img));
}

Image DrawTrailPuff(int size, Color color) {
    Square q(size);
    // The circles are united before filling. The paint is translucent, and separate fills would
    // show darker patches where they overlap.
    Shape puff = Union(
        {Circle({50, 54}, 26), Circle({34, 46}, 18), Circle({64, 42}, 20), Circle({46, 34}, 16)});
    q.cv.Shadow(puff, {0, 0}, 10, color.WithAlpha(0.35f));
    q.cv.Fill(puff, paint::Radial({44, 40}, 40, color.WithAlpha(0.95f), color.WithAlpha(0.55f)));
    return Bled(std::move(q.img));
}

// ---------------------------------------------------------------- icons

const char* IconName(Icon icon) {
    // The table is indexed by the enum's value, so its order must match Icon. An entry missing at
    // the end would be a null pointer, not an empty string.
    static const char* names[kIconCount] = {
        "Coin",    "Macaron",  "Lock",  "Pause", "Play",  "Star",      "Home",        "Retry",
        "SoundOn", "SoundOff", "Share", "Video", "Close", "Trophy",    "Leaderboard", "Settings",
        "Clock",   "Tap",      "Check", "Plus",  "Minus", "ArrowLeft", "ArrowRight"};
    int i = int(icon);
    return i >= 0 && i < kIconCount ? names[i] : "";
}

Image DrawIcon(Icon icon, int size) {
    // These two have complete painters of their own, so they return before a canvas is made here.
    switch (icon) {
        case Icon::Coin:
            return DrawCoin(size);
        case Icon::Macaron:
            return DrawMacaron(0, size);
        default:
            break;
    }
    Square q(size);
    Canvas& cv = q.cv;
    switch (icon) {
        case Icon::Lock: {
            // The shackle is the upper half of a ring and ends at y 40, where the body painted
            // next begins.
            cv.FillOutlined(Arc({50, 40}, 18, 180, 360, 9), Color::Hex(0xC9CEDC), kInk, 4);
            cv.FillOutlined(
                RoundRect({50, 62}, {28, 22}, 7),
                paint::Linear({50, 40}, Color::Hex(0xFFE27A), {50, 84}, Color::Hex(0xF2A81E)), kInk,
                4);
            cv.Fill(Union(Circle({50, 58}, 6), Triangle({46, 60}, {54, 60}, {50, 74}, 1.5f)), kInk);
            cv.Fill(RoundRect({38, 48}, {8, 2.5f}, 2), Color::Hex(0xFFFFFF, 0.6f));
            break;
        }
        case Icon::Star: {
            Shape st = Star({50, 54}, 42, 19, 5, 0, 4);
            cv.FillOutlined(
                st, paint::Linear({50, 12}, Color::Hex(0xFFF09A), {50, 90}, Color::Hex(0xFFB21E)),
                kInk, 4);
            cv.Fill(Ellipse({40, 36}, {7, 3.5f}, -30), Color::Hex(0xFFFFFF, 0.7f));
            break;
        }
        case Icon::Trophy: {
            Color gold = Color::Hex(0xFFCB3A);
            // The handles are half rings open towards the cup, the right one running from 270
            // through 0 to 90. The cup follows and covers their inner ends.
            cv.FillOutlined(Union({Arc({26, 40}, 10, 90, 270, 6), Arc({74, 40}, 10, 270, 90, 6)}),
                            gold, kInk, 3.5f);
            cv.FillOutlined(
                Union({Intersect(Ellipse({50, 34}, {24, 32}), RoundRect({50, 42}, {26, 22}, 0)),
                       RoundRect({50, 66}, {5, 8}, 2), RoundRect({50, 80}, {18, 6}, 3)}),
                paint::Linear({30, 20}, Color::Hex(0xFFF09A), {70, 86}, Color::Hex(0xF2A81E)), kInk,
                4);
            cv.Fill(Star({50, 40}, 10, 4.5f, 5), Color::Hex(0xFFFFFF, 0.85f));
            break;
        }
        case Icon::Clock: {
            cv.FillOutlined(Circle({50, 50}, 38), Color::Hex(0xFFFFFF), kInk, 5);
            cv.Fill(Capsule({50, 50}, {50, 26}, 4), kInk);
            cv.Fill(Capsule({50, 50}, {66, 58}, 4), kInk);
            for (int i = 0; i < 12; ++i)
                cv.Fill(Circle(Vec2{50, 50} + Rotate({30, 0}, i * 30.0f), i % 3 ? 1.5f : 2.6f),
                        kInk);
            break;
        }
        default: {
            Shape g = GlyphOf(icon);
            // The remaining icons share one look: white with an ink outline and a soft shadow 4
            // units below.
            cv.Shadow(g, {0, 4}, 3, Color::Hex(0x2A1F3A, 0.25f));
            cv.FillOutlined(g, Color::Hex(0xFFFFFF), kInk, 5);
            if (icon == Icon::Video)
                cv.Fill(Triangle({34, 38}, {52, 50}, {34, 62}, 2), Color::Hex(0xFF7A59));
            break;
        }
    }
    return Bled(std::move(q.img));
}

Image DrawPresentBox(PresentLook look, int size) {
    Square q(size);
    Canvas& cv = q.cv;
    bool muted = look == PresentLook::Closed;
    // The filter is set before the first fill so that it mutes the whole closed box. The other
    // looks keep full colour.
    if (muted) cv.SetColorFilter([](Color c) { return Lighten(Desaturate(c, 0.45f), 0.1f); });
    Color box = Color::Hex(0x6FC3F5), boxDark = Color::Hex(0x3F8FD6);
    Color ribbon = Color::Hex(0xFF6F8E), ribbonDark = Color::Hex(0xD9456A);
    bool open = look == PresentLook::Open;
    if (open) {
        // Light pouring out of the opened box.
        for (int i = -2; i <= 2; ++i)
            cv.Fill(
                Polygon({{50 + i * 6.0f, 50}, {50 + i * 16.0f - 7, 4}, {50 + i * 16.0f + 7, 4}}),
                Color::Hex(0xFFF3A8, 0.55f));
        cv.Shadow(Ellipse({50, 44}, {26, 8}), {0, 0}, 12, Color::Hex(0xFFF3A8, 0.9f));
    }
    cv.Shadow(Ellipse({50, 92}, {34, 4}), {0, 0}, 4, Color::Hex(0x2A1F3A, 0.2f));
    Shape body = RoundRect({50, 68}, {30, 22}, 5);
    cv.FillOutlined(body, paint::Linear({50, 46}, box, {50, 90}, boxDark), kInk, 3.5f);
    cv.Fill(Intersect(body, RoundRect({50, 68}, {6, 24}, 0)), ribbon);
    cv.Fill(Intersect(body, RoundRect({40, 52}, {8, 2}, 1)), Color::Hex(0xFFFFFF, 0.45f));
    // Lid, closed or tipped open.
    Affine lidPose =
        open ? Affine::About({18, 46}, 1, 1, -28) * Affine::Translation({-4, -10}) : Affine{};
    cv.Push();
    // Lid, bow and ribbon are all drawn inside this transform, so they tip together; Pop restores
    // the frame for the sparkles and badges.
    cv.Concat(lidPose);
    Shape lid = RoundRect({50, 44}, {34, 9}, 4);
    Vec2 bow{50, 33};
    cv.FillOutlined(Ellipse(bow + Vec2{-10, -4}, {11, 7}, -25), ribbon, kInk, 3);
    cv.FillOutlined(Ellipse(bow + Vec2{10, -4}, {11, 7}, 25), ribbon, kInk, 3);
    cv.FillOutlined(lid, paint::Linear({50, 35}, Lighten(box, 0.15f), {50, 53}, box), kInk, 3.5f);
    cv.Fill(Intersect(lid, RoundRect({50, 44}, {6, 10}, 0)), ribbon);
    cv.FillOutlined(Circle(bow, 5), ribbonDark, kInk, 2.5f);
    cv.Pop();
    if (open) {
        // The fixed seed puts the five sparkles in the same places on each call. They stay within
        // y 6 to 40, over the light rather than the box.
        ArtRandom rnd(17);
        for (int i = 0; i < 5; ++i)
            cv.Fill(Sparkle({rnd.Range(18, 82), rnd.Range(6, 40)}, rnd.Range(3, 6)),
                    Color::Hex(0xFFFFFF));
    }
    // The filter ends here, so the badges below are drawn in their own colours.
    cv.SetColorFilter(nullptr);
    if (look == PresentLook::Locked) {
        // Padlock hanging on the front.
        Vec2 c{50, 70};
        cv.FillOutlined(Arc(c + Vec2{0, -8}, 8, 180, 360, 4.5f), Color::Hex(0xC9CEDC), kInk, 2.5f);
        cv.FillOutlined(RoundRect(c + Vec2{0, 4}, {12, 10}, 3), Color::Hex(0xFFD23F), kInk, 2.5f);
        cv.Fill(Circle(c + Vec2{0, 3}, 2.6f), kInk);
    } else if (look == PresentLook::Waiting) {
        // A clock badge in the corner.
        Vec2 c{76, 74};
        cv.FillOutlined(Circle(c, 15), Color::Hex(0xFFFFFF), kInk, 3);
        cv.Fill(Capsule(c, c + Vec2{0, -9}, 2.2f), kInk);
        cv.Fill(Capsule(c, c + Vec2{7, 3}, 2.2f), kInk);
    }
    return Bled(std::move(q.img));
}

}  // namespace content::art
