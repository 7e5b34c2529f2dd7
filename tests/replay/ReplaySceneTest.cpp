// Recording in the real run scene and playing it back: every run replays to its hash (a retry's
// run too), presentation changes nothing, and a file whose inputs or summary were changed does
// not match.
#include <algorithm>
#include <functional>
#include <vector>

#include "ReplaySceneFixture.h"
#include "replay/ReplayCheck.h"

using content::autoplay::AutoplayDriver;
using replay::Replay;
using Command = RunInput::Command;

namespace {

// Records runs in the real scene and plays their encoded form back through CheckReplay. In each
// test Play drives the scene until enough runs have ended, and the recorder puts each ended run
// into finished. ExpectReplaysExactly then encodes such a run and compares the simulation's own
// hash, frame count and number of inputs with the recorded ones. Preferences have to be set before
// Play, because it loads the scene. The last test turns this round and expects a mismatch from
// changed copies.
void ExpectReplaysExactly(const Replay& r, const char* what) {
    auto result = replay::CheckReplay(replay::Encode(r));
    EXPECT_EQ(result.exitCode, 0) << what << ": " << result.reason << " " << result.Json();
    EXPECT_EQ(result.computed.summary.hash, r.summary.hash) << what;
    EXPECT_EQ(result.computed.summary.frames, r.summary.frames) << what;
    EXPECT_EQ(result.computed.events.size(), r.events.size()) << what;
}

}  // namespace

TEST_F(ReplayScene, EveryRunReplaysToItsHashTheRetriedOnesToo) {
    // The first run on the device: its countdown ends in the tutorial card.
    Play(3, AutoplayDriver::Novice(), 60 * 60 * 6);
    // A failed ASSERT inside Play only leaves Play. Without this return the test would go on to
    // index runs that were never recorded.
    if (HasFatalFailure()) return;
    // This test leaves ShowTutorial unset, unlike the others here, so that the first run meets the
    // tutorial and the next ones do not.
    ASSERT_FALSE(finished[0].start.tutorialSeen);
    EXPECT_TRUE(Has(finished[0], Command::FinishTutorial));
    EXPECT_TRUE(finished[1].start.tutorialSeen);
    for (const Replay& r : finished) {
        EXPECT_TRUE(Has(r, Command::Start));
        EXPECT_TRUE(Has(r, Command::Jump));
        EXPECT_EQ(r.summary.end, RunInput::End::GameOver);
        EXPECT_GT(r.summary.height, 0);
    }
    // Different seeds show that a retry draws a new one, so each replay has to carry its own.
    EXPECT_NE(finished[0].start.seed, finished[1].start.seed);
    ExpectReplaysExactly(finished[0], "the scene's first run");
    ExpectReplaysExactly(finished[1], "the run after a retry");
    ExpectReplaysExactly(finished[2], "the run after a second retry");
}

TEST_F(ReplayScene, AContinuedRunReplaysToItsHash) {
    prefs.Store().SetInt("ShowTutorial", 1);
    // Coins in hand, so that the coin button can pay for the continue.
    prefs.Store().SetInt("Coin", 500);
    bool continued = false;
    int offeredAt = -1;
    Play(1, AutoplayDriver::Novice(), 60 * 60 * 4, [&](int f) {
        // Returning false leaves the frame to the driver: before the offer appears, and again once
        // the continue is bought.
        if (continued || !Shown(ui()->ContinueUI)) return false;
        // The offer takes no tap for its first moments.
        if (offeredAt < 0) offeredAt = f;
        // Offered at frame 100, the button is pressed at frame 160. Until then true keeps the
        // driver from acting on the offer itself.
        if (f - offeredAt < 60) return true;
        continued = true;
        Press("Btn_ContinueCoin");
        return true;
    });
    if (HasFatalFailure()) return;
    // The run could also end without an offer, and then the test would prove nothing about
    // continuing.
    ASSERT_TRUE(continued);
    EXPECT_TRUE(Has(finished[0], Command::Continue));
    ExpectReplaysExactly(finished[0], "a continued run");
}

