/*
 * Drives the run's screen: the in-run labels and effects, then the end of a run, from the continue
 * offer to a resumed run or the retry screen, and on to a new run or the lobby. Clicks arrive by
 * name in HandleEvent. Handlers that change the run ask RunInput::Defer first and return if it
 * says so; a queued command comes back through the same handler at the next frame's start.
 * ShowContinueUI keeps the heights that DoContinue gives back to the player, while CurrentJumpMax
 * carries the score from the climb to the offer and the retry screen until ReTry clears it.
 */
#include "run/UIManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/DataManager.h"
#include "data/ELobyCharacterType.h"
#include "data/HeightFormat.h"
#include "data/Util.h"
#include "effects/GameFx.h"
#include "engine/BackHandler.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/SingleInstance.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "online/GPGSIds.h"
#include "online/GPGSMng.h"
#include "online/device/ScreenCapture.h"
#include "online/device/scPermission.h"
#include "platform/device/DeviceServices.h"
#include "run/MGameManager.h"
#include "run/Player.h"
#include "run/RewardManager.h"
#include "run/RunInput.h"
#include "run/RunScreenNames.h"
#include "run/TestGameStarter.h"
#include "ui/UIButton.h"
#include "ui/UICamera.h"
#include "ui/UILabel.h"
#include "ui/UILocalize.h"
#include "ui/UIProgressBar.h"
#include "ui/UIRoot.h"
#include "ui/UIWidget.h"

using engine::GameObject;
using engine::Ref;
namespace names = run_screen_names;

namespace {

void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.Get()) o->SetActive(active);
}

// Inactive children are searched too, because panels such as the continue offer get their texts
// before they are shown.
ui::UILabel* LabelOf(GameObject* object) {
    return object ? object->GetComponentInChildren<ui::UILabel>(true) : nullptr;
}

void SetWidgetAlpha(GameObject* object, float alpha) {
    if (!object) return;
    if (auto* widget = object->GetComponent<ui::UIWidget>()) widget->SetAlpha(alpha);
}

// In coins. The check and the charge in DoContinueByCoin both use it, so they cannot drift apart.
constexpr int kContinueCost = 50;

}  // namespace

UIManager* UIManager::Instance() {
    return engine::SingleInstance<UIManager>::Get();
}

UIManager::UIManager() {
    engine::SingleInstance<UIManager>::Publish(this);
}

UIManager::~UIManager() {
    engine::SingleInstance<UIManager>::Withdraw(this);
}

// May give null, so callers test the result. Displays use this one, as they can do without a
// player.
Player* UIManager::RunPlayer() {
    return engine::KeptOrFound(player_, &Player::InstanceIfExists);
}

// For DoContinue and ReTry, which use the player at once without a null test.
Player* UIManager::MadeRunPlayer() {
    return engine::KeptOrFound(player_, &Player::Instance);
}

MGameManager* UIManager::RunManager() {
    return engine::KeptOrFound(manager_, &MGameManager::InstanceIfExists);
}

MGameManager* UIManager::MadeRunManager() {
    return engine::KeptOrFound(manager_, &MGameManager::Instance);
}

void UIManager::PlayEdgeJumpEffect() {
    GameFx::EdgeJump(ComboEffectUI.Get());
}

void UIManager::PlayFeverStartEffect() {
    GameFx::FeverStart(FeverStartEffect.Get());
}

engine::GameObject* UIManager::ScreenObject(std::string_view name) {
    return Util::FindChild(&gameObject(), name);
}

// ---------------------------------------------------------------- texts

std::string UIManager::HeightText(float height) {
    return HeightFormat::Text(height);
}

