#include <benchmark/benchmark.h>

#include <string>

#include "app/PrefsDump.h"
#include "engine/PreferenceStore.h"

namespace {

// A store of n keys, a third each of whole numbers, floats and texts.
void FillStore(engine::PreferenceStore& store, int n) {
    for (int i = 0; i < n; ++i) {
        std::string key = "Key_" + std::to_string(i * 7919 % n);
        if (i % 3 == 0) {
            store.SetInt(key, i);
        } else if (i % 3 == 1) {
            store.SetFloat(key, float(i) * 0.5f);
        } else {
            store.SetString(key, "text " + std::to_string(i));
        }
    }
}

}  // namespace

// The whole --prefs-dump text (before it goes to standard output).
void BM_PrefsDump(benchmark::State& state) {
    engine::PreferenceStore store;
    FillStore(store, int(state.range(0)));
    for (auto _ : state) {
        std::string text = app::PrefsDumpJson(store);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrefsDump)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
