/*
 * Times two ways of getting an effect particle, from the pool and by instantiating a fresh one,
 * and then the mover's frame step. A static object registers the particle template, so both
 * particle benchmarks build the same tree by name. They all work on the one global World, so each
 * resets it before its setup and again after its loop.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/World.h"
#include "engine/render/SpriteRenderer.h"
#include "runtime/scMover.h"
#include "runtime/scObjectPool.h"
#include "runtime/scVelocity.h"

using namespace Vesk;

namespace {

class Spin : public engine::Behaviour {
public:
    float angle = 0;
    void Start() override { angle = 0; }
    void Update() override { angle += 1; }
};

// An effect particle as the effects use them: a sprite drifting with a velocity, with three
// sprite parts that animate.
void BuildParticle(engine::GameObject& root) {
    root.AddComponent<engine::SpriteRenderer>()->SetColor(engine::Color::Hex(0xFFD040));
    root.AddComponent<scVelocity>()->velocity = {0, 1, 0};
    for (int i = 0; i < 3; ++i) {
        auto* part = engine::GameObject::Create("part", &root);
        part->transform().SetLocalPosition({0.1f * float(i), 0, 0});
        part->AddComponent<engine::SpriteRenderer>();
        part->AddComponent<Spin>();
    }
}

// The constructor of the static object runs before main, so the template name is known by the time
// a benchmark asks for it.
struct Registration {
    Registration() { engine::World::RegisterTemplate("Bench/Particle", &BuildParticle); }
} kRegistration;

void BM_PoolTakeAndReturn(benchmark::State& state) {
    engine::World::Get().Reset();
    scObjectPool& pool = *scObjectPool::Instance();
    engine::GameObject* parent = engine::GameObject::Create("parent");
    pool.DestroyPooled(pool.CreatedPooled(parent, "Bench/Particle"));  // one parked copy
    for (auto _ : state) {
        // The copy is handed back in the same iteration, so no more than one is out at a time.
        engine::GameObject* copy = pool.CreatedPooled(parent, "Bench/Particle");
        pool.Update();  // the pool's frame step re-runs the copy's start hooks
        pool.DestroyPooled(copy);
        benchmark::DoNotOptimize(copy);
    }
    engine::World::Get().Reset();
}
BENCHMARK(BM_PoolTakeAndReturn);

void BM_InstantiateFreshCopy(benchmark::State& state) {
    engine::World::Get().Reset();
    engine::GameObject* parent = engine::GameObject::Create("parent");
    for (auto _ : state) {
        engine::GameObject* copy = engine::World::Get().Instantiate("Bench/Particle", parent);
        // Destroyed inside the loop so that copies don't pile up under the parent; the time
        // therefore covers creation and destruction.
        engine::World::Get().DestroyImmediate(copy);
        benchmark::DoNotOptimize(copy);
    }
    engine::World::Get().Reset();
}
BENCHMARK(BM_InstantiateFreshCopy);

// One mover frame step over 10,000 active moves.
void BM_MoverStep10000(benchmark::State& state) {
    engine::World::Get().Reset();
    scMover& mover = *scMover::Instance();
    std::vector<engine::GameObject*> bodies;
    for (int i = 0; i < 10000; ++i) {
        auto* o = engine::GameObject::Create("body");
        // Target x runs from 0 to 9999, and the fourth argument cycles through 0 to 3, giving each
        // value to 2,500 moves.
        mover.MoveToTargetGlobal(&o->transform(), {float(i), 10, 0}, 1e9f, i % 4, false);
    }
    engine::World::Get().Step();  // frame time for the steps, and the moves become active
    engine::World::Get().Step();
    const auto begin = std::chrono::steady_clock::now();
    // Calls the mover directly, so the rest of a world step stays out of the timing.
    for (auto _ : state) mover.LateUpdate();
    const auto spent = std::chrono::steady_clock::now() - begin;
    state.counters["active"] = double(mover.TotalMoveset.size());
    // The 10000 must match the setup loop's count. For example, 2,000 iterations in one second
    // give 1e9 / (2,000 * 10,000) = 50 ns per move.
    state.counters["ns_per_move"] =
        double(std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count()) /
        (double(state.iterations()) * 10000);
    engine::World::Get().Reset();
}
BENCHMARK(BM_MoverStep10000)->Unit(benchmark::kMicrosecond);

}  // namespace
