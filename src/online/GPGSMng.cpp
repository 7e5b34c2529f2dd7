/*
 * Signs the player in to the active game service, reports the best height and the achievements to
 * it, and opens its screens. InitializeGPGS activates a local service when none is active. Both
 * login calls then go through RequestSignIn, whose answer reaches LoginCallBackGPGS, and that sets
 * userID and bLogin_. Calls that find no active service do nothing or return an empty result, so
 * they may come before InitializeGPGS.
 */
#include "online/GPGSMng.h"

#include <cmath>
#include <limits>

#include "data/HeightFormat.h"
#include "engine/GetOrInstantiate.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/SingleInstance.h"
#include "engine/World.h"
#include "platform/OnlineSettings.h"
#include "platform/gameservices/LocalGameServices.h"

using platform::gameservices::IGameServices;

namespace {

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

const std::string& AchievementId(EAchieveMent e) {
    switch (e) {
        case EAchieveMent::AchieveMent_100Meter:
            return GPGSIds::achievement_100_meter();
        case EAchieveMent::AchieveMent_200Meter:
            return GPGSIds::achievement_200_meter();
        case EAchieveMent::AchieveMent_300Meter:
            return GPGSIds::achievement_300_meter();
        case EAchieveMent::AchieveMent_400Meter:
            return GPGSIds::achievement_400_meter();
    }
    // Reached by an int cast to the enum outside 0 to 3. It is static because the function returns
    // a reference, which must outlive the call.
    static const std::string none;
    return none;
}

}  // namespace

GPGSMng& GPGSMng::GetInstance() {
    return *engine::GetOrInstantiate<GPGSMng>(
        {.name = "GPGSMng",
         .brokenTemplateError = "The GPGSMng template has no GPGSMng component; using a bare one",
         .keepAcrossScenes = true});
}

bool GPGSMng::HasInstance() {
    return engine::SingleInstance<GPGSMng>::Exists();
}

GPGSMng::GPGSMng() = default;
GPGSMng::~GPGSMng() = default;

// The first copy to wake becomes the process-wide one; a later copy stays unpublished, and its
// Update does nothing.
void GPGSMng::Awake() {
    engine::SingleInstance<GPGSMng>::PublishIfNone(this);
}

void GPGSMng::OnDestroy() {
    engine::SingleInstance<GPGSMng>::Withdraw(this);
}

void GPGSMng::Update() {
    // Completions of the platform arrive here, on the main thread, a frame after their call;
    // only the process-wide manager pumps, so a second copy in a scene cannot double the pace.
    if (engine::SingleInstance<GPGSMng>::Get() != this) return;
    if (IGameServices* p = Platform()) p->Update();
}

IGameServices* GPGSMng::Platform() {
    return IGameServices::Active();
}

// May be called again: a service that is already active is kept, and only bLogin_ is cleared.
// userID and a sign-in in progress are left alone.
void GPGSMng::InitializeGPGS() {
    bLogin_ = false;
    if (!Platform()) {
        auto local = platform::gameservices::LocalGameServices::CreateDefault();
        // An empty folder only earns a warning; the local service is activated all the same.
        if (platform::OnlineSettings::Current().gameServicesFolder.empty()) {
            engine::LogWarning(
                "Game services: no data folder is set; the account lasts for "
                "this session only");
        }
        IGameServices::Activate(std::move(local));
    }
    Platform()->SetDebugLog(true);
}

// A player who is already signed in gets the account id here at once, with no request and no
// change to bLogin_.
void GPGSMng::DoAutoLoginGPGS() {
    IGameServices* p = Platform();
    bool authenticated = p && p->IsAuthenticated();
    engine::Log(std::string("GPGS...DoAutoLoginGPGS, authenticated is ") +
                TrueFalse(authenticated));
    if (!p) return;
    if (authenticated) {
        userID = p->UserId();
        engine::Log("GPGS...LoginGPGS userId : " + userID);
        return;
    }
    RequestSignIn();
}

