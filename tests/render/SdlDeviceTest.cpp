#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/backend/sdl/HeadlessScreen.h"
#include "engine/backend/sdl/FontLocator.h"
#include "engine/backend/sdl/SdlGraphicsDevice.h"
#include "engine/backend/sdl/TextRasterizer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using engine::sdl::SdlGraphicsDevice;

namespace {

// One headless device for the suite: SDL's dummy video driver and the software renderer.
class SdlDeviceTest : public ::testing::Test {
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
    // Draws the list into a fresh render texture cleared to clearColor and reads it back.
    static Image DrawInto(const DrawList& list, Color clearColor = Color::Clear(), int w = 64,
                          int h = 64) {
        auto rt = std::make_shared<RenderTexture>("target", w, h);
        device_->BeginTarget(rt, CameraClear::SolidColor, clearColor);
        device_->Draw(list);
        device_->EndTarget(true);
        return rt->GetImage();
    }
    static int CoveredPixels(const Image& img) {
        int n = 0;
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x) n += img.GetPixel(x, y).a > 0.5f;
        return n;
    }

    static inline std::shared_ptr<sdl::TextRasterizer> text_;
    static inline SdlGraphicsDevice* device_ = nullptr;
};

void ExpectColor(Color c, int r, int g, int b, int a) {
    EXPECT_NEAR(c.r * 255, r, 2);
    EXPECT_NEAR(c.g * 255, g, 2);
    EXPECT_NEAR(c.b * 255, b, 2);
    EXPECT_NEAR(c.a * 255, a, 2);
}

TEST_F(SdlDeviceTest, ClearsDrawsSolidAndBlendedQuadsAndReadsBack) {
    DrawList list;
    list.AddRect(nullptr, {0, 0}, {32, 64}, Color::Hex(0x0000FF));
    list.AddRect(nullptr, {16, 0}, {48, 32}, Color(1, 0, 0, 0.5f));
    Image img = DrawInto(list, Color::Hex(0x00FF00));
    ExpectColor(img.GetPixel(60, 60), 0, 255, 0, 255);   // clear colour
    ExpectColor(img.GetPixel(4, 60), 0, 0, 255, 255);    // solid
    ExpectColor(img.GetPixel(20, 8), 128, 0, 127, 255);  // half red over blue
    ExpectColor(img.GetPixel(40, 8), 128, 127, 0, 255);  // half red over green
}

TEST_F(SdlDeviceTest, TexturesClipsAndCrossFades) {
    Image pic(2, 1);
    pic.SetPixel(0, 0, Color::Hex(0xFF0000));
    pic.SetPixel(1, 0, Color::Hex(0x0000FF));
    auto tex = std::make_shared<Texture>("pic", pic);
    tex->SetFilter(FilterMode::Point);
    auto white = std::make_shared<Texture>("white", Image(1, 1, Color::White()));
    DrawList list;
    list.AddRect(tex, {0, 0}, {64, 16}, Color::White());
    list.PushClip({{0, 16}, {32, 32}});
    list.AddRect(nullptr, {0, 16}, {64, 32}, Color::Black());
    list.PopClip();
    DrawCommand& fade = list.AddRect(tex, {0, 40}, {64, 64}, Color::White());
    fade.blendTexture = white;
    fade.blendAmount = 0.5f;
    Image img = DrawInto(list);
    ExpectColor(img.GetPixel(10, 8), 255, 0, 0, 255);
    ExpectColor(img.GetPixel(50, 8), 0, 0, 255, 255);
    ExpectColor(img.GetPixel(10, 20), 0, 0, 0, 255);
    ExpectColor(img.GetPixel(50, 20), 0, 0, 0, 0);          // clipped away
    ExpectColor(img.GetPixel(10, 50), 255, 128, 128, 255);  // red half way to white
}

// Half-transparent content of a render texture keeps its colour when shown (effect stages over
// the UI), and a texture drawn into again is shown with its new content.
TEST_F(SdlDeviceTest, RenderTextureContentCompositesLikeDirectDrawing) {
    auto rt = std::make_shared<RenderTexture>("stage", 32, 32);
    auto drawInto = [&](Color c) {
        device_->BeginTarget(rt, CameraClear::SolidColor, Color::Clear());
        DrawList l;
        l.AddRect(nullptr, {0, 0}, {32, 32}, c);
        device_->Draw(l);
        device_->EndTarget(true);
    };
    drawInto(Color(1, 0, 0, 0.5f));
    ExpectColor(rt->GetImage().GetPixel(5, 5), 255, 0, 0, 128);  // read back as straight colour
    DrawList show;
    show.AddRect(rt, {0, 0}, {32, 32}, Color::White());
    ExpectColor(DrawInto(show, Color::Hex(0x0000FF)).GetPixel(5, 5), 128, 0, 127, 255);
    drawInto(Color(0, 1, 0, 1));
    ExpectColor(DrawInto(show, Color::Hex(0x0000FF)).GetPixel(5, 5), 0, 255, 0, 255);
}

