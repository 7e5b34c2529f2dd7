// What recording costs a logic frame of the run scene (with and without the recorder, the
// autoplay driver playing run after run), what racing a ghost costs it, and how fast a stored
// replay is checked on one core (the command line's --replay: the run scene headless, effects
// off; also what re-playing a ghost's run before a run would cost instead of reading its track).
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "RunSession.h"
#include "replay/BuildId.h"
#include "replay/GhostTrack.h"
#include "replay/Ghosts.h"
#include "replay/ReplayCheck.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayStore.h"
#include "run/RunInput.h"

static void BM_RunFrame(benchmark::State& state) {
    const bool recording = state.range(0) != 0;
    RunSession session(7, content::autoplay::AutoplayDriver::Skilled());
    replay::ReplayRecorder recorder;
    RunInput::SetObserver(recording ? &recorder : nullptr);
    for (int i = 0; i < 600; ++i) session.Step();  // past the first countdown
    for (auto _ : state) session.Step();
    RunInput::SetObserver(nullptr);
    state.SetLabel(recording ? "recording" : "not recording");
    state.counters["runs"] = double(recorder.FinishedCount());
}
BENCHMARK(BM_RunFrame)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(40000)
    ->Repetitions(3)
    ->Unit(benchmark::kMicrosecond);

static void BM_CheckStoredReplay(benchmark::State& state) {
    std::string error;
    auto bytes = replay::ReplayStore::ReadFile(
        std::string(CC_SOURCE_DIR) + "/tests/replays/long-skilled-fevers.replay", error);
    if (!bytes) {
        state.SkipWithError(error.c_str());
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        auto result = replay::CheckReplay(
            *bytes, {.maxFrames = std::nullopt, .anyBuild = true, .effects = false});
        frames += result.computed.summary.frames;
        benchmark::DoNotOptimize(result.computed.summary.hash);
    }
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    // Seconds of play checked per second.
    state.counters["x_realtime"] =
        benchmark::Counter(double(frames) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CheckStoredReplay)->Iterations(5)->Unit(benchmark::kMillisecond);

// The long stored run as if this build had recorded it: a ghost to race.
static std::vector<uint8_t> LongGhost() {
    std::string error;
    auto bytes = replay::ReplayStore::ReadFile(
        std::string(CC_SOURCE_DIR) + "/tests/replays/long-skilled-fevers.replay", error);
    auto r = bytes ? replay::Decode(*bytes, error) : std::nullopt;
    if (!r) return {};
    r->build = replay::BuildId();
    r->version = replay::kFormatVersion;
    return replay::Encode(*r);
}

static void BM_RunFrameRacingAGhost(benchmark::State& state) {
    const bool ghost = state.range(0) != 0;
    if (ghost && !replay::Ghosts::Race(LongGhost(), "Ann")) {
        state.SkipWithError("no ghost");
        return;
    }
    RunSession session(7, content::autoplay::AutoplayDriver::Skilled());
    for (int i = 0; i < 600; ++i) session.Step();
    for (auto _ : state) session.Step();
    replay::Ghosts::ClearRace();
    state.SetLabel(ghost ? "racing a ghost" : "no ghost");
}
BENCHMARK(BM_RunFrameRacingAGhost)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(40000)
    ->Repetitions(3)
    ->Unit(benchmark::kMicrosecond);

// A run's start with a ghost from its track: the race's file decoded into the ghost's places.
static void BM_GhostFromTrack(benchmark::State& state) {
    const std::vector<uint8_t> bytes = LongGhost();
    for (auto _ : state) {
        std::string reason;
        auto track = replay::GhostTrack::FromBytes(bytes, reason);
        benchmark::DoNotOptimize(track);
    }
}
BENCHMARK(BM_GhostFromTrack)->Unit(benchmark::kMicrosecond);
