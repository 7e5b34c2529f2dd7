/*
 * Works through the lobby as a list of steps and checks the game's stored counters after the taps
 * that should change them. Tick acts only in the lobby and housing scenes, once the scene has
 * settled and the last wait is over. A checked tap stores a snapshot in before_ and sets acted_;
 * the next active Tick has Check compare the store with that snapshot before it moves to the next
 * step. RunStarted and RunEnded bracket a run and compare what it counted with what was stored.
 * Mismatches raise faults_ and are logged.
 */
#include "content/autoplay/LobbyTour.h"

#include <climits>
#include <optional>
#include <string_view>
#include <variant>

#include "data/Util.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/World.h"
#include "ui/UIButton.h"
#include "ui/UICamera.h"

namespace content::autoplay {

namespace {

// The tour's steps, in the order a visit goes through them.
enum Step {
    // The order is part of the logic: steps advance with ++step_, and some cases count on their
    // neighbours, such as kBoxDraw being two after kBoxSpeedUp. A step added between those changes
    // where the skips land.
    kVisit,
    kUpgradeOpen,
    kUpgradeJump,
    kUpgradeSpeed,
    kUpgradeClose,
    kBoxStart,
    kBoxSpeedUp,
    kBoxSpeedUpPay,
    kBoxDraw,
    kBonusBox,
    kAchievementOpen,
    kAchievementReceive,
    kAchievementClose,
    kHousingGo,
    kHousingBuy,
    kHousingBack,
    kStartRun,
    kWaitForRun,
};

constexpr int kSettleFrames = 120;  // a scene is looked at this long before the first tap
constexpr int kTapWait = 30;        // frames after a tap before the next
constexpr int kDrawWait = 200;      // a draw's animation (2.4 s) and its reveal
constexpr int kHousingEvery = 3;    // visits between two housing purchases

// Whatever may cover the lobby after a run or an action: the daily gift, reward and got-
// character popups, the draw's view, notices and the speed-up popup.
constexpr std::string_view kDismiss[] = {
    "Btn_Attendance_Get", "Btn_Reward_OK", "Btn_GotCharacter_OK",
    "Btn_Gacha_Skip",     "Btn_NoticeOK",  "Btn_OK",
    "Btn_Close"};

// Counters the game keeps: none may be negative.
constexpr std::string_view kCounters[] = {
    "Coin",       "NumOfMakarong",   "NumGacha",         "NumRewardVideo",
    "Housing_LV", "PresentBoxState", "AchievementItem_", "Has"};

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

// Copies the integer preferences only; a change to a value of another type goes unseen by the
// checks.
LobbyTour::Snapshot LobbyTour::Take() {
    Snapshot s;
    for (const auto& [key, value] : engine::PlayerPrefs::Store().All()) {
        if (const int* v = std::get_if<int>(&value)) s[key] = *v;
    }
    return s;
}

// A missing key counts as 0, so a counter first stored as 5 gives +5 and a removed 7 gives -7.
int LobbyTour::Delta(const Snapshot& a, const Snapshot& b, const std::string& key) {
    auto get = [&](const Snapshot& s) {
        auto it = s.find(key);
        return it == s.end() ? 0 : it->second;
    };
    return get(b) - get(a);
}

// Counts the keys under the prefix that hold `to` now and did not before. With `to` 2, one box
// going from 1 to 2 beside another already at 2 gives 1.
int LobbyTour::ChangedTo(const Snapshot& a, const Snapshot& b, const std::string& prefix, int to) {
    int n = 0;
    for (const auto& [key, value] : b) {
        if (!StartsWith(key, prefix) || value != to) continue;
        auto it = a.find(key);
        if ((it == a.end() ? 0 : it->second) != to) ++n;
    }
    return n;
}

void LobbyTour::Fault(const std::string& what) {
    ++faults_;
    engine::LogWarning("Autoplay soak: FAULT " + what);
}

void LobbyTour::CheckCounters(const Snapshot& s) {
    for (const auto& [key, value] : s) {
        for (std::string_view prefix : kCounters) {
            if (StartsWith(key, prefix) && value < 0) {
                Fault(key + " is negative (" + std::to_string(value) + ")");
            }
        }
    }
}

// Shown and not covered: a tap at its centre reaches it (or a part of it).
bool LobbyTour::Shown(const std::string& name) const {
    ui::UICamera* camera = ui::UICamera::Main();
    std::optional<engine::Vector2> at = ui::UICamera::ScreenCenterOf(name);
    if (!camera || !at) return false;
    // Climbs from the object hit to the root, comparing names only, so a hit on a button's child
    // still counts as the button.
    for (engine::GameObject* o = camera->Raycast(*at); o;
         o = o->transform().Parent() ? &o->transform().Parent()->gameObject() : nullptr) {
        if (o->Name() == name) return true;
    }
    engine::GameObject* hit = camera->Raycast(*at);
    engine::LogDebug("Autoplay soak: " + name + " is covered by " +
                     (hit ? hit->Name() : "nothing"));
    return false;
}

void LobbyTour::RunStarted() {
    runStart_ = Take();
    // Makes the next stay in the lobby a full visit. Otherwise the step would still be the waiting
    // one, and the tour would only press start again.
    step_ = kVisit;
}

void LobbyTour::RunEnded(int coinsCounted, int macaronsCounted) {
    if (runStart_.empty()) return;  // already checked (the lobby control was pressed again)
    Snapshot now = Take();
    ++runs_;
    const int coins = Delta(runStart_, now, "Coin");
    const int macarons = Delta(runStart_, now, "NumOfMakarong");
    if (coins != coinsCounted || macarons != macaronsCounted) {
        Fault("run " + std::to_string(runs_) + " counted " + std::to_string(coinsCounted) +
              " coins and " + std::to_string(macaronsCounted) + " macarons, stored " +
              std::to_string(coins) + " and " + std::to_string(macarons));
    }
    // An empty snapshot marks the run as checked. A store without integers at the start of a run
    // looks the same, and that run is neither counted nor compared.
    runStart_.clear();
}

void LobbyTour::Visit() {
    ++visits_;
    Snapshot s = Take();
    CheckCounters(s);
    int owned = 0, achieved = 0;
    for (const auto& [key, value] : s) {
        if (StartsWith(key, "Has") && value == 1) ++owned;
        if (StartsWith(key, "AchievementItem_") && value == 1) ++achieved;
    }
    auto get = [&](const char* key) { return std::to_string(s[key]); };
    engine::Log("Autoplay soak: visit " + std::to_string(visits_) +
                " runs=" + std::to_string(runs_) + " coins=" + get("Coin") +
                " macarons=" + get("NumOfMakarong") + " draws=" + get("NumGacha") +
                " housing=" + get("Housing_LV") + " owned=" + std::to_string(owned) +
                " achievements=" + std::to_string(achieved) +
                " untaken=" + std::to_string(untaken_) + " faults=" + std::to_string(faults_) +
                " live=" + std::to_string(engine::Object::LiveCount()));
}

// Presses at most one control per call, the first in kDismiss that a tap would reach. Stacked
// popups therefore go one by one, with Tick's wait between them.
bool LobbyTour::DismissPopups() {
    for (std::string_view name : kDismiss) {
        // The speed-up popup stays open while its price is paid.
        if (name == "Btn_Close" && step_ == kBoxSpeedUpPay) continue;
        if (Shown(std::string(name))) {
            engine::LogDebug("Autoplay soak: " + std::string(name));
            hands_.press(std::string(name));
            return true;
        }
    }
    return false;
}

// The first achievement whose receive button is live.
bool LobbyTour::PressReceive() {
    engine::GameObject* list = engine::World::Get().Find("Content_Achievement_List");
    if (!list) return false;
    for (const auto& entry : list->Children()) {
        // A received one wears its stamp; its button does nothing more.
        engine::GameObject* stamp = Util::FindChild(entry.get(), "Success_Achievement");
        if (stamp && stamp->ActiveInHierarchy()) continue;
        engine::GameObject* receive = Util::FindChild(entry.get(), "Btn_Receive");
        auto* button = receive ? receive->GetComponent<ui::UIButton>() : nullptr;
        if (!button || !button->IsEnabled()) continue;
        if (auto at = ui::UICamera::ScreenCenterOfObject(*receive)) {
            // Taps by position because the entries' buttons share one name, so a press by name
            // could not tell which entry is meant.
            hands_.tap(*at);
            return true;
        }
    }
    return false;
}

// Compares the store after the step's action with the one before it.
void LobbyTour::Check(int step) {
    Snapshot now = Take();
    // Nothing at all changed, so this is counted apart from the faults; a partial change goes on
    // to the step's own rule.
    if (now == before_) {
        // The tap did not take (the lobby was still settling, say): nothing spent, nothing owed.
        ++untaken_;
        engine::LogDebug("Autoplay soak: the tap of step " + std::to_string(step) +
                         " changed nothing");
        return;
    }
    const int coins = Delta(before_, now, "Coin");
    const int draws = Delta(before_, now, "NumGacha");
    const int gotCharacter = ChangedTo(before_, now, "Has", 1);
    auto expect = [&](bool ok, const std::string& what) {
        if (ok) return;
        std::string changes;
        for (const auto& [key, value] : now) {
            if (int d = Delta(before_, now, key))
                changes += " " + key + (d > 0 ? "+" : "") + std::to_string(d);
        }
        // The loop above sees only keys still present, so removed ones are listed here. A key
        // first stored as 0 makes the snapshots differ yet appears in neither list.
        for (const auto& [key, value] : before_) {
            if (!now.count(key)) changes += " " + key + " removed";
        }
        Fault(what + ": store changes" + (changes.empty() ? " none" : changes));
    };
    switch (step) {
        case kUpgradeJump:
        case kUpgradeSpeed: {
            // 50 coins buy one level; without them (or at the cap) nothing changes.
            int raised = 0;
            for (const auto& [key, value] : now) {
                // The level's key is not named, so whichever other counter rose by exactly 1 is
                // taken for it. A second such counter would make raised 2 and report a fault.
                if (key != "Coin" && Delta(before_, now, key) == 1) ++raised;
            }
            expect(coins == -50 && raised == 1, "an upgrade press");
            break;
        }
        case kBoxStart:
            expect(ChangedTo(before_, now, "PresentBoxState", 2) == 1 && coins == 0,
                   "starting a box's wait");
            break;
        case kBoxSpeedUpPay: {
            const int opened = ChangedTo(before_, now, "PresentBoxState", 3);
            expect(opened == 1 && coins < 0, "paying to open a box");
            break;
        }
        case kBoxDraw:
            // One draw must give either coins or one new character. Coins alone compare true with
            // false and pass; coins and a character together, or neither, compare equal and are a
            // fault.
            expect(draws == 1 && (coins > 0) != (gotCharacter == 1), "a box's draw");
            break;
        case kBonusBox:
            expect(draws == 1 && (coins > 0) != (gotCharacter == 1), "the bonus box's draw");
            break;
        case kAchievementReceive: {
            const int received = ChangedTo(before_, now, "AchievementItem_", 1);
            expect(received == 1 && (coins > 0 || draws == 1 || gotCharacter == 1),
                   "receiving an achievement");
            break;
        }
        case kHousingBuy: {
            const int level = Delta(before_, now, "Housing_LV");
            expect(level == 1 && coins < 0, "buying a housing level");
            break;
        }
        default:
            break;
    }
    CheckCounters(now);
}

void LobbyTour::Tick(int64_t frame, const std::string& scene) {
    if (scene != lastScene_) {
        lastScene_ = scene;
        sceneSince_ = frame;
    }
    if (scene != "Loby" && scene != "housing") return;
    if (frame < waitUntil_ || frame - sceneSince_ < kSettleFrames) return;
    // Checked after the tap's wait and before DismissPopups below, so the comparison spans that
    // one tap and not what a popup's button may add to the store.
    if (acted_) {
        acted_ = false;
        Check(step_);
        ++step_;
    }
    auto wait = [&](int frames) { waitUntil_ = frame + frames; };
    if (scene == "Loby" && step_ != kWaitForRun && DismissPopups()) return wait(kTapWait);
    // A step that can act taps and waits; one that cannot moves on in the same frame.
    auto act = [&](const std::string& name, int frames, bool checked) {
        if (!Shown(name)) {
            ++step_;
            return false;
        }
        // A checked step stays current until its result is in, because Tick passes step_ to Check
        // and advances afterwards. An unchecked one has nothing to wait for and advances now.
        if (checked) {
            before_ = Take();
            acted_ = true;
        } else {
            ++step_;
        }
        engine::LogDebug("Autoplay soak: frame " + std::to_string(frame) + " " + name);
        hands_.press(name);
        wait(frames);
        return true;
    };
    while (true) {
        // In the housing scene only buying and leaving make sense, so a tour found there at
        // another step heads back.
        if (scene == "housing" && step_ != kHousingBuy && step_ != kHousingBack)
            step_ = kHousingBack;
        switch (step_) {
            case kVisit:
                if (scene != "Loby") return;
                Visit();
                ++step_;
                continue;
            case kUpgradeOpen:
                if (act("Btn_Upgrade", kTapWait, false)) return;
                step_ = kBoxStart;  // no upgrade panel: nothing to buy there
                continue;
            case kUpgradeJump:
                if (act("Btn_Jump_Upgrade", kTapWait, true)) return;
                continue;
            case kUpgradeSpeed:
                if (act("Btn_Speed_Upgrade", kTapWait, true)) return;
                continue;
            case kUpgradeClose:
                if (act("Btn_Upgrade_Close", kTapWait, false)) return;
                continue;
            case kBoxStart:
                if (act("BOX_Locked", kTapWait, true)) return;
                continue;
            case kBoxSpeedUp:
                if (act("BOX_Open_1", kTapWait, false)) return;
                // act has already moved on once after failing, so this second increment passes
                // over kBoxSpeedUpPay and lands on kBoxDraw.
                ++step_;  // no box waiting: nothing to pay
                continue;
            case kBoxSpeedUpPay:
                if (act("Btn_Reduction_Coin", kTapWait, true)) return;
                continue;
            case kBoxDraw:
                if (act("3BOX_Open", kDrawWait, true)) return;
                continue;
            case kBonusBox:
                if (act("AD_Btn_Ob", kDrawWait, true)) return;
                continue;
            case kAchievementOpen:
                if (act("Btn_Achievement", kTapWait, false)) return;
                step_ = kHousingGo;
                continue;
            case kAchievementReceive:
                // Taken before the tap, since PressReceive does not go through act. After the
                // check the step advances, so a visit receives at most one achievement.
                before_ = Take();
                if (PressReceive()) {
                    acted_ = true;
                    return wait(kTapWait * 2);
                }
                ++step_;
                continue;
            case kAchievementClose:
                if (act("Btn_Achievement_Close", kTapWait, false)) return;
                continue;
            case kHousingGo:
                // visits_ is already 1 on the first visit, so visits 3, 6, 9 and so on go to the
                // housing.
                if (visits_ % kHousingEvery != 0) {
                    step_ = kStartRun;
                    continue;
                }
                if (act("Btn_Housing", kTapWait, false)) return;
                step_ = kStartRun;
                continue;
            case kHousingBuy:
                if (scene != "housing") return;
                for (int level = 1; level <= 4; ++level) {
                    if (act("Button_LV_" + std::to_string(level), kTapWait * 2, true)) return;
                    // A failed act has advanced the step. It is set back so that a purchase at the
                    // next level is still checked as kHousingBuy; the first button that can be
                    // tapped ends the loop.
                    step_ = kHousingBuy;
                }
                ++step_;
                continue;
            case kHousingBack:
                if (scene != "housing") {
                    step_ = kStartRun;
                    continue;
                }
                // Pressed without asking Shown, and the step stays here, so the press repeats
                // every 60 frames until the scene has changed.
                hands_.press("Btn_Back");
                return wait(kTapWait * 2);
            case kStartRun:
                if (scene != "Loby") return;
                if (act("Btn_Start", kTapWait * 4, false)) return;
                // act has moved on to kWaitForRun even though nothing was pressed. After 30 frames
                // the case below sets kStartRun again, and 30 frames later the popups are
                // dismissed or the start is tried once more.
                return wait(kTapWait);  // the start control shows again soon
            default:
                // Waiting for the run to begin; a start that did nothing is tried again.
                if (scene == "Loby") step_ = kStartRun;
                return wait(kTapWait);
        }
    }
}

}  // namespace content::autoplay
