/*
 * Links the login screen's two click events to the scene loader and the game services.
 * Initialisation is in Awake and the automatic login in Start, so the services are set up before a
 * login is asked for.
 */
#include "lobby/LoginHelper.h"

#include "engine/World.h"
#include "lobby/LobyNames.h"
#include "lobby/LoginNames.h"
#include "online/GPGSMng.h"

void LoginHelper::Awake() {
    GPGSMng::GetInstance().InitializeGPGS();
}

void LoginHelper::Start() {
    GPGSMng::GetInstance().DoAutoLoginGPGS();
}

void LoginHelper::StartGame() {
    engine::World::Get().LoadScene(loby_names::kScene);
}

void LoginHelper::SignIn() {
    GPGSMng& services = GPGSMng::GetInstance();
    // A press during a sign-in is dropped.
    if (!services.IsSigningIn()) services.DoBtnLoginGPGS();
}

bool LoginHelper::HandleEvent(std::string_view name) {
    if (name == login_names::kStartGame) {
        StartGame();
    } else if (name == login_names::kSignIn) {
        SignIn();
    } else {
        return false;
    }
    return true;
}
