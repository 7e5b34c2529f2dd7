// "SoundManager": the sound manager with its three channels, the loop parent and every clip slot.
#include "content/ContentRegistry.h"
#include "content/audio/SoundBank.h"
#include "engine/audio/AudioSource.h"
#include "runtime/scSound.h"

namespace {

// The far channel carries effects that happen away from the player: quieter than the near one.
constexpr float kFarVolume = 0.45f;

// Puts each source on a child object of its own, so the three channels keep separate volumes. The
// child belongs to the root; the caller only gets a pointer to its source.
engine::AudioSource* Channel(engine::GameObject& root, const char* name, float volume) {
    auto* o = engine::GameObject::Create(name, &root);
    auto* source = o->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetVolume(volume);
    return source;
}

// The function-local static builds the bank on the first call and keeps it until the program ends,
// so a second SoundManager reuses the same clips instead of synthesising them again.
const content::audio::SoundBankClips& Clips() {
    static const content::audio::SoundBankClips clips = content::audio::BuildSoundBank();
    return clips;
}

// Creates the channels first, then fills the clip slots from the shared bank.
void BuildSoundManager(engine::GameObject& root) {
    auto* sound = root.AddComponent<Vesk::scSound>();
    sound->channelNear = engine::Ref<engine::AudioSource>(Channel(root, "Near", 1));
    sound->channelFar = engine::Ref<engine::AudioSource>(Channel(root, "Far", kFarVolume));
    sound->channelMusic = engine::Ref<engine::AudioSource>(Channel(root, "Music", 1));
    sound->LoopSoundParent = engine::Ref<engine::Transform>(
        &engine::GameObject::Create("LoopSoundParent", &root)->transform());

    // Both names are references: c reads the lasting bank and r writes straight into the
    // component. A copy of R would leave the component's slots empty. A new sound needs its own
    // line here.
    const auto& c = Clips();
    auto& r = sound->R;
    r.EffectJump = c.EffectJump;
    r.EffectEdgeJump = c.EffectEdgeJump;
    r.EffectEatCoin = c.EffectEatCoin;
    r.EffectEatMakaron = c.EffectEatMakaron;
    r.EffectEdgeComboArray = c.EffectEdgeComboArray;
    r.EffectEatFireItem = c.EffectEatFireItem;
    r.EffectStartFever = c.EffectStartFever;
    r.EffectDeath = c.EffectDeath;
    r.EffectReadyGo = c.EffectReadyGo;
    r.EffectBestScore = c.EffectBestScore;
    r.EffectGetCharacter = c.EffectGetCharacter;
    r.EffectUIButton = c.EffectUIButton;
    r.BGMLoby = c.BGMLoby;
    r.BGMInGame = c.BGMInGame;
}

const content::TemplateRegistration kSoundManager("SoundManager", &BuildSoundManager);

}  // namespace