TEST_F(ReplayScene, APausedRunAndOneLeftForTheLobbyReplay) {
    prefs.Store().SetInt("ShowTutorial", 1);
    int pausedAt = -1;
    Play(1, AutoplayDriver::Novice(), 60 * 60 * 2, [&](int f) {
        // The pause waits until the player has started and 400 frames have passed, so there is a
        // run under way to leave. Setting pausedAt makes this happen once.
        if (pausedAt < 0 && player() && player()->bPlayerStart && f > 400) {
            pausedAt = f;
            Press("Btn_Pause");
            return true;
        }
        // Paused at frame 401, the run is left at frame 461.
        if (pausedAt >= 0 && f == pausedAt + 60) {
            Press("Btn_PauseLobby");
            return true;
        }
        // From the pause on the driver sits out, so it cannot press anything on the pause panel.
        return pausedAt >= 0;
    });
    if (HasFatalFailure()) return;
    const Replay& r = finished[0];
    EXPECT_EQ(r.summary.end, RunInput::End::Left);
    EXPECT_TRUE(Has(r, Command::Pause));
    EXPECT_TRUE(Has(r, Command::Leave));
    ExpectReplaysExactly(r, "a run left from the pause panel");
}

TEST_F(ReplayScene, PresentationOnOrOffGivesTheSameRun) {
    prefs.Store().SetInt("ShowTutorial", 1);
    Play(1, AutoplayDriver::Novice(), 60 * 60 * 3);
    if (HasFatalFailure()) return;
    auto bytes = replay::Encode(finished[0]);
    auto on =
        replay::CheckReplay(bytes, {.maxFrames = std::nullopt, .anyBuild = false, .effects = true});
    auto off = replay::CheckReplay(
        bytes, {.maxFrames = std::nullopt, .anyBuild = false, .effects = false});
    EXPECT_EQ(on.exitCode, 0) << on.Json();
    EXPECT_EQ(off.exitCode, 0) << off.Json();
    EXPECT_EQ(on.computed.summary.hash, off.computed.summary.hash);
    // The track is compared as well as the hash, so the two playbacks have to agree along the way
    // and not just in the result.
    EXPECT_EQ(on.computed.track, off.computed.track);
}

TEST_F(ReplayScene, AChangedSummaryOrChangedInputsDoNotMatch) {
    prefs.Store().SetInt("ShowTutorial", 1);
    Play(1, AutoplayDriver::Novice(), 60 * 60 * 3);
    if (HasFatalFailure()) return;
    const Replay good = finished[0];
    struct Case {
        const char* what;
        std::function<void(Replay&)> change;
    };
    // It searches the replay it is handed, so the iterator belongs to the copy being changed and
    // never to good.
    auto firstJump = [](Replay& r) {
        return std::find_if(r.events.begin(), r.events.end(),
                            [](const RunInput::Event& e) { return e.command == Command::Jump; });
    };
    // Each change leaves a file that still decodes and names the right build. That is why code 3,
    // played but not matching, is expected below and not the refusal's code 2.
    const std::vector<Case> cases = {
        {"a higher height", [](Replay& r) { r.summary.height += 10; }},
        {"more coins", [](Replay& r) { r.summary.coins += 5; }},
        {"another hash", [](Replay& r) { r.summary.hash ^= 1; }},
        {"a jump taken out", [&](Replay& r) { r.events.erase(firstJump(r)); }},
        {"a jump moved by a frame", [&](Replay& r) { firstJump(r)->frame += 1; }},
        {"another seed", [](Replay& r) { r.start.seed ^= 0x5555; }},
        {"another upgrade level", [](Replay& r) { r.start.jumpLevel = 5; }},
        {"a longer run", [](Replay& r) { r.summary.frames += 30; }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one change cannot hide behind an earlier one.
        Replay r = good;
        c.change(r);
        auto result = replay::CheckReplay(replay::Encode(r));
        EXPECT_EQ(result.exitCode, 3) << c.what << ": " << result.Json();
        EXPECT_FALSE(result.matches) << c.what;
        // The answer is the simulation's, never the file's.
        if (std::string(c.what) == "a higher height") {
            EXPECT_EQ(result.computed.summary.height, good.summary.height);
        }
    }
}
