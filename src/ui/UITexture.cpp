/*
 * Emits a single textured quad, rebuilt on every Fill, so a new texture or UV range shows without
 * being marked as a change. For a render texture, the quad and its UVs are cut by the same
 * fractions, which keeps the picture in place and at the same scale.
 */
#include "ui/UITexture.h"

namespace ui {

void UITexture::MakePixelPerfect() {
    if (texture_) SetSize(float(texture_->Width()), float(texture_->Height()));
}

void UITexture::Fill(UIDrawContext& context) {
    if (!texture_) return;
    UIRect rect = LocalRect();
    engine::Vector2 uv0 = uvMin_, uv1 = uvMax_;
    // The type check makes the cast below valid, and the size checks keep the divisions from
    // hitting zero.
    if (texture_->IsRenderTexture() && texture_->Width() > 0 && texture_->Height() > 0) {
        const engine::PixelRect& d =
            static_cast<const engine::RenderTexture&>(*texture_).DrawnRect();
        if (d.Empty()) return;
        // The drawn part as fractions of the texture (y down); the widget shows the texture
        // through its UV range with uvMin at the top-left corner.
        const float fx0 = float(d.x0) / float(texture_->Width());
        const float fx1 = float(d.x1) / float(texture_->Width());
        const float fy0 = float(d.y0) / float(texture_->Height());
        const float fy1 = float(d.y1) / float(texture_->Height());
        auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
        const UIRect full = rect;
        // Widget y runs up while texture y runs down, so the lerp starts at y1. On a widget
        // spanning -100..100, drawn fractions 0.25..0.5 cover y from 50 down to 0.
        rect = {lerp(full.x0, full.x1, fx0), lerp(full.y1, full.y0, fy1),
                lerp(full.x0, full.x1, fx1), lerp(full.y1, full.y0, fy0)};
        uv0 = {lerp(uvMin_.x, uvMax_.x, fx0), lerp(uvMin_.y, uvMax_.y, fy0)};
        uv1 = {lerp(uvMin_.x, uvMax_.x, fx1), lerp(uvMin_.y, uvMax_.y, fy1)};
    }
    mesh_.Clear();
    geometry::AddQuad(mesh_, rect, uv0, uv1, GetColor().WithAlpha(1));
    context.EmitMesh(mesh_, texture_, additive_);
}

}  // namespace ui
