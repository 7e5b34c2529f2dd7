#include <gtest/gtest.h>

#include "OnlineTestSupport.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "online/GPGSMng.h"
#include "platform/gameservices/LocalGameServices.h"

using engine::PlayerPrefs;
using platform::gameservices::IGameServices;
using platform::gameservices::LocalGameServices;

namespace {

class GPGSMngTest : public ::testing::Test, protected onlinetest::OnlineFixtureBase {
protected:
    void SetUp() override {
        services_ = std::make_shared<LocalGameServices>(LocalGameServices::Options{});
        IGameServices::Activate(services_);
    }
    // The world is reset while the platform is still active, so objects torn down there do not
    // find it already gone.
    void TearDown() override {
        engine::World::Get().Reset();
        IGameServices::Activate(nullptr);
    }
    // Signs in without the manager: no callback is passed, and Update runs the completion at once.
    // The manager's own login flag therefore stays untouched.
    void SignInOnPlatform() {
        services_->Authenticate(nullptr);
        services_->Update();
    }
    std::shared_ptr<LocalGameServices> services_;
};

}  // namespace

TEST_F(GPGSMngTest, PlayerAlreadySignedInGetsTheIdWithoutACallback) {
    SignInOnPlatform();
    GPGSMng& mng = GPGSMng::GetInstance();
    mng.InitializeGPGS();
    engine::LogCapture log;
    mng.DoAutoLoginGPGS();
    EXPECT_EQ(mng.UserID(), services_->AccountId());
    // bLogin is set by the sign-in callback, which does not run on this path. HasAccount is true
    // all the same, because a real id has replaced the placeholder.
    EXPECT_FALSE(mng.bLogin());
    EXPECT_TRUE(mng.HasAccount());
    EXPECT_EQ(services_->PendingCompletions(), 0u);
    EXPECT_TRUE(log.Contains("GPGS...DoAutoLoginGPGS, authenticated is True"));
    EXPECT_TRUE(log.Contains("GPGS...LoginGPGS userId : " + services_->AccountId()));
}

TEST_F(GPGSMngTest, SignInCompletesThroughTheCallbackOnALaterFrame) {
    GPGSMng& mng = GPGSMng::GetInstance();
    mng.InitializeGPGS();
    engine::LogCapture log;
    mng.DoAutoLoginGPGS();
    EXPECT_TRUE(log.Contains("GPGS...DoAutoLoginGPGS, authenticated is False"));
    // The request is still pending here, so the id is the placeholder until the next step.
    EXPECT_EQ(mng.UserID(), "test");
    engine::World::Get().Step();  // the manager pumps the platform in its Update
    EXPECT_TRUE(mng.bLogin());
    EXPECT_EQ(mng.UserID(), services_->AccountId());
    EXPECT_TRUE(log.Contains("GPGS...Login is True"));
    EXPECT_TRUE(log.Contains("GPGS...authenticated is True"));
    EXPECT_TRUE(log.Contains("GPGS...user id : " + services_->AccountId()));
}

TEST_F(GPGSMngTest, CancelledSignInKeepsThePlaceholder) {
    GPGSMng& mng = GPGSMng::GetInstance();
    mng.InitializeGPGS();
    // The outcome has to be chosen before the login call that will use it.
    services_->SetNextSignInOutcome(LocalGameServices::SignInOutcome::Cancel);
    engine::LogCapture log;
    mng.DoAutoLoginGPGS();
    engine::World::Get().Step();
    EXPECT_TRUE(log.Contains("GPGS...Login is False"));
    EXPECT_TRUE(log.Contains("GPGS...authenticated is False"));
    EXPECT_FALSE(log.Contains("GPGS...user id : "));
    EXPECT_EQ(mng.UserID(), "test");
    EXPECT_FALSE(mng.bLogin());
    EXPECT_FALSE(mng.HasAccount());

    // Logging out while signed out does nothing at all.
    log.Clear();
    mng.LogoutGPGS();
    EXPECT_TRUE(log.Entries().empty());
}

// The height is rounded to two decimals of a metre before it is scaled by 1000. So 15.239 becomes
// 15.24 and then 15240, not 15239, and 0.0009 becomes 0.
TEST_F(GPGSMngTest, LeaderboardGetsTheBestHeightInMillimetres) {
    struct Case {
        float metres;
        std::int64_t millimetres;
    } cases[] = {{0.0009f, 0}, {123.4567f, 123460}, {87.25f, 87250}, {0.0f, 0}, {15.239f, 15240}};
    for (const auto& c : cases) {
        EXPECT_EQ(GPGSMng::BestScoreToMillimetres(c.metres), c.millimetres) << c.metres;
    }

    SignInOnPlatform();
    GPGSMng& mng = GPGSMng::GetInstance();
    PlayerPrefs::SetFloat("BestScore", 123.4567f);
    std::vector<platform::gameservices::LeaderboardEntry> shown;
    // The presenter captures the local variable shown by reference and is set on the class, not on
    // services_. It must be cleared before the test ends, or it would refer to a dead variable.
    LocalGameServices::SetScreenPresenter({[&](const auto& e) { shown = e; }, nullptr});
    engine::LogCapture log;
    mng.OnShowLeaderBoard();
    // The screen opens at once, before the report's callback.
    EXPECT_FALSE(log.Contains("ReportLeaderBoard Success"));
    engine::World::Get().Step();
    LocalGameServices::SetScreenPresenter({});
    EXPECT_TRUE(log.Contains("ReportLeaderBoard Success"));
    EXPECT_EQ(services_->BestScore(GPGSIds::leaderboard_best_jump_height()), 123460);
    ASSERT_EQ(shown.size(), 1u);  // the report is written before the screen reads
}

TEST_F(GPGSMngTest, ReportsLogTheirOutcome) {
    GPGSMng& mng = GPGSMng::GetInstance();
    engine::LogCapture log;
    mng.OnShowLeaderBoard();  // signed out: the platform refuses
    mng.OnAddAchievement(EAchieveMent::AchieveMent_200Meter);
    // Even refusals are reported through the callbacks, so one step comes before the log is read.
    engine::World::Get().Step();
    EXPECT_TRUE(log.Contains("ReportLeaderBoard Fall"));
    EXPECT_TRUE(log.Contains("AchieveMent Fail"));

    SignInOnPlatform();
    mng.OnAddAchievement(EAchieveMent::AchieveMent_200Meter);
    engine::World::Get().Step();
    EXPECT_TRUE(log.Contains("AchieveMent Success"));
    EXPECT_EQ(services_->AchievementProgress(GPGSIds::achievement_200_meter()), 100.0);
    // Reaching 200 metres does not fill in the 100 metre achievement; each one is reported by
    // itself.
    EXPECT_EQ(services_->AchievementProgress(GPGSIds::achievement_100_meter()), 0.0);
}

TEST_F(GPGSMngTest, ADestroyedManagerIsMadeAgainWithThePlaceholder) {
    GPGSMng& first = GPGSMng::GetInstance();
    first.userID = "someone";
    EXPECT_EQ(&GPGSMng::GetInstance(), &first);
    // From here on the reference first is dangling. HasInstance can be asked without making a new
    // manager, while GetInstance makes one.
    engine::DestroyImmediate(first.GetGameObject());
    EXPECT_FALSE(GPGSMng::HasInstance());
    EXPECT_EQ(GPGSMng::GetInstance().UserID(), "test");
}
