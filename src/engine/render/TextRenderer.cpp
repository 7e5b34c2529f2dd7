/*
 * Queues a copy of the object's text run at its projected position, scaled and turned by the
 * transform.
 */
#include "engine/render/TextRenderer.h"

#include <cmath>

#include "engine/Transform.h"

namespace engine {

void TextRenderer::Render(RenderContext& context) {
    if (run_.text.empty() || run_.color.a <= 0) return;
    // Scale and rotation are changed relative to the run's own, so working on run_ itself would
    // compound them at each render.
    TextRun r = run_;
    Vector2 anchor = context.worldToTarget(transform().Position());
    r.boxMin = anchor - r.boxSize * 0.5f;
    Vector3 s = transform().LossyScale();
    r.scale *= (std::fabs(s.x) + std::fabs(s.y)) * 0.5f;
    r.rotationDegrees -= transform().EulerAngles().z;  // target space has y down
    context.list.AddText(std::move(r));
}

}  // namespace engine
