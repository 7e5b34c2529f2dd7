/*
 * Takes one present box from closed to locked, waiting and open. UpdateState locks a closed box
 * when the macarons suffice, OpenLockBox starts the wait, and Update opens the box when the wait
 * has run out. The time left is not counted down but worked out from a stored start time, so the
 * wait goes on while the game is shut. Init has to come first, as it sets the index and the key
 * under which the other methods store.
 */
#include "lobby/PresentBox.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/Util.h"
#include "engine/PreferenceStore.h"
#include "lobby/UIManagerLobby.h"
#include "ui/EventDelegate.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

using std::chrono::seconds;

namespace {
constexpr const char* kStateKey = "PresentBoxState";

// Hours (0-23), minutes and seconds components of a span, as a clock shows them.
struct Components {
    long long hours, minutes, secs;
};
Components Split(seconds span) {
    long long total = span.count();
    return {(total / 3600) % 24, (total / 60) % 60, total % 60};
}

// A control's one click binding (binding again replaces it, never adds a second call).
void BindClick(engine::GameObject* control, ui::EventDelegate delegate) {
    if (auto* button = control ? control->GetComponent<ui::UIButton>() : nullptr)
        button->onClick = {std::move(delegate)};
}

// At least 1, whatever the setting: SetMacaronFill divides by this, and with 0 UpdateState would
// lock a box for no macarons.
int MacaronsPerBox() {
    return std::max(1, DataManager::Instance()->iMakaronSubMax);
}
}  // namespace

// One hour when there is no lobby to ask.
int PresentBox::OpenWaitingSeconds() {
    UIManagerLobby* lobby = UIManagerLobby::Instance();
    return lobby ? lobby->iPresentBoxOpenWaitingTime : 3600;
}

// The two largest useful units: 3725 s reads "1h 2m" and 125 s reads "2m 5s".
std::string PresentBox::RemainText(seconds remaining) {
    Components c = Split(remaining);
    if (c.hours > 0) return std::to_string(c.hours) + "h " + std::to_string(c.minutes) + "m";
    return std::to_string(c.minutes) + "m " + std::to_string(c.secs) + "s";
}

// Two coins per full minute left, the seconds dropped: 3725 s is 62 minutes, so 124 coins. Less
// than a minute costs nothing.
int PresentBox::ReductionCoinPrice(seconds remaining) {
    if (remaining.count() < 0) return 0;
    Components c = Split(remaining);
    return int(2 * (c.hours * 60 + c.minutes));
}

// Binds the buttons and restores the stored state. It does not touch which child is visible; that
// takes a call to UpdateUI.
void PresentBox::Init(int index, EPresentBoxState inState) {
    engine::GameObject* self = &gameObject();
    BindClick(Util::FindChild(self, loby_names::kBoxStartButton),
              ui::EventDelegate::Bind(this, &PresentBox::OpenLockBox));
    engine::Ref<engine::GameObject> box(self);
    BindClick(Util::FindChild(self, loby_names::kBoxSpeedUpButton),
              ui::EventDelegate::Bind(self, [box] {
                  if (auto* lobby = UIManagerLobby::Instance()) lobby->ShowPopupOpenBox(box);
              }));
    BoxIndex = index;
    // A stored state outside the four (a damaged store) would show no box at all, for good.
    if (int(inState) < 0 || int(inState) >= int(EPresentBoxState::Max)) {
        inState = EPresentBoxState::CloseBox;
        Util::SetPrefsValueIntArray(kStateKey, index, int(inState));
    }
    State = inState;
    OpenWaitTimeKeyString = "PresentBox" + std::to_string(index) + "_OpennedTime";
    if (!engine::PlayerPrefs::HasKey(OpenWaitTimeKeyString))
        Util::SetPrefsValueString(OpenWaitTimeKeyString, PresentBoxTime::ZeroText());
    // A box restored as open does not pass through SetOpenBox, so its button is bound here.
    if (State == EPresentBoxState::OpenBox) BindOpen();
}

void PresentBox::BindOpen() {
    engine::GameObject* self = &gameObject();
    engine::Ref<engine::GameObject> box(self);
    BindClick(Util::FindChild(self, loby_names::kBoxOpenButton),
              ui::EventDelegate::Bind(self, [box] {
                  if (auto* lobby = UIManagerLobby::Instance()) lobby->ShowGacha(box);
              }));
}

void PresentBox::Update() {
    if (State != EPresentBoxState::OpenWaiting) return;
    seconds remaining = RegenRemainTime();
    // Strictly below zero: at exactly 0 the timer still reads "0m 0s", and the box opens on a
    // later frame.
    if (remaining.count() < 0) {
        SetOpenBox();
        return;
    }
    if (auto* o = Util::FindChild(&gameObject(), loby_names::kBoxTimer)) {
        if (auto* label = o->GetComponent<ui::UILabel>()) label->SetText(RemainText(remaining));
    }
}

