#pragma once
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {

class GameObject;
class Transform;

// Something attached to a GameObject. The object owns its components; a component's name is
// its object's name.
class Component : public Object {
public:
    GameObject* GetGameObject() const { return gameObject_; }
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    const std::string& Name() const override;
    void SetName(std::string_view name) override;

    // Shortcuts to the owning object's component lookups.
    template <class T>
    T* GetComponent() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;
    GameObject* gameObject_ = nullptr;  // the owner; always outlives its components

    // Lifecycle bookkeeping, driven by the World.
    bool awakeCalled_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyPending_ = false;

    virtual bool IsBehaviour() const { return false; }
    virtual void InvokeAwake() {}
    virtual void InvokeOnEnable() {}
    virtual void InvokeOnDisable() {}
    virtual void InvokeOnDestroy() {}
    virtual bool IsEnabledFlag() const { return true; }
};

}  // namespace engine
