#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Image;
}

namespace platform::gameservices {

using ResultCallback = std::function<void(bool)>;

// The operations the game calls on its game-services platform (sign-in, the local user, score
// and achievement reports, the platform's own screens) plus the identity token the save server
// checks. Main thread only; completion callbacks run from Update(), on a later frame than the
// call that started them, as a real platform's would.
class IGameServices {
public:
    virtual ~IGameServices() = default;

    virtual void SetDebugLog(bool enabled) = 0;

    // The local user.
    virtual bool IsAuthenticated() const = 0;
    virtual std::string UserId() const = 0;  // empty while not signed in
    virtual std::string UserName() const = 0;
    virtual std::shared_ptr<const engine::Image> UserImage() const = 0;  // null: none

    virtual void Authenticate(ResultCallback callback) = 0;
    virtual void SignOut() = 0;

    virtual void ReportScore(std::int64_t score, const std::string& leaderboardId,
                             ResultCallback callback) = 0;
    // percent 100.0 unlocks the achievement.
    virtual void ReportProgress(const std::string& achievementId, double percent,
                                ResultCallback callback) = 0;

    virtual void ShowLeaderboardUI() = 0;
    virtual void ShowAchievementsUI() = 0;

    // A signed identity token for the signed-in account (a JWT the save server verifies);
    // nothing while not signed in or when no signing key is available.
    virtual std::optional<std::string> IdentityToken() = 0;

    // Delivers the completions that are due. The game-services manager calls it every frame.
    virtual void Update() = 0;

    // The active platform of the process (none until one is activated).
    static IGameServices* Active();
    static std::shared_ptr<IGameServices> ActiveShared();
    static void Activate(std::shared_ptr<IGameServices> services);
};

}  // namespace platform::gameservices
