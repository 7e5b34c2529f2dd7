// Cost of the effects in a run scene played by the autoplay driver.
//
//   bench_effects --benchmark_filter=Logic   logic frames/s, rendering off (arg 1: effects on)
//   bench_effects --benchmark_filter=Drawn   time of a drawn frame, headless software renderer
//                                            (arg 0: effects off; 1: on, two stages kept busy;
//                                            2: the same without the stages' gamma step)
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include "RunSession.h"
#include "data/LoginCache.h"
#include "effects/GameFx.h"
#include "effects/scOutCameraStage.h"
#include "engine/World.h"
#include "engine/backend/sdl/FontLocator.h"
#include "engine/backend/sdl/HeadlessScreen.h"
#include "engine/render/PostProcess.h"
#include "engine/render/RenderSystem.h"
#include "runtime/scPrefabs.h"

namespace {

int RunningStages() {
    int n = 0;
    for (const auto& s : scOutCameraStage::total_stages) n += s && s->cam && s->cam->Enabled();
    return n;
}

// Keeps the run's two stage layers busy at once: an edge glint (normal layer) every third of a
// second and a fever burst (additive layer) every second.
void KeepTwoStagesBusy(int64_t frame) {
    engine::GameObject* ui = engine::World::Get().Find("UI Root");
    if (!ui) return;
    if (frame % 20 == 0) GameFx::Show(GameFx::kEdgeGlint, ui, {-120, 250, 0});
    if (frame % 60 == 0) GameFx::Show(GameFx::kFeverBurst, ui, {0, 80, 0});
}

void BM_LogicAutoplay(benchmark::State& state) {
    const bool effects = state.range(0) != 0;
    Vesk::scPrefabs::ResetProcessStateForTests();  // the last session's world closed the registry
    RunSession session(7, content::autoplay::AutoplayDriver::Skilled());
    LoginCache::Instance().SetEffectOff(!effects);
    for (int i = 0; i < 600; ++i) session.Step();
    int busy = 0;
    for (auto _ : state) {
        session.Step();
        busy += RunningStages() > 0;
    }
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["stage_frames"] = double(busy);
}
BENCHMARK(BM_LogicAutoplay)->Arg(0)->Arg(1)->Iterations(60000)->Unit(benchmark::kMicrosecond);

// Arg 2: as 1, with the stage cameras' post-process (the gamma step) switched off.
void BM_DrawnAutoplay(benchmark::State& state) {
    const bool effects = state.range(0) != 0;
    const bool postProcess = state.range(0) != 2;
    TTF_Init();
    auto text = std::make_shared<engine::sdl::TextRasterizer>(engine::sdl::LocateFonts());
    std::string error;
    std::shared_ptr<engine::sdl::SdlGraphicsDevice> device =
        engine::sdl::CreateHeadlessScreen(text, &error);
    if (!device) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        Vesk::scPrefabs::ResetProcessStateForTests();
        RunSession session(7, content::autoplay::AutoplayDriver::Skilled());
        LoginCache::Instance().SetEffectOff(!effects);
        engine::RenderSystem::Get().SetDevice(device);
        for (int i = 0; i < 600; ++i) session.Step();
        for (const auto& s : scOutCameraStage::total_stages) {
            for (const auto& c : s->cam->gameObject().Components()) {
                if (auto* step = dynamic_cast<engine::PostProcess*>(c.get()))
                    step->SetEnabled(postProcess);
            }
        }
        int stages = 0;
        for (auto _ : state) {
            if (effects) KeepTwoStagesBusy(session.Frame());
            session.Step();
            engine::RenderSystem::Get().RenderFrame();
            stages += RunningStages();
        }
        state.counters["stages"] = double(stages) / double(state.iterations());
        engine::RenderSystem::Get().SetDevice(nullptr);
    }
    device.reset();
    text.reset();
    TTF_Quit();
}
BENCHMARK(BM_DrawnAutoplay)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1200)
    ->Unit(benchmark::kMillisecond);

}  // namespace
