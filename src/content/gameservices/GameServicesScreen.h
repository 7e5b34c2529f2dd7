#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "platform/gameservices/LocalGameServices.h"

namespace content::gameservices {

// The game-services platform's own leaderboard and achievement screens, opened as an overlay
// above whatever scene is showing: a UI root of its own whose camera draws after the game's UI
// and whose panel outranks every game panel for touches. A full-screen blocker keeps touches
// from the widgets below; nothing else is paused. Closing (either close button or the back key)
// destroys it, and a scene load takes it away with the scene. One screen is open at a time:
// opening another replaces it.
class GameServicesScreen : public engine::Behaviour {
public:
    enum class Kind { Leaderboard, Achievements };

    static constexpr const char* kLeaderboardTemplate = "GameServices/Leaderboard";
    static constexpr const char* kAchievementsTemplate = "GameServices/Achievements";
    // Above any panel and UI camera of the game's screens.
    static constexpr int kPanelDepth = 1000;
    static constexpr float kCameraDepth = 200;
    // Object names (input scripts and tests press them by name).
    static constexpr const char* kCloseButton = "Btn_GameServicesClose";
    static constexpr const char* kCloseCorner = "Btn_GameServicesCloseX";
    // Leaderboard rows shown at most; the local platform keeps one per leaderboard.
    static constexpr int kMaxLeaderboardRows = 5;

    // playerName: the signed-in player's display name; empty shows "not signed in".
    static GameServicesScreen* ShowLeaderboard(
        const std::vector<platform::gameservices::LeaderboardEntry>& entries,
        const std::string& playerName);
    static GameServicesScreen* ShowAchievements(
        const std::vector<platform::gameservices::AchievementEntry>& entries);
    // The open screen; null when none is open.
    static GameServicesScreen* Current();
    static void CloseCurrent();

    Kind GetKind() const { return kind_; }
    void Close();
    // The back key (escape on desktop) closes it too, as it does a phone's platform screens.

    // Template builders: the fixed part of each screen (root, camera, blocker, window, title,
    // close buttons); the entries are laid into its "Rows" object when it is shown.
    static void BuildLeaderboard(engine::GameObject& root);
    static void BuildAchievements(engine::GameObject& root);

private:
    static GameServicesScreen* Open(const char* templatePath);
    static void BuildFrame(engine::GameObject& root, Kind kind);
    engine::GameObject* Rows();
    void FillLeaderboard(const std::vector<platform::gameservices::LeaderboardEntry>& entries,
                         const std::string& playerName);
    void FillAchievements(const std::vector<platform::gameservices::AchievementEntry>& entries);

    Kind kind_ = Kind::Leaderboard;
};

// Hands the platform's screen hook to these screens: the game calls it once at start-up (calling
// it again changes nothing); without it the local platform logs its screens instead.
void InstallScreenPresenter();

}  // namespace content::gameservices
