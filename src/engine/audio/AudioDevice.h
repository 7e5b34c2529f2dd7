#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/audio/IAudioDevice.h"

namespace engine {

// The process's audio device. A headless one is there from the start, so tests and headless
// runs need no set-up; the app installs the SDL one.
class AudioDevice {
public:
    static IAudioDevice& Get();
    // Replaces the device (null: a fresh headless one). Voices of the old device are dropped;
    // sources notice through Generation() and start anew on their next Play.
    static void Install(std::unique_ptr<IAudioDevice> device);
    // Bumped by every Install.
    static uint64_t Generation();

    // The installed device when it is the headless one, else null.
    static HeadlessAudioDevice* Headless();
    // The headless device's record (empty with a real device).
    static const std::vector<AudioPlayRecord>& Recorded();
    static void ClearRecord();
};

}  // namespace engine
