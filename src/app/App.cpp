#include "app/App.h"

#include <SDL.h>

#include <toml++/toml.h>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/AppSettings.h"
#include "app/CommandLine.h"
#include "app/SdlDeviceServices.h"
#include "app/DataFolderLock.h"
#include "app/StoreNotice.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioDevice.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/audio/SdlAudioDevice.h"
#include "engine/render/RenderSystem.h"
#include "platform/OnlineSettings.h"
#include "platform/device/DeviceServices.h"

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kHeadlessSeed = 20240601;
constexpr int kMaxStepsPerDraw = 4;

int Fail(int code, const std::string& message) {
    std::cerr << "comboclimb: " << message << "\n";
    return code;
}

// "KEY=VALUE" -> key, value; false when there is no '=' or the key is empty.
bool SplitAssignment(const std::string& s, std::string& key, std::string& value) {
    size_t eq = s.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    key = s.substr(0, eq);
    value = s.substr(eq + 1);
    return true;
}

template <class T>
bool ParseWhole(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Writes the --pref-* values; false with message on a malformed one.
bool ApplyPrefFlags(const LaunchOptions& o, std::string& message) {
    std::string key, value;
    for (const std::string& s : o.prefInts) {
        int v = 0;
        if (!SplitAssignment(s, key, value) || !ParseWhole(value, v)) {
            message = "--pref-int wants KEY=N with a whole number, got '" + s + "'";
            return false;
        }
        engine::PlayerPrefs::SetInt(key, v);
    }
    for (const std::string& s : o.prefFloats) {
        float v = 0;
        if (!SplitAssignment(s, key, value) || !ParseWhole(value, v)) {
            message = "--pref-float wants KEY=X with a number, got '" + s + "'";
            return false;
        }
        engine::PlayerPrefs::SetFloat(key, v);
    }
    for (const std::string& s : o.prefTexts) {
        if (!SplitAssignment(s, key, value)) {
            message = "--pref-text wants KEY=TEXT, got '" + s + "'";
            return false;
        }
        engine::PlayerPrefs::SetString(key, value);
    }
    return true;
}

// Floats print as the shortest decimal that reads back as the same float.
double ShortestDouble(float f) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    double d = f;
    if (ec == std::errc()) std::from_chars(buf, end, d);
    return d;
}

void DumpPrefs() {
    std::map<std::string, engine::PrefValue> sorted(engine::PlayerPrefs::Store().All().begin(),
                                                    engine::PlayerPrefs::Store().All().end());
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [key, value] : sorted) {
        if (auto* i = std::get_if<int>(&value))
            out[key] = *i;
        else if (auto* f = std::get_if<float>(&value))
            out[key] = ShortestDouble(*f);
        else
            out[key] = std::get<std::string>(value);
    }
    std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
}

std::string StartScene(const LaunchOptions& o) {
    if (!o.scene.empty()) return o.scene;
    for (const char* name : {"Logo", "SampleScene", "Demo"}) {
        if (engine::World::HasScene(name)) return name;
    }
    return {};
}

bool SaveCapture(engine::sdl::SdlGraphicsDevice& device, const fs::path& path) {
    if (!device.HasCapture()) {
        engine::LogError("Screenshot: nothing was captured");
        return false;
    }
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (!device.TakeCapture().SavePng(path.string())) return false;
    engine::Log("Screenshot saved: " + path.string());
    return true;
}

fs::path F12Path(const fs::path& dataDir) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char name[64];
    std::strftime(name, sizeof name, "screenshot-%Y%m%d-%H%M%S.png", &tm);
    return dataDir / name;
}

}  // namespace

