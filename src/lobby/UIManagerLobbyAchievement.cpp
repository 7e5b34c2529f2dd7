// The lobby's achievement badge: shown while any achievement of the table can be received.
#include "data/DataManager.h"
#include "lobby/AchievementItem.h"
#include "lobby/UIManagerLobby.h"

bool UIManagerLobby::HasAchievementReward() {
    const size_t rows = DataManager::Instance()->AchievementData.size();
    for (size_t n = 1; n <= rows; ++n) {
        if (AchievementItem::Receivable(int(n))) return true;
    }
    return false;
}
