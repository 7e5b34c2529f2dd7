// The glint of an edge jump, drawn headless through the SDL software renderer: the frame with
// the effect layer against the same frame without it differs around the combo label only.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

#include "effects/scEffectPanelFront.h"
#include "engine/backend/headless/HeadlessScreen.h"
#include "engine/backend/sdl/FontLocator.h"
#include "engine/render/RenderSystem.h"
#include "scenarios/RunSceneFixture.h"

namespace {

// Adds a headless screen device to the running scene, so that whole frames can be captured as
// images and compared. The device draws text through the rasterizer, and both must live until the
// scene has been torn down.
class EdgeJumpGlintShot : public RunScene {
protected:
    void SetUp() override {
        RunScene::SetUp();
        // The font library has to be running before the rasterizer is created on the next line.
        ASSERT_EQ(TTF_Init(), 0);
        text_ = std::make_shared<engine::sdl::TextRasterizer>(engine::sdl::LocateFonts());
        std::string error;
        device_ = engine::headless::CreateScreenDevice(text_, &error);
        ASSERT_NE(device_, nullptr) << error;
        engine::RenderSystem::Get().SetDevice(device_);
    }
    void TearDown() override {
        // Teardown goes in reverse: the render system lets go of the device first, then the scene
        // ends, and the device and rasterizer are released before the libraries they use shut
        // down.
        engine::RenderSystem::Get().SetDevice(nullptr);
        RunScene::TearDown();
        device_.reset();
        text_.reset();
        TTF_Quit();
        SDL_Quit();
    }
    engine::Image Shot() {
        // The capture must be requested before the frame is rendered, and its picture can be
        // fetched only afterwards.
        device_->CaptureNextFrame();
        EXPECT_TRUE(engine::RenderSystem::Get().RenderFrame());
        return device_->TakeCapture();
    }

    std::shared_ptr<engine::sdl::TextRasterizer> text_;
    std::shared_ptr<engine::sdl::SdlGraphicsDevice> device_;
};

TEST_F(EdgeJumpGlintShot, GlintIsDrawnWhereTheComboLabelIs) {
    StartRiding();
    engine::GameObject* block = SomeBlock();
    ASSERT_NE(block, nullptr);
    JumpFrom(block, 0.03f);
    // Fatal, because without a first combo there would be no glint to look for.
    ASSERT_EQ(player()->GetComboCount(), 1);
    Step(5);                                    // the effect starts and its sparks spread
    engine::RenderSystem::Get().RenderFrame();  // one frame drawn before, as in a window

    const engine::Image with = Shot();
    auto* layer = scEffectPanelFront::Instance()->OutCamAdditive->TargetTexture.Get();
    // Only this layer is switched off and no time passes between the two shots, so any difference
    // between them comes from the layer.
    layer->SetEnabled(false);
    const engine::Image without = Shot();
    ASSERT_FALSE(with.Empty());
    // The loops below use the bounds of the first picture to read both.
    ASSERT_EQ(with.Width(), without.Width());

    engine::Camera* uiCamera = ui::UICamera::MainCamera();
    // Projects the label from the world into screen pixels, the same coordinates in which the
    // image loops count.
    const engine::Vector2 label =
        uiCamera->WorldToScreenPoint(ui()->ComboEffectUI->transform().Position());
    int changed = 0, far = 0;
    double sx = 0, sy = 0;
    for (int y = 0; y < with.Height(); ++y) {
        for (int x = 0; x < with.Width(); ++x) {
            const engine::Color a = with.GetPixel(x, y), b = without.GetPixel(x, y);
            const float d = std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
            // The three channel differences are added up, so a change of 0.04 in each, 0.12 in
            // all, counts, while 0.03 in each, 0.09, is ignored as noise.
            if (d < 0.1f) continue;
            ++changed;
            sx += x;
            sy += y;
            // A changed pixel more than 260 pixels from the label counts as stray light.
            if (std::hypot(x - label.x, y - label.y) > 260) ++far;
        }
    }
    // Must stay fatal, as the averages below divide by this count.
    ASSERT_GT(changed, 400) << "the glint lights a patch of the screen";
    EXPECT_EQ(far, 0) << "nothing lit away from the label";
    // The mean position of the changed pixels is the centre of the glint. Checking it as well
    // catches a patch that stays within the radius but sits to one side of the label.
    EXPECT_NEAR(sx / changed, label.x, 40);
    EXPECT_NEAR(sy / changed, label.y, 40);
}

}  // namespace
