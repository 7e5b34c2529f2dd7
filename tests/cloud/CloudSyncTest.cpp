#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "CloudDevice.h"
#include "PackedRecord.h"
#include "ServerHarness.h"
#include "TestSupport.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "lobby/LobbySceneFixture.h"
#include "online/GPGSMng.h"
#include "online/LoopbackServer.h"
#include "online/SaveData.h"
#include "online/scServer.h"
#include "platform/OnlineSettings.h"
#include "platform/gameservices/LocalGameServices.h"
#include "runtime/Util.h"

namespace {

using platform::gameservices::IGameServices;
using platform::gameservices::LocalGameServices;
using server::test::ServerProcess;

// One save server for the whole suite (starting one costs a certificate and a process).
using SharedServer = cloud_test::DeviceServer;

SharedServer& Server() {
    static SharedServer server;
    return server;
}

// The lobby on a device signed in as `account`, talking to the shared server.
class CloudSync : public LobbyScene {
protected:
    void SetUp() override {
        LobbyScene::SetUp();
        InstallSettings(Server().Url());
        DataManager::Instance()->VibeLength = 500;
        static int runs = 0;
        run_ = ++runs;
    }
    void TearDown() override {
        LobbyScene::TearDown();
        IGameServices::Activate(nullptr);
    }
    static void InstallSettings(const std::string& url) {
        std::vector<std::string> problems;
        auto s = platform::OnlineSettings::FromFile(
            std::filesystem::path(CC_SOURCE_DIR) / "config/comboclimb.toml", &problems);
        s.saveServerUrl = url;
        s.caFile = Server().process->CaFile();
        s.identityKeyFile = Server().keyFile;
        s.connectTimeoutSeconds = 2;
        s.requestTimeoutSeconds = 5;
        platform::OnlineSettings::Install(s);
    }
    // Signs in as the account (the platform's token is for `tokenAccount`, normally the same).
    void SignInAs(const std::string& account, const std::string& tokenAccount = "") {
        cloud_test::SignInAs(Server().keyFile, Id(account),
                             tokenAccount.empty() ? "" : Id(tokenAccount));
    }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        return cloud_test::StepUntil([this] { Step(); }, done, maxFrames);
    }
    // The lobby after its start, with the vibration length fetched and the day's gift taken.
    void LoadLobby() {
        Load();
        ASSERT_TRUE(StepUntil([] { return !ui::UICamera::LockClickEvent; }));
        TakeTheDaysGift();
    }
    void TakeTheDaysGift() {
        if (!Shown("Lobby_Attendance")) return;
        Press("Btn_Attendance_Get");
        Step(20);
        if (Shown("Reward_Coin_Popup")) Press("Btn_Reward_OK");
        Step(20);
    }
    // Asks, confirms, and waits for the exchange to end. The answer may come within the
    // confirming press's own frames, so what shows then is the connecting shade or already
    // the outcome: a mark, or one of the comparisons.
    void RunFlow(const std::string& ask, const std::string& confirm) {
        Press(ask);
        Step(15);
        Press(confirm);
        ASSERT_TRUE(Shown("Lobby_Connecting") || Outcome());
        ASSERT_TRUE(StepUntil([this] { return !Shown("Lobby_Connecting"); }));
        Step();
        ASSERT_TRUE(Outcome());
    }
    bool Outcome() const {
        return Shown("Success") || Shown("Fail") || Shown("Lobby_Load_Compare") ||
               Shown("Lobby_Save_Compare");
    }
    void PressBack() {
        engine::Input::Queue({engine::InputEvent::Type::KeyDown, 0, {}, "escape"});
        Step();
        engine::Input::Queue({engine::InputEvent::Type::KeyUp, 0, {}, "escape"});
        Step(20);
    }
    void Save() { RunFlow("Btn_SaveData", "Btn_Yes"); }
    void LoadFromCloud() { RunFlow("Btn_LoadData", "Btn_Yes"); }
    std::string FailReason() const { return LabelText("Label_FailReason"); }
    onlinetest::LoopbackServer* slowServer_ = nullptr;
    int run_ = 0;

