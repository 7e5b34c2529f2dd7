/*
 * Draws a round badge with a paw, a star and a sparkle in a 100 × 100 space scaled to the
 * requested size, painting from the shadow upward.
 */
#include "content/art/StudioArt.h"

#include <algorithm>

#include "content/art/Canvas.h"

namespace content::art {

using engine::Color;
using engine::Image;
using namespace shapes;

Image DrawStudioMark(int size) {
    Image img(std::max(size, 0), std::max(size, 0));
    // A size of zero or less returns a 0 × 0 image before any canvas is made.
    if (size <= 0) return img;
    Canvas cv(img);
    const Color ink = Color::Hex(0x3A2A3E);
    float s = size / 100.0f;
    cv.SetTransform(Affine::Scaling(s, s));
    cv.Shadow(Circle({50, 52}, 42), {0, 3}, 5, Color::Hex(0x2A1F4A, 0.28f));
    cv.FillOutlined(Circle({50, 50}, 42),
                    paint::Linear({50, 8}, Color::Hex(0xFF9A7A), {50, 92}, Color::Hex(0xFF6A4D)),
                    ink, 3.5f);
    // The pad and four toes, each a little higher than the last: a paw that climbs.
    Color paw = Color::Hex(0xFFF7EE);
    cv.FillOutlined(Ellipse({46, 62}, {17, 14}, -8), paw, ink, 2.2f);
    const Vec2 toes[4] = {{25, 50}, {33, 36}, {46, 28}, {60, 24}};
    for (int i = 0; i < 4; ++i) {
        // The tilt grows by 12 degrees per toe, giving -20, -8, 4 and 16, so the toes fan out
        // around the pad.
        cv.FillOutlined(Ellipse(toes[i], {6.5f, 8}, -20 + i * 12), paw, ink, 2.2f);
    }
    cv.FillOutlined(Star({74, 22}, 8, 3.6f, 5, 0, 0.8f), Color::Hex(0xFFD23F), ink, 1.6f);
    cv.Fill(Sparkle({80, 40}, 4), Color::Hex(0xFFFFFF, 0.9f));
    return img;
}

}  // namespace content::art
