// Simulation speed of a whole run scene played by the autoplay driver, rendering off: run
// after run (deaths, retries, countdowns included), as --headless --autoplay steps it.
#include <benchmark/benchmark.h>

#include "RunSession.h"
#include "engine/Behaviour.h"
#include "engine/World.h"

static void BM_AutoplayRunScene(benchmark::State& state) {
    RunSession session(uint64_t(state.range(0)), content::autoplay::AutoplayDriver::Skilled());
    for (int i = 0; i < 600; ++i) session.Step();  // past the first countdown
    for (auto _ : state) session.Step();
    state.SetItemsProcessed(state.iterations());
    state.counters["runs"] = double(session.Driver().Heights().size());
    // Behaviours waiting on inactive objects (the engine looks at them every frame).
    auto all = engine::World::Get().FindObjectsOfType<engine::Behaviour>(true);
    int waiting = 0;
    for (auto* b : all) waiting += b->IsActiveAndEnabled() ? 0 : 1;
    state.counters["behaviours"] = double(all.size());
    state.counters["inactive"] = double(waiting);
    if (auto* ui = engine::World::Get().Find("UI Root")) {
        int uiWaiting = 0;
        for (auto* b : ui->GetComponentsInChildren<engine::Behaviour>(true)) uiWaiting += b->IsActiveAndEnabled() ? 0 : 1;
        state.counters["inactive_ui"] = double(uiWaiting);
    }
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayRunScene)->Arg(1)->Arg(7)->Iterations(60000)->Unit(benchmark::kMicrosecond);
