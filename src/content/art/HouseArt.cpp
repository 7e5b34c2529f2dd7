/*
 * Paints a house and a level-up burst from outlined vector shapes. DrawHouseStage fits a 100 × 80
 * frame into the picture and runs one of five painters in it; DrawHouse composites the resulting
 * pictures, lowest stage first. The painters share no state, only frame coordinates (y points
 * down, ground-floor walls end at y = 71), so moving a part in one stage means checking the later
 * stages that cover or trim it. Within a painter a later call paints over an earlier one, so the
 * order of calls is the depth order.
 */
#include "content/art/HouseArt.h"

#include <algorithm>

#include "content/art/Canvas.h"

namespace content::art {

namespace {
using namespace shapes;
const Color kInk = Color::Hex(0x3A2A3E);
// In frame units, so outlines scale with the picture: at 400 × 320 pixels one unit is 4 pixels and
// this line is 5.6. FillOutlined adds it outside the edge, so a shape takes up 1.4 units more on
// each side than its own size.
constexpr float kLine = 1.4f;
const Color kGold = Color::Hex(0xFFC83D);

// The gradient is fixed to frame heights, not to the shape, so y0 and y1 have to follow the shape
// when it moves: a wall centred on 62.5 with half height 8.5 takes 54 and 71.
Paint Vertical(float y0, uint32_t top, float y1, uint32_t bottom) {
    return paint::Linear({0, y0}, Color::Hex(top), {0, y1}, Color::Hex(bottom));
}

// A lit window with a cross of glazing bars.
void Window(Canvas& cv, Vec2 c, Vec2 half) {
    cv.FillOutlined(RoundRect(c, half, 1.2f),
                    paint::Linear(c - half, Color::Hex(0xFFF6C8), c + half, Color::Hex(0xFFD66B)),
                    kInk, kLine);
    // The bars end on the window's edge and their round caps reach 0.45 further, which disappears
    // in the 1.4 wide outline of the same ink.
    cv.Fill(Capsule(c + Vec2{0, -half.y}, c + Vec2{0, half.y}, 0.45f), kInk);
    cv.Fill(Capsule(c + Vec2{-half.x, 0}, c + Vec2{half.x, 0}, 0.45f), kInk);
}

void RoundWindow(Canvas& cv, Vec2 c, float r) {
    cv.FillOutlined(Circle(c, r), paint::Radial(c, r, Color::Hex(0xFFF6C8), Color::Hex(0xFFD66B)),
                    kInk, kLine);
    cv.Fill(Capsule(c + Vec2{0, -r}, c + Vec2{0, r}, 0.4f), kInk);
    cv.Fill(Capsule(c + Vec2{-r, 0}, c + Vec2{r, 0}, 0.4f), kInk);
}

void Door(Canvas& cv, Vec2 c, Vec2 half, uint32_t wood) {
    // The corner radius is capped at half the door's width, so a narrow door cannot ask for
    // corners wider than itself.
    cv.FillOutlined(RoundRect(c, half, std::min(half.x, 2.0f)),
                    paint::Linear({0, c.y - half.y}, Color::Hex(wood), {0, c.y + half.y},
                                  Darken(Color::Hex(wood), 0.2f)),
                    kInk, kLine);
    cv.Fill(Circle(c + Vec2{half.x * 0.55f, 0.5f}, 0.7f), Color::Hex(0xFFD23F));
}

void Smoke(Canvas& cv, Vec2 from) {
    // Each puff is higher, further right and larger: from (60, 33) the first is at (60, 31) with
    // radius 1.5, the last at (63.2, 23.4) with radius 2.7.
    for (int i = 0; i < 3; ++i)
        cv.Fill(Circle({from.x + i * 1.6f, from.y - 2.0f - i * 3.8f}, 1.5f + i * 0.6f),
                Color::Hex(0xFFFFFF, 0.8f));
}

void Chimney(Canvas& cv, Vec2 c, Vec2 half) {
    cv.FillOutlined(RoundRect(c, half, 0.8f), Color::Hex(0xC9836A), kInk, kLine);
    // Subtracting half.y moves up to the top edge, where the slightly wider cap sits.
    cv.FillOutlined(RoundRect(c - Vec2{0, half.y}, {half.x + 0.8f, 1.0f}, 0.5f),
                    Color::Hex(0xA9634E), kInk, 1.0f);
}

// Thin lines across a wall or roof: planks, tiles, slates.
void Courses(Canvas& cv, float x0, float x1, float y0, float y1, int count, Color c) {
    // Dividing by count + 1 keeps the lines off both ends: 5 lines between 54 and 71 lie about
    // 2.83 apart, from 56.8 to 68.2.
    for (int i = 1; i <= count; ++i) {
        float y = y0 + (y1 - y0) * float(i) / float(count + 1);
        cv.Fill(Capsule({x0, y}, {x1, y}, 0.3f), c);
    }
}

void Hut(Canvas& cv) {
    cv.Shadow(Ellipse({50, 72}, {47, 6.5f}), {0, 1}, 2, Color::Hex(0x2A1F3A, 0.2f));
    cv.FillOutlined(Ellipse({50, 71.5f}, {47, 6.5f}), Vertical(66, 0x8FD67E, 78, 0x62B055), kInk,
                    kLine);
    cv.FillOutlined(RoundRect({50, 62.5f}, {10, 8.5f}, 1), Vertical(54, 0xC98A55, 71, 0xA8683E),
                    kInk, kLine);
    Courses(cv, 41, 59, 54, 71, 5, Color::Hex(0x7A4A2E, 0.55f));
    cv.FillOutlined(Polygon({{37, 55}, {50, 43}, {63, 55}}, 1.5f),
                    Vertical(43, 0xF6D889, 55, 0xD9A441), kInk, kLine);
    // The straw strokes fan out from the ridge: their tops span x = 47..53, their lower ends
    // 40.8..59.2.
    for (int i = -2; i <= 2; ++i)
        cv.Fill(Capsule({50.0f + i * 1.5f, 46.0f}, {50.0f + i * 4.6f, 54.5f}, 0.3f),
                Color::Hex(0xA87A2E, 0.6f));
    Door(cv, {46.5f, 66}, {3, 5}, 0x8B5A3C);
    RoundWindow(cv, {55.5f, 60.5f}, 2.3f);
}

void Cottage(Canvas& cv) {
    // Painted before the roof, which hides its foot: the chimney reaches down to y = 46, while the
    // roof's slope at x = 60 is at about 43.4.
    Chimney(cv, {60, 40}, {2.6f, 6});
    // Nothing erases the hut, so this wall (x 35..65, y 49..71) and the roof above have to be
    // large enough to cover it, eaves included.
    cv.FillOutlined(RoundRect({50, 60}, {15, 11}, 1.5f), Vertical(49, 0xFFF3DC, 71, 0xF2D9B0), kInk,
                    kLine);
    cv.FillOutlined(Polygon({{33, 50}, {50, 34}, {67, 50}}, 1.2f),
                    Vertical(34, 0xFF8A7A, 50, 0xE0534A), kInk, kLine);
    // The upper line falls at y = 42, where the roof is only about 17 units wide, so lines longer
    // than 42..58 would stick out over its slopes.
    Courses(cv, 42, 58, 38, 50, 2, Color::Hex(0xB83A36, 0.6f));
    Door(cv, {50, 65}, {3.8f, 6}, 0xB07850);
    for (float x : {40.5f, 59.5f}) {
        Window(cv, {x, 58}, {3.5f, 3.2f});
        cv.FillOutlined(RoundRect({x, 62.4f}, {4.4f, 1}, 0.5f), Color::Hex(0x9A6747), kInk, 0.8f);
        for (int i = -1; i <= 1; ++i)
            cv.Fill(Circle({x + i * 2.6f, 61.0f}, 0.9f), Color::Hex(i == 0 ? 0xFFD23F : 0xFF6F8E));
    }
    Smoke(cv, {60, 33});
}

void TwoStoreyHouse(Canvas& cv) {
    // The side wing first: the main body overlaps its left end.
    cv.FillOutlined(RoundRect({77, 62}, {10, 9}, 1.2f), Vertical(53, 0xEAF4FF, 71, 0xCFE2F7), kInk,
                    kLine);
    cv.FillOutlined(Polygon({{64, 54}, {70, 45}, {84, 45}, {89, 54}}, 1.2f),
                    Vertical(45, 0x7FC4F5, 54, 0x3F8FD6), kInk, kLine);
    Window(cv, {79, 62}, {3.5f, 3.5f});
    Chimney(cv, {61, 27}, {2.6f, 6});
    // Stone ground floor, timbered upper floor.
    cv.FillOutlined(RoundRect({50, 62}, {18.5f, 9}, 1.2f), Vertical(53, 0xEDE2CE, 71, 0xCDBBA0),
                    kInk, kLine);
    // The fixed seed gives the same stones on every draw. Values are taken only for stones that
    // are painted, so changing the skip below also changes the shade of the stones after it.
    ArtRandom rnd(7);
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < 6; ++i) {
            // Odd rows shift by half a step, like brickwork: even rows start 35, 41, 47 and odd
            // rows 38, 44, 50. The skip then drops 47 and 53 from even rows, 50 and 68 from odd
            // ones.
            float x = 35.0f + i * 6.0f + (row % 2) * 3.0f;
            if ((x > 45 && x < 55) || x > 66) continue;  // the door, the wing
            cv.Fill(RoundRect({x, 56.0f + row * 5.0f}, {2.2f, 1.4f}, 0.8f),
                    Color::Hex(0xB9A585, 0.35f + 0.2f * rnd.Value()));
        }
    }
    cv.FillOutlined(RoundRect({50, 45}, {18.5f, 8.5f}, 1.2f), Vertical(36, 0xFFF6E4, 54, 0xF4DFBC),
                    kInk, kLine);
    const Color beam = Color::Hex(0x8B5A3C);
    for (float x : {34.5f, 50.0f, 65.5f}) cv.Fill(Capsule({x, 37.5f}, {x, 52.5f}, 0.7f), beam);
    cv.Fill(Capsule({33, 53}, {67, 53}, 0.8f), beam);
    cv.Fill(Capsule({34.5f, 52}, {41, 38}, 0.5f), beam);
    cv.Fill(Capsule({65.5f, 52}, {59, 38}, 0.5f), beam);
    // Comes after the walls, posts and chimney so that it covers the post tops and the chimney's
    // foot.
    cv.FillOutlined(Polygon({{29, 38}, {50, 19}, {71, 38}}, 1.2f),
                    Vertical(19, 0x9C8FE6, 38, 0x6A5CC4), kInk, kLine);
    Courses(cv, 40, 60, 24, 38, 3, Color::Hex(0x4E40A0, 0.5f));
    RoundWindow(cv, {50, 30.5f}, 2.6f);
    Window(cv, {42, 45}, {3.5f, 3.6f});
    Window(cv, {58, 45}, {3.5f, 3.6f});
    Window(cv, {39.5f, 62}, {3.4f, 3.4f});
    Window(cv, {60.5f, 62}, {3.4f, 3.4f});
    Door(cv, {50, 64.5f}, {4, 6.5f}, 0xB07850);
    cv.FillOutlined(Triangle({43.5f, 57}, {50, 53.5f}, {56.5f, 57}, 0.6f), Color::Hex(0xE0534A),
                    kInk, 1.0f);
    Smoke(cv, {61, 20});
}

