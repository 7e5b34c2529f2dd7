#include "replay/ReplayViewer.h"

#include <algorithm>
#include <cstring>

#include "engine/BackHandler.h"
#include "engine/Log.h"
#include "engine/SingleInstance.h"
#include "engine/World.h"
#include "online/GPGSMng.h"
#include "replay/BuildId.h"
#include "replay/ReplayCheck.h"
#include "replay/ReplayStore.h"
#include "replay/Replays.h"
#include "run/MGameManager.h"
#include "run/Player.h"
#include "run/UIManager.h"

namespace replay {

namespace {

// A watched run that has not ended this long after its recorded end played differently (it
// should not): it is over for the viewer all the same.
constexpr int64_t kFramesPastTheEnd = 600;

struct Requests {
    std::optional<std::vector<uint8_t>> open;
    ReplayViewer::From from = ReplayViewer::From::Lobby;
    std::optional<Summary> result;
};

Requests& R() {
    static Requests requests;
    return requests;
}

// The run's own objects, destroyed now: what they store on their way out (the best height, the
// gains) belongs to the watched run and must land in its store.
void DestroyRunNow() {
    auto& world = engine::World::Get();
    if (Player* player = Player::InstanceIfExists()) {
        engine::GameObject* root = &player->gameObject();
        while (root->Parent()) root = root->Parent();
        world.DestroyImmediate(root);
    }
    if (MGameManager* manager = MGameManager::InstanceIfExists())
        world.DestroyImmediate(&manager->gameObject());
}

}  // namespace

ReplayViewer::Refusal ReplayViewer::Check(std::span<const uint8_t> bytes) {
    static constexpr char kSignature[4] = {'C', 'C', 'R', 'P'};
    if (bytes.size() > sizeof kSignature &&
        std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0 &&
        bytes[sizeof kSignature] != kFormatVersion)
        return Refusal::OtherVersion;
    std::string error;
    auto replay = Decode(bytes, error);
    if (!replay) return Refusal::Damaged;
    if (replay->build != BuildId()) return Refusal::OtherBuild;
    return Refusal::None;
}

ReplayViewer::Refusal ReplayViewer::Open(std::vector<uint8_t> bytes, From from) {
    Refusal refusal = Check(bytes);
    if (refusal != Refusal::None) {
        engine::LogWarning("Replay viewer: this replay cannot be watched here");
        return refusal;
    }
    R().open = std::move(bytes);
    R().from = from;
    engine::World::Get().LoadScene(kScene);
    return Refusal::None;
}

std::optional<Summary> ReplayViewer::TakeResultToShow() {
    return std::exchange(R().result, std::nullopt);
}

ReplayViewer* ReplayViewer::Instance() {
    return engine::SingleInstance<ReplayViewer>::Get();
}

ReplayViewer::ReplayViewer() {
    engine::SingleInstance<ReplayViewer>::Publish(this);
}

ReplayViewer::~ReplayViewer() {
    engine::SingleInstance<ReplayViewer>::Withdraw(this);
}

bool ReplayViewer::Prepare() {
    std::optional<std::vector<uint8_t>> bytes = std::exchange(R().open, std::nullopt);
    from_ = R().from;
    R().from = From::Lobby;
    if (!bytes) {
        // Opened by name (a screenshot, a test): the last run of this session, else the best.
        if (auto last = Replays::LastFinished()) {
            bytes = last->bytes;
        } else if (auto best = Replays::Best()) {
            std::string error;
            bytes = ReplayStore::ReadFile(best->file, error);
        }
    }
    std::string error;
    std::optional<Replay> replay;
    if (bytes && Check(*bytes) == Refusal::None) replay = Decode(*bytes, error);
    if (!replay) {
        engine::LogWarning("Replay viewer: nothing to watch");
        return false;
    }
    watched_ = std::move(*replay);
    bytes_ = std::move(*bytes);

    // The player's store is whole on disk before the watched run begins; from here on every
    // write goes to a store that lives only as long as the viewer.
    engine::PlayerPrefs::Save();
    store_.emplace(std::make_shared<engine::PreferenceStore>());
    ApplyStartValues(watched_.start);
    previousObserver_ = RunInput::GetObserver();
    previousNextSeed_ = RunInput::NextRunSeed();
    RunInput::SetObserver(&recorder_);
    RunInput::Play({watched_.start.seed, watched_.events});
    GPGSMng::GetInstance().HoldReports(true);
    prepared_ = true;
    return true;
}

void ReplayViewer::SetSpeed(int speed) {
    speed_ = speed >= 4 ? 4 : speed >= 2 ? 2 : 1;
    ApplyRate();
}

void ReplayViewer::SetPaused(bool paused) {
    paused_ = paused;
    ApplyRate();
}

void ReplayViewer::ApplyRate() {
    if (!left_) engine::World::Get().SetTickFrames(paused_ ? 0 : speed_);
}

void ReplayViewer::Leave() {
    if (left_) return;
    left_ = true;
    // The way out runs at the game's own pace, whatever the viewer was set to.
    engine::World::Get().SetTickFrames(1);
    if (from_ == From::RunResult) R().result = watched_.summary;
    MGameManager::DestroyInstance();
    Player::DestroyInstance();
    engine::World::Get().LoadScene(from_ == From::RunResult ? "SampleScene" : "Loby");
}

void ReplayViewer::WatchAgain() {
    if (left_) return;
    left_ = true;
    Open(bytes_, from_);
}

Replay ReplayViewer::Result() const {
    if (const auto& last = recorder_.LastFinished()) return *last;
    return recorder_.Snapshot(std::max<int64_t>(RunInput::RunFrame(), 0), watched_.summary.end);
}

bool ReplayViewer::PlayedAsRecorded() const {
    const auto& last = recorder_.LastFinished();
    return last && last->summary == watched_.summary;
}

void ReplayViewer::Awake() {
    // Back leaves the viewer (a popup over it takes back first).
    auto* back = gameObject().AddComponent<engine::BackHandler>();
    back->layer = engine::BackHandler::kScreen;
    back->onBack = [self = engine::Ref<ReplayViewer>(this)] {
        if (ReplayViewer* viewer = self.Get()) viewer->Leave();
        return true;
    };
}

void ReplayViewer::LateUpdate() {
    // The run screen's own pause control does nothing in a watched run: the viewer has its own.
    if (UIManager* ui = UIManager::Instance()) {
        if (engine::GameObject* pause = ui->PauseButton.Get(); pause && pause->ActiveSelf())
            pause->SetActive(false);
    }
    if (finished_) return;
    if (recorder_.FinishedCount() > 0 ||
        RunInput::RunFrame() > watched_.summary.frames + kFramesPastTheEnd) {
        finished_ = true;
        if (!PlayedAsRecorded())
            engine::LogWarning("Replay viewer: the watched run did not play as recorded");
    }
}

void ReplayViewer::OnDestroy() {
    Restore();
}

void ReplayViewer::Restore() {
    if (!prepared_) return;
    prepared_ = false;
    DestroyRunNow();
    RunInput::StopPlayback();
    RunInput::SetObserver(previousObserver_);
    RunInput::SetNextRunSeed(previousNextSeed_);
    store_.reset();
    if (GPGSMng::HasInstance()) GPGSMng::GetInstance().HoldReports(false);
    engine::World::Get().SetTickFrames(1);
}

}  // namespace replay
