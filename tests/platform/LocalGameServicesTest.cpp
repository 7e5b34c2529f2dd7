/*
 * Drives LocalGameServices through sign-in, scores, achievements and identity tokens, with a data
 * folder, a signing key and a clock that the fixture controls. Results do not arrive inside the
 * call that asks for them: they are delivered by a later Update(), which the tests call by hand as
 * the frame. What must survive a restart is checked by building a second instance with Make() on
 * the same folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TestKeys.h"
#include "platform/gameservices/LocalGameServices.h"

using platform::gameservices::LocalGameServices;

namespace {

class LocalGameServicesTest : public ::testing::Test {
protected:
    // Each test gets a folder named after itself, emptied first, so nothing an earlier run
    // remembered leaks in. The private key goes to identity.pem for the service to sign with,
    // while keys_ keeps the public half for checking the tokens.
    void SetUp() override {
        folder_ = std::filesystem::path(CC_BINARY_DIR) / "test-gameservices" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        keys_ = testkeys::MakeRsa();
        std::ofstream(folder_ / "identity.pem") << keys_.privatePem;
    }
    // Every instance made within one test shares the folder and the key, so a later one acts as a
    // restart of the earlier. The clock captures this and reads now_ at each call, so changing
    // now_ moves time for instances that already exist.
    std::unique_ptr<LocalGameServices> Make(std::string account = {}) {
        LocalGameServices::Options o;
        o.folder = folder_;
        o.account = std::move(account);
        o.identityKeyFile = folder_ / "identity.pem";
        o.clock = [this] { return now_; };
        return std::make_unique<LocalGameServices>(o);
    }
    std::filesystem::path folder_;
    testkeys::KeyPair keys_;
    std::int64_t now_ = 1'800'000'000;
};

}  // namespace

TEST_F(LocalGameServicesTest, SignInCompletesOnALaterFrameAndIsRemembered) {
    std::string accountId;
    {
        auto gs = Make();
        accountId = gs->AccountId();
        EXPECT_FALSE(gs->IsAuthenticated());
        EXPECT_EQ(gs->UserId(), "");
        std::optional<bool> result;
        gs->Authenticate([&](bool ok) { result = ok; });
        EXPECT_FALSE(result);  // never inside the call
        gs->Update();
        // An optional tells "not called yet" (empty) from "called with false"; it must hold a
        // value before it is dereferenced.
        ASSERT_TRUE(result);
        EXPECT_TRUE(*result);
        EXPECT_EQ(gs->UserId(), accountId);
    }
    // Same data folder: the same account, still signed in.
    auto again = Make();
    EXPECT_EQ(again->AccountId(), accountId);
    EXPECT_TRUE(again->IsAuthenticated());
    again->SignOut();
    // Signing out is remembered as well: a further instance on the same folder starts signed out.
    EXPECT_FALSE(Make()->IsAuthenticated());
}

TEST_F(LocalGameServicesTest, CancelledAndFailedSignInsReportFalse) {
    auto gs = Make();
    for (auto outcome :
         {LocalGameServices::SignInOutcome::Cancel, LocalGameServices::SignInOutcome::Fail}) {
        std::optional<bool> result;
        gs->SetNextSignInOutcome(outcome);
        // With a delay of 3 the first two updates leave the result empty and the third delivers
        // false.
        gs->SetCompletionDelayFrames(3);
        gs->Authenticate([&](bool ok) { result = ok; });
        gs->Update();
        gs->Update();
        EXPECT_FALSE(result);
        gs->Update();
        EXPECT_EQ(result, false);
        EXPECT_FALSE(gs->IsAuthenticated());
    }
}

TEST_F(LocalGameServicesTest, KeepsBestScoresAndAchievementProgressAcrossStarts) {
    {
        auto gs = Make();
        gs->Authenticate(nullptr);
        gs->Update();
        std::vector<bool> results;
        auto note = [&](bool ok) { results.push_back(ok); };
        gs->ReportScore(87250, "board", note);
        // The lower score and the lower progress below are accepted and report true, yet the best
        // values stay at 87250 and 100. All five callbacks wait for the one Update() that follows.
        gs->ReportScore(1000, "board", note);
        gs->ReportProgress("ach_100", 100.0, note);
        gs->ReportProgress("ach_200", 40.0, note);
        gs->ReportProgress("ach_100", 10.0, note);
        EXPECT_TRUE(results.empty());
        gs->Update();
        EXPECT_EQ(results, std::vector<bool>(5, true));
    }
    auto gs = Make();
    EXPECT_EQ(gs->BestScore("board"), 87250);
    EXPECT_DOUBLE_EQ(gs->AchievementProgress("ach_100"), 100.0);
    auto achievements = gs->Achievements();
    ASSERT_EQ(achievements.size(), 2u);
    // ach_100 reached 100 percent and is unlocked; ach_200 stopped at 40 and is listed but still
    // locked.
    EXPECT_TRUE(achievements[0].unlocked);
    EXPECT_FALSE(achievements[1].unlocked);

    std::vector<platform::gameservices::LeaderboardEntry> shown;
    // The presenter is set on the class, not on one instance, and this one captures the local
    // vector by reference. It is therefore replaced by an empty one right after use, before that
    // vector goes away.
    LocalGameServices::SetScreenPresenter({[&](const auto& e) { shown = e; }, nullptr});
    gs->ShowLeaderboardUI();
    LocalGameServices::SetScreenPresenter({});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].bestScore, 87250);
}

TEST_F(LocalGameServicesTest, ReportsFailWhileSignedOut) {
    auto gs = Make();
    std::optional<bool> result;
    gs->ReportScore(5, "board", [&](bool ok) { result = ok; });
    // A report made while signed out still answers through the callback on the next update, and
    // stores no score.
    gs->Update();
    EXPECT_EQ(result, false);
    EXPECT_FALSE(gs->BestScore("board"));
}

TEST_F(LocalGameServicesTest, IdentityTokenIsForTheSignedInAccount) {
    auto gs = Make();
    EXPECT_FALSE(gs->IdentityToken());
    gs->Authenticate(nullptr);
    gs->Update();
    auto token = gs->IdentityToken();
    ASSERT_TRUE(token);
    auto claims = platform::crypto::IdentityToken::Verify(*token, keys_.publicPem, now_);
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->subject, gs->AccountId());
    // With T as the start, the first token expires at T + 3600. At T + 100 the same token comes
    // back; at T + 1900, past the half at 1800, a new one is issued. Checking that one at T + 4900
    // proves it has a lifetime of its own, since the first would have expired by then.
    EXPECT_EQ(claims->expiresAt, now_ + 3600);
    // Reused while young, re-issued after half its lifetime.
    now_ += 100;
    EXPECT_EQ(gs->IdentityToken(), token);
    now_ += 1800;
    auto renewed = gs->IdentityToken();
    ASSERT_TRUE(renewed);
    EXPECT_NE(renewed, token);
    EXPECT_TRUE(platform::crypto::IdentityToken::Verify(*renewed, keys_.publicPem, now_ + 3000));
}

// The name shown for an account ends with its last four characters; a shorter account (one the
// settings name, e.g. "bob") is shown whole.
TEST_F(LocalGameServicesTest, UserNameForAccountsOfAnyLength) {
    struct Case {
        const char* account;
        const char* name;
    } cases[] = {
        {"b", "Player b"},       {"bo", "Player bo"},      {"bob", "Player bob"},
        {"bobs", "Player bobs"}, {"alice", "Player lice"}, {"local-0a1b2c", "Player 1b2c"},
    };
    for (const auto& c : cases) {
        auto gs = Make(c.account);
        EXPECT_EQ(gs->UserName(), "") << c.account;  // signed out
        gs->Authenticate(nullptr);
        gs->Update();
        EXPECT_EQ(gs->UserName(), c.name) << c.account;
        // The cases share one folder and a sign-in is remembered there, so without this the next
        // case would not start signed out.
        gs->SignOut();
    }
}
