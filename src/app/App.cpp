#include "app/App.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <toml++/toml.h>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/AppSettings.h"
#include "app/CommandLine.h"
#include "app/DataFolderLock.h"
#include "app/PrefsDump.h"
#include "app/SdlClipboard.h"
#include "app/SdlDeviceServices.h"
#include "app/StoreNotice.h"
#include "app/WindowSettings.h"
#include "engine/CharConv.h"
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
#ifdef __EMSCRIPTEN__
#include "ui/UICamera.h"
#endif
#include "platform/device/DeviceServices.h"
#include "ui/UICamera.h"

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kHeadlessSeed = 20240601;
constexpr int kMaxStepsPerDraw = 4;
constexpr std::chrono::milliseconds kUnfocusedFrameTime{100};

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
    auto [end, ec] = [&] {
        if constexpr (std::is_floating_point_v<T>) {
            return engine::FromChars(text.data(), text.data() + text.size(), out);
        } else {
            return std::from_chars(text.data(), text.data() + text.size(), out);
        }
    }();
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

void DumpPrefs() {
    std::cout << PrefsDumpJson(engine::PlayerPrefs::Store()) << std::endl;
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

// One run of the game, in the steps Run takes. A step that must stop the run returns the exit
// code; the destructor undoes what the steps set up when the run stops early.
class Session {
public:
    explicit Session(const Game& game) : game_(game) {}
    ~Session() {
        if (!shutDown_ && storeOpen_) engine::PlayerPrefs::Use(nullptr);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    std::optional<int> ParseFlags(int argc, const char* const* argv);
    std::optional<int> ReadSettings();
    std::optional<int> OpenDataFolder();
    std::optional<int> InstallOnlineSettings();
    std::optional<int> OpenPreferences();
    std::optional<int> PrepareStart();
    // --replay: the whole run of the program.
    std::optional<int> CheckReplay();
    std::optional<int> MakeBackend();
    // The frame loop; returns the exit code so far.
    int Play();
    int Shutdown(int exitCode);

private:
    void StepOnce();
    void TellPlayer();
    bool ShootNow();
    bool WantsShot() const {
        return !screenshotTaken_ && o_.screenshotFrame && frame_ == *o_.screenshotFrame + 1;
    }
    bool LimitReached() const { return o_.frames && frame_ >= *o_.frames; }
    int PlayHeadless();
    int PlayWindowed();
    void TellInAMessageBox(const std::string& title, const std::string& body);

public:
    // The parts of Play for a loop that the browser drives (PlayInBrowser).
    void BeginPlay();
    int FinishPlay(int exitCode);
    void StartWindowedLoop();
    bool Headless() const { return o_.headless; }
    bool WindowedFrame();
    int WindowedExitCode() const { return windowedExit_; }

private:
    using LoopClock = std::chrono::steady_clock;
    LoopClock::time_point last_, lastPresent_;
    double accumulator_ = 0;
    int windowedExit_ = 0;

    // A copy: in the browser the session outlives main (the page's frame loop goes on after
    // main has returned), and with it the Game main made.
    const Game game_;
    LaunchOptions o_;
    AppSettings settings_;
    fs::path settingsFile_;
    toml::table root_;
    fs::path dataDir_;
    // Held for the whole run and given up after the store has closed.
    std::optional<DataFolderLock> folderLock_;
    std::shared_ptr<engine::PreferenceStore> store_;
    bool storeOpen_ = false;
    bool shutDown_ = false;
    std::optional<engine::InputScript> script_;
    std::string scene_;
    std::unique_ptr<engine::sdl::SdlBackend> backend_;
    StoreNotice storeNotice_;
    int64_t frame_ = 0;
    bool screenshotTaken_ = true;
};

std::optional<int> Session::ParseFlags(int argc, const char* const* argv) {
    std::string message;
    switch (ParseCommandLine(argc, argv, o_, message)) {
        case ParseResult::Exit:
            return 0;
        case ParseResult::Error:
            return Fail(2, message + " (see --help)");
        case ParseResult::Run:
            break;
    }
    return std::nullopt;
}

// The settings file, then the environment, then the flags.
std::optional<int> Session::ReadSettings() {
    std::vector<std::string> problems;
    settingsFile_ = o_.settings.empty() ? DefaultSettingsFile() : fs::path(o_.settings);
    if (!settingsFile_.empty()) {
        std::error_code ec;
        if (!fs::is_regular_file(settingsFile_, ec)) {
            return Fail(2, "settings file '" + settingsFile_.string() + "' cannot be read");
        }
        try {
            root_ = toml::parse_file(settingsFile_.string());
        } catch (const toml::parse_error& e) {
            return Fail(2, "settings file '" + settingsFile_.string() +
                               "' does not parse: " + std::string(e.description()) + " (line " +
                               std::to_string(e.source().begin.line) + ")");
        }
        settings_.ReadToml(root_, settingsFile_.parent_path(), problems);
    }
    settings_.ApplyEnvironment(problems);
    if (!o_.dataDir.empty()) settings_.dataDir = o_.dataDir;
    if (o_.seed) settings_.seed = o_.seed;
    if (!o_.logLevel.empty()) settings_.logLevel = *engine::ParseLogLevel(o_.logLevel);
    engine::SetConsoleLogLevel(settings_.logLevel);
    for (const std::string& p : problems)
        engine::LogWarning("Settings: " + p + "; using the default");
    return std::nullopt;
}

// The player's data folder: the setting, else the per-user folder.
std::optional<int> Session::OpenDataFolder() {
    dataDir_ = settings_.dataDir;
    if (dataDir_.empty()) {
        char* pref = SDL_GetPrefPath("Vesk", "ComboClimb");
        if (!pref) return Fail(1, std::string("no per-user data folder: ") + SDL_GetError());
        dataDir_ = pref;
        SDL_free(pref);
    }
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    if (!fs::is_directory(dataDir_, ec))
        return Fail(2, "data folder '" + dataDir_.string() + "' cannot be made");
    // Before anything in the folder is opened: a second game leaves it untouched.
    std::string message;
    folderLock_ = DataFolderLock::Acquire(dataDir_, message);
    if (!folderLock_) {
        // Started from a menu or an icon nobody reads the console: a window says it too.
        if (!o_.headless) {
            TellInAMessageBox("Combo Climb is already running",
                              "Another Combo Climb is open with the same saved progress.\n"
                              "Switch to it, or close it and start the game again.\n\n" +
                                  message);
        }
        return Fail(1, message);
    }
    if (game_.replays.record) game_.replays.record(dataDir_);
    return std::nullopt;
}

void Session::TellInAMessageBox(const std::string& title, const std::string& body) {
    if (game_.messageBox) {
        game_.messageBox(title, body);
        return;
    }
    // Works before SDL is initialised; without a display it fails at once and the console line
    // remains.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), body.c_str(),
                                 nullptr) != 0) {
        engine::LogDebug(std::string("Message box: ") + SDL_GetError());
    }
}

