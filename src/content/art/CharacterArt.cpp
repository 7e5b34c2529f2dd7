/*
 * Paints a game character of a given type and pose procedurally and returns a square, edge-bled
 * image. The pose is turned into a rig of feet, hand, lift and expression, the type into a palette
 * plus a body plan, and one species routine then paints the figure in a 100-unit box through a
 * canvas whose transform and colour filter were set beforehand. Within a routine the call order is
 * the layering: what is painted later covers what came earlier, so moving a line changes what
 * hides what. The finished figure's alpha then feeds a glow, which is composited beneath it, and
 * the poses differ in shadow, glow size and sparkles.
 */
#include "content/art/CharacterArt.h"

#include <array>
#include <cmath>

#include "content/art/Canvas.h"

namespace content::art {

namespace {

using namespace shapes;
using Id = CharacterArtId;

// Drawn in a 100 × 100 box, ground at y = 95, facing +x.
constexpr float kGround = 95.0f;
constexpr float kLine = 3.0f;
const Color kInk = Color::Hex(0x3A2A3E);
const Color kBlush = Color::Hex(0xFF8FA8, 0.55f);
const Color kWhite = Color::Hex(0xFFFFFF);

// The body plan, which picks the painting routine. Several ids share one plan and differ by
// palette; extras such as a collar, crown or hat come from tests on the id inside the routine.
enum class Species { Cat, Dog, Pig, Mouse, Maid, Box, Dad, Frog, Chick, Snow };

// Palette slots whose meaning shifts with the species, so check the routine before changing one:
// second is the muzzle and belly of a dog but the dress of the maid and the shirt of Dad.
struct Look {
    Species species;
    Color main;    // fur, skin or body
    Color second;  // muzzle, belly, dress
    Color dark;    // markings, hair
    Color accent;  // inner ears, accessory
    // Ids that give 0 here belong to routines that do not read this slot for them, such as the
    // plain pig; only the crowned pig uses it, for the middle gem.
    Color accent2;
};

// Maps an id to its body plan and colours. The switch has no default, so a compiler can warn when
// a new id is not handled; Max, or a value outside the enum, falls through to a white cat palette.
Look LookOf(Id id) {
    auto H = [](uint32_t v) { return Color::Hex(v); };
    switch (id) {
        case Id::Cat:
            return {Species::Cat, H(0xFFA94D), H(0xFFF1DE), H(0xD9742B), H(0xFFB3C1), H(0)};
        case Id::Cat_01:
            return {Species::Cat, H(0xA9AFBF), H(0xF4F5FA), H(0x7A8094), H(0xFFB3C1), H(0x5FC27A)};
        case Id::Cat_02:
            return {Species::Cat, H(0x3B3A48), H(0x59586A), H(0x26252F), H(0xE84A5F), H(0xFFD23F)};
        case Id::Cat_03:
            return {Species::Cat, H(0x4B3AA8), H(0x8E6BFF), H(0x2A1F70), H(0x7FE6FF), H(0xFFF3A8)};
        case Id::Dog:
            return {Species::Dog, H(0xF2D3A2), H(0xFFF6E6), H(0xC58F5B), H(0x3A2A3E), H(0xE8505B)};
        case Id::Dog_01:
            return {Species::Dog, H(0xB9784A), H(0xF1D2B0), H(0x6E4024), H(0x3A2A3E), H(0x4FA8E8)};
        case Id::Pig:
            return {Species::Pig, H(0xFFB8C9), H(0xFF8FAB), H(0xE86F8E), H(0xFF8FAB), H(0)};
        case Id::Pig_01:
            return {Species::Pig, H(0xB98563), H(0x9A6747), H(0x7C4E34), H(0xD9A07E), H(0)};
        case Id::Pig_02:
            return {Species::Pig, H(0xFFD45C), H(0xF2B233), H(0xD99A1E), H(0xFFE9A3), H(0xE8505B)};
        case Id::Mouse:
            return {Species::Mouse, H(0xA9ADBE), H(0xE9EBF2), H(0x7C8096), H(0xFFB3C8), H(0)};
        case Id::Mouse_01:
            return {Species::Mouse, H(0xF7F7FB), H(0xFFFFFF), H(0xC9CCD8), H(0xFF9DBB), H(0)};
        case Id::Mouse_02:
            return {Species::Mouse, H(0xC2A48A), H(0xF0E2D2),
                    H(0x8E7058),    H(0xFFB3C8), H(0xFFD23F)};
        case Id::Maid:
            return {Species::Maid, H(0xFFE0C7), H(0x3B3650), H(0x6B4330), H(0xFFFFFF), H(0xE8505B)};
        case Id::Maid_01:
            return {Species::Maid, H(0xFFE0C7), H(0x4C82E0), H(0xE0A553), H(0xFFFFFF), H(0x2F5FB8)};
        case Id::Box:
            return {Species::Box, H(0xD3A06A), H(0xE8BE8A), H(0xA8773F), H(0xE9D2A6), H(0)};
        case Id::Box_01:
            return {Species::Box, H(0xF4F3EE), H(0xFFFFFF), H(0xC8C6BE), H(0x4FA8E8), H(0xE8505B)};
        case Id::Box_02:
            return {Species::Box, H(0xF05A6A), H(0xFF8490), H(0xC23A4C), H(0xFFD23F), H(0xFFF0A0)};
        case Id::Dad:
            return {Species::Dad, H(0xFFDABB), H(0xEEF4FF), H(0x4A3428), H(0xE8505B), H(0x5A6478)};
        case Id::Dad_01:
            return {Species::Dad, H(0xFFDABB), H(0x5DAE6B), H(0x8A5A3A), H(0x3C8DDE), H(0x6B5A4E)};
        case Id::Frog:
            return {Species::Frog, H(0x7CCB5B), H(0xD8F2A8), H(0x4E9A3A), H(0xFF9DB0), H(0)};
        case Id::Frog_01:
            return {Species::Frog, H(0xF0483E), H(0xFFD25A), H(0x2B2340), H(0xFFC0A0), H(0)};
        case Id::Chick:
            return {Species::Chick, H(0xFFD94A), H(0xFFF0A0), H(0xE8B92E), H(0xFF9A3C), H(0)};
        case Id::Chick_01:
            return {Species::Chick, H(0xC39563), H(0xE8CDA5), H(0x9A6E44), H(0xFF9A3C), H(0)};
        case Id::Chick_02:
            return {Species::Chick, H(0xFFE066), H(0xFFF4B8),
                    H(0xE8B92E),    H(0xFF9A3C), H(0xFFF8EC)};
        case Id::Snow:
            return {Species::Snow, H(0xFFFFFF), H(0xD6E6F7), H(0x2E2A36), H(0xE84A5F), H(0xFF9A3C)};
        case Id::Snow_01:
            return {Species::Snow, H(0xFFFFFF), H(0xD6E6F7), H(0x2E2A36), H(0x4FB86A), H(0xFF9A3C)};
        case Id::Max:
            break;
    }
    return {Species::Cat, H(0xFFFFFF), H(0xFFFFFF), H(0), H(0), H(0)};
}

// What a pose changes, kept apart from the species so that one set of numbers drives the different
// bodies. The y axis points down, so negative offsets go up.
struct Rig {
    CharacterPose pose;
    // Absolute positions in the 100-unit box. The lift is not added to them, so the feet stay
    // where the pose puts them while the body moves above.
    Vec2 footBack, footFront;
    float bob = 0;  // body lift (negative = up)
    // Relative, because shoulders sit at different places per species. A negative y also means the
    // arm counts as raised, which changes its layer in several routines.
    Vec2 hand;      // front hand offset from the shoulder
    // Expression flags with a fixed priority in the face helpers: for eyes dizzy wins over happy,
    // and for the mouth openMouth wins over dizzy.
    bool happy = false, dizzy = false, openMouth = false;
};

// Starts from the Idle stance and lets each case override only what differs, so a field a case
// does not mention keeps its Idle value.
Rig RigOf(CharacterPose pose) {
    // Fills the fields in declaration order: pose, back foot, front foot, lift, hand. The three
    // flags are left out and stay false, so reordering the struct would silently change this line.
    Rig r{pose, {43, 91}, {58, 91}, 0, {7, 8}};
    switch (pose) {
        case CharacterPose::Idle:
            break;
        case CharacterPose::Run1:
            r.footBack = {33, 89.5f};
            r.footFront = {66, 90};
            r.hand = {9, 4};
            break;
        case CharacterPose::Run2:
            r.footBack = {47, 91};
            r.footFront = {54, 90};
            r.bob = -2.5f;
            r.hand = {5, 9};
            break;
        case CharacterPose::JumpStretch:
            r.footBack = {45, 92};
            r.footFront = {55, 92.5f};
            r.hand = {14, -5};
            r.openMouth = true;
            break;
        case CharacterPose::JumpTuck:
            r.footBack = {39, 85};
            r.footFront = {61, 85};
            r.bob = -1;
            r.hand = {10, 1};
            break;
        case CharacterPose::Fever:
            r.footBack = {40, 90};
            r.footFront = {62, 89};
            r.hand = {14, -6};
            r.happy = true;
            r.openMouth = true;
            break;
        // The feet end up 40 units apart instead of the 15 of Idle, which fits the wide, flat
        // squash DrawCharacter applies to this pose.
        case CharacterPose::Dead:
            r.footBack = {30, 92};
            r.footFront = {70, 92};
            r.hand = {11, 6};
            r.dizzy = true;
            break;
    }
    return r;
}

// Lighter at the light point and darker towards the radius. The light is a position in the box,
// not relative to a shape, so ears, body and head filled with one such paint share a single
// continuous gradient.
Paint Shade(Color c, Vec2 light, float radius) {
    return paint::Radial(light, radius, Lighten(c, 0.18f), Darken(c, 0.10f));
}

// Paints one figure in one pose. It keeps a reference to the canvas, which must outlive it, and
// copies of the rig and palette; transform and filter have to be on the canvas before Draw runs.
class Drawer {
public:
    Drawer(Canvas& cv, Id id, const Rig& rig) : cv_(cv), id_(id), look_(LookOf(id)), rig_(rig) {}

