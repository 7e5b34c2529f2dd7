/*
 * Paints a wrapped gift box in two halves and a round burst of light, as three separate square
 * images. Each draw function stops early when the size is zero or negative, then works in a 100 ×
 * 100 frame that Framed scales to pixels. Later fills cover earlier ones, so statement order is
 * stacking order. Body and lid share the frame: placed at the same spot and size, the lid (y 35 to
 * 53) overlaps the body, whose top is at 44.
 */
#include "content/art/GachaArt.h"

#include <algorithm>

#include "content/art/Canvas.h"

namespace content::art {

namespace {
using namespace shapes;
const Color kInk = Color::Hex(0x3A2A3E);
const Color kBox = Color::Hex(0xFF8FB8), kBoxDark = Color::Hex(0xE0538A);
const Color kRibbon = Color::Hex(0xFFD23F), kRibbonDark = Color::Hex(0xE8A21E);

// A 100 × 100 frame fitted to the square.
Canvas& Framed(Image& img, Canvas& cv) {
    float s = img.Width() / 100.0f;
    cv.SetTransform(Affine::Scaling(s, s));
    return cv;
}
}  // namespace

Image DrawGachaBody(int size) {
    Image img(std::max(size, 0), std::max(size, 0));
    if (size <= 0) return img;
    Canvas cv(img);
    Framed(img, cv);
    cv.Shadow(Ellipse({50, 94}, {36, 4}), {0, 0}, 4, Color::Hex(0x2A1F3A, 0.25f));
    Shape body = RoundRect({50, 68}, {32, 24}, 5);
    cv.FillOutlined(body, paint::Linear({50, 44}, kBox, {50, 92}, kBoxDark), kInk, 3.5f);
    // The strip is taller than the box (half height 26 against 24), and Intersect trims it to the
    // body's outline.
    cv.Fill(Intersect(body, RoundRect({50, 68}, {7, 26}, 0)), kRibbon);
    cv.Fill(Intersect(body, RoundRect({50, 68}, {2, 26}, 0)), kRibbonDark);
    cv.Fill(Intersect(body, RoundRect({38, 51}, {9, 2}, 1)), Color::Hex(0xFFFFFF, 0.5f));
    // Polka dots.
    for (Vec2 p :
         {Vec2{30, 62}, Vec2{70, 62}, Vec2{26, 80}, Vec2{74, 80}, Vec2{36, 84}, Vec2{64, 84}})
        cv.Fill(Circle(p, 2.4f), Color::Hex(0xFFFFFF, 0.55f));
    return Bled(std::move(img));
}

Image DrawGachaLid(int size) {
    Image img(std::max(size, 0), std::max(size, 0));
    if (size <= 0) return img;
    Canvas cv(img);
    Framed(img, cv);
    Vec2 bow{50, 31};
    cv.FillOutlined(Ellipse(bow + Vec2{-11, -4}, {12, 7.5f}, -25), kRibbon, kInk, 3);
    cv.FillOutlined(Ellipse(bow + Vec2{11, -4}, {12, 7.5f}, 25), kRibbon, kInk, 3);
    Shape lid = RoundRect({50, 44}, {36, 9}, 4);
    cv.FillOutlined(lid, paint::Linear({50, 35}, Lighten(kBox, 0.2f), {50, 53}, kBox), kInk, 3.5f);
    cv.Fill(Intersect(lid, RoundRect({50, 44}, {7, 10}, 0)), kRibbon);
    // The knot reaches from y 25.5 to 36.5, across the lid's top edge at 35, so it has to come
    // after the lid.
    cv.FillOutlined(Circle(bow, 5.5f), kRibbonDark, kInk, 2.5f);
    return Bled(std::move(img));
}

Image DrawGachaRays(int size) {
    Image img(std::max(size, 0), std::max(size, 0));
    if (size <= 0) return img;
    Canvas cv(img);
    Framed(img, cv);
    cv.Fill(Circle({50, 50}, 50),
            paint::Radial({50, 50}, 50, Color::Hex(0xFFF6C8, 0.9f), Color::Hex(0xFFD23F, 0.0f)));
    // Twelve rays, one every 30 degrees and each 12 wide, leave gaps of 18 degrees; they fade out
    // at radius 50 like the glow behind them.
    for (int i = 0; i < 12; ++i) {
        Vec2 a = Vec2{50, 50} + Rotate({50, 0}, i * 30.0f - 6);
        Vec2 b = Vec2{50, 50} + Rotate({50, 0}, i * 30.0f + 6);
        cv.Fill(Triangle({50, 50}, a, b), paint::Radial({50, 50}, 50, Color::Hex(0xFFF3A8, 0.7f),
                                                        Color::Hex(0xFFF3A8, 0.0f)));
    }
    // The constant seed keeps the scatter independent of size and caller.
    ArtRandom rnd(23);
    for (int i = 0; i < 10; ++i)
        cv.Fill(
            Sparkle({rnd.Range(10, 90), rnd.Range(10, 90)}, rnd.Range(2, 4.5f), rnd.Range(0, 45)),
            Color::Hex(0xFFFFFF, 0.9f));
    return Bled(std::move(img));
}

}  // namespace content::art
