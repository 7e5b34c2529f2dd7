// The ghost: the raced run's character where it was at the same run frame, a marker with its
// height when it is off the screen, the option that switches the best run's ghost off, and a
// run that plays exactly the same with a ghost as without one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "StoredReplays.h"
#include "content/autoplay/AutoplayDriver.h"
#include "data/HeightFormat.h"
#include "engine/Log.h"
#include "lobby/UIManagerLobby.h"
#include "replay/BuildId.h"
#include "replay/GhostTrack.h"
#include "replay/GhostView.h"
#include "replay/Ghosts.h"
#include "replay/ReplayCheck.h"
#include "replay/ReplayStore.h"
#include "replay/Replays.h"
#include "run/RunInput.h"
#include "run/TestGameStarter.h"
#include "scenarios/RunSceneFixture.h"
#include "scenarios/TestFolder.h"
#include "ui/UITexture.h"

namespace fs = std::filesystem;
using content::autoplay::AutoplayDriver;
using replay::Ghosts;
using replay::GhostTrack;
using replay::Replay;
using replay::TrackSample;

namespace {

// A run of this build that stood still at (x, y) metres on its screen having climbed height
// metres with its column moved down as far, frames long, played by character.
Replay StillRun(float x, float y, float height, int64_t frames = 3000, int character = 7) {
    // Carries this build's id, since a run of another build is refused as a ghost.
    Replay r;
    r.build = replay::BuildId();
    r.start.seed = 99;
    r.start.character = character;
    // Sample i belongs to frame i * kTrackEvery, which is why the tests find a frame's sample by
    // dividing by kTrackEvery.
    for (int64_t f = 0; f < frames; f += replay::kTrackEvery) {
        // The track holds whole centimetres, and the casts cut off the rest: 12.5 m becomes 1250.
        // The last value is the column shift, here equal to the height, so the ghost's place on
        // its column is y + height.
        r.track.push_back(
            {int32_t(x * 100), int32_t(y * 100), int32_t(height * 100), int32_t(height * 100)});
    }
    r.summary = {frames, height, 0, 0, 1, RunInput::End::GameOver};
    return r;
}

}  // namespace

TEST(GhostTrack, PlacesLieOnTheTrackBetweenItsSamplesAndEndWithTheRun) {
    Replay r;
    r.build = replay::BuildId();
    r.start.character = 3;
    // Frames 0, 6, 12, 18; the run's last frame is 20.
    r.track = {{0, 0, 0}, {60, -30, 0}, {120, 90, 120}, {60, 90, 150}};
    // A count, not the last index: frames 0 to 20 belong to the run, and frame 21 is the first
    // without a ghost.
    r.summary.frames = 21;
    std::string reason;
    auto track = GhostTrack::FromReplay(r, reason);
    ASSERT_TRUE(track) << reason;
    EXPECT_EQ(track->Character(), 3);
    struct Case {
        int64_t frame;
        bool there;
        float x, y, height;
        bool facingRight, rising;
    };
    // Between samples the place is interpolated: frame 9 lies halfway from (60, -30) to (120, 90),
    // which gives 0.9 and 0.3 m, and a height of 0.6 m. Facing and rising look ahead to the next
    // sample, so the turn shows at frame 12 already; from the last sample on, the facing stays and
    // rising is false.
    const Case cases[] = {
        {-1, false, 0, 0, 0, false, false},
        {0, true, 0, 0, 0, true, false},
        {3, true, 0.3f, -0.15f, 0, true, false},  // halfway to the next sample
        {6, true, 0.6f, -0.3f, 0, true, true},    // rising towards frame 12
        {9, true, 0.9f, 0.3f, 0.6f, true, true},
        {12, true, 1.2f, 0.9f, 1.2f, false, true},  // turned at the wall: walks left next
        {18, true, 0.6f, 0.9f, 1.5f, false, false},
        {20, true, 0.6f, 0.9f, 1.5f, false, false},  // past the last sample: where it was last
        {21, false, 0, 0, 0, false, false},          // the run is over
    };
    for (const Case& c : cases) {
        auto p = track->At(c.frame);
        // Whether there is a place is checked first, so frames outside the run end here and the
        // values below are read only from a place that exists.
        ASSERT_EQ(p.has_value(), c.there) << c.frame;
        if (!p) continue;
        EXPECT_NEAR(p->x, c.x, 1e-5) << c.frame;
        EXPECT_NEAR(p->y, c.y, 1e-5) << c.frame;
        EXPECT_NEAR(p->height, c.height, 1e-5) << c.frame;
        EXPECT_EQ(p->facingRight, c.facingRight) << c.frame;
        EXPECT_EQ(p->rising, c.rising) << c.frame;
    }
}

