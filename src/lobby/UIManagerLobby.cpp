/*
 * Runs the lobby screen: coins, character scroll, present boxes, daily gift, bonus box, options
 * and the ways into the run and the housing. Awake publishes the instance and repairs the stored
 * character choice; Start then sets up the boxes, offers the gift and prepares sound and the back
 * control. After that Update drives the bonus box each frame, while named events arrive through
 * HandleEvent. Much of the state lives in the preference store, so handlers write there first and
 * redraw afterwards, often through UpdateUI. Rewards pass through ShowRewardAd, which acts on the
 * type left in RewardManager.
 */
#include "lobby/UIManagerLobby.h"

#include <chrono>
#include <utility>

#include "data/DataManager.h"
#include "data/LoginCache.h"
#include "data/Util.h"
#include "effects/GameFx.h"
#include "engine/BackHandler.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/SingleInstance.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "lobby/BoardSync.h"
#include "lobby/HousingNames.h"
#include "lobby/LanguageChoice.h"
#include "lobby/ListCharacter.h"
#include "lobby/LobbyBoard.h"
#include "lobby/LobbyText.h"
#include "lobby/LobyNames.h"
#include "online/GPGSMng.h"
#include "replay/Ghosts.h"
#include "run/RewardManager.h"
#include "run/RunScreenNames.h"
#include "runtime/Util.h"
#include "runtime/scSound.h"
#include "ui/UICenterOnChild.h"
#include "ui/UISprite.h"
#include "ui/UIToggle.h"

namespace names = loby_names;

namespace {

void Show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// Shows an object and replays one state of its animator from the start.
void ShowAndPlay(engine::GameObject* o, std::string_view state) {
    if (!o) return;
    o->SetActive(true);
    if (auto* animator = o->GetComponent<engine::Animator>()) {
        animator->Rebind();
        animator->Play(state);
    }
}

// Language name first, then the name of its toggle object. ShowLanguageOption goes from language
// to toggle and OnLanguageToggle goes back from the toggle's name, so a new language needs an
// entry here and a toggle of that name in the panel.
constexpr std::pair<std::string_view, std::string_view> kLanguageToggles[] = {
    {"Korean", "Button_Korean"},
    {"English", "Button_English"},
    {"Japan", "Button_Japan"},
    {"China", "Button_China"},
};

// An on/off switch of the option panel: its icon and words say what it is now.
void ShowSwitch(engine::GameObject* sw, std::string_view label, bool on, const char* onTerm,
                const char* offTerm) {
    if (!sw) return;
    Show(Util::FindChild(sw, names::kIconOn), on);
    Show(Util::FindChild(sw, names::kIconOff), !on);
    lobby_text::SetTerm(Util::FindChild(sw, label), on ? onTerm : offTerm);
}

}  // namespace

UIManagerLobby* UIManagerLobby::Instance() {
    return engine::SingleInstance<UIManagerLobby>::Get();
}

UIManagerLobby::UIManagerLobby() = default;

// Undoes the Publish of Awake, so Instance() does not go on handing out a destroyed lobby.
UIManagerLobby::~UIManagerLobby() {
    engine::SingleInstance<UIManagerLobby>::Withdraw(this);
}

engine::GameObject* UIManagerLobby::Find(std::string_view name) const {
    return Util::FindChild(&const_cast<UIManagerLobby*>(this)->gameObject(), name);
}

engine::GameObject* UIManagerLobby::FindOnCanvas(std::string_view name) const {
    return Util::FindChild(Find(names::kCanvas), name);
}

void UIManagerLobby::Awake() {
    engine::SingleInstance<UIManagerLobby>::Publish(this);
    // Stored on each Awake, so at least one character is owned whatever the store held before.
    Util::SetPrefsValueInt(ListCharacter::OwnedKey(ELobyCharacterType::Cat_01), 1);
    // A chosen character that is none of the roster (a damaged store, an old save) would leave
    // nothing centred and the start and upgrade buttons dead: the first character instead.
    int chosen = Util::GetPrefsValueInt("InGameCharacterType");
    if (chosen < 0 || chosen >= kCharacterCount) {
        engine::LogWarning("Lobby: stored character " + std::to_string(chosen) +
                           " is not in the roster; the first one is chosen");
        Util::SetPrefsValueInt("InGameCharacterType", 0);
    }
    MakeListCharacter();
}

