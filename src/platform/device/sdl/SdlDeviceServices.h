#pragma once
// The SDL side of the desktop device services: rumble through SDL haptics or a game
// controller, and opening a folder with SDL_OpenURL. Header-only on purpose: only the app,
// which links SDL, includes it; the platform library stays free of SDL.
//
//   platform::device::sdl::Install();   // after SDL_Init, windowed runs only
#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/device/DeviceServices.h"

namespace platform::device::sdl {

namespace detail {

struct Rumble {
    SDL_Haptic* haptic = nullptr;
    SDL_GameController* controller = nullptr;
    bool opened = false;

    void Open() {
        if (opened) return;
        opened = true;
        SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
        for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i) {
            if (SDL_IsGameController(i)) controller = SDL_GameControllerOpen(i);
        }
        if (!controller && SDL_NumHaptics() > 0) {
            haptic = SDL_HapticOpen(0);
            if (haptic && SDL_HapticRumbleInit(haptic) != 0) {
                SDL_HapticClose(haptic);
                haptic = nullptr;
            }
        }
    }
    bool Play(int64_t ms) {
        Open();
        uint32_t length = uint32_t(ms > 10000 ? 10000 : ms);
        if (controller && SDL_GameControllerRumble(controller, 0xC000, 0xC000, length) == 0)
            return true;
        if (haptic && SDL_HapticRumblePlay(haptic, 0.75f, length) == 0) return true;
        return false;
    }
    void Stop() {
        if (controller) SDL_GameControllerRumble(controller, 0, 0, 0);
        if (haptic) SDL_HapticRumbleStop(haptic);
    }
};

inline Rumble& TheRumble() {
    static Rumble rumble;
    return rumble;
}

}  // namespace detail

inline void Install() {
    LocalDeviceServices::Hooks hooks;
    hooks.rumble = [](int64_t ms) { return detail::TheRumble().Play(ms); };
    hooks.stopRumble = [] { detail::TheRumble().Stop(); };
    hooks.openUrl = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
    LocalDeviceServices::SetHooks(std::move(hooks));
}

}  // namespace platform::device::sdl