// The [online] table and its environment overrides. A protection password the saving code
// cannot key with stops the start; other gaps are warned about and met where they are used.
std::optional<int> Session::InstallOnlineSettings() {
    std::vector<std::string> problems;
    const toml::table* online = root_["online"].as_table();
    platform::OnlineSettings os =
        online ? platform::OnlineSettings::FromToml(*online, settingsFile_.parent_path(), &problems)
               : platform::OnlineSettings{};
    os.ApplyEnvironment();
    if (auto bad = os.PasswordProblem()) return Fail(2, *bad);
    if (os.gameServicesFolder.empty()) os.gameServicesFolder = dataDir_ / "gameservices";
    for (const std::string& p : problems) engine::LogWarning("Settings: " + p);
    platform::OnlineSettings::Install(std::move(os));
    platform::device::LocalDeviceServices::SetPersistentDataPath(dataDir_);
    return std::nullopt;
}

// Resources, the random seed and the preference store with the --pref-* values.
std::optional<int> Session::OpenPreferences() {
    if (!settings_.resourceRoot.empty()) engine::Resources::SetRoot(settings_.resourceRoot);
    uint64_t seed = settings_.seed ? *settings_.seed
                    : o_.headless
                        ? kHeadlessSeed
                        : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::InitState(seed);
    if (o_.seed && game_.replays.seedNextRun) game_.replays.seedNextRun(*o_.seed);

    store_ = std::make_shared<engine::PreferenceStore>(dataDir_ / "prefs.sqlite");
    engine::PlayerPrefs::Use(store_);
    storeOpen_ = true;
    std::string message;
    if (!ApplyPrefFlags(o_, message)) return Fail(2, message);
    engine::PlayerPrefs::Save();
    return std::nullopt;
}