// Pours the macarons into the boxes from first to last. With 20 stored, 25 from the run, subMax 30
// and states {1, 0, 0, 0}, n starts at 45: the first box reads 30/30 by its state, the second
// 30/30 and leaves 15, the third 15/30 and the last 0/30.
std::array<std::string, 4> UIManager::BoxPreviewTexts(int storedMacarons, int runMacarons,
                                                      int subMax,
                                                      const std::array<int, 4>& boxStates) {
    std::array<std::string, 4> texts;
    int n = storedMacarons + runMacarons;
    std::string full = "30/30";
    for (size_t i = 0; i < texts.size(); ++i) {
        // A box with a non-zero state shows as full without taking anything from n.
        if (boxStates[i] != 0) {
            texts[i] = full;
        } else if (n < subMax) {
            texts[i] = std::to_string(n) + "/" + std::to_string(subMax);
            // What was left is now shown in this box, so the unfilled boxes after it start from
            // zero.
            n = 0;
        } else {
            texts[i] = full;
            n -= subMax;
        }
    }
    return texts;
}

void UIManager::SetLabel(const Ref<GameObject>& object, const std::string& text) {
    if (auto* label = LabelOf(object.Get())) label->SetText(text);
}

GameObject* UIManager::FindUnder(std::string_view name) const {
    return Util::FindChild(&gameObject(), name);
}

void UIManager::RestartAnimator(GameObject* object, std::string_view state) {
    // Null is accepted so that callers can pass the result of a lookup straight in.
    if (!object) return;
    auto* animator = object->GetComponentInChildren<engine::Animator>(true);
    if (!animator) return;
    animator->SetEnabled(true);
    animator->Play(state);
}

// ---------------------------------------------------------------- in-run displays

void UIManager::UpdateCurrentScore(float inTotalJump, float inBestJump) {
    // Holds the peak, so the score does not drop while the character falls: heights of 12, 15 and
    // 9 leave it at 15. With a best of 14 the trophy then shows 15, with a best of 40 it stays at
    // 40.
    CurrentJumpMax = std::max(CurrentJumpMax, inTotalJump);
    SetLabel(InGameUICurrentScore, HeightText(CurrentJumpMax));
    // The trophy follows the climb in a run that beats the best (the best itself is raised
    // only at the top of a jump).
    SetLabel(InGameUIBestScore, HeightText(std::max(inBestJump, CurrentJumpMax)));
}

void UIManager::UpdateCoin(int CurrentCoin) {
    // The coins owned before this run: some of the run's may be stored already.
    auto* player = RunPlayer();
    // With 130 coins in the store, 30 of them from this run, the label shows 100 and the run's 30
    // appear beside it. Without the subtraction they would be counted in both labels.
    int owned = Util::GetPrefsValueInt("Coin") - (player ? player->GetStoredCoin() : 0);
    SetLabel(InGameUICoinText, std::to_string(owned));
    SetLabel(InGameUIPlusCoinText, " + " + std::to_string(CurrentCoin));
}

void UIManager::UpdateMakaron(int CurrentMakaron) {
    SetLabel(InGameUIMakaronText, std::to_string(CurrentMakaron));
}

void UIManager::SetComboUIEffect(int ComboNum) {
    GameObject* combo = ComboEffectUI.Get();
    if (!combo) return;
    std::string text = std::to_string(ComboNum) + " COMBO";
    // Both layers get the same text, or the thick back would show a different number from the
    // face.
    for (std::string_view child : {names::kComboBack, names::kComboFace}) {
        if (auto* t = combo->transform().Find(child)) {
            if (auto* label = t->gameObject().GetComponent<ui::UILabel>()) label->SetText(text);
        }
    }
    // A combo that has run out is not announced ("0 COMBO" would only read as a miss).
    combo->SetActive(ComboNum > 0);
    // Handed to Update, which sizes the label by comboShown_ and lets the shake die down from 1.
    comboShown_ = ComboNum;
    comboShake_ = 1;
    RestartAnimator(combo, names::kComboState);
}

