/*
 * Shows one character's preview and lock in the lobby list and switches its preview scene on and
 * off by position. Start binds the texture, finds the scene and measures the camera's volume once;
 * Update then tests the entry's position against that stored box. Ownership lives in the
 * preferences under OwnedKey, so UpdateUI must be called again after that value changes.
 */
#include "lobby/ListCharacter.h"

#include <array>

#include "data/DataManager.h"
#include "data/Util.h"
#include "engine/Camera.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "lobby/LobbyText.h"
#include "lobby/LobyNames.h"
#include "lobby/UIManagerLobby.h"
#include "ui/UITexture.h"

namespace {

engine::GameObject* DirectChild(engine::GameObject& o, std::string_view name) {
    engine::Transform* t = o.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

std::string ListCharacter::OwnedKey(ELobyCharacterType type) {
    return "Has" + std::string(ToString(type));
}

std::string ListCharacter::RenderTargetName(ELobyCharacterType type) {
    return "RenderTargetTexture/" + std::string(ToString(type)) + "SceneRenderTarget";
}

// Grows a box from the camera's position over eight corners, four viewport corners at two depths.
// The box is axis-aligned and so wider than the frustum near the camera: an entry slightly out of
// sight can still count as in view. Without a camera an empty default box comes back.
engine::Bounds ListCharacter::ViewVolume(const engine::GameObject* cameraObject) {
    auto* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    if (!camera) return {};
    engine::Vector3 position = camera->transform().Position();
    engine::Bounds box(position, {0, 0, 0});
    for (float depth : {camera->NearClipPlane(), camera->FarClipPlane()}) {
        for (auto [x, y] :
             std::array<std::pair<float, float>, 4>{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}) {
            engine::Vector3 offset = camera->ViewportToWorldPoint({x, y, depth}) - position;
            box.Encapsulate(position + offset);
        }
    }
    return box;
}

void ListCharacter::Start() {
    if (auto* view = DirectChild(gameObject(), "UITexture")) {
        auto texture = engine::Resources::GetTexture(RenderTargetName(lobyCharacterType));
        auto* widget = view->GetComponent<ui::UITexture>();
        // A missing or ordinary texture leaves the widget's own one in place.
        if (widget && texture && texture->IsRenderTexture()) widget->SetMainTexture(texture);
    }
    UpdateUI();
    if (auto* scenes = engine::World::Get().Find(loby_names::kPreviewScenes))
        MyRenderScene = engine::Ref<engine::GameObject>(
            Util::FindChild(scenes, loby_names::PreviewScene(ToString(lobyCharacterType))));
    UIManagerLobby* lobby = UIManagerLobby::Instance();
    CameraBounds = ViewVolume(lobby ? lobby->Find("Camera") : nullptr);
    isFirst = true;
}

void ListCharacter::Update() {
    UIManagerLobby* lobby = UIManagerLobby::Instance();
    bool blocked = lobby && lobby->BlockListCharacterUpdateRenderScene;
    if (!isFirst && !blocked) {
        if (engine::GameObject* scene = MyRenderScene.Get()) {
            bool inView = CameraBounds.Contains(transform().Position());
            // SetActive is called only on a change, not on every frame.
            if (scene->ActiveSelf() != inView) scene->SetActive(inView);
        }
    }
    // Cleared even when blocked, so only the first Update after Start is skipped.
    isFirst = false;
}

// Writes 0 for a character without a stored value, so the key exists from the first display on.
// For characters that are for sale the two route objects stay as they were built.
void ListCharacter::UpdateUI() {
    engine::GameObject* lock = DirectChild(gameObject(), loby_names::kEntryLock);
    if (!lock) return;
    std::string key = OwnedKey(lobyCharacterType);
    if (!engine::PlayerPrefs::HasKey(key)) Util::SetPrefsValueInt(key, 0);
    lock->SetActive(!HasCharacter());
    if (DataManager::IsNotForSaleCharacter(lobyCharacterType)) {
        if (auto* coin = Util::FindChild(lock, loby_names::kLockCoinRoute)) coin->SetActive(false);
        if (auto* other = Util::FindChild(lock, loby_names::kLockOtherRoute)) {
            other->SetActive(true);
            lobby_text::SetTerm(
                Util::FindChild(other, loby_names::kLockOtherRouteLabel),
                lobyCharacterType == ELobyCharacterType::Pig_02 ? "Achievement" : "Gacha");
        }
    }
}

// Only a stored 1 means owned; a missing key or another number counts as locked.
bool ListCharacter::HasCharacter() const {
    std::string key = OwnedKey(lobyCharacterType);
    return engine::PlayerPrefs::HasKey(key) && engine::PlayerPrefs::GetInt(key) == 1;
}