TEST(GhostTrack, ARunThatCannotBeRacedIsRefusedWithAReason) {
    const std::vector<uint8_t> good = replay::Encode(StillRun(0, 0, 5));
    // A missing tail and a single flipped bit must both be caught by the checksum, before the
    // contents are believed.
    std::vector<uint8_t> cut(good.begin(), good.end() - 7);
    std::vector<uint8_t> changed = good;
    changed[good.size() / 2] ^= 0x10;
    // This run and the next two are changed before encoding, so their checksums are right and only
    // the check of build, track or format can refuse them.
    Replay other = StillRun(0, 0, 5);
    other.build = "1-0000000000000000";
    Replay trackless = StillRun(0, 0, 5);
    trackless.track.clear();
    Replay first = StillRun(0, 0, 5);
    first.version = 1;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"cut short", cut, "checksum"},
        {"a changed byte", changed, "checksum"},
        {"not a replay", {'h', 'e', 'l', 'l', 'o'}, "signature"},
        {"another build's", replay::Encode(other), "recorded by build 1-0000000000000000"},
        {"without a track", replay::Encode(trackless), "no track"},
        {"of the first format", replay::Encode(first), "format version 1 keeps no column shift"},
    };
    std::string reason;
    // The unchanged bytes must be accepted first; otherwise the refusals below could have a cause
    // common to all of them.
    ASSERT_TRUE(GhostTrack::FromBytes(good, reason)) << reason;
    for (const Case& c : cases) {
        // Cleared so that the reason of the case before cannot satisfy this one.
        reason.clear();
        EXPECT_FALSE(GhostTrack::FromBytes(c.bytes, reason)) << c.what;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
    }
}

// The run scene with every run kept in a runs folder of its own, as the game keeps them.
class GhostScene : public RunScene {
protected:
    // The input, the race and the kept runs are global, so what an earlier test left is cleared
    // first. The folder is emptied before Replays is pointed at it, or an old run could turn up as
    // the best one. The body test below also calls this by hand, once per case.
    void SetUp() override {
        RunScene::SetUp();
        RunInput::Reset();
        Ghosts::ClearRace();
        folder = TestFolder("ghost-");
        fs::remove_all(folder);
        replay::Replays::Install(folder);
        prefs.Store().SetInt("ShowTutorial", 1);
    }
    // Keeping runs is switched off before the folder is deleted, so nothing is still using it by
    // then.
    void TearDown() override {
        replay::Replays::Uninstall();
        RunInput::Reset();
        Ghosts::ClearRace();
        RunScene::TearDown();
        fs::remove_all(folder);
    }

