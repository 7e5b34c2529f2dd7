// What recording costs a logic frame of the run scene (with and without the recorder, the
// autoplay driver playing run after run), and how fast a stored replay is checked on one core
// (the command line's --replay: the run scene headless, effects off).
#include <benchmark/benchmark.h>

#include <string>

#include "RunSession.h"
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
