#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "engine/audio/AudioSource.h"

namespace Vesk {

// The process-wide sound manager: three channels (near and far effects, music), the clip slots
// the game plays from, throttled per-clip play queues, looping players and the two mutes.
//
//   using namespace Vesk::scSoundExtensionMethods;
//   PlayNearAtOnce(scSound::Instance()->R.EffectJump);       // an immediate one-shot
//   PlayBGM(scSound::Instance()->R.BGMLoby);
//   scSound::Instance()->SetMuteEffect(true);
class scSound : public engine::Behaviour {
public:
    using Clip = engine::AudioClipPtr;

    // The clip slots, set on the "SoundManager" template.
    struct sResources {
        Clip EffectJump;
        Clip EffectEdgeJump;
        Clip EffectEatCoin;
        Clip EffectEatMakaron;
        // Played by combo count: needs at least as many clips as the combo maximum.
        std::vector<Clip> EffectEdgeComboArray;
        Clip EffectEatFireItem;
        Clip EffectStartFever;
        Clip EffectDeath;
        Clip EffectReadyGo;
        Clip EffectBestScore;
        Clip EffectGetCharacter;
        Clip EffectUIButton;
        Clip BGMLoby;
        Clip BGMInGame;
    };

    // The throttle of one clip on one channel.
    class AudioClipPlayState {
    public:
        AudioClipPlayState(engine::AudioSource* channel, Clip clip)
            : channel(engine::Ref<engine::AudioSource>(channel)), Clip(std::move(clip)) {}

        float MinimumDelay = 0.15f;
        engine::Ref<engine::AudioSource> channel;
        float LastPlayedTime = 0;  // scene clock
        scSound::Clip Clip;
        int CurrentReservedAmount = 0;
        int MaxReservedAmount = 2;
        std::vector<float> ReservedTimeline;  // due times not yet due, in the order made

        void Step();
    };

    sResources R;
    bool bMuteBGM = false;
    bool bMuteEffect = false;
    engine::Ref<engine::AudioSource> channelNear;
    engine::Ref<engine::AudioSource> channelFar;
    engine::Ref<engine::AudioSource> channelMusic;
    engine::Ref<engine::Transform> LoopSoundParent;

    // Made on first use from the "SoundManager" template; never made a second time in a
    // process (nothing once it has been destroyed).
    static scSound* Instance();
    static inline bool inited = false;

    bool MuteBGM() const { return bMuteBGM; }
    void SetMuteBGM(bool mute);
    bool MuteEffect() const { return bMuteEffect; }
    void SetMuteEffect(bool mute);
    // Toggle handler: toggle on means sound on.
    void SoundOnOff();

    void PlayBGM(const Clip& clip);
    void StopBGM();
    void PlayNearAtOnce(const Clip& clip);
    void PlayNearAtOnceControlPitch(const Clip& clip, float Pitch);
    void PlayFarAtOnce(const Clip& clip);
    // Throttled: at most one play per frame and per 0.15 s, at most two waiting.
    void PlayNear(const Clip& clip);
    void PlayFar(const Clip& clip);
    void ReserveNear(const Clip& clip, float time_after);
    void ReserveFar(const Clip& clip, float time_after);
    void PlayNearFarSelector(bool isNear, const Clip& clip) {
        isNear ? PlayNear(clip) : PlayFar(clip);
    }
    void ReserveNearFarSelector(bool isNear, const Clip& clip, float reserveTimeAfter) {
        isNear ? ReserveNear(clip, reserveTimeAfter) : ReserveFar(clip, reserveTimeAfter);
    }
    engine::AudioSource* PlayLoopNear(const Clip& clip);
    engine::AudioSource* PlayLoopFar(const Clip& clip);
    engine::AudioSource* PlayLoop(const Clip& clip, float volume);
    void StopLoopAll(const Clip& clip);
    AudioClipPlayState& getNear(const Clip& clip);
    AudioClipPlayState& getFar(const Clip& clip);

    // Play states in first-use order.
    const std::vector<std::unique_ptr<AudioClipPlayState>>& PlaylistNear() const {
        return playlistNear.states;
    }
    const std::vector<std::unique_ptr<AudioClipPlayState>>& PlaylistFar() const {
        return playlistFar.states;
    }

    void Awake() override;
    // The throttled plays start here, after the frame's other per-frame work.
    void LateUpdate() override;
    void OnDestroy() override;

    // Forgets that a manager was ever made (tests run many worlds in one process).
    static void ResetProcessStateForTests() { inited = false; }

private:
    struct Playlist {
        std::vector<std::unique_ptr<AudioClipPlayState>> states;
        std::unordered_map<const engine::AudioClip*, size_t> index;  // the states hold the clips
    };
    AudioClipPlayState& Get(Playlist& list, const engine::Ref<engine::AudioSource>& channel,
                            const Clip& clip);

    Playlist playlistNear;
    Playlist playlistFar;
};

namespace scSoundExtensionMethods {
void PlayNear(const scSound::Clip& clip);
void PlayFar(const scSound::Clip& clip);
void PlayNearAtOnce(const scSound::Clip& clip);
void PlayNearAtOnceControlPitch(const scSound::Clip& clip, float Pitch);
void PlayFarAtOnce(const scSound::Clip& clip);
void ReserveNear(const scSound::Clip& clip, float time_after);
void ReserveFar(const scSound::Clip& clip, float time_after);
engine::AudioSource* PlayLoopNear(const scSound::Clip& clip);
engine::AudioSource* PlayLoopFar(const scSound::Clip& clip);
void PlayBGM(const scSound::Clip& clip);
}  // namespace scSoundExtensionMethods

}  // namespace Vesk