    // Runs the one routine for the body plan. A new Species value needs a case here, otherwise
    // nothing but the dizzy stars could be painted for it.
    void Draw() {
        switch (look_.species) {
            case Species::Cat:
                Cat();
                break;
            case Species::Dog:
                Dog();
                break;
            case Species::Pig:
                Pig();
                break;
            case Species::Mouse:
                Mouse();
                break;
            case Species::Maid:
                Maid();
                break;
            case Species::Box:
                Box();
                break;
            case Species::Dad:
                Dad();
                break;
            case Species::Frog:
                Frog();
                break;
            case Species::Chick:
                Chick();
                break;
            case Species::Snow:
                Snow();
                break;
        }
        // Last, so the stars lie over the head and any hat. By now Snow has popped its own tilt,
        // so they are placed by the pose transform alone.
        if (rig_.dizzy) DizzyStars();
    }

private:
    // ------------------------------------------------------------ helpers
    void Part(const Shape& s, Color c) { cv_.FillOutlined(s, c, kInk, kLine); }
    // Since the ink surrounds the shape, a part painted over an earlier one leaves a dark line
    // where they overlap. That line separates head from body; use Flat where no such line is
    // wanted, as for bellies and markings.
    void Part(const Shape& s, const Paint& p) { cv_.FillOutlined(s, p, kInk, kLine); }
    // 0.6 of the normal line, 1.8 units, so that small details are not swallowed by their own
    // outline.
    void Thin(const Shape& s, Color c) { cv_.FillOutlined(s, c, kInk, kLine * 0.6f); }
    void Flat(const Shape& s, Color c) { cv_.Fill(s, c); }
    void Ink(const Shape& s) { cv_.Fill(s, kInk); }
    // A translucent white highlight laid over finished paint, so it has to come after the part it
    // sits on. The default angle lifts its right end.
    void Shine(Vec2 c, Vec2 r, float rot = -30) {
        cv_.Fill(Ellipse(c, r, rot), Color::Hex(0xFFFFFF, 0.45f));
    }

    // The head takes the whole lift and the body only 0.6 of it. In Run2, with a lift of -2.5, the
    // head rises 2.5 and the body 1.5, so the neck stretches slightly instead of the figure moving
    // as one block.
    Vec2 Head(Vec2 base) const { return base + Vec2{0, rig_.bob}; }
    Vec2 Body(Vec2 base) const { return base + Vec2{0, rig_.bob * 0.6f}; }

    void Foot(Vec2 c, Color col, float rx = 7.5f, float ry = 5.0f) {
        Part(Ellipse(c, {rx, ry}), col);
    }
    // The back foot is painted first and slightly darker, so the front one overlaps it and reads
    // as nearer. Routines call this before the torso, which then hides the tops of the feet.
    void Feet(Color col, float rx = 7.5f, float ry = 5.0f) {
        Foot(rig_.footBack, Darken(col, 0.08f), rx, ry);
        Foot(rig_.footFront, col, rx, ry);
    }
    // True for JumpStretch and Fever, whose hands have y of -5 and -6. Cat, dog, pig and mouse
    // then paint the arm before the head, so the head covers it; otherwise the arm goes on after
    // the head.
    bool Raised() const { return rig_.hand.y < 0; }
    // The arm runs from the shoulder by the rig's hand offset and ends 5 percent thicker, which
    // suggests a paw without a separate shape.
    void Arm(Vec2 shoulder, Color col, float r = 3.8f) {
        Part(Capsule(shoulder, shoulder + rig_.hand, r, r * 1.05f), col);
    }

    // Two eyes (near one bigger), with the pose's expression.
    void Eyes(Vec2 farEye, Vec2 nearEye, float size = 1.0f) {
        // The far eye comes first at 0.88 of the size for a hint of depth. Offsets and line widths
        // are multiplied by the same factor, so the expressions keep their proportions.
        for (int i = 0; i < 2; ++i) {
            Vec2 c = i == 0 ? farEye : nearEye;
            float s = size * (i == 0 ? 0.88f : 1.0f);
            // The order of these tests sets the priority: crosses for dizzy, then happy arcs, then
            // the squeezed eyes of the tuck, and open eyes for the remaining poses.
            if (rig_.dizzy) {
                Ink(Capsule(c + Vec2{-3, -3} * s, c + Vec2{3, 3} * s, 1.3f * s));
                Ink(Capsule(c + Vec2{-3, 3} * s, c + Vec2{3, -3} * s, 1.3f * s));
            } else if (rig_.happy) {
                // Angles run clockwise with y down, so 200 to 340 passes through 270, straight up.
                // The result is an arch, the closed smiling eye.
                Ink(Arc(c + Vec2{0, 1.5f} * s, 3.4f * s, 200, 340, 2.2f * s));
            } else if (rig_.pose == CharacterPose::JumpTuck) {
                // Squeezed shut: > <
                float dir = i == 0 ? 1.0f : -1.0f;
                // For the far eye dir is 1, and the points (-2.5, -2.8), (2.5, 0), (-2.5, 2.8)
                // form a ">". For the near eye the x values flip sign and form a "<", so both tips
                // point towards the nose.
                Ink(Polyline({c + Vec2{-2.5f * dir, -2.8f} * s, c + Vec2{2.5f * dir, 0} * s,
                              c + Vec2{-2.5f * dir, 2.8f} * s},
                             1.1f * s));
            } else {
                Ink(Ellipse(c, Vec2{3.1f, 4.2f} * s));
                Flat(Circle(c + Vec2{1.0f, -1.5f} * s, 1.35f * s), kWhite);
                Flat(Circle(c + Vec2{-1.0f, 1.6f} * s, 0.6f * s), Color::Hex(0xFFFFFF, 0.8f));
            }
        }
    }
    // Blush without ink, painted over the fur. The second cheek is 0.85 as wide as the first; with
    // the default radius they are 3.6 and about 3.1 units.
    void Cheeks(Vec2 a, Vec2 b, float r = 3.6f) {
        cv_.Fill(Ellipse(a, {r, r * 0.62f}), kBlush);
        cv_.Fill(Ellipse(b, {r * 0.85f, r * 0.55f}), kBlush);
    }
    // Three mouths in priority order: open, a wavy line when dizzy, and otherwise a small neutral
    // one. The point c is the anchor and s scales both shape and ink.
    void Mouth(Vec2 c, float s = 1.0f) {
        if (rig_.openMouth) {
            // The circle spans y from -5.7 to 2.7 around c and the rectangle begins at -1.5, the
            // circle's centre line. Their overlap is the lower half of the disc: a flat upper lip
            // and a round jaw.
            Shape m = Intersect(Circle(c + Vec2{0, -1.5f} * s, 4.2f * s),
                                RoundRect(c + Vec2{0, 2.5f} * s, Vec2{5, 4} * s, 0.5f));
            cv_.FillOutlined(m, Color::Hex(0xB83A4E), kInk, 1.2f * s);
            Flat(Ellipse(c + Vec2{0.5f, 3.5f} * s, Vec2{2.2f, 1.3f} * s), Color::Hex(0xFF8FA0));
        } else if (rig_.dizzy) {
            Ink(Polyline({c + Vec2{-3.5f, 0} * s, c + Vec2{-1.5f, -1.3f} * s, c + Vec2{0.5f, 0} * s,
                          c + Vec2{2.5f, -1.3f} * s, c + Vec2{4.5f, 0} * s},
                         0.75f * s));
        } else {
            // A small "w".
            Ink(Arc(c + Vec2{-1.6f, -0.5f} * s, 1.8f * s, 10, 170, 1.3f * s));
            // Arcs from 10 to 170 degrees hang downwards like a "u". The two centres are 3.2 apart
            // with a radius of 1.8, so the inner ends meet in the middle and form the letter.
            Ink(Arc(c + Vec2{1.6f, -0.5f} * s, 1.8f * s, 10, 170, 1.3f * s));
        }
    }
    // A single curve for species without the "w" mouth. Open and dizzy poses are handed to Mouth,
    // where w plays no part; in the curve itself s changes only the thickness.
    void Smile(Vec2 c, float w, float s = 1.0f) {
        if (rig_.openMouth || rig_.dizzy) {
            Mouth(c, s);
            return;
        }
        // The centre lies 0.6 w above c. For w = 3 the lowest point is 1.2 below c and the corners
        // are 0.3 above it, so the anchor stays close to the visible line.
        Ink(Arc(c + Vec2{0, -w * 0.6f}, w, 30, 150, 1.4f * s));
    }
    // Both hairs run towards +x from the anchor, the side the figure faces. They have no outline,
    // so the caller must choose a colour that shows against the fur.
    void Whiskers(Vec2 c, Color col) {
        float w = 0.9f;
        cv_.Fill(Capsule(c + Vec2{2, -1}, c + Vec2{14, -3.5f}, w), col);
        cv_.Fill(Capsule(c + Vec2{2, 1.5f}, c + Vec2{14, 3.0f}, w), col);
    }
    // Three stars at x = 34, 50 and 66, the middle one 5 units higher and each turned 12 degrees
    // more than the last. The place is fixed rather than tied to a head; the Dead squash brings y
    // = 12 down to 95 - 83 * 0.8 = 28.6, near the flattened head.
    void DizzyStars() {
        Vec2 h = {50, 12};
        for (int i = 0; i < 3; ++i) {
            Vec2 p = h + Vec2{-16.0f + 16.0f * i, (i == 1) ? -4.0f : 1.0f};
            cv_.FillOutlined(Star(p, 5.5f, 2.4f, 5, 12.0f * i, 0.6f), Color::Hex(0xFFE066), kInk,
                             1.4f);
        }
    }
    // Scatters n twinkles in a square reaching spread units to either side of the point. Callers
    // pass constant seeds, so the pattern stays the same from pose to pose rather than flickering
    // in an animation. Nothing clips the twinkles to a shape.
    void Sparkles(Vec2 around, float spread, int n, uint32_t seed, Color c) {
        ArtRandom rnd(seed);
        for (int i = 0; i < n; ++i) {
            Vec2 p = around + Vec2{rnd.Range(-spread, spread), rnd.Range(-spread, spread)};
            cv_.Fill(Sparkle(p, rnd.Range(1.6f, 3.2f), rnd.Range(0, 45)), c);
        }
    }