TEST_F(SdlDeviceTest, PicturesDrawnMuchSmallerAreFilteredNotSampled) {
    Image checker(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            checker.SetPixel(x, y, (x + y) % 2 ? Color::White() : Color::Black());
    auto tex = std::make_shared<Texture>("checker", checker);
    DrawList list;
    list.AddRect(tex, {0, 0}, {16, 16}, Color::White());
    Image img = DrawInto(list);
    for (int y = 2; y < 14; y += 3) {
        for (int x = 2; x < 14; x += 3) ExpectColor(img.GetPixel(x, y), 128, 128, 128, 255);
    }
}

TEST_F(SdlDeviceTest, UnchangedLabelIsRasterisedOnce) {
    auto draw = [](const std::string& text, float alpha) {
        DrawList list;
        TextRun run;
        run.text = text;
        run.fontSize = 20;
        run.boxMin = {0, 0};
        run.boxSize = {64, 64};
        run.color = Color::White().WithAlpha(alpha);
        run.outlineWidth = 2;
        list.AddText(run);
        return DrawInto(list);
    };
    uint64_t before = device_->Stats().textRasterisations;
    Image first = draw("12m", 1);
    EXPECT_GT(CoveredPixels(first), 20);
    draw("12m", 1);
    draw("12m", 0.5f);  // a fade changes no pixels of the cached block
    EXPECT_EQ(device_->Stats().textRasterisations, before + 1);
    draw("13m", 1);
    EXPECT_EQ(device_->Stats().textRasterisations, before + 2);
}

TEST_F(SdlDeviceTest, LabelWithATweenedFontSizeIsNotRasterisedEveryFrame) {
    auto rt = std::make_shared<RenderTexture>("t", 256, 256);
    auto frame = [&](float size) {
        device_->BeginFrame();
        device_->BeginTarget(rt, CameraClear::SolidColor, Color::Clear());
        DrawList list;
        TextRun run;
        run.text = "3";
        run.fontSize = size;
        run.boxSize = {256, 256};
        list.AddText(run);
        device_->Draw(list);
        device_->EndTarget(false);
        device_->EndFrame();
    };
    uint64_t before = device_->Stats().textRasterisations;
    for (int i = 0; i <= 40; ++i) frame(200 - i);  // 200 px down to 160 px, one pixel a frame
    EXPECT_LE(device_->Stats().textRasterisations - before, 8u);
    before = device_->Stats().textRasterisations;
    for (int i = 0; i < 40; ++i) frame(150);
    // Once still it gets its exact size back: at most one snapped block, then the exact one.
    EXPECT_LE(device_->Stats().textRasterisations - before, 2u);
    before = device_->Stats().textRasterisations;
    for (int i = 0; i < 40; ++i) frame(150);
    EXPECT_EQ(device_->Stats().textRasterisations, before);
}

TEST_F(SdlDeviceTest, EveryLanguageRendersWithRealGlyphs) {
    ASSERT_TRUE(text_->Usable());
    ASSERT_FALSE(text_->Paths().cjk.empty()) << "no CJK font found";
    for (const char* word : {"English", "한국어", "日本語", "中文"}) {
        Vector2 size = text_->Measure(word, 30, 0, false);
        EXPECT_GT(size.x, 30) << word;
        EXPECT_GE(size.y, 30) << word;
    }
    // Missing glyphs would all be the same box: distinct characters must differ.
    auto pixels = [](const char* s) {
        sdl::TextRasterizer::Request r;
        r.text = s;
        r.pixelSize = 30;
        auto surface = text_->Rasterise(r);
        std::vector<uint8_t> alpha;
        for (int i = 3; surface && i < surface->pitch * surface->h; i += 4)
            alpha.push_back(static_cast<uint8_t*>(surface->pixels)[i]);
        return alpha;
    };
    EXPECT_NE(pixels("中"), pixels("文"));
    EXPECT_NE(pixels("한"), pixels("국"));
    EXPECT_NE(pixels("日"), pixels("本"));
}

TEST_F(SdlDeviceTest, WrappingBreaksWordsAndCjkText) {
    Vector2 one = text_->Measure("alpha beta gamma", 20, 0, false);
    Vector2 wrapped = text_->Measure("alpha beta gamma", 20, one.x * 0.6f, false);
    EXPECT_LE(wrapped.x, one.x * 0.6f);
    EXPECT_EQ(wrapped.y, one.y * 2);
    Vector2 cjk = text_->Measure("日本語日本語", 20, 50, false);
    EXPECT_LE(cjk.x, 50);
    EXPECT_GE(cjk.y, one.y * 2);
}

// The run screen's capture: both cameras pointed at one render texture, rendered one after the
// other (the second does not clear), read back into the texture's image.
TEST_F(SdlDeviceTest, CaptureFlowRendersTwoCamerasIntoOneTexture) {
    RenderSystem::Get().SetDevice(
        std::shared_ptr<IGraphicsDevice>(device_, [](IGraphicsDevice*) {}));
    auto camera = [](const char* name, uint32_t mask, CameraClear clear) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetPosition({0, 0, -10});
        auto* c = o->AddComponent<Camera>();
        c->SetOrthographicSize(6.4f);
        c->SetCullingMask(mask);
        c->SetClearFlags(clear);
        c->SetBackgroundColor(Color::Hex(0x0000FF));
        return c;
    };
    auto sprite = [](int layer, Vector3 at, float size, Color color) {
        GameObject* o = GameObject::Create("Sprite");
        o->SetLayer(layer);
        o->transform().SetPosition(at);
        auto* s = o->AddComponent<SpriteRenderer>();
        s->SetSize({size, size});
        s->SetColor(color);
    };
    Camera* game = camera("Main Camera", 1u << 0, CameraClear::SolidColor);
    Camera* ui = camera("UICamera", 1u << 5, CameraClear::DepthOnly);
    sprite(0, {0, 0, 0}, 2, Color::Hex(0xFF0000));
    sprite(5, {2, 4, 0}, 1, Color::Hex(0x00FF00));
    auto rt = std::make_shared<RenderTexture>("capture", 72, 128);  // 10 pixels per unit
    game->SetTargetTexture(rt);
    ui->SetTargetTexture(rt);
    ASSERT_TRUE(RenderSystem::Get().RenderCamera(*game));
    ASSERT_TRUE(RenderSystem::Get().RenderCamera(*ui));
    const Image& img = rt->GetImage();
    ExpectColor(img.GetPixel(5, 5), 0, 0, 255, 255);
    ExpectColor(img.GetPixel(36, 64), 255, 0, 0, 255);
    ExpectColor(img.GetPixel(56, 24), 0, 255, 0, 255);
    World::Get().Reset();
    RenderSystem::Get().SetDevice(nullptr);
}

