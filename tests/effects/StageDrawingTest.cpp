// Effect layers through the headless SDL device: what a stage draws into its render texture
// shows over the screen, added (light) or blended (paint), and only where it was drawn.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/DrawList.h"
#include "engine/backend/sdl/HeadlessScreen.h"
#include "engine/backend/sdl/FontLocator.h"

using namespace engine;

namespace {

class StageDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(TTF_Init(), 0);
        text_ = std::make_shared<sdl::TextRasterizer>(sdl::LocateFonts());
        std::string error;
        device_ = sdl::CreateHeadlessScreen(text_, &error).release();
        ASSERT_NE(device_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete device_;
        device_ = nullptr;
        text_.reset();
        TTF_Quit();
        SDL_Quit();
    }
    // A grey screen with the layer's texture over all of it.
    static Image Screen(const RenderTexturePtr& layer, bool additive) {
        auto screen = std::make_shared<RenderTexture>("screen", 64, 64);
        device_->BeginTarget(screen, CameraClear::SolidColor, Color(0.25f, 0.25f, 0.25f, 1));
        DrawList list;
        list.AddRect(layer, {0, 0}, {64, 64}, Color::White()).additive = additive;
        device_->Draw(list);
        device_->EndTarget(true);
        return screen->GetImage();
    }
    static inline std::shared_ptr<sdl::TextRasterizer> text_;
    static inline sdl::SdlGraphicsDevice* device_ = nullptr;
};

TEST_F(StageDrawing, LightAndPaintDrawnIntoALayerShowOverTheScreen) {
    struct Case {
        bool additiveParticle, additiveLayer;
        bool postProcess;
        Color particle;
        float r, g, b;  // expected screen colour inside the quad
    } cases[] = {
        // Light added into a transparent layer, the layer added: grey + 0.5 * (1, 0.5, 0).
        {true, true, false, Color(1, 0.5f, 0, 0.5f), 0.75f, 0.5f, 0.25f},
        // The same through a post-process step that copies the drawn part out and back.
        {true, true, true, Color(1, 0.5f, 0, 0.5f), 0.75f, 0.5f, 0.25f},
        // Paint blended into the layer, the layer blended: half red over grey.
        {false, false, false, Color(1, 0, 0, 0.5f), 0.625f, 0.125f, 0.125f},
        {false, false, true, Color(1, 0, 0, 0.5f), 0.625f, 0.125f, 0.125f},
    };
    for (const auto& c : cases) {
        auto layer = std::make_shared<RenderTexture>("layer", 64, 64, 24);
        layer->SetDrawnRect({});
        device_->BeginTarget(layer, CameraClear::SolidColor, Color::Clear());
        DrawList particles;
        particles.AddRect(nullptr, {16, 16}, {48, 48}, c.particle).additive = c.additiveParticle;
        device_->Draw(particles);
        if (c.postProcess) {
            Image part;
            ASSERT_TRUE(device_->ReadTargetPixels({15, 15, 49, 49}, part));
            device_->WriteTargetPixels({15, 15, 49, 49}, part);
        }
        device_->EndTarget(false);
        layer->SetDrawnRect({15, 15, 49, 49});

        const Image screen = Screen(layer, c.additiveLayer);
        const Color inside = screen.GetPixel(32, 32), outside = screen.GetPixel(4, 4);
        EXPECT_NEAR(inside.r, c.r, 0.03f) << c.additiveLayer << c.postProcess;
        EXPECT_NEAR(inside.g, c.g, 0.03f) << c.additiveLayer << c.postProcess;
        EXPECT_NEAR(inside.b, c.b, 0.03f) << c.additiveLayer << c.postProcess;
        EXPECT_NEAR(outside.r, 0.25f, 0.01f) << "untouched outside";
    }
}

}  // namespace
