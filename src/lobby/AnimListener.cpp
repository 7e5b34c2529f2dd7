/*
 * Passes named animation events on to whoever must act on them: the Player on the parent object,
 * or the lobby controller. HandleEvent maps the name to a method, and each method looks its
 * receiver up at that moment, so the same component works in a scene where one of them does not
 * exist.
 */
#include "lobby/AnimListener.h"

#include "data/Util.h"
#include "engine/World.h"
#include "lobby/LobyNames.h"
#include "lobby/UIManagerLobby.h"
#include "run/Player.h"

namespace {
// The lobby controller's object; none outside the lobby.
engine::GameObject* LobbyObject() {
    UIManagerLobby* lobby = UIManagerLobby::Instance();
    return lobby ? &lobby->gameObject() : nullptr;
}
}  // namespace

void AnimListener::DoDead() {
    if (auto* parent = gameObject().Parent()) {
        if (auto* player = parent->GetComponent<Player>()) player->DoDead();
    }
}

void AnimListener::FinishLand() {
    if (auto* parent = gameObject().Parent()) {
        if (auto* player = parent->GetComponent<Player>()) player->FinishLand();
    }
}

void AnimListener::DoGacha() {
    // The draw was made when the view opened; its burst shows it.
    if (UIManagerLobby* lobby = UIManagerLobby::Instance()) lobby->RevealGacha();
    // The object hides itself just when the gacha view is found under the lobby; otherwise it
    // stays as it is.
    if (Util::FindChild(LobbyObject(), loby_names::kGachaView)) gameObject().SetActive(false);
}

void AnimListener::FinishGacha() {
    if (engine::World::Get().ActiveSceneName() == loby_names::kScene) {
        if (UIManagerLobby* lobby = UIManagerLobby::Instance()) lobby->FinishGacha();
    }
    // Outside the scene test on purpose of order: the object hides even when there is no lobby to
    // tell.
    gameObject().SetActive(false);
}

void AnimListener::FinishDataSaveLoad() {
    if (auto* success = Util::FindChild(LobbyObject(), loby_names::kSuccessMark))
        success->SetActive(false);
}

// True means that the name is known, not that a receiver was found: "DoDead" without a Player on
// the parent still returns true. EndOfRetryUIAnim does nothing, but its name counts as handled.
bool AnimListener::HandleEvent(std::string_view name) {
    if (name == "DoDead") {
        DoDead();
    } else if (name == "FinishLand") {
        FinishLand();
    } else if (name == "DoGacha") {
        DoGacha();
    } else if (name == "FinishGacha") {
        FinishGacha();
    } else if (name == "EndOfRetryUIAnim") {
        EndOfRetryUIAnim();
    } else if (name == "FinishDataSaveLoad") {
        FinishDataSaveLoad();
    } else {
        return false;
    }
    return true;
}