    // ------------------------------------------------------------ species

    void Cat() {
        const Look& L = look_;
        // Anchors for the head and the body. The parts below are offsets from them, so the lift of
        // a pose carries ears, face and accessories along without further work.
        Vec2 H = Head({50, 42}), B = Body({49, 73});
        bool galaxy = id_ == Id::Cat_03;
        // The galaxy gradient runs between two fixed points of the box, so ears, head and body
        // show one sweep of colour. The other cats are lit from a point up and to the left of the
        // head centre, which moves with the head.
        Paint fur =
            galaxy ? paint::Linear({30, 10}, Color::Hex(0x6E4BE0), {70, 95}, Color::Hex(0x2B2A8C))
                   : Shade(L.main, H + Vec2{-8, -10}, 40);
        // Tail, curling up behind.
        float sway = rig_.pose == CharacterPose::Run2 ? 3.0f : 0.0f;
        // In Run2 only the last two control points shift, by 3 units, so the tail's tip swings
        // while its root stays on the body. It is painted first and therefore lies behind the
        // body.
        Part(Bezier(B + Vec2{-12, 6}, B + Vec2{-30, 6}, B + Vec2{-34 + sway, -18},
                    B + Vec2{-24 + sway, -30}, 4.4f, 3.2f),
             galaxy ? Color::Hex(0x3E30A0) : L.main);
        // The tip marking is centred on the curve's end point. It repeats that offset, sway
        // included, and has to change together with it.
        if (id_ == Id::Cat) {
            cv_.Fill(Circle(B + Vec2{-24 + sway, -30}, 3.4f), L.dark);
        }
        Feet(galaxy ? Color::Hex(0x3E30A0) : L.main);
        Part(Ellipse(B, {16, 14}), fur);
        Flat(Ellipse(B + Vec2{4, 3}, {9, 8}), galaxy ? Color::Hex(0x8E6BFF, 0.7f) : L.second);
        Color armCol = galaxy ? Color::Hex(0x5A45C8) : L.main;
        // A raised arm goes under the head here; the lowered one is painted near the end. Exactly
        // one of the two calls runs, and both must use the same shoulder.
        if (Raised()) Arm(B + Vec2{9, -6}, armCol);
        // Ears.
        Shape earL = Triangle(H + Vec2{-22, -6}, H + Vec2{-18, -33}, H + Vec2{-3, -21}, 2.2f);
        // The ears reach down into the head's area and are painted before it, so the head's
        // outline closes them off at the base.
        Shape earR = Triangle(H + Vec2{3, -22}, H + Vec2{17, -33}, H + Vec2{22, -6}, 2.2f);
        Part(earL, fur);
        Part(earR, fur);
        Flat(Triangle(H + Vec2{-18, -12}, H + Vec2{-16.5f, -27}, H + Vec2{-8, -19}, 0.8f),
             L.accent);
        Flat(Triangle(H + Vec2{7, -19}, H + Vec2{15.5f, -27}, H + Vec2{17, -12}, 0.8f), L.accent);
        Shape head = Ellipse(H, {25, 22.5f});
        Part(head, fur);
        // The stripes start outside the skull, at y -23 against a vertical radius of 22.5, and are
        // intersected with the head so they end exactly on its edge. For i = -1, 0, 1 they start
        // at x -9, -2, 5 and end at -7.5, -1.5, 4.5, converging slightly towards the face.
        if (id_ == Id::Cat || id_ == Id::Cat_01) {
            // Tabby stripes on the forehead.
            for (int i = -1; i <= 1; ++i)
                cv_.Fill(Intersect(Capsule(H + Vec2{-2.0f + 7 * i, -23},
                                           H + Vec2{-1.5f + 6 * i, -15}, 1.9f, 1.2f),
                                   head),
                         L.dark);
            cv_.Fill(Intersect(Capsule(H + Vec2{-26, -2}, H + Vec2{-18, -1}, 1.8f, 1.2f), head),
                     L.dark);
            cv_.Fill(Intersect(Capsule(H + Vec2{-26, 5}, H + Vec2{-19, 4}, 1.8f, 1.2f), head),
                     L.dark);
        }
        if (galaxy) {
            Sparkles(H + Vec2{-4, -2}, 16, 6, 7, Color::Hex(0xFFFFFF, 0.9f));
            Sparkles(B, 9, 3, 11, Color::Hex(0xFFF3A8, 0.9f));
        }
        // The face anchor is moved 8 units towards +x from the head centre. This shift, with the
        // far eye on the left, is what turns a round head to face right.
        Vec2 F = H + Vec2{8, 3};
        Flat(Ellipse(F + Vec2{2, 6}, {10, 6.5f}), galaxy ? Color::Hex(0x8E6BFF) : L.second);
        Shine(H + Vec2{-10, -12}, {5, 3});
        Eyes(F + Vec2{-7, -4}, F + Vec2{8, -4});
        Cheeks(F + Vec2{-12, 4}, F + Vec2{15, 4});
        Flat(Triangle(F + Vec2{-1.2f, 1.8f}, F + Vec2{4.2f, 1.8f}, F + Vec2{1.5f, 4.4f}, 0.7f),
             Color::Hex(0xFF7A93));
        Mouth(F + Vec2{1.5f, 7});
        // The dark and the galaxy fur would swallow ink-coloured whiskers, so those two get pale
        // ones.
        Color whisk = (id_ == Id::Cat_02 || galaxy) ? Color::Hex(0xE8E6F5) : kInk;
        Whiskers(F + Vec2{11, 4}, whisk);
        if (!Raised()) Arm(B + Vec2{9, -6}, armCol);
        if (id_ == Id::Cat_01) {
            // Green neckerchief.
            Part(Capsule(H + Vec2{-12, 21}, H + Vec2{12, 21}, 3.2f), L.accent2);
            Part(Triangle(H + Vec2{-2, 22}, H + Vec2{10, 22}, H + Vec2{4, 32}, 1.2f), L.accent2);
        }
        // Neckwear is painted after head and body, covering the line where they meet.
        if (id_ == Id::Cat_02) {
            // Red collar and a golden bell.
            Part(Capsule(H + Vec2{-13, 21}, H + Vec2{13, 21}, 2.6f), L.accent);
            Vec2 bell = H + Vec2{5, 26};
            Part(Circle(bell, 4.6f), paint::Radial(bell + Vec2{-1.5f, -1.5f}, 6,
                                                   Color::Hex(0xFFF2A0), Color::Hex(0xE8A91E)));
            Ink(Capsule(bell + Vec2{-2.5f, 1}, bell + Vec2{2.5f, 1}, 0.7f));
            Ink(Circle(bell + Vec2{0, 2.4f}, 0.9f));
        }
    }