void TowerAndGarden(Canvas& cv) {
    // Tree at the far left, clear of the picture's edge (its outline included).
    cv.FillOutlined(RoundRect({11, 63}, {1.6f, 8}, 1), Color::Hex(0x9A6747), kInk, kLine);
    // Joining the circles first gives the crown one outline; outlined separately, each circle
    // would show its ink inside the leaves.
    cv.FillOutlined(Union({Circle({11, 51}, 6.5f), Circle({7, 56}, 4.5f), Circle({15, 56}, 4.5f)}),
                    paint::Radial({9, 47}, 12, Color::Hex(0x9BE08A), Color::Hex(0x5FAF4E)), kInk,
                    kLine);
    for (Vec2 p : {Vec2{8, 52}, Vec2{13, 49}, Vec2{14, 57}})
        cv.Fill(Circle(p, 0.9f), Color::Hex(0xFF6F8E));
    // Round tower in front of the house's left corner.
    cv.FillOutlined(RoundRect({23, 51}, {7, 20}, 1.5f), Vertical(31, 0xEFEAFF, 71, 0xC9C0F0), kInk,
                    kLine);
    Courses(cv, 17, 29, 31, 71, 6, Color::Hex(0xA99CE0, 0.45f));
    cv.FillOutlined(Triangle({13.5f, 33}, {23, 13}, {32.5f, 33}, 1.2f),
                    Vertical(13, 0xB69CFF, 33, 0x7F62D9), kInk, kLine);
    Window(cv, {23, 42}, {2.8f, 4});
    Window(cv, {23, 56}, {2.8f, 4});
    cv.Fill(Capsule({23, 13}, {23, 5}, 0.5f), kInk);
    // The flag starts at x = 23.5, the right edge of the pole (centre 23, radius 0.5); the point
    // at x = 29.5 cuts the notch in its end.
    cv.FillOutlined(Polygon({{23.5f, 5}, {31, 6.5f}, {29.5f, 8}, {31, 9.5f}, {23.5f, 10}}, 0.3f),
                    Color::Hex(0xFF7A59), kInk, 0.8f);
    // Path to the door and a picket fence in front, open at the path.
    cv.FillOutlined(Polygon({{45, 71}, {55, 71}, {58, 78}, {42, 78}}, 0.8f), Color::Hex(0xE8D2A6),
                    kInk, 0.8f);
    for (int i = 0; i < 15; ++i) {
        // Pickets run from 8 to 92 in steps of 6; those at 44, 50 and 56 are left out, which
        // clears the path's 42..58 at its lower end.
        float x = 8 + i * 6.0f;
        if (x > 40 && x < 60) continue;
        cv.FillOutlined(
            Polygon({{x - 1.8f, 78}, {x - 1.8f, 71}, {x, 69}, {x + 1.8f, 71}, {x + 1.8f, 78}},
                    0.3f),
            Color::Hex(0xFFFFFF), kInk, 1.0f);
    }
    const uint32_t flowers[4] = {0xFF6F8E, 0xFFD23F, 0xB69CFF, 0xFFFFFF};
    for (int i = 0; i < 10; ++i) {
        // The second five jump 34 units to clear the path: the first group spans x = 11..28.6, the
        // second 67..84.6. Heights alternate between 75 and 76.
        Vec2 p{11.0f + i * 4.4f + (i > 4 ? 34.0f : 0.0f), 75.0f + (i % 2)};
        cv.FillOutlined(Circle(p, 1.3f), Color::Hex(flowers[i % 4]), kInk, 0.6f);
    }
}

