/*
 * Runs the whole game entry point, app::Run, in-process with made-up command lines, then checks
 * its exit code, output streams, screenshot and stored preferences. A fixture gives each test a
 * fresh temporary folder and builds the argument list, adding a valid settings file unless the
 * test names one. Runs within one test share the data folder, so a second run can show what the
 * first one saved. A run takes its hooks from an app::Game, whose callbacks let a test count
 * frames or push events from inside the loop.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "app/App.h"
#include "engine/PreferenceStore.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace fs = std::filesystem;

namespace {

// A password of the length the saving code keys with (a test value, not the shipped one).
constexpr const char* kPassword = "test-password-25-letters!";

class AppRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id plus test name keep test processes running side by side out of each other's
        // folders; anything left under the same name is cleared before use.
        dir_ = fs::temp_directory_path() /
               ("cc-render-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        engine::World::Get().Reset();
        fs::remove_all(dir_);
    }
    // Arguments go in as program name, data folder, default settings if needed, --headless, then
    // the test's own. Returns the exit code of app::Run.
    int Run(std::vector<std::string> args, bool headless = true, const app::Game& game = {}) {
        std::vector<std::string> all = {"comboclimb", "--data-dir", (dir_ / "data").string()};
        // A settings file of the test's own unless the case names one (the flag is taken once).
        if (std::find(args.begin(), args.end(), "--settings") == args.end()) {
            // The unnamed stream is destroyed at the end of this statement, which flushes and
            // closes the file before app::Run reads it.
            std::ofstream(dir_ / "none.toml")
                << "[app]\n[online]\nprotection_password = \"" << kPassword << "\"\n";
            all.insert(all.end(), {"--settings", (dir_ / "none.toml").string()});
        }
        if (headless) all.push_back("--headless");
        all.insert(all.end(), args.begin(), args.end());
        // These pointers refer to the strings in all, so all must be complete before this loop and
        // stay unchanged until app::Run returns.
        std::vector<const char*> argv;
        for (auto& a : all) argv.push_back(a.c_str());
        return app::Run(int(argv.size()), argv.data(), game);
    }
    fs::path dir_;
};

TEST_F(AppRunTest, HeadlessDemoWritesANonBlankScreenshot) {
    // The shots folder is not created here, so the run has to make it for the picture to exist.
    fs::path png = dir_ / "shots" / "demo.png";
    ASSERT_EQ(Run({"--scene", "Demo", "--frames", "30", "--screenshot", png.string()}), 0);
    ASSERT_TRUE(fs::exists(png));
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loaded surface's pixel format depends on the PNG; converting gives four bytes per pixel,
    // which the uint32_t reads below rely on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 720);
    EXPECT_EQ(s->h, 1280);
    std::set<uint32_t> colours;
    int opaque = 0;
    for (int y = 0; y < s->h; y += 3) {
        for (int x = 0; x < s->w; x += 3) {
            // pitch is in bytes, so it is divided by 4 to step by rows of 32-bit pixels.
            uint32_t p = static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
            colours.insert(p);
            opaque += (p >> 24) == 0xFF;
        }
    }
    SDL_FreeSurface(s);
    EXPECT_GT(colours.size(), 200u);  // sky gradient, blocks, characters and text
    // Counts the sampled points: y = 0, 3, ... 1278 gives 427 rows and x = 0, 3, ... 717 gives 240
    // columns, so every sample must be fully opaque.
    EXPECT_EQ(opaque, (1280 / 3 + 1) * (720 / 3));
}

TEST_F(AppRunTest, FramesStopTheRunAndPrefFlagsAreDumped) {
    testing::internal::CaptureStdout();
    // Name=a=b must split at the first equals sign only, leaving a=b as the value.
    int code = Run({"--scene", "Demo", "--frames", "12", "--pref-int", "Coin=50", "--pref-float",
                    "Volume=0.1", "--pref-text", "Name=a=b", "--prefs-dump"});
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0);
    EXPECT_EQ(engine::Time::FrameCount(), 0);  // the world was reset at the end
    // All of the captured stdout is parsed, so anything printed besides the dump would make this
    // throw.
    auto json = nlohmann::json::parse(out);
    EXPECT_EQ(json["Coin"], 50);
    EXPECT_DOUBLE_EQ(json["Volume"].get<double>(), 0.1);
    EXPECT_EQ(json["Name"], "a=b");
    // The values were committed to the store file.
    testing::internal::CaptureStdout();
    // No --pref-int this time: 50 can only come from the data folder the first run wrote to.
    ASSERT_EQ(Run({"--scene", "Demo", "--frames", "1", "--prefs-dump"}), 0);
    EXPECT_EQ(nlohmann::json::parse(testing::internal::GetCapturedStdout())["Coin"], 50);
}

TEST_F(AppRunTest, AutoplayDriverRunsOncePerFrameOnlyWithTheFlag) {
    std::vector<long long> frames;
    int startups = 0;
    app::Game game;
    game.startup = [&] {
        EXPECT_TRUE(engine::World::HasScene("Demo"));
        EXPECT_TRUE(frames.empty()) << "start-up runs before the first frame";
        ++startups;
    };
    game.autoplay = [&](long long frame) { frames.push_back(frame); };
    // The driver is set but the flag is absent, so it must not be called. That also keeps frames
    // empty for the start-up check in the second run.
    ASSERT_EQ(Run({"--scene", "Demo", "--frames", "3"}, true, game), 0);
    EXPECT_TRUE(frames.empty());
    ASSERT_EQ(Run({"--scene", "Demo", "--frames", "3", "--autoplay"}, true, game), 0);
    EXPECT_EQ(frames, (std::vector<long long>{0, 1, 2}));
    EXPECT_EQ(startups, 2);
}

TEST_F(AppRunTest, AnAutoplayModeIsToldOnceAndTurnsAutoplayOn) {
    std::vector<std::string> modes;
    int frames = 0;
    app::Game game;
    game.autoplay = [&](long long) { ++frames; };
    game.autoplayMode = [&](const std::string& mode) {
        EXPECT_EQ(frames, 0) << "told before the first frame";
        modes.push_back(mode);
    };
    // --autoplay is left out on purpose; two driver calls show that the mode flag alone turns
    // autoplay on.
    ASSERT_EQ(Run({"--scene", "Demo", "--frames", "2", "--autoplay-mode", "lobby"}, true, game), 0);
    EXPECT_EQ(modes, std::vector<std::string>{"lobby"});
    EXPECT_EQ(frames, 2);
    // frames is already 2 here, so a stray mode call would also fail the check inside the
    // callback.
    ASSERT_EQ(Run({"--scene", "Demo", "--frames", "2", "--autoplay"}, true, game), 0);
    EXPECT_EQ(modes.size(), 1u) << "no mode given: the driver keeps its own";
}

// A window (on the dummy video driver) closed by its close button: the run ends cleanly and the
// preference store holds what was written.
TEST_F(AppRunTest, ClosingTheWindowQuitsWithThePreferencesCommitted) {
    app::Game game;
    game.autoplay = [](long long frame) {
        if (frame == 3) {
            engine::PlayerPrefs::SetInt("ClosedAt", int(frame));
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    };
    // Not headless and without --frames, so the quit event pushed on frame 3 is what ends this
    // run.
    ASSERT_EQ(Run({"--scene", "Demo", "--autoplay", "--pref-int", "Coin=7"}, false, game), 0);
    testing::internal::CaptureStdout();
    ASSERT_EQ(Run({"--scene", "Demo", "--frames", "1", "--prefs-dump"}), 0);
    auto json = nlohmann::json::parse(testing::internal::GetCapturedStdout());
    EXPECT_EQ(json["Coin"], 7);
    EXPECT_EQ(json["ClosedAt"], 3);
}

TEST_F(AppRunTest, BadFlagsAndSettingsFailWithExitCode2) {
    std::ofstream(dir_ / "bad.toml") << "[app\nwindow_width = ";
    std::ofstream(dir_ / "bad.script") << "0 jump 1 2\n";
    // The --settings cases replace the fixture's default file, and missing.toml is deliberately
    // never created. --screenshot-frame is given a valid number but no --screenshot beside it.
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "ten"},
        {"--frames", "-3"},
        {"--seed", "-1"},
        {"--no-such-flag"},
        {"--pref-int", "Coin=12.5"},
        {"--pref-float", "=1"},
        {"--scene", "NoSuchScene"},
        {"--settings", (dir_ / "bad.toml").string()},
        {"--settings", (dir_ / "missing.toml").string()},
        {"--input-script", (dir_ / "bad.script").string()},
        {"--screenshot-frame", "3"},
        {"--autoplay-mode", "sideways"},
    };
    for (const auto& args : cases) {
        testing::internal::CaptureStderr();
        // EXPECT rather than ASSERT, so a failing case still reaches the end of its stderr capture
        // and the remaining cases run.
        EXPECT_EQ(Run(args), 2) << args[0];
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("comboclimb: "), std::string::npos) << args[0];
    }
}

// The saving code cannot key with a missing or wrong-length protection password: the game says
// so in one line and does not start (nothing is written to the data folder).
TEST_F(AppRunTest, ABadProtectionPasswordStopsTheStartWithExitCode2) {
    const std::vector<std::string> tables = {
        "[app]\n",                                      // no [online] table at all
        "[online]\nprotection_password = \"\"\n",       // empty
        "[online]\nprotection_password = \"short\"\n",  // too short
        "[online]\nprotection_password = \"" + std::string(kPassword) + "x\"\n",  // 26
    };
    for (const std::string& table : tables) {
        // Opening the stream truncates the file, so each table fully replaces the one before.
        std::ofstream(dir_ / "password.toml") << table;
        testing::internal::CaptureStderr();
        EXPECT_EQ(Run({"--scene", "Demo", "--frames", "1", "--settings",
                       (dir_ / "password.toml").string()}),
                  2)
            << table;
        std::string err = testing::internal::GetCapturedStderr();
        // rfind with position 0 matches only at the very start, so this is a starts-with test.
        EXPECT_EQ(err.rfind("comboclimb: online.protection_password ", 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_FALSE(fs::exists(dir_ / "data" / "prefs.sqlite")) << table;
    }
    // 25 characters, counted as characters: multi-byte ones count once.
    std::ofstream(dir_ / "password.toml")
        << "[online]\nprotection_password = \"\u00e9" << std::string(kPassword).substr(1) << "\"\n";
    // The accented letter replaces the first character and takes two bytes in UTF-8: 25 characters
    // but 26 bytes. A check counting bytes would refuse it, like the 26-character password above.
    EXPECT_EQ(
        Run({"--scene", "Demo", "--frames", "1", "--settings", (dir_ / "password.toml").string()}),
        0);
}

}  // namespace
