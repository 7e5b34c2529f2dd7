#include "content/art/HouseArt.h"

#include <algorithm>

#include "content/art/Canvas.h"

namespace content::art {

namespace {
using namespace shapes;
const Color kInk = Color::Hex(0x3A2A3E);
constexpr float kLine = 1.4f;

void Window(Canvas& cv, Vec2 c, Vec2 half) {
    cv.FillOutlined(RoundRect(c, half, 1.2f),
                    paint::Linear(c - half, Color::Hex(0xFFF6C8), c + half, Color::Hex(0xFFD66B)),
                    kInk, kLine);
    cv.Fill(Capsule(c + Vec2{0, -half.y}, c + Vec2{0, half.y}, 0.45f), kInk);
    cv.Fill(Capsule(c + Vec2{-half.x, 0}, c + Vec2{half.x, 0}, 0.45f), kInk);
}
}  // namespace

Image DrawHouseStage(int stage, int w, int h) {
    Image img(std::max(w, 0), std::max(h, 0));
    if (w <= 0 || h <= 0 || stage < 0 || stage >= kHouseStageCount) return img;
    Canvas cv(img);
    // A 100 × 80 frame, fitted and centred.
    float s = std::min(w / 100.0f, h / 80.0f);
    cv.SetTransform(Affine::Translation({w * 0.5f - 50 * s, h * 0.5f - 40 * s}) *
                    Affine::Scaling(s, s));
    switch (stage) {
        case 0: {
            cv.Shadow(Ellipse({50, 72}, {44, 6}), {0, 1}, 2, Color::Hex(0x2A1F3A, 0.2f));
            cv.FillOutlined(Ellipse({50, 71}, {44, 6}), Color::Hex(0x7BC86C), kInk, kLine);
            cv.FillOutlined(
                RoundRect({50, 58}, {16, 12}, 1.5f),
                paint::Linear({50, 46}, Color::Hex(0xFFF3DC), {50, 70}, Color::Hex(0xF2D9B0)), kInk,
                kLine);
            cv.FillOutlined(
                Triangle({30, 48}, {50, 30}, {70, 48}, 1.5f),
                paint::Linear({50, 30}, Color::Hex(0xFF8A7A), {50, 48}, Color::Hex(0xE0534A)), kInk,
                kLine);
            cv.FillOutlined(RoundRect({45, 63.5f}, {4, 6.5f}, 2), Color::Hex(0xB07850), kInk,
                            kLine);
            cv.Fill(Circle({47.5f, 64}, 0.7f), Color::Hex(0xFFD23F));
            Window(cv, {58, 56}, {4, 3.5f});
            break;
        }
        case 1: {
            cv.FillOutlined(RoundRect({70, 53}, {3, 7}, 1), Color::Hex(0xC9836A), kInk, kLine);
            cv.FillOutlined(
                RoundRect({78, 61}, {10, 9}, 1.5f),
                paint::Linear({78, 52}, Color::Hex(0xEAF4FF), {78, 70}, Color::Hex(0xCFE2F7)), kInk,
                kLine);
            cv.FillOutlined(
                Polygon({{66, 53}, {72, 44}, {86, 44}, {91, 53}}, 1.2f),
                paint::Linear({78, 44}, Color::Hex(0x7FC4F5), {78, 53}, Color::Hex(0x3F8FD6)), kInk,
                kLine);
            Window(cv, {79, 61}, {3.5f, 3.5f});
            for (int i = 0; i < 3; ++i)
                cv.Fill(Circle({71.0f + i * 1.5f, 42.0f - i * 4.0f}, 1.6f + i * 0.6f),
                        Color::Hex(0xFFFFFF, 0.8f));
            break;
        }
        case 2: {
            cv.FillOutlined(
                RoundRect({24, 52}, {8, 18}, 1.5f),
                paint::Linear({24, 34}, Color::Hex(0xE9E4FF), {24, 70}, Color::Hex(0xC9C0F0)), kInk,
                kLine);
            cv.FillOutlined(
                Triangle({13, 36}, {24, 16}, {35, 36}, 1.2f),
                paint::Linear({24, 16}, Color::Hex(0xB69CFF), {24, 36}, Color::Hex(0x7F62D9)), kInk,
                kLine);
            Window(cv, {24, 45}, {3, 4});
            Window(cv, {24, 58}, {3, 4});
            cv.Fill(Capsule({24, 16}, {24, 8}, 0.5f), kInk);
            cv.FillOutlined(Triangle({24.5f, 8}, {32, 10.5f}, {24.5f, 13}, 0.4f),
                            Color::Hex(0xFF7A59), kInk, 0.8f);
            break;
        }
        case 3: {
            // Tree.
            cv.FillOutlined(RoundRect({89, 62}, {1.6f, 8}, 1), Color::Hex(0x9A6747), kInk, kLine);
            cv.FillOutlined(Union({Circle({89, 50}, 7), Circle({85, 55}, 5), Circle({93, 55}, 5)}),
                            paint::Radial({87, 46}, 12, Color::Hex(0x9BE08A), Color::Hex(0x5FAF4E)),
                            kInk, kLine);
            // Fence in front.
            for (int i = 0; i < 14; ++i) {
                float x = 12 + i * 6.0f;
                if (x > 38 && x < 52) continue;  // the path to the door
                cv.FillOutlined(
                    Polygon(
                        {{x - 1.8f, 77}, {x - 1.8f, 70}, {x, 68}, {x + 1.8f, 70}, {x + 1.8f, 77}},
                        0.3f),
                    Color::Hex(0xFFFFFF), kInk, 1.0f);
            }
            cv.FillOutlined(RoundRect({50, 69}, {7, 2}, 1), Color::Hex(0xE8D2A6), kInk, 0.8f);
            const uint32_t flowers[4] = {0xFF6F8E, 0xFFD23F, 0xB69CFF, 0xFFFFFF};
            for (int i = 0; i < 8; ++i) {
                Vec2 p{14.0f + i * 4.6f + (i > 4 ? 24.0f : 0.0f), 67.0f + (i % 2)};
                cv.FillOutlined(Circle(p, 1.4f), Color::Hex(flowers[i % 4]), kInk, 0.6f);
            }
            break;
        }
        case 4: {
            // Bunting from the tower to the wing.
            cv.Stroke(Arc({52, 18}, 30, 40, 140, 0.1f), 0.6f, kInk);
            const uint32_t cols[4] = {0xFF7A59, 0x4FA8E8, 0xFFD23F, 0x5FC27A};
            for (int i = 0; i < 9; ++i) {
                Vec2 p = Vec2{52, 18} + Rotate({30, 0}, 45.0f + i * 11.0f);
                cv.FillOutlined(Triangle(p + Vec2{-2, 0}, p + Vec2{2, 0}, p + Vec2{0, 4}, 0.2f),
                                Color::Hex(cols[i % 4]), kInk, 0.6f);
            }
            // Balloons and the golden star on the tower.
            for (int i = 0; i < 3; ++i) {
                Vec2 b{84.0f + i * 5.0f, 22.0f + (i % 2) * 4.0f};
                cv.Fill(Capsule(b + Vec2{0, 4}, {88, 44}, 0.3f), kInk);
                cv.FillOutlined(Ellipse(b, {3.2f, 4}), Color::Hex(cols[(i + 1) % 4]), kInk, 0.9f);
            }
            cv.Shadow(Circle({50, 26}, 3), {0, 0}, 5, Color::Hex(0xFFF3A8, 0.7f));
            cv.FillOutlined(Star({50, 26}, 5.5f, 2.4f, 5, 0, 0.5f), Color::Hex(0xFFD23F), kInk,
                            1.0f);
            break;
        }
        default:
            break;
    }
    return Bled(std::move(img));
}

Image DrawHouse(int level, int w, int h) {
    Image img(std::max(w, 0), std::max(h, 0));
    level = std::clamp(level, 1, kHouseStageCount);
    for (int k = 0; k < level; ++k) Composite(img, DrawHouseStage(k, w, h), 0, 0);
    return Bled(std::move(img));
}

}  // namespace content::art
