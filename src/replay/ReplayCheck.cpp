/*
 * Replays a recorded run through the real run scene and tells whether the simulation comes out the
 * same. CheckReplay decodes the bytes, refuses what it may not play, then steps the world inside a
 * PlaybackScope while a ReplayRecorder observes the run. The recorder's result is compared with
 * the file's. CheckReplayFile wraps this for the command line, turning the result into one line of
 * output and an exit code. The world, the input and the preference store are global state, so the
 * scope has to surround the whole playback.
 */
#include "replay/ReplayCheck.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>

#include "data/DataManager.h"
#include "data/HeightFormat.h"
#include "engine/Input.h"
#include "engine/PreferenceStore.h"
#include "engine/World.h"
#include "data/LoginCache.h"
#include "replay/BuildId.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayStore.h"
#include "run/RunInput.h"

namespace replay {

namespace {

// The scene's first frame comes before the run's frame 0.
constexpr int64_t kFramesBeforeRun = 2;

// A world of its own for the check: the scene before it is gone first (what it stores on the
// way out goes to its own store), then a store in memory that the played run writes into and
// that is dropped with it; the run input as it was, whatever happens.
class PlaybackScope {
public:
    // The observer and the next seed are saved in the initializer list, before the resets in the
    // body can touch them.
    PlaybackScope(RunInput::Observer* observer, RunInput::Script script)
        : previous_(RunInput::GetObserver()), nextSeed_(RunInput::NextRunSeed()) {
        engine::World::Get().Reset();
        engine::Input::Reset();
        RunInput::Reset();
        prefs_.emplace(std::make_shared<engine::PreferenceStore>());
        RunInput::SetObserver(observer);
        RunInput::Play(std::move(script));
    }
    // The world goes first, while the store in memory is still in place, so whatever the played
    // scene writes as it closes lands there. This also runs on the early return when the scene
    // cannot be loaded.
    ~PlaybackScope() {
        engine::World::Get().Reset();
        engine::Input::Reset();
        RunInput::Reset();
        prefs_.reset();
        RunInput::SetObserver(previous_);
        RunInput::SetNextRunSeed(nextSeed_);
    }
    PlaybackScope(const PlaybackScope&) = delete;
    PlaybackScope& operator=(const PlaybackScope&) = delete;

private:
    RunInput::Observer* previous_;
    std::optional<uint64_t> nextSeed_;
    std::optional<engine::ScopedPreferenceStore> prefs_;
};

// The computed track against the file's: a version 1 file has no column shift to compare.
bool SameTrack(const Replay& file, const std::vector<TrackSample>& computed) {
    // From version 2 on the whole sample counts, shift included. For version 1 Decode left every
    // shift at 0, so only x, y and height are compared; the four-iterator form also fails when the
    // lengths differ.
    if (file.version >= 2) return file.track == computed;
    return std::equal(file.track.begin(), file.track.end(), computed.begin(), computed.end(),
                      [](const TrackSample& a, const TrackSample& b) {
                          return a.x == b.x && a.y == b.y && a.height == b.height;
                      });
}

}  // namespace

// The two levels are stored under the keys of character, not of statCharacter. For the tutorial
// and senior flags the presence of the key is the value, so false deletes the key instead of
// writing 0.
void ApplyStartValues(const StartValues& s) {
    using engine::PlayerPrefs;
    PlayerPrefs::SetInt("InGameCharacterType", s.character);
    auto played = ELobyCharacterType(s.character);
    PlayerPrefs::SetInt(DataManager::StateKey(EPlayerState::MoveSpeed, played), s.moveLevel);
    PlayerPrefs::SetInt(DataManager::StateKey(EPlayerState::JumpUpSpeed, played), s.jumpLevel);
    PlayerPrefs::SetFloat("BestScore", s.bestScore);
    if (s.tutorialSeen) {
        PlayerPrefs::SetInt("ShowTutorial", 1);
    } else {
        PlayerPrefs::DeleteKey("ShowTutorial");
    }
    if (s.senior) {
        PlayerPrefs::SetInt("IsSenior", 1);
    } else {
        PlayerPrefs::DeleteKey("IsSenior");
    }
}

// The exit code starts at 2, so each early return needs to set only the reason.
CheckResult CheckReplay(std::span<const uint8_t> bytes, const CheckOptions& options) {
    CheckResult out;
    std::string error;
    out.file = Decode(bytes, error);
    if (!out.file) {
        out.reason = error;
        return out;
    }
    const Replay& file = *out.file;
    if (!options.anyBuild && file.build != BuildId()) {
        out.reason = "recorded by build " + file.build + ", this is build " + BuildId();
        return out;
    }
    if (options.maxFrames && file.summary.frames > *options.maxFrames) {
        out.reason = "longer than " + std::to_string(*options.maxFrames) + " frames (" +
                     std::to_string(file.summary.frames) + ")";
        return out;
    }

    // Declared outside the block so that it outlives the scope: it is still the observer while the
    // scope's destructor resets the world.
    ReplayRecorder recorder;
    {
        PlaybackScope scope(&recorder, {file.start.seed, file.events});
        ApplyStartValues(file.start);
        LoginCache::Instance().SetEffectOff(!options.effects);
        auto& world = engine::World::Get();
        if (!world.LoadSceneImmediate("SampleScene")) {
            out.reason = "this build has no run scene";
            return out;
        }
        // An upper bound, so a run that never ends still stops the loop: a file of 600 frames gets
        // at most 602 steps.
        int64_t limit = file.summary.frames + kFramesBeforeRun;
        for (int64_t i = 0; i < limit && recorder.FinishedCount() == 0; ++i) {
            engine::Input::BeginFrame();
            world.Step();
            // With 600 frames, reaching run frame 599 at i = 599 lowers the limit from 602 to 601,
            // so only i = 600 follows. There i + 1 < limit is false, which keeps the limit from
            // moving on again.
            if (RunInput::RunActive() && RunInput::RunFrame() + 1 >= file.summary.frames &&
                recorder.FinishedCount() == 0 && i + 1 < limit) {
                // One more frame at most: the run should end in it.
                limit = i + 2;
            }
        }
        // Taken before the scope closes. A run that did not finish is still reported, as a
        // snapshot with the file's own end, but it cannot match because the finished count is 0.
        out.computed =
            recorder.FinishedCount() > 0
                ? *recorder.LastFinished()
                : recorder.Snapshot(std::max<int64_t>(RunInput::RunFrame(), 0), file.summary.end);
    }
    const Replay& c = out.computed;
    // Summary equality covers the state hash and the exact float height, so a run that only looks
    // alike does not pass.
    out.matches = recorder.FinishedCount() > 0 && c.summary == file.summary &&
                  c.events == file.events && SameTrack(file, c.track);
    out.exitCode = out.matches ? 0 : 3;
    return out;
}

int CheckReplayFile(const std::string& file, std::optional<int64_t> maxFrames) {
    std::string error;
    auto bytes = ReplayStore::ReadFile(file, error);
    CheckResult result;
    if (bytes) {
        CheckOptions options;
        options.maxFrames = maxFrames;
        // Drawing nothing, the effects only cost time; they never change the result.
        options.effects = false;
        result = CheckReplay(*bytes, options);
        error = result.reason;
    }
    if (!bytes || result.exitCode == 2) {
        std::cerr << "comboclimb: replay " << file << ": " << error << std::endl;
        return 2;
    }
    std::cout << result.Json() << std::endl;
    return result.exitCode;
}

// Built by hand without escaping: Decode admits only letters, digits, '-', '.' and '_' in a build
// id. Without a decoded file, seed and version are 0 and build is empty.
std::string CheckResult::Json() const {
    const Summary& m = computed.summary;
    std::string j = "{\"frames\":" + std::to_string(m.frames);
    j += ",\"height\":" + HeightNumber(m.height);
    j += ",\"height_mm\":" + std::to_string(HeightFormat::Millimetres(m.height));
    j += ",\"coins\":" + std::to_string(m.coins);
    j += ",\"macarons\":" + std::to_string(m.macarons);
    j += ",\"hash\":\"" + HashText(m.hash) + "\"";
    j += std::string(",\"matches\":") + (matches ? "true" : "false");
    j += ",\"seed\":" + std::to_string(file ? file->start.seed : 0);
    j += ",\"build\":\"" + (file ? file->build : std::string()) + "\"";
    j += ",\"version\":" + std::to_string(file ? file->version : 0);
    return j + "}";
}

}  // namespace replay
