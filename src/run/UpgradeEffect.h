#pragma once
#include "data/DataManager.h"
#include "data/ELobyCharacterType.h"

// What a character's bought upgrade levels do in a run: a few per cent of jump or walking speed
// per level, up to the level cap, so a levelled character feels quicker without outclimbing the
// column's tuning.
namespace UpgradeEffect {

inline constexpr float kJumpPerLevel = 0.005f;  // take-off speed of a jump, per level
inline constexpr float kMovePerLevel = 0.015f;  // walking speed, per level
inline constexpr int kMaxEffectiveLevel = DataManager::kMaxStateLevel;

// Factors (1 at level 0) from the character's stored levels.
float JumpFactor(ELobyCharacterType type);
float MoveFactor(ELobyCharacterType type);
// The factor of a level (negative levels count as 0).
float Factor(int level, float perLevel);

}  // namespace UpgradeEffect
