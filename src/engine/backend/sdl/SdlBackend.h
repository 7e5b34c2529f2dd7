#pragma once
#include <SDL.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/DrawList.h"
#include "engine/backend/sdl/FontLocator.h"
#include "engine/backend/sdl/SdlGraphicsDevice.h"
#include "engine/backend/sdl/TextRasterizer.h"

namespace engine::sdl {

// Where a window stands: its size and position in screen points when it is not fullscreen,
// and whether it is fullscreen.
struct WindowPlacement {
    int x = 0, y = 0;
    int width = 540, height = 960;
    bool fullscreen = false;
};

struct BackendOptions {
    bool headless = false;
    int windowWidth = 540;  // a window's first size, in screen points
    int windowHeight = 960;
    // Where the window stood last time; used when it still fits on a display.
    std::optional<WindowPlacement> placement;
    bool vsync = true;
    // "auto": the GPU's renderer when the machine has a GPU, else SDL's software renderer
    // (a software OpenGL stand-in costs twice the CPU and some 90 MB more); "software"; "gpu".
    std::string renderer = "auto";
    std::string title = "Combo Climb";
    FontPaths fonts;  // empty entries: found through fontconfig
};

// SDL for the app: start-up and shutdown of SDL and SDL2_ttf, the text system (installed as
// the engine's ITextMeasurer in both modes, so layouts are identical with and without a
// window), the window with its graphics device, and the event pump feeding engine::Input.
//
// Window behaviour: resizable; the reference screen is letterboxed; F11 toggles fullscreen;
// F12 asks for a screenshot (ScreenshotRequested); text input (SDL's text events, a phone's
// on-screen keyboard, an input method) is on only while the engine's Input asks for it, and
// then typed characters arrive as text rather than as key presses; the close button asks to quit;
// losing focus or going to the background queues FocusLost and commits the preference store. Game
// controllers are opened as they are plugged in (and at start) and closed when pulled; their
// buttons arrive as keys named "gamepad " + SDL's button name ("gamepad a" is the south button,
// "gamepad back", "gamepad start", "gamepad dpup").
class SdlBackend {
public:
    static std::unique_ptr<SdlBackend> Create(const BackendOptions& options, std::string* error);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool Headless() const { return options_.headless; }

    // Reads pending window events into engine::Input (windowed runs only).
    void PumpEvents();
    bool CloseRequested() const { return closeRequested_; }
    // The window is minimized or hidden: nothing drawn would be seen.
    bool WindowHidden() const;
    // The window has the keyboard focus (the player is looking at it, most likely).
    bool WindowFocused() const { return focused_; }
    // The window's placement now (its last windowed size and position while fullscreen).
    std::optional<WindowPlacement> Placement() const;
    // True once per F12 press.
    bool TakeScreenshotRequest() { return std::exchange(screenshotRequested_, false); }

    // The graphics device; headless it is made on first call (null with error on failure).
    std::shared_ptr<SdlGraphicsDevice> Device(std::string* error = nullptr);
    const std::shared_ptr<TextRasterizer>& Text() const { return text_; }

    // Window output pixel -> reference screen (undoes the letterbox).
    Vector2 ToReference(float windowX, float windowY) const;
    // Reference screen -> window point (the inverse).
    Vector2 FromReference(Vector2 reference) const;

private:
    explicit SdlBackend(BackendOptions options) : options_(std::move(options)) {}
    int FingerSlot(SDL_FingerID id, bool create);

    BackendOptions options_;
    SDL_Window* window_ = nullptr;
    std::shared_ptr<TextRasterizer> text_;
    std::shared_ptr<SdlGraphicsDevice> device_;
    bool ttfStarted_ = false;
    bool closeRequested_ = false;
    bool focused_ = true;
    bool screenshotRequested_ = false;
    bool mouseDown_ = false;
    // SDL's text input follows engine::Input's: on while a text field has the focus.
    bool textInput_ = false;
    void FollowTextInput();
    std::map<SDL_FingerID, int> fingers_;
    void RememberWindowedPlacement();
    WindowPlacement windowed_;  // the last size and position while neither fullscreen nor minimized
    struct ControllerCloser {
        void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
    };
    std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, ControllerCloser>> controllers_;
};

}  // namespace engine::sdl