void UIManagerLobby::Start() {
    if (engine::GameObject* scroll = ChracterScroll.Get()) {
        if (auto* grid = scroll->transform().Find(names::kGrid)) {
            if (auto* centre = grid->gameObject().GetComponent<ui::UICenterOnChild>()) {
                engine::Ref<UIManagerLobby> self(this);
                // The callback holds a Ref and looks the lobby up when it is called, so a centring
                // reported after the lobby is gone does nothing.
                centre->SetOnCenter(this, [self](engine::GameObject* centered) {
                    if (auto* l = self.Get()) l->CenterChanged(centered);
                });
            }
        }
    }
    InitPresentBoxes();
    ProcessPresentBox();
    DiscardMacaronsWhenNoBoxClosed();
    // Roster characters that DataManager does not report as not for sale are stored as owned at
    // each lobby start. This precedes UpdateUI, which redraws the list entries.
    for (int i = 0; i < kCharacterCount; ++i) {
        auto type = ELobyCharacterType(i);
        if (!DataManager::IsNotForSaleCharacter(type))
            Util::SetPrefsValueInt(ListCharacter::OwnedKey(type), 1);
    }
    UpdateUI();
    // The day is recorded when its gift is taken (a game closed while the popup shows offers it
    // again); with no popup to take it from there is nothing to wait for.
    if (GetAttendanceCheck() && !AttendenceCheck) RecordAttendance();
    // The gift is only announced here: the coins come with AttendanceCheckClose, or doubled
    // through ShowRewardAttendenceCheck. Without a popup the branch above has already recorded the
    // day.
    if (GetAttendanceCheck() && AttendenceCheck) {
        AttendenceCheck->SetActive(true);
        lobby_text::SetText(
            Util::FindChild(AttendenceCheck.Get(), names::kAttendanceAmount),
            lobby_text::Format("Loby_N_Coins", std::to_string(iAttendancePresentCoin)));
    }
    ApplySound(true);
    StartVibeLengthFetch();
    // Runs waiting for the shared boards go in now; the next run gets its ticket.
    BoardSync::Instance()->LobbyStarted();
    // Back with nothing open over the lobby asks whether to quit.
    auto* back = gameObject().AddComponent<engine::BackHandler>();
    back->onBack = [self = engine::Ref<UIManagerLobby>(this)] {
        UIManagerLobby* lobby = self.Get();
        if (!lobby) return false;
        lobby->AskToQuit();
        return true;
    };
}

// Only shows the question; the quit itself waits for the event "QuitGame".
void UIManagerLobby::AskToQuit() {
    Show(Find(names::kQuitPopup), true);
}

void UIManagerLobby::QuitGame() {
    engine::World::Get().RequestQuit();
}

// State 0 is a closed box, the kind that macarons fill. While one exists the count is kept for it;
// with states 1, 2, 1 and 3 the count goes to 0. With no boxes at all it returns first, because
// the loop would find no closed box and the count would be cleared.
void UIManagerLobby::DiscardMacaronsWhenNoBoxClosed() {
    if (PresentBoxArray.empty()) return;
    for (size_t i = 0; i < PresentBoxArray.size(); ++i) {
        if (Util::GetPrefsValueIntArray("PresentBoxState", int(i)) == 0) return;
    }
    Util::SetPrefsValueInt("NumOfMakarong", 0);
}

// Sound counts as on until a choice is stored, and the one setting mutes effects and music
// together. ShowOption passes false for restartMusic, so opening the panel redraws the switch
// without starting the track over. The switch is drawn even when there is no sound object.
void UIManagerLobby::ApplySound(bool restartMusic) {
    bool on = Util::GetPrefsValueBool("SoundOnOff", true);
    ShowSwitch(Find(names::kSoundSwitch), names::kSoundLabel, on, "Loby_Sound_On",
               "Loby_Sound_Off");
    Vesk::scSound* sound = Vesk::scSound::Instance();
    if (!sound) return;
    sound->SetMuteEffect(!on);
    sound->SetMuteBGM(!on);
    if (restartMusic) {
        sound->StopBGM();
        sound->PlayBGM(sound->R.BGMLoby);
    }
}

void UIManagerLobby::ToggleEffects() {
    // EffectOff() has the negated sense, so passing its opposite flips the setting. ApplyEffects
    // then reads the setting back instead of relying on the press.
    GameFx::SetEffectsOff(!LoginCache::Instance().EffectOff());
    ApplyEffects();
}

