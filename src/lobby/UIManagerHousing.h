#pragma once
#include <array>
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

// The housing screen: the coin total, the house stages up to the stored level and the control
// that buys the next level. Levels run 1..5 in "Housing_LV"; level n + 1 costs
// PriceOfNextLevel(n) coins, bought only with strictly more coins than that.
class UIManagerHousing : public engine::Behaviour {
public:
    static constexpr int kMaxLevel = 5;

    engine::Ref<engine::GameObject> CoinNum;
    // Stage k belongs to level k + 1 and carries an animator with the state "housing_lV" + (k+1).
    std::array<engine::Ref<engine::GameObject>, kMaxLevel> LV;
    // Level-up effects; element k is shown when level k + 1 is bought (element 0 unused).
    std::array<engine::Ref<engine::GameObject>, kMaxLevel> LV_F;

    // Price of the level after `level` (1..4); 0 for any other level.
    static int PriceOfNextLevel(int level);
    // The stored level as shown: 1 for 0 or less, 5 for 5 or more.
    static int ShownLevel(int storedLevel);

    void Start() override;
    void UpdateHousing();
    // Buys the level after Level (the current level, 1..4).
    void ProcessLevelUp(int Level);
    // Takes Value coins when there are strictly more than that.
    bool AddCoin(int Value);
    void BackToLoby();

    bool HandleEvent(std::string_view name) override;
};