    void Dog() {
        const Look& L = look_;
        Vec2 H = Head({49, 42}), B = Body({48, 73});
        bool spotted = id_ == Id::Dog_01;
        Paint fur = Shade(L.main, H + Vec2{-8, -10}, 40);
        // Wagging stub tail.
        float wag = rig_.pose == CharacterPose::Run1 ? -4.0f : 3.0f;
        Part(Capsule(B + Vec2{-14, 3}, B + Vec2{-24, -3 + wag * 0.4f}, 3.6f, 2.4f), L.main);
        Feet(L.main);
        Part(Ellipse(B, {16, 14}), fur);
        Flat(Ellipse(B + Vec2{5, 3}, {8, 8}), L.second);
        if (Raised()) Arm(B + Vec2{9, -6}, L.main);
        if (spotted) {
            // Repeats the torso ellipse as a clipping shape, so the spots near the rim do not
            // spill over the outline. Its size must follow the torso painted above.
            Shape body = Ellipse(B, {16, 14});
            cv_.Fill(Intersect(Circle(B + Vec2{-8, -4}, 5.5f), body), L.dark);
            cv_.Fill(Intersect(Circle(B + Vec2{-2, 9}, 3.5f), body), L.dark);
        }
        // Back ear peeking over the head.
        Part(Ellipse(H + Vec2{10, -18}, {6, 9}, 30), L.dark);
        Shape head = Ellipse(H, {24, 22});
        Part(head, fur);
        if (spotted) {
            cv_.Fill(Intersect(Circle(H + Vec2{-14, -12}, 6), head), L.dark);
        }
        Vec2 F = H + Vec2{9, 3};
        // Muzzle sticking out to the front, round nose on its tip.
        Part(Ellipse(F + Vec2{9, 5}, {12, 8.5f}), L.second);
        // The eye patch comes after the muzzle and before the eyes: it may lie over the muzzle's
        // edge, but must not hide the near eye placed on it.
        if (spotted) cv_.Fill(Circle(F + Vec2{-1, -4}, 7), Mix(L.dark, L.main, 0.25f));
        Eyes(F + Vec2{-8, -5}, F + Vec2{5, -6});
        Part(Ellipse(F + Vec2{18, 2}, {4.8f, 3.8f}), Color::Hex(0x2B2330));
        Flat(Circle(F + Vec2{17, 0.8f}, 1.3f), Color::Hex(0xFFFFFF, 0.8f));
        Smile(F + Vec2{11, 9}, 3.5f);
        Cheeks(F + Vec2{-12, 5}, F + Vec2{20, 9});
        // Floppy ear hanging over the side of the head.
        Part(Ellipse(H + Vec2{-13, -3}, {7.5f, 15}, 18),
             paint::Linear(H + Vec2{-13, -18}, L.dark, H + Vec2{-13, 12}, Darken(L.dark, 0.15f)));
        Shine(H + Vec2{2, -14}, {5, 2.6f});
        if (!Raised()) Arm(B + Vec2{9, -6}, L.main);
        // Collar with a tag.
        Part(Capsule(H + Vec2{-12, 21}, H + Vec2{12, 21}, 2.4f), L.accent2);
        Part(Circle(H + Vec2{6, 25.5f}, 2.8f), Color::Hex(0xFFD23F));
    }

    void Pig() {
        const Look& L = look_;
        Vec2 H = Head({50, 44}), B = Body({49, 74});
        bool gold = id_ == Id::Pig_02;
        // The golden pig uses its own two bright colours for a metallic look and ignores the
        // palette's main colour here; ears and arms still take it from the palette.
        Paint skin =
            gold ? paint::Radial(H + Vec2{-8, -10}, 46, Color::Hex(0xFFF0A0), Color::Hex(0xF0A820))
                 : Shade(L.main, H + Vec2{-8, -10}, 40);
        // Curly tail.
        Part(Arc(B + Vec2{-20, -4}, 4.2f, 60, 350, 2.6f), L.second);
        Feet(L.second, 7, 5);
        Part(Ellipse(B, {19, 15}), skin);
        if (Raised()) Arm(B + Vec2{10, -5}, L.main);
        // Small round ears.
        Part(Ellipse(H + Vec2{-15, -19}, {7, 9.5f}, -30), L.main);
        Part(Ellipse(H + Vec2{8, -22}, {7, 9.5f}, 25), L.main);
        Part(Ellipse(H, {27, 23}), skin);
        // Ear flaps folded forward over the head.
        Part(Triangle(H + Vec2{-21, -20}, H + Vec2{-9, -24}, H + Vec2{-13, -12}, 1.8f), L.second);
        // These flaps are painted over the head, whereas the round ears behind them came before
        // it. Together they look like an ear that folds forward.
        Part(Triangle(H + Vec2{2, -26}, H + Vec2{15, -25}, H + Vec2{8, -15}, 1.8f), L.second);
        Shine(H + Vec2{-10, -12}, {6, 3});
        Vec2 F = H + Vec2{7, 2};
        Eyes(F + Vec2{-8, -5}, F + Vec2{4, -6});
        // Snout: a big oval at the front with two nostrils.
        Vec2 sn = H + Vec2{22, 4};
        Part(Ellipse(sn, {6.5f, 8.5f}), L.second);
        // The nostrils share one x and sit 3 units above and below the snout's centre, because the
        // snout is seen partly from the side.
        Flat(Ellipse(sn + Vec2{0, -3}, {1.5f, 2.2f}), Darken(L.second, 0.45f));
        Flat(Ellipse(sn + Vec2{0, 3}, {1.5f, 2.2f}), Darken(L.second, 0.45f));
        Cheeks(F + Vec2{-12, 6}, F + Vec2{8, 9});
        Smile(F + Vec2{5, 12}, 3);
        if (!Raised()) Arm(B + Vec2{10, -5}, L.main);
        if (gold) {
            // A little crown with gems.
            Vec2 c = H + Vec2{-2, -24};
            // The points go round the crown once, from the lower left over the three spikes to the
            // lower right. They must stay in this order, since the polygon has to be simple,
            // without crossing edges.
            Part(Polygon({c + Vec2{-11, 6}, c + Vec2{-12, -7}, c + Vec2{-6, -1}, c + Vec2{0, -10},
                          c + Vec2{6, -1}, c + Vec2{12, -7}, c + Vec2{11, 6}},
                         1.0f),
                 paint::Linear(c + Vec2{0, -10}, Color::Hex(0xFFF3A0), c + Vec2{0, 6},
                               Color::Hex(0xF2A81E)));
            Flat(Circle(c + Vec2{0, 2}, 2.2f), L.accent2);
            Flat(Circle(c + Vec2{-7, 3}, 1.5f), Color::Hex(0x4FA8E8));
            Flat(Circle(c + Vec2{7, 3}, 1.5f), Color::Hex(0x5FC27A));
            Sparkles(H + Vec2{0, -6}, 28, 4, 3, Color::Hex(0xFFFFFF, 0.95f));
        }
    }

    void Mouse() {
        const Look& L = look_;
        Vec2 H = Head({50, 47}), B = Body({48, 75});
        Paint fur = Shade(L.main, H + Vec2{-8, -10}, 38);
        // Long thin tail.
        Part(Bezier(B + Vec2{-12, 6}, B + Vec2{-34, 12}, B + Vec2{-44, -6}, B + Vec2{-34, -22},
                    2.0f, 1.3f),
             L.accent);
        Feet(L.main, 7, 4.5f);
        Part(Ellipse(B, {15, 13}), fur);
        Flat(Ellipse(B + Vec2{4, 3}, {8, 7}), L.second);
        if (Raised()) Arm(B + Vec2{8, -6}, L.main, 3.4f);
        // Big round ears.
        for (Vec2 e : {H + Vec2{-13, -19}, H + Vec2{9, -24}}) {
            // The ears come before the head and use the same gradient, so their lower parts vanish
            // behind it and the colours match where they meet.
            Part(Circle(e, 13), fur);
            Flat(Circle(e + Vec2{1, 1}, 8.2f), L.accent);
        }
        // Head with a pointed snout.
        Shape head = SmoothUnion(Ellipse(H, {21, 19}), Ellipse(H + Vec2{16, 5}, {11, 7}, -8), 8);
        Part(head, fur);
        Shine(H + Vec2{-9, -9}, {5, 2.6f});
        Vec2 F = H + Vec2{8, 2};
        Eyes(F + Vec2{-6, -5}, F + Vec2{5, -6}, 0.95f);
        Part(Circle(H + Vec2{27, 3.5f}, 3.0f), Color::Hex(0xFF7A9C));
        Whiskers(H + Vec2{21, 7}, id_ == Id::Mouse_01 ? Color::Hex(0x9A9DB0) : kInk);
        Cheeks(F + Vec2{-9, 5}, F + Vec2{10, 7}, 3.0f);
        Smile(F + Vec2{9, 10}, 2.6f);
        if (!Raised()) Arm(B + Vec2{8, -6}, L.main, 3.4f);
        // The scarf goes on last to cover the neck. The short hanging end follows the band and so
        // overlaps it, and the holes are painted on top of both.
        if (id_ == Id::Mouse_02) {
            // Cheese-yellow scarf with holes.
            Part(Capsule(H + Vec2{-13, 17}, H + Vec2{13, 18}, 3.8f), L.accent2);
            Shape tail = RoundRect(H + Vec2{-9, 25}, {3.6f, 7}, 2.5f, 12);
            Part(tail, L.accent2);
            Color hole = Darken(L.accent2, 0.2f);
            Flat(Circle(H + Vec2{-3, 17}, 1.3f), hole);
            Flat(Circle(H + Vec2{6, 18.5f}, 1.1f), hole);
            Flat(Circle(H + Vec2{-9, 27}, 1.2f), hole);
        }
    }

