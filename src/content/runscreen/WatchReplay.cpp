#include "content/runscreen/WatchReplay.h"

#include "content/kit/Toast.h"
#include "content/replay/Watch.h"
#include "engine/Behaviour.h"
#include "replay/Replays.h"
#include "run/Player.h"
#include "run/RunInput.h"
#include "run/TestGameStarter.h"
#include "run/UIManager.h"

namespace content::runscreen {

namespace {

// The retry screen of a run that ended before the viewer was opened. Its gains are stored
// already and its coin doubling was offered then: the screen shows the height, the best and the
// boxes as they are now, and Retry, Lobby and Watch replay work as after any run.
class FinishedRunResult : public engine::Behaviour {
public:
    float height = 0;
    void Awake() override { RunInput::CancelBegin(); }
    // After the starter's Start (made after it): the run manager and the player are ready.
    void Start() override {
        UIManager* ui = UIManager::Instance();
        if (!ui) return;
        Player* player = Player::InstanceIfExists();
        // The screen's counters as after the run: its height, the coins owned now.
        ui->UpdateCurrentScore(height, player ? player->GetBestJump() : height);
        ui->UpdateCoin(0);
        ui->ShowRetryUI();
    }
};

}  // namespace

void WatchLastRun() {
    auto last = ::replay::Replays::LastFinished();
    if (!last) {
        kit::Toast::ShowTerm("Replay_None");
        return;
    }
    replay::Watch(std::move(last->bytes), ::replay::ReplayViewer::From::RunResult);
}

void ShowResultOnReturn(TestGameStarter& starter) {
    auto result = ::replay::ReplayViewer::TakeResultToShow();
    if (!result) return;
    starter.gameObject().AddComponent<FinishedRunResult>()->height = result->height;
}

}  // namespace content::runscreen