    // What the server holds for an account, unpacked.
    // Each test's accounts are its own, so a test repeated in one process (--gtest_repeat)
    // starts from an empty account and within the server's save rate.
    std::string Id(const std::string& account) const {
        return account + "-" + std::to_string(run_);
    }
    std::string StoredRecord(const std::string& account) const {
        auto reply = Server().process->Post(server::test::LoadBody(Id(account)),
                                            server::test::TokenFor(Server().tokenKey, Id(account)));
        auto json = reply.Json();
        if (!json.contains("message") || !json["message"].contains("data")) return "";
        return Vesk::Util::UnzipString(json["message"]["data"].get<std::string>());
    }
    void StoreRecord(const std::string& account, const std::string& recordJson) const {
        auto reply = Server().process->Post(
            server::test::SaveBody(Id(account), server::test::Packed(recordJson)),
            server::test::TokenFor(Server().tokenKey, Id(account)));
        ASSERT_EQ(reply.status, 200) << reply.body;
    }
    void SetProgress(int coins, float best) {
        store().SetInt("Coin", coins);
        store().SetFloat("BestScore", best);
    }
};

std::string Record(int coins, const char* best, const char* characters) {
    return std::string(R"({"_best_score":")") + best + R"(","_has_character_bit_array":")" +
           characters + R"(","_coin":")" + std::to_string(coins) +
           R"(","_achievement_bit_array":"0000","_housing_level":"2","_vibe_length":"500"})";
}

}  // namespace

// Device A saves; device B, the same player on another data folder, loads A's progress.
TEST_F(CloudSync, ProgressMovesBetweenTwoDevicesOfOnePlayer) {
    SignInAs("player-two-devices");
    SetProgress(321, 512.5f);
    store().SetInt("HasDog", 1);
    LoadLobby();
    int coinsOnA = store().GetInt("Coin");  // with the day's gift
    Save();
    EXPECT_TRUE(Shown("Success"));
    std::string stored = StoredRecord("player-two-devices");
    EXPECT_NE(stored.find("\"_coin\":\"" + std::to_string(coinsOnA) + "\""), std::string::npos)
        << stored;
    EXPECT_NE(stored.find(R"("_best_score":"512.5")"), std::string::npos) << stored;

    // Device B: a fresh store, the same account.
    GameContext::Reset();
    prefs.Store().DeleteAll();
    SignInAs("player-two-devices");
    LoadLobby();
    ASSERT_LT(store().GetInt("Coin"), coinsOnA);
    LoadFromCloud();
    EXPECT_TRUE(Shown("Success"));
    EXPECT_EQ(store().GetInt("Coin"), coinsOnA);
    EXPECT_FLOAT_EQ(store().GetFloat("BestScore"), 512.5f);
    EXPECT_EQ(store().GetInt("HasDog"), 1);
    EXPECT_EQ(LabelText("Label_TotalCoin"), std::to_string(coinsOnA));
}

TEST_F(CloudSync, ALoadSetsOwnershipFromTheBitArray) {
    StoreRecord("player-bits", Record(10, "1", "11000000000000000000000000"));
    SignInAs("player-bits");
    LoadLobby();
    LoadFromCloud();
    // Fewer characters than the device owns: the player confirms.
    ASSERT_TRUE(Shown("Lobby_Load_Compare"));
    Press("Btn_Yes");
    EXPECT_EQ(store().GetInt("HasCat_01"), 1);
    EXPECT_EQ(store().GetInt("HasCat"), 1);
    int others = 0;
    for (int t = 2; t < kCharacterCount; ++t) {
        others += store().GetInt("Has" + std::string(ToString(ELobyCharacterType(t))), -1);
    }
    EXPECT_EQ(others, 0);
}

// An account without a saved record: nothing changes, and the player is told so.
TEST_F(CloudSync, ALoadWithoutARecordChangesNothingAndSaysSo) {
    SignInAs("player-without-record");
    SetProgress(42, 7);
    LoadLobby();
    int coins = store().GetInt("Coin");
    LoadFromCloud();
    EXPECT_FALSE(Shown("Lobby_Connecting"));
    EXPECT_FALSE(Shown("Success"));
    EXPECT_TRUE(Shown("Fail"));
    EXPECT_EQ(FailReason(), "No saved progress was found");
    EXPECT_EQ(store().GetInt("Coin"), coins);
    EXPECT_FALSE(ui::UICamera::LockClickEvent);
}

