/*
 * Turns a sprite's size, pivot and transform into one quad for the draw list. Bounds and drawing
 * both start from the same local rectangle, so they agree on size and pivot.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/QuadGeometry.h"

namespace engine {

Vector2 SpriteRenderer::Size() const {
    // One non-zero component is enough to override the texture's size: (2, 0) stays (2, 0) and
    // draws nothing. With a zero size, a 200 x 50 texture gives 2 x 0.5 units.
    if (size_.x != 0 || size_.y != 0 || !texture_) return size_;
    return {texture_->Width() / kPixelsPerUnit, texture_->Height() / kPixelsPerUnit};
}

void SpriteRenderer::LocalRect(float& x0, float& y0, float& x1, float& y1) const {
    Vector2 s = Size();
    x0 = -pivot_.x * s.x;
    x1 = x0 + s.x;
    y0 = -pivot_.y * s.y;
    y1 = y0 + s.y;
}

Bounds SpriteRenderer::GetBounds() const {
    float x0, y0, x1, y1;
    LocalRect(x0, y0, x1, y1);
    const Transform& t = transform();
    const Vector3 w[4] = {t.TransformPoint({x0, y0, 0}), t.TransformPoint({x1, y0, 0}),
                          t.TransformPoint({x1, y1, 0}), t.TransformPoint({x0, y1, 0})};
    return render_detail::BoundsOf(w);
}

void SpriteRenderer::Render(RenderContext& context) {
    if (color_.a <= 0) return;
    float x0, y0, x1, y1;
    LocalRect(x0, y0, x1, y1);
    if (x0 == x1 || y0 == y1) return;
    auto q = render_detail::ProjectLocalRect(transform(), context, x0, y0, x1, y1);
    float u0 = uvMin_.x, u1 = uvMax_.x, v0 = uvMin_.y, v1 = uvMax_.y;
    // Flipping swaps texture coordinates and leaves the corners alone, so pivot and bounds do not
    // change.
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(v0, v1);
    const Vector2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    DrawCommand& c = context.list.AddQuad(texture_, q.corners, color_, uv);
    c.additive = additive_;
}

}  // namespace engine
