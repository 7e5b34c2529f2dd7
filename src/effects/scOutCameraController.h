#pragma once
#include "effects/scOutCameraLinker.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

// On a UI object that an effect follows: links one effect copy to a stage.
class scOutCameraController : public engine::Behaviour {
public:
    engine::Ref<scOutCameraLinker> MyLinker;
    engine::Ref<engine::GameObject> MyOutCameraObject;

    // Puts the copy on the stage of lnker (or of the nearest linker on this object or above),
    // following this object.
    engine::GameObject* LinkWith(engine::GameObject* created, scOutCameraLinker* lnker = nullptr);
    template <class T>
    T* LinkWith(T* created, scOutCameraLinker* lnker = nullptr) {
        if (!created) return nullptr;
        LinkWith(&created->gameObject(), lnker);
        return created;
    }
    // Gives the linked copy back to the pool and forgets the link.
    void Clear();
    // The linked copy is still in this use (not destroyed, not parked in the pool).
    bool IsLinked() const;

private:
    int copyUse_ = 0;
};

namespace scOutCameraController_ExtensionMethods {
// The first controller in g's subtree, g included.
scOutCameraController* FindOutCameraControllerInChildren(engine::GameObject* g);
scOutCameraController* FindOutCameraControllerInChildren(engine::Component* g);
}  // namespace scOutCameraController_ExtensionMethods