void UIManagerLobby::ApplyEffects() {
    const bool on = !LoginCache::Instance().EffectOff();
    ShowSwitch(Find(names::kEffectsSwitch), names::kEffectsLabel, on, "Loby_Effects_On",
               "Loby_Effects_Off");
}

void UIManagerLobby::ToggleGhost() {
    replay::Ghosts::SetEnabled(!replay::Ghosts::Enabled());
    ApplyGhost();
}

void UIManagerLobby::ApplyGhost() {
    ShowSwitch(Find(names::kGhostSwitch), names::kGhostLabel, replay::Ghosts::Enabled(),
               "Loby_Ghost_On", "Loby_Ghost_Off");
}

void UIManagerLobby::ToggleSound() {
    Util::SetPrefsValueBool("SoundOnOff", !Util::GetPrefsValueBool("SoundOnOff", true));
    ApplySound(true);
}

void UIManagerLobby::Update() {
    // Done once, on the first Update, whether or not Center is set, so later frames do not pull
    // the scroll back to that entry.
    if (!bSortedLastPlayer) {
        bSortedLastPlayer = true;
        if (Center) CenterOn(Center.Get(), true);
    }
    UpdateMainLobyBonusBox();
    UpdatePopupOpenBox();
    Show(Find(names::kAchievementBadge), HasAchievementReward());
}

void UIManagerLobby::UpdateUI() {
    if (!engine::PlayerPrefs::HasKey("Coin")) Util::SetPrefsValueInt("Coin", 0);
    // Unrevealed coins are part of the stored total but held back from the label: 500 stored with
    // 80 unrevealed shows 420.
    int coin = Util::GetPrefsValueInt("Coin") - UnrevealedCoins();
    if (ui::UILabel* label = TotalCoin.Get()) label->SetText(std::to_string(coin));
    UpdatePresentBox();
    if (engine::GameObject* scroll = ChracterScroll.Get()) {
        if (auto* grid = scroll->transform().Find(names::kGrid)) {
            for (const auto& child : grid->gameObject().Children()) {
                if (auto* entry = child->GetComponent<ListCharacter>()) entry->UpdateUI();
            }
        }
    }
}

// The coins are stored before the redraw, so the label can include them at once.
// ShowRewardCoinPopup on its own displays an amount and grants nothing.
void UIManagerLobby::ShowRewardCoin(int RewardCoinValue) {
    Util::AddPrefsValueInt("Coin", RewardCoinValue);
    ShowRewardCoinPopup(RewardCoinValue);
    UpdateUI();
}

void UIManagerLobby::ShowRewardCoinPopup(int RewardCoinValue) {
    if (engine::GameObject* popup = RewardCoin.Get()) {
        ShowAndPlay(popup, "Unpurchased character");
        lobby_text::SetText(Util::FindChild(popup, names::kRewardCoins),
                            lobby_text::Format("Loby_N_Coins", std::to_string(RewardCoinValue)));
    }
}

namespace {
// Whole seconds since 1970-01-01 00:00 UTC divided by a day: the number changes at 00:00 UTC.
int TodaysDayNumber() {
    long long seconds =
        std::chrono::duration_cast<std::chrono::seconds>(engine::Clock::UtcNow().time_since_epoch())
            .count();
    // The division drops the part of the day: 172799 s is still day 1 and 172800 s is day 2.
    // Because this is UTC, the day changes at 09:00 for a player at UTC+9.
    return int(seconds / 86400);
}
}  // namespace

// True means that a gift is still due, not that it was taken. With 20000 stored, day 20000 gives 0
// and day 19999 gives -1, both refused, while day 20001 grants. With nothing stored the gift is
// due.
bool UIManagerLobby::GetAttendanceCheck() {
    // A clock set back never grants: the stored day must lie before today.
    return !engine::PlayerPrefs::HasKey("AttendanceCheck") ||
           TodaysDayNumber() - Util::GetPrefsValueInt("AttendanceCheck") > 0;
}

void UIManagerLobby::RecordAttendance() {
    Util::SetPrefsValueInt("AttendanceCheck", TodaysDayNumber());
}