void UIManager::ShowFeverEffect(bool bSet) {
    SetActive(FeverStartEffect, bSet);
    SetActive(FeverProcessEffect, bSet);
    SetActive(InGameFeverFace, bSet);
    // Switching off leaves the faces as they are, since the next start hides them all and chooses
    // again.
    if (!bSet) return;
    if (GameObject* faces = InGameFeverFaceCharacter.Get()) {
        for (const auto& child : faces->Children()) child->SetActive(false);
        int type = Util::GetPrefsValueInt("InGameCharacterType");
        // The stored number may match no character. It is checked before the cast to the enum, and
        // a value out of range leaves every face hidden.
        if (type >= 0 && type < kCharacterCount) {
            if (auto* t = faces->transform().Find(ToString(ELobyCharacterType(type))))
                t->gameObject().SetActive(true);
        }
    }
}

void UIManager::SetFeverGaugeEffect(bool bSet) {
    SetActive(FeverGaugeEffect, bSet);
}

// The value is a fraction of the full gauge; anything outside 0 to 1 is clamped, so 1.2 shows a
// full bar.
void UIManager::SetFeverGaugeFillAmount(float value) {
    if (GameObject* gauge = FeverGaugeWidget.Get()) {
        if (auto* bar = gauge->GetComponent<ui::UIProgressBar>())
            bar->SetValue(std::clamp(value, 0.0f, 1.0f));
    }
}

// ---------------------------------------------------------------- best height

void UIManager::ShowBestScoreEffect() {
    GameObject* effect = BestScoreAnimator.Get();
    if (!effect) return;
    effect->SetActive(true);
    RestartAnimator(effect, names::kBestScoreState);
}

void UIManager::ProcessBestScore(float inBestJump) {
    if (auto* score = FindUnder(names::kIngameScore)) {
        if (auto* best = Util::FindChild(score, names::kTextBest)) best->SetActive(true);
        if (auto* best = Util::FindChild(score, names::kTextBest00)) best->SetActive(true);
    }
    struct Row {
        float metres;
        const char* key;
        EAchieveMent achievement;
    };
    // In rising order, as the loop below stops at the first row that is reached and not yet
    // stored.
    static constexpr Row kRows[] = {
        {100, "achievement_100_meter", EAchieveMent::AchieveMent_100Meter},
        {200, "achievement_200_meter", EAchieveMent::AchieveMent_200Meter},
        {300, "achievement_300_meter", EAchieveMent::AchieveMent_300Meter},
        {400, "achievement_400_meter", EAchieveMent::AchieveMent_400Meter},
    };
    for (const Row& row : kRows) {
        // At most one achievement is reported per call. With a best of 250 and no keys stored, the
        // first call reports 100 metres, the next one 200, and a third finds nothing because 300
        // is not reached. The stored key keeps a row from being reported again.
        if (inBestJump >= row.metres && !Util::GetPrefsValueBool(row.key)) {
            GPGSMng::GetInstance().OnAddAchievement(row.achievement);
            Util::SetPrefsValueBool(row.key, true);
            return;
        }
    }
}

// ---------------------------------------------------------------- end of a run

void UIManager::ShowContinueUI(float inTotalJump, float inBestJump) {
    GameObject* offer = ContinueUI.Get();
    if (!offer) return;
    // Kept for DoContinue, which gives both heights back to the player so that the climb goes on
    // from them.
    ReserveTotalJump = inTotalJump;
    ReserveBestJump = inBestJump;
    // A refusal shown in an earlier offer must not still be visible in this one.
    if (auto* notice = FindUnder(names::kNotEnoughMoney)) notice->SetActive(false);
    if (auto* label = LabelOf(Util::FindChild(offer, names::kContinueHeight)))
        label->SetText(HeightText(std::max(CurrentJumpMax, inTotalJump)));  // the run's score
    offer->SetActive(true);
    // A press that begins on a held control finds nothing to press, so a tap that started
    // during the guard never buys when it ends after it.
    continueGuardLeft_ = kContinueTapGuard;
    HoldContinueControls(true);
    KeepCoinButtonAwayFromLastTap();
}

