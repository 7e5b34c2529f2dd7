#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/audio/IAudioDevice.h"

struct Mix_Chunk;

namespace engine::sdl {

// Plays voices through SDL_mixer at 44.1 kHz. Each clip is converted to the device format once
// (and once more per pitch other than 1, by resampling); one-shots take any free channel,
// looping voices a reserved one so a burst of effects never cuts the music.
class SdlAudioDevice final : public IAudioDevice {
public:
    // Opens the device; null when there is none (the caller falls back to headless).
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    VoiceId Play(const VoiceRequest& request) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMasterVolume(float volume) override;

private:
    // Converted samples and the chunk that points into them (SDL_mixer does not own them).
    struct Sound {
        AudioClipPtr clip;  // held so the cache key's address cannot be reused
        std::vector<uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
        uint64_t lastUsed = 0;
        ~Sound();
    };
    struct Voice {
        int channel = -1;
        float volume = 1;
        std::unique_ptr<Sound> owned;  // a chunk made for this voice alone (start offset)
    };

    SdlAudioDevice(int frequency, uint16_t format, int channels);
    std::unique_ptr<Sound> Convert(const AudioClipPtr& clip, float pitch, float startTime) const;
    Mix_Chunk* CachedChunk(const AudioClipPtr& clip, float pitch);
    Voice* Live(VoiceId voice);
    void Sweep();
    // Frees cached chunks, least recently played first, beyond kCacheBudgetBytes; a chunk on a
    // channel (playing or paused) and the one about to play stay.
    void TrimCache(const Mix_Chunk* keep);
    int FreeLoopChannel() const;
    void ApplyVolume(const Voice& v) const;

    int frequency_;
    uint16_t format_;
    int channels_;
    int mixChannels_ = 0;
    float master_ = 1;
    std::map<std::pair<const AudioClip*, int>, std::unique_ptr<Sound>>
        cache_;  // (clip, pitch x 100)
    size_t cacheBytes_ = 0;
    uint64_t playClock_ = 0;
    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<VoiceId> owner_;  // per mixer channel: the voice that last started on it
    VoiceId nextVoice_ = 1;
};

// The device the app installs: SDL_mixer when an audio device opens, otherwise the headless
// device (with a logged warning).
std::unique_ptr<IAudioDevice> CreateAudioDevice();

}  // namespace engine::sdl
