// Watching a run: the retry screen's "Watch replay" and the lobby's run history open the viewer,
// which plays the run scene from the replay's inputs to the run's own end, at x1, x2 or x4 and
// through pauses, and writes nothing the player keeps: the preference store and the runs folder
// are byte for byte as they were. Back and Escape return where the viewer was opened from; a
// replay it cannot play says so instead.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/autoplay/AutoplayDriver.h"
#include "content/kit/Notice.h"
#include "content/replay/Watch.h"
#include "data/HeightFormat.h"
#include "lobby/RunHistory.h"
#include "online/GPGSIds.h"
#include "online/GPGSMng.h"
#include "platform/OnlineSettings.h"
#include "platform/gameservices/LocalGameServices.h"
#include "replay/BuildId.h"
#include "replay/ReplayStore.h"
#include "replay/ReplayViewer.h"
#include "replay/Replays.h"
#include "scenarios/RunSceneFixture.h"
#include "scenarios/TestFolder.h"
#include "ui/Localization.h"

namespace fs = std::filesystem;
using content::autoplay::AutoplayDriver;
using replay::ReplayViewer;
using Bytes = std::map<std::string, std::string>;

namespace {

class ReplayViewerTest : public RunScene {
protected:
    void SetUp() override {
        RunScene::SetUp();
        folder = TestFolder("replay-viewer-");
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The player's own store, on disk as in the game.
        store.emplace(std::make_shared<engine::PreferenceStore>(folder / "prefs.sqlite"));
        RunInput::Reset();
        replay::Replays::Install(folder / "runs");
    }
    void TearDown() override {
        RunScene::TearDown();
        replay::Replays::Uninstall();
        RunInput::Reset();
        store.reset();
        fs::remove_all(folder);
    }

    // A game loop's tick: as many run frames as the viewer's speed asks, or a held frame.
    void Tick(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) engine::World::Get().Tick();
    }
    void PressAndTick(const std::string& name) {
        engine::Input::Queue({engine::InputEvent::Type::PressNamed, 0, {}, name});
        Tick(3);
    }
    void Escape() {
        engine::Input::Queue({engine::InputEvent::Type::KeyDown, 0, {}, "escape"});
        Tick();
        engine::Input::Queue({engine::InputEvent::Type::KeyUp, 0, {}, "escape"});
        Tick();
    }

    // A run played by the autoplay driver to the retry screen.
    void PlayARun(uint32_t driverSeed = 7) {
        engine::PlayerPrefs::SetInt("ShowTutorial", 1);
        AutoplayDriver driver(driverSeed, AutoplayDriver::Novice());
        Load();
        for (int f = 0; f < 60 * 60 * 3 && !replay::Replays::LastFinished(); ++f) {
            driver.Tick(f);
            Step();
        }
        ASSERT_TRUE(replay::Replays::LastFinished()) << "the run did not end";
        Step(60);  // the retry screen rises
        ASSERT_TRUE(Shown(ui()->RetryObj));
    }

    // Every file the player keeps, byte for byte (by size and digest, to read in a failure).
    // SQLite's shared-memory index is no data: any reader rewrites it.
    Bytes Kept() const {
        Bytes out;
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            if (!e.is_regular_file() || e.path().string().ends_with("-shm")) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::string bytes(std::istreambuf_iterator<char>(in), {});
            out[fs::relative(e.path(), folder).string()] =
                std::to_string(bytes.size()) + " bytes, " +
                std::to_string(std::hash<std::string>{}(bytes));
        }
        return out;
    }

    // Ticks until the watched run is over.
    void WatchToTheEnd(int maxTicks = 60 * 60 * 3) {
        for (int i = 0; i < maxTicks && !(viewer() && viewer()->Finished()); ++i) Tick();
        ASSERT_TRUE(viewer() && viewer()->Finished()) << "the watched run did not end";
    }

    ReplayViewer* viewer() const { return ReplayViewer::Instance(); }
    const std::string& Scene() const { return engine::World::Get().ActiveSceneName(); }

    fs::path folder;
    std::optional<engine::ScopedPreferenceStore> store;
};

