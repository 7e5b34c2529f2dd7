#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/Input.h"
#include "engine/backend/sdl/SdlBackend.h"

using namespace engine;

namespace {

// A real window on SDL's dummy video driver (software renderer): letterboxing and input
// mapping as a player's window does them.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hint has to be set before SDL's video subsystem starts, so it comes ahead of Create.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        sdl::BackendOptions o;
        o.windowWidth = 600;  // fits the dummy driver's 1024 x 768 desktop
        o.windowHeight = 600;
        o.vsync = false;
        std::string error;
        backend_ = sdl::SdlBackend::Create(o, &error);
        ASSERT_NE(backend_, nullptr) << error;
        Input::Reset();
    }
    void TearDown() override {
        backend_.reset();
        Input::Reset();
    }
    // Taking the event by value is enough, since SDL_PushEvent copies it into the queue.
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }

    std::unique_ptr<sdl::SdlBackend> backend_;
};

TEST_F(WindowTest, ReferenceIsScaledAndLetterboxedIntoTheWindow) {
    auto device = backend_->Device();
    ASSERT_NE(device, nullptr);
    auto box = device->CurrentLetterbox();
    ASSERT_EQ(box.outputW, 600);
    ASSERT_EQ(box.outputH, 600);
    EXPECT_FLOAT_EQ(box.scale, 0.46875f);
    EXPECT_FLOAT_EQ(box.offsetX, 131);
    device->BeginFrame();
    device->BeginTarget(nullptr, CameraClear::SolidColor, Color::Hex(0xFF0000));
    DrawList list;
    list.AddRect(nullptr, {0, 1000}, {720, 1400}, Color::Hex(0x0000FF));  // runs off the bottom
    device->Draw(list);
    device->EndTarget(false);
    // The software renderer draws a window's frame at its end and the window keeps it.
    device->EndFrame();
    std::vector<uint32_t> pixels(600 * 600);
    ASSERT_EQ(SDL_RenderReadPixels(device->Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                   pixels.data(), 2400),
              0);
    // 0xBBGGRR: the red clear colour reads 0x0000FF, the blue rectangle 0xFF0000.
    auto at = [&](int x, int y) { return pixels[y * 600 + x] & 0xFFFFFFu; };
    EXPECT_EQ(at(100, 300), 0x181010u);  // bar
    EXPECT_EQ(at(130, 300), 0x181010u);
    EXPECT_EQ(at(132, 300), 0x0000FFu);  // the clear colour fills only the reference area
    EXPECT_EQ(at(467, 300), 0x0000FFu);
    EXPECT_EQ(at(470, 300), 0x181010u);
    EXPECT_EQ(at(300, 550), 0xFF0000u);  // the rectangle, clipped to the reference area
    EXPECT_EQ(at(500, 550), 0x181010u);
}

TEST_F(WindowTest, EventsReachInputInReferenceCoordinates) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 300;
    down.button.y = 300;
    Push(down);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    Push(key);
    SDL_Event f12 = key;
    f12.key.keysym.sym = SDLK_F12;
    Push(f12);
    // Pushed events reach Input through PumpEvents, and BeginFrame then makes them this frame's
    // state, so the queries must follow both calls.
    backend_->PumpEvents();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_NEAR(Input::MousePosition().x, (300 - 131) / 0.46875f, 0.01f);
    EXPECT_NEAR(Input::MousePosition().y, 640, 0.01f);
    EXPECT_TRUE(Input::GetKeyDown("space"));
    EXPECT_TRUE(backend_->TakeScreenshotRequest());
    // Taking the request clears it, so one F12 press gives one screenshot.
    EXPECT_FALSE(backend_->TakeScreenshotRequest());
    EXPECT_FALSE(backend_->CloseRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    backend_->PumpEvents();
    EXPECT_TRUE(backend_->CloseRequested());
}

}  // namespace
