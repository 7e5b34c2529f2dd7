/*
 * Answers ray and box queries by a linear scan over the registered colliders. Each query resolves
 * a handle, filters the collider through Accepts and then tests its current world box, so moved
 * objects need no update call. Rays go through IntersectRay, overlap tests through Bounds.
 * Registration order decides ties between equally distant hits, so changes to the registry must
 * preserve it.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"

namespace engine {

namespace {

// Enabled colliders in the order they were enabled. Handles, not pointers: a collider that
// vanished without its OnDisable (never expected) is simply skipped. Never freed: colliders
// disable themselves while the world tears down at exit, possibly after other statics are gone.
std::vector<Ref<BoxCollider>>& Registry() {
    static auto* colliders = new std::vector<Ref<BoxCollider>>();
    return *colliders;
}

}  // namespace

Transform* RaycastHit::GetTransform() const {
    // The handle is resolved on each call, and a collider that no longer exists gives null.
    BoxCollider* c = collider.Get();
    return c ? &c->transform() : nullptr;
}

void Physics::Register(BoxCollider& collider) {
    // A second call changes nothing, so a collider is never listed twice and keeps its place in
    // the order.
    if (collider.registered_) return;
    collider.registered_ = true;
    Registry().emplace_back(&collider);
}

void Physics::Unregister(BoxCollider& collider) {
    if (!collider.registered_) return;
    collider.registered_ = false;
    auto& list = Registry();
    InstanceId id = collider.GetInstanceID();
    auto it = std::find_if(list.begin(), list.end(), [id](const auto& r) { return r.Id() == id; });
    // Erasing shifts the later entries down instead of swapping in the last one, which keeps the
    // registration order that settles ties.
    if (it != list.end()) list.erase(it);
}

size_t Physics::ColliderCount() {
    return Registry().size();
}

bool Physics::Accepts(const BoxCollider& c, uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (!c.IsActiveAndEnabled()) return false;
    if (c.IsTrigger() && triggers == QueryTriggerInteraction::Ignore) return false;
    int layer = c.gameObject().Layer();
    // Shifting a 32-bit mask by a negative amount or by more than 31 is undefined, so such layers
    // match no mask. Layer 3 with mask 8 passes, as 8 >> 3 is 1.
    if (layer < 0 || layer > 31) return false;
    return (layerMask >> layer) & 1u;
}

// Intersects the ray with the box's three pairs of parallel faces: it is inside the box from the
// latest entry to the earliest exit. From the origin along (0.6, 0.8, 0), a box with x 2 to 4, y 1
// to 3 and z -1 to 1 gives 3.33 to 6.67 on x and 1.25 to 3.75 on y. The hit is at 3.33 through the
// min x face, with normal -x.
bool Physics::IntersectRay(const Bounds& box, Vector3 origin, Vector3 dir, float maxDistance,
                           float& distance, Vector3& normal) {
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {dir.x, dir.y, dir.z};
    const Vector3 lo = box.Min(), hi = box.Max();
    const float mn[3] = {lo.x, lo.y, lo.z};
    const float mx[3] = {hi.x, hi.y, hi.z};
    // A ray that starts inside a box does not hit that box.
    if (box.Contains(origin)) return false;
    float tEnter = -kInfinity, tExit = kInfinity;
    int enterAxis = -1;
    float enterSign = 0;
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to these faces never crosses them: it misses when it starts outside them,
        // otherwise this axis sets no limit. This also avoids dividing by zero.
        if (d[a] == 0.0f) {
            if (o[a] < mn[a] || o[a] > mx[a]) return false;
            continue;
        }
        float t0 = (mn[a] - o[a]) / d[a];
        float t1 = (mx[a] - o[a]) / d[a];
        float sign = -1;  // entering through the min face: the normal points along -axis
        // Moving towards negative values, the ray meets the max face first, so the normal points
        // along +axis.
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        // Strictly greater, so a ray entering exactly on an edge takes its normal from the earlier
        // axis.
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = a;
            enterSign = sign;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    // Rejects a ray without direction, a box behind the origin and one beyond maxDistance; a hit
    // at exactly maxDistance counts.
    if (enterAxis < 0 || tEnter < 0 || tEnter > maxDistance) return false;
    distance = tEnter;
    normal = Vector3::Zero();
    (enterAxis == 0 ? normal.x : enterAxis == 1 ? normal.y : normal.z) = enterSign;
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    Vector3 dir = direction.Normalized();
    // The negated comparison also turns away a NaN distance. The direction is normalised so that
    // distances along the ray are world units.
    if (dir == Vector3::Zero() || !(maxDistance >= 0)) return hits;
    for (const auto& ref : Registry()) {
        BoxCollider* c = ref.Get();
        if (!c || !Accepts(*c, layerMask, triggers)) continue;
        float distance = 0;
        Vector3 normal;
        if (IntersectRay(c->GetBounds(), origin, dir, maxDistance, distance, normal)) {
            hits.push_back({ref, origin + dir * distance, normal, distance});
        }
    }
    // Stable: equal distances keep registration order, so results never depend on the sort.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    Vector3 dir = direction.Normalized();
    if (dir == Vector3::Zero() || !(maxDistance >= 0)) return false;
    bool found = false;
    for (const auto& ref : Registry()) {
        BoxCollider* c = ref.Get();
        if (!c || !Accepts(*c, layerMask, triggers)) continue;
        float distance = 0;
        Vector3 normal;
        // Strictly nearer only: of two at the same distance the first registered wins, as in
        // RaycastAll's order.
        if (IntersectRay(c->GetBounds(), origin, dir, maxDistance, distance, normal) &&
            (!found || distance < hit.distance)) {
            hit = {ref, origin + dir * distance, normal, distance};
            found = true;
        }
    }
    return found;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<BoxCollider*> Physics::OverlapBox(const Bounds& box, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<BoxCollider*> out;
    for (const auto& ref : Registry()) {
        BoxCollider* c = ref.Get();
        // Compares axis-aligned world boxes, so a rotated collider counts with the larger box
        // around it. Results come in registration order.
        if (c && Accepts(*c, layerMask, triggers) && c->GetBounds().Intersects(box))
            out.push_back(c);
    }
    return out;
}

// Same test as OverlapBox, but it stops at the first match and builds no list.
bool Physics::CheckBox(const Bounds& box, uint32_t layerMask, QueryTriggerInteraction triggers) {
    for (const auto& ref : Registry()) {
        BoxCollider* c = ref.Get();
        if (c && Accepts(*c, layerMask, triggers) && c->GetBounds().Intersects(box)) return true;
    }
    return false;
}

}  // namespace engine