std::optional<int> Session::CheckReplay() {
    if (o_.replay.empty()) return std::nullopt;
    if (!game_.replays.check) return Fail(2, "this program cannot play replays");
    if (!settings_.resourceRoot.empty()) engine::Resources::SetRoot(settings_.resourceRoot);
    return game_.replays.check(o_.replay, o_.maxFrames);
}

// The input script and the first scene.
std::optional<int> Session::PrepareStart() {
    if (!o_.inputScript.empty()) {
        std::string error;
        script_ = engine::InputScript::Load(o_.inputScript, &error);
        if (!script_) return Fail(2, "input script '" + o_.inputScript + "': " + error);
    }
    scene_ = StartScene(o_);
    if (scene_.empty() || !engine::World::HasScene(scene_)) {
        return Fail(2, scene_.empty() ? "no scene to start" : "unknown scene '" + scene_ + "'");
    }
    return std::nullopt;
}

// The SDL backend: a window with sound and device services, or the headless screen that is made
// only when something is drawn.
std::optional<int> Session::MakeBackend() {
    engine::sdl::BackendOptions bo;
    bo.headless = o_.headless;
    bo.windowWidth = settings_.windowWidth;
    bo.windowHeight = settings_.windowHeight;
    bo.vsync = settings_.vsync;
    bo.renderer = settings_.renderer;
    bo.fonts = {settings_.fontRegular, settings_.fontBold, settings_.fontCjk};
    if (!o_.headless) bo.placement = WindowSettings::Load(dataDir_);
    std::string error;
    backend_ = engine::sdl::SdlBackend::Create(bo, &error);
    if (!backend_) return Fail(1, error + (o_.headless ? "" : " (try --headless)"));
    auto& renderSystem = engine::RenderSystem::Get();
    if (o_.headless) {
        engine::sdl::SdlBackend* be = backend_.get();
        renderSystem.SetDeviceProvider([be]() -> std::shared_ptr<engine::IGraphicsDevice> {
            std::string err;
            auto d = be->Device(&err);
            if (!d) engine::LogError("Headless screen: " + err);
            return d;
        });
    } else {
        renderSystem.SetDevice(backend_->Device());
        // Sound only with a window; headless runs keep the recording device.
        engine::AudioDevice::Install(engine::sdl::CreateAudioDevice());
        // Rumble, opening folders and the system clipboard need a window session.
        platform::device::UseServices(std::make_shared<SdlDeviceServices>());
        SdlClipboard::Install();
    }
    return std::nullopt;
}

void Session::StepOnce() {
    if (script_) script_->Feed(frame_);
    if (o_.autoplay && game_.autoplay) game_.autoplay(frame_);
    engine::World::Get().Tick();
    ++frame_;
    TellPlayer();
}

// What became of the saved progress, told on screen once it is due.
void Session::TellPlayer() {
    if (!game_.notice) return;
    if (auto m = storeNotice_.Due(*store_, engine::World::Get().ActiveSceneName()))
        game_.notice(m->title, m->body, [this] { storeNotice_.Acknowledge(); });
}

// Draws the current state into the reference-size capture and writes it.
bool Session::ShootNow() {
    std::string err;
    auto device = backend_->Device(&err);
    if (!device) {
        engine::LogError("Screenshot: " + err);
        return false;
    }
    device->CaptureNextFrame();
    engine::RenderSystem::Get().RenderFrame();
    return SaveCapture(*device, o_.screenshot);
}

int Session::Play() {
    BeginPlay();
    return FinishPlay(o_.headless ? PlayHeadless() : PlayWindowed());
}

void Session::BeginPlay() {
    engine::Input::Reset();
    // Input scripts and the autoplay driver press UI objects by name; the UI toolkit finds them.
    engine::Input::SetPressResolver(&ui::UICamera::ScreenCenterOf);
    if (game_.startup) game_.startup();
    if (o_.autoplay && !o_.autoplayMode.empty() && game_.autoplayMode)
        game_.autoplayMode(o_.autoplayMode);
    engine::World::Get().LoadSceneImmediate(scene_);
    frame_ = 0;
    TellPlayer();
    screenshotTaken_ = o_.screenshot.empty();
}