// Shifts the offer's panel up or down until the coin button is at least kCoinButtonClearance from
// the height of the last tap. If the clearance were 100, with the tap at 500 and the button at
// 530, below would be 70 and above -130. The shorter move wins, so the button ends at 600 on
// screen and the panel's local y drops by 70.
void UIManager::KeepCoinButtonAwayFromLastTap() {
    GameObject* offer = ContinueUI.Get();
    GameObject* content = offer ? Util::FindChild(offer, names::kPanel) : nullptr;
    GameObject* coin = offer ? Util::FindChild(offer, names::kContinueCoin) : nullptr;
    ui::UICamera* camera = ui::UICamera::Main();
    if (!lastTap_ || !content || !coin || !camera) return;
    // Screen y grows downwards, the UI's upwards; one reference pixel is one UI unit.
    float coinY = camera->WorldToScreen(coin->transform().Position()).y;
    float tapY = lastTap_->y;
    // Just the vertical distance counts; a button already far enough away leaves the panel where
    // it is.
    if (std::abs(coinY - tapY) >= kCoinButtonClearance) return;
    float below = tapY + kCoinButtonClearance - coinY;  // screen shift that puts it under
    float above = tapY - kCoinButtonClearance - coinY;  // ... or over the tap
    // The offer stays on screen: its middle moves at most a quarter screen either way.
    constexpr float kMaxShift = ui::UIRoot::kHeight * 0.25f;
    float shift = std::abs(below) <= std::abs(above) ? below : above;
    if (std::abs(shift) > kMaxShift) shift = shift == below ? above : below;
    // No allowed move clears the tap, so the panel keeps its place and the guard alone covers the
    // button.
    if (std::abs(shift) > kMaxShift) return;
    engine::Vector3 at = content->transform().LocalPosition();
    // The whole panel moves, not the button alone, so its contents keep their layout.
    content->transform().SetLocalPosition({at.x, at.y - shift, at.z});
}

// Holding notes each button it switches off, and releasing switches on just those, so a button
// that was disabled for another reason stays disabled. A second hold finds them already off and
// adds no duplicates.
void UIManager::HoldContinueControls(bool hold) {
    if (!hold) {
        for (const auto& ref : heldContinueControls_) {
            // A control may have been destroyed while it was held; its reference then gives null.
            if (ui::UIEventReceiver* r = ref.Get()) r->SetEnabled(true);
        }
        heldContinueControls_.clear();
        return;
    }
    GameObject* offer = ContinueUI.Get();
    if (!offer) return;
    for (auto* r : offer->GetComponentsInChildren<ui::UIEventReceiver>(true)) {
        if (!r->Enabled() || !dynamic_cast<ui::UIButton*>(r)) continue;
        r->SetEnabled(false);
        heldContinueControls_.emplace_back(r);
    }
}

void UIManager::DoContinueByCoin() {
    // Paid from the coins owned before this run (the run's own are stored as they are picked
    // up, and the label shows the two apart).
    if (continueGuardLeft_ > 0) return;
    auto* runner = RunPlayer();
    const int owned = Util::GetPrefsValueInt("Coin") - (runner ? runner->GetStoredCoin() : 0);
    // Exactly 50 is enough. With 70 stored, 30 of them picked up in this run, 40 count as owned
    // and the notice is shown instead.
    if (owned >= kContinueCost) {
        DoContinue();
        // The price is taken here and not in DoContinue, which the reward path also uses and which
        // RunInput may call again for a queued command. Neither of those may charge.
        Util::AddPrefsValueInt("Coin", -kContinueCost);
        if (auto* player = RunPlayer()) UpdateCoin(player->GetCurrentCoin());
        return;
    }
    if (auto* notice = FindUnder(names::kNotEnoughMoney)) {
        notice->SetActive(true);
        RestartAnimator(notice, names::kNotEnoughMoneyState);
    }
}