void UIManagerLobby::AttendanceCheckClose() {
    Show(AttendenceCheck.Get(), false);
    // The day and its coins are stored in one frame, and only once.
    if (!GetAttendanceCheck()) return;
    // Recorded before the payout, so a repeated close event fails the check above and pays
    // nothing.
    RecordAttendance();
    ShowRewardCoin(iAttendancePresentCoin);
}

// Swaps the plain gift for the doubled one: the type set here selects the attendance branch of
// ShowRewardAd. Once today's gift is taken, the press only hides the popup.
void UIManagerLobby::ShowRewardAttendenceCheck() {
    if (!GetAttendanceCheck()) {
        Show(AttendenceCheck.Get(), false);
        return;
    }
    if (auto* reward = RewardManager::Instance())
        reward->RewardType = eRewardType::Reward_Attendence;
    ShowRewardAd();
}

void UIManagerLobby::ShowRewardLobyMain() {
    // 1 means that the box is ready; a press while its timer still runs is ignored.
    if (Util::GetPrefsValueInt(BounusBoxActiveKey) != 1) return;
    if (auto* reward = RewardManager::Instance())
        reward->RewardType = eRewardType::Reward_BounusBox;
    ShowRewardAd();
}

void UIManagerLobby::ShowRewardAd() {
    RewardManager* rewards = RewardManager::Instance();
    if (!rewards) return;
    // Has to be read before SuccessReward, which spends the box: afterwards the key could no
    // longer show that it was ready, and the draw would be skipped.
    const bool bonusBoxReady = rewards->RewardType == eRewardType::Reward_BounusBox &&
                               Util::GetPrefsValueInt(BounusBoxActiveKey) == 1;
    // The shared grant (bonus box, the count of taken rewards), then the lobby's own part.
    rewards->SuccessReward();
    switch (rewards->RewardType) {
        case eRewardType::Reward_BounusBox:
            // The grant spent the box and showed the gacha view: its draw is made now too.
            if (bonusBoxReady) DoGacha();
            break;
        case eRewardType::Reward_Attendence:
            Show(GetAttendenceCheck(), false);
            // With the day recorded here, a later AttendanceCheckClose finds nothing due, so the
            // plain amount is not paid on top of the doubled one.
            RecordAttendance();
            ShowRewardCoin(2 * iAttendancePresentCoin);
            break;
        case eRewardType::Reward_ReductionBoxWait:
            ReductionOwnerBoxWait();
            break;
        default:
            break;
    }
    if (int(rewards->RewardType) >= 0 && int(rewards->RewardType) <= 2) UpdateUI();
}

// Both times must be local wall time. With a wait of 3600 s, a start 1000 s ago leaves 2600; the
// end itself gives 0 and one second later gives -1. A start ahead of the clock gives more than the
// full wait. No value means that the text could not be parsed, which the caller has to tell apart
// from a finished wait.
std::optional<long long> BonusBoxRemaining(std::string_view storedStart,
                                           engine::SystemTime localNow, int regenSeconds) {
    std::optional<engine::SystemTime> start = Vesk::Util::TryDateTimeFromTimestamp(storedStart);
    if (!start) return std::nullopt;
    auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(localNow - *start).count();
    return regenSeconds - elapsed;
}

// Parts are not padded, so 3725 s reads "1:2:5". Hours wrap after a day: 90000 s is 25 h and reads
// "1:0:0".
std::string BonusBoxTimerText(long long remaining) {
    long long hours = (remaining / 3600) % 24, minutes = (remaining / 60) % 60,
              seconds = remaining % 60;
    return std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(seconds);
}

