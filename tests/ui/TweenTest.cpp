/*
 * Checks tweens from both ends: as components that frames drive on a sprite, and as the bare
 * easing function called with chosen times. The component tests set a start, target and duration,
 * advance a counted number of frames, then read the value back from the sprite. The frame counts
 * assume about a sixtieth of a second per frame, so changing a duration or the frame step means
 * counting them again. The last test skips tweens and writes colours through the animation
 * interface.
 */
#include "UiFixture.h"
#include "engine/animation/IColorTarget.h"
#include "ui/TweenAlpha.h"
#include "ui/TweenColor.h"
#include "ui/TweenPosition.h"
#include "ui/TweenScale.h"

using namespace engine;
using namespace ui;

using TweenTest = UiTest;

TEST_F(TweenTest, ResetAndReplay) {
    UISprite* s = Sprite("Retry", 0, 0, 100, 100);
    auto* t = s->gameObject().AddComponent<TweenAlpha>();
    t->SetFrom(0);
    t->SetTo(1);
    t->SetDuration(0.5f);
    int finished = 0;
    t->onFinished.push_back(EventDelegate::Bind(nullptr, [&] { ++finished; }));

    // 15 frames are a quarter of a second, half the duration; the tolerance is smaller than one
    // frame's step of about 0.033.
    Frame(15);
    EXPECT_NEAR(s->Alpha(), 0.5f, 0.02f);
    Frame(30);
    EXPECT_EQ(s->Alpha(), 1.0f);
    EXPECT_FALSE(t->Enabled());
    EXPECT_EQ(finished, 1);

    // The start value is written at once, with no frame in between, and the tween stays stopped as
    // it was after finishing.
    t->ResetToBeginning();
    EXPECT_EQ(s->Alpha(), 0.0f);
    EXPECT_EQ(t->TweenFactor(), 0.0f);
    Frame(5);
    EXPECT_EQ(s->Alpha(), 0.0f);  // reset alone does not play
    t->PlayForward();
    Frame(40);
    EXPECT_EQ(s->Alpha(), 1.0f);
    EXPECT_EQ(finished, 2);

    // Running backwards ends at the start value and calls onFinished too, so the count, never
    // cleared, reaches 3.
    t->PlayReverse();
    Frame(40);
    EXPECT_EQ(s->Alpha(), 0.0f);
    EXPECT_EQ(finished, 3);
}

TEST_F(TweenTest, DelayEasingAndTheOtherProperties) {
    UISprite* s = Sprite("Combo", 0, 0, 100, 100);
    auto* scale = TweenScale::Begin(s->gameObject(), 0.25f, Vector3::One());
    scale->SetFrom({1.4f, 1.4f, 1.4f});
    scale->SetMethod(UITweener::Method::EaseOut);
    scale->SetDelay(0.25f);
    // Puts the new start of 1.4 on the sprite, which the check during the delay reads.
    scale->ResetToBeginning();
    // 14 frames are about 0.233 s, just short of the 0.25 s delay. Nine more reach about 0.383 s,
    // a little over half of the 0.25 s run.
    Frame(14);
    EXPECT_EQ(s->transform().LocalScale(), (Vector3{1.4f, 1.4f, 1.4f}));
    Frame(9);  // about half-way: the scale is ease-out's 1 - (1 - f)^3 of the change
    // The factor is progress before easing, so the expected scale follows from it whatever the
    // exact frame. At f = 0.5 the eased share is 0.875 and the scale 1.4 - 0.35 = 1.05.
    const float f = scale->TweenFactor();
    EXPECT_GT(f, 0.3f);
    EXPECT_LT(f, 0.7f);
    EXPECT_NEAR(s->transform().LocalScale().x, 1.4f - 0.4f * (1 - (1 - f) * (1 - f) * (1 - f)),
                1e-5f);
    Frame(10);
    EXPECT_EQ(s->transform().LocalScale(), Vector3::One());

    auto* pos = TweenPosition::Begin(s->gameObject(), 0.35f, {0, 100, 0});
    auto* colour = TweenColor::Begin(s->gameObject(), 0.35f, Color::Hex(0xFF7A59));
    // 0.35 s takes about 21 frames, so both tweens, running side by side on one object, are over
    // by 30.
    Frame(30);
    EXPECT_EQ(s->transform().LocalPosition(), (Vector3{0, 100, 0}));
    Color c = s->GetColor(), want = Color::Hex(0xFF7A59);
    EXPECT_NEAR(c.r, want.r, 1e-5f);
    EXPECT_NEAR(c.g, want.g, 1e-5f);
    EXPECT_NEAR(c.b, want.b, 1e-5f);
    EXPECT_FALSE(pos->Enabled());
    EXPECT_FALSE(colour->Enabled());

    const UITweener::Method methods[] = {UITweener::Method::Linear,   UITweener::Method::EaseIn,
                                         UITweener::Method::EaseOut,  UITweener::Method::EaseInOut,
                                         UITweener::Method::BounceIn, UITweener::Method::BounceOut,
                                         UITweener::Method::BackOut};
    // Even a curve that overshoots must meet both ends, or a tween would start or stop off its
    // values. Back-out at 0 gives 1 - 2.70158 + 1.70158 = 0.
    for (auto m : methods) {
        EXPECT_NEAR(UITweener::Ease(m, 0), 0, 1e-5f);
        EXPECT_NEAR(UITweener::Ease(m, 1), 1, 1e-5f);
    }
}

