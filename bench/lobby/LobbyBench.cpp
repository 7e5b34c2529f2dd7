// The lobby's cost per frame and what its visits leave behind.
//
//   bench_lobby --benchmark_filter=Frame   logic step + every camera's draw list, list scrolling
//   bench_lobby --benchmark_filter=Visits  lobby -> run -> lobby twenty times: live objects
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/render/RenderSystem.h"
#include "lobby/UIManagerLobby.h"
#include "ui/UIScrollView.h"

namespace {

using namespace engine;

void Step() {
    Input::BeginFrame();
    World::Get().Step();
}

// A lobby on a fresh store whose day's gift has been taken (no popup over the list).
struct LobbyFixture {
    LobbyFixture() {
        SetLogToStderr(false);
        Resources::SetRoot(std::string(CC_SOURCE_DIR) + "/assets");
        World::Get().Reset();
        prefs.Store().SetInt("AttendanceCheck", 1 << 30);
        prefs.Store().SetInt("ShowTutorial", 1);
        World::Get().LoadSceneImmediate("Loby");
        for (int i = 0; i < 30; ++i) Step();
    }
    ~LobbyFixture() { World::Get().Reset(); }
    ScopedPreferenceStore prefs{std::make_shared<PreferenceStore>()};
};

void BM_LobbyFrame(benchmark::State& state) {
    LobbyFixture f;
    UIManagerLobby* lobby = UIManagerLobby::Instance();
    auto* scroll = lobby ? lobby->ChracterScroll->GetComponent<ui::UIScrollView>() : nullptr;
    if (!scroll) {
        state.SkipWithError("no lobby list");
        return;
    }
    int frame = 0;
    size_t commands = 0;
    for (auto _ : state) {
        // Back and forth over the whole list: 40 px a frame, turning every 150 frames.
        float dx = (frame / 150) % 2 == 0 ? -40.0f : 40.0f;
        scroll->MoveRelative({dx, 0, 0});
        Step();
        auto passes = RenderSystem::Get().BuildFrame();
        commands = 0;
        for (auto& p : passes) commands += p.list.Commands().size();
        benchmark::DoNotOptimize(passes);
        ++frame;
    }
    state.counters["commands"] = double(commands);
    state.counters["cameras"] = double(RenderSystem::Get().BuildFrame().size());
}
BENCHMARK(BM_LobbyFrame)->Unit(benchmark::kMillisecond);

void BM_LobbyRunLobbyVisits(benchmark::State& state) {
    LobbyFixture f;
    auto visit = [] {
        if (UIManagerLobby* lobby = UIManagerLobby::Instance()) lobby->GoToJump();
        for (int i = 0; i < 10; ++i) Step();
        World::Get().LoadScene("Loby");
        for (int i = 0; i < 10; ++i) Step();
    };
    visit();  // process-wide managers made on the first visit
    size_t before = Object::LiveCount();
    size_t after = before;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) visit();
        after = Object::LiveCount();
    }
    state.counters["live_before"] = double(before);
    state.counters["live_after_20"] = double(after);
    state.counters["growth"] = double(after) - double(before);
}
BENCHMARK(BM_LobbyRunLobbyVisits)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