void GPGSMng::DoBtnLoginGPGS() {
    IGameServices* p = Platform();
    bool authenticated = p && p->IsAuthenticated();
    engine::Log(std::string("GPGS...DoBtnLoginGPGS, authenticated is ") + TrueFalse(authenticated));
    if (!p) return;
    // Unlike DoAutoLoginGPGS, this branch leaves userID as it is.
    if (authenticated) {
        engine::Log("GPGS...LoginGPGS authenticated");
        return;
    }
    RequestSignIn();
}

// Uses Platform() without a check, so callers must have found a service first, as both login calls
// do.
void GPGSMng::RequestSignIn() {
    if (signingIn_) return;  // one sign-in at a time; its answer serves both callers
    // Set before Authenticate: LoginCallBackGPGS clears the flag, so setting it afterwards could
    // leave it true for good if the answer came during the call.
    signingIn_ = true;
    // The answer may come after this object is destroyed. The Ref then gives null and the answer
    // is dropped, where a captured this would dangle.
    engine::Ref<GPGSMng> self(this);
    Platform()->Authenticate([self](bool result) {
        if (GPGSMng* m = self.Get()) m->LoginCallBackGPGS(result);
    });
}

void GPGSMng::LoginCallBackGPGS(bool result) {
    // Cleared on failure as well, or no further sign-in could start.
    signingIn_ = false;
    IGameServices* p = Platform();
    std::string id = p ? p->UserId() : std::string();
    engine::Log(std::string("GPGS...Login is ") + TrueFalse(result));
    engine::Log(std::string("GPGS...authenticated is ") + TrueFalse(p && p->IsAuthenticated()));
    // A failed sign-in keeps the earlier userID and only turns bLogin_ false.
    if (result) {
        engine::Log("GPGS...user id : " + id);
        userID = id;
    }
    bLogin_ = result;
}

void GPGSMng::LogoutGPGS() {
    IGameServices* p = Platform();
    if (!p || !p->IsAuthenticated()) return;
    engine::Log("GPGS...LogoutGPGS");
    p->SignOut();
    // userID stays, so HasAccount() gives the same answer after a logout.
    bLogin_ = false;
}

// Null when there is no service or nobody is signed in, so callers must check the result.
std::shared_ptr<const engine::Image> GPGSMng::GetImageGPGS() const {
    IGameServices* p = Platform();
    return p && p->IsAuthenticated() ? p->UserImage() : nullptr;
}

std::string GPGSMng::GetNameGPGS() const {
    IGameServices* p = Platform();
    return p && p->IsAuthenticated() ? p->UserName() : std::string();
}

std::int64_t GPGSMng::BestScoreToMillimetres(float metres) {
    return HeightFormat::Millimetres(metres);
}

// Takes the best height from the preference store, not from SaveData, and reports 0 when the key
// is absent. The report's callback only logs, so the leaderboard opens without waiting for it.
void GPGSMng::OnShowLeaderBoard() {
    IGameServices* p = Platform();
    if (!p) return;
    float best = engine::PlayerPrefs::HasKey("BestScore")
                     ? engine::PlayerPrefs::GetFloat("BestScore", 0.0f)
                     : 0.0f;
    p->ReportScore(
        BestScoreToMillimetres(best), GPGSIds::leaderboard_best_jump_height(),
        [](bool ok) { engine::Log(ok ? "ReportLeaderBoard Success" : "ReportLeaderBoard Fall"); });
    p->ShowLeaderboardUI();
}

void GPGSMng::OnShowAchievement() {
    if (IGameServices* p = Platform()) p->ShowAchievementsUI();
}

void GPGSMng::OnAddAchievement(EAchieveMent e) {
    if (reportsHeld_) return;
    IGameServices* p = Platform();
    if (!p) return;
    // Progress is reported as 100.0 for each achievement, with no partial steps. Nothing here
    // remembers earlier reports, so a repeated call reports again.
    p->ReportProgress(AchievementId(e), 100.0, [](bool ok) {
        engine::Log(ok ? "AchieveMent Success" : "AchieveMent Fail");
    });
}
