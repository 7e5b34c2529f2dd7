#pragma once
#include <functional>
#include <utility>

namespace app {

// The hook behind --autoplay. The app only passes the flag on; the game decides what playing
// by itself means. Two ways to use it (header-only, so content can use it without linking the
// app):
//
//   - read app::Autoplay::Enabled() (e.g. in a scene controller's Start) and drive the game
//     from a behaviour by queuing engine::Input events;
//   - or install a driver, called once per logic frame after that frame's scripted input was
//     queued and before Input::BeginFrame() and World::Step():
//
//       static const bool kAutoplay = (app::Autoplay::SetDriver([](int64_t frame) {...}), true);
//
// The driver runs only when --autoplay was given.
class Autoplay {
public:
    using Driver = std::function<void(long long frame)>;

    static bool Enabled() { return enabled_; }
    static void SetEnabled(bool on) { enabled_ = on; }
    static void SetDriver(Driver driver) { Slot() = std::move(driver); }
    static bool HasDriver() { return static_cast<bool>(Slot()); }
    // Called by the main loop.
    static void Tick(long long frame) {
        if (enabled_ && Slot()) Slot()(frame);
    }

private:
    static Driver& Slot() {
        static Driver driver;
        return driver;
    }
    static inline bool enabled_ = false;
};

}  // namespace app
