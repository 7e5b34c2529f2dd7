#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/PreferenceStore.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRecorder.h"

namespace replay {

// Watching a recorded run: the run scene, driven by the replay's inputs instead of the player's,
// played at x1, x2 or x4 and paused at will. Nothing the watched run does reaches the player's
// progress: it plays on a preference store of its own in memory (the player's is committed
// first and put back afterwards), its run is not recorded or sent anywhere and reports no
// achievement. Lives on the viewer scene's "ReplayViewer" object.
class ReplayViewer : public engine::Behaviour {
public:
    static constexpr const char* kScene = "ReplayViewer";
    enum class From { Lobby, RunResult };  // where leaving goes back to
    enum class Refusal { None, Damaged, OtherVersion, OtherBuild };

    // Why these bytes cannot be watched in this build (None: they can).
    static Refusal Check(std::span<const uint8_t> bytes);
    // Loads the viewer on the replay at the end of this frame; a file it cannot play is refused
    // (the scene stays as it is).
    static Refusal Open(std::vector<uint8_t> bytes, From from);
    // Coming back to the run scene from the viewer: the watched run's result, taken once.
    static std::optional<Summary> TakeResultToShow();

    static ReplayViewer* Instance();
    ReplayViewer();
    ~ReplayViewer() override;

    // Called by the scene builder before the run's objects are made: takes the opened replay
    // (without one, the last run finished here or the best stored run) and gets the playback
    // ready. False: nothing to watch (the viewer leaves at once).
    bool Prepare();

    const Replay& Watched() const { return watched_; }
    From CameFrom() const { return from_; }
    // 1, 2 or 4 frames of the run per frame of the game.
    void SetSpeed(int speed);
    int Speed() const { return speed_; }
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }
    // Back where the viewer was opened from.
    void Leave();
    // The same replay from its start.
    void WatchAgain();
    // The watched run has ended (or went past its end without ending: it played differently).
    bool Finished() const { return finished_; }
    // What the simulation made of the watched run (its state so far until it has ended).
    Replay Result() const;
    bool PlayedAsRecorded() const;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ApplyRate();
    void Restore();

    std::vector<uint8_t> bytes_;
    Replay watched_;
    From from_ = From::Lobby;
    int speed_ = 1;
    bool paused_ = false;
    bool finished_ = false;
    bool prepared_ = false;
    bool left_ = false;
    ReplayRecorder recorder_;
    RunInput::Observer* previousObserver_ = nullptr;
    std::optional<uint64_t> previousNextSeed_;
    std::optional<engine::ScopedPreferenceStore> store_;
};

}  // namespace replay
