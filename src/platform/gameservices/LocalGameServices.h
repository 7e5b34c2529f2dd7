#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/crypto/IdentityToken.h"
#include "platform/gameservices/IGameServices.h"

struct sqlite3;

namespace platform::gameservices {

struct LeaderboardEntry {
    std::string leaderboardId;
    std::int64_t bestScore = 0;  // as reported (the game reports millimetres)
};

struct AchievementEntry {
    std::string achievementId;
    double percent = 0;
    bool unlocked = false;
};

// The platform's own leaderboard and achievement screens. The UI layer draws them; until a
// presenter is installed the entries are written to the log instead.
struct ScreenPresenter {
    std::function<void(const std::vector<LeaderboardEntry>&)> showLeaderboard;
    std::function<void(const std::vector<AchievementEntry>&)> showAchievements;
};

// The local stand-in for the phone's game-services platform. It keeps a stable account id,
// whether the player is signed in, the best score of each leaderboard and the progress of each
// achievement in a small SQLite file of its own in the data folder (separate from the preference
// store, whose keys are the game's own catalogue), and signs identity tokens with the
// development identity key.
class LocalGameServices : public IGameServices {
public:
    struct Options {
        // Folder of "gameservices.db"; empty keeps everything in memory for this process.
        std::filesystem::path folder;
        std::filesystem::path identityKeyFile;
        // Sign in as this account instead of the folder's own (empty: the folder's).
        std::string account;
        std::int64_t tokenLifetimeSeconds = 3600;
        // Unix seconds; the system clock unless a test replaces it.
        std::function<std::int64_t()> clock;
    };

    // How the next sign-in attempt ends (tests; a desktop sign-in succeeds).
    enum class SignInOutcome { Succeed, Fail, Cancel };

    explicit LocalGameServices(Options options);
    ~LocalGameServices() override;
    LocalGameServices(const LocalGameServices&) = delete;
    LocalGameServices& operator=(const LocalGameServices&) = delete;

    // The platform made from the process's online settings (data folder, identity key).
    static std::shared_ptr<LocalGameServices> CreateDefault();

    void SetDebugLog(bool enabled) override { debugLog_ = enabled; }
    bool IsAuthenticated() const override { return signedIn_; }
    std::string UserId() const override { return signedIn_ ? accountId_ : std::string(); }
    std::string UserName() const override;
    std::shared_ptr<const engine::Image> UserImage() const override { return nullptr; }
    void Authenticate(ResultCallback callback) override;
    void SignOut() override;
    void ReportScore(std::int64_t score, const std::string& leaderboardId,
                     ResultCallback callback) override;
    void ReportProgress(const std::string& achievementId, double percent,
                        ResultCallback callback) override;
    void ShowLeaderboardUI() override;
    void ShowAchievementsUI() override;
    std::optional<std::string> IdentityToken() override;
    void Update() override;

    // Test and tool controls.
    void SetNextSignInOutcome(SignInOutcome outcome) { nextOutcome_ = outcome; }
    // Frames between a call and its completion (at least 1).
    void SetCompletionDelayFrames(int frames) { delayFrames_ = frames < 1 ? 1 : frames; }
    // Makes every report fail (a platform that is offline).
    void SetReportsFail(bool fail) { reportsFail_ = fail; }
    size_t PendingCompletions() const { return pending_.size(); }
    // The account id, signed in or not.
    const std::string& AccountId() const { return accountId_; }

    std::optional<std::int64_t> BestScore(const std::string& leaderboardId) const;
    double AchievementProgress(const std::string& achievementId) const;
    std::vector<LeaderboardEntry> Leaderboards() const;
    std::vector<AchievementEntry> Achievements() const;

    // The screens' hook, process-wide: the game installs its own screens here at start-up.
    static void SetScreenPresenter(ScreenPresenter presenter);

private:
    struct Pending {
        int framesLeft;
        std::function<void()> run;
    };
    void Open();
    void LoadAccount();
    void SetMeta(const std::string& key, const std::string& value);
    std::optional<std::string> GetMeta(const std::string& key) const;
    void Later(std::function<void()> run);
    void Debug(const std::string& text) const;
    std::int64_t Now() const;

    Options options_;
    sqlite3* db_ = nullptr;  // owned; closed in the destructor
    std::string accountId_;
    bool signedIn_ = false;
    bool debugLog_ = false;
    bool reportsFail_ = false;
    int delayFrames_ = 1;
    SignInOutcome nextOutcome_ = SignInOutcome::Succeed;
    std::vector<Pending> pending_;
    std::optional<crypto::IdentityToken> signer_;
    bool signerTried_ = false;
    std::string token_;
    std::int64_t tokenIssuedAt_ = 0;
};

}  // namespace platform::gameservices