TEST_F(ReplayViewerTest, WatchReplayPlaysTheRunToItsOwnEndAndBackShowsItsResultAgain) {
    PlayARun();
    if (HasFatalFailure()) return;
    const replay::Summary played = replay::Replays::LastFinished()->replay.summary;
    // Pickups are stored as they happen: a watched run must store none of them.
    ASSERT_GT(played.coins + played.macarons, 0);
    const std::string height = LabelText(ui()->RetryUICurrentScore.Get());
    const Bytes before = Kept();

    PressAndTick("Btn_WatchReplay");
    ASSERT_EQ(Scene(), ReplayViewer::kScene);
    ASSERT_NE(viewer(), nullptr);
    EXPECT_TRUE(RunInput::Playing());
    WatchToTheEnd();
    if (HasFatalFailure()) return;
    // The same run, bit for bit: the simulation ends in the state the played run ended in.
    EXPECT_EQ(viewer()->Result().summary, played);
    EXPECT_TRUE(viewer()->PlayedAsRecorded());
    Tick(60);
    EXPECT_TRUE(Shown("ReplayEnd"));
    // Nothing kept has changed, and a kill now would find it so.
    EXPECT_EQ(Kept(), before);
    engine::PreferenceStore afterKill(folder / "prefs.sqlite");
    EXPECT_EQ(afterKill.All(), store->Store().All());

    PressAndTick("Btn_ReplayEndBack");
    Tick(30);
    ASSERT_EQ(Scene(), "SampleScene");
    EXPECT_FALSE(RunInput::Playing());
    EXPECT_FALSE(RunInput::RunActive()) << "coming back begins no run";
    ASSERT_TRUE(Shown(ui()->RetryObj));
    EXPECT_EQ(LabelText(ui()->RetryUICurrentScore.Get()), height);
    EXPECT_EQ(&engine::PlayerPrefs::Store(), &store->Store());
    EXPECT_EQ(engine::PreferenceStore(folder / "prefs.sqlite").All(), afterKill.All());
    // No run was recorded by watching.
    EXPECT_EQ(replay::Replays::List().size(), 1u);
    // And the retry screen works as after any run.
    Press("Btn_Retry");
    Step(2);
    EXPECT_TRUE(RunInput::RunActive());
}

// At x4, paused and resumed along the way, and at x2: the same end, nothing written.
TEST_F(ReplayViewerTest, FastAndPausedTheWatchedRunEndsTheSameAndWritesNothing) {
    PlayARun(11);
    if (HasFatalFailure()) return;
    const replay::Summary played = replay::Replays::LastFinished()->replay.summary;
    const Bytes before = Kept();
    PressAndTick("Btn_WatchReplay");
    ASSERT_NE(viewer(), nullptr);
    PressAndTick("Btn_ReplaySpeed4");
    EXPECT_EQ(viewer()->Speed(), 4);
    EXPECT_EQ(engine::World::Get().TickFrames(), 4);
    Tick(100);
    int64_t frame = RunInput::RunFrame();
    EXPECT_GE(frame, 400 - 20);
    PressAndTick("Btn_ReplayPause");
    ASSERT_TRUE(viewer()->Paused());
    frame = RunInput::RunFrame();
    const engine::Vector3 at = player()->transform().Position();
    Tick(120);
    EXPECT_EQ(RunInput::RunFrame(), frame) << "paused, the run stands still";
    EXPECT_EQ(player()->transform().Position(), at);
    EXPECT_TRUE(Shown("Btn_ReplayResume"));
    PressAndTick("Btn_ReplayResume");
    EXPECT_FALSE(viewer()->Paused());
    PressAndTick("Btn_ReplaySpeed2");
    EXPECT_EQ(engine::World::Get().TickFrames(), 2);
    WatchToTheEnd();
    if (HasFatalFailure()) return;
    EXPECT_EQ(viewer()->Result().summary, played);
    EXPECT_EQ(Kept(), before);
}

TEST_F(ReplayViewerTest, EscapeLeavesAPausedViewerToWhereItWasOpenedFrom) {
    PlayARun();
    if (HasFatalFailure()) return;
    const Bytes before = Kept();
    PressAndTick("Btn_WatchReplay");
    ASSERT_NE(viewer(), nullptr);
    Tick(200);
    PressAndTick("Btn_ReplayPause");
    Escape();
    Tick(5);
    EXPECT_EQ(Scene(), "SampleScene");
    EXPECT_EQ(viewer(), nullptr);
    EXPECT_EQ(engine::World::Get().TickFrames(), 1);
    EXPECT_TRUE(Shown(ui()->RetryObj));
    EXPECT_EQ(&engine::PlayerPrefs::Store(), &store->Store());
    EXPECT_EQ(Kept(), before);
    EXPECT_EQ(engine::PreferenceStore(folder / "prefs.sqlite").All(), store->Store().All());
}