int Session::FinishPlay(int exitCode) {
    if (!screenshotTaken_) {
        // The run ended before the asked frame (or none was given): the last frame's screen.
        if (o_.screenshotFrame && frame_ <= *o_.screenshotFrame) {
            engine::LogWarning("Screenshot: the run ended after " + std::to_string(frame_) +
                               " frames; capturing the last one");
        }
        if (!ShootNow()) exitCode = 1;
    }
    if (!o_.screenshot.empty() && exitCode == 0 && o_.headless) {
        std::cerr << "Screenshot: " << fs::absolute(o_.screenshot).string() << "\n";
    }
    return exitCode;
}

// As fast as it goes; drawn only for a screenshot.
int Session::PlayHeadless() {
    int exitCode = 0;
    engine::World& world = engine::World::Get();
    while (!LimitReached() && !world.QuitRequested()) {
        StepOnce();
        if (WantsShot()) {
            if (!ShootNow()) exitCode = 1;
            screenshotTaken_ = true;
        }
    }
    return exitCode;
}

// Real time: up to kMaxStepsPerDraw logic frames per drawn frame.
int Session::PlayWindowed() {
    StartWindowedLoop();
    while (WindowedFrame()) {
    }
    return windowedExit_;
}

void Session::StartWindowedLoop() {
    windowedExit_ = 0;
    last_ = lastPresent_ = LoopClock::now();
    accumulator_ = 0;
}

// One pass of the windowed loop: events, the logic steps that are due, a drawn frame, and a
// wait for the next. False once the loop is over.
bool Session::WindowedFrame() {
    engine::World& world = engine::World::Get();
    if (LimitReached() || world.QuitRequested()) return false;
    auto& renderSystem = engine::RenderSystem::Get();
    backend_->PumpEvents();
    if (backend_->CloseRequested()) return false;
    auto now = LoopClock::now();
    accumulator_ += std::chrono::duration<double>(now - last_).count();
    last_ = now;
    int steps = 0;
    bool shotDue = false;
    while (accumulator_ >= engine::Time::kFixedStep && steps < kMaxStepsPerDraw &&
           !LimitReached()) {
        StepOnce();
        accumulator_ -= engine::Time::kFixedStep;
        ++steps;
        if (WantsShot()) shotDue = true;
    }
    if (steps == kMaxStepsPerDraw)
        accumulator_ = std::min(accumulator_, double(engine::Time::kFixedStep));
    auto device = backend_->Device();
    bool f12 = backend_->TakeScreenshotRequest();
    if (shotDue || f12) device->CaptureNextFrame();
    // A minimized window is not drawn; a still screen is not drawn again (the device skips
    // a frame equal to the one shown).
    bool hidden = backend_->WindowHidden();
    // A window the player has left (focus elsewhere, the run paused) is drawn ten times a
    // second: it still shows what happens, at a tenth of the cost.
    bool resting = !backend_->WindowFocused() && now - lastPresent_ < kUnfocusedFrameTime;
    uint64_t presentedBefore = device->PresentedFrames();
    if ((!hidden && !resting) || shotDue || f12) renderSystem.RenderFrame();
    bool presented = device->PresentedFrames() != presentedBefore;
    if (presented) lastPresent_ = now;
    if (device->HasCapture()) {
        if (shotDue) {
            if (!SaveCapture(*device, o_.screenshot)) windowedExit_ = 1;
            screenshotTaken_ = true;
        } else if (SaveCapture(*device, F12Path(dataDir_)) && game_.toast) {
            game_.toast("Toast_ScreenshotSaved");
        }
    }
#ifndef __EMSCRIPTEN__
    // (In the browser the next pass comes with the display's next frame.)
    if (hidden) {
        // Nobody looks: wake for the next event or ten times a second.
        SDL_WaitEventTimeout(nullptr, 100);
    } else if ((!device->VSynced() || !presented) && accumulator_ < engine::Time::kFixedStep) {
        // Nothing waited for the display: sleep until the next logic step is due.
        SDL_Delay(Uint32((engine::Time::kFixedStep - accumulator_) * 1000));
    }
#else
    (void)presented;
#endif
    return true;
}

