#pragma once
#include "data/ELobyCharacterType.h"
#include "engine/Behaviour.h"

// A texture view that shows one character's live preview (its render texture).
class UITextureCharacter : public engine::Behaviour {
public:
    ELobyCharacterType LobyCharacterType() const { return lobyCharacterType; }
    void SetLobyCharacterType(ELobyCharacterType type) {
        lobyCharacterType = type;
        OnChanged();
    }

    ELobyCharacterType lobyCharacterType = ELobyCharacterType::Cat_01;

    void Start() override { OnChanged(); }
    void OnChanged();
};
