#include "engine/backend/sdl/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/Log.h"
#include "engine/backend/sdl/audio/AlsaMessages.h"
#include "engine/audio/HeadlessAudioDevice.h"

namespace engine::sdl {

namespace {

constexpr int kLoopChannels = 4;  // reserved for music and looping sounds
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 128;
// Converted samples kept for replay: a music loop is several megabytes, and the lobby's is
// not needed while the run's plays (it is converted again, in a few milliseconds, on return).
constexpr size_t kCacheBudgetBytes = size_t(8) << 20;

// Pitches are kept in steps of 1/100: finer steps are inaudible, and the cache stays small
// however many pitches the game asks for.
int PitchKey(float pitch) {
    return int(std::lround(pitch * 100.0f));
}

}  // namespace

SdlAudioDevice::Sound::~Sound() {
    if (chunk) Mix_FreeChunk(chunk);  // allocated == 0: the bytes stay ours
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    RouteAlsaMessagesToLog();
    // Why there is no sound is a detail; CreateAudioDevice says that there is none.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogDebug(std::string("SDL audio could not start: ") + SDL_GetError());
        return nullptr;
    }
    // Every clip is mono and nothing is panned: a mono mix sounds the same (the system plays it
    // on both speakers) and halves every cached chunk. A device that wants stereo still gets it.
    if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 1, 1024) != 0) {
        LogDebug(std::string("The audio device could not be opened: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(frequency, format, channels));
}

SdlAudioDevice::SdlAudioDevice(int frequency, uint16_t format, int channels)
    : frequency_(frequency), format_(format), channels_(channels) {
    mixChannels_ = Mix_AllocateChannels(kInitialChannels);
    Mix_ReserveChannels(kLoopChannels);
    owner_.assign(size_t(mixChannels_), 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    Mix_HaltChannel(-1);
    voices_.clear();
    cache_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<SdlAudioDevice::Sound> SdlAudioDevice::Convert(const AudioClipPtr& clip,
                                                               float pitch, float startTime) const {
    const auto& in = clip->Samples();
    size_t first = std::min(in.size(), size_t(std::max(0.0f, startTime) * AudioClip::kSampleRate));
    // Resampling by the pitch: playing n / pitch samples at the normal rate plays pitch times
    // faster and higher.
    const bool resample = std::fabs(pitch - 1.0f) >= 1e-3f;
    const size_t n = resample ? size_t(double(in.size() - first) / pitch) : in.size() - first;
    auto sampleAt = [&](size_t i) {
        if (!resample) return std::clamp(in[first + i], -1.0f, 1.0f);
        double at = double(first) + double(i) * pitch;
        size_t a = size_t(at);
        double f = at - double(a);
        float s0 = a < in.size() ? in[a] : 0.0f;
        float s1 = a + 1 < in.size() ? in[a + 1] : s0;
        return std::clamp(float(s0 + (s1 - s0) * f), -1.0f, 1.0f);
    };

    if (format_ == AUDIO_S16SYS && frequency_ == AudioClip::kSampleRate && channels_ > 0) {
        // The usual device format: written straight into the chunk, so a music clip needs no
        // float copy nor a conversion buffer several times its size.
        auto sound = std::make_unique<Sound>();
        sound->clip = clip;
        const size_t frames = std::max<size_t>(n, 1);  // SDL_mixer wants at least one frame
        const size_t ch = size_t(channels_);
        sound->bytes.assign(frames * ch * sizeof(int16_t), 0);
        auto* out = reinterpret_cast<int16_t*>(sound->bytes.data());
        for (size_t i = 0; i < n; ++i) {
            const auto v = int16_t(std::lround(sampleAt(i) * 32767.0f));
            for (size_t c = 0; c < ch; ++c) out[i * ch + c] = v;
        }
        sound->chunk = Mix_QuickLoad_RAW(sound->bytes.data(), Uint32(sound->bytes.size()));
        if (!sound->chunk) return nullptr;
        return sound;
    }

    std::vector<float> mono(n);
    for (size_t i = 0; i < n; ++i) mono[i] = sampleAt(i);
    if (mono.empty()) mono.push_back(0.0f);  // SDL_mixer wants at least one frame

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, AudioClip::kSampleRate, format_, Uint8(channels_),
                          frequency_) < 0) {
        LogWarning(std::string("Audio clip '") + clip->Name() +
                   "' could not be converted: " + SDL_GetError());
        return nullptr;
    }
    auto sound = std::make_unique<Sound>();
    sound->clip = clip;
    size_t bytes = mono.size() * sizeof(float);
    sound->bytes.resize(bytes * size_t(std::max(cvt.len_mult, 1)));
    std::memcpy(sound->bytes.data(), mono.data(), bytes);
    mono = std::vector<float>();  // not needed past here: a music clip is megabytes
    cvt.len = int(bytes);
    cvt.buf = sound->bytes.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        LogWarning(std::string("Audio clip '") + clip->Name() +
                   "' could not be converted: " + SDL_GetError());
        return nullptr;
    }
    sound->bytes.resize(size_t(cvt.needed ? cvt.len_cvt : cvt.len));
    // The conversion needed room for its widest step (len_mult times the input); the chunk
    // lives as long as the cache keeps it, so give the slack back.
    sound->bytes.shrink_to_fit();
    sound->chunk = Mix_QuickLoad_RAW(sound->bytes.data(), Uint32(sound->bytes.size()));
    if (!sound->chunk) return nullptr;
    return sound;
}

Mix_Chunk* SdlAudioDevice::CachedChunk(const AudioClipPtr& clip, float pitch) {
    auto key = std::make_pair(clip.get(), PitchKey(pitch));
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        auto sound = Convert(clip, pitch, 0);
        if (!sound) return nullptr;
        cacheBytes_ += sound->bytes.size();
        it = cache_.emplace(key, std::move(sound)).first;
        it->second->lastUsed = ++playClock_;
        TrimCache(it->second->chunk);
        return it->second->chunk;
    }
    it->second->lastUsed = ++playClock_;
    return it->second->chunk;
}

