#pragma once
#include <vector>

#include "engine/AudioClip.h"

// The game's synthesised sounds. Each Make function builds one clip (deterministic, mono
// 44.1 kHz, faded at both ends, peak at most 0.9); the two music clips loop seamlessly and peak
// at 0.45 so they sit under the effects.
namespace content::audio {

// Combo notes made for the edge-combo array: more than any combo maximum the tables use.
constexpr int kComboNoteCount = 12;

engine::AudioClip MakeJump();
engine::AudioClip MakeEdgeJump();
// Combo note `index` (0-based): the major pentatonic from C5 upward (C5 D5 E5 G5 A5 C6 ...).
engine::AudioClip MakeEdgeComboNote(int index);
float EdgeComboNoteFrequency(int index);
engine::AudioClip MakeCoin();
engine::AudioClip MakeMacaron();
engine::AudioClip MakeFireItem();
engine::AudioClip MakeFeverStart();
engine::AudioClip MakeDeath();
// Three beeps stepSeconds apart and a higher "go" one step after the third.
engine::AudioClip MakeReadyGo(float stepSeconds = 0.8f);
engine::AudioClip MakeBestScore();
engine::AudioClip MakeButtonClick();
engine::AudioClip MakeGetCharacter();
// Background loops: lobby about 100 BPM (38.4 s), run about 140 BPM (27.4 s).
engine::AudioClip MakeLobbyMusic();
engine::AudioClip MakeRunMusic();

// Every clip, by the sound manager's slot names, ready to be set on the "SoundManager" template.
struct SoundBankClips {
    engine::AudioClipPtr EffectJump;
    engine::AudioClipPtr EffectEdgeJump;
    engine::AudioClipPtr EffectEatCoin;
    engine::AudioClipPtr EffectEatMakaron;
    std::vector<engine::AudioClipPtr> EffectEdgeComboArray;
    engine::AudioClipPtr EffectEatFireItem;
    engine::AudioClipPtr EffectStartFever;
    engine::AudioClipPtr EffectDeath;
    engine::AudioClipPtr EffectReadyGo;
    engine::AudioClipPtr EffectBestScore;
    engine::AudioClipPtr EffectGetCharacter;
    engine::AudioClipPtr EffectUIButton;
    engine::AudioClipPtr BGMLoby;
    engine::AudioClipPtr BGMInGame;
};
// Builds every clip (the two music loops take most of the time: well under a second in an
// optimised build). Build once per process and share.
SoundBankClips BuildSoundBank();

}  // namespace content::audio
