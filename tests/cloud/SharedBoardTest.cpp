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
#include "content/kit/Toast.h"
#include "data/HeightFormat.h"
#include "data/Util.h"
#include "engine/Input.h"
#include "lobby/BoardName.h"
#include "lobby/BoardSync.h"
#include "lobby/LobbyBoard.h"
#include "lobby/LobbyDaily.h"
#include "lobby/LobbySceneFixture.h"
#include "lobby/LobbyText.h"
#include "online/BoardServer.h"
#include "online/GPGSMng.h"
#include "platform/OnlineSettings.h"
#include "platform/gameservices/LocalGameServices.h"
#include "replay/GhostView.h"
#include "replay/Ghosts.h"
#include "replay/Replays.h"
#include "run/UIManager.h"
#include "ui/UIInput.h"
#include "ui/UIPanel.h"
#include "ui/UIScrollView.h"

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
        otherDevice_.reset();
        replay::Replays::Uninstall();
        BoardSync::Install({});
        IGameServices::Activate(nullptr);
    }
    void SignInAs(const std::string& account) { cloud_test::SignInAs(Boards().keyFile, account); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 20000) {
        return cloud_test::StepUntil([this] { Step(); }, done, maxFrames);
    }
    // Plays one run of the run scene to its end, tapping like a first-time player.
    // load: start the run scene here (false: it is already loaded, as the daily challenge's
    // Play button does).
    void PlayOneRun(bool load = true) {
        prefs.Store().SetInt("ShowTutorial", 1);
        engine::PlayerPrefs::Store().SetInt("ShowTutorial", 1);
        auto before = replay::Replays::LastFinished();
        auto ended = [&] {
            auto last = replay::Replays::LastFinished();
            return last && (!before || last->bytes != before->bytes);
        };
        if (load) LoadScene("SampleScene");
        content::autoplay::AutoplayDriver driver(
            7, content::autoplay::AutoplayDriver::RandomTapping());
        // The driver also declines the continue offer; the run is over once the retry screen
        // shows.
        for (int64_t frame = 0; frame < 60 * 60 * 5 && !ended(); ++frame) {
            driver.Tick(frame);
            Step();
        }
        ASSERT_TRUE(ended()) << "the run did not end";
    }
    template <class Call>
    void Await(const std::shared_ptr<Call>& call) {
        ASSERT_TRUE(StepUntil([&] { return call->IsFinished(); }));
    }

    BoardServerProcess& Boards() { return *boards_; }

    void DismissAttendance() {
        ASSERT_TRUE(StepUntil([] { return !ui::UICamera::LockClickEvent; }));
        if (!Shown("Lobby_Attendance")) return;
        Press("Btn_Attendance_Get");
        Step(20);
        if (Shown("Reward_Coin_Popup")) Press("Btn_Reward_OK");
        Step(20);
    }
    ui::UIInput* NameField() {
        engine::GameObject* field = Find("Field_Name");
        return field ? field->GetComponent<ui::UIInput>() : nullptr;
    }
    // Plays an input script on the scene, frame by frame, as a player's typing would arrive.
    void Play(const std::string& text) {
        std::string error;
        auto script = engine::InputScript::Parse(text, &error);
        ASSERT_TRUE(script) << error;
        for (int64_t frame = 0; frame <= script->LastFrame() + 1; ++frame) {
            script->Feed(frame);
            Step();
        }
    }
    // Types a new name into the focused field: the offered one wiped, the new one typed, Return.
    void TypeName(size_t wipe, const std::string& name) {
        std::string script = "0 key end\n";
        for (size_t i = 0; i < wipe; ++i) script += std::to_string(2 + 2 * i) + " key backspace\n";
        int64_t next = 2 + 2 * int64_t(wipe);
        if (!name.empty()) script += std::to_string(next) + " text " + name + "\n";
        script += std::to_string(next + 2) + " key return\n";
        Play(script);
    }
    // The board row showing that name (null when none).
    engine::GameObject* RowOf(const std::string& name) {
        for (int i = 0; i < LobbyBoard::kRows; ++i) {
            engine::GameObject* row = Find("BoardRow_" + std::to_string(i));
            if (!row || !row->ActiveInHierarchy()) continue;
            if (TextOf(row, "Name") == name) return row;
        }
        return nullptr;
    }
    static std::string TextOf(engine::GameObject* parent, const char* child) {
        engine::GameObject* o = Util::FindChild(parent, child);
        auto* l = o ? o->GetComponent<ui::UILabel>() : nullptr;
        return l ? l->Text() : "<none>";
    }
    // Another device: the game ends here and starts on a data folder of its own, signed in to
    // another account.
    void SwitchDevice(const std::string& account, const std::string& dataFolder) {
        engine::World::Get().Reset();
        otherDevice_.reset();
        otherDevice_.emplace(std::make_shared<engine::PreferenceStore>());
        replay::Replays::Uninstall();
        replay::Replays::Install({});
        BoardSync::Install(dataFolder);
        SignInAs(account);
    }
    std::optional<engine::ScopedPreferenceStore> otherDevice_;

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
    DismissAttendance();
    Press("Btn_LeaderBoard");
    // First the name: the platform's display name is offered and one tap keeps it.
    ASSERT_TRUE(Shown("Lobby_Name"));
    EXPECT_EQ(NameField()->Value(), "Player ce-b");
    Press("Btn_Name_OK");
    ASSERT_TRUE(StepUntil([this] { return Shown("Lobby_Board"); }));
    EXPECT_FALSE(Shown("Lobby_Name"));
    EXPECT_EQ(BoardName::Saved(), "Player ce-b");
    ASSERT_TRUE(StepUntil([this] { return Shown("BoardRow_0"); }));
    EXPECT_FALSE(Shown("Label_BoardStatus"));
    EXPECT_FALSE(Shown("BoardRow_1"));
    auto* rowHeight = Util::FindChild(Find("BoardRow_0"), "Height");
    ASSERT_NE(rowHeight, nullptr);
    EXPECT_EQ(rowHeight->GetComponent<ui::UILabel>()->Text(),
              HeightFormat::Text(played->replay.summary.height));
}

