#pragma once
#include "engine/DrawList.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"

namespace engine::render_detail {

// Corners of a local-space rectangle of an object, projected into the camera's target in the
// order a DrawList quad wants them: top-left, top-right, bottom-right, bottom-left (local y up).
struct ProjectedQuad {
    Vector2 corners[4];
    Vector3 world[4];
};

inline ProjectedQuad ProjectLocalRect(const Transform& t, const RenderContext& ctx, float x0,
                                      float y0, float x1, float y1) {
    ProjectedQuad q;
    // The transform is affine: three points give the origin and the two axes of the plane.
    const Vector3 o = t.TransformPoint({0, 0, 0});
    const Vector3 ax = t.TransformPoint({1, 0, 0}) - o, ay = t.TransformPoint({0, 1, 0}) - o;
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y1, y1, y0, y0};
    for (int i = 0; i < 4; ++i) {
        q.world[i] = o + ax * xs[i] + ay * ys[i];
        q.corners[i] = ctx.worldToTarget(q.world[i]);
    }
    return q;
}

inline Bounds BoundsOf(const Vector3 (&world)[4]) {
    Bounds b(world[0], Vector3::Zero());
    for (int i = 1; i < 4; ++i) b.Encapsulate(world[i]);
    return b;
}

}  // namespace engine::render_detail