void PresentBox::SetOpenBox() {
    State = EPresentBoxState::OpenBox;
    Util::SetPrefsValueIntArray(kStateKey, BoxIndex, int(EPresentBoxState::OpenBox));
    // Bound before UpdateUI shows the open child, so the button works as soon as it can be seen.
    BindOpen();
    UpdateUI();
}

PresentBoxTime::Seconds PresentBox::GetOpenWaitingTime() {
    auto text = Util::GetPrefsValueString(OpenWaitTimeKeyString);
    if (auto start = text ? PresentBoxTime::Read(*text) : std::nullopt) return *start;
    // A damaged or hand-edited start: the wait restarts now rather than never ending.
    PresentBoxTime::Seconds now = PresentBoxTime::Now();
    Util::SetPrefsValueString(OpenWaitTimeKeyString, PresentBoxTime::Write(now));
    return now;
}

seconds PresentBox::RegenRemainTime() {
    PresentBoxTime::Seconds start = GetOpenWaitingTime();
    // A clock set back makes the elapsed time negative and the wait longer: never early.
    seconds elapsed = PresentBoxTime::Now() - start;
    // With a wait of 3600 s and a start 600 s ago, 3000 s are left; a negative result means the
    // wait is over.
    return seconds(OpenWaitingSeconds()) - elapsed;
}

// max must not be 0, as the gauge is filled to count / max; 3 of 10 gives "3/10" and 0.3.
void PresentBox::SetMacaronFill(int count, int max) {
    engine::GameObject* self = &gameObject();
    if (auto* o = Util::FindChild(self, loby_names::kBoxMacarons)) {
        if (auto* label = o->GetComponent<ui::UILabel>())
            label->SetText(std::to_string(count) + "/" + std::to_string(max));
    }
    if (auto* o = Util::FindChild(self, loby_names::kBoxGauge)) {
        if (auto* sprite = o->GetComponent<ui::UISprite>())
            sprite->SetFillAmount(float(count) / float(max));
    }
}

// Changes the state in memory only: the store and the visible child are left as they were, apart
// from a closed box's count going back to 0.
void PresentBox::SetState(EPresentBoxState state) {
    State = state;
    if (state == EPresentBoxState::CloseBox) SetMacaronFill(0, MacaronsPerBox());
}

// MakarongNum is passed from box to box, and each closed one takes its share. If a box needed 10,
// a count of 25 would lock the first two, leaving 15 and then 5, and the third would show 5/10.
// Boxes in another state take nothing.
EPresentBoxState PresentBox::UpdateState(int& MakarongNum) {
    if (State != EPresentBoxState::CloseBox) return State;
    int max = MacaronsPerBox();
    if (MakarongNum < max) {
        SetMacaronFill(std::max(MakarongNum, 0), max);
        MakarongNum = 0;  // the boxes after this one stay empty; the stored count is kept
    } else {
        State = EPresentBoxState::LockBox;
        MakarongNum -= max;
        Util::SetPrefsValueInt("NumOfMakarong", MakarongNum);
    }
    return State;
}

void PresentBox::SetOpenWaitingTime() {
    Util::SetPrefsValueString(OpenWaitTimeKeyString, PresentBoxTime::Write(PresentBoxTime::Now()));
}

void PresentBox::SetOpenWaiting() {
    State = EPresentBoxState::OpenWaiting;
    Util::SetPrefsValueIntArray(kStateKey, BoxIndex, int(EPresentBoxState::OpenWaiting));
    // The old start must be replaced: one left from an earlier wait could already have run out,
    // and Update would open the box at once.
    SetOpenWaitingTime();
    UpdateUI();
}

void PresentBox::OpenLockBox() {
    // Only a locked box starts waiting (a stale press on another state changes nothing).
    if (State != EPresentBoxState::LockBox) return;
    SetOpenWaiting();
}

// Shortens the wait by moving the stored start back: a start of 12:00 cut by 30 minutes becomes
// 11:30, and RegenRemainTime gives 1800 s less. The box itself opens in Update.
void PresentBox::ReductionOpenWaitingTime(seconds span) {
    Components c = Split(span);
    PresentBoxTime::Seconds start = GetOpenWaitingTime();
    start -= std::chrono::hours(c.hours);
    start -= std::chrono::minutes(c.minutes);
    start -= seconds(c.secs);
    Util::SetPrefsValueString(OpenWaitTimeKeyString, PresentBoxTime::Write(start));
}

void PresentBox::UpdateUI() {
    engine::GameObject* self = &gameObject();
    // The state's number is also the index of its child's name, so the order of ChildUINameByState
    // must follow the enum.
    for (int s = 0; s < int(EPresentBoxState::Max); ++s) {
        if (auto* child = Util::FindChild(self, ChildUINameByState[size_t(s)]))
            child->SetActive(s == int(State));
    }
}

// Leads to the same method as the start button's binding. Should both fire for one press, the
// second finds the box already waiting and does not restart the time.
bool PresentBox::HandleEvent(std::string_view name) {
    if (name != "OpenLockBox") return false;
    OpenLockBox();
    return true;
}