int Run(int argc, const char* const* argv, const Game& game) {
    LaunchOptions o;
    std::string message;
    switch (ParseCommandLine(argc, argv, o, message)) {
        case ParseResult::Exit:
            return 0;
        case ParseResult::Error:
            return Fail(2, message + " (see --help)");
        case ParseResult::Run:
            break;
    }

    // --- settings: file, then environment, then flags ---
    AppSettings settings;
    std::vector<std::string> problems;
    fs::path settingsFile = o.settings.empty() ? DefaultSettingsFile() : fs::path(o.settings);
    toml::table root;
    if (!settingsFile.empty()) {
        std::error_code ec;
        if (!fs::is_regular_file(settingsFile, ec)) {
            return Fail(2, "settings file '" + settingsFile.string() + "' cannot be read");
        }
        try {
            root = toml::parse_file(settingsFile.string());
        } catch (const toml::parse_error& e) {
            return Fail(2, "settings file '" + settingsFile.string() +
                               "' does not parse: " + std::string(e.description()) + " (line " +
                               std::to_string(e.source().begin.line) + ")");
        }
        settings.ReadToml(root, settingsFile.parent_path(), problems);
    }
    settings.ApplyEnvironment(problems);
    if (!o.dataDir.empty()) settings.dataDir = o.dataDir;
    if (o.seed) settings.seed = o.seed;
    if (!o.logLevel.empty()) settings.logLevel = *engine::ParseLogLevel(o.logLevel);
    engine::SetConsoleLogLevel(settings.logLevel);
    for (const std::string& p : problems)
        engine::LogWarning("Settings: " + p + "; using the default");

    // --- player data folder and preference store ---
    fs::path dataDir = settings.dataDir;
    if (dataDir.empty()) {
        char* pref = SDL_GetPrefPath("Vesk", "ComboClimb");
        if (!pref) return Fail(1, std::string("no per-user data folder: ") + SDL_GetError());
        dataDir = pref;
        SDL_free(pref);
    }
    {
        std::error_code ec;
        fs::create_directories(dataDir, ec);
        if (!fs::is_directory(dataDir, ec))
            return Fail(2, "data folder '" + dataDir.string() + "' cannot be made");
    }
    // Before anything in the folder is opened: a second game leaves it untouched.
    std::optional<DataFolderLock> folderLock = DataFolderLock::Acquire(dataDir, message);
    if (!folderLock) return Fail(1, message);

    {
        std::vector<std::string> onlineProblems;
        const toml::table* online = root["online"].as_table();
        platform::OnlineSettings os =
            online ? platform::OnlineSettings::FromToml(*online, settingsFile.parent_path(),
                                                        &onlineProblems)
                   : platform::OnlineSettings{};
        os.ApplyEnvironment();
        if (os.gameServicesFolder.empty()) os.gameServicesFolder = dataDir / "gameservices";
        for (const std::string& p : onlineProblems) engine::LogWarning("Settings: " + p);
        platform::OnlineSettings::Install(std::move(os));
        platform::device::LocalDeviceServices::SetPersistentDataPath(dataDir);
    }

    if (!settings.resourceRoot.empty()) engine::Resources::SetRoot(settings.resourceRoot);
    uint64_t seed = settings.seed ? *settings.seed
                    : o.headless
                        ? kHeadlessSeed
                        : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::InitState(seed);

    auto store = std::make_shared<engine::PreferenceStore>(dataDir / "prefs.sqlite");
    engine::PlayerPrefs::Use(store);
    if (!ApplyPrefFlags(o, message)) {
        engine::PlayerPrefs::Use(nullptr);
        return Fail(2, message);
    }
    engine::PlayerPrefs::Save();

    std::optional<engine::InputScript> script;
    if (!o.inputScript.empty()) {
        std::string error;
        script = engine::InputScript::Load(o.inputScript, &error);
        if (!script) {
            engine::PlayerPrefs::Use(nullptr);
            return Fail(2, "input script '" + o.inputScript + "': " + error);
        }
    }
    std::string scene = StartScene(o);
    if (scene.empty() || !engine::World::HasScene(scene)) {
        engine::PlayerPrefs::Use(nullptr);
        return Fail(2, scene.empty() ? "no scene to start" : "unknown scene '" + scene + "'");
    }

    // --- backend ---
    engine::sdl::BackendOptions bo;
    bo.headless = o.headless;
    bo.windowWidth = settings.windowWidth;
    bo.windowHeight = settings.windowHeight;
    bo.vsync = settings.vsync;
    bo.fonts = {settings.fontRegular, settings.fontBold, settings.fontCjk};
    std::string error;
    std::unique_ptr<engine::sdl::SdlBackend> backend = engine::sdl::SdlBackend::Create(bo, &error);
    if (!backend) {
        engine::PlayerPrefs::Use(nullptr);
        return Fail(1, error + (o.headless ? "" : " (try --headless)"));
    }
    engine::sdl::SdlBackend* be = backend.get();
    auto& renderSystem = engine::RenderSystem::Get();
    if (o.headless) {
        renderSystem.SetDeviceProvider([be]() -> std::shared_ptr<engine::IGraphicsDevice> {
            std::string err;
            auto d = be->Device(&err);
            if (!d) engine::LogError("Headless screen: " + err);
            return d;
        });
    } else {
        renderSystem.SetDevice(backend->Device());
        // Sound only with a window; headless runs keep the recording device.
        engine::AudioDevice::Install(engine::sdl::CreateAudioDevice());
        // Rumble and opening folders need a window session.
        platform::device::UseServices(std::make_shared<SdlDeviceServices>());
    }

    // --- run ---
    int exitCode = 0;
    engine::World& world = engine::World::Get();
    engine::Input::Reset();
    if (game.startup) game.startup();
    world.LoadSceneImmediate(scene);
    int64_t frame = 0;
    bool screenshotTaken = o.screenshot.empty();
    auto limitReached = [&] { return o.frames && frame >= *o.frames; };
    StoreNotice storeNotice;
    auto tellPlayer = [&] {
        if (!game.notice) return;
        if (auto m = storeNotice.Due(*store, world.ActiveSceneName()))
            game.notice(m->title, m->body, [&storeNotice] { storeNotice.Acknowledge(); });
    };
    tellPlayer();
    auto stepOnce = [&] {
        if (script) script->Feed(frame);
        if (o.autoplay && game.autoplay) game.autoplay(frame);
        engine::Input::BeginFrame();
        world.Step();
        ++frame;
        tellPlayer();
    };
    auto shootNow = [&]() -> bool {
        // Draws the current state into the reference-size capture and writes it.
        std::string err;
        auto device = be->Device(&err);
        if (!device) {
            engine::LogError("Screenshot: " + err);
            return false;
        }
        device->CaptureNextFrame();
        renderSystem.RenderFrame();
        return SaveCapture(*device, o.screenshot);
    };
    auto wantsShot = [&] {
        return !screenshotTaken && o.screenshotFrame && frame == *o.screenshotFrame + 1;
    };

    if (o.headless) {
        while (!limitReached() && !world.QuitRequested()) {
            stepOnce();
            if (wantsShot()) {
                if (!shootNow()) exitCode = 1;
                screenshotTaken = true;
            }
        }
    } else {
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        double accumulator = 0;
        while (!limitReached() && !world.QuitRequested()) {
            backend->PumpEvents();
            if (backend->CloseRequested()) break;
            auto now = Clock::now();
            accumulator += std::chrono::duration<double>(now - last).count();
            last = now;
            int steps = 0;
            bool shotDue = false;
            while (accumulator >= engine::Time::kFixedStep && steps < kMaxStepsPerDraw &&
                   !limitReached()) {
                stepOnce();
                accumulator -= engine::Time::kFixedStep;
                ++steps;
                if (wantsShot()) shotDue = true;
            }
            if (steps == kMaxStepsPerDraw)
                accumulator = std::min(accumulator, double(engine::Time::kFixedStep));
            auto device = backend->Device();
            bool f12 = backend->TakeScreenshotRequest();
            if (shotDue || f12) device->CaptureNextFrame();
            renderSystem.RenderFrame();
            if (device->HasCapture()) {
                if (shotDue) {
                    if (!SaveCapture(*device, o.screenshot)) exitCode = 1;
                    screenshotTaken = true;
                } else {
                    SaveCapture(*device, F12Path(dataDir));
                }
            }
            if (!device->VSynced() && accumulator < engine::Time::kFixedStep) {
                // Nothing waits for the display: sleep until the next logic step is due.
                SDL_Delay(Uint32((engine::Time::kFixedStep - accumulator) * 1000));
            }
        }
    }
    if (!screenshotTaken) {
        // The run ended before the asked frame (or none was given): the last frame's screen.
        if (o.screenshotFrame && frame <= *o.screenshotFrame) {
            engine::LogWarning("Screenshot: the run ended after " + std::to_string(frame) +
                               " frames; capturing the last one");
        }
        if (!shootNow()) exitCode = 1;
    }
    if (!o.screenshot.empty() && exitCode == 0 && o.headless) {
        std::cerr << "Screenshot: " << fs::absolute(o.screenshot).string() << "\n";
    }

    // --- shutdown: scene objects first (their OnDestroy may still write preferences) ---
    world.Reset();
    renderSystem.SetDevice(nullptr);
    renderSystem.SetDeviceProvider(nullptr);
    if (!o.headless) {
        engine::AudioDevice::Install(nullptr);
        platform::device::UseServices(nullptr);
    }
    backend.reset();
    if (!engine::PlayerPrefs::Save()) {
        // An unwritable store has said so when it began; a busy one says it now.
        if (store->GetCondition() == engine::PreferenceStore::Condition::Kept)
            engine::LogError("Preferences could not be written to " + store->File().string());
        exitCode = exitCode ? exitCode : 1;
    }
    if (o.prefsDump) DumpPrefs();
    engine::PlayerPrefs::Use(nullptr);
    engine::Input::Reset();
    return exitCode;
}

}  // namespace app
