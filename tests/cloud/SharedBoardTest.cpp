// Runs on the save server's shared boards, end to end: the game plays a run on a ticket, hands
// it in, the server plays it again with the game's own program, and another device sees the
// height the server computed. A forged run changes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "CloudDevice.h"
#include "ServerHarness.h"
#include "TestSupport.h"
#include "content/autoplay/AutoplayDriver.h"
#include "data/HeightFormat.h"
#include "data/Util.h"
#include "engine/Input.h"
#include "lobby/BoardSync.h"
#include "lobby/LobbySceneFixture.h"
#include "online/BoardServer.h"
#include "online/GPGSMng.h"
#include "platform/OnlineSettings.h"
#include "platform/gameservices/LocalGameServices.h"
#include "replay/Replays.h"

namespace {

using platform::gameservices::IGameServices;
using platform::gameservices::LocalGameServices;
using server::test::ServerProcess;

// A save server whose boards re-play runs with this build's game program.
struct BoardServerProcess : cloud_test::DeviceServer {
    BoardServerProcess() : DeviceServer(&Settings) {}
    static std::string Settings(const server::test::TempDir& dir) {
        std::ofstream(dir.File("daily.secret")) << "the daily secret of this test server\n";
        return std::string("[limits]\nsaves_per_second = 1000.0\nsave_burst = 1000.0\n") +
               "[board]\nverifier = \"" GAME_BINARY "\"\n" + "daily_secret_file = \"" +
               dir.File("daily.secret") + "\"\n" +
               // The sanitizer build reserves more address space than any limit.
               "min_elapsed_ratio = 0\nverifier_memory_mb = 0\n"
               "verifier_seconds = 300\nsubmissions_per_minute = 1000\n";
    }
};

class SharedBoard : public LobbyScene {
protected:
    void SetUp() override {
        LobbyScene::SetUp();
        // A server of its own: what another test put on the boards is not on them.
        boards_ = std::make_unique<BoardServerProcess>();
        std::vector<std::string> problems;
        auto s = platform::OnlineSettings::FromFile(
            std::filesystem::path(CC_SOURCE_DIR) / "config/comboclimb.toml", &problems);
        s.saveServerUrl = Boards().Url();
        s.caFile = Boards().process->CaFile();
        s.identityKeyFile = Boards().keyFile;
        s.connectTimeoutSeconds = 2;
        s.requestTimeoutSeconds = 120;
        platform::OnlineSettings::Install(s);
        replay::Replays::Install({});
        BoardSync::Install(folder.File("board"));
    }
    void TearDown() override {
        LobbyScene::TearDown();
        replay::Replays::Uninstall();
        BoardSync::Install({});
        IGameServices::Activate(nullptr);
    }
    void SignInAs(const std::string& account) { cloud_test::SignInAs(Boards().keyFile, account); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 20000) {
        return cloud_test::StepUntil([this] { Step(); }, done, maxFrames);
    }
    // Plays one run of the run scene to its end, tapping like a first-time player.
    void PlayOneRun() {
        prefs.Store().SetInt("ShowTutorial", 1);
        LoadScene("SampleScene");
        content::autoplay::AutoplayDriver driver(
            7, content::autoplay::AutoplayDriver::RandomTapping());
        // The driver also declines the continue offer; the run is over once the retry screen
        // shows.
        for (int64_t frame = 0; frame < 60 * 60 * 5 && !replay::Replays::LastFinished(); ++frame) {
            driver.Tick(frame);
            Step();
        }
        ASSERT_TRUE(replay::Replays::LastFinished().has_value()) << "the run did not end";
    }
    template <class Call>
    void Await(const std::shared_ptr<Call>& call) {
        ASSERT_TRUE(StepUntil([&] { return call->IsFinished(); }));
    }

    BoardServerProcess& Boards() { return *boards_; }

