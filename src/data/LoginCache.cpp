/*
 * Keeps three on/off settings as integers in the preference store: getters go through Read,
 * setters through Write, and the class holds no copy of its own, so each getter call asks the
 * store again.
 */
#include "data/LoginCache.h"

#include "engine/PreferenceStore.h"

namespace {
bool Read(const char* key) {
    return engine::PlayerPrefs::GetInt(key, 0) != 0;
}
void Write(const char* key, bool value) {
    engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
}
}  // namespace

bool LoginCache::BGM_Mute() const {
    return Read("BGM_Mute");
}
void LoginCache::SetBGM_Mute(bool value) {
    Write("BGM_Mute", value);
}
bool LoginCache::SFX_Mute() const {
    return Read("SFX_Mute");
}
void LoginCache::SetSFX_Mute(bool value) {
    Write("SFX_Mute", value);
}
bool LoginCache::EffectOff() const {
    return Read("EffectOff");
}
void LoginCache::SetEffectOff(bool value) {
    Write("EffectOff", value);
}
