#pragma once
#include <string_view>

#include "engine/Behaviour.h"

// The "Login" scene's controller: brings the game services up when the scene is made, signs in
// silently at start (not waited for), and enters the lobby on the start control. SignIn is the
// screen's explicit sign-in control for a player who is not signed in.
class LoginHelper : public engine::Behaviour {
public:
    void Awake() override;
    void Start() override;
    void StartGame();
    void SignIn();

    bool HandleEvent(std::string_view name) override;
};
