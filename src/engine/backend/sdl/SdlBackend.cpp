#include "engine/backend/sdl/SdlBackend.h"

#include <SDL_ttf.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/backend/sdl/HeadlessScreen.h"

namespace engine::sdl {

namespace {
#ifdef __EMSCRIPTEN__
// In a browser SDL 2.26 sizes a high-DPI canvas' drawing buffer in device pixels but draws
// into a corner of it the size of the page's pixels: the window is sized in device pixels
// instead (FitCanvasToDevicePixels).
constexpr Uint32 kHighDpi = 0;

// A sharp picture on a high-DPI screen: the window, and with it the canvas' drawing buffer and
// the renderer's output, in device pixels, while the page's style keeps the canvas at its size
// on the page. SDL puts the window back to the page's pixels whenever the page is resized, so
// this runs again on every size change.
void FitCanvasToDevicePixels(SDL_Window* window) {
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS ||
        cssW < 1 || cssH < 1) {
        return;
    }
    // At most 4096 pixels a side (what every WebGL implementation can draw into).
    double ratio = std::min(emscripten_get_device_pixel_ratio(), 4096 / std::max(cssW, cssH));
    int w = std::max(1, int(cssW * ratio + 0.5)), h = std::max(1, int(cssH * ratio + 0.5));
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    if (ww != w || wh != h) SDL_SetWindowSize(window, w, h);
}
#else
constexpr Uint32 kHighDpi = SDL_WINDOW_ALLOW_HIGHDPI;
#endif
}  // namespace

