#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/Bounds.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class BoxCollider;
class Transform;

// Layer 2 is the "Ignore Raycast" layer: left out of queries unless a mask names it.
inline constexpr uint32_t kIgnoreRaycastLayer = 2;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

enum class QueryTriggerInteraction { Collide, Ignore };

struct RaycastHit {
    Ref<BoxCollider> collider;
    Vector3 point;
    Vector3 normal;
    float distance = 0;

    BoxCollider* Collider() const { return collider.Get(); }
    // The hit collider's transform; null when the collider no longer exists.
    Transform* GetTransform() const;
};

// Queries over the enabled box colliders on active objects of the loaded scenes. Colliders keep
// themselves in a registry (added on enable, removed on disable), so no query walks the scene.
// Pointers returned by the overlap queries are valid for the current frame only.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest collider along the ray within maxDistance. As usual for ray casts, a collider
    // that contains the origin is not hit (a probe from inside the player's own box sees past it).
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
        uint32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Colliders whose world box overlaps or touches box, in registration order.
    static std::vector<BoxCollider*> OverlapBox(
        const Bounds& box, uint32_t layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool CheckBox(const Bounds& box, uint32_t layerMask = kAllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Number of registered colliders (tests and diagnostics).
    static size_t ColliderCount();

    // Distance along a unit direction at which the ray enters box, if it does within maxDistance
    // and the origin is outside; the entry face normal goes to normal.
    static bool IntersectRay(const Bounds& box, Vector3 origin, Vector3 unitDirection,
                             float maxDistance, float& distance, Vector3& normal);

private:
    friend class BoxCollider;
    static void Register(BoxCollider& collider);
    static void Unregister(BoxCollider& collider);
    static bool Accepts(const BoxCollider& collider, uint32_t layerMask,
                        QueryTriggerInteraction triggers);
};

}  // namespace engine