// A load with less than the device holds asks first; keeping the device's progress changes
// nothing, loading anyway takes the saved one.
TEST_F(CloudSync, ALoadWithLessAsksAndKeepsTheDevicesProgressOnRequest) {
    StoreRecord("player-less", Record(5, "3", "10000000000000000000000000"));
    SignInAs("player-less");
    SetProgress(900, 250);
    LoadLobby();
    int coins = store().GetInt("Coin");
    LoadFromCloud();
    ASSERT_TRUE(Shown("Lobby_Load_Compare"));
    EXPECT_NE(LabelText("Label_Cloud").find("5 coins"), std::string::npos);
    EXPECT_NE(LabelText("Label_Device").find(std::to_string(coins) + " coins"), std::string::npos);
    Press("Btn_No");
    EXPECT_FALSE(Shown("Lobby_Load_Compare"));
    EXPECT_EQ(store().GetInt("Coin"), coins);
    EXPECT_EQ(SaveData::Instance().coin(), coins);  // the record is the device's again

    LoadFromCloud();
    ASSERT_TRUE(Shown("Lobby_Load_Compare"));
    Press("Btn_Yes");
    EXPECT_EQ(store().GetInt("Coin"), 5);
    EXPECT_TRUE(Shown("Success"));
}

TEST_F(CloudSync, TheFirstLoadConfirmationDiffersFromLaterOnes) {
    SignInAs("player-confirm");
    LoadLobby();
    ASSERT_FALSE(store().HasKey("IsFirstLoad"));
    Press("Btn_LoadData");
    EXPECT_TRUE(Shown("Text_LoadFirst"));
    EXPECT_FALSE(Shown("Text_LoadSecond"));
    EXPECT_EQ(store().GetInt("IsFirstLoad"), 1);
    Press("Btn_No");
    for (int i = 0; i < 2; ++i) {
        Press("Btn_LoadData");
        EXPECT_FALSE(Shown("Text_LoadFirst"));
        EXPECT_TRUE(Shown("Text_LoadSecond"));
        Press("Btn_No");
    }
}

// A token for another account: the server refuses, the player is asked to sign in again.
TEST_F(CloudSync, ARefusedSaveSaysWhy) {
    SignInAs("player-victim", "player-intruder");
    LoadLobby();
    Save();
    EXPECT_FALSE(Shown("Success"));
    EXPECT_TRUE(Shown("Fail"));
    EXPECT_EQ(FailReason(), "Please sign in again");
    EXPECT_EQ(StoredRecord("player-victim"), "");
}

TEST_F(CloudSync, ASaveToAnUnreachableServerSaysSo) {
    SignInAs("player-offline");
    InstallSettings("https://127.0.0.1:" + std::to_string(onlinetest::ClosedPort()) + "/");
    LoadLobby();
    EXPECT_EQ(DataManager::Instance()->VibeLength, 500);  // a failed fetch keeps the last length
    Save();
    EXPECT_FALSE(Shown("Lobby_Connecting"));
    EXPECT_TRUE(Shown("Fail"));
    EXPECT_EQ(FailReason(), "Could not reach the server");
    EXPECT_FALSE(ui::UICamera::LockClickEvent);
}

// The shared vibration length arrives at lobby start; until then no click is taken, and the
// shared record's other fields never become the player's.
TEST_F(CloudSync, TheVibrationLengthComesFromTheSharedRecordBeforeClicksCount) {
    auto set = server::test::RunServerCommand({"shared", "set-vibe-length", "230", "--storage",
                                               "sqlite://" + Server().dir.File("saves.db")});
    ASSERT_EQ(set.exitCode, 0) << set.out;
    SignInAs("player-vibe");
    SetProgress(77, 12);
    Load();
    EXPECT_TRUE(ui::UICamera::LockClickEvent);  // the fetch holds the clicks
    ASSERT_TRUE(StepUntil([] { return !ui::UICamera::LockClickEvent; }));
    EXPECT_EQ(DataManager::Instance()->VibeLength, 230);
    EXPECT_EQ(SaveData::Instance().coin(), store().GetInt("Coin"));

    TakeTheDaysGift();
    int coins = store().GetInt("Coin");
    Save();
    std::string stored = StoredRecord("player-vibe");
    EXPECT_NE(stored.find("\"_coin\":\"" + std::to_string(coins) + "\""), std::string::npos)
        << stored;

    // Then a load that fails leaves the player's coins alone.
    InstallSettings("https://127.0.0.1:" + std::to_string(onlinetest::ClosedPort()) + "/");
    LoadFromCloud();
    EXPECT_EQ(store().GetInt("Coin"), coins);
}

