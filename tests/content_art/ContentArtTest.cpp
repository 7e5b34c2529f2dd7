/*
 * Draws the game's pictures and builds its sounds in memory, then measures them instead of
 * comparing them with stored files. Pictures are judged by opaque pixel counts, colour distance
 * and single sample pixels; sounds by peak, loudness, edge samples and zero crossings. The helpers
 * in the unnamed namespace do the measuring, and the limits in the tests are tolerances on their
 * results. The last test feeds the drawing functions very small, zero and out-of-range arguments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "content/art/BackgroundArt.h"
#include "content/art/BlockArt.h"
#include "content/art/CharacterArt.h"
#include "content/art/HouseArt.h"
#include "content/art/ItemArt.h"
#include "content/art/TextArt.h"
#include "content/audio/SoundBank.h"
#include "content/audio/Synth.h"

using namespace content::art;
using namespace content::audio;

namespace {

int OpaquePixels(const engine::Image& img) {
    int n = 0;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) n += img.GetPixel(x, y).a > 0.5f;
    return n;
}

// Mean absolute difference of premultiplied colour over the pixels either picture covers, 0..1.
float Difference(const engine::Image& a, const engine::Image& b) {
    // Walks the size of a and reads b at the same places, so both pictures must have the same
    // size.
    double acc = 0;
    int covered = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            engine::Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            // Pixels clear in both are left out; otherwise a wide empty margin would shrink the
            // difference between two small figures.
            if (p.a <= 0 && q.a <= 0) continue;
            ++covered;
            // Weighting by alpha keeps colour stored under clear pixels from counting. Opaque
            // white against a clear pixel gives 1 + 1 + 1 + 1 = 4, which the division by four
            // channels turns into 1.
            acc += std::abs(p.r * p.a - q.r * q.a) + std::abs(p.g * p.a - q.g * q.a) +
                   std::abs(p.b * p.a - q.b * q.a) + std::abs(p.a - q.a);
        }
    return covered ? float(acc / (4.0 * covered)) : 0.0f;
}

// Compares colour only. Alpha is ignored, so a see-through pixel can still match an opaque colour.
bool Near(engine::Color a, engine::Color b, float tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// A steady simple tone crosses upward once per cycle, so the count over a known time gives its
// pitch. A sample of exactly 0 counts as the upper side, so passing through it is counted once.
int UpwardZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to && i < s.size(); ++i) n += s[i - 1] < 0 && s[i] >= 0;
    return n;
}

}  // namespace

TEST(CharacterArt, EveryCharacterIsDrawnAndTellsApartFromEveryOther) {
    std::vector<engine::Image> idle;
    for (int t = 0; t < kCharacterCount; ++t) {
        idle.push_back(DrawCharacter(t, CharacterPose::Idle, 64));
        // Integer division makes this 682 of 4096 pixels, enough to catch a blank or nearly blank
        // drawing.
        EXPECT_GT(OpaquePixels(idle.back()), 64 * 64 / 6) << CharacterArtName(t);
    }
    for (int a = 0; a < kCharacterCount; ++a)
        for (int b = a + 1; b < kCharacterCount; ++b)
            EXPECT_GT(Difference(idle[a], idle[b]), 0.025f)
                << CharacterArtName(a) << " looks like " << CharacterArtName(b);
    EXPECT_EQ(CharacterArtName(0), "Cat_01");
    EXPECT_EQ(CharacterArtName(25), "Cat_03");
    // An index past the last name checked above must give a blank picture, not another
    // character's.
    EXPECT_EQ(OpaquePixels(DrawCharacter(26, CharacterPose::Idle, 32)), 0);
}

TEST(CharacterArt, PosesDifferAndDrawingIsDeterministic) {
    for (int t :
         {int(CharacterArtId::Cat), int(CharacterArtId::Box_02), int(CharacterArtId::Snow)}) {
        engine::Image idle = DrawCharacter(t, CharacterPose::Idle, 48);
        // Starts at 1 because pose 0 is the idle picture itself. The limit is lower than between
        // characters, since a pose changes only part of the figure.
        for (int p = 1; p < kCharacterPoseCount; ++p)
            EXPECT_GT(Difference(idle, DrawCharacter(t, CharacterPose(p), 48)), 0.005f)
                << CharacterArtName(t) << " " << CharacterPoseName(CharacterPose(p));
    }
    // Pixel for pixel: Difference itself may come out a hair above 0 for equal pictures where
    // the compiler fuses its multiply and subtract (AArch64).
    const engine::Image once = DrawCharacter(7, CharacterPose::Fever, 40);
    const engine::Image again = DrawCharacter(7, CharacterPose::Fever, 40);
    // std::equal reads as many pixels from the second picture as the first one has, so unequal
    // sizes must stop the test before it.
    ASSERT_EQ(once.Width() * once.Height(), again.Width() * again.Height());
    EXPECT_TRUE(std::equal(once.Data(), once.Data() + once.Width() * once.Height(), again.Data()));
}

TEST(BlockArt, EachLookShowsItsBodyColourInTheMiddleAndRoundedEnds) {
    for (int look = 0; look < kBlockLookCount; ++look) {
        engine::Image b = DrawBlock(look, 200, 48);
        engine::Color body = BlockBodyColor(look);
        EXPECT_TRUE(Near(b.GetPixel(100, 24), body, 0.06f)) << "look " << look;
        // The clear corner and the solid pixel near the top middle belong together: a block that
        // was merely drawn too small would pass the first check but fail the second.
        EXPECT_LT(b.GetPixel(0, 0).a, 0.05f) << "look " << look;
        EXPECT_GT(b.GetPixel(100, 2).a, 0.5f) << "look " << look;
    }
    EXPECT_LT(DrawBlock(kIceLook, 100, 40).GetPixel(50, 20).a, 1.0f);  // ice is see-through
}

// A house stage is drawn whole inside its picture: nothing of it reaches the picture's left or
// right edge, where it would be cut flat.
TEST(HouseArt, EveryStageStaysClearOfThePictureSides) {
    for (int stage = 0; stage < 5; ++stage) {
        engine::Image img = DrawHouseStage(stage, 640, 512);
        // Without this a blank picture would pass the column checks below.
        ASSERT_GT(OpaquePixels(img), 0) << stage;
        for (int x : {0, 1, img.Width() - 2, img.Width() - 1}) {
            int covered = 0;
            // The alpha limit is far below the one in OpaquePixels, so even a faint soft edge
            // counts as touching the side.
            for (int y = 0; y < img.Height(); ++y) covered += img.GetPixel(x, y).a > 0.05f;
            EXPECT_EQ(covered, 0) << "stage " << stage << " column " << x;
        }
    }
}

TEST(BackgroundArt, TilingBackgroundsMeetThemselvesAtTheSeam) {
    for (int theme = 0; theme < kThemeCount; ++theme) {
        engine::Image bg = DrawBackground(theme, 90, 320, true);
        // Rows 0 and 319 become neighbours when the picture repeats. Copied into one-row pictures,
        // they can go through Difference.
        engine::Image top(90, 1), bottom(90, 1), inner(90, 1);
        for (int x = 0; x < 90; ++x) {
            top.SetPixel(x, 0, bg.GetPixel(x, 0));
            bottom.SetPixel(x, 0, bg.GetPixel(x, 319));
        }
        EXPECT_LT(Difference(top, bottom), 0.03f) << "theme " << theme;
        EXPECT_TRUE(Near(bg.GetPixel(1, 160), SkyBottomColor(theme), 0.08f) ||
                    theme == 5)  // the castle theme's middle may hold a cloud bank
            << "theme " << theme;
    }
    engine::Image still = DrawBackground(2, 72, 128);
    EXPECT_TRUE(Near(still.GetPixel(0, 0), SkyTopColor(2), 0.05f));
}

TEST(SoundBank, ClipsStayInRangeAndEffectsStartAndEndQuietly) {
    SoundBankClips s = BuildSoundBank();
    std::vector<engine::AudioClipPtr> effects = {
        s.EffectJump,        s.EffectEdgeJump,     s.EffectEatCoin, s.EffectEatMakaron,
        s.EffectEatFireItem, s.EffectStartFever,   s.EffectDeath,   s.EffectReadyGo,
        s.EffectBestScore,   s.EffectGetCharacter, s.EffectUIButton};
    // The combo notes join the list so that they meet the same limits as the other effects.
    effects.insert(effects.end(), s.EffectEdgeComboArray.begin(), s.EffectEdgeComboArray.end());
    for (const auto& c : effects) {
        ASSERT_TRUE(c);
        const auto& x = c->Samples();
        // Also guards front() and back() below, which must not be called on an empty clip.
        ASSERT_GT(x.size(), 100u) << c->Name();
        EXPECT_LE(Peak(x), 0.9f) << c->Name();
        EXPECT_GE(Peak(x), 0.5f) << c->Name();
        // A clip that starts or stops away from zero makes an audible click.
        EXPECT_LT(std::abs(x.front()), 0.01f) << c->Name();
        EXPECT_LT(std::abs(x.back()), 0.01f) << c->Name();
    }
    for (const auto& m : {s.BGMLoby, s.BGMInGame}) {
        const auto& x = m->Samples();
        EXPECT_GE(m->Length(), 20.0f) << m->Name();
        EXPECT_LE(Peak(x), 0.5f) << m->Name();  // under the effects
        // Seamless loop: the jump from the last sample to the first is no bigger than the
        // ordinary sample-to-sample steps of the tune.
        float seam = std::abs(x.back() - x.front());
        // Despite the name this ends up as the largest step in the tune, not an average.
        float typical = 0;
        for (size_t i = 1; i < x.size(); ++i)
            typical = std::max(typical, std::abs(x[i] - x[i - 1]));
        EXPECT_LE(seam, typical) << m->Name();
        // The fixed limit is needed as well: one loud step in the tune would raise the bound above
        // and let a clicking seam through.
        EXPECT_LT(seam, 0.08f) << m->Name();
    }
    // Peaks say little about how loud a clip sounds overall, so the music is also compared with an
    // effect by its mean level.
    EXPECT_LT(Rms(s.BGMLoby->Samples()), Rms(s.EffectEatCoin->Samples()));
}

TEST(SoundBank, EdgeComboNotesRiseInPitch) {
    ASSERT_GE(kComboNoteCount, 10);
    int previous = 0;
    for (int i = 0; i < kComboNoteCount; ++i) {
        engine::AudioClip note = MakeEdgeComboNote(i);
        const auto& x = note.Samples();
        // Count over the held part, after the attack.
        size_t from = size_t(Samples(0.01f)), to = size_t(Samples(0.09f));
        // The window is 0.08 s, so one crossing stands for 12.5 Hz. Note 0 at 523.25 Hz gives
        // about 42 crossings, measured as 525 Hz. Two notes closer than that step could tie and
        // fail the check for rising pitch.
        int crossings = UpwardZeroCrossings(x, from, to);
        EXPECT_GT(crossings, previous) << "note " << i;
        previous = crossings;
        if (i == 0) {
            float measured = crossings / 0.08f;
            EXPECT_NEAR(measured, EdgeComboNoteFrequency(0), EdgeComboNoteFrequency(0) * 0.1f);
        }
    }
    EXPECT_NEAR(EdgeComboNoteFrequency(0), 523.25f, 0.5f);  // C5
    EXPECT_NEAR(EdgeComboNoteFrequency(5), 1046.5f, 1.0f);  // C6
}

TEST(ContentArt, TinyAndEmptySizesDrawWithoutTrouble) {
    // Size 0 must still give a picture of the requested size, not a crash or a minimum size.
    for (int size : {0, 1, 2, 5}) {
        EXPECT_EQ(DrawCharacter(0, CharacterPose::Fever, size).Width(), size);
        EXPECT_EQ(DrawBlock(kIceLook, size * 3, size).Height(), size);
        EXPECT_EQ(DrawBackground(4, size, size * 2, true).Height(), size * 2);
        EXPECT_EQ(DrawCoin(size, 0.3f).Width(), size);
        EXPECT_EQ(DrawFireBall(size, size).Width(), size);
        EXPECT_EQ(DrawUfo(size, size, 3, true).Width(), size);
        EXPECT_EQ(DrawWall(size, size).Width(), size);
        EXPECT_EQ(DrawIcon(Icon::Settings, size).Width(), size);
        EXPECT_EQ(DrawPresentBox(PresentLook::Open, size).Width(), size);
    }
    EXPECT_EQ(DrawCharacter(-1, CharacterPose::Idle, 8).Width(), 8);
    EXPECT_TRUE(DrawHeroText("12M", 0).Empty());
    engine::Image text = DrawHeroText("12.12M", 40);
    EXPECT_EQ(text.Height(), 40);
    // Drawing and measuring must agree, or text placed by its measured width would be cut or sit
    // off centre.
    EXPECT_EQ(text.Width(), HeroTextWidth("12.12M", 40));
    EXPECT_GT(OpaquePixels(text), 200);
    EXPECT_GT(HeroTextWidth("12 COMBO", 40), HeroTextWidth("12", 40));
    // The pair also shows that small letters are as wide as capitals.
    EXPECT_EQ(HeroTextWidth("a~b", 40), HeroTextWidth("A B", 40));  // unknown marks are spaces
}
