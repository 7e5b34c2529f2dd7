#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/IAudioDevice.h"

namespace engine {

// One voice as the headless device saw it.
struct AudioPlayRecord {
    VoiceId voice = 0;
    std::string clip;      // clip name
    std::string source;    // the source's object name
    float volume = 1;      // when started
    float lastVolume = 1;  // after later volume changes
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
    int64_t frame = 0;       // Time::FrameCount() when started
    int64_t stopFrame = -1;  // when stopped by the game; -1 while not stopped
    bool paused = false;
};

// No sound: keeps a record of every voice started, for tests and headless runs.
class HeadlessAudioDevice final : public IAudioDevice {
public:
    VoiceId Play(const VoiceRequest& request) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }
    bool IsHeadless() const override { return true; }

    const std::vector<AudioPlayRecord>& Recorded() const { return records_; }
    float MasterVolume() const { return masterVolume_; }
    void ClearRecord();

private:
    AudioPlayRecord* Find(VoiceId voice);

    std::vector<AudioPlayRecord> records_;
    std::unordered_map<VoiceId, size_t> index_;
    VoiceId nextVoice_ = 1;
    float masterVolume_ = 1;
};

}  // namespace engine
