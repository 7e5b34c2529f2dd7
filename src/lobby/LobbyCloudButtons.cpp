/*
 * Polls the lobby every frame and matches both control groups to it: CanUseCloud() picks the group
 * that is active, and UICamera::LockClickEvent sets the alpha of the buttons in both.
 */
#include "lobby/LobbyCloudButtons.h"

#include "lobby/UIManagerLobby.h"
#include "ui/UIButton.h"
#include "ui/UICamera.h"
#include "ui/UIWidget.h"

namespace {
void ShowIfChanged(engine::GameObject* o, bool on) {
    if (o && o->ActiveSelf() != on) o->SetActive(on);
}
}  // namespace

void LobbyCloudButtons::Update() {
    bool signedIn = UIManagerLobby::CanUseCloud();
    ShowIfChanged(SaveLoadPair.Get(), signedIn);
    ShowIfChanged(SignInButton.Get(), !signedIn);
    bool held = ui::UICamera::LockClickEvent;
    // The alphas are rewritten only when the hold starts or ends. Both groups are done then,
    // whichever is showing.
    if (held == dimmed_) return;
    dimmed_ = held;
    Dim(SaveLoadPair.Get(), held);
    Dim(SignInButton.Get(), held);
}

void LobbyCloudButtons::Dim(engine::GameObject* group, bool held) {
    if (!group) return;
    // A button's body carries its caption's alpha too.
    for (auto* button : group->GetComponentsInChildren<ui::UIButton>(true)) {
        if (auto* body = button->GetComponent<ui::UIWidget>())
            body->SetAlpha(held ? kHeldAlpha : 1);
    }
}
