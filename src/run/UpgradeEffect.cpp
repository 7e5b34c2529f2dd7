/*
 * Turns stored upgrade levels into speed factors, with the level clamped before use.
 */
#include "run/UpgradeEffect.h"

#include <algorithm>

#include "data/DataManager.h"

namespace UpgradeEffect {

float Factor(int level, float perLevel) {
    // Level 7 clamps to 5, so a jump gets 1 + 5 * 0.005 = 1.025.
    return 1.0f + float(std::clamp(level, 0, kMaxEffectiveLevel)) * perLevel;
}

float JumpFactor(ELobyCharacterType type) {
    return Factor(DataManager::Instance()->GetStateValue(EPlayerState::JumpUpSpeed, type),
                  kJumpPerLevel);
}

float MoveFactor(ELobyCharacterType type) {
    return Factor(DataManager::Instance()->GetStateValue(EPlayerState::MoveSpeed, type),
                  kMovePerLevel);
}

}  // namespace UpgradeEffect
