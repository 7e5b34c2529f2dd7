/*
 * Converts points between world, viewport and target pixels for both projections. Screen
 * conversions go through the viewport ones, so the projection maths sits in that pair and must
 * stay matched in both directions.
 */
#include "engine/Camera.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

Vector2 Camera::TargetSize() const {
    if (target_) return {float(target_->Width()), float(target_->Height())};
    return {kReferenceWidth, kReferenceHeight};
}

float Camera::PixelsPerUnit() const {
    Vector2 size = TargetSize();
    if (orthographic_) return size.y / (2.0f * orthographicSize_);
    // Measures to the plane z = 0: a camera at z -10 with 60 degrees sees a half height of about
    // 5.77, so 1280 pixels give about 111 per unit.
    float distance = std::fabs(transform().Position().z);
    float halfHeight = distance * std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    return halfHeight > 0 ? size.y / (2.0f * halfHeight) : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 local = transform().Rotation().Inverse() * (world - transform().Position());
    // The lower limit on depth keeps points at or behind the camera from dividing by zero or
    // flipping sides.
    float halfH = orthographic_ ? orthographicSize_
                                : std::max(local.z, 1e-4f) * std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    float halfW = halfH * Aspect();
    return {0.5f + local.x / (2 * halfW), 0.5f + local.y / (2 * halfH), local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    // In perspective z sets the visible size, so a z of 0 returns the camera's own position.
    float halfH = orthographic_ ? orthographicSize_ : v.z * std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    float halfW = halfH * Aspect();
    Vector3 local{(v.x - 0.5f) * 2 * halfW, (v.y - 0.5f) * 2 * halfH, v.z};
    return transform().Position() + transform().Rotation() * local;
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    Vector2 size = TargetSize();
    return {v.x * size.x, (1 - v.y) * size.y};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector2 size = TargetSize();
    return ViewportToWorldPoint({screen.x / size.x, 1 - screen.y / size.y, screen.z});
}

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* c : World::Get().FindObjectsOfType<Camera>()) {
        if (!c->IsActiveAndEnabled()) continue;
        // A tagged camera wins wherever it stands in the list; otherwise the first enabled one is
        // used, or null.
        if (c->gameObject().Tag() == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

}  // namespace engine
