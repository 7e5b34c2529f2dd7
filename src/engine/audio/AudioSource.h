#pragma once
#include <cstdint>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Behaviour.h"
#include "engine/audio/IAudioDevice.h"

namespace engine {

// An audio channel on an object: one clip of its own (Play/Stop/Pause, optionally looping) and
// any number of overlapping one-shots. Volume and mute changes reach what is already playing.
// Whether the clip still plays is worked out from the unscaled frame clock, so IsPlaying ends
// with the clip on the headless device as on a real one. Disabling the source stops it;
// enabling it plays the clip again when playOnAwake is set.
class AudioSource : public Behaviour {
public:
    static constexpr float kMinPitch = 0.1f;
    static constexpr float kMaxPitch = 3.0f;

    const AudioClipPtr& Clip() const { return clip_; }
    // Changing the clip stops the one playing.
    void SetClip(AudioClipPtr clip);
    float Volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    float Pitch() const { return pitch_; }
    // Applies from the next Play or PlayOneShot (the device cannot re-pitch a running voice).
    void SetPitch(float pitch) { pitch_ = pitch; }
    bool Loop() const { return loop_; }
    // Applies from the next Play.
    void SetLoop(bool loop) { loop_ = loop; }
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Plays the clip from the start (restarting it when it already plays).
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    void Pause();
    void UnPause();
    // The clip at Volume() x volumeScale, overlapping whatever else plays; the source's clip
    // is not touched.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);

    // The source's own clip is playing (not paused, not finished; one-shots do not count).
    bool IsPlaying() const;
    // A one-shot of this source is still sounding.
    bool IsPlayingOneShot() const;
    // Seconds into the clip (within the current loop).
    float Time() const;
    // Moves the play position; a playing clip restarts there.
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        VoiceId voice = 0;
        float volumeScale = 1;
        double endsAt = 0;  // unscaled clock
    };

    float EffectivePitch() const;
    float EffectiveVolume(float scale = 1) const;
    bool VoiceValid() const;
    void SyncGeneration();
    // Seconds of clip played since the start, loops included.
    double PlayedSeconds() const;
    void StartVoice(float offset);
    void ReleaseVoice();
    void PruneOneShots() const;

    AudioClipPtr clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;

    VoiceId voice_ = 0;
    uint64_t generation_ = 0;  // the device generation voice_ belongs to
    bool playing_ = false;     // Play was called and neither Stop nor a clip end happened
    bool paused_ = false;
    bool voiceLoops_ = false;
    float voicePitch_ = 1;
    double startedAt_ = 0;    // unscaled clock at start/unpause
    float startOffset_ = 0;   // clip seconds at startedAt_
    float pausedOffset_ = 0;  // clip seconds where it paused (or where it will start)
    mutable std::vector<OneShot> oneShots_;
};

// The ear of the scene. Only its global volume matters to this engine.
class AudioListener : public Behaviour {
public:
    static float Volume();
    static void SetVolume(float volume);  // clamped to 0..1
};

}  // namespace engine