void UIManager::ShowRewardADForContinue() {
    // HandleEvent calls this by name whatever state the button is in, so the guard is tested here
    // as well.
    if (continueGuardLeft_ > 0) return;
    // Must come before ShowRewardAd, which grants whatever type is set at that moment.
    if (auto* rewards = RewardManager::Instance())
        rewards->RewardType = eRewardType::Reward_Continue;
    ShowRewardAd();
}

void UIManager::ShowRewardAd() {
    // The reward is granted within this call; nothing is waited for.
    if (auto* rewards = RewardManager::Instance()) {
        rewards->SuccessReward();
    } else {
        engine::LogWarning("ShowRewardAd: no reward manager in this scene");
    }
}

void UIManager::CloseContinueUI() {
    if (RunInput::Defer(RunInput::Command::Decline)) return;
    GameObject* offer = ContinueUI.Get();
    if (!offer) return;
    // Closing ends the guard early and gives the buttons back now, instead of leaving that to
    // Update.
    continueGuardLeft_ = 0;
    HoldContinueControls(false);
    ShowRetryUI();
    offer->SetActive(false);
    SetWidgetAlpha(offer, 0.01f);
}

void UIManager::DoContinue() {
    if (RunInput::Defer(RunInput::Command::Continue)) return;
    GameObject* offer = ContinueUI.Get();
    if (!offer) return;
    offer->SetActive(false);
    MadeRunManager()->UseContinue = true;
    // Uses the heights kept by ShowContinueUI, so they may be cleared only after this call.
    MadeRunPlayer()->InitGameStat(ReserveTotalJump, ReserveBestJump, false, false, true);
    if (auto* starter = TestGameStarter::Instance()) {
        // A continued run gets the countdown again; without a starter it goes on at once.
        starter->DoReadyGo();
    } else {
        MadeRunManager()->GameStart();
    }
    ReserveTotalJump = 0;
    ReserveBestJump = 0;
}

void UIManager::ShowRetryUI() {
    ShowRetryUIInternel();
}

// May be reached when the run has already ended: EndRun does nothing without an active run, so an
// observer is told of one ending per run.
void UIManager::ShowRetryUIInternel() {
    // The run is over from the simulation's point of view: what follows is the screen's.
    RunInput::EndRun(RunInput::End::GameOver);
    auto* player = RunPlayer();
    // The run is over: its gains are stored now, whatever follows (retry, lobby, quit).
    if (player) player->Save();
    if (GameObject* retry = RetryObj.Get()) {
        float total = player ? player->GetTotalJump() : 0.0f;
        float best = player ? player->GetBestJump() : 0.0f;
        // The player's total can be above the last height shown in the run, so the higher of the
        // two becomes the score.
        CurrentJumpMax = std::max(CurrentJumpMax, total);
        for (auto [ref, value] : {std::pair{&RetryUICurrentScore, CurrentJumpMax},
                                  std::pair{&RetryUIBestScore, best}}) {
            std::string text = HeightText(value);
            if (auto* label = LabelOf(ref->Get())) {
                // A localised label takes the text as its key, so localisation leaves it as is.
                if (auto* localize = label->gameObject().GetComponent<ui::UILocalize>())
                    localize->SetKey(text);
                label->SetText(text);
            }
        }
        retry->SetActive(true);
        FillBoxPreview();
        GameObject* panel = Util::FindChild(retry, names::kPanel);
        RestartAnimator(panel, names::kRetryState);
        if (auto* before = Util::FindChild(panel, names::kAddBefore)) {
            // Nothing to double: no offer.
            before->SetActive(player && player->GetCurrentCoin() > 0);
            GameObject* amount = Util::FindChild(
                Util::FindChild(Util::FindChild(before, names::kAddDouble), names::kAddButton),
                names::kAddCoinLabel);
            // The button shows the amount after doubling: 35 coins read as 70.
            if (auto* label = LabelOf(amount))
                label->SetText(std::to_string((player ? player->GetCurrentCoin() : 0) * 2));
        }
        // Undoes the switch RewardManager made if the doubling was taken after an earlier run.
        if (auto* after = Util::FindChild(panel, names::kAddAfter)) after->SetActive(false);
    }
    // The offer can no longer be accepted, so the heights kept for it are dropped.
    ReserveTotalJump = 0;
    ReserveBestJump = 0;
}

