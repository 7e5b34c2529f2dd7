#pragma once
#include "engine/Behaviour.h"
#include "engine/Bounds.h"
#include "engine/Math.h"

namespace engine {

// An axis-aligned box in the object's space (centre and size before scaling) that the physics
// queries see while the collider is enabled on an active object.
class BoxCollider : public Behaviour {
public:
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 c) { center_ = c; }
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 s) { size_ = s; }
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

    // World box: the centre goes through the transform, the size is scaled by the lossy scale;
    // a rotated object gets the axis-aligned box around its rotated box.
    Bounds GetBounds() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    Vector3 center_;
    Vector3 size_ = Vector3::One();
    bool isTrigger_ = false;
    size_t registryIndex_ = 0;
    bool registered_ = false;
};

}  // namespace engine
