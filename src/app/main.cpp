#include "app/App.h"
#include "content/autoplay/AutoplayDriver.h"
#include "content/kit/Notice.h"
#include "content/kit/Toast.h"
#include "online/GPGSMng.h"

int main(int argc, char** argv) {
    app::Game game;
    // Until the login scene exists, the game services come up and sign in silently at start-up,
    // so the leaderboard, achievements and cloud saves work from any start scene.
    game.startup = [] {
        GPGSMng::GetInstance().InitializeGPGS();
        GPGSMng::GetInstance().DoAutoLoginGPGS();
    };
    game.autoplay = [](long long frame) { content::autoplay::SharedDriver().Tick(frame); };
    game.notice = [](const std::string& title, const std::string& body,
                     std::function<void()> onClosed) {
        content::kit::Notice::Show(title, body, std::move(onClosed));
    };
    game.toast = [](const std::string& term) { content::kit::Toast::ShowTerm(term); };
    return app::Run(argc, argv, game);
}
