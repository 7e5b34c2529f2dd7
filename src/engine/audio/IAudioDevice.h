#pragma once
#include <cstdint>
#include <string>

#include "engine/AudioClip.h"

namespace engine {

// A sound started on the device: a source's channel or one of its one-shots. Zero is no voice.
using VoiceId = uint64_t;

struct VoiceRequest {
    AudioClipPtr clip;
    float volume = 1;  // final volume 0..1: the source's volume, one-shot scale and mute
    float pitch = 1;   // playback rate; also shifts the tone
    bool loop = false;
    bool oneShot = false;  // PlayOneShot (overlapping) rather than the source's own channel
    float startTime = 0;   // seconds into the clip
    std::string source;    // the source's object name, for the record and the log
};

// What audio sources talk to. The engine knows only this; the SDL backend plays the voices,
// the headless device records them. Voices the device has already finished are ignored by
// every call, so a source never has to know whether its sound is still audible.
class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    // Starts a voice; 0 when it could not start.
    virtual VoiceId Play(const VoiceRequest& request) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Every voice's volume is multiplied by this (AudioListener volume).
    virtual void SetMasterVolume(float volume) = 0;
    virtual bool IsHeadless() const { return false; }
};

}  // namespace engine