void Manor(Canvas& cv) {
    // The side wing gets an upper floor under a taller roof, with a gold cornice.
    cv.FillOutlined(Polygon({{64, 42}, {70, 32}, {84, 32}, {90, 42}}, 1.2f),
                    Vertical(32, 0x9C8FE6, 42, 0x6A5CC4), kInk, kLine);
    // Hides the wing's earlier roof (y 45..54) behind a wall from 42 to 55. An overlay cannot go
    // behind earlier stages, so this floor overlaps the main body's right edge instead of tucking
    // under it.
    cv.FillOutlined(RoundRect({77, 48.5f}, {11.5f, 6.5f}, 1), Vertical(42, 0xFFF6E4, 55, 0xF4DFBC),
                    kInk, kLine);
    Window(cv, {72, 48.5f}, {2.8f, 3.2f});
    Window(cv, {82, 48.5f}, {2.8f, 3.2f});
    cv.FillOutlined(RoundRect({77, 55}, {12.5f, 1.1f}, 0.6f), kGold, kInk, 0.9f);
    // Gold trim along the main roof.
    cv.Fill(Polyline({{27.6f, 38.6f}, {50, 17.4f}, {72.4f, 38.6f}}, 0.8f), kGold);
    // Pillared porch with steps.
    cv.FillOutlined(RoundRect({50, 73.2f}, {11, 1.2f}, 0.6f), Color::Hex(0xE4DED3), kInk, 0.9f);
    cv.FillOutlined(RoundRect({50, 71.2f}, {9, 1.1f}, 0.6f), Color::Hex(0xF2EEE6), kInk, 0.9f);
    // The columns stand either side of the door (x 46..54). The beam and gable are painted
    // afterwards and cover the column tops; the sideways gradient makes the shafts look round.
    for (float x : {42.5f, 57.5f}) {
        cv.FillOutlined(
            RoundRect({x, 63.8f}, {1.3f, 6.2f}, 0.6f),
            paint::Linear({x - 1.3f, 0}, Color::Hex(0xFFFFFF), {x + 1.3f, 0}, Color::Hex(0xDCD6EA)),
            kInk, 0.9f);
    }
    cv.FillOutlined(RoundRect({50, 57.2f}, {9.8f, 1.2f}, 0.6f), Color::Hex(0xFFFFFF), kInk, 0.9f);
    cv.FillOutlined(Triangle({40.5f, 56.2f}, {50, 50.5f}, {59.5f, 56.2f}, 0.6f),
                    Vertical(50.5f, 0xFFFFFF, 56, 0xE6E0F2), kInk, 0.9f);
    cv.Fill(Circle({50, 54.2f}, 0.9f), kGold);
    // Lanterns either side of the path.
    for (float x : {37.0f, 63.0f}) {
        cv.Fill(Capsule({x, 78}, {x, 67}, 0.55f), kInk);
        // A pale shadow without offset serves as a glow; it has to come before the lamp so that it
        // stays behind it.
        cv.Shadow(Circle({x, 65.5f}, 1.5f), {0, 0}, 3, Color::Hex(0xFFF3A8, 0.8f));
        cv.FillOutlined(RoundRect({x, 65.5f}, {1.4f, 1.8f}, 0.6f), Color::Hex(0xFFE58A), kInk,
                        0.8f);
    }
    // Hedges by the walls.
    for (float x : {31.5f, 68.5f}) {
        cv.FillOutlined(Union({Circle({x - 2.5f, 69}, 2.6f), Circle({x + 0.5f, 68}, 3),
                               Circle({x + 3.2f, 69.2f}, 2.4f)}),
                        paint::Radial({x, 66}, 5, Color::Hex(0x8FD67E), Color::Hex(0x4F9E45)), kInk,
                        0.9f);
    }
    // The golden weathervane star on the roof's peak.
    cv.Fill(Capsule({50, 19}, {50, 12}, 0.45f), kInk);
    cv.Shadow(Circle({50, 10}, 3), {0, 0}, 5, Color::Hex(0xFFF3A8, 0.7f));
    cv.FillOutlined(Star({50, 10}, 4.5f, 2.0f, 5, 0, 0.5f), Color::Hex(0xFFD23F), kInk, 1.0f);
}
}  // namespace

