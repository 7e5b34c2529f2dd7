// The run's effects drawn headless through the SDL software renderer: each frame with an effect
// against the same frame without it differs around the effect's UI object only.
// CC_EFFECT_SHOTS=DIR keeps the frames as PNGs for looking at.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "effects/GameFx.h"
#include "effects/scEffectPanelFront.h"
#include "effects/scOutCameraStage.h"
#include "engine/backend/sdl/FontLocator.h"
#include "engine/backend/sdl/HeadlessScreen.h"
#include "engine/render/RenderSystem.h"
#include "run/RandomObject.h"
#include "runtime/scVelocity.h"
#include "scenarios/RunSceneFixture.h"

namespace {

// Adds a headless SDL screen to the run scene, so a test can step the game, capture a frame, hide
// an effect and capture again. The two images are then compared with Difference.
class EffectShots : public RunScene {
protected:
    void SetUp() override {
        RunScene::SetUp();
        // SDL_ttf has to be running before the rasterizer opens any font.
        ASSERT_EQ(TTF_Init(), 0);
        text_ = std::make_shared<engine::sdl::TextRasterizer>(engine::sdl::LocateFonts());
        std::string error;
        device_ = engine::sdl::CreateHeadlessScreen(text_, &error);
        ASSERT_NE(device_, nullptr) << error;
        engine::RenderSystem::Get().SetDevice(device_);
    }
    void TearDown() override {
        // The order matters: the render system lets go of the device before the scene is torn
        // down, and the device and rasterizer are released before TTF_Quit, because fonts must not
        // be closed after SDL_ttf has shut down.
        engine::RenderSystem::Get().SetDevice(nullptr);
        RunScene::TearDown();
        device_.reset();
        text_.reset();
        TTF_Quit();
        SDL_Quit();
    }
    engine::Image Shot() {
        // The capture is requested before the frame is rendered and collected afterwards. Nothing
        // is stepped here, so two shots in a row show the same moment of the game and differ only
        // by what the test changed in between.
        device_->CaptureNextFrame();
        EXPECT_TRUE(engine::RenderSystem::Get().RenderFrame());
        return device_->TakeCapture();
    }
    static void Keep(const engine::Image& image, const std::string& name) {
        // Without the environment variable nothing is written; the directory is used as given and
        // is not created here.
        if (const char* dir = std::getenv("CC_EFFECT_SHOTS"))
            image.SavePng(std::string(dir) + "/" + name);
    }
    // Steps drawing every frame (as a window does).
    void DrawnSteps(int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            engine::RenderSystem::Get().RenderFrame();
        }
    }
    struct Lit {
        // While Difference runs, x and y hold sums of pixel coordinates; they become the centre
        // only at its end, and stay 0 when no pixel changed.
        int changed = 0, far = 0;
        double x = 0, y = 0;
    };
    // Pixels that differ between the two frames, their centre, and how many lie farther than
    // radius from the point.
    static Lit Difference(const engine::Image& with, const engine::Image& without,
                          engine::Vector2 point, float radius) {
        Lit lit;
        // The size is taken from the first image alone, so both images must have the same
        // dimensions.
        for (int y = 0; y < with.Height(); ++y) {
            for (int x = 0; x < with.Width(); ++x) {
                const engine::Color a = with.GetPixel(x, y), b = without.GetPixel(x, y);
                // The differences of the three channels are added up: 0.05 in each makes 0.15 and
                // counts as changed, 0.03 in each makes 0.09 and is ignored as noise.
                const float d = std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
                if (d < 0.1f) continue;
                ++lit.changed;
                lit.x += x;
                lit.y += y;
                if (std::hypot(x - point.x, y - point.y) > radius) ++lit.far;
            }
        }
        // Identical frames leave changed at 0, and the division must be skipped then.
        if (lit.changed) {
            lit.x /= lit.changed;
            lit.y /= lit.changed;
        }
        return lit;
    }
    // Returns null when the rig or its camera is missing. The tests read the local y of this
    // transform as the shake offset, with 0 as rest.
    static engine::Transform* RunCamera() {
        engine::GameObject* rig = engine::World::Get().Find("CameraRig");
        return rig ? rig->transform().Find("Main Camera") : nullptr;
    }
    // Goes through the UI camera, so it suits UI objects only; a point in the run's world needs
    // engine::Camera::Main instead.
    static engine::Vector2 OnScreen(const engine::GameObject* uiObject) {
        return ui::UICamera::MainCamera()->WorldToScreenPoint(uiObject->transform().Position());
    }

