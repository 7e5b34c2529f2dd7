/*
 * Builds one Replay per run from the callbacks of the run input. A run's beginning fills a fresh
 * replay with start values, inputs and frame ends append to it, and the run's end completes a copy
 * with the summary, stores it and hands it to the callback. All of this hangs on current_: while
 * it is empty, inputs, samples and run ends are ignored.
 */
#include "replay/ReplayRecorder.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "data/DataManager.h"
#include "data/Util.h"
#include "engine/Clock.h"
#include "engine/PreferenceStore.h"
#include "engine/Transform.h"
#include "replay/BuildId.h"
#include "replay/StateHash.h"
#include "run/MGameManager.h"
#include "run/Player.h"

namespace replay {

namespace {

// Rounds to whole centimetres, so 1.234 m gives 123. NaN and infinities become 0, and the clamp
// keeps the value inside int32_t, because converting a float that does not fit is undefined.
int32_t Centimetres(float metres) {
    if (!std::isfinite(metres)) return 0;
    float cm = std::round(metres * 100.0f);
    return int32_t(std::clamp(cm, -2.0e9f, 2.0e9f));
}

}  // namespace

void ReplayRecorder::OnRunBegin(uint64_t seed) {
    Replay r;
    r.build = BuildId();
    StartValues& s = r.start;
    s.seed = seed;
    s.character = Util::GetPrefsValueInt("InGameCharacterType");
    // Must come before the cast to ELobyCharacterType below, so that the upgrade lookups only see
    // a known character.
    if (s.character < 0 || s.character >= kCharacterCount) s.character = 0;
    if (auto* m = MGameManager::InstanceIfExists()) s.statCharacter = int(m->GetCharacterType());
    auto* data = DataManager::Instance();
    auto type = ELobyCharacterType(s.character);  // the played character's upgrades count
    s.moveLevel = std::max(0, data->GetStateValue(EPlayerState::MoveSpeed, type));
    s.jumpLevel = std::max(0, data->GetStateValue(EPlayerState::JumpUpSpeed, type));
    auto* player = Player::InstanceIfExists();
    s.bestScore = player ? player->BestJump : 0.0f;
    s.tutorialSeen = engine::PlayerPrefs::HasKey("ShowTutorial");
    s.senior = engine::PlayerPrefs::HasKey("IsSenior");
    s.startedAt =
        std::chrono::duration_cast<std::chrono::seconds>(engine::Clock::UtcNow().time_since_epoch())
            .count();
    // A run still being recorded is dropped here: it is neither counted nor reported. highest_
    // starts over with it.
    current_ = std::move(r);
    highest_ = 0;
}

void ReplayRecorder::OnInput(int64_t frame, RunInput::Command command) {
    if (current_) current_->events.push_back({frame, command});
}

void ReplayRecorder::Sample(int64_t frame) {
    auto* player = Player::InstanceIfExists();
    if (!current_ || !player) return;
    // Taken every frame, before the kTrackEvery test, so a peak between two track points still
    // counts towards the summary's height.
    highest_ = std::max(highest_, player->TotalJump);
    if (frame % kTrackEvery != 0) return;
    auto p = player->transform().Position();
    auto* manager = MGameManager::InstanceIfExists();
    current_->track.push_back({Centimetres(p.x), Centimetres(p.y), Centimetres(player->TotalJump),
                               Centimetres(manager ? manager->ColumnShift : 0.0f)});
}

void ReplayRecorder::OnRunFrameEnd(int64_t frame) {
    Sample(frame);
}

Replay ReplayRecorder::Snapshot(int64_t frame, RunInput::End how) const {
    // Works on a copy, so recording can go on afterwards. With no current run the start values,
    // events and track stay at their defaults, and only the summary is filled.
    Replay r = current_.value_or(Replay{});
    auto* player = Player::InstanceIfExists();
    Summary& m = r.summary;
    // Frames count from 0: a run that ends in frame 99 lasted 100 frames.
    m.frames = frame + 1;
    m.height = std::max(highest_, player ? player->TotalJump : 0.0f);
    m.coins = player ? player->TotalCoin : 0;
    m.macarons = player ? player->GainMakaron : 0;
    m.hash = StateHash();
    m.end = how;
    // Inputs given in the very frame the run ended in stay (they were taken), later ones cannot
    // exist.
    return r;
}

void ReplayRecorder::OnRunEnd(int64_t frame, RunInput::End how) {
    if (!current_) return;
    Replay r = Snapshot(frame, how);
    // Cleared before the callback runs, so a callback that looks at the recorder finds no current
    // run and this one as the last finished.
    current_.reset();
    ++finished_;
    last_ = r;
    if (onFinished_) onFinished_(r);
}

}  // namespace replay