    void Maid() {
        const Look& L = look_;
        Vec2 H = Head({50, 38}), B = Body({50, 72});
        Color hair = L.dark;
        // Back hair: a bob with a side lock.
        Part(Union(Ellipse(H + Vec2{-3, 0}, {25, 24}), RoundRect(H + Vec2{-12, 10}, {11, 10}, 7)),
             hair);
        // Legs and shoes.
        Color stock = Color::Hex(0x3A3550);
        // The legs start at y = 80, shifted by half of the lift, and end at the feet. Their upper
        // ends are hidden by the dress, whose body reaches y = 84, so the dress must be painted
        // after them.
        Part(Capsule({rig_.footBack.x + 1, 80 + rig_.bob * 0.5f}, rig_.footBack, 2.4f), kWhite);
        Part(Capsule({rig_.footFront.x - 1, 80 + rig_.bob * 0.5f}, rig_.footFront, 2.4f), kWhite);
        Feet(stock, 6, 4);
        // Dress and apron.
        Shape dress = Polygon(
            {B + Vec2{-9, -14}, B + Vec2{9, -14}, B + Vec2{18, 12}, B + Vec2{-18, 12}}, 3.0f);
        Part(dress, paint::Linear(B + Vec2{0, -14}, Lighten(L.second, 0.1f), B + Vec2{0, 12},
                                  Darken(L.second, 0.1f)));
        // Frilled hem of the petticoat.
        for (int i = -3; i <= 3; ++i) Flat(Circle(B + Vec2{5.2f * i, 15.5f}, 2.6f), kWhite);
        Part(RoundRect(B + Vec2{3, 2}, {8, 10}, 3), kWhite);
        Flat(RoundRect(B + Vec2{3, -9}, {5, 3}, 1.5f), kWhite);
        Part(Capsule(B + Vec2{-8, -5}, B + Vec2{10, -5}, 1.4f),
             L.accent2 == Color::Hex(0xE8505B) ? Color::Hex(0xFFFFFF) : Color::Hex(0xFFFFFF));
        // Arms: puffed sleeve and hand.
        Part(Capsule(B + Vec2{7, -10}, B + Vec2{7, -10} + rig_.hand, 3.0f), L.main);
        // The puffed sleeve is painted after the arm to hide its shoulder end. The arm precedes
        // the head in all poses, so a raised hand passes behind the face.
        Part(Circle(B + Vec2{6, -11}, 4.6f), L.second);
        // Head.
        Part(Ellipse(H + Vec2{2, 2}, {20, 19}), Shade(L.main, H + Vec2{0, -6}, 34));
        // Bangs over the forehead.
        // Fringe with a scalloped edge, and a side lock over the ear.
        Shape bangs = Intersect(
            Ellipse(H + Vec2{-1, -1}, {23.5f, 22.5f}),
            Union(RoundRect(H + Vec2{-2, -15}, {26, 8}, 2), Ellipse(H + Vec2{-16, 1}, {8, 15}, 8)));
        // Four circles cut out of the fringe. Their tops reach y -8.5 to -9.5, just above its
        // lower edge, which leaves a row of shallow curves; the ink then follows the cut edge
        // because the subtraction happens before the outline.
        Shape scallops = Union({Circle(H + Vec2{-3, -3}, 5.5f), Circle(H + Vec2{7, -4}, 5.5f),
                                Circle(H + Vec2{17, -4}, 5.5f), Circle(H + Vec2{26, -3}, 5.5f)});
        Part(Subtract(bangs, scallops),
             paint::Linear(H + Vec2{0, -24}, Lighten(hair, 0.15f), H + Vec2{0, 0}, hair));
        Shine(H + Vec2{-6, -15}, {6, 2.2f}, -15);
        // Maid's headband: a dark band crowned with white frills.
        Part(Arc(H + Vec2{-1, 1}, 21, 208, 332, 2.6f), L.second);
        for (int i = 0; i < 7; ++i) {
            // The frills stand on a circle of radius 24, outside the band's 21, at 212 to 326
            // degrees. For i = 3 the angle is 269, almost straight up, so the row is centred on
            // the top of the head.
            Vec2 p = H + Vec2{-1, 1} + Rotate({24, 0}, 212.0f + i * 19.0f);
            Thin(Circle(p, 4.0f), kWhite);
        }
        Vec2 F = H + Vec2{9, 5};
        Eyes(F + Vec2{-7, -4}, F + Vec2{6, -4}, 1.05f);
        // Eyelashes.
        if (!rig_.happy && !rig_.dizzy && rig_.pose != CharacterPose::JumpTuck)
            Ink(Capsule(F + Vec2{8.5f, -8.5f}, F + Vec2{10.5f, -9.8f}, 0.8f));
        Cheeks(F + Vec2{-11, 4}, F + Vec2{11, 4});
        Smile(F + Vec2{0, 8}, 2.6f);
        // Bow at the neck.
        Color bow = L.accent2;
        Part(Triangle(H + Vec2{2, 21}, H + Vec2{-4, 18}, H + Vec2{-4, 25}, 0.8f), bow);
        Part(Triangle(H + Vec2{2, 21}, H + Vec2{8, 18}, H + Vec2{8, 25}, 0.8f), bow);
        Part(Circle(H + Vec2{2, 21.5f}, 1.8f), bow);
    }

    // Box and face are a single piece hung on the body anchor, so the whole figure rises by 0.6 of
    // the lift and there is no separate head movement.
    void Box() {
        const Look& L = look_;
        Vec2 C = Body({50, 58});
        Feet(Color::Hex(0x5A4A44), 6.5f, 4.5f);
        // The flaps come before the box itself, whose front then covers their lower edges and
        // makes them look hinged behind it.
        if (id_ == Id::Box) {
            // Open flaps sticking up.
            Part(Polygon({C + Vec2{-25, -22}, C + Vec2{-4, -22}, C + Vec2{-10, -34},
                          C + Vec2{-31, -30}},
                         1.5f),
                 Darken(L.main, 0.08f));
            Part(
                Polygon({C + Vec2{4, -22}, C + Vec2{25, -22}, C + Vec2{32, -31}, C + Vec2{11, -35}},
                        1.5f),
                L.second);
        }
        Shape box = RoundRect(C, {25, 24}, 4.5f);
        Part(box, paint::Linear(C + Vec2{-25, -24}, Lighten(L.main, 0.1f), C + Vec2{25, 24},
                                Darken(L.main, 0.1f)));
        // Top edge face.
        Flat(Intersect(box, RoundRect(C + Vec2{0, -21}, {25, 3.5f}, 1.5f)), Lighten(L.main, 0.18f));
        if (id_ == Id::Box) {
            Flat(RoundRect(C + Vec2{0, -20}, {5, 4}, 1), L.accent);
            // "This way up" arrows.
            Color mark = Darken(L.main, 0.25f);
            cv_.Fill(Triangle(C + Vec2{-19, 8}, C + Vec2{-15, 2}, C + Vec2{-11, 8}, 0.3f), mark);
            cv_.Fill(Capsule(C + Vec2{-15, 8}, C + Vec2{-15, 14}, 1.1f), mark);
        } else if (id_ == Id::Box_01) {
            // Parcel tape across and down, and a label.
            Flat(Intersect(box, RoundRect(C + Vec2{-6, 0}, {4.5f, 26}, 0)), Color::Hex(0xC89A62));
            // The tape is longer than the box, 26 against a half width of 25, and is clipped to
            // it. It thus runs right up to the edge and follows the rounded corners.
            Flat(Intersect(box, RoundRect(C + Vec2{0, -14}, {26, 4}, 0)), Color::Hex(0xC89A62));
            Thin(RoundRect(C + Vec2{-15, 11}, {6.5f, 4.5f}, 1), Color::Hex(0xFFFFFF));
            cv_.Fill(Capsule(C + Vec2{-19, 10}, C + Vec2{-11, 10}, 0.6f), L.accent);
            cv_.Fill(Capsule(C + Vec2{-19, 12.6f}, C + Vec2{-13, 12.6f}, 0.6f), L.accent2);
        } else {
            // Gift: ribbon cross and a big bow.
            Flat(Intersect(box, RoundRect(C + Vec2{-7, 0}, {4, 26}, 0)), L.accent);
            Flat(Intersect(box, RoundRect(C + Vec2{0, -12}, {26, 3.6f}, 0)), L.accent);
            for (int i = 0; i < 6; ++i) {
                // A fresh generator per dot, seeded from the index, makes a dot's place depend on
                // its own number only. Skipping or adding one does not move the others.
                ArtRandom rnd(uint32_t(40 + i));
                Vec2 p = C + Vec2{rnd.Range(-21, 20), rnd.Range(-4, 20)};
                // The vertical ribbon is centred at x = -7 with a half width of 4. A dot of radius
                // 1.4 needs 5.4 units of distance, so the limit of 6 keeps dots off the ribbon
                // with a little gap. Dots that land closer are dropped, not moved.
                if (std::abs(p.x - C.x + 7) > 6) Flat(Circle(p, 1.4f), L.accent2);
            }
            Vec2 b = C + Vec2{-7, -26};
            Part(Ellipse(b + Vec2{-8, -3}, {8.5f, 5}, -25), L.accent);
            Part(Ellipse(b + Vec2{8, -3}, {8.5f, 5}, 25), L.accent);
            Part(Circle(b + Vec2{0, 0}, 3.6f), Darken(L.accent, 0.08f));
        }
        Shine(C + Vec2{-16, -15}, {5, 2.2f});
        Vec2 F = C + Vec2{8, -2};
        Eyes(F + Vec2{-6, -3}, F + Vec2{8, -3}, 1.05f);
        Cheeks(F + Vec2{-10, 5}, F + Vec2{14, 5});
        Smile(F + Vec2{1, 6}, 3);
        // Stubby arm from the side.
        Part(Capsule(C + Vec2{24, 6}, C + Vec2{24, 6} + rig_.hand * 0.8f, 3.2f),
             Darken(L.main, 0.05f));
    }

