/*
 * Paints the pictures behind the game in code, for six themes. DrawBackground lays a vertical
 * gradient and scatters the theme's decorations over it, through a Painter that repeats shapes
 * across the top and bottom edges when the picture has to tile. DrawBackdrop starts from an
 * untiled background and paints ground over its lower part. Both seed their random source from the
 * theme, so the order of the random draws is part of the look. Later shapes cover earlier ones,
 * which makes the order of the fills matter as well.
 */
#include "content/art/BackgroundArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "content/art/Canvas.h"

namespace content::art {

namespace {
using namespace shapes;

// Indexed by theme, as 0xRRGGBB. A further theme needs an entry in both tables, wider clamps and a
// case in both switches.
constexpr uint32_t kTop[6] = {0x9ED8FF, 0xFFC6E3, 0xFF9F5A, 0x16224F, 0x07071A, 0xDDE8FF};
constexpr uint32_t kBottom[6] = {0xE8F6FF, 0xFFF0F7, 0xFFD27A, 0x33458A, 0x2A1B4D, 0xFFFFFF};

// Keeps a reference to the canvas, which must outlive it. Only y wraps; nothing is repeated
// sideways.
class Painter {
public:
    Painter(Canvas& cv, int w, int h, bool tile)
        : cv_(cv), w_(float(w)), h_(float(h)), tile_(tile) {}

    // Draws at y, and again one picture-height above and below when the picture tiles.
    void Wrapped(float y, float reach, const std::function<void(float)>& draw) {
        // reach is how far the shape extends from y. With a height of 1000, y = 20 and reach = 40,
        // the shape is drawn at 20 and again at 1020, so the part cut off at the top shows up at
        // the bottom. The callback can run up to three times, so it must place everything by the y
        // it is given, and random values must be drawn before it; otherwise the copies would
        // differ and the seam would show.
        draw(y);
        if (!tile_) return;
        if (y - reach < 0) draw(y + h_);
        if (y + reach > h_) draw(y - h_);
    }

    // c is the anchor of the puffs and s the scale. The highest puff has its centre 10 s above the
    // anchor and radius 22 s, so it rises 32 s, inside the reach of 40 s.
    void Cloud(Vec2 c, float s, Color top, Color bottom, float alpha = 1) {
        Wrapped(c.y, 40 * s, [&](float y) {
            Vec2 p{c.x, y};
            Shape cloud =
                Union({Circle(p + Vec2{-26, 4} * s, 17 * s), Circle(p + Vec2{-6, -10} * s, 22 * s),
                       Circle(p + Vec2{18, -4} * s, 18 * s), Circle(p + Vec2{34, 8} * s, 12 * s),
                       RoundRect(p + Vec2{4, 12} * s, Vec2{40, 9} * s, 9 * s)});
            cv_.Shadow(cloud, Vec2{0, 6} * s, 6 * s, Color::Hex(0x6E8FC0, 0.10f * alpha));
            cv_.Fill(cloud, paint::Linear(p + Vec2{0, -30} * s, top, p + Vec2{0, 22} * s, bottom),
                     alpha);
        });
    }

    void Stars(ArtRandom& rnd, int n, float maxR, Color c) {
        for (int i = 0; i < n; ++i) {
            Vec2 p{rnd.Range(0, w_), rnd.Range(0, h_)};
            float r = rnd.Range(0.6f, maxR);
            float a = rnd.Range(0.35f, 1.0f);
            Wrapped(p.y, r, [&](float y) { cv_.Fill(Circle({p.x, y}, r), c.WithAlpha(a)); });
        }
    }

    void Twinkles(ArtRandom& rnd, int n, float minR, float maxR, Color c) {
        for (int i = 0; i < n; ++i) {
            Vec2 p{rnd.Range(0, w_), rnd.Range(0, h_)};
            float r = rnd.Range(minR, maxR);
            // The reach is three times the radius because the blurred glow is wider than the
            // sparkle itself.
            Wrapped(p.y, r * 3, [&](float y) {
                cv_.Shadow(Circle({p.x, y}, r * 0.4f), {0, 0}, r * 1.2f, c.WithAlpha(0.35f));
                cv_.Fill(Sparkle({p.x, y}, r), c);
            });
        }
    }

