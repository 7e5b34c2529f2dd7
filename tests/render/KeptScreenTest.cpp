// The software renderer's cheap frames: only what changed is drawn again in a window, pictures
// at another size are drawn from scaled copies, render-texture passes that would draw the same
// again are skipped. Each must leave exactly the pixels a whole frame drawn SDL's own way gives.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/backend/sdl/FontLocator.h"
#include "engine/backend/sdl/HeadlessScreen.h"
#include "engine/backend/sdl/SdlGraphicsDevice.h"
#include "engine/backend/sdl/TextRasterizer.h"
#include "ui/UIGeometry.h"

using namespace engine;
using engine::sdl::SdlGraphicsDevice;

namespace {

// A picture with detail everywhere (a one-texel shift of its sampling shows).
std::shared_ptr<Texture> Checker(const char* name, int w, int h, FilterMode filter) {
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float v = float((x * 7 + y * 13) % 29) / 28.0f;
            img.SetPixel(x, y, Color(v, 1 - v, float((x ^ y) & 7) / 7.0f, (x + y) % 5 ? 1 : 0.6f));
        }
    }
    auto t = std::make_shared<Texture>(name, std::move(img));
    t->SetFilter(filter);
    return t;
}

class KeptScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0);
        text_ = std::make_shared<sdl::TextRasterizer>(sdl::LocateFonts());
    }
    static void TearDownTestSuite() {
        text_.reset();
        TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // A 540 x 960 window (the game's default size) with the software renderer.
    struct Window {
        SDL_Window* window = nullptr;
        std::unique_ptr<SdlGraphicsDevice> device;
        ~Window() {
            device.reset();
            if (window) SDL_DestroyWindow(window);
        }
    };
    static std::unique_ptr<Window> Open() {
        auto w = std::make_unique<Window>();
        w->window = SDL_CreateWindow("kept", 0, 0, 540, 960, 0);
        EXPECT_NE(w->window, nullptr) << SDL_GetError();
        std::string error;
        w->device = SdlGraphicsDevice::CreateForWindow(w->window, false, text_, &error, true);
        EXPECT_NE(w->device, nullptr) << error;
        return w;
    }
    // One frame: a blue-grey clear and the list; then the window's pixels.
    static std::vector<uint32_t> Frame(SdlGraphicsDevice& d, const DrawList& list) {
        d.BeginFrame();
        d.BeginTarget(nullptr, CameraClear::SolidColor, Color::Hex(0x334455));
        d.Draw(list);
        d.EndTarget(false);
        d.EndFrame();
        std::vector<uint32_t> pixels(540 * 960);
        EXPECT_EQ(SDL_RenderReadPixels(d.Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                       540 * 4),
                  0);
        return pixels;
    }
    static size_t Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
        return n;
    }

    static inline std::shared_ptr<sdl::TextRasterizer> text_;
};

// A rounded shape as the UI fills it (a fan with a feathered rim), in target pixels.
DrawCommand& Rounded(DrawList& l, ui::UIRect r, float radius, Color color, float feather) {
    ui::UIMesh mesh;
    ui::geometry::AddRoundedRect(mesh, r, radius, color, feather);
    return l.AddTriangles(nullptr, mesh.vertices, mesh.indices);
}

// A window panel as the kit draws one: a soft shadow, then the opaque body.
void WindowPanel(DrawList& l, ui::UIRect r) {
    ui::UIMesh mesh;
    ui::geometry::AddRoundedRect(mesh, r.Offset({0, 6}), 36, Color(0.1f, 0.1f, 0.2f, 0.18f), 16);
    ui::geometry::AddRoundedRect(mesh, r, 36, Color::White(), 1.2f);
    l.AddTriangles(nullptr, mesh.vertices, mesh.indices);
}

TextRun Label(std::string text, Vector2 at, float size) {
    TextRun run;
    run.text = std::move(text);
    run.fontSize = size;
    run.boxMin = at;
    run.boxSize = {300, 80};
    run.outlineWidth = 3;
    run.shadowOffset = {3, 4};
    return run;
}