// Called each frame. Two keys hold the state of the box: the flag is 0 while it waits from the
// stored start time and 1 when it is ready. When both are absent, now and 0 are stored, which
// begins a full wait.
void UIManagerLobby::UpdateMainLobyBonusBox() {
    engine::SystemTime now = engine::Clock::LocalNow();
    if (!engine::PlayerPrefs::HasKey(BounusBoxActiveTimeKey))
        Util::SetPrefsValueString(BounusBoxActiveTimeKey, Vesk::Util::DatetimeToTimestamp(now));
    if (!engine::PlayerPrefs::HasKey(BounusBoxActiveKey))
        Util::SetPrefsValueInt(BounusBoxActiveKey, 0);

    engine::GameObject* button = Find(names::kBonusButton);
    engine::GameObject* label = Util::FindChild(button, names::kBonusTimer);
    engine::GameObject* loading = Util::FindChild(label, names::kBonusTimerRing);
    // If one of the three widgets is not found the step ends here, so the wait is not evaluated
    // and the box does not become ready.
    if (!button || !label || !loading) return;
    if (Util::GetPrefsValueInt(BounusBoxActiveKey) == 1) {
        Show(label, false);
        Show(loading, false);
        return;
    }
    Show(label, true);
    Show(loading, true);
    std::string stored = Util::GetPrefsValueString(BounusBoxActiveTimeKey).value_or("");
    std::optional<long long> remaining = BonusBoxRemaining(stored, now, iBonusPresentBoxRegenTime);
    if (!remaining) {
        // A start time that cannot be read back (an older format, a damaged store) restarts
        // the wait rather than leaving the box waiting for ever.
        engine::LogWarning("Bonus box: unreadable start time, timer restarted");
        Util::SetPrefsValueString(BounusBoxActiveTimeKey, Vesk::Util::DatetimeToTimestamp(now));
        remaining = iBonusPresentBoxRegenTime;
    }
    // Strictly below 0, so a remainder of 0 is still shown as "0:0:0". This frame only sets the
    // flag; the next one takes the ready branch above and hides the label and the ring.
    if (*remaining < 0) {
        Util::SetPrefsValueInt(BounusBoxActiveKey, 1);
        return;
    }
    lobby_text::SetText(label, BonusBoxTimerText(*remaining));
    // The ring empties as time passes: 900 s left of 3600 gives 0.25. The test for a positive wait
    // avoids a division by zero.
    if (auto* fill = loading->GetComponent<ui::UISprite>())
        fill->SetFillAmount(iBonusPresentBoxRegenTime > 0
                                ? float(*remaining) / float(iBonusPresentBoxRegenTime)
                                : 0.0f);
}

void UIManagerLobby::GoToJump() {
    StartRun();
}

// Returns true only when the run scene was requested. The choice is stored just before the scene
// loads and only for a roster character that is owned, so a refused start leaves the earlier
// choice in place. An unowned character brings up the notice; with nothing centred it returns
// false without one.
bool UIManagerLobby::StartRun() {
    ListCharacter* entry = CenteredEntry();
    if (!entry) return false;
    ELobyCharacterType type = entry->LobyCharacterType();
    // Only a real, owned character is handed to the run.
    bool valid = int(type) >= 0 && int(type) < kCharacterCount;
    if (valid && entry->HasCharacter()) {
        Util::SetPrefsValueInt("InGameCharacterType", int(type));
        engine::World::Get().LoadScene(run_screen_names::kScene);
        return true;
    }
    if (auto* t = gameObject().transform().Find(names::kNotPurchasedNotice))
        ShowAndPlay(&t->gameObject(), "Unpurchased character");
    return false;
}

void UIManagerLobby::GoToHousing() {
    engine::World::Get().LoadScene(housing_names::kScene);
}

void UIManagerLobby::ShowOption() {
    Show(Find(names::kOptionPopup), true);
    // Passing false leaves the music playing. These calls refresh the switches, since a setting
    // may have changed while the panel was hidden.
    ApplySound(false);
    ApplyEffects();
    ApplyGhost();
}

void UIManagerLobby::CloseOption() {
    Show(Find(names::kOptionPopup), false);
}

void UIManagerLobby::ShowTouchBlocker(bool on) {
    Show(Find(names::kTouchShade), on);
}

void UIManagerLobby::ShowLanguageOption() {
    if (engine::GameObject* panel = FindOnCanvas("Lobby_Language")) {
        panel->SetActive(true);
        const std::string& current = ui::Localization::Language();
        for (auto [language, name] : kLanguageToggles) {
            auto* o = Util::FindChild(panel, name);
            auto* toggle = o ? o->GetComponent<ui::UIToggle>() : nullptr;
            if (toggle) toggle->Set(language == current, false);
        }
    }
    ShowTouchBlocker(true);
}

void UIManagerLobby::CloseLanguageOption() {
    Show(FindOnCanvas("Lobby_Language"), false);
    ShowTouchBlocker(false);
}

void UIManagerLobby::OnLanguageToggle() {
    ui::UIToggle* toggle = ui::UIToggle::Current();
    // A toggle that has just gone off is ignored; only one that is now on names a language.
    if (!toggle || !toggle->Value()) return;
    for (auto [language, name] : kLanguageToggles) {
        if (toggle->gameObject().Name() == name) LanguageChoice::Choose(language);
    }
}