Image DrawHouseStage(int stage, int w, int h) {
    Image img(std::max(w, 0), std::max(h, 0));
    // A bad stage or an empty size is not an error: the caller gets an unpainted picture, with
    // negative sizes taken as 0.
    if (w <= 0 || h <= 0 || stage < 0 || stage >= kHouseStageCount) return img;
    Canvas cv(img);
    // A 100 × 80 frame, fitted and centred.
    float s = std::min(w / 100.0f, h / 80.0f);
    // Scaling applies first, then the move that puts frame point (50, 40) at the picture's centre.
    // For 400 × 400, s = min(4, 5) = 4 and the move is (0, 40), so the ground line y = 71 lands on
    // pixel row 324.
    cv.SetTransform(Affine::Translation({w * 0.5f - 50 * s, h * 0.5f - 40 * s}) *
                    Affine::Scaling(s, s));
    switch (stage) {
        case 0:
            Hut(cv);
            break;
        case 1:
            Cottage(cv);
            break;
        case 2:
            TwoStoreyHouse(cv);
            break;
        case 3:
            TowerAndGarden(cv);
            break;
        case 4:
            Manor(cv);
            break;
        default:
            break;
    }
    return Bled(std::move(img));
}

Image DrawHouse(int level, int w, int h) {
    Image img(std::max(w, 0), std::max(h, 0));
    // Level 0 or below still shows the hut, and a level above 5 the full manor.
    level = std::clamp(level, 1, kHouseStageCount);
    // Every stage is drawn at the same w and h, so the frames coincide and each can be laid on at
    // (0, 0). Level 3 stacks stages 0, 1 and 2.
    for (int k = 0; k < level; ++k) Composite(img, DrawHouseStage(k, w, h), 0, 0);
    return Bled(std::move(img));
}