    void Dad() {
        const Look& L = look_;
        Vec2 H = Head({50, 36}), B = Body({49, 70});
        bool sweater = id_ == Id::Dad_01;
        // Trousers and shoes.
        Color pants = sweater ? Color::Hex(0x4A5A8A) : L.accent2;
        Part(
            Capsule({rig_.footBack.x + 2, 78 + rig_.bob * 0.5f}, rig_.footBack + Vec2{0, -2}, 4.2f),
            pants);
        // The trouser legs begin 2 units nearer the middle than the feet and stop 2 units above
        // them, leaving room for the shoes painted next. The torso later hides their upper ends.
        Part(Capsule({rig_.footFront.x - 2, 78 + rig_.bob * 0.5f}, rig_.footFront + Vec2{0, -2},
                     4.2f),
             pants);
        Feet(Color::Hex(0x3B2E2A), 7, 4.2f);
        // Torso.
        Shape torso = RoundRect(B + Vec2{0, -2}, {15, 13}, 7);
        Part(torso, paint::Linear(B + Vec2{0, -15}, Lighten(L.second, 0.05f), B + Vec2{0, 11},
                                  Darken(L.second, 0.08f)));
        if (sweater) {
            // The stripes are wider than the torso, 16 against 15, and are cut to it, so they wrap
            // up to the outline without touching the ink.
            Flat(Intersect(torso, RoundRect(B + Vec2{0, -1}, {16, 2.2f}, 0)), Color::Hex(0xF2E6C8));
            Flat(Intersect(torso, RoundRect(B + Vec2{0, 5}, {16, 1.4f}, 0)), Color::Hex(0xF2E6C8));
        } else {
            // Tie.
            Vec2 t = B + Vec2{6, -14};
            Part(Polygon({t + Vec2{-2.2f, 0}, t + Vec2{2.2f, 0}, t + Vec2{3.6f, 14},
                          t + Vec2{0, 18}, t + Vec2{-3.6f, 14}},
                         0.6f),
                 L.accent);
            // Belt.
            Flat(Intersect(torso, RoundRect(B + Vec2{0, 9}, {16, 1.5f}, 0)), Color::Hex(0x3B2E2A));
        }
        Part(Capsule(B + Vec2{8, -9}, B + Vec2{8, -9} + rig_.hand, 3.6f), L.second);
        // The hand sits at exactly the arm's end point, in skin colour over the sleeve. If the
        // shoulder moves, both lines have to change.
        Part(Circle(B + Vec2{8, -9} + rig_.hand, 3.2f), L.main);
        // Head, short hair, ear.
        Part(Ellipse(H, {20, 19}), Shade(L.main, H + Vec2{0, -6}, 34));
        if (sweater) {
            // Cap with the bill to the front.
            Vec2 c = H + Vec2{0, -12};
            Part(Ellipse(c + Vec2{15, 1}, {12, 3.5f}, -8), Darken(L.accent, 0.1f));
            // The rectangle's lower edge lies at c.y + 6, the centre line of the ellipse, so only
            // the upper half remains: a dome with a straight brim line. It covers the inner end of
            // the bill painted just before.
            Part(Intersect(Ellipse(c + Vec2{0, 6}, {21, 17}),
                           RoundRect(c + Vec2{0, -6}, {24, 12}, 0)),
                 paint::Linear(c + Vec2{0, -12}, Lighten(L.accent, 0.15f), c + Vec2{0, 6},
                               L.accent));
            Flat(Circle(c + Vec2{-1, -10}, 1.8f), kWhite);
            // Sideburn.
            Flat(Intersect(Ellipse(H, {20, 19}), RoundRect(H + Vec2{-15, 2}, {5, 7}, 2)), L.dark);
        } else {
            // The clipping ellipse is 2 units larger than the head in both directions, so the hair
            // stands off the skull evenly. The two rectangles choose where it grows: across the
            // top and down the back.
            Shape hair = Intersect(Ellipse(H + Vec2{-2, -1}, {22, 21}),
                                   Union(RoundRect(H + Vec2{-2, -16}, {24, 8}, 3),
                                         RoundRect(H + Vec2{-15, -4}, {7, 10}, 3)));
            Part(hair, paint::Linear(H + Vec2{0, -22}, Lighten(L.dark, 0.2f), H, L.dark));
        }
        Part(Circle(H + Vec2{-18, 4}, 4.2f), L.main);
        Flat(Circle(H + Vec2{-18, 4}, 1.8f), Darken(L.main, 0.12f));
        Vec2 F = H + Vec2{8, 3};
        Eyes(F + Vec2{-6, -4}, F + Vec2{6, -4}, 0.8f);
        // Brows only go with open or squeezed eyes; the crosses and happy arcs do without them.
        if (!rig_.dizzy && !rig_.happy) {
            Ink(Capsule(F + Vec2{-9, -10}, F + Vec2{-3, -10.5f}, 1.0f));
            Ink(Capsule(F + Vec2{3, -10.5f}, F + Vec2{9, -10}, 1.0f));
        }
        // Moustache under a round nose.
        if (rig_.openMouth) Mouth(F + Vec2{5, 11}, 0.8f);
        // The moustache covers the place of a closed mouth, so no mouth is painted unless the pose
        // opens it. It follows the open mouth to hang over its upper edge, and the nose after it
        // hides the joint of its two halves.
        Color must = sweater ? Color::Hex(0x8A5A3A) : Color::Hex(0x6B4A36);
        Part(Union(Ellipse(F + Vec2{4, 7}, {5.5f, 2.4f}, -14),
                   Ellipse(F + Vec2{12, 7}, {5.0f, 2.3f}, 14)),
             must);
        Part(Ellipse(F + Vec2{10, 2}, {4.0f, 3.4f}),
             Shade(Darken(L.main, 0.04f), F + Vec2{9, 0}, 6));
        Cheeks(F + Vec2{-9, 3}, F + Vec2{17, 3}, 3);
    }

