/*
 * Plays one main clip and overlapping one-shots through the installed audio device, and works out
 * the playing position from the clock instead of asking the device. StartVoice notes the time,
 * offset and pitch, and PlayedSeconds computes from them. Voice ids mean something only while
 * generation_ equals the device's generation, so they are checked before use, and SyncGeneration
 * discards stale ones before a new voice starts. The listener's volume is shared by the whole
 * process and passed on as the device's master volume.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

namespace {

double Now() {
    return Time::RealtimeSinceStartup();
}

// Stores *set first when it is given, so the getter and the setter share one static.
float ListenerVolume(float* set = nullptr) {
    static float volume = 1;  // the listener's global volume, as the platform keeps it
    if (set) volume = *set;
    return volume;
}

}  // namespace

float AudioListener::Volume() {
    return ListenerVolume();
}

void AudioListener::SetVolume(float volume) {
    float v = std::clamp(volume, 0.0f, 1.0f);
    ListenerVolume(&v);
    AudioDevice::Get().SetMasterVolume(v);
}

float AudioSource::EffectivePitch() const {
    return std::clamp(pitch_, kMinPitch, kMaxPitch);
}

// The product is clamped too: volume 0.5 with scale 3 gives 1.
float AudioSource::EffectiveVolume(float scale) const {
    return mute_ ? 0.0f : std::clamp(volume_ * scale, 0.0f, 1.0f);
}

bool AudioSource::VoiceValid() const {
    return voice_ != 0 && generation_ == AudioDevice::Generation();
}

void AudioSource::SetClip(AudioClipPtr clip) {
    // Setting the same clip again leaves playback running. A different one ends the main voice but
    // not the one-shots.
    if (clip == clip_) return;
    if (playing_) {
        ReleaseVoice();
        playing_ = paused_ = false;
    }
    clip_ = std::move(clip);
    pausedOffset_ = 0;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    IAudioDevice& device = AudioDevice::Get();
    if (VoiceValid()) device.SetVolume(voice_, EffectiveVolume());
    PruneOneShots();
    if (generation_ == AudioDevice::Generation()) {
        for (const auto& s : oneShots_) device.SetVolume(s.voice, EffectiveVolume(s.volumeScale));
    }
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    // Sends the new effective volume to the main voice and the one-shots; volume_ itself is
    // untouched, so unmuting brings it back.
    SetVolume(volume_);
}

// Started at offset 1 with pitch 2, the clip stands at 7 after 3 seconds. Loops are not wrapped
// here; Time does that.
double AudioSource::PlayedSeconds() const {
    if (paused_ || !playing_) return pausedOffset_;
    return startOffset_ + (Now() - startedAt_) * voicePitch_;
}

bool AudioSource::IsPlaying() const {
    if (!playing_ || paused_ || !clip_) return false;
    // Uses the loop setting the voice was started with, as loop_ may have changed since.
    if (voiceLoops_) return true;
    return PlayedSeconds() < clip_->Length();
}

float AudioSource::Time() const {
    if (!clip_) return 0;
    double played = PlayedSeconds();
    double length = clip_->Length();
    if (length <= 0) return 0;
    if (playing_ && voiceLoops_) return float(std::fmod(played, length));
    return float(std::min(played, length));
}

void AudioSource::SetTime(float seconds) {
    float length = clip_ ? clip_->Length() : 0;
    float at = std::clamp(seconds, 0.0f, length);
    if (IsPlaying()) {
        // A playing clip is moved by replacing its voice with one that starts at the new position.
        ReleaseVoice();
        StartVoice(at);
    } else {
        pausedOffset_ = at;
    }
}

void AudioSource::SyncGeneration() {
    // Voices of a device that has been replaced mean nothing to the new one.
    if (generation_ == AudioDevice::Generation()) return;
    generation_ = AudioDevice::Generation();
    voice_ = 0;
    oneShots_.clear();
}

void AudioSource::StartVoice(float offset) {
    SyncGeneration();
    VoiceRequest r;
    r.clip = clip_;
    r.volume = EffectiveVolume();
    r.pitch = EffectivePitch();
    r.loop = loop_;
    r.oneShot = false;
    r.startTime = offset;
    r.source = Name();
    voice_ = AudioDevice::Get().Play(r);
    voiceLoops_ = loop_;
    voicePitch_ = r.pitch;
    startedAt_ = Now();
    startOffset_ = offset;
    playing_ = true;
    paused_ = false;
}

void AudioSource::ReleaseVoice() {
    if (VoiceValid()) AudioDevice::Get().Stop(voice_);
    voice_ = 0;
}

void AudioSource::Play() {
    if (!clip_) return;
    if (!IsActiveAndEnabled()) {
        LogWarning("Can not play a disabled audio source");
        return;
    }
    ReleaseVoice();
    StartVoice(0);
}

void AudioSource::Stop() {
    ReleaseVoice();
    playing_ = paused_ = false;
    pausedOffset_ = 0;
    IAudioDevice& device = AudioDevice::Get();
    if (generation_ == AudioDevice::Generation()) {
        for (const auto& s : oneShots_) device.Stop(s.voice);
    }
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (!IsPlaying()) return;
    // Must come before paused_ is set, after which PlayedSeconds returns pausedOffset_ itself.
    pausedOffset_ = float(PlayedSeconds());
    paused_ = true;
    if (VoiceValid()) AudioDevice::Get().SetPaused(voice_, true);
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    // The clock starts afresh from the paused position, so the time spent paused does not count as
    // played.
    startedAt_ = Now();
    startOffset_ = pausedOffset_;
    if (VoiceValid()) {
        AudioDevice::Get().SetPaused(voice_, false);
    } else if (clip_) {
        StartVoice(pausedOffset_);  // the device was replaced while paused
    }
}

void AudioSource::PruneOneShots() const {
    double now = Now();
    // Goes by the end time computed in PlayOneShot; the device is not asked.
    std::erase_if(oneShots_, [now](const OneShot& s) { return s.endsAt <= now; });
}

bool AudioSource::IsPlayingOneShot() const {
    PruneOneShots();
    return !oneShots_.empty();
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) return;
    if (!IsActiveAndEnabled()) {
        LogWarning("Can not play a disabled audio source");
        return;
    }
    VoiceRequest r;
    r.clip = clip;
    r.volume = EffectiveVolume(volumeScale);
    r.pitch = EffectivePitch();
    r.loop = false;
    r.oneShot = true;
    r.source = Name();
    // Must run before the new voice is added, or clearing the stale ids would discard it as well.
    SyncGeneration();
    VoiceId voice = AudioDevice::Get().Play(r);
    PruneOneShots();
    // A 3 second clip at pitch 1.5 ends 2 seconds from now. A voice id of 0 is not kept, as there
    // is nothing to stop or adjust later.
    if (voice) oneShots_.push_back({voice, volumeScale, Now() + clip->Length() / r.pitch});
}

void AudioSource::OnEnable() {
    // A template that already started its clip while being built is not restarted.
    if (playOnAwake_ && clip_ && !IsPlaying()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

// Harmless after OnDisable, since Stop then finds no voice and no one-shots.
void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