// No save server set (an empty or absent address) is playing offline: the lobby starts without
// a fetch (no click held, the last vibration length kept) and says nothing above debug; a save
// the player asks for fails as unreachable at once, without a call.
TEST_F(CloudSync, WithNoSaveServerSetTheLobbyMakesNoCallAndStaysQuiet) {
    SignInAs("player-no-server");
    InstallSettings("");
    engine::LogCapture log;
    Load();
    EXPECT_FALSE(ui::UICamera::LockClickEvent);
    Step(30);
    EXPECT_EQ(DataManager::Instance()->VibeLength, 500);
    TakeTheDaysGift();
    Press("Btn_SaveData");
    Step(15);
    Press("Btn_Yes");
    Step();
    EXPECT_TRUE(Shown("Fail"));
    EXPECT_EQ(FailReason(), "Could not reach the server");
    EXPECT_FALSE(ui::UICamera::LockClickEvent);
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.level, engine::LogLevel::Debug) << entry.text;
    }
    EXPECT_FALSE(log.Contains("read_finished!"));
}

// A server that answers with a record whose bit arrays are far longer than the game reads
// (digits that do not pack away, so the record unpacks): the load takes the table's
// achievements and the roster's characters, and makes no other keys.
TEST_F(CloudSync, ALoadedRecordWritesOnlyWhatTheTablesHave) {
    std::string digits(200000, '0');
    uint32_t bits = 12345;
    for (char& d : digits) {
        bits = bits * 1103515245u + 12345u;
        d = (bits >> 16) & 1 ? '1' : '0';
    }
    const std::string record = R"({"_best_score":"900","_has_character_bit_array":")" +
                               std::string(40, '1') +
                               R"(","_coin":"99999","_achievement_bit_array":")" + digits +
                               R"(","_housing_level":"2","_vibe_length":"500"})";
    onlinetest::LoopbackServer hostile([&record](const httplib::Request&, httplib::Response& res) {
        scServer::Json answer{{"message", {{"data", Vesk::Util::ZipString(record)}}}};
        res.set_content(answer.dump(), "application/json");
    });
    SignInAs("player-long-fields");
    InstallSettings(hostile.Url());
    LoadLobby();
    size_t keysBefore = store().All().size();
    LoadFromCloud();
    ASSERT_TRUE(Shown("Success"));
    const int rows = int(DataManager::Instance()->AchievementData.size());
    for (int k = 1; k <= rows; ++k) {
        EXPECT_EQ(store().GetInt("AchievementItem_" + std::to_string(k), -1),
                  digits[size_t(k - 1)] - '0')
            << k;
    }
    EXPECT_FALSE(store().HasKey("AchievementItem_" + std::to_string(rows + 1)));
    EXPECT_LE(store().All().size(), keysBefore + size_t(rows + kCharacterCount + 3));
}

// The save server refuses what the game would not read: its field limits are the game's tables.
TEST_F(CloudSync, TheServersFieldLimitsAreTheGamesTables) {
    EXPECT_EQ(server::kRecordCharacterDigits, size_t(kCharacterCount));
    EXPECT_EQ(server::kRecordAchievementDigits, DataManager::Instance()->AchievementData.size());
}

// A save with less than the server holds shows both sides first, as a load does: keeping the
// server's changes nothing there, saving anyway stores this device's progress.
TEST_F(CloudSync, ASaveWithLessAsksAndKeepsTheServersProgressOnRequest) {
    const std::string held = Record(5000, "300", "11111111111111111111111111");
    StoreRecord("player-save-less", held);
    SignInAs("player-save-less");
    SetProgress(10, 2);
    LoadLobby();
    int coins = store().GetInt("Coin");
    Save();
    ASSERT_TRUE(Shown("Lobby_Save_Compare"));
    EXPECT_FALSE(Shown("Lobby_Connecting"));
    EXPECT_FALSE(ui::UICamera::LockClickEvent);
    auto side = [this](const char* label) {
        auto* o = Util::FindChild(Find("Lobby_Save_Compare"), label);
        auto* l = o ? o->GetComponent<ui::UILabel>() : nullptr;
        return l ? l->Text() : std::string("<no label>");
    };
    EXPECT_NE(side("Label_Cloud").find("5000 coins"), std::string::npos) << side("Label_Cloud");
    EXPECT_NE(side("Label_Cloud").find("26 characters"), std::string::npos);
    EXPECT_NE(side("Label_Device").find(std::to_string(coins) + " coins"), std::string::npos)
        << side("Label_Device");
    EXPECT_EQ(SaveData::Instance().coin(), coins);  // the record is the device's, not the server's
    Press("Btn_No");                                // "Keep the server's"
    Step();
    EXPECT_FALSE(Shown("Lobby_Save_Compare"));
    EXPECT_FALSE(Shown("Success"));
    EXPECT_EQ(StoredRecord("player-save-less"), held);

    Save();
    ASSERT_TRUE(Shown("Lobby_Save_Compare"));
    Press("Btn_Yes");  // "Save anyway"
    ASSERT_TRUE(StepUntil([this] { return Shown("Success") || Shown("Fail"); }));
    EXPECT_TRUE(Shown("Success"));
    std::string stored = StoredRecord("player-save-less");
    EXPECT_NE(stored.find("\"_coin\":\"" + std::to_string(coins) + "\""), std::string::npos)
        << stored;
    EXPECT_EQ(store().GetInt("Coin"), coins);
}

