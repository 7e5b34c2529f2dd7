#pragma once
#include <functional>

#include "engine/Behaviour.h"
#include "engine/Bounds.h"
#include "engine/DrawList.h"
#include "engine/Transform.h"

namespace engine {

class Camera;

// What a camera hands to each renderer it draws: the list to fill and the mapping from world
// space to the camera's target pixels.
struct RenderContext {
    DrawList& list;
    const Camera& camera;
    Vector2 targetSize;
    // World point -> target pixels (origin top-left, y down).
    std::function<Vector2(Vector3)> worldToTarget;
    // World units -> target pixels at the camera's scale (orthographic; perspective at z 0).
    float pixelsPerUnit = 1;
};

// Base of everything drawn by a camera. Enabled renderers on active objects are drawn by every
// camera whose culling mask contains their object's layer, in sorting order, then far to near.
class Renderer : public Behaviour {
public:
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // World-space box of what this renderer draws.
    virtual Bounds GetBounds() const { return Bounds(transform().Position(), Vector3::Zero()); }
    virtual void Render(RenderContext& context) = 0;

private:
    int sortingOrder_ = 0;
};

}  // namespace engine
