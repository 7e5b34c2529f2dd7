#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/World.h"
#include "runtime/scCoroutine.h"

using namespace Vesk;

namespace {

constexpr int kTasks = 100000;

Routine EveryTick() {
    for (;;) co_yield nullptr;
}

Routine WaitOn(CoroutineClassPtr other) {
    co_yield other;
}

// Wall time of the timed loop per task stepped, in nanoseconds.
void SetNsPerTask(benchmark::State& state, std::chrono::steady_clock::duration spent, int tasks) {
    const double ns = double(std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count());
    state.counters["ns_per_task"] = ns / (double(state.iterations()) * tasks);
}

// A tick over tasks that all wait for the next tick.
void BM_TickNextTickTasks(benchmark::State& state) {
    engine::World::Get().Reset();
    scCoroutine& s = *scCoroutine::Instance();
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) s.Begin(EveryTick());
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) s.Tick();
    SetNsPerTask(state, std::chrono::steady_clock::now() - begin, n);
    engine::World::Get().Reset();
}
BENCHMARK(BM_TickNextTickTasks)->Arg(kTasks)->Unit(benchmark::kMicrosecond);

// A tick with one running task and `range` tasks waiting on it: waiters are not polled, so
// this costs the same for 0 and 100,000 waiters.
void BM_TickWithWaitersOnARunningTask(benchmark::State& state) {
    engine::World::Get().Reset();
    scCoroutine& s = *scCoroutine::Instance();
    CoroutineClassPtr running = s.Begin(EveryTick());
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) s.Begin(WaitOn(running));
    for (auto _ : state) s.Tick();
    state.counters["waiters"] = double(running->Waiters().size());
    running.reset();
    engine::World::Get().Reset();
}
BENCHMARK(BM_TickWithWaitersOnARunningTask)->Arg(0)->Arg(kTasks)->Unit(benchmark::kNanosecond);

}  // namespace