    void Blob(Vec2 c, Vec2 radii, float rotation, float blur, Color col) {
        // The larger radius is used because rotation can turn the long axis upright. Radii of 200
        // and 60 with a blur of 80 give a reach of 280. Only a shadow without offset is drawn, so
        // the patch has no hard edge.
        Wrapped(c.y, std::max(radii.x, radii.y) + blur, [&](float y) {
            cv_.Shadow(Ellipse({c.x, y}, radii, rotation), {0, 0}, blur, col);
        });
    }

    Canvas& cv_;
    float w_, h_;
    bool tile_;
};

}  // namespace

// An index outside the table takes the nearest theme: -1 gives 0 and 9 gives 5.
Color SkyTopColor(int theme) {
    return Color::Hex(kTop[std::clamp(theme, 0, 5)]);
}
Color SkyBottomColor(int theme) {
    return Color::Hex(kBottom[std::clamp(theme, 0, 5)]);
}

Image DrawBackground(int theme, int width, int height, bool tile) {
    Image img(width, height);
    // Returns before width and height are used as divisors below.
    if (width <= 0 || height <= 0) return img;
    // Clamped before the seed and the switch use it, so theme 9 gets the decorations of theme 5
    // and not just its colours.
    theme = std::clamp(theme, 0, 5);
    Canvas cv(img);
    const float w = float(width), h = float(height);
    const Color top = SkyTopColor(theme), bottom = SkyBottomColor(theme);
    cv.FillAll([=](Vec2 p) {
        // When tiling, the cosine takes t from 0 at the top to 1 at half height and back to 0 at
        // the bottom, so the colours meet at the seam without a step. A straight ramp would put
        // the bottom colour right against the top colour.
        float t = tile ? 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * p.y / h) : p.y / h;
        return Mix(top, bottom, std::clamp(t, 0.0f, 1.0f));
    });
    Painter pt(cv, width, height, tile);
    // A draw added or removed in the middle of a theme shifts all later ones in that theme.
    // DrawBackdrop has its own seed, so changes here do not move its hills.
    ArtRandom rnd(uint32_t(1000 + theme));
    // Sizes follow the width alone, so shapes keep their proportions at any height: a width of 360
    // gives u = 0.5, and a radius of 70 u becomes 35 pixels.
    const float u = w / 720.0f;  // one reference pixel

