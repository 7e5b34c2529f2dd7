#pragma once
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

// The lobby's cloud controls: the save and load pair while an account is signed in, a sign-in
// control in their place while none is.
class LobbyCloudButtons : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> SaveLoadPair;
    engine::Ref<engine::GameObject> SignInButton;

    void Update() override;
};
