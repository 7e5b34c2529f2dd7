#include "lobby/AnimListener.h"

#include "data/Util.h"
#include "engine/World.h"
#include "run/Player.h"

namespace {
AnimListener::LobbyHooks& Hooks() {
    static AnimListener::LobbyHooks hooks;
    return hooks;
}
engine::GameObject* LobbyObject() {
    return Hooks().lobbyObject ? Hooks().lobbyObject() : nullptr;
}
}  // namespace

void AnimListener::SetLobbyHooks(LobbyHooks hooks) {
    Hooks() = std::move(hooks);
}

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
    if (Hooks().doGacha) Hooks().doGacha();
    if (Util::FindChild(LobbyObject(), "Ingame_Ghatcha")) gameObject().SetActive(false);
}

void AnimListener::FinishGacha() {
    if (engine::World::Get().ActiveSceneName() == "Loby" && Hooks().finishGacha)
        Hooks().finishGacha();
    gameObject().SetActive(false);
}

void AnimListener::FinishDataSaveLoad() {
    if (auto* success = Util::FindChild(LobbyObject(), "Success")) success->SetActive(false);
}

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
