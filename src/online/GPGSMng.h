#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "online/GPGSIds.h"

namespace engine {
class Image;
}
namespace platform::gameservices {
class IGameServices;
}

// The game's one contact with the game-services platform: sign-in, the account id (the key of
// the player's record on the save server), the best-height leaderboard and the four distance
// achievements. A scene component on the "GPGSMng" object, kept across scene loads; it also
// pumps the platform's completions once per frame.
class GPGSMng : public engine::Behaviour {
public:
    // The instance; made from the "GPGSMng" template on first use (or, when no such template
    // is registered, on a fresh "GPGSMng" object).
    static GPGSMng& GetInstance();
    // Whether an instance exists, without making one.
    static bool HasInstance();

    GPGSMng();
    ~GPGSMng() override;

    bool bLogin() const { return bLogin_; }
    // True from a sign-in request until its answer (the login screen shows it).
    bool IsSigningIn() const { return signingIn_; }
    // The account id; "test" until a sign-in succeeds ("test" is never sent to the server).
    const std::string& UserID() const { return userID; }
    static constexpr const char* kPlaceholderUserID = "test";
    // True once a real account id is known (a sign-in succeeded now or in an earlier start);
    // the cloud flows send nothing without one. bLogin alone is not the test: a player who is
    // already signed in at start gets the id while bLogin stays false.
    bool HasAccount() const { return !userID.empty() && userID != kPlaceholderUserID; }

    void InitializeGPGS();
    void DoAutoLoginGPGS();
    void DoBtnLoginGPGS();
    void LoginCallBackGPGS(bool result);
    void LogoutGPGS();
    std::shared_ptr<const engine::Image> GetImageGPGS() const;
    // Empty when not signed in.
    std::string GetNameGPGS() const;

    void OnShowLeaderBoard();
    void OnShowAchievement();
    void OnAddAchievement(EAchieveMent e);
    // While held, achievements are not reported: a replay being watched passes the heights
    // again, and its run was reported when it was played.
    void HoldReports(bool hold) { reportsHeld_ = hold; }
    bool ReportsHeld() const { return reportsHeld_; }

    // The best height in metres as the leaderboard's millimetres: the hundredths the game shows
    // (HeightFormat), so the leaderboard agrees with the run screen (15.239 -> 15240).
    static std::int64_t BestScoreToMillimetres(float metres);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    std::string userID = kPlaceholderUserID;

private:
    static platform::gameservices::IGameServices* Platform();
    void RequestSignIn();
    bool bLogin_ = false;
    bool signingIn_ = false;
    bool reportsHeld_ = false;
};
