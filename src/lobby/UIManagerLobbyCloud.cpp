// Cloud save and load from the lobby, and the vibration length fetched at every lobby start.
// Either exchange that would leave one side with less than it holds shows both sides first.
//
// Both flows run as the lobby's own per-frame routines and end with the lobby; the service
// calls they start belong to the scheduler and run to their end regardless. While a flow runs
// the "Lobby_Connecting" indicator shows and every click is ignored, so flows never overlap.
#include <algorithm>
#include <string>
#include <utility>

#include "data/DataManager.h"
#include "data/ELobyCharacterType.h"
#include "data/HeightFormat.h"
#include "data/Util.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/animation/Animator.h"
#include "lobby/LobbyText.h"
#include "lobby/LobyNames.h"
#include "lobby/UIManagerLobby.h"
#include "online/GPGSMng.h"
#include "online/SaveData.h"
#include "online/Server.h"
#include "ui/UICamera.h"

namespace names = loby_names;

namespace {

using engine::PlayerPrefs;

// The shared vibration length is taken within these bounds; 0 means no vibration.
constexpr int kMaxVibeLength = 1000;
// A start fetch that answers within this many frames shows nothing; a longer one (a slow or
// unreachable server) shows the connecting shade, since it holds every click meanwhile.
constexpr int kStartFetchQuietFrames = 15;

void Show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

int AchievementRows() {
    return int(DataManager::Instance()->AchievementData.size());
}

// Why a cloud exchange did not do its job, as a term of the failure mark.
const char* FailureTerm(long status) {
    if (status == 0) return "Cloud_FailUnreachable";
    if (status == 401 || status == 403) return "Cloud_FailSignIn";
    if (status == 400 || status == 413) return "Cloud_FailRefused";
    return "Cloud_FailServer";
}

// What a player would weigh before replacing their progress.
struct Progress {
    float best = 0;
    int coins = 0;
    int characters = 0;
};

Progress OfRecord(const SaveData& record) {
    const std::string& bits = record.has_character_bit_array();
    int owned = int(std::count(bits.begin(),
                               bits.begin() + std::min<size_t>(bits.size(), kCharacterCount), '1'));
    return {record.best_score(), record.coin(), owned};
}

Progress OnDevice() {
    Progress p;
    p.best = PlayerPrefs::GetFloat("BestScore", 0);
    p.coins = PlayerPrefs::GetInt("Coin", 0);
    for (int t = 0; t < kCharacterCount; ++t) {
        auto name = ToString(ELobyCharacterType(t));
        if (PlayerPrefs::GetInt("Has" + std::string(name), 0) == 1) ++p.characters;
    }
    return p;
}

bool HasLess(const Progress& cloud, const Progress& device) {
    return HeightFormat::Hundredths(cloud.best) < HeightFormat::Hundredths(device.best) ||
           cloud.coins < device.coins || cloud.characters < device.characters;
}

std::string Describe(const Progress& p) {
    return lobby_text::Format("Cloud_ProgressBest", HeightFormat::Text(p.best)) + "\n" +
           lobby_text::Format("Cloud_ProgressCoins", std::to_string(p.coins)) + "\n" +
           lobby_text::Format("Cloud_ProgressCharacters", std::to_string(p.characters));
}

void LogStillWaiting() {
    engine::LogDebug("rq2.NotYet = True");
}

}  // namespace

bool UIManagerLobby::CanUseCloud() {
    return GPGSMng::HasInstance() && GPGSMng::GetInstance().HasAccount();
}

void UIManagerLobby::CloudSignIn() {
    GPGSMng& services = GPGSMng::GetInstance();
    if (!services.IsSigningIn()) services.DoBtnLoginGPGS();
}

void UIManagerLobby::TestSaveGame() {
    if (!CanUseCloud()) return CloudSignIn();
    Show(Find(names::kSaveDialog), true);
    ShowTouchBlocker(true);
}

void UIManagerLobby::TestLoadGame() {
    if (!CanUseCloud()) return CloudSignIn();
    engine::GameObject* popup = Find(names::kLoadDialog);
    Show(popup, true);
    bool seenBefore = PlayerPrefs::HasKey("IsFirstLoad");
    Show(Util::FindChild(popup, names::kLoadFirstText), !seenBefore);
    Show(Util::FindChild(popup, names::kLoadSecondText), seenBefore);
    if (!seenBefore) PlayerPrefs::SetInt("IsFirstLoad", 1);
    ShowTouchBlocker(true);
}

