#pragma once
#include <string>

#include "data/ELobyCharacterType.h"
#include "engine/Behaviour.h"
#include "engine/Bounds.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

// One entry of the lobby's character list (made from "UIPrefab/List_Character"): the name, the
// live preview texture, the selection arrow and the lock. It keeps its character's preview
// scene active only while the entry lies inside the lobby camera's view volume.
class ListCharacter : public engine::Behaviour {
public:
    ELobyCharacterType LobyCharacterType() const { return lobyCharacterType; }
    void SetLobyCharacterType(ELobyCharacterType type) { lobyCharacterType = type; }

    ELobyCharacterType lobyCharacterType = ELobyCharacterType::Cat_01;
    engine::Ref<engine::GameObject> MyRenderScene;
    engine::Bounds CameraBounds;
    bool isFirst = true;

    void Start() override;
    void Update() override;
    // Ownership display: the lock and its route.
    void UpdateUI();
    bool HasCharacter() const;

    // "Has" + type name.
    static std::string OwnedKey(ELobyCharacterType type);
    // The render texture resource of a character's preview.
    static std::string RenderTargetName(ELobyCharacterType type);
    // The lobby camera's view volume: a box around its frustum corners at the near and far
    // planes (full viewport) and its own position.
    static engine::Bounds ViewVolume(const engine::GameObject* cameraObject);
};
