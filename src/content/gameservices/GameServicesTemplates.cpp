// The platform's screens as templates, and their hook into the local game-services platform.
// Both are set up from static objects: the content library is linked whole into the game and
// its scenario tests, while the platform's own unit tests (without content) keep the logging
// screens.
#include "content/ContentRegistry.h"
#include "content/gameservices/GameServicesScreen.h"

namespace {

using content::gameservices::GameServicesScreen;

const content::TemplateRegistration kLeaderboard(GameServicesScreen::kLeaderboardTemplate,
                                                 &GameServicesScreen::BuildLeaderboard);
const content::TemplateRegistration kAchievements(GameServicesScreen::kAchievementsTemplate,
                                                  &GameServicesScreen::BuildAchievements);

struct PresenterInstallation {
    PresenterInstallation() { content::gameservices::InstallScreenPresenter(); }
};
const PresenterInstallation kPresenter;

}  // namespace
