#pragma once
#include <optional>
#include <string_view>

#include "engine/Behaviour.h"

// One entry of the achievement list (made from "UIPrefab/List_Achievement"): achievement
// number ItemIndex, whose row of "AC_TABLE" gives its target and reward. Kinds by number:
// 1 rewards taken, 2 gacha draws, 3 a best height of 500 m, 4 characters owned; any other
// number counts nothing and cannot be received.
class AchievementItem : public engine::Behaviour {
public:
    int ItemIndex = 0;

    // Handler of "Btn_Receive": grants the reward once the target is reached, once.
    void GetAchivement();

    // The progress of achievement n (0 for numbers outside 1..4).
    static int Progress(int n);
    // Its target from the table; no value when the row or its number cannot be read.
    static std::optional<int> Target(int n);
    static bool Received(int n);
    // Reached and not received yet: what the lobby's badge shows.
    static bool Receivable(int n);
    static constexpr int kBestScoreTarget = 500;

    bool HandleEvent(std::string_view name) override;
};
