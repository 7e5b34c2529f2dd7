/*
 * Paints a platform block into a new image from signed-distance shapes, with a look number
 * choosing both the colours and the decoration. LookOf supplies the palette, then DrawBlock lays
 * down the outlined body, the pattern and cap of the look, optional end markings, shading and
 * finally the colour bleed, so later layers cover earlier ones. Patterns are placed by EachPeriod
 * around the horizontal centre, at a spacing taken from BlockPatternPeriod, and are clipped to the
 * body or kept clear of its ends. That shared spacing is what lets a caller stretch the middle by
 * whole periods.
 */
#include "content/art/BlockArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/art/Canvas.h"

namespace content::art {

namespace {
using namespace shapes;

// Palette of one look. The ice look gives body, bodyDark and cap an alpha below 1, so code that
// uses these colours cannot assume they are opaque.
struct BlockLook {
    Color body, bodyDark, cap, capLight, outline;
    float capShare;  // part of the height the cap covers
};

// Numbers without a case of their own get the meadow palette, which therefore also serves look 0.
BlockLook LookOf(int look) {
    auto H = [](uint32_t v, float a = 1) { return Color::Hex(v, a); };
    switch (look) {
        case 1:
            return {H(0xF2C48D), H(0xD9A46A), H(0xFF8FC7), H(0xFFC2E2), H(0x9C5A4A), 0.38f};
        case 2:
            return {H(0xC97B4A), H(0xA45E35), H(0xFF9F43), H(0xFFC37A), H(0x6E3A24), 0.24f};
        case 3:
            return {H(0x6C7BD9), H(0x5060B8), H(0x8E9BF0), H(0xC9D1FF), H(0x27306E), 0.22f};
        case 4:
            return {H(0x9D7BFF), H(0x7A58DE), H(0xB9A2FF), H(0xE4DAFF), H(0x3A2773), 0.20f};
        case 5:
            return {H(0xB8C6E6), H(0x98A8CF), H(0xF2C84B), H(0xFFE9A0), H(0x5B6790), 0.22f};
        case 6:
            // A cap share of 0 makes capBottom equal to top in DrawBlock, so ice has no cap band.
            return {H(0xBDF3FF, 0.85f), H(0x8EDDF2, 0.85f), H(0xE6FBFF, 0.9f),
                    H(0xFFFFFF),        H(0x4FAFD0),        0.0f};
        default:
            return {H(0x8B5A3C), H(0x744A30), H(0x7BC86C), H(0xA8E394), H(0x3E2A1E), 0.36f};
    }
}

// Calls f(x) for every pattern anchor: centre ± (k + 0.5) × period, covering the width.
void EachPeriod(float cx, float period, float width, const std::function<void(float)>& f) {
    // The two extra periods per side matter because f draws at offsets from x, so a detail of an
    // anchor beyond the edge can still reach into the block. With width 300 and period 64, n is 6
    // and the anchors run from cx - 352 to cx + 352, well past the half width of 150.
    int n = int(width / period) + 2;
    for (int k = -n; k < n; ++k) f(cx + (k + 0.5f) * period);
}
}  // namespace

// The spacing equals the height, so details keep their proportions as blocks grow, but it is held
// at 16 or more: height 10 gives 16. The lower limit also keeps EachPeriod from dividing by zero.
int BlockPatternPeriod(int height) {
    return std::max(16, height);
}

// For ice the result keeps its alpha of 0.85, so a caller that needs an opaque colour has to set
// the alpha itself.
Color BlockBodyColor(int look) {
    return LookOf(std::clamp(look, 0, kIceLook)).body;
}

// Layers are painted back to front. Measures derive from h so that blocks of different heights
// look alike, with lower limits in pixels that keep thin lines visible on small ones. An empty
// size returns the image unpainted, and a look outside the range becomes 0 before the palette and
// the switch read it.
Image DrawBlock(int look, int w, int h, float edgeZone) {
    Image img(w, h);
    if (w <= 0 || h <= 0) return img;
    if (look < 0 || look > kIceLook) look = 0;
    const BlockLook L = LookOf(look);
    Canvas cv(img);
    // Height 64 gives an outline of 3.52 pixels, while height 30 would give 1.65 and is raised to
    // 2.
    const float ow = std::clamp(h * 0.055f, 2.0f, 4.0f);
    const float cx = w * 0.5f, cy = h * 0.5f;
    // The second term takes over on narrow blocks and keeps the corner radius within half the
    // width less the outline.
    const float r = std::min(h * 0.32f, w * 0.5f - ow);
    // FillOutlined puts the outline outside the shape, so the body is inset by the outline width
    // plus half a pixel for the antialiased rim. Without the inset the outline would be cut off at
    // the image border.
    const Vec2 half{w * 0.5f - ow - 0.5f, h * 0.5f - ow - 0.5f};
    const Shape body = RoundRect({cx, cy}, half, r);
    const float top = cy - half.y, bottom = cy + half.y;
    const float period = float(BlockPatternPeriod(h));
    // Intersecting with the body trims a detail at the rounded ends, which is why many shapes
    // below may run past the block's sides.
    auto clip = [&](const Shape& s) { return Intersect(s, body); };

    // Body with a gentle vertical shade.
    Color bodyTop = look == 3 ? Lighten(L.body, 0.1f) : L.body;
    // The gradient starts at mid-height and paint::Linear clamps before its start, so the upper
    // half is plain bodyTop.
    cv.FillOutlined(body, paint::Linear({0, cy}, bodyTop, {0, bottom}, L.bodyDark), L.outline, ow);

    // For height 100 the outline is 4, so top is 4.5 and bottom 95.5; the meadow share of 0.36
    // puts the cap's lower edge at 4.5 + 91 × 0.36 = 37.26.
    const float capBottom = top + (bottom - top) * L.capShare;
    switch (look) {
        case 0: {  // meadow: pebbles in the earth, a grass cap with a scalloped edge
            EachPeriod(cx, period, float(w), [&](float x) {
                cv.Fill(clip(Ellipse({x - period * 0.22f, cy + h * 0.22f}, {h * 0.09f, h * 0.06f})),
                        Darken(L.body, 0.2f));
                cv.Fill(clip(Ellipse({x + period * 0.2f, cy + h * 0.06f}, {h * 0.06f, h * 0.045f})),
                        Darken(L.body, 0.16f));
                cv.Fill(clip(Circle({x + period * 0.02f, bottom - h * 0.12f}, h * 0.03f)),
                        Lighten(L.body, 0.2f));
            });
            std::vector<Shape> scallops;
            // Circles of radius 0.13 h centred 0.04 h above the cap edge hang 0.09 h below it,
            // which forms the scallops.
            EachPeriod(cx, period * 0.5f, float(w), [&](float x) {
                scallops.push_back(Circle({x, capBottom - h * 0.04f}, h * 0.13f));
            });
            // Raising the centre by 0.05 h and adding 0.05 h to the half height leaves the lower
            // edge at capBottom and lifts the upper one above the body, where the clip gives it
            // the body's rounded outline.
            Shape grass = clip(Union(RoundRect({cx, (top + capBottom) * 0.5f - h * 0.05f},
                                               {float(w), (capBottom - top) * 0.5f + h * 0.05f}, 0),
                                     Union(scallops)));
            // The grown copy has to go first: the grass painted over it leaves a dark rim half an
            // outline wide.
            cv.Fill(Offset(grass, ow * 0.5f), Darken(L.cap, 0.3f));
            cv.Fill(grass, paint::Linear({0, top}, L.capLight, {0, capBottom}, L.cap));
            EachPeriod(cx, period * 0.5f, float(w), [&](float x) {
                cv.Fill(clip(Capsule({x - h * 0.06f, top + h * 0.12f},
                                     {x + h * 0.02f, top + h * 0.12f}, h * 0.025f)),
                        Lighten(L.capLight, 0.4f));
            });
            break;
        }
        case 1: {  // candy: wafer grid, icing with drips and sprinkles
            // 8.125 periods are 32.5 steps of a quarter period, so the centre falls midway between
            // two lines, and four lines to a period keep the grid in step with the rest of the
            // pattern.
            for (float x = cx - period * 8.125f; x < w + period; x += period * 0.25f)
                cv.Fill(clip(Capsule({x, capBottom}, {x, bottom}, std::max(0.8f, h * 0.018f))),
                        L.bodyDark);
            for (float y = cy + h * 0.08f; y < bottom; y += period * 0.25f)
                cv.Fill(clip(Capsule({0, y}, {float(w), y}, std::max(0.8f, h * 0.018f))),
                        L.bodyDark);
            std::vector<Shape> icing{RoundRect({cx, (top + capBottom) * 0.5f - h * 0.05f},
                                               {float(w), (capBottom - top) * 0.5f + h * 0.05f},
                                               0)};
            // Each anchor gets a long and a short drip that start at the cap edge, so they merge
            // with the icing above them.
            EachPeriod(cx, period, float(w), [&](float x) {
                icing.push_back(Capsule({x - period * 0.25f, capBottom},
                                        {x - period * 0.25f, capBottom + h * 0.2f}, h * 0.07f));
                icing.push_back(Capsule({x + period * 0.15f, capBottom},
                                        {x + period * 0.15f, capBottom + h * 0.1f}, h * 0.06f));
            });
            Shape ice = clip(SmoothUnion(Union(icing), Circle({-1000, -1000}, 1), 1));
            cv.Fill(Offset(ice, ow * 0.5f), Darken(L.cap, 0.25f));
            cv.Fill(ice, paint::Linear({0, top}, L.capLight, {0, capBottom}, L.cap));
            const Color sprinkle[4] = {Color::Hex(0xFFFFFF), Color::Hex(0x7FD8FF),
                                       Color::Hex(0xFFE066), Color::Hex(0x9BE08A)};
            EachPeriod(cx, period, float(w), [&](float x) {
                for (int i = 0; i < 4; ++i) {
                    // The four sprinkles sit at -0.38, -0.14, 0.10 and 0.34 of a period from the
                    // anchor and alternate between depths of 0.13 h and 0.21 h.
                    Vec2 p{x - period * 0.38f + period * 0.24f * i,
                           top + h * (0.13f + 0.08f * (i % 2))};
                    Vec2 d = Rotate({h * 0.035f, 0}, 35.0f + 50.0f * i);
                    cv.Fill(clip(Capsule(p - d, p + d, h * 0.018f)), sprinkle[i]);
                }
            });
            break;
        }
        case 2: {  // sunset: stone with cracks, glowing orange edge
            EachPeriod(cx, period, float(w), [&](float x) {
                cv.Fill(clip(Polyline({{x - period * 0.3f, capBottom},
                                       {x - period * 0.22f, cy + h * 0.05f},
                                       {x - period * 0.28f, cy + h * 0.2f}},
                                      std::max(0.7f, h * 0.018f))),
                        Darken(L.body, 0.25f));
                cv.Fill(clip(Ellipse({x + period * 0.18f, cy + h * 0.18f}, {h * 0.1f, h * 0.05f})),
                        Lighten(L.body, 0.1f));
            });
            // RoundRect takes half extents: centred on top with half height capBottom - top, the
            // band ends at capBottom and its upper half is clipped away. The caps of the next
            // three looks use the same arrangement.
            Shape edge = clip(RoundRect({cx, top}, {float(w), capBottom - top}, 0));
            cv.Fill(edge, paint::Linear({0, top}, L.capLight, {0, capBottom}, L.cap));
            cv.Fill(clip(RoundRect({cx, capBottom}, {float(w), std::max(0.8f, h * 0.02f)}, 0)),
                    Darken(L.cap, 0.25f));
            break;
        }
        case 3: {  // starry night: slate with a faint inner glow and star specks
            // Inner glow: light along the edge fading towards the middle.
            const float depth = h * 0.16f;
            cv.Fill(body, [&](Vec2 p) {
                // The body's distance is 0 at its edge and negative inside. For height 50 the
                // depth is 8, so 4 pixels in t is 0.5 and the alpha 0.6 × 0.25 = 0.15; from 8
                // pixels in, the glow adds nothing.
                float t = std::clamp(1.0f + body(p) / depth, 0.0f, 1.0f);
                return Color::Hex(0xC9D2FF, 0.6f * t * t);
            });
            EachPeriod(cx, period, float(w), [&](float x) {
                cv.Fill(clip(Sparkle({x - period * 0.2f, cy + h * 0.12f}, h * 0.07f)),
                        Color::Hex(0xFFFFFF, 0.8f));
                cv.Fill(clip(Circle({x + period * 0.22f, cy - h * 0.02f}, h * 0.025f)),
                        Color::Hex(0xFFFFFF, 0.6f));
                cv.Fill(clip(Circle({x + period * 0.05f, bottom - h * 0.15f}, h * 0.02f)),
                        Color::Hex(0xDDE3FF, 0.5f));
            });
            cv.Fill(clip(RoundRect({cx, top}, {float(w), capBottom - top}, 0)),
                    paint::Linear({0, top}, L.capLight, {0, capBottom}, L.cap.WithAlpha(0.6f)));
            break;
        }
        case 4: {  // space: metal panels, seams and rivets
            EachPeriod(cx, period, float(w), [&](float x) {
                float sx = x;
                cv.Fill(clip(Capsule({sx, capBottom}, {sx, bottom}, std::max(0.7f, h * 0.015f))),
                        Darken(L.body, 0.25f));
                for (float yy : {capBottom + h * 0.14f, bottom - h * 0.14f})
                    for (float rx : {x - period * 0.3f, x + period * 0.3f}) {
                        // Rivets stay clear of the rounded ends.
                        if (rx < r + ow + h * 0.08f || rx > w - r - ow - h * 0.08f) continue;
                        // This call does not go through the clip, so the test above is what keeps
                        // rivets from crossing the rounded ends.
                        cv.FillOutlined(Circle({rx, yy}, h * 0.045f), Lighten(L.body, 0.25f),
                                        Darken(L.body, 0.35f), std::max(0.6f, h * 0.012f));
                    }
            });
            cv.Fill(clip(RoundRect({cx, top}, {float(w), capBottom - top}, 0)),
                    paint::Linear({0, top}, L.capLight, {0, capBottom}, L.cap));
            cv.Fill(clip(RoundRect({cx, cy + h * 0.24f}, {float(w), h * 0.04f}, 0)),
                    Color::Hex(0xFFFFFF, 0.22f));
            break;
        }
        case 5: {  // cloud castle: pale bricks with a gold trim
            // Two brick rows share the height below the cap. The upper joints stand at the anchors
            // and the lower ones half a period further on, which staggers the bricks.
            float rowH = (bottom - capBottom) * 0.5f;
            cv.Fill(clip(Capsule({0, capBottom + rowH}, {float(w), capBottom + rowH},
                                 std::max(0.7f, h * 0.015f))),
                    L.bodyDark);
            EachPeriod(cx, period, float(w), [&](float x) {
                cv.Fill(clip(Capsule({x, capBottom}, {x, capBottom + rowH},
                                     std::max(0.7f, h * 0.015f))),
                        L.bodyDark);
                cv.Fill(clip(Capsule({x + period * 0.5f, capBottom + rowH},
                                     {x + period * 0.5f, bottom}, std::max(0.7f, h * 0.015f))),
                        L.bodyDark);
            });
            cv.Fill(clip(RoundRect({cx, top}, {float(w), capBottom - top}, 0)),
                    paint::Linear({0, top}, L.capLight, {0, capBottom}, L.cap));
            cv.Fill(clip(RoundRect({cx, capBottom}, {float(w), std::max(0.8f, h * 0.02f)}, 0)),
                    Color::Hex(0xB8862A));
            EachPeriod(cx, period * 0.5f, float(w), [&](float x) {
                cv.Fill(clip(Circle({x, (top + capBottom) * 0.5f + 1}, h * 0.025f)),
                        Color::Hex(0xFFF6D0));
            });
            break;
        }
        case 6: {  // ice: facets and a white highlight stripe
            EachPeriod(cx, period, float(w), [&](float x) {
                // Each facet is a band 0.15 of a period wide that shifts right by a quarter period
                // from top to bottom.
                cv.Fill(clip(Polygon({{x - period * 0.45f, top},
                                      {x - period * 0.3f, top},
                                      {x - period * 0.05f, bottom},
                                      {x - period * 0.2f, bottom}})),
                        Color::Hex(0xFFFFFF, 0.28f));
                cv.Fill(
                    clip(Capsule({x + period * 0.2f, cy - h * 0.1f},
                                 {x + period * 0.32f, cy + h * 0.2f}, std::max(0.6f, h * 0.015f))),
                    Color::Hex(0xFFFFFF, 0.5f));
            });
            // One stripe spans the block instead of repeating, so it stays even when the middle is
            // stretched.
            cv.Fill(clip(RoundRect({cx, top + h * 0.14f},
                                   {half.x - r * 0.6f, std::max(1.2f, h * 0.045f)}, h * 0.04f)),
                    Color::Hex(0xFFFFFF, 0.92f));
            break;
        }
        default:
            break;
    }
    if (edgeZone > 0) {
        // The edge-jump zones: the ends a shade lighter, the cap lighter still, and a dotted seam
        // where the zone begins.
        const Color seam = L.outline.WithAlpha(0.6f);
        const float dot = std::max(0.9f, h * 0.035f);
        // Thin caps, and ice with no cap band, still get a lighter strip that reaches at least
        // 0.22 h down.
        const float capLow = std::max(capBottom, top + h * 0.22f);
        for (float side : {-1.0f, 1.0f}) {
            // With w 300 and edgeZone 40 the left zone is 0 to 40 and the right one 260 to 300;
            // inner is the side that faces the middle, where the seam goes.
            float inner = side < 0 ? edgeZone : float(w) - edgeZone;
            float outer = side < 0 ? 0.0f : float(w);
            Vec2 centre{(inner + outer) * 0.5f, cy};
            float halfW = std::fabs(inner - outer) * 0.5f;
            cv.Fill(clip(RoundRect(centre, {halfW, float(h)}, 0)), Color::Hex(0xFFFFFF, 0.16f));
            cv.Fill(clip(RoundRect({centre.x, (top + capLow) * 0.5f},
                                   {halfW, (capLow - top) * 0.5f}, 0)),
                    Color::Hex(0xFFFFFF, 0.3f));
            for (float y = top + dot * 1.5f; y < bottom - dot; y += dot * 3.2f)
                cv.Fill(clip(Circle({inner, y}, dot * 0.5f)), seam);
        }
    }
    // Soft shade along the bottom and a shine along the top for volume.
    cv.Fill(clip(RoundRect({cx, bottom}, {float(w), h * 0.1f}, 0)), Color::Hex(0x000000, 0.12f));
    // Ice is left out because its own case has already painted a highlight stripe.
    if (look != 6)
        cv.Fill(clip(RoundRect({cx, top + h * 0.06f},
                               {half.x - r * 0.7f, std::max(0.8f, h * 0.025f)}, h * 0.02f)),
                Color::Hex(0xFFFFFF, 0.45f));
    // Bleeding comes last because it works on the pixels that are still empty. It gives the
    // transparent corners a neighbour's colour, so that filtered sampling does not mix in black at
    // the edge.
    return Bled(std::move(img));
}

}  // namespace content::art
