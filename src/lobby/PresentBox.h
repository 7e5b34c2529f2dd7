#pragma once
#include <array>
#include <chrono>
#include <string>
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "lobby/LobyNames.h"
#include "lobby/PresentBoxTime.h"

// The stored state of a present box.
enum class EPresentBoxState { CloseBox = 0, LockBox = 1, OpenWaiting = 2, OpenBox = 3, Max = 4 };

// One of the lobby's four present boxes: it fills with the macarons of runs, locks when full,
// waits on the wall clock once the player starts it (also while the game is closed) and then
// opens into a gacha draw. Its state lives in "PresentBoxState" + number, the start of its wait
// in "PresentBox" + number + "_OpennedTime".
class PresentBox : public engine::Behaviour {
public:
    EPresentBoxState State = EPresentBoxState::CloseBox;
    std::array<std::string, 4> ChildUINameByState = {
        std::string(loby_names::kBoxClosed), std::string(loby_names::kBoxLocked),
        std::string(loby_names::kBoxWaiting), std::string(loby_names::kBoxOpen)};
    int BoxIndex = 0;
    std::string OpenWaitTimeKeyString;

    void Init(int index, EPresentBoxState inState);
    // The waiting-state step.
    void Update() override;

    // The lobby's opening wait minus the whole seconds since the stored start; negative once it
    // is over. A start that cannot be read back restarts the wait now.
    std::chrono::seconds RegenRemainTime();
    void SetState(EPresentBoxState state);
    // Fills a closed box from n macarons (see the lobby's macaron placement).
    EPresentBoxState UpdateState(int& MakarongNum);
    void SetOpenWaitingTime();
    PresentBoxTime::Seconds GetOpenWaitingTime();
    // Moves the start earlier by the span's hours, minutes and seconds (not its whole days).
    void ReductionOpenWaitingTime(std::chrono::seconds span);
    // Shows the child of the current state only.
    void UpdateUI();
    // Handler of "BOX_Locked": starts the wait.
    void OpenLockBox();
    // The box opens now (a paid speed-up: the player never pays for a box that stays shut).
    void SetOpenBox();

    // "2h 5m" with hours left, else "4m 30s"; hours are 0-23 (whole days are not shown).
    static std::string RemainText(std::chrono::seconds remaining);
    // 2 coins per whole minute left (whole days and seconds ignored); 0 once the wait is over.
    static int ReductionCoinPrice(std::chrono::seconds remaining);
    // The lobby's opening wait in seconds (one hour without a lobby).
    static int OpenWaitingSeconds();

    bool HandleEvent(std::string_view name) override;

private:
    void SetOpenWaiting();
    void SetMacaronFill(int count, int max);
    void BindOpen();
};