    // Looked up afresh on each call because loading a scene replaces its objects; a pointer kept
    // across a reset would dangle. Null when the world has no view, which Body and Marker pass on.
    replay::GhostView* View() const {
        auto views = engine::World::Get().FindObjectsOfType<replay::GhostView>();
        return views.empty() ? nullptr : views.front();
    }
    engine::GameObject* Body() const { return View() ? View()->body.Get() : nullptr; }
    engine::GameObject* Marker() const { return View() ? View()->marker.Get() : nullptr; }
    bool BodyShown() const { return Body() && Body()->ActiveInHierarchy(); }
    bool MarkerShown() const { return Marker() && Marker()->ActiveInHierarchy(); }
    // Asks for activity in the hierarchy, so a part counts as hidden when the marker around it is
    // hidden.
    bool MarkerPartShown(std::string_view name) const {
        auto* o = Util::FindChild(Marker(), name);
        return o && o->ActiveInHierarchy();
    }
    std::string MarkerText(std::string_view name) const {
        return LabelText(Util::FindChild(Marker(), name));
    }

    // Plays with the autoplay driver (retrying after each run) until runs more have been kept;
    // after every frame, each is called.
    void PlayRuns(size_t runs, AutoplayDriver::Style style, int maxFrames,
                  const std::function<void()>& each = {}) {
        // A new driver for each call, started from driverSeed: a test that wants different taps
        // changes the seed or the style before calling.
        content::autoplay::AutoplayDriver driver(driverSeed, style);
        const size_t target = replay::Replays::List().size() + runs;
        // Loads the scene only if none is running, so a second call carries on where the last run
        // ended and the driver retries from there.
        if (!engine::World::Get().FindObjectOfType<TestGameStarter>()) Load();
        // The end of a run is noticed by the list of kept runs growing, not by the state of the
        // scene; maxFrames bounds the wait for a run that never ends.
        for (int f = 0; f < maxFrames && replay::Replays::List().size() < target; ++f) {
            driver.Tick(f);
            Step();
            // Called after the step, so the callback sees the frame as it has just been played.
            if (each) each();
        }
        ASSERT_EQ(replay::Replays::List().size(), target) << "no end in " << maxFrames << " frames";
    }

    uint32_t driverSeed = 5;
    fs::path folder;
};

TEST_F(GhostScene, AGhostOfTheSameInputsRunsInsideThePlayersCharacter) {
    PlayRuns(1, AutoplayDriver::Beginner(), 60 * 60 * 4);
    // A failed ASSERT inside PlayRuns leaves only PlayRuns, so the test has to stop itself before
    // it uses a run that was not kept.
    if (HasFatalFailure()) return;
    auto run = replay::Replays::LastFinished();
    ASSERT_TRUE(run);
    // The same run again, raced against itself: at every recorded frame the ghost stands where
    // the character stands, on the screen.
    engine::World::Get().Reset();
    // Start values, race and recorded input are all set up before Load, so that the scene starts
    // with them. Resetting the input must come before Play, or it would wipe the recorded events.
    RunInput::Reset();
    replay::ApplyStartValues(run->replay.start);
    ASSERT_TRUE(Ghosts::Race(run->bytes, ""));
    RunInput::Play({run->replay.start.seed, run->replay.events});
    Load();
    int compared = 0;
    Step();  // the run begins at the next frame's start
    ASSERT_TRUE(RunInput::RunActive());
    // The bound allows a few frames more than the recorded run; normally the run ends by itself
    // and stops the loop.
    for (int f = 0; f < run->replay.summary.frames + 10 && RunInput::RunActive(); ++f) {
        Step();
        const int64_t frame = RunInput::RunFrame();
        // The track has samples only at multiples of kTrackEvery, so only there can the character
        // be compared without interpolation.
        if (!RunInput::RunActive() || frame % replay::kTrackEvery != 0) continue;
        const TrackSample& s = run->replay.track[size_t(frame / replay::kTrackEvery)];
        engine::Vector3 at = player()->transform().Position();
        // Fatal, because a character that is off its recorded track means the run was not
        // reproduced, and comparing the ghost with it would say nothing.
        ASSERT_EQ(int32_t(std::lround(at.x * 100)), s.x) << frame;
        if (at.y < -4.5f) continue;  // sinking out of sight at the end
        ASSERT_TRUE(BodyShown()) << frame;
        EXPECT_FALSE(MarkerShown()) << frame;
        engine::Vector3 ghost = Body()->transform().Position();
        // Rounding to centimetres costs up to 0.005 m. The ghost's x carries one rounded value,
        // its y two, the height on the screen and the column shift, hence about twice the
        // tolerance.
        EXPECT_NEAR(ghost.x, at.x, 0.006f) << frame;
        EXPECT_NEAR(ghost.y, at.y, 0.012f) << frame;
        ++compared;
    }
    // Makes sure the loop did compare: it skips many frames and would otherwise pass without a
    // single check.
    EXPECT_GT(compared, 100);
    EXPECT_EQ(View()->Current()->track.Character(), run->replay.start.character);
}

