/*
 * Drives rumble through one SDL device, opened on the first Rumble call and closed by the
 * destructor. A game controller is preferred, and the first haptic device is tried only when no
 * controller opened.
 */
#include "app/SdlDeviceServices.h"

#include <SDL.h>

namespace app {

SdlDeviceServices::~SdlDeviceServices() {
    if (controller_) SDL_GameControllerClose(controller_);
    if (haptic_) SDL_HapticClose(haptic_);
}

void SdlDeviceServices::Open() {
    if (opened_) return;
    // Set before the search, so a session without a device looks once and a controller plugged in
    // later is not picked up.
    opened_ = true;
    SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
        if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
    }
    if (!controller_ && SDL_NumHaptics() > 0) {
        haptic_ = SDL_HapticOpen(0);
        if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
            SDL_HapticClose(haptic_);
            haptic_ = nullptr;
        }
    }
}

bool SdlDeviceServices::Rumble(int64_t milliseconds) {
    Open();
    // Capped at ten seconds: 250 stays 250, 60000 becomes 10000.
    uint32_t length = uint32_t(milliseconds > 10000 ? 10000 : milliseconds);
    if (controller_ && SDL_GameControllerRumble(controller_, 0xC000, 0xC000, length) == 0)
        return true;
    if (haptic_ && SDL_HapticRumblePlay(haptic_, 0.75f, length) == 0) return true;
    return false;
}

void SdlDeviceServices::StopRumble() {
    if (controller_) SDL_GameControllerRumble(controller_, 0, 0, 0);
    if (haptic_) SDL_HapticRumbleStop(haptic_);
}

bool SdlDeviceServices::OpenUrl(const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace app