    std::shared_ptr<engine::sdl::TextRasterizer> text_;
    std::shared_ptr<engine::sdl::SdlGraphicsDevice> device_;
};

TEST_F(EffectShots, EdgeJumpGlintIsDrawnWhereTheComboLabelIs) {
    StartRiding();
    engine::GameObject* block = SomeBlock();
    ASSERT_NE(block, nullptr);
    JumpFrom(block, 0.03f);
    ASSERT_EQ(player()->GetComboCount(), 1);
    DrawnSteps(6);  // the effect starts and its sparks spread

    const engine::Image with = Shot();
    auto* layer = scEffectPanelFront::Instance()->OutCamNormal->TargetTexture.Get();
    // Only the layer is switched between the two shots, so the difference is exactly what the
    // effect layer adds to the screen.
    layer->SetEnabled(false);
    const engine::Image without = Shot();
    layer->SetEnabled(true);
    ASSERT_FALSE(with.Empty());
    Keep(with, "edge_glint.png");
    Keep(without, "edge_glint_layer_hidden.png");

    // A lit pixel more than 300 pixels from the label counts as far, and none is allowed.
    const Lit lit = Difference(with, without, OnScreen(ui()->ComboEffectUI.Get()), 300);
    ASSERT_GT(lit.changed, 400) << "the glint lights a patch of the screen";
    EXPECT_EQ(lit.far, 0) << "nothing lit away from the label";
    const engine::Vector2 label = OnScreen(ui()->ComboEffectUI.Get());
    EXPECT_NEAR(lit.x, label.x, 40);
    EXPECT_NEAR(lit.y, label.y, 40);
}

TEST_F(EffectShots, FeverStartBurstsOnTheShoutAndShakesTheCamera) {
    StartRiding();
    engine::GameObject* block = SomeBlock();
    ASSERT_NE(block, nullptr);
    // One short of the maximum, so the single combo gained by the jump below is enough to start
    // the fever.
    player()->iComboCount = manager()->iComboMaxCount - 1;
    engine::Transform* camera = RunCamera();
    ASSERT_NE(camera, nullptr);
    JumpFrom(block, 0.03f);
    ASSERT_EQ(player()->GetState(), Player::State::STATE_FEVER);
    float moved = 0;
    // Every 4th frame of the first two seconds.
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        // Sampled after every step, not just on captured frames, so the peak of a brief shake is
        // not missed.
        moved = std::max(moved, std::fabs(camera->LocalPosition().y));
        if (frame % 4 == 0) {
            const engine::Image shot = Shot();
            char name[64];
            std::snprintf(name, sizeof name, "fever_%03d.png", frame);
            Keep(shot, name);
            // Must be a multiple of 4, since a shot exists only on those frames. The second shot
            // is taken before the next step, so the burst is at the same stage in both.
            if (frame == 8) {
                auto* layer = scEffectPanelFront::Instance()->OutCamAdditive->TargetTexture.Get();
                layer->SetEnabled(false);
                const engine::Image without = Shot();
                layer->SetEnabled(true);
                const engine::Vector2 shout = OnScreen(ui()->FeverStartEffect.Get());
                const Lit lit = Difference(shot, without, shout, 420);
                EXPECT_GT(lit.changed, 2000) << "a burst of light";
                EXPECT_EQ(lit.far, 0);
                EXPECT_NEAR(lit.x, shout.x, 60);
                EXPECT_NEAR(lit.y, shout.y, 60);
            }
        } else {
            engine::RenderSystem::Get().RenderFrame();
        }
    }
    EXPECT_GT(moved, 0.02f) << "a vertical shake";
    EXPECT_LT(moved, 0.5f) << "a short one";
    // Compared exactly: the shake has to put the camera back, and even a small leftover would add
    // up over repeated fevers.
    EXPECT_EQ(camera->LocalPosition().y, 0.0f) << "back at rest";
}