    switch (theme) {
        case 0: {  // morning meadow: soft clouds and floating light motes
            for (int i = 0; i < 7; ++i) {
                // One cloud per horizontal band, so they spread over the whole height. With h =
                // 1400 a band is 200 high, and cloud 2 lands between 420 and 560, at least 60 from
                // the start of cloud 3's range.
                Vec2 c{rnd.Range(0.05f, 0.95f) * w, (i + rnd.Range(0.1f, 0.8f)) * h / 7};
                pt.Cloud(c, rnd.Range(1.4f, 2.6f) * u, Color::Hex(0xFFFFFF), Color::Hex(0xE4F1FF),
                         rnd.Range(0.75f, 0.95f));
            }
            pt.Stars(rnd, 40, 3.5f * u, Color::Hex(0xFFFFFF));
            break;
        }
        case 1: {  // candy town: pink clouds and sprinkles
            for (int i = 0; i < 5; ++i) {
                Vec2 c{rnd.Range(0.05f, 0.95f) * w, (i + rnd.Range(0.1f, 0.8f)) * h / 5};
                pt.Cloud(c, rnd.Range(1.3f, 2.2f) * u, Color::Hex(0xFFFFFF), Color::Hex(0xFFD9EC),
                         0.85f);
            }
            const uint32_t cols[6] = {0xFF6FAE, 0x7FD8FF, 0xFFE066, 0x9BE08A, 0xB69CFF, 0xFFFFFF};
            for (int i = 0; i < 220; ++i) {
                Vec2 p{rnd.Range(0, w), rnd.Range(0, h)};
                // d is half the sprinkle's length, laid off to both sides of p. Half a turn covers
                // all directions, as a capsule looks the same from either end.
                Vec2 d = Rotate({rnd.Range(5.0f, 8.0f) * u, 0}, rnd.Range(0, 180));
                Color c = Color::Hex(cols[i % 6], rnd.Range(0.55f, 0.9f));
                float r = 2.6f * u;
                pt.Wrapped(p.y, 10 * u, [&](float y) {
                    cv.Fill(Capsule(Vec2{p.x, y} - d, Vec2{p.x, y} + d, r), c);
                });
            }
            for (int i = 0; i < 10; ++i) {
                Vec2 p{rnd.Range(0, w), rnd.Range(0, h)};
                float s = rnd.Range(14, 26) * u;
                pt.Wrapped(p.y, s, [&](float y) {
                    cv.Fill(Heart({p.x, y}, s), Color::Hex(0xFFFFFF, 0.35f));
                });
            }
            break;
        }
        case 2: {  // sunset cliffs: a low sun, long warm cloud streaks, birds
            // The glow goes down first, and the sun's disc is then filled on the same centre.
            pt.Blob({w * 0.7f, h * 0.42f}, {150 * u, 150 * u}, 0, 160 * u,
                    Color::Hex(0xFFF1B0, 0.55f));
            pt.Wrapped(h * 0.42f, 80 * u, [&](float y) {
                cv.Fill(Circle({w * 0.7f, y}, 70 * u), Color::Hex(0xFFF4C8, 0.9f));
            });
            for (int i = 0; i < 10; ++i) {
                Vec2 c{rnd.Range(0, w), (i + rnd.Range(0.0f, 1.0f)) * h / 10};
                Vec2 r{rnd.Range(90, 200) * u, rnd.Range(8, 16) * u};
                Color col = Color::Hex(i % 2 ? 0xFF7F7A : 0xFFB37A, 0.55f);
                pt.Wrapped(c.y, r.y * 3, [&](float y) {
                    cv.Fill(Ellipse({c.x, y}, r), col);
                    // A smaller ellipse sits 0.8 r.y higher and rises to 1.35 r.y above c, within
                    // the reach of 3 r.y. Where the two overlap, the 0.55 alpha adds up to about
                    // 0.8.
                    cv.Fill(Ellipse({c.x + r.x * 0.3f, y - r.y * 0.8f}, r * 0.55f), col);
                });
            }
            for (int i = 0; i < 6; ++i) {
                Vec2 p{rnd.Range(0.1f, 0.9f) * w, rnd.Range(0, h)};
                float s = rnd.Range(6, 11) * u;
                Color col = Color::Hex(0x7A3E4A, 0.55f);
                pt.Wrapped(p.y, s * 2, [&](float y) {
                    // Two arcs of radius s, centred s to the left and right of p.x, form the
                    // wings. Their angles mirror each other: 540 minus 200 is 340, and 540 minus
                    // 330 is 210. Change both together.
                    cv.Fill(Arc({p.x - s, y}, s, 200, 330, 2.4f * u), col);
                    cv.Fill(Arc({p.x + s, y}, s, 210, 340, 2.4f * u), col);
                });
            }
            break;
        }
        case 3: {  // starry night: a milky band, many stars, twinkles and a moon
            // The band is taller than the picture, so tiling draws it three times. At 720 by 1280
            // the reach is 960 + 120 = 1080 around y = 640, which passes both edges.
            pt.Blob({w * 0.5f, h * 0.5f}, {w * 0.22f, h * 0.75f}, 28, 120 * u,
                    Color::Hex(0x6E7FD6, 0.25f));
            pt.Stars(rnd, 260, 2.6f * u, Color::Hex(0xFFFFFF));
            pt.Twinkles(rnd, 18, 6 * u, 13 * u, Color::Hex(0xFFF7D6));
            Vec2 m{w * 0.76f, h * 0.16f};
            pt.Wrapped(m.y, 90 * u, [&](float y) {
                // The halo uses the full disc while the fill below is a crescent, cut by a second
                // circle shifted right and up. Disc and blur together take 86 u, within the reach
                // of 90 u.
                cv.Shadow(Circle({m.x, y}, 46 * u), {0, 0}, 40 * u, Color::Hex(0xFFF3C0, 0.35f));
                cv.Fill(
                    Subtract(Circle({m.x, y}, 46 * u), Circle({m.x + 22 * u, y - 12 * u}, 40 * u)),
                    Color::Hex(0xFFF1B8));
            });
            break;
        }
        case 4: {  // outer space: nebula wisps, stars, planets
            const uint32_t neb[4] = {0x8A3FD1, 0x2BB3C9, 0xD14F9E, 0x5A4BE0};
            for (int i = 0; i < 9; ++i) {
                Vec2 c{rnd.Range(0, w), (i + rnd.Range(0.0f, 1.0f)) * h / 9};
                Vec2 r{rnd.Range(140, 260) * u, rnd.Range(40, 90) * u};
                pt.Blob(c, r, rnd.Range(-40, 40), rnd.Range(60, 110) * u,
                        Color::Hex(neb[i % 4], rnd.Range(0.18f, 0.32f)));
            }
            pt.Stars(rnd, 300, 2.4f * u, Color::Hex(0xFFFFFF));
            pt.Twinkles(rnd, 14, 5 * u, 11 * u, Color::Hex(0xE9E2FF));
            Vec2 pl{w * 0.24f, h * 0.3f};
            pt.Wrapped(pl.y, 120 * u, [&](float y) {
                Vec2 c{pl.x, y};
                // Back to front: the faint flat ellipse, then the planet over its middle, then the
                // ring.
                cv.Fill(Ellipse(c, {95 * u, 22 * u}, -16), Color::Hex(0xFFC98A, 0.35f));
                cv.Fill(Circle(c, 50 * u),
                        paint::Radial(c + Vec2{-18, -18} * u, 90 * u, Color::Hex(0xFFB36B),
                                      Color::Hex(0xB24A7A)));
                // The circle taken out is centred 30 u above the planet with radius 52 u. It
                // reaches 82 u up but just 22 u down, so it bites into the ring above the planet
                // and leaves the lower part whole.
                cv.Fill(Subtract(Ring(c, 78 * u, 10 * u), Circle(c + Vec2{0, -30} * u, 52 * u)),
                        Color::Hex(0xFFD9A0, 0.7f));
            });
            Vec2 p2{w * 0.82f, h * 0.72f};
            pt.Wrapped(p2.y, 40 * u, [&](float y) {
                cv.Fill(Circle({p2.x, y}, 22 * u),
                        paint::Radial(Vec2{p2.x - 8 * u, y - 8 * u}, 36 * u, Color::Hex(0x8FF0E0),
                                      Color::Hex(0x2A7FA8)));
            });
            break;
        }
        case 5: {  // cloud castle: far towers on cloud banks, golden glints
            for (int i = 0; i < 3; ++i) {
                // The three castles stand at about 0.2, 0.53 and 0.87 of the height.
                float by = (i + 0.6f) * h / 3;
                float bx = rnd.Range(0.2f, 0.8f) * w;
                Color tower = Color::Hex(0xC9D4F2, 0.8f);
                Color roof = Color::Hex(0xA9B6E6, 0.8f);
                pt.Wrapped(by, 260 * u, [&](float y) {
                    for (int k = -1; k <= 1; ++k) {
                        float tx = bx + k * 70 * u, th = (k == 0 ? 190 : 130) * u,
                              tw = (k == 0 ? 34 : 26) * u;
                        // Centred half a tower above y, so the foot stands on y and the top lies
                        // at y - th, where the roof begins. The middle tower is the taller and
                        // wider one.
                        cv.Fill(RoundRect({tx, y - th * 0.5f}, {tw, th * 0.5f}, 4 * u), tower);
                        cv.Fill(Triangle({tx - tw - 8 * u, y - th}, {tx + tw + 8 * u, y - th},
                                         {tx, y - th - tw * 2.2f}, 2 * u),
                                roof);
                        cv.Fill(RoundRect({tx, y - th * 0.6f}, {6 * u, 12 * u}, 6 * u),
                                Color::Hex(0xFFE9A0, 0.8f));
                    }
                });
                // Drawn after the towers to hide their feet, at -165, -55, 55 and 165 u from the
                // middle. Cloud wraps by itself, so these calls stay outside the Wrapped callback
                // above.
                for (int k = 0; k < 4; ++k)
                    pt.Cloud({bx + (k - 1.5f) * 110 * u, by + 10 * u}, 2.2f * u,
                             Color::Hex(0xFFFFFF), Color::Hex(0xEAF0FF), 1.0f);
            }
            for (int i = 0; i < 4; ++i)
                pt.Cloud({rnd.Range(0, w), rnd.Range(0, h)}, rnd.Range(1.0f, 1.6f) * u,
                         Color::Hex(0xFFFFFF), Color::Hex(0xE8EEFF), 0.8f);
            pt.Twinkles(rnd, 16, 5 * u, 10 * u, Color::Hex(0xFFD95A));
            break;
        }
        default:
            break;
    }
    return img;
}

