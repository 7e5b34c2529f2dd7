/*
 * Paints five square pictures from vector shapes: a preview backdrop, a down-pointing arrow, a
 * globe, a gift and a house. Shapes are laid out in a 100 × 100 space that Scaled maps onto the
 * requested size, so coordinates don't depend on pixels. Later fills cover earlier ones, so the
 * order of calls is the stacking order. A size of zero or less gives a 0 × 0 image, and the canvas
 * lives in an inner block that ends before the image is returned.
 */
#include "content/art/LobbyArt.h"

#include <algorithm>

#include "content/art/Canvas.h"

namespace content::art {

namespace {
using namespace shapes;
const Color kInk = Color::Hex(0x3A2A3E);

// Coordinates and stroke widths after this are in hundredths of the side: at size 200 the scale is
// 2, so a 5 unit outline is 10 pixels wide. The canvas draws into img, so img must outlive it.
Canvas Scaled(Image& img, int size) {
    Canvas cv(img);
    float s = size / 100.0f;
    cv.SetTransform(Affine::Scaling(s, s));
    return cv;
}
}  // namespace

Image DrawPreviewStage(int size, int hue) {
    Image img(std::max(size, 0), std::max(size, 0));
    if (size <= 0) return img;
    // Eight pastel skies, so neighbouring cards differ.
    static const Color kSkies[] = {Color::Hex(0xBFE6FF), Color::Hex(0xFFD9EC), Color::Hex(0xFFE6C2),
                                   Color::Hex(0xD9D2FF), Color::Hex(0xC9F2E0), Color::Hex(0xFFF1B8),
                                   Color::Hex(0xD2ECFF), Color::Hex(0xF7D6FF)};
    // Clamping first keeps a negative hue from becoming a huge index; it gets the first sky. Hues
    // wrap after eight, so 25 takes index 1, the same sky as 1 and 9.
    Color sky = kSkies[size_t(std::clamp(hue, 0, 1000)) % std::size(kSkies)];
    {
        Canvas cv = Scaled(img, size);
        // The second pair is half extents, so this spans -2 to 102 and covers the picture's edges
        // completely.
        cv.Fill(RoundRect({50, 50}, {52, 52}, 0), paint::Linear({50, 0}, Lighten(sky, 0.55f), {50, 78}, sky));
        // Sun glow behind the character.
        cv.Fill(Circle({50, 44}, 34), paint::Radial({50, 44}, 34, Color::Hex(0xFFFFFF, 0.65f),
                                                    Color::Hex(0xFFFFFF, 0.0f)));
        // Rolling hill and the floor spot.
        cv.Fill(Ellipse({50, 112}, {90, 34}), paint::Linear({50, 78}, Color::Hex(0x9BD98C),
                                                            {50, 100}, Color::Hex(0x6FBF62)));
        // The hill above crests at 112 - 34 = 78, where the sky gradient ends; this spot spans 81
        // to 91, so it lies on the grass. Move them together.
        cv.Fill(Ellipse({50, 86}, {26, 5}), Color::Hex(0x2F5A2A, 0.28f));
        // Two small clouds.
        cv.Fill(Union({Circle({18, 22}, 6), Circle({25, 19}, 8), Circle({32, 23}, 6)}),
                Color::Hex(0xFFFFFF, 0.85f));
        // The puffs are joined into one shape so that their translucent overlaps are not painted
        // twice.
        cv.Fill(Union({Circle({72, 14}, 5), Circle({78, 11}, 6.5f), Circle({84, 15}, 5)}),
                Color::Hex(0xFFFFFF, 0.75f));
    }
    return img;
}

Image DrawSelectArrow(int size) {
    Image img(std::max(size, 0), std::max(size, 0));
    if (size <= 0) return img;
    {
        Canvas cv = Scaled(img, size);
        Shape arrow = Triangle({18, 24}, {82, 24}, {50, 78}, 8);
        // Drawn before the arrow so that only the part sticking out below stays visible.
        cv.Shadow(arrow, {0, 4}, 5, Color::Hex(0x2A1F4A, 0.25f));
        cv.FillOutlined(arrow,
                        paint::Linear({50, 24}, Color::Hex(0xFF9C80), {50, 78}, Color::Hex(0xFF6A45)),
                        Color::Hex(0xFFFFFF), 5);
    }
    return Bled(std::move(img));
}

Image DrawGlobe(int size) {
    Image img(std::max(size, 0), std::max(size, 0));
    if (size <= 0) return img;
    {
        Canvas cv = Scaled(img, size);
        cv.FillOutlined(Circle({50, 50}, 36),
                        paint::Linear({50, 14}, Color::Hex(0x8FD3FF), {50, 86}, Color::Hex(0x4FA8E8)),
                        Color::Hex(0xFFFFFF), 5);
        Color line = Color::Hex(0xFFFFFF, 0.9f);
        cv.Stroke(Ellipse({50, 50}, {15, 36}), 4, line);
        // A capsule with almost no radius serves as a line; the stroke width gives it its
        // thickness. It runs from 14 to 86, the full width of the radius 36 disc.
        cv.Stroke(Capsule({14, 50}, {86, 50}, 0.1f), 4, line);
        // At 17 units from the centre the disc is about 31.7 wide to each side, so ending at 20
        // and 80 keeps the line just inside the rim.
        cv.Stroke(Capsule({20, 33}, {80, 33}, 0.1f), 3.5f, line);
        cv.Stroke(Capsule({20, 67}, {80, 67}, 0.1f), 3.5f, line);
    }
    return Bled(std::move(img));
}

Image DrawGift(int size) {
    Image img(std::max(size, 0), std::max(size, 0));
    if (size <= 0) return img;
    {
        Canvas cv = Scaled(img, size);
        Color red = Color::Hex(0xFF6F8E), gold = Color::Hex(0xFFD23F);
        cv.Shadow(RoundRect({50, 62}, {32, 26}, 6), {0, 3}, 4, Color::Hex(0x2A1F4A, 0.25f));
        cv.FillOutlined(RoundRect({50, 64}, {30, 24}, 6),
                        paint::Linear({50, 40}, Lighten(red, 0.15f), {50, 88}, red), kInk, 3);
        cv.FillOutlined(RoundRect({50, 40}, {35, 9}, 5),
                        paint::Linear({50, 31}, Lighten(red, 0.3f), {50, 49}, red), kInk, 3);
        // The ribbon covers 34 to 90, crossing both lid and box, so it has to follow them.
        cv.FillOutlined(RoundRect({50, 62}, {6, 28}, 2), gold, kInk, 2.5f);
        // One union gives both loops a shared outline. They meet at x = 50, where the knot drawn
        // next hides the join.
        cv.FillOutlined(Union(Ellipse({38, 24}, {12, 8}, -20), Ellipse({62, 24}, {12, 8}, 20)),
                        gold, kInk, 3);
        cv.FillOutlined(Circle({50, 28}, 6), gold, kInk, 2.5f);
    }
    return Bled(std::move(img));
}

Image DrawHouseIcon(int size) {
    Image img(std::max(size, 0), std::max(size, 0));
    if (size <= 0) return img;
    {
        Canvas cv = Scaled(img, size);
        cv.FillOutlined(RoundRect({50, 64}, {28, 22}, 4), Color::Hex(0xFFF3DC), kInk, 3.5f);
        // The roof's base at 46 overlaps the wall's top edge at 42, so it must be drawn after the
        // wall.
        cv.FillOutlined(Triangle({14, 46}, {86, 46}, {50, 14}, 4),
                        paint::Linear({50, 14}, Color::Hex(0xFF9C80), {50, 46}, Color::Hex(0xFF6A45)),
                        kInk, 3.5f);
        cv.FillOutlined(RoundRect({62, 72}, {8, 13}, 3), Color::Hex(0x8B5A3C), kInk, 2.5f);
        cv.Fill(Heart({37, 63}, 13), Color::Hex(0xFF5F8E));
    }
    return Bled(std::move(img));
}

}  // namespace content::art
