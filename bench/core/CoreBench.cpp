#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/PreferenceStore.h"
#include "engine/World.h"

using namespace engine;

namespace {

class Counter : public Behaviour {
public:
    void Update() override { ++ticks; }
    int64_t ticks = 0;
};

}  // namespace

// One logic frame over 10,000 behaviours; reports the cost per Update call.
static void BM_FrameDispatch10k(benchmark::State& state) {
    World& world = World::Get();
    world.Reset();
    const int count = 10000;
    for (int i = 0; i < count / 100; ++i) {
        world.Build("Group", [](GameObject& root) {
            for (int k = 0; k < 100; ++k) GameObject::Create("Item", &root)->AddComponent<Counter>();
        });
    }
    ScopedPreferenceStore prefs;  // in memory: the commit is free
    world.Step();
    for (auto _ : state) world.Step();
    // Seconds per Update call (printed with an SI prefix: "12n" is 12 ns).
    state.counters["per_update"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    world.Reset();
}
BENCHMARK(BM_FrameDispatch10k)->Unit(benchmark::kMicrosecond);

// The end-of-frame commit of a frame in which 50 keys changed.
static void BM_PreferenceCommit50Keys(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "cc-bench-prefs";
    std::filesystem::remove_all(dir);
    PreferenceStore store(dir / "prefs.sqlite");
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int k = 0; k < 50; ++k) store.SetInt("Key" + std::to_string(k), round + k);
        benchmark::DoNotOptimize(store.Commit());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PreferenceCommit50Keys)->Unit(benchmark::kMicrosecond);
