// Drawing cost of a frame and start-up time of the executable.
//
//   bench_render --benchmark_filter=Frame     building / drawing a frame of the Demo and run scenes
//   bench_render --benchmark_filter=Startup   comboclimb --headless --frames 1, wall time
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL_ttf.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/backend/sdl/HeadlessScreen.h"
#include "engine/backend/sdl/FontLocator.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

// posix_spawn takes the child's environment as an argument; handing it this one starts the game
// with the same variables as the benchmark.
extern char** environ;

namespace {

using namespace engine;

// A scene after a second of play, drawn by the headless (software) screen.
struct SceneFixture {
    // Leaves the device out of RenderSystem, so the 60 steps run without drawing to it. A failed
    // screen leaves device null and a failed load leaves loaded false; a benchmark has to check
    // what it needs before its loop.
    explicit SceneFixture(const char* scene) {
        TTF_Init();
        text = std::make_shared<sdl::TextRasterizer>(sdl::LocateFonts());
        std::string error;
        device = sdl::CreateHeadlessScreen(text, &error);
        loaded = World::HasScene(scene) && World::Get().LoadSceneImmediate(scene);
        for (int i = 0; i < 60; ++i) {
            Input::BeginFrame();
            World::Get().Step();
        }
    }
    // The order matters: the world and RenderSystem let go first, then the device, then the
    // rasterizer it was made with. TTF_Quit comes last because SDL_ttf fonts must be closed before
    // it. The members are reset by hand since their own destructors would run only after this
    // body.
    ~SceneFixture() {
        World::Get().Reset();
        RenderSystem::Get().SetDevice(nullptr);
        device.reset();
        text.reset();
        TTF_Quit();
    }
    std::shared_ptr<sdl::TextRasterizer> text;
    std::shared_ptr<sdl::SdlGraphicsDevice> device;
    bool loaded = false;
};

// Needs no device and takes no logic step between iterations, so it times list building alone on a
// standing scene. The count restarts on each pass, so the counter shows the last frame's commands,
// not a sum.
void BM_BuildFrame(benchmark::State& state, const char* scene) {
    SceneFixture f(scene);
    if (!f.loaded) {
        state.SkipWithError("scene not registered");
        return;
    }
    size_t commands = 0;
    for (auto _ : state) {
        auto passes = RenderSystem::Get().BuildFrame();
        commands = 0;
        for (auto& p : passes) commands += p.list.Commands().size();
        benchmark::DoNotOptimize(passes);
    }
    state.counters["commands"] = double(commands);
}
BENCHMARK_CAPTURE(BM_BuildFrame, Demo, "Demo");
BENCHMARK_CAPTURE(BM_BuildFrame, SampleScene, "SampleScene");

// One logic step plus one drawn frame, as a window does at 60 Hz (software renderer here, so
// this is the headless screenshot cost; a GPU renderer is faster).
void BM_DrawFrame(benchmark::State& state, const char* scene) {
    SceneFixture f(scene);
    if (!f.loaded) {
        state.SkipWithError("scene not registered");
        return;
    }
    if (!f.device) {
        state.SkipWithError("no headless screen");
        return;
    }
    RenderSystem::Get().SetDevice(f.device);
    RenderSystem::Get().RenderFrame();  // uploads and rasterises once
    // Taken after the warm-up frame, so the two counters show only work that recurs.
    // kAvgIterations divides by the iteration count: 30 new rasterisations over 60 frames print as
    // 0.5.
    uint64_t rasterised = f.device->Stats().textRasterisations;
    uint64_t uploads = f.device->Stats().textureUploads;
    for (auto _ : state) {
        Input::BeginFrame();
        World::Get().Step();
        RenderSystem::Get().RenderFrame();
    }
    state.counters["text_rasterisations/frame"] =
        benchmark::Counter(double(f.device->Stats().textRasterisations - rasterised),
                           benchmark::Counter::kAvgIterations);
    state.counters["texture_uploads/frame"] = benchmark::Counter(
        double(f.device->Stats().textureUploads - uploads), benchmark::Counter::kAvgIterations);
    state.counters["renderers"] = RenderSystem::Get().LastStats().renderers;
}
BENCHMARK_CAPTURE(BM_DrawFrame, Demo, "Demo")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawFrame, SampleScene, "SampleScene")->Unit(benchmark::kMillisecond);

// Many sprites of one texture on one camera: the per-renderer cost of building a frame.
void BM_BuildFrame_Sprites(benchmark::State& state) {
    auto tex = std::make_shared<Texture>("t", Image(8, 8, Color::White()));
    GameObject* cam = GameObject::Create("Camera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* o = GameObject::Create("S");
        // Spreads x over -3..3, y over -5..5 and z over 0..4; sprite 10 lands at (0, 5, 0) with
        // sorting order 1. Position and order together repeat only after 7 * 11 * 5 * 3 = 1155
        // sprites, so even 1000 hold no exact duplicates.
        o->transform().SetPosition({float(i % 7) - 3, float(i % 11) - 5, float(i % 5)});
        auto* s = o->AddComponent<SpriteRenderer>();
        s->SetTexture(tex);
        s->SetSize({0.5f, 0.5f});
        s->SetSortingOrder(i % 3);
    }
    for (auto _ : state) benchmark::DoNotOptimize(RenderSystem::Get().BuildFrame());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // World is shared by the whole process; sprites left in it would add to the cost of the next
    // run.
    World::Get().Reset();
}
BENCHMARK(BM_BuildFrame_Sprites)->Arg(100)->Arg(1000);

#ifdef CC_GAME_EXE
// Process start to the end of the first logic frame (scene built, fonts found), then exit.
void BM_StartupToFirstFrame(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The pid keeps two benchmark processes running at once out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("cc-bench-startup-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "empty.toml")
        << "[app]\n[online]\nprotection_password = \"bench-password-25-letters\"\n";
    std::string data = (dir / "data").string(), settings = (dir / "empty.toml").string();
    const char* argv[] = {CC_GAME_EXE,  "--headless", "--frames",       "1",    "--data-dir",
                          data.c_str(), "--settings", settings.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        pid_t pid = 0;
        // Failure comes back as the return value, not through errno. SkipWithError does not leave
        // the loop by itself, hence the break, which still reaches the cleanup below.
        if (posix_spawn(&pid, CC_GAME_EXE, &actions, nullptr, const_cast<char**>(argv), environ) !=
            0) {
            state.SkipWithError("cannot start " CC_GAME_EXE);
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        auto t1 = std::chrono::steady_clock::now();
        // A child killed by a signal fails the first test, a non-zero exit code the second; either
        // way its time is not recorded.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not exit cleanly");
            break;
        }
        // The work happens in another process, so the wall time from spawn to exit is supplied by
        // hand.
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    posix_spawn_file_actions_destroy(&actions);
    fs::remove_all(dir);
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
#endif

}  // namespace
