#pragma once
#include <string>
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/SingleInstance.h"

namespace Vesk {

// The registry of shared templates (made from the "Prefabs" template and kept across scene
// loads) and the copy operations the object pool uses. Templates are resource paths.
class scPrefabs : public engine::Behaviour {
public:
    // The out-of-camera stage template.
    std::string PrefabOutCameraStage;

    // Made on first use from "Prefabs"; nothing once the registry has been destroyed.
    static scPrefabs* Instance();
    static inline bool gameIsFinished = false;

    // A plain copy with no parent.
    static engine::GameObject* Create(std::string_view templatePath);
    template <class T>
    static T* Create(std::string_view templatePath) {
        engine::GameObject* o = Create(templatePath);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // A copy named exactly as the template, under parent (local zero, identity rotation, the
    // parent's layer), active, with the template's own local scale.
    static engine::GameObject* CreateChild(engine::GameObject* parent,
                                           std::string_view templatePath);
    static engine::GameObject* CreateChild(engine::Component* parent,
                                           std::string_view templatePath) {
        return CreateChild(parent ? parent->GetGameObject() : nullptr, templatePath);
    }
    template <class T>
    static T* CreateChild(engine::GameObject* parent, std::string_view templatePath) {
        engine::GameObject* o = CreateChild(parent, templatePath);
        return o ? o->GetComponent<T>() : nullptr;
    }

    void Awake() override;
    void OnDestroy() override;

    // Forgets that the registry was destroyed (tests run many worlds in one process).
    static void ResetProcessStateForTests() { gameIsFinished = false; }

private:
};

}  // namespace Vesk
