/*
 * Asks at each update whether the cloud can be used and shows either the save and load pair or the
 * sign-in control, touching an object only when its state has to change.
 */
#include "lobby/LobbyCloudButtons.h"

#include "lobby/UIManagerLobby.h"

namespace {
void ShowIfChanged(engine::GameObject* o, bool on) {
    if (o && o->ActiveSelf() != on) o->SetActive(on);
}
}  // namespace

void LobbyCloudButtons::Update() {
    bool signedIn = UIManagerLobby::CanUseCloud();
    ShowIfChanged(SaveLoadPair.Get(), signedIn);
    ShowIfChanged(SignInButton.Get(), !signedIn);
}