namespace {

class RasterizerMeasurer final : public ITextMeasurer {
public:
    explicit RasterizerMeasurer(std::shared_ptr<TextRasterizer> text) : text_(std::move(text)) {}
    Vector2 Measure(const std::string& text, float fontSize, float wrapWidth, bool bold) override {
        // The guess counts bytes and ignores wrapping: 10 bytes at size 20 give 112 x 24.
        if (!text_->Usable()) {
            // No font at all (logged once): a rough guess keeps layouts going.
            return {float(text.size()) * fontSize * 0.56f, fontSize * 1.2f};
        }
        // Sizes are whole numbers of at least 1, so 0.3 rounds to 0 and is raised to 1.
        return text_->Measure(text, std::max(1, int(std::lround(fontSize))), wrapWidth, bold);
    }

private:
    std::shared_ptr<TextRasterizer> text_;
};

std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // the bytes of a non-ASCII key name can be.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

// A GPU the kernel knows of (Linux's DRM devices). Without one, OpenGL is a software
// rasteriser, and SDL's own software renderer draws this game with less of everything.
bool HasGpu() {
    std::error_code ec;
    // With ec passed, a missing /dev/dri gives an empty loop instead of an exception, and the
    // answer is false.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return false;
}

// A window placed there would show at least its top strip on some display (a display may
// have gone since the placement was kept).
bool FitsADisplay(const WindowPlacement& p) {
    // The lower bounds equal the minimum size Create sets on the window.
    if (p.width < 90 || p.height < 160 || p.width > 16384 || p.height > 16384) return false;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect d;
        // Usable bounds leave out panels and docks; the full bounds are the fallback, and a
        // display that reports neither is skipped.
        if (SDL_GetDisplayUsableBounds(i, &d) != 0 && SDL_GetDisplayBounds(i, &d) != 0) continue;
        SDL_Rect top{p.x, p.y, p.width, 48}, overlap;
        // At least 64 points of the strip's width must overlap one display. On a 1920 wide display
        // at 0, a window at x = 1850 shows 70 and fits; at x = 1860 it shows 60 and does not.
        if (SDL_IntersectRect(&top, &d, &overlap) && overlap.w >= 64) return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(const BackendOptions& options, std::string* error) {
    std::unique_ptr<SdlBackend> b(new SdlBackend(options));
    bool software = options.renderer == "software" || (options.renderer == "auto" && !HasGpu());
    if (!options.headless) {
        // Software drawing goes straight to the window: SDL would otherwise present its
        // surface through an OpenGL texture, loading the whole OpenGL stack for one copy.
        if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Touches are fingers and the mouse is finger 0; neither pretends to be the other.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            if (error) *error = std::string("cannot start SDL video: ") + SDL_GetError();
            return nullptr;
        }
        // Controllers already plugged in arrive as "device added" events in the first pump.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            LogDebug(std::string("No game controller support: ") + SDL_GetError());
    }
    if (TTF_Init() != 0) {
        if (error) *error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return nullptr;
    }
    b->ttfStarted_ = true;
    // Fonts are found and opened on first use.
    b->text_ = std::make_shared<TextRasterizer>(options.fonts);
    TextMetrics::Use(std::make_shared<RasterizerMeasurer>(b->text_));
    if (!options.headless) {
        int w = std::max(90, options.windowWidth), h = std::max(160, options.windowHeight);
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0 && h > mode.h * 9 / 10) {
            // Keep the first window on the screen; the reference still fits by letterboxing.
            h = mode.h * 9 / 10;
            w = h * 9 / 16;
        }
        if (const auto& p = options.placement; p && FitsADisplay(*p)) {
            x = p->x;
            y = p->y;
            w = p->width;
            h = p->height;
        }
        b->window_ =
            SDL_CreateWindow(options.title.c_str(), x, y, w, h, SDL_WINDOW_RESIZABLE | kHighDpi);
        if (!b->window_) {
            if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
            return nullptr;
        }
        SDL_SetWindowMinimumSize(b->window_, 90, 160);
        // A desktop starts with text input on; the game wants it only while a field is edited.
        SDL_StopTextInput();
#ifdef __EMSCRIPTEN__
        FitCanvasToDevicePixels(b->window_);
#endif
        b->RememberWindowedPlacement();
        if (options.placement && options.placement->fullscreen)
            SDL_SetWindowFullscreen(b->window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        auto device = SdlGraphicsDevice::CreateForWindow(b->window_, options.vsync, b->text_, error,
                                                         software);
        if (!device) return nullptr;
        b->device_ = std::move(device);
    }
    return b;
}

// The order matters: controllers and the device go before the window and SDL they rely on, and
// fonts go before TTF_Quit. device_ and text_ are shared, so callers must drop their copies first
// for the objects to end here.
SdlBackend::~SdlBackend() {
    controllers_.clear();
    device_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (text_) TextMetrics::Use(nullptr);  // the measurer holds fonts that TTF_Quit frees
    text_.reset();
    if (ttfStarted_) TTF_Quit();
    SDL_Quit();
}

std::shared_ptr<SdlGraphicsDevice> SdlBackend::Device(std::string* error) {
    // A failed creation leaves device_ null, so the next call tries again. With a window, the
    // device was already made in Create.
    if (!device_ && options_.headless) device_ = sdl::CreateHeadlessScreen(text_, error);
    return device_;
}

Vector2 SdlBackend::ToReference(float x, float y) const {
    if (!window_ || !device_) return {x, y};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    auto box = device_->CurrentLetterbox();
    // Events come in window points but the letterbox is in output pixels, and the two differ on
    // high-DPI displays. With a 540 wide window, 1080 output pixels, scale 1.5 and no offset, x =
    // 270 becomes 540 and then 360, the middle of the 720 wide reference.
    float rx = ww > 0 ? float(box.outputW) / ww : 1, ry = wh > 0 ? float(box.outputH) / wh : 1;
    return {(x * rx - box.offsetX) / box.scale, (y * ry - box.offsetY) / box.scale};
}

Vector2 SdlBackend::FromReference(Vector2 r) const {
    if (!window_ || !device_) return r;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    auto box = device_->CurrentLetterbox();
    float rx = box.outputW > 0 ? float(ww) / float(box.outputW) : 1;
    float ry = box.outputH > 0 ? float(wh) / float(box.outputH) : 1;
    return {(r.x * box.scale + float(box.offsetX)) * rx,
            (r.y * box.scale + float(box.offsetY)) * ry};
}

void SdlBackend::FollowTextInput() {
    if (!window_) return;
    bool wanted = Input::TextInputActive();
    if (wanted) {
        TextInputArea area = Input::TextInputAreaNow();
        Vector2 a = FromReference(area.position);
        Vector2 b = FromReference(area.position + area.size);
        SDL_Rect rect{int(a.x), int(a.y), std::max(1, int(b.x - a.x)), std::max(1, int(b.y - a.y))};
        SDL_SetTextInputRect(&rect);
    }
    if (wanted == textInput_) return;
    textInput_ = wanted;
    if (wanted) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void SdlBackend::RememberWindowedPlacement() {
    if (!window_) return;
    Uint32 flags = SDL_GetWindowFlags(window_);
    // SDL_WINDOW_FULLSCREEN is also one of the bits of FULLSCREEN_DESKTOP, so this test covers
    // both kinds. Skipping these states preserves the size to return to.
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    // Window managers place a new window by its frame: keep the frame's corner, or the window
    // would creep down by its title bar on every start.
    int top = 0, left = 0;
    // SDL reports the position of the content: with a 30 point title bar, content at y = 130 is
    // kept as 100. If the borders are unknown, the content position stays.
    if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
        windowed_.x -= left;
        windowed_.y -= top;
    }
}

std::optional<WindowPlacement> SdlBackend::Placement() const {
    if (!window_) return std::nullopt;
    WindowPlacement p = windowed_;
    p.fullscreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
    return p;
}

bool SdlBackend::WindowHidden() const {
    // Without a window this is false, so a headless run does not count as hidden.
    return window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
}

// Maps SDL's arbitrary finger ids to small numbers by taking the lowest free one: with 0 and 2 in
// use, a new finger gets 1. An unknown finger gives -1 unless create is set.
int SdlBackend::FingerSlot(SDL_FingerID id, bool create) {
    if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
    if (!create) return -1;
    int slot = 0;
    for (bool taken = true; taken; ++slot) {
        taken = std::any_of(fingers_.begin(), fingers_.end(),
                            [&](const auto& f) { return f.second == slot; });
        // Leaving here skips the increment, so slot stays on the free number.
        if (!taken) break;
    }
    fingers_[id] = slot;
    return slot;
}

void SdlBackend::PumpEvents() {
    FollowTextInput();
    SDL_Event e;
    using T = InputEvent::Type;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                closeRequested_ = true;
                break;
            case SDL_APP_TERMINATING:
                PlayerPrefs::Save();
                closeRequested_ = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                Input::Queue({T::FocusLost, 0, {}, {}});
                PlayerPrefs::Save();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                Input::Queue({T::FocusGained, 0, {}, {}});
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        // What the window shows is no longer the last frame drawn.
                        if (device_) device_->Invalidate();
                        break;
                    default:
                        break;
                }
                if (e.window.event == SDL_WINDOWEVENT_MOVED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    RememberWindowedPlacement();
                }
#ifdef __EMSCRIPTEN__
                if (e.window.event == SDL_WINDOWEVENT_RESIZED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    FitCanvasToDevicePixels(window_);
                }
                // A page hidden (another tab, the phone's home screen) is left as surely as
                // a window without the focus: the game pauses and saves.
                if (e.window.event == SDL_WINDOWEVENT_HIDDEN && focused_) {
                    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
                }
#endif
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    Input::Queue({T::FocusLost, 0, {}, {}});
                    PlayerPrefs::Save();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    Input::Queue({T::FocusGained, 0, {}, {}});
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    mouseDown_ = true;
                    Input::Queue(
                        {T::Down, 0, ToReference(float(e.button.x), float(e.button.y)), {}});
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID) {
                    Input::Queue(
                        {T::Move, 0, ToReference(float(e.motion.x), float(e.motion.y)), {}});
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    Input::Queue({T::Up, 0, ToReference(float(e.button.x), float(e.button.y)), {}});
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww = 0, wh = 0;
                if (window_) SDL_GetWindowSize(window_, &ww, &wh);
                Vector2 p = ToReference(e.tfinger.x * ww, e.tfinger.y * wh);
                int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (slot < 0) break;
                T type = e.type == SDL_FINGERDOWN ? T::Down
                         : e.type == SDL_FINGERUP ? T::Up
                                                  : T::Move;
                Input::Queue({type, slot, p, {}});
                if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
                break;
            }
            case SDL_TEXTINPUT:
                if (textInput_) Input::Queue({T::Text, 0, {}, e.text.text});
                break;
            case SDL_TEXTEDITING:
                if (textInput_) Input::Queue({T::Composing, 0, {}, e.edit.text});
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) {
                    if (textInput_) Input::Queue({T::KeyRepeat, 0, {}, KeyName(e.key.keysym.sym)});
                    break;
                }
                // While a field takes text, a character key types (SDL_TEXTINPUT) and is no
                // press: "w" in a name must not jump.
                if (textInput_ && e.key.keysym.sym >= SDLK_SPACE && e.key.keysym.sym < SDLK_DELETE)
                    break;
                if (e.key.keysym.sym == SDLK_F11 && window_) {
                    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    break;
                }
                if (e.key.keysym.sym == SDLK_F12) {
                    screenshotRequested_ = true;
                    break;
                }
                Input::Queue({T::KeyDown, 0, {}, KeyName(e.key.keysym.sym)});
                break;
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_F11 || e.key.keysym.sym == SDLK_F12) break;
                Input::Queue({T::KeyUp, 0, {}, KeyName(e.key.keysym.sym)});
                break;
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                    controllers_[id].reset(c);
                    LogDebug(std::string("Game controller connected: ") +
                             (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                controllers_.erase(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (const char* button = SDL_GameControllerGetStringForButton(
                        SDL_GameControllerButton(e.cbutton.button))) {
                    Input::Queue({e.type == SDL_CONTROLLERBUTTONDOWN ? T::KeyDown : T::KeyUp,
                                  0,
                                  {},
                                  std::string("gamepad ") + button});
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace engine::sdl