Image DrawBackdrop(int theme, int width, int height) {
    // Never tiled, because the ground belongs to the bottom edge and the gradient has to run
    // straight down.
    Image img = DrawBackground(theme, width, height, false);
    if (img.Empty()) return img;
    theme = std::clamp(theme, 0, 5);
    Canvas cv(img);
    const float w = float(width), h = float(height), u = w / 720.0f;
    ArtRandom rnd(uint32_t(2000 + theme));
    // Two rows of round hills whose tops wave along the bottom of the screen.
    auto hills = [&](float top, float bump, Color far, Color near) {
        // The far layer is painted first; the near one starts 0.9 bump lower and covers its base.
        for (int layer = 0; layer < 2; ++layer) {
            float y = top + layer * bump * 0.9f;
            // A slab whose top lies 0.3 bump below y fills the ground under the circles.
            std::vector<Shape> parts{RoundRect({w * 0.5f, h}, {w, h - y - bump * 0.3f}, 0)};
            // The circles are 1.6 bump apart with radii of at least 0.95 bump, so neighbours
            // overlap and no gap opens. The row starts and ends beyond the edges, and the near row
            // is shifted by 0.7 bump so that its tops do not line up with the far ones.
            for (float x = -bump + layer * bump * 0.7f; x < w + bump; x += bump * 1.6f)
                parts.push_back(Circle({x, y + rnd.Range(-0.25f, 0.25f) * bump + bump},
                                       bump * rnd.Range(0.95f, 1.2f)));
            Shape ground = Union(parts);
            Color c = layer == 0 ? far : near;
            cv.Fill(ground, paint::Linear({0, y}, Lighten(c, 0.08f), {0, h}, Darken(c, 0.08f)));
        }
    };
    // The ground starts at about three quarters of the height: y = 760 for h = 1000.
    const float top = h * 0.76f;
    switch (theme) {
        case 0: {
            hills(top, 90 * u, Color::Hex(0xA8E09A), Color::Hex(0x7BC86C));
            const uint32_t fl[3] = {0xFFFFFF, 0xFFE066, 0xFF9EC4};
            for (int i = 0; i < 40; ++i)
                cv.Fill(Circle({rnd.Range(0, w), rnd.Range(h * 0.9f, h)}, rnd.Range(3, 6) * u),
                        Color::Hex(fl[i % 3]));
            break;
        }
        case 1: {
            for (int i = 0; i < 5; ++i) {
                float x = rnd.Range(0.05f, 0.95f) * w, y = top + rnd.Range(-60, 0) * u;
                // The sticks run to the bottom edge, and the hills painted after the loop hide
                // their lower ends.
                cv.Fill(Capsule({x, y}, {x, h}, 5 * u), Color::Hex(0xFFFFFF));
                Color c = Color::Hex(i % 2 ? 0x7FD8FF : 0xFF6FAE);
                cv.Fill(Circle({x, y}, 34 * u),
                        paint::Radial({x - 10 * u, y - 10 * u}, 50 * u, Lighten(c, 0.4f), c));
                cv.Stroke(Arc({x, y}, 20 * u, 0, 300, 1), 6 * u, Color::Hex(0xFFFFFF, 0.8f));
            }
            hills(top + 60 * u, 80 * u, Color::Hex(0xFFB3D6), Color::Hex(0xFF8FC7));
            break;
        }
        case 2: {
            // Each outline starts in the lower left corner, follows the ridge to the right and
            // ends in the lower right corner, so the fill is solid ground.
            std::vector<Vec2> far{{0, h}, {0, top}}, nearPts{{0, h}, {0, top + 90 * u}};
            for (float x = 0; x <= w; x += 60 * u) far.push_back({x, top + rnd.Range(-40, 30) * u});
            for (float x = 0; x <= w; x += 80 * u)
                nearPts.push_back({x, top + 90 * u + rnd.Range(-30, 40) * u});
            // Added by hand because the steps need not land on w; without it the ridge could stop
            // short of the right edge.
            far.push_back({w, top});
            far.push_back({w, h});
            nearPts.push_back({w, top + 90 * u});
            nearPts.push_back({w, h});
            cv.Fill(Polygon(far, 6 * u), Color::Hex(0xD98A5A));
            cv.Fill(Polygon(nearPts, 8 * u),
                    paint::Linear({0, top}, Color::Hex(0xB96A3E), {0, h}, Color::Hex(0x8A4A2A)));
            break;
        }
        case 3: {
            hills(top, 100 * u, Color::Hex(0x27356F), Color::Hex(0x1B2553));
            for (int i = 0; i < 5; ++i) {
                // Five houses at 0.12, 0.31, 0.5, 0.69 and 0.88 of the width, with only the height
                // left to chance.
                float x = (0.12f + 0.19f * i) * w, y = h - rnd.Range(60, 120) * u;
                cv.Fill(RoundRect({x, y}, {26 * u, 22 * u}, 4 * u), Color::Hex(0x141C42));
                cv.Fill(Triangle({x - 32 * u, y - 20 * u}, {x + 32 * u, y - 20 * u},
                                 {x, y - 50 * u}, 3 * u),
                        Color::Hex(0x141C42));
                // The window's glow must follow the wall and roof, or they would cover it.
                cv.Shadow(RoundRect({x, y}, {8 * u, 8 * u}, 2 * u), {0, 0}, 10 * u,
                          Color::Hex(0xFFD66B, 0.5f));
                cv.Fill(RoundRect({x, y}, {8 * u, 8 * u}, 2 * u), Color::Hex(0xFFE08A));
            }
            break;
        }
        case 4: {
            Vec2 c{w * 0.5f, h + w * 0.9f};
            // The width cancels out at the highest point, which lies 0.9 (h - top) above the
            // bottom edge: with h = 1000 that is 216, so the planet's rim peaks at y = 784. A
            // wider picture only flattens the curve.
            float r = w * 0.9f + (h - top) * 0.9f;
            cv.Shadow(Circle(c, r), {0, 0}, 40 * u, Color::Hex(0x9D7BFF, 0.5f));
            cv.Fill(Circle(c, r), paint::Linear({0, h - (h - top)}, Color::Hex(0x5A3FA8), {0, h},
                                                Color::Hex(0x2A1B4D)));
            for (int i = 0; i < 9; ++i) {
                Vec2 p{rnd.Range(0, w), rnd.Range(top + 60 * u, h)};
                cv.Fill(Ellipse(p, Vec2{rnd.Range(14, 30), rnd.Range(5, 9)} * u),
                        Color::Hex(0x3A2773, 0.8f));
            }
            break;
        }
        case 5: {
            for (int i = 0; i < 9; ++i) {
                // Dividing by 8 puts the first of the nine puffs on the left edge and the last on
                // the right. They are w / 8 = 90 u apart with radii from 80 u, so they overlap,
                // and each shadow falls on the puff before it.
                Vec2 c{w * (i / 8.0f), top + 70 * u + rnd.Range(-20, 30) * u};
                Shape puff = Circle(c, rnd.Range(80, 120) * u);
                cv.Shadow(puff, {0, 10 * u}, 16 * u, Color::Hex(0x8FA3D9, 0.25f));
                cv.Fill(puff, paint::Linear(c + Vec2{0, -100 * u}, Color::Hex(0xFFFFFF),
                                            c + Vec2{0, 80 * u}, Color::Hex(0xE6ECFF)));
            }
            break;
        }
        default:
            break;
    }
    return img;
}

}  // namespace content::art
