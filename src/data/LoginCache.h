#pragma once

#include "runtime/SingleTone.h"

// Local on/off settings kept in the preference store as integers ("BGM_Mute", "SFX_Mute",
// "EffectOff"): true when the stored integer is not 0, false when absent.
// The process-wide instance is Instance() (SingleTone).
class LoginCache : public Vesk::SingleTone<LoginCache> {
public:
    bool BGM_Mute() const;
    void SetBGM_Mute(bool value);
    bool SFX_Mute() const;
    void SetSFX_Mute(bool value);
    bool EffectOff() const;
    void SetEffectOff(bool value);
};