// A lobby-like screen at time t: a scaled background, scaled cards (one of them clipped, one
// nearest-filtered, one mirrored), a label, a bobbing sprite, a fading panel.
DrawList Screen(int t, const std::shared_ptr<Texture>& bg, const std::shared_ptr<Texture>& card,
                const std::shared_ptr<Texture>& pixel, bool withPanel, std::string caption) {
    DrawList l;
    l.AddRect(bg, {0, 0}, {720, 1280}, Color::White());
    l.PushClip({{40, 300}, {680, 700}});
    for (int i = 0; i < 3; ++i) {
        float x = -60.0f + 260.0f * float(i);
        l.AddRect(card, {x, 320}, {x + 230, 650}, Color(1, 1, 1, 0.9f));
    }
    l.PopClip();
    l.AddRect(pixel, {100, 760}, {197, 851}, Color::White());
    const Vector2 mirrored[4] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
    const Vector2 corners[4] = {{420, 760}, {531, 760}, {531, 871}, {420, 871}};
    l.AddQuad(card, corners, Color::White(), mirrored);
    l.AddText(Label(std::move(caption), {210, 900}, 44));
    // A still card under the bobbing character (a shape drawn from its picture once it stays).
    Rounded(l, {270, 560, 450, 780}, 28, Color(0.95f, 0.9f, 1, 0.85f), 1.2f);
    // The bobbing character: moves a few pixels each frame, half-way through the clip edge.
    const float bob = float((t * 3) % 17);
    l.AddRect(card, {300, 600 + bob}, {417.5f, 717.5f + bob}, Color::White());
    if (withPanel) {
        l.AddRect(nullptr, {60, 980}, {660, 1200}, Color(1, 1, 1, 0.1f * float(t % 8)));
        l.AddText(Label("Panel " + std::to_string(t % 3), {210, 1040}, 36));
    }
    return l;
}

TEST_F(KeptScreenTest, AWindowDrawingOnlyWhatChangedShowsWhatAWholeFrameShows) {
    auto bg = Checker("bg", 360, 640, FilterMode::Bilinear);
    auto card = Checker("card", 160, 220, FilterMode::Bilinear);
    auto pixel = Checker("pixel", 64, 64, FilterMode::Point);
    auto kept = Open();
    auto whole = Open();
    whole->device->SetPartialRedraw(false);
    struct Step {
        const char* what;
        bool panel;
        const char* caption;
    } steps[] = {{"first frame", false, "Grey Cat"}, {"the sprite bobs", false, "Grey Cat"},
                 {"and again", false, "Grey Cat"},   {"a panel appears", true, "Grey Cat"},
                 {"it fades", true, "Grey Cat"},     {"the caption changes", true, "Tabby"},
                 {"the panel goes", false, "Tabby"}};
    int t = 0;
    for (const Step& s : steps) {
        DrawList list = Screen(t++, bg, card, pixel, s.panel, s.caption);
        EXPECT_EQ(Differences(Frame(*kept->device, list), Frame(*whole->device, list)), 0u)
            << s.what;
    }
    const auto& stats = kept->device->Stats();
    EXPECT_GE(stats.partialFrames, 4u) << "small changes draw only their part";
    EXPECT_LT(stats.redrawnPixels, uint64_t(540 * 960) * stats.partialFrames / 2);
    EXPECT_EQ(whole->device->Stats().partialFrames, 0u);
}

