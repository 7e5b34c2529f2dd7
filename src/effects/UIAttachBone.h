#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

// On a 3D object (a bone of the character): shows a copy of a UI template at the object's
// screen position.
class UIAttachBone : public engine::Behaviour {
public:
    std::string AttachedUIObj;  // UI template path
    engine::Ref<engine::GameObject> AttachedUIObjInstance;

    // Shows (placing it at once) or hides the copy.
    void ActiveAttachedUI(bool bSet);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Place();
};
