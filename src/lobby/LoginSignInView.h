#pragma once
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace ui {
class UILabel;
}

// The login screen's sign-in line: "Signing in…", "Signed in as …" or "Not signed in" with the
// sign-in control beside it. It only reads the game-services manager; it changes nothing.
class LoginSignInView : public engine::Behaviour {
public:
    engine::Ref<ui::UILabel> StatusLabel;
    engine::Ref<engine::GameObject> SignInButton;

    enum class State { SigningIn, SignedIn, SignedOut };
    static State CurrentState();

    void Update() override;
};
