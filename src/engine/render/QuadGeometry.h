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

inline ProjectedQuad ProjectLocalRect(const Transform& t, const RenderContext& ctx, float x0, float y0,
                                      float x1, float y1) {
    ProjectedQuad q;
    const Vector3 local[4] = {{x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}};
    for (int i = 0; i < 4; ++i) {
        q.world[i] = t.TransformPoint(local[i]);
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
