#pragma once
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

// The lobby's cloud controls: the save and load pair while an account is signed in, a sign-in
// control in their place while none is. While the lobby holds every click (a request under
// way) they are shown dimmed, as they cannot be pressed.
class LobbyCloudButtons : public engine::Behaviour {
public:
    static constexpr float kHeldAlpha = 0.45f;

    engine::Ref<engine::GameObject> SaveLoadPair;
    engine::Ref<engine::GameObject> SignInButton;

    void Update() override;

private:
    void Dim(engine::GameObject* group, bool held);
    bool dimmed_ = false;
};
