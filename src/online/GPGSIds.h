#pragma once
#include <string>

// The game's entries on the game-services platform. The ids are settings
// ([online.gameservices] of the settings file), read when used.
struct GPGSIds {
    static const std::string& leaderboard_best_jump_height();
    static const std::string& achievement_100_meter();
    static const std::string& achievement_200_meter();
    static const std::string& achievement_300_meter();
    static const std::string& achievement_400_meter();
};

enum class EAchieveMent : int {
    AchieveMent_100Meter = 0,
    AchieveMent_200Meter = 1,
    AchieveMent_300Meter = 2,
    AchieveMent_400Meter = 3,
};