// Two devices, two data folders, two accounts: each player names itself in the game's prompt
// (typed by an input script), plays a run in the run scene, and the board on the other device
// shows both runs with the heights the server computed by playing them, the names as typed, its
// own player's row marked.
TEST_F(SharedBoard, RunsPlayedOnTwoDevicesShowOnEachBoardWithTheVerifiedHeightsAndTheTypedNames) {
    // Device A asks for the board: the name comes first.
    SignInAs("board-device-a");
    Load();
    DismissAttendance();
    Press("Btn_LeaderBoard");
    ASSERT_TRUE(Shown("Lobby_Name"));
    EXPECT_FALSE(Shown("Lobby_Board"));
    ASSERT_NE(NameField(), nullptr);
    EXPECT_EQ(NameField()->Value(), "Player ce-a");
    EXPECT_TRUE(NameField()->IsSelected());
    EXPECT_TRUE(engine::Input::TextInputActive());
    // Not a name the server would take: said at once, nothing sent.
    TypeName(11, "");
    EXPECT_TRUE(Shown("Lobby_Name"));
    EXPECT_EQ(LabelText("Label_Name_Status"), ui::Localization::Get("Board_Name_Empty"));
    TypeName(0, "Ann Ô ");  // a space at the end is not part of the name
    ASSERT_TRUE(StepUntil([this] { return Shown("Lobby_Board"); }));
    EXPECT_FALSE(engine::Input::TextInputActive());
    EXPECT_EQ(BoardName::Saved(), "Ann Ô");
    Press("Btn_Board_Close");
    BoardSync* sync = BoardSync::Instance();
    ASSERT_TRUE(StepUntil([&] { return sync->HasTicket(); }));
    PlayOneRun();
    ASSERT_TRUE(StepUntil([&] { return sync->LastVerifiedHeight() > 0 || sync->Failed(); }, 60000));
    ASSERT_FALSE(sync->Failed());
    double heightA = sync->LastVerifiedHeight();

    // Device B: another folder, another account; its name is set in the options.
    SwitchDevice("board-device-b", folder.File("device-b"));
    Load();
    DismissAttendance();
    EXPECT_EQ(BoardName::Saved(), "");
    Press("Btn_Option");
    ASSERT_TRUE(Shown("Btn_BoardName"));
    EXPECT_EQ(TextOf(Find("Btn_BoardName"), "Label_Name"),
              ui::Localization::Get("Board_Name_None"));
    Press("Btn_BoardName");
    ASSERT_TRUE(Shown("Lobby_Name"));
    TypeName(11, "Bob");
    ASSERT_TRUE(StepUntil([this] { return !Shown("Lobby_Name"); }));
    EXPECT_EQ(BoardName::Saved(), "Bob");
    Step(2);
    EXPECT_EQ(TextOf(Find("Btn_BoardName"), "Label_Name"), "Bob");
    Press("Btn_Option_Close");
    sync = BoardSync::Instance();
    ASSERT_TRUE(StepUntil([&] { return sync->HasTicket(); }));
    PlayOneRun();
    ASSERT_TRUE(StepUntil([&] { return sync->LastVerifiedHeight() > 0 || sync->Failed(); }, 60000));
    ASSERT_FALSE(sync->Failed());
    double heightB = sync->LastVerifiedHeight();

    // B's board (from the lobby): both runs, the heights the server computed, B's row marked.
    Load();
    DismissAttendance();
    Press("Btn_LeaderBoard");
    ASSERT_TRUE(Shown("Lobby_Board"));  // the name is known: no prompt
    ASSERT_TRUE(StepUntil([this] { return Shown("BoardRow_1"); }));
    EXPECT_FALSE(Shown("BoardRow_2"));
    EXPECT_FALSE(Shown("BoardRow_Me"));  // B is on the list itself
    engine::GameObject* ann = RowOf("Ann Ô");
    engine::GameObject* bob = RowOf("Bob");
    ASSERT_NE(ann, nullptr);
    ASSERT_NE(bob, nullptr);
    auto heightText = [](double metres) {
        return HeightFormat::TextOfHundredths(std::llround(metres * 100));
    };
    EXPECT_EQ(TextOf(ann, "Height"), heightText(heightA));
    EXPECT_EQ(TextOf(bob, "Height"), heightText(heightB));
    EXPECT_FALSE(Util::FindChild(ann, "Mark")->ActiveSelf());
    EXPECT_TRUE(Util::FindChild(bob, "Mark")->ActiveSelf());
    EXPECT_EQ(TextOf(heightA >= heightB ? ann : bob, "Rank"), "1");

    // Pulled down past its top and let go, the list asks again (and shows the same board).
    engine::Vector2 at =
        *ui::UICamera::ScreenCenterOfObject(*Util::FindChild(Find("BoardRow_0"), "Card"));
    auto point = [&](float dy) {
        return std::to_string(at.x) + " " + std::to_string(at.y + dy) + "\n";
    };
    Play("0 down " + point(0) + "2 move " + point(60) + "4 move " + point(160));
    EXPECT_TRUE(Shown("Label_BoardPull"));
    EXPECT_EQ(LabelText("Label_BoardPull"), ui::Localization::Get("Board_Release"));
    engine::Input::Queue({engine::InputEvent::Type::Up, 0, {at.x, at.y + 160}, {}});
    Step();
    EXPECT_TRUE(LobbyBoard::InstanceIfExists()->Loading());
    EXPECT_FALSE(Shown("BoardRow_0"));
    ASSERT_TRUE(StepUntil([this] { return Shown("BoardRow_1"); }));
    EXPECT_FALSE(Shown("Label_BoardPull"));

    // The run screen's "Ranking" shows the same shared board.
    Press("Btn_Board_Close");
    PlayOneRun();
    auto inRun = [](const char* name) {
        UIManager* screen = UIManager::Instance();
        return screen ? Util::FindChild(&screen->gameObject(), name) : nullptr;
    };
    ASSERT_TRUE(StepUntil([&] {
        engine::GameObject* b = inRun("Btn_LeaderBoard");
        return b && b->ActiveInHierarchy() && !ui::UICamera::LockClickEvent;
    }));
    Step(60);  // the result card has risen
    Press("Btn_LeaderBoard");
    ASSERT_NE(inRun("Lobby_Board"), nullptr);
    EXPECT_TRUE(inRun("Lobby_Board")->ActiveInHierarchy());
    ASSERT_TRUE(StepUntil([&] { return inRun("BoardRow_1")->ActiveInHierarchy(); }));
    std::string names =
        TextOf(inRun("BoardRow_0"), "Name") + "|" + TextOf(inRun("BoardRow_1"), "Name");
    EXPECT_TRUE(names == "Ann Ô|Bob" || names == "Bob|Ann Ô") << names;
}

