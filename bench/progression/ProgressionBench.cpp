// One logic frame plus the draw lists of every camera, on the progression screens:
//
//   bench_progression --benchmark_filter=Housing   the housing scene, a finger panning back
//                                                  and forth over the full house
//   bench_progression --benchmark_filter=Lobby     the lobby with the achievement panel open
//                                                  and a gacha draw animating under it, the
//                                                  boxes in all four states
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/render/RenderSystem.h"
#include "lobby/UIManagerLobby.h"

namespace {

using engine::InputEvent;

struct Scene {
    explicit Scene(std::string_view name) {
        engine::Resources::SetRoot(std::string(CC_SOURCE_DIR) + "/assets");
        engine::World::Get().Reset();
        engine::Input::Reset();
        engine::World::Get().LoadSceneImmediate(name);
    }
    ~Scene() {
        engine::World::Get().Reset();
        engine::Input::Reset();
    }
    size_t Frame() {
        engine::Input::BeginFrame();
        engine::World::Get().Step();
        size_t commands = 0;
        for (const auto& pass : engine::RenderSystem::Get().BuildFrame())
            commands += pass.list.Commands().size();
        return commands;
    }
};

void BM_HousingFrame(benchmark::State& state) {
    engine::ScopedPreferenceStore prefs{std::make_shared<engine::PreferenceStore>()};
    prefs.Store().SetInt("Housing_LV", 5);
    Scene scene("housing");
    for (int i = 0; i < 10; ++i) scene.Frame();  // every texture drawn once
    engine::Input::Queue({InputEvent::Type::Down, 0, {360, 600}, {}});
    int frame = 0;
    size_t commands = 0;
    for (auto _ : state) {
        // Back and forth across the screen, 12 px a frame.
        float x = 360 + 240 * float((frame / 40) % 2 ? 40 - frame % 40 : frame % 40) / 40.0f - 120;
        engine::Input::Queue({InputEvent::Type::Move, 0, {x, 600}, {}});
        commands = scene.Frame();
        ++frame;
    }
    state.counters["commands"] = double(commands);
}
BENCHMARK(BM_HousingFrame)->Unit(benchmark::kMicrosecond);

void BM_LobbyFrameWithPanelAndDraw(benchmark::State& state) {
    engine::ScopedPreferenceStore prefs{std::make_shared<engine::PreferenceStore>()};
    auto utc = engine::Clock::UtcNow();
    prefs.Store().SetInt(
        "AttendanceCheck",
        int(std::chrono::duration_cast<std::chrono::seconds>(utc.time_since_epoch()).count() /
            86400));
    prefs.Store().SetInt("NumOfMakarong", 12);
    prefs.Store().SetInt("PresentBoxState1", 1);
    prefs.Store().SetInt("PresentBoxState2", 2);
    prefs.Store().SetInt("PresentBoxState3", 3);
    prefs.Store().SetInt("NumRewardVideo", 5);
    Scene scene("Loby");
    for (int i = 0; i < 30; ++i) scene.Frame();
    UIManagerLobby* lobby = UIManagerLobby::Instance();
    lobby->ShowAchievement();
    engine::GameObject* gacha = lobby->Find("Ingame_Ghatcha");
    size_t commands = 0;
    int frame = 0;
    for (auto _ : state) {
        // A draw starts every 100 frames (about 1.7 s) and animates until the next one.
        if (frame++ % 100 == 0) {
            state.PauseTiming();
            gacha->SetActive(false);
            lobby->bLockOpenBox = false;
            gacha->SetActive(true);
            state.ResumeTiming();
        }
        commands = scene.Frame();
    }
    state.counters["commands"] = double(commands);
}
BENCHMARK(BM_LobbyFrameWithPanelAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