void UIManagerLobby::ShowAchievement() {
    Show(FindOnCanvas("Lobby_Achievement"), true);
    ShowTouchBlocker(true);
}

void UIManagerLobby::CloseAchievement() {
    Show(FindOnCanvas("Lobby_Achievement"), false);
}

void UIManagerLobby::OnShowLeaderBoard() {
    engine::Log("OnShowLeaderBoard");
    // The save server's shared boards when there are some; the platform's own otherwise.
    if (LobbyBoard* board = LobbyBoard::InstanceIfExists(); board && board->Open()) return;
    GPGSMng::GetInstance().OnShowLeaderBoard();
}

void UIManagerLobby::OnShowAchievement() {
    engine::Log("OnShowAchievement");
    GPGSMng::GetInstance().OnShowAchievement();
}

// Looks the name up in the table, then handles the two scroll events, which need a direction that
// the argument-free handlers cannot take. An unknown name returns false. Event and method names
// can differ: "DoGacha" calls RevealGacha, while ShowRewardAd calls the DoGacha method itself for
// the draw.
bool UIManagerLobby::HandleEvent(std::string_view name) {
    using Handler = void (UIManagerLobby::*)();
    static constexpr std::pair<std::string_view, Handler> kHandlers[] = {
        {"UpdateUI", &UIManagerLobby::UpdateUI},
        {"AttendanceCheckClose", &UIManagerLobby::AttendanceCheckClose},
        {"ShowRewardAttendenceCheck", &UIManagerLobby::ShowRewardAttendenceCheck},
        {"ShowRewardLobyMain", &UIManagerLobby::ShowRewardLobyMain},
        {"GoToJump", &UIManagerLobby::GoToJump},
        {"GoToHousing", &UIManagerLobby::GoToHousing},
        {"ShowOption", &UIManagerLobby::ShowOption},
        {"CloseOption", &UIManagerLobby::CloseOption},
        {"ShowLanguageOption", &UIManagerLobby::ShowLanguageOption},
        {"CloseLanguageOption", &UIManagerLobby::CloseLanguageOption},
        {"OnLanguageToggle", &UIManagerLobby::OnLanguageToggle},
        {"ShowAchievement", &UIManagerLobby::ShowAchievement},
        {"CloseAchievement", &UIManagerLobby::CloseAchievement},
        {"OnShowLeaderBoard", &UIManagerLobby::OnShowLeaderBoard},
        {"OnShowAchievement", &UIManagerLobby::OnShowAchievement},
        {"ToggleSound", &UIManagerLobby::ToggleSound},
        {"ToggleEffects", &UIManagerLobby::ToggleEffects},
        {"ToggleGhost", &UIManagerLobby::ToggleGhost},
        {"CloseGetCharacterPopUp", &UIManagerLobby::CloseGetCharacterPopUp},
        {"OpenLobbyUpgradeForCenter", &UIManagerLobby::OpenLobbyUpgradeForCenter},
        {"CloseLobbyUpgrade", &UIManagerLobby::CloseLobbyUpgrade},
        {"JumpUpgrade", &UIManagerLobby::JumpUpgrade},
        {"SpeedUpgrade", &UIManagerLobby::SpeedUpgrade},
        {"TestSaveGame", &UIManagerLobby::TestSaveGame},
        {"DoSaveData", &UIManagerLobby::DoSaveData},
        {"TestLoadGame", &UIManagerLobby::TestLoadGame},
        {"DoLoadData", &UIManagerLobby::DoLoadData},
        {"ShowSaveLoadDataSuccess", &UIManagerLobby::ShowSaveLoadDataSuccess},
        {"DoGacha", &UIManagerLobby::RevealGacha},
        {"FinishGacha", &UIManagerLobby::FinishGacha},
        {"QuitGame", &UIManagerLobby::QuitGame},
    };
    for (auto [handlerName, handler] : kHandlers) {
        if (handlerName == name) {
            (this->*handler)();
            return true;
        }
    }
    if (name == "ScrollLeft") {
        ScrollBy(-1);
        return true;
    }
    if (name == "ScrollRight") {
        ScrollBy(1);
        return true;
    }
    return false;
}