void UIManager::FillBoxPreview() {
    GameObject* retry = RetryObj.Get();
    if (!retry) return;
    auto* player = RunPlayer();
    std::array<int, 4> states{};
    for (int i = 0; i < 4; ++i)
        states[size_t(i)] = Util::GetPrefsValueIntArray("PresentBoxState", i);
    // The macarons stored before this run, and the run's (which may be stored already).
    int before =
        Util::GetPrefsValueInt("NumOfMakarong") - (player ? player->GetStoredMakaron() : 0);
    // The run's macarons are passed apart from the earlier ones so that they count once. With 50
    // stored, 12 of them from this run, that is 38 and 12; if none were stored yet, 38 in the
    // store gives the same pair.
    auto texts = BoxPreviewTexts(before, player ? player->GetGainMakaron() : 0,
                                 DataManager::Instance()->iMakaronSubMax, states);
    for (int i = 0; i < 4; ++i) {
        // The box names count from 1, the states and texts from 0.
        GameObject* box = Util::FindChild(retry, names::Box(i + 1));
        if (!box) continue;
        GameObject* count = Util::FindChild(box, names::kBoxMacaron);
        if (count) count->SetActive(true);
        if (auto* openable = Util::FindChild(box, names::kBoxOpenable)) openable->SetActive(false);
        if (auto* label = LabelOf(count)) label->SetText(texts[size_t(i)]);
    }
}

void UIManager::ShowRewardADForDoubleCoin() {
    if (auto* rewards = RewardManager::Instance())
        rewards->RewardType = eRewardType::Reward_DoubleCoin;
    ShowRewardAd();
}

void UIManager::ReTry() {
    if (RunInput::Defer(RunInput::Command::Retry)) return;
    GameObject* retry = RetryObj.Get();
    if (!retry) return;
    // UpdateCurrentScore never lowers this value, so without the reset the new run would start
    // with the old score.
    CurrentJumpMax = 0;
    retry->SetActive(false);
    SetWidgetAlpha(Util::FindChild(retry, names::kPanel), 0.01f);
    Player* player = MadeRunPlayer();
    // The doubling offer is taken after the save in ShowRetryUIInternel, so the player is saved
    // once more before its run state is reset.
    player->Save();
    if (auto* starter = TestGameStarter::Instance()) {
        // BeginRun resets the statistics and lays out the column itself; the lines below do this
        // for a scene without a starter, and start with no countdown.
        starter->BeginRun();
        return;
    }
    player->InitGameStat(0, 0, true, true, false);
    MadeRunManager()->InitBlockChunk();
    MadeRunManager()->GameStart();
}

void UIManager::GotoLobby() {
    // Once this lets the call through, RunInput has already ended an active run as Left, so no
    // EndRun is needed here.
    if (RunInput::Defer(RunInput::Command::Leave)) return;
    // Also the way out of a run in progress (the pause panel): the best height is kept too.
    if (auto* player = RunPlayer()) {
        player->StoreProgress();
        player->Save();
    }
    // Only after the saves above, which need the player. Both objects go before the lobby loads,
    // and the next run starts with new ones.
    MGameManager::DestroyInstance();
    Player::DestroyInstance();
    engine::World::Get().LoadScene(names::kLobbyScene);
}

// ---------------------------------------------------------------- other controls

