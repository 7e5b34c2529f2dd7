/*
 * Computes a collider's axis-aligned world box afresh on each call, and enters or removes the
 * collider in the Physics registry as it is enabled or disabled.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"

namespace engine {

Bounds BoxCollider::GetBounds() const {
    const Transform& t = transform();
    Vector3 centre = t.TransformPoint(center_);
    Vector3 scaled = Vector3::Scale(size_, t.LossyScale());
    // A mirrored object has negative scale; the absolute value keeps the half sizes non-negative.
    Vector3 half{std::fabs(scaled.x) * 0.5f, std::fabs(scaled.y) * 0.5f,
                 std::fabs(scaled.z) * 0.5f};
    Quaternion q = t.Rotation();
    if (q == Quaternion::Identity()) return Bounds(centre, half * 2.0f);
    // Extent of a rotated box along each world axis: sum of |axis component| * half size.
    Vector3 ax = q * Vector3::Right(), ay = q * Vector3::Up(), az = q * Vector3::Forward();
    // Half sizes of 1 turned 45 degrees about z give 0.707 + 0.707 = 1.414 along x and y, while z
    // stays 1.
    Vector3 e{std::fabs(ax.x) * half.x + std::fabs(ay.x) * half.y + std::fabs(az.x) * half.z,
              std::fabs(ax.y) * half.x + std::fabs(ay.y) * half.y + std::fabs(az.y) * half.z,
              std::fabs(ax.z) * half.x + std::fabs(ay.z) * half.y + std::fabs(az.z) * half.z};
    return Bounds(centre, e * 2.0f);
}

void BoxCollider::OnEnable() {
    Physics::Register(*this);
}

void BoxCollider::OnDisable() {
    Physics::Unregister(*this);
}

}  // namespace engine