    void Frog() {
        const Look& L = look_;
        Vec2 C = Body({50, 62});
        Paint skin = Shade(L.main, C + Vec2{-8, -14}, 40);
        bool dart = id_ == Id::Frog_01;
        // Big bent back leg.
        Part(Ellipse(C + Vec2{-18, 17}, {11, 8}, -20), Darken(L.main, 0.06f));
        Feet(Darken(L.main, 0.05f), 8, 4.5f);
        // Eye bumps on top.
        Vec2 eb = C + Vec2{-6, -22}, ef = C + Vec2{14, -23};
        // The eye bumps come before the body, whose outline then crosses them; the flat patch
        // painted after the body hides that line, so bumps and head look like one form.
        Part(Circle(eb, 10), skin);
        Part(Circle(ef, 10.5f), skin);
        Shape body = Ellipse(C, {29, 22});
        Part(body, skin);
        // Cover the seams between the bumps and the head.
        Flat(Ellipse(C + Vec2{4, -14}, {18, 8}), L.main);
        Flat(Intersect(Ellipse(C + Vec2{4, 10}, {19, 11}), body), L.second);
        if (dart) {
            // The last spot has the same offset as the back eye bump, outside the body. That is
            // why the clip is the union of body and bump rather than the body alone.
            for (Vec2 s : {Vec2{-18, -6}, Vec2{-10, 3}, Vec2{-20, 8}, Vec2{2, -8}, Vec2{-6, -22}})
                cv_.Fill(Intersect(Circle(C + s, 2.8f), Union(body, Circle(eb, 10))), L.dark);
        }
        Shine(C + Vec2{-14, -8}, {6, 2.6f});
        // Eyes inside the bumps.
        for (int i = 0; i < 2; ++i) {
            Vec2 e = i == 0 ? eb : ef;
            float s = i == 0 ? 0.9f : 1.0f;
            // The frog has its own eyes because they sit in white discs on the bumps. The tests
            // below follow the same order as in Eyes, so a new expression has to be added in both
            // places.
            Flat(Circle(e + Vec2{1, 0}, 6.5f * s), kWhite);
            if (rig_.dizzy) {
                Ink(Capsule(e + Vec2{-2.5f, -2.5f}, e + Vec2{3.5f, 3.5f}, 1.2f));
                Ink(Capsule(e + Vec2{-2.5f, 3.5f}, e + Vec2{3.5f, -2.5f}, 1.2f));
            } else if (rig_.happy) {
                Ink(Arc(e + Vec2{1, 2}, 3.6f, 200, 340, 2.0f));
            } else if (rig_.pose == CharacterPose::JumpTuck) {
                Ink(Capsule(e + Vec2{-3, 0}, e + Vec2{4, 0}, 1.1f));
            } else {
                Ink(Ellipse(e + Vec2{2.5f, 0.5f}, Vec2{3, 3.8f} * s));
                Flat(Circle(e + Vec2{3.4f, -1}, 1.2f), kWhite);
            }
        }
        // Wide mouth.
        if (rig_.openMouth) {
            Shape m = Intersect(Ellipse(C + Vec2{14, -2}, {12, 7}),
                                RoundRect(C + Vec2{14, 3}, {14, 6}, 0));
            cv_.FillOutlined(m, Color::Hex(0xB83A4E), kInk, 1.4f);
            Flat(Ellipse(C + Vec2{14, 4}, {5, 2}), Color::Hex(0xFF8FA0));
        } else {
            // One wide curve that sags in the middle serves every pose with a closed mouth, the
            // dizzy one included.
            Ink(Bezier(C + Vec2{-2, -4}, C + Vec2{6, 4}, C + Vec2{18, 4}, C + Vec2{27, -5}, 1.1f));
        }
        cv_.Fill(Ellipse(C + Vec2{-3, -6}, {3.5f, 2.2f}), kBlush);
        cv_.Fill(Ellipse(C + Vec2{25, -9}, {3, 2}), kBlush);
        // Nostrils.
        Ink(Circle(C + Vec2{22, -12}, 0.8f));
        Ink(Circle(C + Vec2{26, -12.5f}, 0.8f));
        Arm(C + Vec2{12, 12}, L.main, 3.4f);
    }

    void Chick() {
        const Look& L = look_;
        Vec2 C = Body({50, 60});
        bool shell = id_ == Id::Chick_02;
        Color legs = L.accent;
        for (Vec2 f : {rig_.footBack, rig_.footFront}) {
            // The legs rise 8 units from the feet and are painted before the body. In Idle they
            // reach y = 83 while the body extends down to 87, so they always join it there without
            // a gap.
            Part(Capsule(f + Vec2{0, -8}, f + Vec2{0, -1}, 1.6f), legs);
            Part(Polyline({f + Vec2{-4, 2}, f, f + Vec2{5, 1.5f}}, 1.8f), legs);
        }
        // The tuft would poke through the eggshell, so the chick with the helmet goes without it.
        if (!shell) {
            // Fluff tuft.
            Part(Capsule(C + Vec2{-2, -26}, C + Vec2{-6, -36}, 3.0f, 1.4f), L.main);
            Part(Capsule(C + Vec2{2, -26}, C + Vec2{4, -38}, 3.2f, 1.4f), L.main);
            Part(Capsule(C + Vec2{5, -25}, C + Vec2{11, -33}, 2.8f, 1.3f), L.main);
        }
        Shape body = Ellipse(C, {26, 27});
        Part(body, Shade(L.main, C + Vec2{-10, -14}, 44));
        Flat(Intersect(Ellipse(C + Vec2{4, 14}, {16, 11}), body), L.second);
        Shine(C + Vec2{-12, -14}, {6, 3});
        // Wing.
        float flap = rig_.pose == CharacterPose::JumpStretch || rig_.pose == CharacterPose::Fever
                         ? -30.0f
                         : 15.0f;
        // The wing stands in for an arm: the rig's hand offset is not used by this species, and
        // only the stretch jump and Fever change the wing's angle.
        Part(Ellipse(C + Vec2{-6, 4}, {10, 6.5f}, flap), Darken(L.main, 0.06f));
        Vec2 F = C + Vec2{10, -6};
        Eyes(F + Vec2{-5, -4}, F + Vec2{7, -5}, 0.9f);
        // Beak.
        Part(Triangle(F + Vec2{11, 0}, F + Vec2{22, 3}, F + Vec2{11, 7}, 1.2f), L.accent);
        if (rig_.openMouth) Ink(Capsule(F + Vec2{12, 3.5f}, F + Vec2{19, 3.3f}, 0.7f));
        Cheeks(F + Vec2{-8, 5}, F + Vec2{9, 9}, 3.4f);
        if (shell) {
            // Half an eggshell worn as a helmet, zigzag rim.
            Vec2 s = C + Vec2{-1, -18};
            std::vector<Vec2> pts;
            for (int i = 0; i <= 16; ++i) {
                // Seventeen points trace the dome clockwise: i = 0 is the left end (-21, 0), i = 8
                // the top (0, -21) and i = 16 the right end (21, 0), relative to s.
                float t = float(i) / 16;
                float ang = 180 + 180 * t;
                Vec2 p = s + Rotate({21, 0}, ang) * 1.0f;
                pts.push_back({p.x, p.y * 1.0f - (ang - 180) * 0.0f});
            }
            // The rim, right to left, zigzagging.
            for (int i = 0; i <= 8; ++i) {
                // Continues from the dome's right end back to the left in steps of 5.25, with y
                // switching between 5 and 10. Running the other way would make the polygon cross
                // itself.
                float x = s.x + 21 - 42.0f * i / 8;
                pts.push_back({x, s.y + ((i % 2) ? 10.0f : 5.0f)});
            }
            Part(Polygon(pts, 1.0f),
                 paint::Linear(s + Vec2{0, -20}, kWhite, s + Vec2{0, 10}, Color::Hex(0xEFE6D6)));
            Flat(Circle(s + Vec2{-8, -9}, 1.8f), Color::Hex(0xE6DCC8));
            Flat(Circle(s + Vec2{5, -13}, 1.3f), Color::Hex(0xE6DCC8));
        }
    }

