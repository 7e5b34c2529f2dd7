/*
 * Draws the interface's panels, buttons, gauges, frames, badge and logo emblem as images, painting
 * shapes from back to front. Each drawing function allocates its image, returns it blank if a side
 * is zero or negative, paints through a Canvas and passes the result through Bled. Panels, buttons
 * and gauges are laid out in pixels, while the round pieces use a 100-unit square scaled to the
 * requested size. Panels and buttons also share UiShadowMargin, so layout code can work out where
 * the visible body lies inside the image.
 */
#include "content/art/UiArt.h"

#include <algorithm>
#include <cmath>

#include "content/art/BlockArt.h"
#include "content/art/Canvas.h"
#include "content/art/CharacterArt.h"

namespace content::art {

namespace {
using namespace shapes;
const Color kInk = Color::Hex(0x3A2A3E);

// The return after the switch covers a value outside the enum, which gets the primary colour.
Color StyleColor(ButtonStyle s) {
    switch (s) {
        case ButtonStyle::Primary:
            return ui_palette::kPrimary;
        case ButtonStyle::Secondary:
            return ui_palette::kSecondary;
        case ButtonStyle::Disabled:
            return ui_palette::kDisabled;
    }
    return ui_palette::kPrimary;
}
}  // namespace

int UiShadowMargin(int width, int height) {
    // Integer division first, then the limits: 240x60 gives 60 / 12 = 5, 600x400 gives 33 and is
    // cut to 14, and 30x30 gives 2 and is raised to 3.
    return std::clamp(std::min(width, height) / 12, 3, 14);
}

Image DrawPanel(int w, int h, int radius) {
    Image img(std::max(w, 0), std::max(h, 0));
    if (w <= 0 || h <= 0) return img;
    Canvas cv(img);
    float m = float(UiShadowMargin(w, h));
    // The body loses 2.5 margins of height, one above and 1.5 below, to leave room for the shadow
    // that falls downward. At 400x200 the margin is 14 and half.y is 82.5, so the body runs from
    // 14 to 179 and leaves 21 below.
    Vec2 half{w * 0.5f - m, (h - m * 2.5f) * 0.5f};
    Vec2 c{w * 0.5f, m + half.y};
    Shape body = RoundRect(c, half, float(radius));
    cv.Shadow(body, {0, m * 0.45f}, m * 0.8f, Color::Hex(0x2A1F4A, 0.28f));
    cv.Fill(body, paint::Linear({0, c.y - half.y}, Color::Hex(0xFFFFFF, 0.94f), {0, c.y + half.y},
                                Color::Hex(0xF3F6FF, 0.92f)));
    cv.Stroke(Offset(body, -1.5f), 2.0f, Color::Hex(0xFFFFFF, 0.9f));
    return Bled(std::move(img));
}

Image DrawButton(int w, int h, ButtonStyle style, bool pressed, int radius) {
    Image img(std::max(w, 0), std::max(h, 0));
    if (w <= 0 || h <= 0) return img;
    Canvas cv(img);
    float m = float(UiShadowMargin(w, h));
    Color base = StyleColor(style);
    float lip = std::max(3.0f, h * 0.08f);
    float r = std::min(float(radius), (h - m * 2.5f) * 0.5f);
    Vec2 half{w * 0.5f - m, (h - m * 2.5f - lip) * 0.5f};
    // Pressing moves the face down by 70 % of the lip, and the lower shape subtracts the same
    // amount, so it stays put. With h = 100 and w at least 100, the margin and lip are 8: the face
    // centre goes from 44 to 49.6 while the lower shape stays at 52.
    float sink = pressed ? lip * 0.7f : 0;
    Vec2 c{w * 0.5f, m + half.y + sink};
    Shape top = RoundRect(c, half, r);
    Shape under = RoundRect(c + Vec2{0, lip - sink}, half, r);
    // A pressed button casts no shadow, which adds to the look of lying flat.
    if (!pressed) cv.Shadow(under, {0, m * 0.4f}, m * 0.7f, Color::Hex(0x2A1F4A, 0.3f));
    cv.Fill(under, Darken(base, 0.28f));
    cv.Fill(top, paint::Linear({0, c.y - half.y}, Lighten(base, 0.22f), {0, c.y + half.y}, base));
    // Glossy band on the upper half.
    cv.Fill(Intersect(Offset(top, -std::max(2.0f, h * 0.05f)),
                      RoundRect({c.x, c.y - half.y * 0.55f}, {half.x, half.y * 0.45f}, r * 0.6f)),
            Color::Hex(0xFFFFFF, 0.22f));
    cv.Stroke(Offset(top, -1.0f), 1.6f, Color::Hex(0xFFFFFF, 0.35f));
    return Bled(std::move(img));
}

Image DrawRoundButton(int size, Color color) {
    Image img(std::max(size, 0), std::max(size, 0));
    if (size <= 0) return img;
    Canvas cv(img);
    float s = size / 100.0f;
    cv.SetTransform(Affine::Scaling(s, s));
    cv.Shadow(Circle({50, 54}, 40), {0, 3}, 5, Color::Hex(0x2A1F4A, 0.3f));
    // Base and face have the same radius but centres 6 units apart, so a darker crescent shows
    // under the face; at size 200 it is 12 pixels deep.
    cv.Fill(Circle({50, 54}, 42), Darken(color, 0.28f));
    cv.Fill(Circle({50, 48}, 42), paint::Linear({50, 6}, Lighten(color, 0.22f), {50, 90}, color));
    cv.Fill(Ellipse({50, 28}, {28, 13}), Color::Hex(0xFFFFFF, 0.22f));
    return Bled(std::move(img));
}

Image DrawGaugeBack(int w, int h) {
    Image img(std::max(w, 0), std::max(h, 0));
    if (w <= 0 || h <= 0) return img;
    Canvas cv(img);
    float r = h * 0.5f - 1;
    Shape track = RoundRect({w * 0.5f, h * 0.5f}, {w * 0.5f - 1.5f, h * 0.5f - 1.5f}, r);
    cv.FillOutlined(Offset(track, -2), Color::Hex(0x2E2648, 0.75f), Color::Hex(0xFFFFFF), 2.5f);
    // The shade's rectangle is wider than the track, so the track's own rounded outline cuts its
    // ends. At h = 40 it spans 6.4 to 16 from the top.
    cv.Fill(
        Intersect(Offset(track, -4), RoundRect({w * 0.5f, h * 0.28f}, {float(w), h * 0.12f}, 0)),
        Color::Hex(0x000000, 0.2f));
    return Bled(std::move(img));
}

// Stripes start one height left of the image so the slanted pattern already covers the left end,
// and the intersection trims them to the bar. At h = 40 each is 14 pixels wide and they repeat
// every 36.
Image DrawGaugeFill(int w, int h, Color color, bool glowing) {
    Image img(std::max(w, 0), std::max(h, 0));
    if (w <= 0 || h <= 0) return img;
    Canvas cv(img);
    // The track's shape at the same size ends 3.5 pixels in (1.5 plus the offset of 2), so 4.5
    // keeps the fill within it.
    float inset = 4.5f;
    Shape bar =
        RoundRect({w * 0.5f, h * 0.5f}, {w * 0.5f - inset, h * 0.5f - inset}, h * 0.5f - inset);
    // The pale bar goes down first at full size; the main gradient then covers all but its outer
    // 1.5 pixels, which remain as the rim.
    if (glowing) cv.Fill(bar, Lighten(color, 0.5f));
    cv.Fill(glowing ? Offset(bar, -1.5f) : bar,
            paint::Linear({0, inset}, Lighten(color, 0.3f), {0, h - inset}, Darken(color, 0.1f)));
    // Candy stripes so the filled part reads without its colour.
    for (float x = -float(h); x < w + h; x += h * 0.9f)
        cv.Fill(Intersect(bar, Polygon({{x, float(h)},
                                        {x + h * 0.35f, float(h)},
                                        {x + h * 0.75f, 0},
                                        {x + h * 0.4f, 0}})),
                Color::Hex(0xFFFFFF, 0.18f));
    cv.Fill(Intersect(bar, RoundRect({w * 0.5f, h * 0.32f}, {float(w), h * 0.1f}, 0)),
            Color::Hex(0xFFFFFF, 0.4f));
    return Bled(std::move(img));
}

Image DrawFaceFrame(int size, Color color) {
    Image img(std::max(size, 0), std::max(size, 0));
    if (size <= 0) return img;
    Canvas cv(img);
    float s = size / 100.0f;
    cv.SetTransform(Affine::Scaling(s, s));
    // With no offset and the frame's own colour, the shadow spreads evenly and reads as a glow.
    cv.Shadow(Ring({50, 50}, 40, 8), {0, 0}, 6, color.WithAlpha(0.6f));
    cv.Fill(Circle({50, 50}, 38), Color::Hex(0xFFFFFF, 0.85f));
    cv.FillOutlined(Ring({50, 50}, 40, 7),
                    paint::Linear({50, 8}, Lighten(color, 0.35f), {50, 92}, Darken(color, 0.1f)),
                    kInk, 2.5f);
    return Bled(std::move(img));
}

Image DrawBadge(int size, Color color) {
    Image img(std::max(size, 0), std::max(size, 0));
    if (size <= 0) return img;
    Canvas cv(img);
    float s = size / 100.0f;
    cv.SetTransform(Affine::Scaling(s, s));
    cv.FillOutlined(Circle({50, 50}, 40),
                    paint::Linear({50, 10}, Lighten(color, 0.2f), {50, 90}, color),
                    Color::Hex(0xFFFFFF), 6);
    return Bled(std::move(img));
}

Image DrawLogoEmblem(int size) {
    Image img(std::max(size, 0), std::max(size, 0));
    if (size <= 0) return img;
    {
        // The canvas and its scaling end with this block. What follows is placed in image pixels,
        // hence the size * n / 100 terms.
        Canvas cv(img);
        float s = size / 100.0f;
        cv.SetTransform(Affine::Scaling(s, s));
        cv.Shadow(Circle({50, 50}, 44), {0, 2}, 4, Color::Hex(0x2A1F4A, 0.25f));
        cv.FillOutlined(
            Circle({50, 50}, 44),
            paint::Linear({50, 6}, Color::Hex(0x9ED8FF), {50, 94}, Color::Hex(0xFFD6EC)),
            Color::Hex(0xFFFFFF), 3);
        cv.FillOutlined(Star({27, 26}, 9, 4, 5, 8, 1), Color::Hex(0xFFD23F), kInk, 1.6f);
    }
    // Blocks climbing from bottom left to top right.
    const int bw = size * 30 / 100, bh = std::max(4, size * 9 / 100);
    for (int i = 0; i < 4; ++i) {
        // At size 200 the blocks are 60x18 and go from (24, 156) to (108, 72), 28 pixels right and
        // up each time.
        Image block = DrawBlock(i, bw, bh);
        Composite(img, block, size * (12 + i * 14) / 100, size * (78 - i * 14) / 100);
    }
    Image cat =
        DrawCharacter(int(CharacterArtId::Cat), CharacterPose::JumpStretch, size * 36 / 100);
    // Composited last so the cat lies over the blocks where they meet.
    Composite(img, cat, size * 52 / 100, size * 8 / 100);
    return Bled(std::move(img));
}

}  // namespace content::art