// Scene objects first (their OnDestroy may still write preferences), then the devices, then
// the store's last commit.
int Session::Shutdown(int exitCode) {
    shutDown_ = true;
    // A data folder that keeps nothing keeps no window placement either.
    if (auto placement = backend_ ? backend_->Placement() : std::nullopt;
        placement && store_ &&
        store_->GetCondition() != engine::PreferenceStore::Condition::NotKept) {
        WindowSettings::Save(dataDir_, *placement);
    }
    engine::World::Get().Reset();
    auto& renderSystem = engine::RenderSystem::Get();
    renderSystem.SetDevice(nullptr);
    renderSystem.SetDeviceProvider(nullptr);
    if (!o_.headless) {
        engine::AudioDevice::Install(nullptr);
        platform::device::UseServices(nullptr);
        SdlClipboard::Remove();
    }
    if (!o_.record.empty() && game_.replays.writeFirst) {
        std::string error;
        if (!game_.replays.writeFirst(o_.record, error)) {
            std::cerr << "comboclimb: --record " << o_.record << ": " << error << "\n";
            exitCode = exitCode ? exitCode : 1;
        }
    }
    if (game_.replays.stopRecording) game_.replays.stopRecording();
    backend_.reset();
    if (!engine::PlayerPrefs::Save()) {
        // An unwritable store has said so when it began; a busy one says it now.
        if (store_->GetCondition() == engine::PreferenceStore::Condition::Kept)
            engine::LogError("Preferences could not be written to " + store_->File().string());
        exitCode = exitCode ? exitCode : 1;
    }
    if (o_.prefsDump) DumpPrefs();
    engine::PlayerPrefs::Use(nullptr);
    engine::Input::Reset();
    engine::Input::SetPressResolver(nullptr);
    return exitCode;
}

}  // namespace

#ifdef __EMSCRIPTEN__
// The browser owns the frame loop: it calls back once per display frame (requestAnimationFrame)
// after Run has returned to it, so the session lives on here until the loop ends.
// What the page's own tests ask the game (scripts/test-web.sh): the active scene, where a named
// UI object is on the reference screen ("x,y", empty when not shown), and stored values.
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* cc_active_scene() {
    static std::string name;
    name = engine::World::Get().ActiveSceneName();
    return name.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* cc_screen_center_of(const char* object) {
    static std::string text;
    auto p = ui::UICamera::ScreenCenterOf(object);
    text = p ? std::to_string(p->x) + "," + std::to_string(p->y) : std::string();
    return text.c_str();
}
EMSCRIPTEN_KEEPALIVE int cc_pref_int(const char* key) {
    return engine::PlayerPrefs::GetInt(key, 0);
}
EMSCRIPTEN_KEEPALIVE float cc_pref_float(const char* key) {
    return engine::PlayerPrefs::GetFloat(key, 0.0f);
}
}

static int PlayInBrowser(std::unique_ptr<Session> session) {
    static std::unique_ptr<Session> running;
    running = std::move(session);
    running->BeginPlay();
    running->StartWindowedLoop();
    emscripten_set_main_loop(
        [] {
            if (running->WindowedFrame()) {
                // The page learns of the first frame (its tests time it) and keeps the data
                // folder in IndexedDB once the store has written to it.
                EM_ASM({
                    if (!Module.ccFrames++ && Module.ccFirstFrame) Module.ccFirstFrame();
                    if (Module.ccPersistIfChanged) Module.ccPersistIfChanged();
                });
                return;
            }
            emscripten_cancel_main_loop();
            int exitCode = running->Shutdown(running->FinishPlay(running->WindowedExitCode()));
            running.reset();
            EM_ASM(
                {
                    if (Module.ccEnded) Module.ccEnded($0);
                },
                exitCode);
        },
        0, false);
    return 0;
}
#endif

int Run(int argc, const char* const* argv, const Game& game) {
    auto session = std::make_unique<Session>(game);
    if (auto exit = session->ParseFlags(argc, argv)) return *exit;
    for (auto step : {&Session::ReadSettings, &Session::CheckReplay, &Session::OpenDataFolder,
                      &Session::InstallOnlineSettings, &Session::OpenPreferences,
                      &Session::PrepareStart, &Session::MakeBackend}) {
        if (auto exit = (session.get()->*step)()) return *exit;
    }
#ifdef __EMSCRIPTEN__
    if (!session->Headless()) return PlayInBrowser(std::move(session));
#endif
    return session->Shutdown(session->Play());
}

}  // namespace app