struct FitCase {
    int w, h;
    float scale, ox, oy;
};

TEST(LetterboxTest, FitsThePortraitReferenceAndCentresIt) {
    const FitCase cases[] = {
        {720, 1280, 1, 0, 0},       {360, 640, 0.5f, 0, 0},         {1920, 1080, 0.84375f, 656, 0},
        {1080, 2400, 1.5f, 0, 240}, {1000, 1000, 0.78125f, 218, 0},
    };
    for (const auto& c : cases) {
        auto box = SdlGraphicsDevice::Fit(c.w, c.h);
        EXPECT_FLOAT_EQ(box.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.offsetX, c.ox) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.offsetY, c.oy) << c.w << "x" << c.h;
    }
}

// Effect layers: what a stage draws into its render texture shows over the screen, added
// (light) or blended (paint), also after a post-process copied the drawn part out and back.
TEST_F(SdlDeviceTest, LightAndPaintDrawnIntoALayerShowOverTheScreen) {
    // A grey screen with the layer's texture over all of it.
    auto screenWith = [](const RenderTexturePtr& layer, bool additive) {
        DrawList list;
        list.AddRect(layer, {0, 0}, {64, 64}, Color::White()).additive = additive;
        return DrawInto(list, Color(0.25f, 0.25f, 0.25f, 1));
    };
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

        const Image screen = screenWith(layer, c.additiveLayer);
        const Color inside = screen.GetPixel(32, 32), outside = screen.GetPixel(4, 4);
        EXPECT_NEAR(inside.r, c.r, 0.03f) << c.additiveLayer << c.postProcess;
        EXPECT_NEAR(inside.g, c.g, 0.03f) << c.additiveLayer << c.postProcess;
        EXPECT_NEAR(inside.b, c.b, 0.03f) << c.additiveLayer << c.postProcess;
        EXPECT_NEAR(outside.r, 0.25f, 0.01f) << "untouched outside";
    }
}

}  // namespace
