#pragma once
#include <functional>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"

// Receives animation events by name on an animated object: in the run on the character's
// model (whose parent carries the Player), in the lobby on the gacha and save/load marks.
class AnimListener : public engine::Behaviour {
public:
    // The lobby's part, installed by the lobby controller: its object and its gacha handlers.
    struct LobbyHooks {
        std::function<engine::GameObject*()> lobbyObject;
        std::function<void()> doGacha;
        std::function<void()> finishGacha;
    };
    static void SetLobbyHooks(LobbyHooks hooks);

    void DoDead();
    void FinishLand();
    void DoGacha();
    void FinishGacha();
    void EndOfRetryUIAnim() {}
    void FinishDataSaveLoad();

    bool HandleEvent(std::string_view name) override;
};