    std::unique_ptr<BoardServerProcess> boards_;
    server::test::TempDir folder;
};

TEST_F(SharedBoard, ARunPlayedOnOneDeviceShowsOnAnotherWithTheHeightTheServerComputed) {
    SignInAs("board-device-a");
    Load();
    BoardSync* sync = BoardSync::Instance();
    ASSERT_TRUE(StepUntil([&] { return sync->HasTicket(); })) << "no ticket";
    PlayOneRun();
    auto played = replay::Replays::LastFinished();
    ASSERT_TRUE(played.has_value());
    ASSERT_TRUE(StepUntil([&] { return sync->LastVerifiedHeight() > 0 || sync->Failed(); }, 60000));
    ASSERT_FALSE(sync->Failed());
    EXPECT_EQ(sync->Waiting(), 0u);
    EXPECT_DOUBLE_EQ(sync->LastVerifiedHeight(),
                     std::stod(replay::HeightNumber(played->replay.summary.height)));

    // Device B: another player on another folder reads the board.
    SignInAs("board-device-b");
    auto board = BoardServer::GetBoard::Start(BoardServer::kAll, 50, "board-device-b");
    Await(board);
    ASSERT_TRUE(board->Ok()) << board->StatusCode();
    ASSERT_EQ(board->Entries().size(), 1u);
    EXPECT_EQ(board->Entries()[0].rank, 1);
    EXPECT_DOUBLE_EQ(board->Entries()[0].height, sync->LastVerifiedHeight());
    EXPECT_FALSE(board->Entries()[0].me);
    EXPECT_FALSE(board->Me().has_value());

    // Device B forges a run: a real ticket, A's inputs, a summary claiming far more height.
    auto ticket = BoardServer::RunStart::Start("board-device-b", BoardServer::kAll);
    Await(ticket);
    ASSERT_TRUE(ticket->Ok());
    replay::Replay forged = played->replay;
    forged.start.seed = ticket->Seed();
    forged.summary.height = 9999.0f;
    auto submit =
        BoardServer::SubmitRun::Start("board-device-b", ticket->Ticket(), replay::Encode(forged));
    Await(submit);
    EXPECT_FALSE(submit->Ok());
    EXPECT_EQ(BoardServer::OutcomeOf(submit->StatusCode()), BoardServer::Outcome::Refused);
    auto after = BoardServer::GetBoard::Start(BoardServer::kAll, 50, "board-device-b");
    Await(after);
    ASSERT_TRUE(after->Ok());
    ASSERT_EQ(after->Entries().size(), 1u);
    EXPECT_DOUBLE_EQ(after->Entries()[0].height, sync->LastVerifiedHeight());

    // B's lobby: "Ranking" opens the shared board with A's run on it.
    Load();
    ASSERT_TRUE(StepUntil([] { return !ui::UICamera::LockClickEvent; }));
    if (Shown("Lobby_Attendance")) {
        Press("Btn_Attendance_Get");
        Step(20);
        if (Shown("Reward_Coin_Popup")) Press("Btn_Reward_OK");
        Step(20);
    }
    Press("Btn_LeaderBoard");
    ASSERT_TRUE(Shown("Lobby_Board"));
    ASSERT_TRUE(StepUntil([this] { return Shown("BoardRow_0"); }));
    EXPECT_FALSE(Shown("Label_BoardStatus"));
    EXPECT_FALSE(Shown("BoardRow_1"));
    auto* rowHeight = Util::FindChild(Find("BoardRow_0"), "Height");
    ASSERT_NE(rowHeight, nullptr);
    EXPECT_EQ(rowHeight->GetComponent<ui::UILabel>()->Text(),
              HeightFormat::Text(played->replay.summary.height));
}

// A run the server cannot take now stays in the data folder and goes in at a later lobby start,
// even after the game was closed.
TEST_F(SharedBoard, ARunThatCouldNotBeHandedInIsKeptAndHandedInLater) {
    SignInAs("board-device-c");
    Load();
    BoardSync* sync = BoardSync::Instance();
    ASSERT_TRUE(StepUntil([&] { return sync->HasTicket(); }));
    // The server goes away before the run ends.
    auto s = platform::OnlineSettings::Current();
    std::string url = s.saveServerUrl;
    s.saveServerUrl = "https://127.0.0.1:9/";
    s.connectTimeoutSeconds = 1;
    platform::OnlineSettings::Install(s);
    PlayOneRun();
    ASSERT_TRUE(StepUntil([&] { return sync->Waiting() == 1 && !sync->Submitting(); }));
    size_t kept = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.File("board"))) {
        kept += e.path().extension() == ".run";
    }
    EXPECT_EQ(kept, 1u);

    // The game is closed and started again; the server is back.
    engine::World::Get().Reset();
    s.saveServerUrl = url;
    platform::OnlineSettings::Install(s);
    SignInAs("board-device-c");
    Load();
    sync = BoardSync::Instance();
    ASSERT_TRUE(StepUntil([&] { return sync->LastVerifiedHeight() > 0 || sync->Failed(); }, 60000));
    EXPECT_EQ(sync->Waiting(), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(folder.File("board")));
}

}  // namespace
