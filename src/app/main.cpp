#include "app/App.h"
#include "content/autoplay/AutoplayDriver.h"
#include "content/gameservices/GameServicesScreen.h"
#include "content/kit/Notice.h"
#include "content/kit/Toast.h"
#include "lobby/BoardSync.h"
#include "lobby/LanguageChoice.h"
#include "online/GPGSMng.h"
#include "replay/ReplayCheck.h"
#include "replay/ReplayStore.h"
#include "replay/Replays.h"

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
    game.autoplayMode = [](const std::string& word) {
        content::autoplay::AutoplayDriver::Mode mode;
        if (content::autoplay::AutoplayDriver::ParseMode(word, mode))
            content::autoplay::SharedDriver().SetMode(mode);
    };
    game.notice = [](const std::string& title, const std::string& body,
                     std::function<void()> onClosed) {
        content::kit::Notice::Show(title, body, std::move(onClosed));
    };
    game.toast = [](const std::string& term) { content::kit::Toast::ShowTerm(term); };
    game.replays.record = [](const std::filesystem::path& dataDir) {
        replay::Replays::Install(dataDir / "runs");
        // Runs played on a board ticket wait here until the save server has taken them.
        BoardSync::Install(dataDir / "board");
    };
    game.replays.stopRecording = [] { replay::Replays::Uninstall(); };
    game.replays.seedNextRun = [](uint64_t seed) { replay::Replays::SetNextRunSeed(seed); };
    game.replays.writeFirst = [](const std::string& file, std::string& error) {
        auto first = replay::Replays::FirstFinished();
        if (!first) {
            error = "no run ended";
            return false;
        }
        return replay::ReplayStore::WriteFileAtomically(file, first->bytes, error);
    };
    game.replays.check = [](const std::string& file, std::optional<int64_t> maxFrames) {
        return replay::CheckReplayFile(file, maxFrames);
    };
    return app::Run(argc, argv, game);
}
