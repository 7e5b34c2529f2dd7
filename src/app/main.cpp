#include "app/App.h"
#include "content/autoplay/AutoplayDriver.h"
#include "content/gameservices/GameServicesScreen.h"
#include "content/kit/Notice.h"
#include "content/kit/Toast.h"
#include "lobby/LanguageChoice.h"
#include "online/GPGSMng.h"

int main(int argc, char** argv) {
    app::Game game;
    // The local game services show their leaderboard and achievements with the game's screens.
    content::gameservices::InstallScreenPresenter();
    // The login scene brings the game services up and signs in; a run started elsewhere (with
    // --scene) still has them, silently signed in as a returning player would be.
    game.startup = [] {
        GPGSMng::GetInstance().InitializeGPGS();
        GPGSMng::GetInstance().DoAutoLoginGPGS();
        LanguageChoice::ApplyAtStart();
    };
    game.autoplay = [](long long frame) { content::autoplay::SharedDriver().Tick(frame); };
    game.notice = [](const std::string& title, const std::string& body,
                     std::function<void()> onClosed) {
        content::kit::Notice::Show(title, body, std::move(onClosed));
    };
    game.toast = [](const std::string& term) { content::kit::Toast::ShowTerm(term); };
    return app::Run(argc, argv, game);
}