// A watched run passes the same heights again: it reports no achievement (its run did).
TEST_F(ReplayViewerTest, AWatchedRunReportsNoAchievement) {
    using platform::gameservices::IGameServices;
    using platform::gameservices::LocalGameServices;
    auto signedIn = [] {
        auto services = std::make_shared<LocalGameServices>(LocalGameServices::Options{});
        IGameServices::Activate(services);
        services->Authenticate(nullptr);
        services->Update();
        return services;
    };
    // The game's own achievement ids (the settings file's).
    const platform::OnlineSettings before = platform::OnlineSettings::Current();
    std::vector<std::string> problems;
    platform::OnlineSettings::Install(platform::OnlineSettings::FromFile(
        fs::path(CC_SOURCE_DIR) / "config/comboclimb.toml", &problems));
    ASSERT_FALSE(GPGSIds::achievement_100_meter().empty());
    auto played = signedIn();
    engine::PlayerPrefs::SetInt("IsSenior", 1);
    engine::PlayerPrefs::SetInt("ShowTutorial", 1);
    AutoplayDriver driver(7, AutoplayDriver::Skilled());
    Load();
    for (int f = 0; f < 60 * 60 * 4 && !replay::Replays::LastFinished(); ++f) {
        driver.Tick(f);
        Step();
    }
    ASSERT_TRUE(replay::Replays::LastFinished());
    ASSERT_GT(replay::Replays::LastFinished()->replay.summary.height, 110);
    Step(30);
    EXPECT_EQ(played->AchievementProgress(GPGSIds::achievement_100_meter()), 100.0);

    auto watched = signedIn();
    PressAndTick("Btn_WatchReplay");
    ASSERT_NE(viewer(), nullptr);
    viewer()->SetSpeed(4);
    WatchToTheEnd();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(viewer()->PlayedAsRecorded());
    Tick(30);
    EXPECT_EQ(watched->AchievementProgress(GPGSIds::achievement_100_meter()), 0.0);
    PressAndTick("Btn_ReplayEndBack");
    EXPECT_FALSE(GPGSMng::GetInstance().ReportsHeld());
    IGameServices::Activate(nullptr);
    platform::OnlineSettings::Install(before);
}

// The game quit while a run is watched (the window closed): what the watched run's objects
// store on their way out stays in the viewer's store.
TEST_F(ReplayViewerTest, QuittingWhileWatchingLeavesThePlayersStoreAsItWas) {
    PlayARun();
    if (HasFatalFailure()) return;
    PressAndTick("Btn_WatchReplay");
    ASSERT_NE(viewer(), nullptr);
    Tick(240);  // on its way up: its best height is still the one it began with
    const auto before = store->Store().All();
    engine::World::Get().Reset();
    EXPECT_EQ(&engine::PlayerPrefs::Store(), &store->Store());
    EXPECT_EQ(store->Store().All(), before);
    EXPECT_FALSE(store->Store().HasPendingChanges());
    EXPECT_FALSE(RunInput::Playing());
}

