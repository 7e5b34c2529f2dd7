// The lobby's achievement badge. Until the achievement list exists nothing is ever waiting.
#include "lobby/UIManagerLobby.h"

bool UIManagerLobby::HasAchievementReward() {
    return false;
}
