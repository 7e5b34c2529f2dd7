// Present boxes and the gacha draw: the boxes' restore and macaron placement at lobby start,
// the speed-up popup, opening a box into the gacha view, the draw and its reveal.
#include <string>

#include "data/Util.h"
#include "engine/animation/Animator.h"
#include "lobby/GachaDraw.h"
#include "lobby/GachaView.h"
#include "lobby/ListCharacter.h"
#include "lobby/LobyNames.h"
#include "lobby/PresentBox.h"
#include "lobby/UIManagerLobby.h"
#include "run/RewardManager.h"
#include "ui/EventDelegate.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"

namespace names = loby_names;

namespace {
// Gives null both for an empty reference and for an object without a PresentBox, so callers can
// skip such entries with a single test.
PresentBox* BoxOf(const engine::Ref<engine::GameObject>& box) {
    return box ? box->GetComponent<PresentBox>() : nullptr;
}
void SetLabel(engine::GameObject* o, const std::string& text) {
    if (auto* label = o ? o->GetComponent<ui::UILabel>() : nullptr) label->SetText(text);
}
}  // namespace

// The array position serves as the box number and as the index into the stored "PresentBoxState"
// values, so reordering PresentBoxArray would hand each box another one's saved state.
void UIManagerLobby::InitPresentBoxes() {
    for (size_t i = 0; i < PresentBoxArray.size(); ++i) {
        if (PresentBox* box = BoxOf(PresentBoxArray[i]))
            box->Init(int(i),
                      EPresentBoxState(Util::GetPrefsValueIntArray("PresentBoxState", int(i))));
    }
}

// Every box is offered the same macaron count, read once before the loop. The state each
// UpdateState returns is stored under that box's index, where InitPresentBoxes reads it back.
void UIManagerLobby::ProcessPresentBox() {
    int n = Util::GetPrefsValueInt("NumOfMakarong");
    for (size_t i = 0; i < PresentBoxArray.size(); ++i) {
        if (PresentBox* box = BoxOf(PresentBoxArray[i]))
            Util::SetPrefsValueIntArray("PresentBoxState", int(i), int(box->UpdateState(n)));
    }
}

void UIManagerLobby::UpdatePresentBox() {
    for (const auto& o : PresentBoxArray) {
        if (PresentBox* box = BoxOf(o)) box->UpdateUI();
    }
}

void UIManagerLobby::ShowPopupOpenBox(engine::Ref<engine::GameObject> box) {
    engine::GameObject* popup = Find(names::kSpeedUpPopup);
    if (!popup) return;
    popup->SetActive(true);
    bShownOpenBoxPopup = true;
    // The owner outlives this call: the coin purchase, the ad path and ReductionOwnerBoxWait all
    // find their box through it.
    OpenBoxPopupOwnerPresentBox = box;
    if (auto* close = Util::FindChild(popup, names::kSpeedUpClose)) {
        // Assigning the list, instead of adding to it, keeps a single close handler however often
        // the popup is opened.
        if (auto* button = close->GetComponent<ui::UIButton>())
            button->onClick = {ui::EventDelegate::Bind(this, &UIManagerLobby::ClosePopupOpenBox)};
    }
    // Must come after the flag and the owner are set, since the refresh returns early without
    // them.
    UpdatePopupOpenBox();
}

// Recomputes time and price from the owner box on each call, so both labels follow the running
// wait. A wait already past shows "0s" instead of a negative time.
void UIManagerLobby::UpdatePopupOpenBox() {
    if (!bShownOpenBoxPopup) return;
    PresentBox* box = BoxOf(OpenBoxPopupOwnerPresentBox);
    engine::GameObject* popup = Find(names::kSpeedUpPopup);
    if (!box || !popup) return;
    std::chrono::seconds remaining = box->RegenRemainTime();
    SetLabel(Util::FindChild(popup, names::kSpeedUpTime),
             remaining.count() < 0 ? "0s" : PresentBox::RemainText(remaining));
    SetLabel(Util::FindChild(popup, names::kSpeedUpPrice),
             std::to_string(GetOpenBoxReductionCoinPrice(remaining)));
}

int UIManagerLobby::GetOpenBoxReductionCoinPrice(std::chrono::seconds remaining) {
    return PresentBox::ReductionCoinPrice(remaining);
}

