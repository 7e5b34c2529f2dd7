// Pictures of the run with its shipped art, drawn headless into build/run_screens/ for review:
// the saucer start, mid-run, a fever and the fall. Checks only that something was drawn.
#include <gtest/gtest.h>

#include <filesystem>

#include "RunBot.h"
#include "content/run/RunLayout.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/backend/sdl/HeadlessScreen.h"
#include "engine/render/RenderSystem.h"
#include "run/MGameManager.h"
#include "run/Player.h"
#include "run/TestGameStarter.h"
#include "run/UIManager.h"

using engine::GameObject;
using engine::World;

namespace {

// The scene is registered by this constant's initialiser, before any test runs; the value true
// only gives the initialiser something to return.
const bool kShotSceneRegistered = [] {
    World::RegisterScene("RunShotTest", [] {
        auto* ui = GameObject::Create("UI Root");
        ui->AddComponent<UIManager>();
        GameObject::Create("StartButton", GameObject::Create("Tutorial_Jump", ui));
        content::run::BuildRunBackground(nullptr);
        content::run::BuildRunCamera(nullptr);
        GameObject::Create("Starter")->AddComponent<TestGameStarter>();
    });
    return true;
}();

class RunScreenshots : public ::testing::Test {
protected:
    // A fresh store per test keeps the preferences set below out of other tests.
    engine::ScopedPreferenceStore store_{std::make_shared<engine::PreferenceStore>()};
    void TearDown() override {
        // The world is cleared while the device is still set, and only then does the render system
        // let go of the device.
        World::Get().Reset();
        engine::RenderSystem::Get().SetDevice(nullptr);
    }
    bool release = false;  // a tap's release is due on the next frame
    // Runs frames with the bot choosing the taps, or with no new taps when bot is null.
    void Step(RunBot* bot, int frames) {
        for (int i = 0; i < frames; ++i) {
            // A due release goes first and the bot is not asked in that frame, so each press lasts
            // one frame. The flag outlives the call: a press in the last frame of one Step is
            // released in the first frame of the next, even without a bot.
            if (release) {
                engine::Input::Queue({engine::InputEvent::Type::Up, 0, {360, 900}, {}});
                release = false;
            } else if (bot && bot->Decide()) {
                engine::Input::Queue({engine::InputEvent::Type::Down, 0, {360, 900}, {}});
                release = true;
            }
            engine::Input::BeginFrame();
            World::Get().Step();
        }
    }
    // Renders the main camera and writes the picture; false when nothing could be drawn.
    bool Shot(const std::string& name) {
        auto* camera = engine::Camera::Main();
        if (!camera) return false;
        auto target = std::make_shared<engine::RenderTexture>("shot", 720, 1280);
        camera->SetTargetTexture(target);
        bool ok = engine::RenderSystem::Get().RenderCamera(*camera);
        // The camera gets its normal target back before the result is looked at, so a failed
        // render does not leave it drawing into the picture.
        camera->SetTargetTexture(nullptr);
        if (!ok) return false;
        std::filesystem::create_directories(std::string(CC_BINARY_DIR) + "/run_screens");
        const auto& image = target->GetImage();
        // Something other than the clear colour: the sky gradient, blocks and the character.
        int distinct = 0;
        // The corner pixel is the reference, and the count is of samples that differ from it, not
        // of different colours. Steps of 37 and 29 over 720 x 1280 give 35 * 25 = 875 samples, of
        // which more than 50 must differ.
        auto first = image.GetPixel(0, 0);
        for (int y = 0; y < image.Height(); y += 37) {
            for (int x = 0; x < image.Width(); x += 29) {
                auto c = image.GetPixel(x, y);
                distinct +=
                    std::abs(c.r - first.r) + std::abs(c.g - first.g) + std::abs(c.b - first.b) >
                    0.1f;
            }
        }
        // A failed expectation does not end the function, so the picture is still saved and can be
        // looked at.
        EXPECT_GT(distinct, 50) << name;
        return image.SavePng(std::string(CC_BINARY_DIR) + "/run_screens/" + name + ".png");
    }
};

TEST_F(RunScreenshots, StartMidRunFeverAndFall) {
    std::string error;
    std::shared_ptr<engine::IGraphicsDevice> device =
        engine::sdl::CreateHeadlessScreen(nullptr, &error);
    // Machines that cannot create the renderer skip the test instead of failing it.
    if (!device) GTEST_SKIP() << "no software renderer: " << error;
    engine::RenderSystem::Get().SetDevice(device);
    engine::Random::InitState(3);
    // With the tutorial marked as seen, the run goes straight to the saucer.
    engine::PlayerPrefs::SetInt("ShowTutorial", 1);
    engine::PlayerPrefs::SetInt("InGameCharacterType", int(ELobyCharacterType::Cat_03));
    ASSERT_TRUE(World::Get().LoadSceneImmediate("RunShotTest"));
    Step(nullptr, 2);
    EXPECT_TRUE(Shot("01_waiting_on_saucer"));
    auto* p = Player::Instance();
    p->EventStartJump();
    Step(nullptr, 40);
    EXPECT_TRUE(Shot("02_riding_saucer"));
    RunBot bot(RunBot::Skill::Good, 5);
    // Waits at most 1200 frames, 20 seconds at 60 per second. If no fever comes the loop just
    // ends, and the next picture shows whatever state the run is in.
    for (int i = 0; i < 60 * 20 && p->ePlayerState != Player::State::STATE_FEVER; ++i)
        Step(&bot, 1);
    EXPECT_TRUE(Shot("03_fever_start"));
    Step(&bot, 40);
    EXPECT_TRUE(Shot("04_fever"));
    Step(&bot, 60 * 25);
    EXPECT_TRUE(Shot("05_mid_run"));
    // Without the bot nobody taps, which lets the character fall; the wait is capped at 3600
    // frames.
    for (int i = 0; i < 60 * 60 && p->ePlayerState != Player::State::STATE_GAMEOVER; ++i)
        Step(nullptr, 1);
    Step(nullptr, 27);
    EXPECT_TRUE(Shot("06_death"));
}

}  // namespace