// The lobby's daily challenge: it says why it cannot be played before the sign-in; signed in,
// it shows today's seed, the time left until the next one, the player's best today; its Play
// button plays the run on today's seed, and once that run is in, the best today is its height.
TEST_F(SharedBoard, TheDailyChallengeIsPlayedFromTheLobbyOnTodaysSeedAndShowsTheBestToday) {
    Load();
    DismissAttendance();
    ASSERT_TRUE(Shown("Btn_Daily"));
    // 09:05:01 UTC on the fixture's clock.
    EXPECT_EQ(LobbyDaily::TimeLeftText(), "14:54:59");
    EXPECT_EQ(LabelText("Label_Daily_Time"), "14:54:59");
    Press("Btn_Daily");
    ASSERT_TRUE(Shown("Lobby_Daily"));
    EXPECT_EQ(LabelText("Label_Daily_Status"), ui::Localization::Get("Board_Daily_SignIn"));
    EXPECT_FALSE(Shown("Btn_Daily_Play"));

    SignInAs("board-device-d");
    Util::SetPrefsValueString("BoardName", "Dee");
    Util::SetPrefsValueString("BoardNameAccount", "board-device-d");
    Load();
    DismissAttendance();
    BoardSync* sync = BoardSync::Instance();
    ASSERT_TRUE(StepUntil([&] { return sync->Daily() == BoardSync::DailyState::Ready; }));
    uint64_t seed = sync->DailyTicket()->seed;
    Press("Btn_Daily");
    EXPECT_FALSE(Shown("Label_Daily_Status"));
    EXPECT_EQ(LabelText("Label_Daily_Seed"),
              lobby_text::Format("Board_Daily_Seed", std::to_string(seed)));
    EXPECT_EQ(LabelText("Label_Daily_Next"), lobby_text::Format("Board_Daily_Next", "14:54:59"));
    ASSERT_TRUE(StepUntil([this] { return !LabelText("Label_Daily_Best").empty(); }));
    EXPECT_EQ(LabelText("Label_Daily_Best"), ui::Localization::Get("Board_Daily_None"));
    Press("Btn_Daily_Play");
    ASSERT_TRUE(StepUntil([] { return engine::World::Get().ActiveSceneName() == "SampleScene"; }));
    PlayOneRun(false);
    EXPECT_EQ(replay::Replays::LastFinished()->replay.start.seed, seed);
    ASSERT_TRUE(StepUntil([&] { return sync->LastVerifiedHeight() > 0 || sync->Failed(); }, 60000));
    ASSERT_FALSE(sync->Failed());
    // The next run is a normal one again.
    ASSERT_TRUE(StepUntil([&] { return sync->HasTicket() && !sync->DailyReady(); }));

    Load();
    DismissAttendance();
    Press("Btn_Daily");
    std::string best =
        lobby_text::Format(
            "Board_Daily_Best",
            HeightFormat::TextOfHundredths(std::llround(sync->LastVerifiedHeight() * 100))) +
        "  #1";
    ASSERT_TRUE(StepUntil([&] { return LabelText("Label_Daily_Best") == best; }))
        << LabelText("Label_Daily_Best");
    auto daily = BoardServer::GetBoard::Start(BoardServer::kDaily, 50, "");
    Await(daily);
    ASSERT_EQ(daily->Entries().size(), 1u);
    EXPECT_EQ(daily->Entries()[0].name, "");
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

// "Race" on a row of the board: that run comes down from the server and a run starts against
// it, its ghost stamped with its player's name. A run that cannot be had says so, and the board
// and the lobby go on.
TEST_F(SharedBoard, RaceOnARowStartsARunAgainstThatRunWithItsPlayersNameOnTheGhost) {
    SignInAs("board-device-a");
    Load();
    BoardSync* sync = BoardSync::Instance();
    ASSERT_TRUE(StepUntil([&] { return sync->HasTicket(); }));
    auto named = BoardServer::SetName::Start("board-device-a", "Ann");
    Await(named);
    ASSERT_TRUE(named->Ok());
    PlayOneRun();
    auto played = replay::Replays::LastFinished();
    ASSERT_TRUE(played);
    ASSERT_TRUE(StepUntil([&] { return sync->LastVerifiedHeight() > 0 || sync->Failed(); }, 60000));
    ASSERT_FALSE(sync->Failed());

    SwitchDevice("board-device-b", folder.File("device-b"));
    Util::SetPrefsValueString("BoardName", "Bob");
    Util::SetPrefsValueString("BoardNameAccount", "board-device-b");
    Load();
    DismissAttendance();
    Press("Btn_LeaderBoard");
    ASSERT_TRUE(StepUntil([this] { return Shown("BoardRow_0"); }));
    ASSERT_EQ(TextOf(Find("BoardRow_0"), "Name"), "Ann");
    Press("Btn_Race");  // row 0's, the only row shown
    ASSERT_TRUE(StepUntil([] { return engine::World::Get().ActiveSceneName() == "SampleScene"; }));
    replay::GhostView* view = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        view = engine::World::Get().FindObjectOfType<replay::GhostView>();
        return view && view->Current();
    }));
    EXPECT_EQ(view->Current()->name, "Ann");
    EXPECT_EQ(view->Current()->track.Frames(), played->replay.summary.frames);
    EXPECT_EQ(view->Current()->track.Character(), played->replay.start.character);
    // Over the ghost's head, or on its marker when it is off the screen.
    auto nameShown = [&] {
        for (engine::GameObject* o : {view->nameTag.Get(), view->marker.Get()}) {
            if (o && o->ActiveInHierarchy() && TextOf(o, "Label_Name") == "Ann") return true;
        }
        return false;
    };
    ASSERT_TRUE(StepUntil(nameShown, 600));
    EXPECT_FALSE(replay::Ghosts::TakeRace()) << "the run took the race";

    // Back in the lobby the server has gone: the race cannot be had.
    Load();
    DismissAttendance();
    Press("Btn_LeaderBoard");
    ASSERT_TRUE(StepUntil([this] { return Shown("BoardRow_0"); }));
    boards_.reset();
    Press("Btn_Race");
    LobbyBoard* board = LobbyBoard::InstanceIfExists();
    ASSERT_TRUE(StepUntil([&] { return !board->Racing(); }));
    ASSERT_NE(content::kit::Toast::Current(), nullptr);
    EXPECT_EQ(content::kit::Toast::Current()->Text(), ui::Localization::Get("Board_Race_Failed"));
    EXPECT_EQ(engine::World::Get().ActiveSceneName(), "Loby");
    EXPECT_TRUE(Shown("Lobby_Board"));
    EXPECT_FALSE(replay::Ghosts::TakeRace());
    Press("Btn_Board_Close");
    EXPECT_FALSE(Shown("Lobby_Board"));
    Press("Btn_Option");
    EXPECT_TRUE(Shown("Lobby_Option"));
}

}  // namespace