void SdlAudioDevice::TrimCache(const Mix_Chunk* keep) {
    if (cacheBytes_ <= kCacheBudgetBytes) return;
    std::vector<const Mix_Chunk*> inUse{keep};
    for (int ch = 0; ch < mixChannels_; ++ch) {
        if (Mix_Playing(ch) || Mix_Paused(ch)) inUse.push_back(Mix_GetChunk(ch));
    }
    while (cacheBytes_ > kCacheBudgetBytes) {
        auto oldest = cache_.end();
        for (auto it = cache_.begin(); it != cache_.end(); ++it) {
            const Mix_Chunk* c = it->second->chunk;
            if (std::find(inUse.begin(), inUse.end(), c) != inUse.end()) continue;
            if (oldest == cache_.end() || it->second->lastUsed < oldest->second->lastUsed)
                oldest = it;
        }
        if (oldest == cache_.end()) return;  // everything left is playing
        cacheBytes_ -= std::min(cacheBytes_, oldest->second->bytes.size());
        cache_.erase(oldest);
    }
}

SdlAudioDevice::Voice* SdlAudioDevice::Live(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return nullptr;
    int ch = it->second.channel;
    if (ch < 0 || ch >= int(owner_.size()) || owner_[size_t(ch)] != id || !Mix_Playing(ch))
        return nullptr;
    return &it->second;
}

void SdlAudioDevice::Sweep() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        int ch = it->second.channel;
        bool live = owner_[size_t(ch)] == it->first && Mix_Playing(ch);
        it = live ? std::next(it) : voices_.erase(it);
    }
}

int SdlAudioDevice::FreeLoopChannel() const {
    for (int ch = 0; ch < kLoopChannels && ch < mixChannels_; ++ch) {
        if (!Mix_Playing(ch)) return ch;
    }
    return -1;
}

void SdlAudioDevice::ApplyVolume(const Voice& v) const {
    Mix_Volume(v.channel,
               int(std::lround(std::clamp(v.volume * master_, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

VoiceId SdlAudioDevice::Play(const VoiceRequest& request) {
    if (!request.clip) return 0;
    Sweep();
    float pitch = float(PitchKey(request.pitch > 0 ? request.pitch : 1.0f)) / 100.0f;
    if (pitch <= 0) pitch = 0.01f;
    std::unique_ptr<Sound> owned;
    Mix_Chunk* chunk = nullptr;
    if (request.startTime > 0) {
        owned = Convert(request.clip, pitch, request.startTime);
        chunk = owned ? owned->chunk : nullptr;
    } else {
        chunk = CachedChunk(request.clip, pitch);
    }
    if (!chunk) return 0;

    int loops = request.loop ? -1 : 0;
    int want = request.loop ? FreeLoopChannel() : -1;
    int ch = Mix_PlayChannel(want, chunk, loops);
    if (ch < 0 && mixChannels_ < kMaxChannels) {
        // Every channel busy: grow the mixer rather than drop the sound.
        mixChannels_ = Mix_AllocateChannels(std::min(mixChannels_ * 2, kMaxChannels));
        owner_.resize(size_t(mixChannels_), 0);
        ch = Mix_PlayChannel(-1, chunk, loops);
    }
    if (ch < 0) {
        LogWarning("Audio clip '" + request.clip->Name() + "' was dropped: no free channel");
        return 0;
    }
    VoiceId id = nextVoice_++;
    owner_[size_t(ch)] = id;
    Voice& v = voices_[id];
    v.channel = ch;
    v.volume = request.volume;
    v.owned = std::move(owned);
    ApplyVolume(v);
    return id;
}

void SdlAudioDevice::Stop(VoiceId id) {
    if (Voice* v = Live(id)) Mix_HaltChannel(v->channel);
    voices_.erase(id);
}

void SdlAudioDevice::SetPaused(VoiceId id, bool paused) {
    if (Voice* v = Live(id)) paused ? Mix_Pause(v->channel) : Mix_Resume(v->channel);
}

void SdlAudioDevice::SetVolume(VoiceId id, float volume) {
    if (Voice* v = Live(id)) {
        v->volume = volume;
        ApplyVolume(*v);
    }
}

void SdlAudioDevice::SetMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    for (auto& [id, v] : voices_) {
        if (Live(id)) ApplyVolume(v);
    }
}

std::unique_ptr<IAudioDevice> CreateAudioDevice() {
    if (auto device = SdlAudioDevice::Open()) return device;
    LogWarning("No audio device: sound is off");
    return std::make_unique<HeadlessAudioDevice>();
}

}  // namespace engine::sdl
