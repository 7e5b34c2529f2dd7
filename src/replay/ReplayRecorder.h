#pragma once
#include <functional>
#include <optional>

#include "replay/ReplayFile.h"
#include "run/RunInput.h"

namespace replay {

// Records the run the simulation plays: the start values when it begins, every input it takes,
// the character's track, and the summary with the state hash when it ends. Installed as the
// run input's observer: the game's own runs, or a played-back run (whose recording is then
// what the simulation really did with the file's inputs).
class ReplayRecorder : public RunInput::Observer {
public:
    // Called with every finished run.
    using Finished = std::function<void(const Replay&)>;
    explicit ReplayRecorder(Finished onFinished = {}) : onFinished_(std::move(onFinished)) {}

    void OnRunBegin(uint64_t seed) override;
    void OnInput(int64_t frame, RunInput::Command command) override;
    void OnRunFrameEnd(int64_t frame) override;
    void OnRunEnd(int64_t frame, RunInput::End how) override;

    // The run being recorded (none before the first begins and after it ends).
    const std::optional<Replay>& Current() const { return current_; }
    // The latest finished run.
    const std::optional<Replay>& LastFinished() const { return last_; }
    int FinishedCount() const { return finished_; }
    // What the run is at the moment (a run that never ends: its state so far).
    Replay Snapshot(int64_t frame, RunInput::End how) const;

private:
    void Sample(int64_t frame);

    Finished onFinished_;
    std::optional<Replay> current_;
    std::optional<Replay> last_;
    float highest_ = 0;
    int finished_ = 0;
};

}  // namespace replay