// A save with as much as the server holds, or more, asks nothing more than before.
TEST_F(CloudSync, ASaveWithMoreThanTheServerHoldsAsksNothingMore) {
    StoreRecord("player-save-more", Record(5, "1", "10000000000000000000000000"));
    SignInAs("player-save-more");
    SetProgress(900, 250);
    LoadLobby();
    Save();
    EXPECT_FALSE(Shown("Lobby_Save_Compare"));
    EXPECT_TRUE(Shown("Success"));
    EXPECT_NE(StoredRecord("player-save-more").find(R"("_best_score":"250")"), std::string::npos);
}

// Back over either comparison is its "keep" answer: the popup closes, nothing moves either way,
// and the lobby does not ask to leave.
TEST_F(CloudSync, BackOverAComparisonKeepsWhatEachSideHolds) {
    struct Case {
        const char* account;
        const char* popup;
        int serverCoins, deviceCoins;
        bool save;
    };
    for (const Case& c : {Case{"player-back-load", "Lobby_Load_Compare", 5, 900, false},
                          Case{"player-back-save", "Lobby_Save_Compare", 5000, 10, true}}) {
        SCOPED_TRACE(c.popup);
        const std::string held = Record(c.serverCoins, "3", "10000000000000000000000000");
        StoreRecord(c.account, held);
        SignInAs(c.account);
        SetProgress(c.deviceCoins, c.save ? 1 : 250);
        LoadLobby();
        int coins = store().GetInt("Coin");
        c.save ? Save() : LoadFromCloud();
        ASSERT_TRUE(Shown(c.popup));
        PressBack();
        EXPECT_FALSE(Shown(c.popup));
        EXPECT_FALSE(Shown("IMG_TOUCH"));
        EXPECT_FALSE(Shown("Lobby_Quit"));
        EXPECT_FALSE(Shown("Success"));
        EXPECT_EQ(store().GetInt("Coin"), coins);
        EXPECT_EQ(SaveData::Instance().coin(), coins);  // the record is the device's
        EXPECT_EQ(StoredRecord(c.account), held);
        PressBack();  // then the bare lobby asks
        EXPECT_TRUE(Shown("Lobby_Quit"));
        engine::World::Get().Reset();
        prefs.Store().DeleteAll();
        SaveData::Instance().Reset();
    }
}

// A start fetch that keeps the player waiting (the server takes its time to answer) shows the
// connecting shade over the lobby whose clicks it holds; a quick one shows nothing, and the
// shade goes with the answer.
TEST_F(CloudSync, AStartFetchThatKeepsThePlayerWaitingShowsTheConnectingShade) {
    onlinetest::LoopbackServer slow([&](const httplib::Request&, httplib::Response& res) {
        slowServer_->HoldUntilReleased();
        res.set_content(R"({"message":{}})", "application/json");
    });
    slowServer_ = &slow;
    SignInAs("player-slow-start");
    InstallSettings(slow.Url());
    Load();
    EXPECT_TRUE(ui::UICamera::LockClickEvent);
    EXPECT_FALSE(Shown("Lobby_Connecting"));  // a quick answer would show nothing
    Step(30);
    ASSERT_TRUE(ui::UICamera::LockClickEvent);
    EXPECT_TRUE(Shown("Lobby_Connecting"));  // held clicks are never held unseen
    slow.Release();
    ASSERT_TRUE(StepUntil([] { return !ui::UICamera::LockClickEvent; }));
    EXPECT_FALSE(Shown("Lobby_Connecting"));
    EXPECT_EQ(DataManager::Instance()->VibeLength, 500);
    slowServer_ = nullptr;
}