    void Snow() {
        const Look& L = look_;
        // An extra rock for a body without feet. In Run1 DrawCharacter already turns the figure by
        // 3 degrees about the same pivot, so the two add up to -1; in Run2 the 4 degrees stand
        // alone.
        float tilt = rig_.pose == CharacterPose::Run1   ? -4.0f
                     : rig_.pose == CharacterPose::Run2 ? 4.0f
                                                        : 0;
        // The tilt applies to this routine only, so the Pop at its end must be reached on every
        // path; an early return would leave the canvas tilted for whatever is painted next.
        cv_.Push();
        cv_.Concat(Affine::About({50, kGround}, 1, 1, tilt));
        Vec2 Bo = Body({50, 72}), H = Head({52, 39});
        Color stick = Color::Hex(0x7A5236);
        // Twig arms.
        Part(Polyline({Bo + Vec2{-16, -12}, Bo + Vec2{-28, -20}, Bo + Vec2{-33, -26}}, 1.5f),
             stick);
        Part(Capsule(Bo + Vec2{-28, -20}, Bo + Vec2{-32, -15}, 1.2f), stick);
        // The twig stretches the hand offset by 1.6, since it starts at the side of a wide ball.
        // In Idle the offset (7, 8) becomes (11.2, 12.8).
        Part(Polyline({Bo + Vec2{17, -10}, Bo + Vec2{17, -10} + rig_.hand * 1.6f}, 1.5f), stick);
        Part(Circle(Bo, 22), paint::Radial(Bo + Vec2{-8, -10}, 34, kWhite, L.second));
        Part(Circle(H, 17), paint::Radial(H + Vec2{-6, -8}, 26, kWhite, L.second));
        // Coal buttons.
        Ink(Circle(Bo + Vec2{6, -6}, 2.0f));
        Ink(Circle(Bo + Vec2{7, 3}, 2.0f));
        // Scarf with a hanging end.
        Part(RoundRect(H + Vec2{-10, 24}, {4, 9}, 3, 10), L.accent);
        Part(Capsule(H + Vec2{-14, 16}, H + Vec2{14, 16}, 4.2f), L.accent);
        Flat(Capsule(H + Vec2{-10, 15.5f}, H + Vec2{-10, 17}, 0.8f), Lighten(L.accent, 0.4f));
        Flat(Capsule(H + Vec2{-3, 15.5f}, H + Vec2{-3, 17}, 0.8f), Lighten(L.accent, 0.4f));
        Flat(Capsule(H + Vec2{4, 15.5f}, H + Vec2{4, 17}, 0.8f), Lighten(L.accent, 0.4f));
        Vec2 F = H + Vec2{6, 0};
        Eyes(F + Vec2{-5, -3}, F + Vec2{5, -4}, 0.85f);
        // Carrot nose.
        Part(Triangle(F + Vec2{7, 0}, F + Vec2{22, 3}, F + Vec2{7, 5}, 0.8f), L.accent2);
        if (rig_.openMouth) {
            Mouth(F + Vec2{2, 9}, 0.8f);
        } else {
            // Coals at x -4, -1, 2 and 5. The outer two sit 1 unit higher than the inner ones,
            // which bends the row into a smile; dizzy keeps it too.
            for (int i = 0; i < 4; ++i)
                Ink(Circle(F + Vec2{-4.0f + 3.0f * i, 8.5f + (i == 0 || i == 3 ? -1.0f : 0.0f)},
                           1.0f));
        }
        cv_.Fill(Ellipse(F + Vec2{-8, 4}, {3, 1.8f}), kBlush);
        if (id_ == Id::Snow_01) {
            // Top hat.
            Vec2 t = H + Vec2{0, -15};
            Part(Ellipse(t, {15, 3.5f}, -6), Color::Hex(0x2E2A36));
            Part(RoundRect(t + Vec2{0, -10}, {9.5f, 10}, 1.5f, -6),
                 paint::Linear(t + Vec2{-9, 0}, Color::Hex(0x4A4556), t + Vec2{9, 0},
                               Color::Hex(0x25222D)));
            // Repeats the hat's shape as the clip, with the same -6 degree tilt, so the band ends
            // at the hat's sides. Size or angle must be changed in both.
            Flat(Intersect(RoundRect(t + Vec2{0, -10}, {9.5f, 10}, 1.5f, -6),
                           RoundRect(t + Vec2{0, -3.5f}, {14, 2.2f}, 0, -6)),
                 Color::Hex(0xE84A5F));
        }
        cv_.Pop();
    }

    Canvas& cv_;
    Id id_;
    Look look_;
    Rig rig_;
};


}  // namespace

// Checks the range before the cast, so an invalid type gives an empty name instead of an enum
// value that does not exist.
std::string CharacterArtName(int type) {
    if (type < 0 || type >= kCharacterCount) return "";
    return std::string(ToString(ELobyCharacterType(type)));
}

// Returns string literals, so the pointer stays valid for the whole run and must not be freed. A
// value outside the enum gives an empty string, not null.
const char* CharacterPoseName(CharacterPose pose) {
    switch (pose) {
        case CharacterPose::Idle:
            return "Idle";
        case CharacterPose::Run1:
            return "Run1";
        case CharacterPose::Run2:
            return "Run2";
        case CharacterPose::JumpStretch:
            return "JumpStretch";
        case CharacterPose::JumpTuck:
            return "JumpTuck";
        case CharacterPose::Fever:
            return "Fever";
        case CharacterPose::Dead:
            return "Dead";
    }
    return "";
}

// Paints the figure alone first, because the glow is made from its alpha; a shadow painted into
// the same image would get a glow as well. The layers are then assembled from back to front.
Image DrawCharacter(int type, CharacterPose pose, int size) {
    Image img(size, size);
    // An invalid type yields the image with nothing painted on it, so callers always receive an
    // image and no exception or null.
    if (type < 0 || type >= kCharacterCount || size <= 0) return img;
    Id id = Id(type);
    Rig rig = RigOf(pose);
    Canvas cv(img);
    // Pixels per local unit before the margin. At size 200 it is 2, and with the 0.9 scale around
    // the centre x = 0 lands on pixel 10 and x = 100 on pixel 190, which leaves 5 percent free on
    // either side.
    const float s = size / 100.0f;
    // Small margin so the glow and dizzy stars fit; then the pose's squash or stretch.
    Affine base = Affine::Translation({size * 0.5f, size * 0.5f}) *
                  Affine::Scaling(s * 0.9f, s * 0.9f) * Affine::Translation({-50, -50});
    Affine posed;
    // Poses not listed keep the identity. Standing poses pivot on the ground so the soles stay
    // put: in Dead a point at y = 20 moves to 95 - 75 * 0.8 = 35. The tuck pivots at y = 60, the
    // middle of the body, as it happens in the air.
    switch (pose) {
        case CharacterPose::JumpStretch:
            posed = Affine::About({50, kGround}, 0.88f, 1.1f);
            break;
        case CharacterPose::JumpTuck:
            posed = Affine::About({50, 60}, 1.08f, 0.92f);
            break;
        case CharacterPose::Run1:
            posed = Affine::About({50, kGround}, 1, 1, 3);
            break;
        case CharacterPose::Dead:
            posed = Affine::About({50, kGround}, 1.16f, 0.8f);
            break;
        default:
            break;
    }
    // The pose is applied first, in local units, and then the mapping to pixels. Shadow and
    // sparkles use base alone, so they are neither squashed nor tilted with the figure.
    cv.SetTransform(base * posed);
    // The filter sees each colour as it is painted, ink included, so it must be set before Draw.
    // The canvases made later for shadow and sparkles have no filter and keep their plain colours.
    if (pose == CharacterPose::Fever) cv.SetColorFilter([](Color c) { return Lighten(c, 0.12f); });
    if (pose == CharacterPose::Dead) cv.SetColorFilter([](Color c) { return Desaturate(c, 0.3f); });
    Drawer(cv, id, rig).Draw();

    if (pose != CharacterPose::Fever) {
        // A faint light rim so dark characters still read on the night and space skies, over a
        // soft ground shadow when standing.
        Image under(size, size);
        // Both jump poses leave the ground, so they get no shadow. It goes into the lower image
        // first, and the rim light then lies over it.
        if (pose != CharacterPose::JumpStretch && pose != CharacterPose::JumpTuck) {
            Canvas sh(under);
            sh.SetTransform(base);
            sh.Shadow(shapes::Ellipse({50, kGround + 1}, {24, 3.5f}), {0, 0}, 3,
                      Color::Hex(0x2A1F3A, 0.22f));
        }
        // The radius grows with the picture: 5 pixels at size 256. Integer division gives 0 below
        // size 48, and the lower limit of 1 keeps a rim on small icons.
        Composite(under, GlowOf(img, std::max(1, size / 48), Color::Hex(0xFFFFFF, 0.5f), 3.0f), 0,
                  0);
        Composite(under, img, 0, 0);
        img = std::move(under);
    } else {
        // A warm glow behind and sparkles around.
        Image glow = GlowOf(img, std::max(2, size / 14), Color::Hex(0xFFE27A, 0.95f), 2.2f);
        // The glow image becomes the bottom layer and the figure goes on top. Only then is it
        // moved into img, so the sparkles painted next land on the combined picture.
        Composite(glow, img, 0, 0);
        img = std::move(glow);
        Canvas fx(img);
        fx.SetTransform(base);
        // Seeding by type gives a character the same sparkles on each call, while different
        // characters get different ones: type 2 yields the seed 67.
        ArtRandom rnd(uint32_t(type) * 31u + 5u);
        for (int i = 0; i < 7; ++i) {
            // Steps of 51 degrees put seven sparkles almost evenly round the circle. The jitter of
            // up to 20 is smaller than a step, so they never swap places.
            float ang = i * 51.0f + rnd.Range(0, 20);
            // Around the centre (50, 52) the largest radius reaches x from 3 to 97 and y up to 99,
            // so the sparkle centres stay inside the box and the margin takes up their tips.
            float r = rnd.Range(38, 47);
            Vec2 p = Vec2{50, 52} + Rotate({r, 0}, ang);
            fx.FillOutlined(shapes::Sparkle(p, rnd.Range(3.0f, 5.5f), rnd.Range(0, 30)),
                            Color::Hex(i % 2 ? 0xFFFFFF : 0xFFF3A8), Color::Hex(0xFFB347, 0.8f),
                            0.8f);
        }
    }
    // Bleeding has to be the last step: it gives colour to pixels that are still fully
    // transparent, and which ones those are is settled only after the final composite.
    return Bled(std::move(img));
}

}  // namespace content::art
