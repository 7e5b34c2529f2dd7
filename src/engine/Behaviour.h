#pragma once
#include <functional>
#include <string_view>

#include "engine/Component.h"
#include "engine/Coroutine.h"

namespace engine {

// A component with the per-frame hooks. The World calls them in the fixed frame order:
// Awake/OnEnable once the object tree is built (inactive objects wait for their first
// activation), Start before the first Update, Update, engine coroutines, animators,
// LateUpdate, then deferred destroys. OnDisable/OnDestroy run on deactivation/destruction.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Engine coroutines run after Update; they stop when this behaviour is destroyed or its
    // object is deactivated. The body runs up to its first wait at once.
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    // Animation events and UI controls call handlers by name; a behaviour answers the names it
    // knows and returns false for others.
    virtual bool HandleEvent(std::string_view name) {
        (void)name;
        return false;
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The application lost or regained focus / went to the background.
    virtual void OnApplicationPause(bool paused) { (void)paused; }

protected:
    Behaviour();

private:
    friend class World;
    bool enabled_ = true;
    bool started_ = false;
    bool startQueued_ = false;
    size_t updateIndex_ = 0;  // slot in the World's update list

    bool IsBehaviour() const override { return true; }
    void InvokeAwake() override { Awake(); }
    void InvokeOnEnable() override { OnEnable(); }
    void InvokeOnDisable() override { OnDisable(); }
    void InvokeOnDestroy() override { OnDestroy(); }
    bool IsEnabledFlag() const override { return enabled_; }
};

}  // namespace engine