void UIManager::PauseGame() {
    if (RunInput::Defer(RunInput::Command::Pause)) return;
    // One command both pauses and resumes, so a caller that wants just one of the two must look at
    // bTogglePause first.
    bTogglePause = !bTogglePause;
    if (GameObject* pause = PauseUI.Get()) {
        pause->SetActive(bTogglePause);
        if (auto* player = RunPlayer()) player->SetPause(bTogglePause);
    }
}

// Coming back to the foreground does not resume the run; that is left to the pause control. An
// already paused run has to be skipped, because PauseGame would toggle it back into motion.
void UIManager::OnApplicationPause(bool paused) {
    // A phone going to the background (a window losing focus) stops the run where it is.
    if (!paused || bTogglePause) return;
    auto* player = RunPlayer();
    if (player && player->bPlayerStart) PauseGame();
}

void UIManager::ShowTutorialUI() {
    SetActive(TutorialUI, true);
}

void UIManager::FinishTutorial() {
    if (RunInput::Defer(RunInput::Command::FinishTutorial)) return;
    SetActive(TutorialUI, false);
    // Seen once it is dismissed. Shown before the first countdown, it hands over to the
    // countdown; shown after one (the countdown's end found it unseen), the run starts.
    engine::PlayerPrefs::SetInt("ShowTutorial", 1);
    auto* starter = TestGameStarter::Instance();
    if (starter && starter->bCountdownAfterTutorial) {
        // Cleared as it is used, so a tutorial closed later is not taken for the one before the
        // first countdown.
        starter->bCountdownAfterTutorial = false;
        starter->DoReadyGo();
    } else {
        MadeRunManager()->GameStart();
    }
}

void UIManager::OnShowLeaderBoard() {
    engine::Log("OnShowLeaderBoard");
    GPGSMng::GetInstance().OnShowLeaderBoard();
}

void UIManager::OnShowAchievement() {
    engine::Log("OnShowAchievement");
    GPGSMng::GetInstance().OnShowAchievement();
}

void UIManager::DoCaptureScreenPermission() {
    auto& services = platform::device::Services();
    if (services.HasPermission(scPermission::kWriteExternalStorage)) {
        CaptureScreen();
    } else {
        // This just asks; no picture is taken in this call, even if the permission is then given.
        services.RequestPermission(scPermission::kWriteExternalStorage);
    }
}

void UIManager::CaptureScreen() {
    // The picture has the UI's reference size, whatever the size of the window.
    RenderToTexture(int(ui::UIRoot::kWidth), int(ui::UIRoot::kHeight));
}

bool UIManager::RenderToTexture(int renderSizeX, int renderSizeY, bool* shown) {
    auto camera = [](const Ref<GameObject>& object) {
        return object ? object->GetComponent<engine::Camera>() : nullptr;
    };
    return ScreenCapture::RenderToTexture(camera(GameCamera), camera(UICameraObject), renderSizeX,
                                          renderSizeY, shown);
}

// ---------------------------------------------------------------- frame

void UIManager::Start() {
    RunPlayer();
    RunManager();
    if (GameObject* combo = ComboEffectUI.Get()) {
        // Update places the label at this point plus an offset. Working from the current position
        // instead would add up the wobble and let the label drift away.
        comboHome_ = combo->transform().LocalPosition();
        comboHomeKnown_ = true;
    }
    // Back (Escape, a gamepad's or phone's back button) pauses a running climb and resumes a
    // paused one; popups above take it first.
    auto* back = gameObject().AddComponent<engine::BackHandler>();
    // Holds a reference instead of the bare pointer, so a press that comes after this object is
    // gone finds null.
    back->onBack = [self = engine::Ref<UIManager>(this)] {
        UIManager* ui = self.Get();
        if (!ui) return false;
        auto* player = ui->RunPlayer();
        // Neither climbing nor paused: false leaves the press unhandled here.
        if (!(ui->bTogglePause || (player && player->bPlayerStart))) return false;
        ui->PauseGame();
        return true;
    };
}