void UIManagerLobby::DoSaveData() {
    Show(Find(names::kSaveDialog), false);
    ShowTouchBlocker(false);
    if (!CanUseCloud()) return;
    if (!Server::IsConfigured()) return ShowCloudFailure("Cloud_FailUnreachable");
    StartCoroutine(SetUserData(GPGSMng::GetInstance().UserID()));
}

void UIManagerLobby::DoLoadData() {
    Show(Find(names::kLoadDialog), false);
    ShowTouchBlocker(false);
    if (!CanUseCloud()) return;
    if (!Server::IsConfigured()) return ShowCloudFailure("Cloud_FailUnreachable");
    StartCoroutine(GetUserData(GPGSMng::GetInstance().UserID()));
}

engine::Coroutine UIManagerLobby::SetUserData(std::string accountId) {
    NetWorkBlock(true);
    // What the server holds first: a save that would leave it with less asks, as a load does.
    auto held = Server::LoadByGooglePlay::Start(accountId);
    while (held->NotYet()) {
        LogStillWaiting();
        co_await engine::NextFrame{};
    }
    SaveData& record = SaveData::Instance();
    Progress cloud = OfRecord(record);
    // The fetch filled the process-wide record; the device's values come back at once.
    record.BuildFromPreferences(AchievementRows());
    // No record yet is answered 200; any other failure would fail the save as well.
    if (!held->Filled() && held->StatusCode() != 200) {
        NetWorkBlock(false);
        ShowCloudFailure(FailureTerm(held->StatusCode()));
        co_return;
    }
    Progress device = OnDevice();
    if (held->Filled() && HasLess(device, cloud)) {
        NetWorkBlock(false);
        pendingSaveAccount_ = std::move(accountId);
        ShowCloudComparison(names::kSaveCompare, Describe(cloud), Describe(device));
        co_return;
    }
    StartCoroutine(SendUserData(std::move(accountId)));
}

engine::Coroutine UIManagerLobby::SendUserData(std::string accountId) {
    NetWorkBlock(true);
    SaveData& record = SaveData::Instance();
    record.BuildFromPreferences(AchievementRows());
    auto call = Server::SaveByGooglePlay::Start(accountId, record);
    while (call->NotYet()) {
        LogStillWaiting();
        co_await engine::NextFrame{};
    }
    NetWorkBlock(false);
    // Only an answered save is a saved one; anything else says why it was not.
    if (call->StatusCode() == 200) {
        ShowSaveLoadDataSuccess();
    } else {
        ShowCloudFailure(FailureTerm(call->StatusCode()));
    }
}

void UIManagerLobby::ConfirmCloudSave() {
    Show(Find(names::kSaveCompare), false);
    ShowTouchBlocker(false);
    if (pendingSaveAccount_.empty() || !CanUseCloud()) return;
    StartCoroutine(SendUserData(std::exchange(pendingSaveAccount_, {})));
}

void UIManagerLobby::CancelCloudSave() {
    Show(Find(names::kSaveCompare), false);
    ShowTouchBlocker(false);
    pendingSaveAccount_.clear();
}

void UIManagerLobby::ShowCloudComparison(std::string_view name, const std::string& cloud,
                                         const std::string& device) {
    engine::GameObject* compare = Find(name);
    lobby_text::SetText(Util::FindChild(compare, names::kCloudSide), cloud);
    lobby_text::SetText(Util::FindChild(compare, names::kDeviceSide), device);
    Show(compare, true);
    ShowTouchBlocker(true);
}

engine::Coroutine UIManagerLobby::GetUserData(std::string accountId) {
    NetWorkBlock(true);
    auto call = Server::LoadByGooglePlay::Start(accountId);
    while (call->NotYet()) {
        LogStillWaiting();
        co_await engine::NextFrame{};
    }
    NetWorkBlock(false);
    if (!call->Filled()) {
        ShowCloudFailure(call->StatusCode() == 200 ? "Cloud_FailNoRecord"
                                                   : FailureTerm(call->StatusCode()));
        co_return;
    }
    const SaveData& loaded = SaveData::Instance();
    std::string recordJson = loaded.TotalFieldInfoUnzippedJson();
    Progress cloud = OfRecord(loaded), device = OnDevice();
    if (HasLess(cloud, device)) {
        // Less than the device holds: the player decides, seeing both.
        pendingCloudRecord_ = std::move(recordJson);
        ShowCloudComparison(names::kLoadCompare, Describe(cloud), Describe(device));
        co_return;
    }
    ApplyCloudRecord(recordJson);
    ShowSaveLoadDataSuccess();
}