// Shapes that stay are drawn from pictures of them; what the window shows is what filling them
// directly shows, within SDL's blending round-off, through frames where only parts are drawn
// again (a sprite bobbing over a window panel under a shade, a pill fading in).
TEST_F(KeptScreenTest, ShapesDrawnFromTheirPicturesShowWhatTheirDirectFillShows) {
    auto bg = Checker("bg", 360, 640, FilterMode::Bilinear);
    auto card = Checker("card", 160, 220, FilterMode::Bilinear);
    auto pictures = Open();
    auto direct = Open();
    direct->device->SetShapePictures(false);
    auto screen = [&](int t) {
        DrawList l;
        l.AddRect(bg, {0, 0}, {720, 1280}, Color::White());
        Rounded(l, {40, 200, 680, 420}, 30, Color(1, 1, 1, 0.92f), 1.2f);  // a translucent plate
        Rounded(l, {-2, -2, 722, 1282}, 0, Color(0.07f, 0.09f, 0.16f, 0.55f), 1.2f);  // shade
        WindowPanel(l, {70.5f, 330.25f, 650.5f, 970.25f});
        Rounded(l, {160, 860, 560, 940}, 40, Color(0.2f, 0.3f, 0.5f, 0.1f * float(t % 6)), 1.2f);
        Rounded(l, {110, 420, 610, 520}, 24, Color(0.94f, 0.96f, 1), 1.2f);
        const float bob = float((t * 5) % 23);
        l.AddRect(card, {280, 500 + bob}, {440.5f, 720.5f + bob}, Color::White());
        return l;
    };
    // SDL's blitters round by CPU: on x86 a picture's copy rounds as the fill does (exact where
    // one layer covers a pixel, a level on the panel's rim over its own shadow); arm64's copy
    // is a level off on many pixels and two on a few. More than that is a wrong picture.
    int worst = 0;
    for (int t = 0; t < 6; ++t) {
        DrawList list = screen(t);
        std::vector<uint32_t> a = Frame(*pictures->device, list), b = Frame(*direct->device, list);
        size_t offByMoreThanALevel = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            int most = 0;
            for (int shift = 0; shift < 32; shift += 8)
                most = std::max(most,
                                std::abs(int((a[i] >> shift) & 255) - int((b[i] >> shift) & 255)));
            worst = std::max(worst, most);
            offByMoreThanALevel += most > 1;
        }
        EXPECT_LE(offByMoreThanALevel, a.size() / 100) << "frame " << t;
    }
    EXPECT_LE(worst, 2) << "SDL's blending round-off at most";
    EXPECT_GE(pictures->device->ShapePicturesMade(), 4u) << "plate, shade, panel, strip";
    EXPECT_GE(pictures->device->Stats().partialFrames, 3u);
    EXPECT_EQ(direct->device->ShapePicturesMade(), 0u);
}

TEST_F(KeptScreenTest, AStillFrameDrawsNothingAndAnInvalidatedWindowIsDrawnWhole) {
    auto bg = Checker("bg", 360, 640, FilterMode::Bilinear);
    auto card = Checker("card", 160, 220, FilterMode::Bilinear);
    auto pixel = Checker("pixel", 64, 64, FilterMode::Point);
    auto w = Open();
    DrawList list = Screen(0, bg, card, pixel, true, "Still");
    // The shapes that stay are drawn again once, from their pictures, a few frames on.
    for (int i = 0; i < 5; ++i) Frame(*w->device, list);
    const uint64_t calls = w->device->Stats().geometryCalls;
    Frame(*w->device, list);
    EXPECT_EQ(w->device->Stats().geometryCalls, calls) << "nothing changed: nothing drawn";
    const uint64_t partial = w->device->Stats().partialFrames;
    EXPECT_GT(partial, 0u);
    w->device->Invalidate();
    Frame(*w->device, list);
    EXPECT_GT(w->device->Stats().geometryCalls, calls) << "drawn whole again";
    EXPECT_EQ(w->device->Stats().partialFrames, partial);
}