TEST_F(EffectShots, CoinSparklesWhereTheCoinWas) {
    StartRiding();
    DrawnSteps(2);
    engine::GameObject* coin = engine::GameObject::Create("Coin");
    // The position is set before the reaction runs, because the sparkle is expected where the coin
    // stood.
    coin->transform().SetPosition({1.2f, 1.0f, -2});
    coin->AddComponent<CoinObject>()->DoIntersectReaction();
    DrawnSteps(7);
    const engine::Image with = Shot();
    Keep(with, "coin_sparkle.png");
    auto* panel = scEffectPanelFront::Instance();
    std::vector<engine::GameObject*> sparks;
    // The sparks are recognised as active children of the panel that carry a scVelocity. Here they
    // are hidden one by one, rather than through a layer, to get the frame without the effect.
    for (const auto& child : panel->gameObject().Children()) {
        if (child->ActiveSelf() && child->GetComponent<Vesk::scVelocity>())
            sparks.push_back(child.get());
    }
    EXPECT_EQ(sparks.size(), 7u);
    for (auto* o : sparks) o->SetActive(false);
    const engine::Image without = Shot();
    // The coin stands in the run's world, so its place on screen comes from the main camera and
    // not from OnScreen.
    const engine::Vector2 at = engine::Camera::Main()->WorldToScreenPoint({1.2f, 1.0f, -2});
    const Lit lit = Difference(with, without, at, 160);
    EXPECT_GT(lit.changed, 300);
    EXPECT_EQ(lit.far, 0);
    EXPECT_NEAR(lit.x, at.x, 40);
    EXPECT_NEAR(lit.y, at.y, 50);
}

TEST_F(EffectShots, EffectsOffShowNothing) {
    // Written before the ride starts, so the fever and the coin below both happen with effects
    // already off.
    prefs.Store().SetInt("EffectOff", 1);
    StartRiding();
    engine::GameObject* block = SomeBlock();
    ASSERT_NE(block, nullptr);
    player()->iComboCount = manager()->iComboMaxCount - 1;
    JumpFrom(block, 0.03f);  // a fever start
    engine::GameObject* coin = engine::GameObject::Create("Coin");
    coin->AddComponent<CoinObject>()->DoIntersectReaction();
    DrawnSteps(8);
    Keep(Shot(), "fever_effects_off.png");
    // A disabled stage camera on every stage is what keeps the camera count below at two.
    for (const auto& s : scOutCameraStage::total_stages) EXPECT_FALSE(s->cam->Enabled());
    EXPECT_EQ(engine::RenderSystem::Get().LastStats().cameras, 2) << "the run's and the UI's";
    EXPECT_EQ(RunCamera()->LocalPosition().y, 0.0f) << "no shake";
}

TEST_F(EffectShots, SwitchingEffectsOffTakesThemAwayAtOnce) {
    StartRiding();
    engine::GameObject* block = SomeBlock();
    ASSERT_NE(block, nullptr);
    player()->iComboCount = manager()->iComboMaxCount - 1;
    JumpFrom(block, 0.03f);  // a fever start: burst and shake
    DrawnSteps(4);
    auto* stage = scEffectPanelFront::Instance()->OutCamAdditive->Stage.Get();
    // Makes sure the burst is really being tracked; otherwise the emptiness checked after the
    // switch would prove nothing.
    ASSERT_FALSE(stage->lsObjsInOutCameras.empty());

    // No step runs between this call and the checks, so the call itself must clear the stage, stop
    // its camera and bring the run camera back to rest.
    GameFx::SetEffectsOff(true);
    EXPECT_EQ(prefs.Store().GetInt("EffectOff"), 1);
    EXPECT_TRUE(stage->lsObjsInOutCameras.empty());
    EXPECT_FALSE(stage->cam->Enabled());
    EXPECT_EQ(RunCamera()->LocalPosition().y, 0.0f);
    const engine::Image off = Shot();
    Keep(off, "effects_switched_off.png");
    auto* layer = scEffectPanelFront::Instance()->OutCamAdditive->TargetTexture.Get();
    layer->SetEnabled(false);
    // Point and radius affect only the far count, which is not read here; any changed pixel at all
    // fails the test.
    const Lit lit = Difference(off, Shot(), {360, 640}, 2000);
    EXPECT_EQ(lit.changed, 0) << "the layer shows nothing";

    GameFx::SetEffectsOff(false);
    EXPECT_EQ(prefs.Store().GetInt("EffectOff"), 0);
}

}  // namespace