void UIManagerLobby::ApplyCloudRecord(const std::string& recordJson) {
    SaveData& record = SaveData::Instance();
    if (!record.InsertDataFromUnzippedJson(recordJson)) return;
    record.WriteToPreferences(AchievementRows());
    UpdateUI();
}

void UIManagerLobby::ConfirmCloudLoad() {
    Show(Find(names::kLoadCompare), false);
    ShowTouchBlocker(false);
    if (pendingCloudRecord_.empty()) return;
    ApplyCloudRecord(std::exchange(pendingCloudRecord_, {}));
    ShowSaveLoadDataSuccess();
}

void UIManagerLobby::CancelCloudLoad() {
    Show(Find(names::kLoadCompare), false);
    ShowTouchBlocker(false);
    pendingCloudRecord_.clear();
    // The process-wide record holds the cloud's values now; the device's are the truth.
    SaveData::Instance().BuildFromPreferences(AchievementRows());
}

void UIManagerLobby::NetWorkBlock(bool block) {
    SetNetWorkWaitingUI(block);
    ui::UICamera::LockClickEvent = block;
    networkBlocked_ = block;
}

void UIManagerLobby::OnDestroy() {
    if (networkBlocked_ || vibeFetchHoldsClicks_) ui::UICamera::LockClickEvent = false;
}

void UIManagerLobby::SetNetWorkWaitingUI(bool show) {
    Show(Find(names::kConnecting), show);
}

void UIManagerLobby::ShowSaveLoadDataSuccess() {
    engine::GameObject* success = Find(names::kSuccessMark);
    if (!success) return;
    success->SetActive(true);
    if (auto* animator = success->GetComponent<engine::Animator>()) {
        animator->Rebind();
        animator->Play(names::kSuccessMark);
    }
}

void UIManagerLobby::ShowCloudFailure(std::string_view reasonTerm) {
    engine::GameObject* fail = Find(names::kFailMark);
    if (!fail) return;
    lobby_text::SetTerm(Util::FindChild(fail, names::kFailReason), reasonTerm);
    fail->SetActive(true);
    if (auto* animator = fail->GetComponent<engine::Animator>()) {
        animator->Rebind();
        animator->Play(names::kFailMark);
    }
}

void UIManagerLobby::StartVibeLengthFetch() {
    // Offline (no save server set): the last length stays, and no click is held.
    if (!Server::IsConfigured()) {
        engine::LogDebug("no save server is set: the vibration length stays " +
                         std::to_string(DataManager::Instance()->VibeLength));
        return;
    }
    StartCoroutine(GetVibeLength());
}

engine::Coroutine UIManagerLobby::GetVibeLength() {
    ui::UICamera::LockClickEvent = true;
    vibeFetchHoldsClicks_ = true;
    auto call = Server::LoadByGooglePlay::Start(Server::kVibeLengthAccount);
    bool shaded = false;
    for (int waited = 0; call->NotYet(); ++waited) {
        LogStillWaiting();
        if (!shaded && waited >= kStartFetchQuietFrames) {
            SetNetWorkWaitingUI(true);
            shaded = true;
        }
        co_await engine::NextFrame{};
    }
    if (shaded && !networkBlocked_) SetNetWorkWaitingUI(false);
    int& vibeLength = DataManager::Instance()->VibeLength;
    // A failed fetch keeps the last good length; a fetched one is kept within sane bounds.
    if (call->Filled()) {
        vibeLength = std::clamp(SaveData::Instance().vibe_length(), 0, kMaxVibeLength);
    }
    engine::Log("VibeLength : " + std::to_string(vibeLength));
    // The fetch filled the shared record's fields; the player's own come back at once, so no
    // flow can ever store or send the shared values as the player's.
    SaveData::Instance().BuildFromPreferences(AchievementRows());
    ui::UICamera::LockClickEvent = false;
    vibeFetchHoldsClicks_ = false;
}