TEST_F(GhostScene, TheNextRunsRaceTheBestRunAtItsPlaceOfTheSameFrame) {
    PlayRuns(2, AutoplayDriver::Beginner(), 60 * 60 * 6);
    if (HasFatalFailure()) return;
    // Taken before the third run, which could itself become the best and is not the one being
    // raced.
    auto best = replay::Replays::Best();
    ASSERT_TRUE(best);
    std::string error;
    auto bytes = replay::ReplayStore::ReadFile(best->file, error);
    ASSERT_TRUE(bytes) << error;
    auto bestRun = replay::Decode(*bytes, error);
    ASSERT_TRUE(bestRun) << error;
    // The third run, another player's taps: the ghost is the best of the two before it.
    driverSeed = 9;
    int onScreen = 0, marked = 0;
    // Reads the ghost against the decoded file after each step of the third run. An ASSERT in here
    // leaves only the callback; the run plays on.
    PlayRuns(1, AutoplayDriver::Novice(), 60 * 60 * 6, [&] {
        const int64_t frame = RunInput::RunFrame();
        if (!RunInput::RunActive() || frame % replay::kTrackEvery != 0) return;
        ASSERT_TRUE(View()->Current());
        EXPECT_EQ(View()->Current()->track.Frames(), bestRun->summary.frames);
        // The frame count is one past the last frame, so at frame == frames the ghost is already
        // gone.
        const bool over = frame >= bestRun->summary.frames;
        if (over) {
            EXPECT_FALSE(BodyShown() || MarkerShown())
                << "the best run ended at frame " << bestRun->summary.frames;
            return;
        }
        const TrackSample& s = bestRun->track[size_t(frame / replay::kTrackEvery)];
        // While the raced run lasts exactly one of the two is shown: never both, never neither.
        EXPECT_NE(BodyShown(), MarkerShown()) << frame;
        if (BodyShown()) {
            ++onScreen;
            engine::Vector3 ghost = Body()->transform().Position();
            EXPECT_NEAR(ghost.x, s.x / 100.0f, 1e-4) << frame;
            // Its place on its column, on the player's column.
            float columnY = s.y / 100.0f + s.shift / 100.0f;
            // Both columns move down as their players climb, so screen heights compare only after
            // the shifts are taken into account. A ghost recorded at y 1 with shift 40 stands at
            // 41 on the column; with the player's shift at 38 it appears at y 3.
            EXPECT_NEAR(ghost.y, columnY - manager()->ColumnShift, 1e-3) << frame;
        } else {
            ++marked;
            EXPECT_EQ(MarkerText("Label_Height"), HeightFormat::Text(s.height / 100.0f)) << frame;
        }
    });
    // Both kinds of frame must have occurred, or one of the branches above was never tested.
    EXPECT_GT(onScreen, 20);
    EXPECT_GT(marked, 0) << "two runs this far apart leave the screen at some point";
}