void UIManager::Update() {
    for (int i = 0; i < engine::Input::TouchCount(); ++i) {
        engine::Touch touch = engine::Input::GetTouch(i);
        // Remembered for KeepCoinButtonAwayFromLastTap; if several touches begin in one frame, the
        // last one counts.
        if (touch.phase == engine::TouchPhase::Began) lastTap_ = touch.position;
    }
    if (continueGuardLeft_ > 0) {
        // Unscaled time, so the guard also runs out while the game's time is slowed or stopped.
        continueGuardLeft_ -= engine::Time::UnscaledDeltaTime();
        if (continueGuardLeft_ <= 0) HoldContinueControls(false);
    }
    auto* player = RunPlayer();
    if (GameObject* button = PauseButton.Get()) {
        bool want = player && player->bPlayerStart && !bTogglePause;
        if (button->ActiveSelf() != want) button->SetActive(want);
    }
    // The combo label grows with the combo and shakes harder the closer the fever is.
    GameObject* combo = ComboEffectUI.Get();
    if (!combo || !comboHomeKnown_) return;
    float dt = engine::Time::UnscaledDeltaTime();
    int max = 5;
    // Five stands in while there is no manager, and the lower limit of 1 keeps the division below
    // from dividing by zero.
    if (auto* m = RunManager()) max = std::max(1, m->iComboMaxCount);
    float level = std::clamp(float(comboShown_) / float(max), 0.0f, 1.0f);
    // A combo of 3 out of 5 gives level 0.6 and scale 1.21; from 5 on it stays at 1.35.
    float scale = 1.0f + 0.35f * level;
    combo->transform().SetLocalScale({scale, scale, 1});
    // Falls from 1 to 0 in 0.4 seconds, and SetComboUIEffect sets it back to 1.
    comboShake_ = std::max(0.0f, comboShake_ - dt * 2.5f);
    // A single hit does not shake. A combo of 3 out of 5 starts at an amplitude of 10, a full one
    // at 14.
    float amplitude = comboShown_ >= 2 ? (4.0f + 10.0f * level) * comboShake_ : 0.0f;
    // A fixed wobble (not the gameplay random source, so the screen never changes a run).
    double t = engine::Time::RealtimeSinceStartup();
    // The different rates for x and y keep the label from simply circling.
    engine::Vector3 offset{amplitude * float(std::sin(t * 71.0)),
                           amplitude * float(std::cos(t * 53.0)), 0};
    combo->transform().SetLocalPosition(comboHome_ + offset);
}

bool UIManager::HandleEvent(std::string_view name) {
    struct Handler {
        std::string_view name;
        void (UIManager::*fn)();
    };
    static constexpr Handler kHandlers[] = {
        {names::kDoContinueByCoin, &UIManager::DoContinueByCoin},
        {names::kShowRewardADForContinue, &UIManager::ShowRewardADForContinue},
        {names::kCloseContinueUI, &UIManager::CloseContinueUI},
        {names::kReTry, &UIManager::ReTry},
        {names::kShowRewardADForDoubleCoin, &UIManager::ShowRewardADForDoubleCoin},
        {names::kGotoLobby, &UIManager::GotoLobby},
        {names::kPauseGame, &UIManager::PauseGame},
        {names::kFinishTutorial, &UIManager::FinishTutorial},
        {names::kOnShowLeaderBoard, &UIManager::OnShowLeaderBoard},
        {names::kOnShowAchievement, &UIManager::OnShowAchievement},
        {"DoCaptureScreenPermission", &UIManager::DoCaptureScreenPermission},
        {"ShowRewardAd", &UIManager::ShowRewardAd},
        {"DoContinue", &UIManager::DoContinue},
    };
    // Runs the handler in the matching row; a control whose event has no row here gets false and
    // nothing happens.
    for (const Handler& h : kHandlers) {
        if (h.name == name) {
            (this->*h.fn)();
            return true;
        }
    }
    return false;
}