Image DrawLevelUpBurst(int size) {
    Image img(std::max(size, 0), std::max(size, 0));
    if (size <= 0) return img;
    Canvas cv(img);
    float s = size / 100.0f;
    cv.SetTransform(Affine::Scaling(s, s));
    // The glow reaches zero opacity exactly at the circle's radius, so no disc edge shows.
    cv.Fill(Circle({50, 50}, 46),
            paint::Radial({50, 50}, 46, Color::Hex(0xFFF3A8, 0.75f), Color::Hex(0xFFD23F, 0.0f)));
    const uint32_t cols[3] = {0xFFD23F, 0xFFFFFF, 0xFF9FC8};
    for (int i = 0; i < 12; ++i) {
        // Twelve places 30 degrees apart, alternating between 38 and 30 units from the centre: i =
        // 0 lands at (88, 50), i = 3 at (50, 80).
        Vec2 p = Vec2{50, 50} + Rotate({i % 2 ? 30.0f : 38.0f, 0}, i * 30.0f);
        // Places 0, 3, 6 and 9 get gold stars; the sparkles between them therefore only use the
        // white and pink entries of cols.
        if (i % 3 == 0)
            cv.FillOutlined(Star(p, 5, 2.2f, 5, i * 12.0f, 0.4f), Color::Hex(cols[0]), kInk, 0.9f);
        else
            cv.Fill(Sparkle(p, i % 2 ? 4.0f : 5.5f, i * 15.0f), Color::Hex(cols[i % 3]));
    }
    return Bled(std::move(img));
}

}  // namespace content::art
