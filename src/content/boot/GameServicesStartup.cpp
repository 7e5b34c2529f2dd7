// Until the login scene exists, the game brings up the game services and signs in silently at
// start-up, so the leaderboard, achievements and cloud saves work from any start scene.
#include "app/Startup.h"
#include "online/GPGSMng.h"

namespace {

const bool kGameServicesStartup = (app::Startup::Add([] {
                                       GPGSMng::GetInstance().InitializeGPGS();
                                       GPGSMng::GetInstance().DoAutoLoginGPGS();
                                   }),
                                   true);

}  // namespace