TEST_F(GhostScene, OffTheScreenTheGhostIsAMarkerWithItsHeightAtThatEdge) {
    struct Case {
        const char* what;
        float ghostHeight;  // its column moved down as far
        float playerShift;  // how far the player's column has moved down
        const char* name;
        bool body, up, down;
    };
    // The ghost's screen height is -1 + ghostHeight - playerShift: -1 and 2 for the first two,
    // which are on the screen; 39 and 11.5 are above it and -31 is below, so these get the marker
    // and its arrow.
    const Case cases[] = {
        {"level with the player", 0, 0, "", true, false, false},
        {"a little higher", 3, 0, "", true, false, false},
        {"40 m higher", 40, 0, "", false, true, false},
        {"30 m lower", 2, 32, "", false, false, true},
        {"a raced player, higher", 12.5f, 0, "Ann", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh scene by calling SetUp and TearDown by hand, besides the calls
        // the test framework makes. Both therefore run twice in a row at the ends of the test and
        // have to bear it.
        SetUp();
        // The race is handed over before the scene starts, since a starting scene is what takes
        // it.
        ASSERT_TRUE(Ghosts::Race(replay::Encode(StillRun(1.0f, -1.0f, c.ghostHeight)), c.name));
        StartRiding();
        // Set before the step, so that the step places the ghost by this shift.
        manager()->ColumnShift = c.playerShift;
        Step();
        ASSERT_TRUE(RunInput::RunActive());
        EXPECT_EQ(BodyShown(), c.body);
        EXPECT_EQ(MarkerShown(), !c.body);
        if (c.body) {
            engine::Vector3 at = Body()->transform().Position();
            EXPECT_NEAR(at.x, 1.0f, 1e-4);
            // Uses the manager's current shift instead of the case's, because the step may have
            // moved the column.
            EXPECT_NEAR(at.y, -1.0f + c.ghostHeight - manager()->ColumnShift, 1e-4);
        } else {
            EXPECT_EQ(MarkerPartShown("Arrow_Up"), c.up);
            EXPECT_EQ(MarkerPartShown("Arrow_Down"), c.down);
            EXPECT_EQ(MarkerText("Label_Height"), HeightFormat::Text(c.ghostHeight));
            // The name label is shown only for a race with a name; an empty one hides it.
            EXPECT_EQ(MarkerPartShown("Label_Name"), *c.name != 0);
            if (*c.name) {
                EXPECT_EQ(MarkerText("Label_Name"), c.name);
            }
            auto* face = Util::FindChild(Marker(), "Face")->GetComponent<ui::UITexture>();
            ASSERT_TRUE(face->MainTexture()) << "the ghost's face";
            EXPECT_GT(face->MainTexture()->Width(), 1) << "drawn";
        }
        TearDown();
    }
}

TEST_F(GhostScene, WithTheOptionOffTheBestRunIsNotRacedButAChosenRaceStillIs) {
    PlayRuns(1, AutoplayDriver::Beginner(), 60 * 60 * 4);
    if (HasFatalFailure()) return;
    // One run is kept by now and would be raced next, so only the option can be the reason that no
    // ghost appears.
    Ghosts::SetEnabled(false);
    EXPECT_EQ(prefs.Store().GetInt("GhostOnOff"), 0);
    int shown = 0;
    PlayRuns(1, AutoplayDriver::Beginner(), 60 * 60 * 4, [&] {
        if (!RunInput::RunActive()) return;
        EXPECT_FALSE(View()->Current());
        // Counts frames with a visible ghost, so a brief flash anywhere in the run is caught as
        // well.
        shown += BodyShown() || MarkerShown();
    });
    EXPECT_EQ(shown, 0);

    engine::World::Get().Reset();
    // The option is still off here: it governs only the best run that is raced by itself, not a
    // race asked for through Race.
    ASSERT_TRUE(Ghosts::Race(replay::Encode(StillRun(0.5f, 0, 0)), "Ann"));
    StartRiding();
    EXPECT_TRUE(BodyShown());
}

TEST_F(GhostScene, ARaceThatCannotBeRunIsLeftOutWithADebugLineAndTheRunGoesOn) {
    engine::LogCapture log;
    std::vector<uint8_t> damaged = replay::Encode(StillRun(0, 0, 3));
    // Changes one byte of the encoded run, which the checksum reports as damage.
    damaged[damaged.size() / 3] ^= 0x5A;
    EXPECT_FALSE(Ghosts::Race(damaged, "Ann"));
    EXPECT_TRUE(log.Contains("Ghost: the run of Ann is not raced: damaged"));
    Replay other = StillRun(0, 0, 3);
    other.build = "1-0123456789abcdef";
    EXPECT_FALSE(Ghosts::Race(replay::Encode(other), "Bob"));
    EXPECT_TRUE(log.Contains("Ghost: the run of Bob is not raced: recorded by build"));
    // The refused races left nothing behind and the runs folder is empty, so the run starts with
    // no ghost at all.
    StartRiding();
    Step(120);
    EXPECT_FALSE(View()->Current());
    EXPECT_FALSE(BodyShown() || MarkerShown());
    EXPECT_EQ(player()->GetState(), Player::State::STATE_ENTER);
}

TEST_F(GhostScene, TheBestRunOfAnotherBuildIsPassedOverForTheBestOfThisOne) {
    std::string error;
    fs::create_directories(folder);
    // At 300 m this is the better run by far and would be picked if the build did not count.
    Replay old = StillRun(0, 0, 300);
    old.build = "1-0123456789abcdef";
    old.start.startedAt = 100;
    Replay mine = StillRun(0.25f, -1, 0, 3000, 11);
    // Only the summary gets the 20 m. The track keeps height and shift 0, so the ghost stays on
    // the screen for the last check.
    mine.summary.height = 20;
    mine.start.startedAt = 200;
    ASSERT_TRUE(replay::ReplayStore::WriteFileAtomically(folder / "old.replay", replay::Encode(old),
                                                         error));
    ASSERT_TRUE(replay::ReplayStore::WriteFileAtomically(folder / "mine.replay",
                                                         replay::Encode(mine), error));
    {
        // The inner block closes the stream, so the text is written out before the scene looks
        // through the folder. The file must be passed over without ending the search.
        std::ofstream junk(folder / "junk.replay");
        junk << "not a replay";
    }
    engine::LogCapture log;
    StartRiding();
    ASSERT_TRUE(View()->Current());
    // Character 11 tells this run from the other build's, which has StillRun's default of 7.
    EXPECT_EQ(View()->Current()->track.Character(), 11);
    EXPECT_TRUE(
        log.Contains("Ghost: old.replay is not shown: recorded by build 1-0123456789abcdef"));
    EXPECT_TRUE(BodyShown());
}

TEST_F(GhostScene, TheOptionSwitchedOffInTheLobbyIsKeptAfterARestart) {
    std::string error;
    fs::create_directories(folder);
    // A run that can be raced and stands on the screen, so a missing ghost below can only come
    // from the option.
    ASSERT_TRUE(replay::ReplayStore::WriteFileAtomically(
        folder / "best.replay", replay::Encode(StillRun(0.25f, -1, 0)), error));
    // Gives a text that matches no expected label when the lobby, the object or its label is
    // missing, so the comparison fails readably instead of dereferencing null.
    auto lobbyLabel = [](std::string_view name) {
        auto* lobby = UIManagerLobby::Instance();
        auto* o = lobby ? lobby->Find(name) : nullptr;
        auto* label = o ? o->GetComponent<ui::UILabel>() : nullptr;
        return label ? label->Text() : std::string("<no label>");
    };
    // If the attendance window is up, its reward is taken and confirmed before the options are
    // opened.
    auto openOptions = [&] {
        if (UIManagerLobby::Instance()->Find("Lobby_Attendance")->ActiveInHierarchy()) {
            Press("Btn_Attendance_Get");
            Press("Btn_Reward_OK");
        }
        Press("Btn_Option");
    };
    Load("Loby");
    openOptions();
    EXPECT_EQ(lobbyLabel("Label_Ghost"), "Ghost: On");
    Press("Btn_Ghost");
    EXPECT_EQ(lobbyLabel("Label_Ghost"), "Ghost: Off");
    EXPECT_EQ(engine::PlayerPrefs::Store().GetInt("GhostOnOff"), 0);

    // After the restart the option can only come from what was stored, not from memory.
    KillAndRestart("SampleScene");
    Step(kCountdownFrames);
    ASSERT_TRUE(RunInput::RunActive());
    EXPECT_FALSE(View()->Current()) << "the best run is not raced with the option off";
    EXPECT_FALSE(BodyShown() || MarkerShown());

    KillAndRestart("Loby");
    openOptions();
    EXPECT_EQ(lobbyLabel("Label_Ghost"), "Ghost: Off");
    // Switching it on again brings the ghost back after another restart, which shows that the
    // stored run could be raced all along.
    Press("Btn_Ghost");
    EXPECT_EQ(lobbyLabel("Label_Ghost"), "Ghost: On");
    KillAndRestart("SampleScene");
    Step(kCountdownFrames);
    ASSERT_TRUE(View()->Current());
    EXPECT_TRUE(BodyShown());
}

namespace {

using stored_replays::kFolder;

// A file that cannot be read is reported here without stopping the test; the caller then gets
// empty bytes.
std::vector<uint8_t> Stored(const std::string& name) {
    std::string error;
    auto bytes = replay::ReplayStore::ReadFile(kFolder / (name + ".replay"), error);
    EXPECT_TRUE(bytes) << name << ": " << error;
    return bytes.value_or(std::vector<uint8_t>{});
}

}  // namespace

TEST(GhostRace, TheSameInputsGiveTheSameHashWithAGhostAsWithout) {
    auto table = stored_replays::Table();
    // The ghost: the long stored run, as if this build had recorded it.
    std::string error;
    auto ghost = replay::Decode(Stored("long-skilled-fevers"), error);
    ASSERT_TRUE(ghost) << error;
    // Build and version are overwritten because a ghost of another build or of the first format is
    // refused; encoding again gives the changed run a valid checksum.
    ghost->build = replay::BuildId();
    ghost->version = replay::kFormatVersion;
    const std::vector<uint8_t> ghostBytes = replay::Encode(*ghost);
    for (const char* name : {"first-run-tutorial", "continued", "paused-and-left",
                             "upgraded-move5-jump1", "character-Cat_03"}) {
        SCOPED_TRACE(name);
        // Checked first because table[name] below would quietly add an empty entry for a missing
        // name.
        ASSERT_TRUE(table.count(name));
        const std::vector<uint8_t> bytes = Stored(name);
        const replay::CheckOptions options{
            .maxFrames = std::nullopt, .anyBuild = true, .effects = true};
        // Runs before the race is handed over, so this check has no ghost to take.
        auto without = replay::CheckReplay(bytes, options);
        engine::LogCapture log;
        ASSERT_TRUE(Ghosts::Race(ghostBytes, "Ann"));
        auto with = replay::CheckReplay(bytes, options);
        EXPECT_TRUE(log.Contains("Ghost: racing Ann")) << "the check's run raced the ghost";
        // Nothing may be left to take: a leftover race would also reach the next stored run's
        // check, the one meant to be without a ghost.
        EXPECT_FALSE(Ghosts::TakeRace()) << "the check's scene took the race";
        EXPECT_TRUE(without.matches) << without.Json();
        EXPECT_TRUE(with.matches) << with.Json();
        // The hash must equal the one in the table as well as that of the run without a ghost; the
        // tracks are compared too, so a difference in the path is seen directly.
        EXPECT_EQ(replay::HashText(with.computed.summary.hash), table[name]);
        EXPECT_EQ(with.computed.summary.hash, without.computed.summary.hash);
        EXPECT_EQ(with.computed.track, without.computed.track);
    }
}
