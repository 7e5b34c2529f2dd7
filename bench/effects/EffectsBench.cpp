// Cost of the effects in a run scene played by the autoplay driver.
//
//   bench_effects --benchmark_filter=Logic   logic frames/s, rendering off (arg 1: effects on)
//   bench_effects --benchmark_filter=Drawn   time of a drawn frame, headless software renderer
//                                            (arg 0: effects off; 1: on, two stages kept busy)
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include "RunSession.h"
#include "content/ContentRegistry.h"
#include "effects/GameFx.h"
#include "effects/scFxFromGlintOutCam.h"
#include "effects/scOutCameraController.h"
#include "effects/scOutCameraStage.h"
#include "engine/World.h"
#include "engine/backend/sdl/HeadlessScreen.h"
#include "engine/backend/sdl/FontLocator.h"
#include "engine/render/RenderSystem.h"
#include "online/LoginCache.h"

namespace {

// The fever burst shown above the whole UI: a second stage in use beside the edge glints'.
const content::TemplateRegistration kFrontOfUI("Bench/Fx_FrontOfUI", [](engine::GameObject& root) {
    root.AddComponent<scOutCameraController>();
    root.AddComponent<scFxFromGlintOutCam_Additive_FrontOfUI>()->InitOnlyFirstTime(
        "Effects/FeverBurst");
});

int RunningStages() {
    int n = 0;
    for (const auto& s : scOutCameraStage::total_stages) n += s && s->cam && s->cam->Enabled();
    return n;
}

// Keeps an edge glint (front layer) and a fever burst (above the UI) going all the time.
void KeepTwoStagesBusy(int64_t frame) {
    engine::GameObject* ui = engine::World::Get().Find("UI Root");
    if (!ui) return;
    if (frame % 20 == 0) GameFx::Show(GameFx::kEdgeGlint, ui, {-120, 250, 0});
    if (frame % 40 == 0) GameFx::Show("Bench/Fx_FrontOfUI", ui, {120, 80, 0});
}

void BM_LogicAutoplay(benchmark::State& state) {
    const bool effects = state.range(0) != 0;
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

void BM_DrawnAutoplay(benchmark::State& state) {
    const bool effects = state.range(0) != 0;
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
        RunSession session(7, content::autoplay::AutoplayDriver::Skilled());
        LoginCache::Instance().SetEffectOff(!effects);
        engine::RenderSystem::Get().SetDevice(device);
        for (int i = 0; i < 600; ++i) session.Step();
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
BENCHMARK(BM_DrawnAutoplay)->Arg(0)->Arg(1)->Iterations(1200)->Unit(benchmark::kMillisecond);

}  // namespace
