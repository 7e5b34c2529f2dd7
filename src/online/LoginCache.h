#pragma once

// Local on/off settings kept in the preference store as integers ("BGM_Mute", "SFX_Mute",
// "EffectOff"): true when the stored integer is not 0, false when absent.
class LoginCache {
public:
    static LoginCache& Instance();

    bool BGM_Mute() const;
    void SetBGM_Mute(bool value);
    bool SFX_Mute() const;
    void SetSFX_Mute(bool value);
    bool EffectOff() const;
    void SetEffectOff(bool value);
};
