#pragma once
#include "engine/Behaviour.h"
#include "engine/GameObject.h"

// Receives animation events by name on an animated object: in the run on the character's
// model (whose parent carries the Player), in the lobby on the gacha and save/load marks. It
// lives with the lobby because it calls both the lobby controller and the run's player.
class AnimListener : public engine::Behaviour {
public:
    void DoDead();
    void FinishLand();
    void DoGacha();
    void FinishGacha();
    void EndOfRetryUIAnim() {}
    void FinishDataSaveLoad();

    bool HandleEvent(std::string_view name) override;
};
