// The stored test replays (tests/replays): recorded once, each must give the hash of the table in
// every build (release, sanitizer, clang, arm64 under qemu, the browser's), since a replay is
// checked on whatever machine plays it again. A change to the simulation changes the hashes: then
// record the set again (tests/replays/README.md) and say why in the commit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "ReplaySceneFixture.h"
#include "StoredReplays.h"
#include "data/DataManager.h"
#include "replay/ReplayCheck.h"
#include "replay/ReplayStore.h"

namespace fs = std::filesystem;
using content::autoplay::AutoplayDriver;
using Command = RunInput::Command;

using stored_replays::kFolder;
using stored_replays::Table;

TEST(StoredReplays, EachGivesTheHashOfTheTable) {
    auto table = Table();
    // Table() gives an empty map when hashes.txt cannot be opened, and the loop below would then
    // pass with nothing played. The floor of 30 turns a missing or shortened table into a failure.
    ASSERT_GE(table.size(), 30u) << "tests/replays/hashes.txt lists the stored replays";
    for (const auto& [name, hash] : table) {
        std::string error;
        auto bytes = replay::ReplayStore::ReadFile(kFolder / (name + ".replay"), error);
        // An unreadable replay ends the test here, while the checks below only record a failure
        // and go on, so one run names every replay whose hash has changed.
        ASSERT_TRUE(bytes) << name << ": " << error;
        // Recorded by an earlier build of the same simulation: played all the same.
        auto result = replay::CheckReplay(
            *bytes, {.maxFrames = std::nullopt, .anyBuild = true, .effects = false});
        EXPECT_EQ(replay::HashText(result.computed.summary.hash), hash)
            << name << ": the simulation no longer plays this run as recorded " << result.Json()
            << " (changed on purpose? record the set again: "
            << "tests/replays/README.md)";
        EXPECT_TRUE(result.matches) << name << ": " << result.Json();
    }
}

// What the set is made of. Runs only when asked (CC_RECORD_REPLAYS=<folder>): it writes the
// replays and the table there.
class RecordStoredReplays : public ReplayScene {
protected:
    // The settings of one recorded run. The defaults give a novice with the tutorial behind them
    // and no upgrades, so a recipe names just what differs. Designated initializers must follow
    // the order of the fields here.
    struct Recipe {
        std::string name;
        int character = 0;
        int moveLevel = 0, jumpLevel = 0;
        AutoplayDriver::Style style = AutoplayDriver::Novice();
        bool tutorialSeen = true;
        enum class Then { Nothing, Continue, PauseAndLeave } then = Then::Nothing;
        // 60 * 60 * 5 is 18000 frames, five minutes at 60 frames a second.
        int maxFrames = 60 * 60 * 5;
        uint64_t seed = 1;
    };