// The lobby's history: newest first, the best marked, Back closes it; a row opens the viewer and
// back returns to the lobby.
TEST_F(ReplayViewerTest, TheHistoryListsRunsNewestFirstWithTheBestMarkedAndOpensThem) {
    PlayARun(7);
    if (HasFatalFailure()) return;
    for (int run = 0; run < 2; ++run) {
        size_t finished = replay::Replays::List().size();
        Press("Btn_Retry");
        AutoplayDriver driver(20 + run, AutoplayDriver::Novice());
        for (int f = 0; f < 60 * 60 * 3 && replay::Replays::List().size() == finished; ++f) {
            driver.Tick(f);
            Step();
        }
        Step(60);
    }
    auto stored = replay::Replays::List();
    ASSERT_EQ(stored.size(), 3u);
    // And an older one, recorded by another version of the game.
    replay::Replay older = replay::Replays::LastFinished()->replay;
    older.build = "1-0000000000000000";
    older.start.startedAt -= 3600;
    older.summary.height = 0.5f;
    ASSERT_TRUE(replay::ReplayStore(folder / "runs").Keep(older));
    Press("Btn_Lobby");
    Step(5);
    ASSERT_EQ(Scene(), "Loby");
    RunHistory* history = RunHistory::InstanceIfExists();
    ASSERT_NE(history, nullptr);
    history->Open();
    Step(30);
    ASSERT_EQ(history->Entries().size(), 4u);
    int bestRow = -1;
    for (int i = 0; i < 3; ++i) {
        const auto& e = history->Entries()[size_t(i)];
        if (i > 0) {
            EXPECT_GE(history->Entries()[size_t(i - 1)].start.startedAt, e.start.startedAt);
        }
        const RunHistory::Row& row = history->rows[size_t(i)];
        EXPECT_TRUE(row.root && row.root->ActiveInHierarchy());
        EXPECT_EQ(row.height->Text(), HeightFormat::Text(e.summary.height));
        EXPECT_EQ(row.best->ActiveSelf(), e.best);
        if (e.best) bestRow = i;
    }
    ASSERT_GE(bestRow, 0);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(history->rows[size_t(i)].otherVersion->ActiveSelf());
    // The other version's run is listed last (oldest), marked, and says why it does not play.
    EXPECT_TRUE(history->rows[3].otherVersion->ActiveSelf());
    EXPECT_FALSE(history->rows[4].root->ActiveSelf());
    history->Watch(3);
    Tick(2);
    EXPECT_EQ(Scene(), "Loby");
    ASSERT_NE(content::kit::Notice::Current(), nullptr);
    EXPECT_EQ(content::kit::Notice::Current()->Body(), ui::Localization::Get("Replay_OtherBuild"));
    content::kit::Notice::Current()->Close();
    Tick(30);
    // Back closes it, and the lobby stays.
    Escape();
    Tick(30);
    EXPECT_FALSE(history->popup->ActiveSelf());
    EXPECT_EQ(Scene(), "Loby");
    history->Open();
    Tick(30);
    // The oldest run began with no best height: watched, it must not lower the player's.
    const replay::Summary best = history->Entries()[2].summary;
    history->Watch(2);
    Tick(3);
    ASSERT_EQ(Scene(), ReplayViewer::kScene);
    ASSERT_NE(viewer(), nullptr);
    EXPECT_EQ(viewer()->CameFrom(), ReplayViewer::From::Lobby);
    EXPECT_EQ(viewer()->Watched().summary, best);
    // The player's store was committed as the viewer opened; watching adds nothing to it.
    const Bytes before = Kept();
    WatchToTheEnd();
    if (HasFatalFailure()) return;
    EXPECT_EQ(viewer()->Result().summary, best);
    EXPECT_EQ(Kept(), before);
    Escape();
    Tick(3);
    EXPECT_EQ(Scene(), "Loby");
}

// A file of another format version, a damaged one, one of another build: a notice, and the
// screen stays where it was.
TEST_F(ReplayViewerTest, AReplayItCannotPlaySaysSoInsteadOfPlaying) {
    replay::Replay r;
    r.build = replay::BuildId();
    r.summary = {600, 3.5f, 0, 0, 42, RunInput::End::GameOver};
    std::vector<uint8_t> good = replay::Encode(r);
    std::vector<uint8_t> otherVersion = good;
    otherVersion[4] = replay::kFormatVersion + 1;
    std::vector<uint8_t> damaged = good;
    damaged[damaged.size() / 2] ^= 0x5A;
    r.build = "1-0000000000000000";
    std::vector<uint8_t> otherBuild = replay::Encode(r);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        ReplayViewer::Refusal refusal;
        const char* term;
    };
    const Case cases[] = {
        {"another format version", otherVersion, ReplayViewer::Refusal::OtherVersion,
         "Replay_OtherVersion"},
        {"a damaged file", damaged, ReplayViewer::Refusal::Damaged, "Replay_Damaged"},
        {"a cut file",
         {good.begin(), good.begin() + 20},
         ReplayViewer::Refusal::Damaged,
         "Replay_Damaged"},
        {"no bytes", {}, ReplayViewer::Refusal::Damaged, "Replay_Damaged"},
        {"another build", otherBuild, ReplayViewer::Refusal::OtherBuild, "Replay_OtherBuild"},
    };
    ui::Localization::SetLanguage("English");
    PlayARun();
    if (HasFatalFailure()) return;
    const Bytes before = Kept();
    for (const Case& c : cases) {
        EXPECT_EQ(ReplayViewer::Check(c.bytes), c.refusal) << c.what;
        EXPECT_FALSE(content::replay::Watch(c.bytes, ReplayViewer::From::RunResult)) << c.what;
        Step(2);
        EXPECT_EQ(Scene(), "SampleScene") << c.what;
        content::kit::Notice* notice = content::kit::Notice::Current();
        ASSERT_NE(notice, nullptr) << c.what;
        EXPECT_EQ(notice->Body(), ui::Localization::Get(c.term)) << c.what;
        notice->Close();
        Step(30);
    }
    EXPECT_TRUE(Shown(ui()->RetryObj));
    EXPECT_EQ(Kept(), before);
}

}  // namespace
