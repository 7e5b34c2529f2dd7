/*
 * Plays sounds by slot name and keeps a text record of each request. The name is looked up in the
 * sound manager's table; a missing manager or clip means silence, but the request is still noted,
 * so the record shows what was asked for, not what was heard.
 */
#include "run/RunSound.h"

#include <utility>

#include "runtime/scSound.h"

namespace RunSound {
namespace {
std::vector<std::string>& Record() {
    static std::vector<std::string> record;
    return record;
}
void Note(std::string text) {
    auto& r = Record();
    // Bounds the record: at 4097 entries the oldest 2048 go, leaving 2049 before the new one is
    // added. Dropping half at once avoids shifting the vector on each call.
    if (r.size() > 4096) r.erase(r.begin(), r.begin() + 2048);
    r.push_back(std::move(text));
}
// The clip of a slot of the sound manager's table; null for an unknown slot or index.
Vesk::scSound::Clip SlotClip(const Vesk::scSound::sResources& r, std::string_view slot, int index) {
    // This is the one slot that uses the index; the others ignore it.
    if (slot == "EffectEdgeComboArray") {
        if (index < 0 || index >= int(r.EffectEdgeComboArray.size())) return nullptr;
        return r.EffectEdgeComboArray[size_t(index)];
    }
    // The table holds pointers into r, so it returns the clip set at the time of the call.
    const std::pair<std::string_view, const Vesk::scSound::Clip*> slots[] = {
        {"EffectJump", &r.EffectJump},
        {"EffectEdgeJump", &r.EffectEdgeJump},
        {"EffectEatCoin", &r.EffectEatCoin},
        {"EffectEatMakaron", &r.EffectEatMakaron},
        {"EffectEatFireItem", &r.EffectEatFireItem},
        {"EffectStartFever", &r.EffectStartFever},
        {"EffectDeath", &r.EffectDeath},
        {"EffectReadyGo", &r.EffectReadyGo},
        {"EffectBestScore", &r.EffectBestScore},
        {"EffectGetCharacter", &r.EffectGetCharacter},
        {"EffectUIButton", &r.EffectUIButton},
        {"BGMLoby", &r.BGMLoby},
        {"BGMInGame", &r.BGMInGame}};
    for (const auto& [name, clip] : slots) {
        if (name == slot) return *clip;
    }
    return nullptr;
}

}  // namespace

void PlayNearAtOnce(std::string_view slot, int index) {
    if (auto* sound = Vesk::scSound::Instance()) {
        if (auto clip = SlotClip(sound->R, slot, index)) sound->PlayNearAtOnce(clip);
    }
    std::string name(slot);
    // Index 3 is noted as "EffectEdgeComboArray[3]"; a negative index leaves the bare name.
    if (index >= 0) {
        name.push_back('[');
        name.append(std::to_string(index));
        name.push_back(']');
    }
    Note(std::move(name));
}

void PlayBGM(std::string_view slot) {
    if (auto* sound = Vesk::scSound::Instance()) {
        if (auto clip = SlotClip(sound->R, slot, -1)) sound->PlayBGM(clip);
    }
    std::string text = "BGM ";
    text.append(slot);
    Note(std::move(text));
}
void StopBGM() {
    if (auto* sound = Vesk::scSound::Instance()) sound->StopBGM();
    Note("StopBGM");
}
void SetMute(bool muteEffect, bool muteBGM) {
    if (auto* sound = Vesk::scSound::Instance()) {
        sound->SetMuteEffect(muteEffect);
        sound->SetMuteBGM(muteBGM);
    }
    std::string text = "Mute ";
    // The effect digit comes first: muted effects with audible music give "Mute 10".
    text.push_back(muteEffect ? '1' : '0');
    text.push_back(muteBGM ? '1' : '0');
    Note(std::move(text));
}

// The reference is to the live record, so later calls change it; copy it to keep a snapshot.
const std::vector<std::string>& History() {
    return Record();
}
void ClearHistory() {
    Record().clear();
}

}  // namespace RunSound