    // Plays one recipe from clean preferences, writes its replay and adds its line to the table.
    // It calls SetUp and TearDown itself because a single test records many runs, and each needs a
    // scene of its own.
    void Record(const Recipe& r, const fs::path& folder, std::ofstream& table) {
        SetUp();
        finished.clear();
        // The deletion must come before the values below, or coins and upgrade levels of the
        // recipe before would leak into this run.
        prefs.Store().DeleteAll();
        if (r.tutorialSeen) prefs.Store().SetInt("ShowTutorial", 1);
        prefs.Store().SetInt("Coin", 1000);
        prefs.Store().SetInt("InGameCharacterType", r.character);
        // Both levels are stored under the keys of Cat_01 whatever r.character is. The recipes
        // that set levels leave the character at 0.
        auto stat = ELobyCharacterType::Cat_01;
        prefs.Store().SetInt(DataManager::StateKey(EPlayerState::MoveSpeed, stat), r.moveLevel);
        prefs.Store().SetInt(DataManager::StateKey(EPlayerState::JumpUpSpeed, stat), r.jumpLevel);
        engine::Random::InitState(r.seed);
        seed = uint32_t(r.seed);  // the driver's taps differ too
        int offered = -1, paused = -1;
        bool continued = false, fever = false;
        Play(1, r.style, r.maxFrames, [&](int f) {
            if (player() && player()->GetState() == Player::State::STATE_FEVER) fever = true;
            if (r.then == Recipe::Then::Continue && !continued && Shown(ui()->ContinueUI)) {
                // Keeps the first frame the continue screen was seen on. The button is pressed 60
                // frames later: offered at frame 900, pressed at 960. The continued flag keeps it
                // to one press a run.
                if (offered < 0) offered = f;
                if (f - offered < 60) return true;
                continued = true;
                Press("Btn_ContinueCoin");
                return true;
            }
            if (r.then == Recipe::Then::PauseAndLeave) {
                // Pauses once, at frame 501 at the earliest. Paused at 501, the lobby button
                // follows at 591, and the callback returns true on every frame from the pause on.
                if (paused < 0 && player() && player()->bPlayerStart && f > 500) {
                    paused = f;
                    Press("Btn_Pause");
                    return true;
                }
                if (paused >= 0) {
                    if (f == paused + 90) Press("Btn_PauseLobby");
                    return true;
                }
            }
            return false;
        });
        // Exactly one run must have ended, since finished[0] is read next. A run that left nothing
        // in finished stops here.
        ASSERT_EQ(finished.size(), 1u) << r.name;
        const replay::Replay& run = finished[0];
        if (r.then == Recipe::Then::Continue) {
            // Without this a run that never got the offer would be stored under a name that
            // promises a continue.
            EXPECT_TRUE(Has(run, Command::Continue)) << r.name;
        }
        std::string error;
        ASSERT_TRUE(replay::ReplayStore::WriteFileAtomically(folder / (r.name + ".replay"),
                                                             replay::Encode(run), error));
        // Table() reads only the first two words of a line, so the text after the hash is for
        // people and never reaches the comparison. The name must hold no space for the same
        // reason.
        table << r.name << " " << replay::HashText(run.summary.hash) << "  # " << run.summary.frames
              << " frames, " << replay::HeightNumber(run.summary.height) << " m, "
              << run.events.size() << " inputs" << (fever ? ", fever" : "")
              << (continued ? ", continued" : "") << "\n";
        TearDown();
    }
};

TEST_F(RecordStoredReplays, Record) {
    const char* to = std::getenv("CC_RECORD_REPLAYS");
    if (!to) GTEST_SKIP() << "set CC_RECORD_REPLAYS=<folder> to record the stored replays";
    fs::path folder(to);
    fs::create_directories(folder);
    std::ofstream table(folder / "hashes.txt");
    table << "# Stored test replays and the state hash each must give (StoredReplaysTest).\n";
    std::vector<Recipe> recipes = {
        {.name = "first-run-tutorial", .tutorialSeen = false, .seed = 11},
        {.name = "long-skilled-fevers",
         .style = AutoplayDriver::Skilled(),
         .maxFrames = 60 * 60 * 12,
         .seed = 12},
        {.name = "continued", .then = Recipe::Then::Continue, .seed = 13},
        {.name = "upgraded-move3-jump5", .moveLevel = 3, .jumpLevel = 5, .seed = 14},
        {.name = "upgraded-move5-jump1",
         .moveLevel = 5,
         .jumpLevel = 1,
         .style = AutoplayDriver::Skilled(),
         .seed = 15},
        {.name = "paused-and-left", .then = Recipe::Then::PauseAndLeave, .seed = 16},
        {.name = "beginner", .style = AutoplayDriver::Beginner(), .seed = 17},
    };
    // A name is both the file name and the key in the table, so two equal names would leave one
    // replay. With the seven recipes above, at least 23 characters are needed to reach the 30
    // entries the check asks for.
    for (int c = 0; c < kCharacterCount; ++c) {
        recipes.push_back({.name = "character-" + std::string(ToString(ELobyCharacterType(c))),
                           .character = c,
                           .style = AutoplayDriver::RandomTapping(),
                           .seed = uint64_t(100 + c)});
    }
    for (const Recipe& r : recipes) {
        Record(r, folder, table);
        // A failed ASSERT in Record returns from Record alone, so the loop has to stop itself.
        if (HasFatalFailure()) return;
    }
}
