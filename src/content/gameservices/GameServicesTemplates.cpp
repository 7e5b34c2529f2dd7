// The platform's screens as templates. Their hook into the local game-services platform is
// installed by whoever composes the game (InstallScreenPresenter).
#include "content/ContentRegistry.h"
#include "content/gameservices/GameServicesScreen.h"

namespace {

using content::gameservices::GameServicesScreen;

const content::TemplateRegistration kLeaderboard(GameServicesScreen::kLeaderboardTemplate,
                                                 &GameServicesScreen::BuildLeaderboard);
const content::TemplateRegistration kAchievements(GameServicesScreen::kAchievementsTemplate,
                                                  &GameServicesScreen::BuildAchievements);

}  // namespace
