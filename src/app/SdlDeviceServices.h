#pragma once
#include <cstdint>
#include <string>

#include "platform/device/DeviceServices.h"

struct _SDL_Haptic;
struct _SDL_GameController;

namespace app {

// The desktop device services of a window session: rumble through a game controller or SDL
// haptics, and folders opened with SDL_OpenURL. Installed by the app with
// platform::device::UseServices once SDL is up; the platform library stays free of SDL.
class SdlDeviceServices : public platform::device::LocalDeviceServices {
public:
    ~SdlDeviceServices() override;

protected:
    bool Rumble(int64_t milliseconds) override;
    void StopRumble() override;
    bool OpenUrl(const std::string& url) override;

private:
    void Open();

    _SDL_Haptic* haptic_ = nullptr;
    _SDL_GameController* controller_ = nullptr;
    bool opened_ = false;
};

}  // namespace app