// Scaled pictures drawn from the device's scaled copies give the pixels SDL's own software
// path gives for the same triangles (it scales into a temporary picture on every draw).
TEST_F(KeptScreenTest, ScaledCopiesDrawWhatSdlDraws) {
    auto linear = Checker("linear", 96, 80, FilterMode::Bilinear);
    auto nearest = Checker("nearest", 40, 30, FilterMode::Point);
    struct Quad {
        std::shared_ptr<Texture> texture;
        float x0, y0, x1, y1;
        Color color;
        bool mirrored;
    } quads[] = {
        {linear, 10, 10, 150.5f, 123.25f, Color::White(), false},
        {linear, 200.7f, 5.2f, 260.1f, 61.9f, Color(1, 0.5f, 0.25f, 0.8f), false},
        {linear, 300, 300, 396, 380, Color::White(), false},  // its own size
        {nearest, 20, 400, 117, 471, Color(1, 1, 1, 0.5f), false},
        {linear, 400, 500, 530, 640, Color::White(), true},
        {linear, 650, 1200, 800, 1350, Color::White(), false},  // runs off the screen
    };
    std::string error;
    auto device = sdl::CreateHeadlessScreen(text_, &error);
    ASSERT_NE(device, nullptr) << error;
    DrawList list;
    for (const Quad& q : quads) {
        const Vector2 corners[4] = {{q.x0, q.y0}, {q.x1, q.y0}, {q.x1, q.y1}, {q.x0, q.y1}};
        const Vector2 mirrored[4] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
        list.AddQuad(q.texture, corners, q.color, q.mirrored ? mirrored : DrawList::kFullUv);
    }
    for (int frame = 0; frame < 2; ++frame) {
        device->CaptureNextFrame();
        device->BeginFrame();
        device->BeginTarget(nullptr, CameraClear::SolidColor, Color::Hex(0x202830));
        device->Draw(list);
        device->EndTarget(false);
        device->EndFrame();
    }
    Image drawn = device->TakeCapture();
    EXPECT_EQ(device->Stats().scaledCopiesMade, 4u) << "made once, drawn twice";

    // The same triangles straight through SDL.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(r, nullptr);
    SDL_SetRenderDrawColor(r, 0x20, 0x28, 0x30, 255);
    SDL_RenderClear(r);
    auto byte = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (const DrawCommand& c : list.Commands()) {
        const Image& img = c.texture->GetImage();
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           img.Width(), img.Height());
        SDL_UpdateTexture(t, nullptr, img.Data(), img.Width() * 4);
        SDL_SetTextureScaleMode(t, c.texture->Filter() == FilterMode::Point ? SDL_ScaleModeNearest
                                                                            : SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        std::vector<SDL_Vertex> v;
        for (const Vertex& x : c.vertices) {
            v.push_back({{x.position.x, x.position.y},
                         {byte(x.color.r), byte(x.color.g), byte(x.color.b), byte(x.color.a)},
                         {x.uv.x, x.uv.y}});
        }
        std::vector<int> idx(c.indices.begin(), c.indices.end());
        SDL_RenderGeometry(r, t, v.data(), int(v.size()), idx.data(), int(idx.size()));
        SDL_DestroyTexture(t);
    }
    SDL_RenderPresent(r);
    size_t differ = 0;
    const auto* want = static_cast<const uint32_t*>(surface->pixels);
    for (int y = 0; y < 1280; ++y) {
        for (int x = 0; x < 720; ++x) {
            differ += (want[size_t(y) * (surface->pitch / 4) + size_t(x)] | 0xFF000000u) !=
                      drawn.Data()[size_t(y) * 720 + size_t(x)];
        }
    }
    EXPECT_EQ(differ, 0u);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

// A render-texture pass that would draw what its texture holds is skipped; the texture still
// shows it (drawn from, read back), and a change draws it again.
TEST_F(KeptScreenTest, ARenderTexturePassDrawingTheSameAgainIsSkipped) {
    auto w = Open();
    SdlGraphicsDevice& d = *w->device;
    auto rt = std::make_shared<RenderTexture>("preview", 64, 64);
    auto pass = [&](Color c, bool readBack) {
        DrawList l;
        l.AddRect(nullptr, {8, 8}, {40, 40}, c);
        d.BeginFrame();
        d.BeginTarget(rt, CameraClear::SolidColor, Color::Clear());
        d.Draw(l);
        d.EndTarget(readBack);
        DrawList screen;
        screen.AddRect(rt, {0, 0}, {128, 128}, Color::White());
        d.BeginTarget(nullptr, CameraClear::SolidColor, Color::Black());
        d.Draw(screen);
        d.EndTarget(false);
        d.EndFrame();
    };
    pass(Color::Hex(0xFF0000), false);
    pass(Color::Hex(0xFF0000), true);
    EXPECT_EQ(d.Stats().targetsKept, 1u);
    Color kept = rt->GetImage().GetPixel(20, 20);
    EXPECT_NEAR(kept.r, 1, 0.01);
    EXPECT_NEAR(kept.g, 0, 0.01);
    pass(Color::Hex(0x00FF00), true);
    EXPECT_EQ(d.Stats().targetsKept, 1u) << "changed: drawn";
    EXPECT_NEAR(rt->GetImage().GetPixel(20, 20).g, 1, 0.01);
}

}  // namespace