// Between the end points each curve follows its formula: cubic in, out and in-out; the bounce
// of four parabolas (7.5625 t^2 pieces at 1/2.75, 2/2.75, 2.5/2.75); back-out overshooting with
// c1 = 1.70158. The values are the formulas worked out by hand.
TEST_F(TweenTest, EasingCurvesFollowTheirFormulasBetweenTheEnds) {
    using M = UITweener::Method;
    struct Case {
        M method;
        float t, value;
    };
    // The times are picked to land in each branch. For bounce-out, 0.5 lies between 1/2.75 (0.364)
    // and 2/2.75 (0.727), so the second arc gives 0.015625 + 0.75. Bounce-in at 0.8 mirrors
    // bounce-out at 0.2: 1 - 0.3025 = 0.6975.
    const Case cases[] = {
        {M::Linear, 0.3f, 0.3f},
        {M::EaseIn, 0.5f, 0.125f},  // t^3
        {M::EaseIn, 0.2f, 0.008f},
        {M::EaseOut, 0.5f, 0.875f},  // 1 - (1 - t)^3
        {M::EaseOut, 0.2f, 0.488f},
        {M::EaseInOut, 0.25f, 0.0625f},  // 4 t^3 below the middle
        {M::EaseInOut, 0.5f, 0.5f},
        {M::EaseInOut, 0.75f, 0.9375f},    // 1 - (2 - 2t)^3 / 2 above it
        {M::BounceOut, 0.2f, 0.3025f},     // first arc: 7.5625 t^2
        {M::BounceOut, 0.5f, 0.765625f},   // second arc: 7.5625 (t - 1.5/2.75)^2 + 0.75
        {M::BounceOut, 0.8f, 0.94f},       // third arc: 7.5625 (t - 2.25/2.75)^2 + 0.9375
        {M::BounceOut, 0.95f, 0.984531f},  // last arc: 7.5625 (t - 2.625/2.75)^2 + 0.984375
        {M::BounceIn, 0.5f, 0.234375f},    // 1 - bounce-out(1 - t)
        {M::BounceIn, 0.8f, 0.6975f},
        {M::BackOut, 0.5f, 1.0876975f},  // 1 + 2.70158 (t - 1)^3 + 1.70158 (t - 1)^2
        {M::BackOut, 0.25f, 0.8174097f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(UITweener::Ease(c.method, c.t), c.value, 1e-5f)
            << "method " << int(c.method) << " at " << c.t;
    }
}

TEST_F(TweenTest, AnimationColourTracksDriveWidgetsAndPanels) {
    UISprite* s = Sprite("Badge", 0, 0, 50, 50);
    auto* target = dynamic_cast<engine::IColorTarget*>(s);
    ASSERT_NE(target, nullptr);
    target->SetAnimatedColor(Color::Hex(0xFF7A59, 0.25f));
    EXPECT_EQ(s->GetColor(), Color::Hex(0xFF7A59, 0.25f));
    auto* panel = dynamic_cast<engine::IColorTarget*>(RootObject()->GetComponent<UIPanel>());
    ASSERT_NE(panel, nullptr);
    panel->SetAnimatedColor(Color::White().WithAlpha(0.5f));
    // The sprite's own 0.25 is multiplied by the panel's 0.5, and the result is current without a
    // frame having run.
    EXPECT_NEAR(s->FinalAlpha(), 0.125f, 1e-6f);
}
