/*
 * Passes the login screen's scene callbacks and named control events on to the shared
 * game-services manager, or loads the lobby scene.
 */
#include "lobby/LoginHelper.h"

#include "engine/World.h"
#include "online/GPGSMng.h"

void LoginHelper::Awake() {
    GPGSMng::GetInstance().InitializeGPGS();
}

void LoginHelper::Start() {
    GPGSMng::GetInstance().DoAutoLoginGPGS();
}

void LoginHelper::StartGame() {
    engine::World::Get().LoadScene("Loby");
}

void LoginHelper::SignIn() {
    GPGSMng& services = GPGSMng::GetInstance();
    // A press while a sign-in is already running is dropped, so requests do not overlap.
    if (!services.IsSigningIn()) services.DoBtnLoginGPGS();
}

bool LoginHelper::HandleEvent(std::string_view name) {
    if (name == "StartGame") {
        StartGame();
    } else if (name == "SignIn") {
        SignIn();
    } else {
        return false;
    }
    return true;
}
