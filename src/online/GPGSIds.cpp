/*
 * Forwards each id from the current online settings. Nothing is cached here, and the getters
 * return references into the settings object, so a caller that keeps an id for long should copy
 * it.
 */
#include "online/GPGSIds.h"

#include "platform/OnlineSettings.h"

namespace {
const platform::GameServicesIds& Ids() {
    return platform::OnlineSettings::Current().ids;
}
}  // namespace

const std::string& GPGSIds::leaderboard_best_jump_height() {
    return Ids().leaderboard_best_jump_height;
}
const std::string& GPGSIds::achievement_100_meter() {
    return Ids().achievement_100_meter;
}
const std::string& GPGSIds::achievement_200_meter() {
    return Ids().achievement_200_meter;
}
const std::string& GPGSIds::achievement_300_meter() {
    return Ids().achievement_300_meter;
}
const std::string& GPGSIds::achievement_400_meter() {
    return Ids().achievement_400_meter;
}