void UIManagerLobby::DoReductionPresentBoxByCoin() {
    PresentBox* box = BoxOf(OpenBoxPopupOwnerPresentBox);
    if (!box) return;
    std::chrono::seconds remaining = box->RegenRemainTime();
    // The price is worked out again at the press, not taken from the label, so it matches the wait
    // left now. A balance equal to the price is enough.
    int price = GetOpenBoxReductionCoinPrice(remaining);
    if (Util::GetPrefsValueInt("Coin") < price) {
        if (engine::GameObject* notice = Find(names::kNotEnoughCoins)) {
            notice->SetActive(true);
            if (auto* animator = notice->GetComponent<engine::Animator>()) {
                animator->Rebind();
                animator->Play("Unpurchased character");
            }
        }
        return;
    }
    Util::AddPrefsValueInt("Coin", -price);
    // Taking off the whole remainder ends the wait; one already below zero has nothing left to
    // take off.
    if (remaining.count() >= 0) box->ReductionOpenWaitingTime(remaining);
    // Paid for: the box opens now, so no clock change can make the player pay for it again.
    if (box->State == EPresentBoxState::OpenWaiting) box->SetOpenBox();
    if (engine::GameObject* popup = Find(names::kSpeedUpPopup)) popup->SetActive(false);
    UpdateUI();
    OpenBoxPopupOwnerPresentBox = {};
    bShownOpenBoxPopup = false;
}

// Hides the popup but keeps the owner, because ReductionOwnerBoxWait needs it to know which box
// gets the hour.
void UIManagerLobby::DoReductionPresentBoxByAD() {
    engine::GameObject* popup = Find(names::kSpeedUpPopup);
    if (!BoxOf(OpenBoxPopupOwnerPresentBox) || !popup) return;
    popup->SetActive(false);
    ShowADReductionPresentBox();
}

void UIManagerLobby::ShowADReductionPresentBox() {
    if (RewardManager* rewards = RewardManager::Instance()) {
        rewards->RewardType = eRewardType::Reward_ReductionBoxWait;
        ShowRewardAd();
    }
}

void UIManagerLobby::ClosePopupOpenBox() {
    if (engine::GameObject* popup = Find(names::kSpeedUpPopup)) popup->SetActive(false);
}

void UIManagerLobby::ShowGacha(engine::Ref<engine::GameObject> box) {
    // Returning before the box is closed matters: a press during a draw leaves that second box
    // unspent. FinishGacha releases the lock.
    if (bLockOpenBox) return;  // a draw is in progress
    bLockOpenBox = true;
    ClosePresentBox(box);
    OpenGacha();
}

void UIManagerLobby::OpenGacha() {
    // The draw is queued before the view appears, so RevealGacha has a result to show once the
    // view runs.
    DoGacha();
    if (engine::GameObject* view = Find(names::kGachaView)) view->SetActive(true);
}

void UIManagerLobby::ClosePresentBox(engine::Ref<engine::GameObject> box) {
    PresentBox* presentBox = BoxOf(box);
    if (!presentBox) return;
    presentBox->SetState(EPresentBoxState::CloseBox);
    for (size_t i = 0; i < PresentBoxArray.size(); ++i) {
        if (PresentBoxArray[i] == box)
            Util::SetPrefsValueIntArray("PresentBoxState", int(i), int(EPresentBoxState::CloseBox));
    }
    presentBox->UpdateUI();
}

void UIManagerLobby::ReductionOwnerBoxWait() {
    if (PresentBox* box = BoxOf(OpenBoxPopupOwnerPresentBox))
        box->ReductionOpenWaitingTime(std::chrono::hours(1));
}

void UIManagerLobby::DoGacha() {
    // The draw and its grant are stored in the frame of the press, together with whatever was
    // spent on it (the box, the achievement, the bonus box): a process killed while the view
    // plays keeps both. The view's animation only reveals it.
    GachaDraw::Result result = GachaDraw::Draw();
    // A draw grants either a character or coins, not both. Setting the owned flag to 1 is harmless
    // if it was set already.
    if (result.character)
        Util::SetPrefsValueInt(ListCharacter::OwnedKey(*result.character), 1);
    else
        Util::AddPrefsValueInt("Coin", result.coins);
    Util::AddPrefsValueInt("NumGacha", 1);
    unrevealedDraws_.push_back(result);
}

void UIManagerLobby::RevealGacha() {
    if (engine::GameObject* view = Find(names::kGachaView)) {
        if (auto* gacha = view->GetComponent<GachaView>()) gacha->MarkRevealed();
    }
    if (unrevealedDraws_.empty()) return;
    // Copied before the erase, which would leave a reference to the front element dangling.
    GachaDraw::Result result = unrevealedDraws_.front();
    unrevealedDraws_.erase(unrevealedDraws_.begin());
    if (result.character)
        ShowGetCharacter(*result.character);
    else
        ShowRewardCoinPopup(result.coins);
    // Runs after the draw has left the queue, so its coins no longer count as unrevealed when the
    // screen is refreshed.
    UpdateUI();
}

// Character draws count as zero. With 30 coins, a character and 50 coins queued the result is 80;
// after the first reveal it is 50.
int UIManagerLobby::UnrevealedCoins() const {
    int coins = 0;
    for (const GachaDraw::Result& r : unrevealedDraws_) coins += r.character ? 0 : r.coins;
    return coins;
}

// Releases only the lock; draws still queued stay there for RevealGacha.
void UIManagerLobby::FinishGacha() {
    bLockOpenBox = false;
}
