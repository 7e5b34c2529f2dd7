/*
 * Builds a sprite's triangles in local space, keeps them, and emits the kept mesh on each Fill.
 * BuildMesh takes either the texture path or the shape path, then cuts the result to the fill
 * amount. Setters store a value and call MarkChanged; Fill compares the version, feather and
 * colour with those of the last build. Shadow, outline and gradient belong to the shape path and
 * do nothing for a texture.
 */
#include "ui/UISprite.h"

#include <cmath>

#include "engine/Resources.h"

namespace ui {

using engine::Color;

void UISprite::SetSpriteName(std::string_view name) {
    spriteName_ = name;
    texture_ = engine::Resources::GetTexture(name);
    MarkChanged();
}

void UISprite::SetBorder(float left, float bottom, float right, float top) {
    border_[0] = left;
    border_[1] = bottom;
    border_[2] = right;
    border_[3] = top;
    MarkChanged();
}

void UISprite::SetFillAmount(float amount) {
    amount = engine::Mathf::Clamp01(amount);
    // Compared after clamping, so setting 1.5 on a full sprite marks no change.
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    MarkChanged();
}

void UISprite::SetShadow(engine::Vector2 offset, float blur, Color color) {
    shadowOffset_ = offset;
    shadowBlur_ = blur;
    shadowColor_ = color;
    MarkChanged();
}

void UISprite::AddShape(UIMesh& mesh, const UIRect& base, float inset, Color color,
                        float feather) const {
    UIRect r = base.Expanded(-inset);
    switch (shape_) {
        case SpriteShape::Rectangle:
            geometry::AddRect(mesh, r, color, feather);
            break;
        case SpriteShape::RoundedRectangle:
            // The radius shrinks with the inset so the outline stays equally wide around corners:
            // radius 24 with inset 4 gives 20. It stops at 0 for insets larger than the radius.
            geometry::AddRoundedRect(mesh, r, std::max(cornerRadius_ - inset, 0.0f), color,
                                     feather);
            break;
        case SpriteShape::Circle:
            geometry::AddEllipse(mesh, r, color, feather);
            break;
        case SpriteShape::Ring:
            // The inset eats into both the outer and the inner edge, hence twice: thickness 12
            // with inset 2 leaves 8.
            geometry::AddRing(mesh, r, ringThickness_ - 2 * inset, color, feather);
            break;
    }
}

void UISprite::BuildMesh(float feather) {
    mesh_.Clear();
    UIRect r = LocalRect();
    Color color = GetColor().WithAlpha(1);  // alpha is applied when drawing
    if (texture_) {
        bool sliced = border_[0] > 0 || border_[1] > 0 || border_[2] > 0 || border_[3] > 0;
        if (sliced) {
            float tw = float(std::max(texture_->Width(), 1)),
                  th = float(std::max(texture_->Height(), 1));
            // Borders as fractions of the texture: 16 pixels of a 64 pixel width become 0.25.
            const float uv[4] = {border_[0] / tw, border_[1] / th, border_[2] / tw,
                                 border_[3] / th};
            geometry::AddSliced(mesh_, r, border_, uv, color);
        } else {
            geometry::AddQuad(mesh_, r, uvMin_, uvMax_, color);
        }
    } else {
        if (shadowColor_.a > 0) {
            UIMesh shadow;
            // The blur is never narrower than the feather, so the shadow's edge is at least as
            // soft as the body's.
            AddShape(shadow, r.Offset(shadowOffset_), 0, shadowColor_,
                     std::max(shadowBlur_, feather));
            geometry::Append(mesh_, shadow);
        }
        UIMesh body;
        if (outlineWidth_ > 0 && shape_ != SpriteShape::Ring) {
            // The outline is the full shape in the outline colour with a smaller body laid over
            // it, so the order of the two matters.
            AddShape(body, r, 0, outlineColor_, feather);
            UIMesh inner;
            AddShape(inner, r, outlineWidth_, color, feather);
            // Applied before the append, so that it recolours the body and not the outline. It
            // spans the full rectangle, not the inset one.
            if (gradient_) geometry::ApplyVerticalGradient(inner, r, gradTop_, gradBottom_);
            geometry::Append(body, inner);
        } else {
            AddShape(body, r, 0, color, feather);
            if (gradient_) geometry::ApplyVerticalGradient(body, r, gradTop_, gradBottom_);
        }
        geometry::Append(mesh_, body);
    }
    // Runs once all layers are joined, so shadow and outline are cut along with the body.
    geometry::ApplyFill(mesh_, r, fillDirection_, fillAmount_, fillInvert_);
    geometry::RemoveDegenerate(mesh_);
    builtVersion_ = Version();
    builtFeather_ = feather;
    // Alpha is left out, so a fade alone does not fail the colour comparison in Fill.
    builtColor_ = GetColor().WithAlpha(1);
}

void UISprite::Fill(UIDrawContext& context) {
    // A mesh built for feather 1 serves from 0.9 to 1.1. The initial builtFeather_ of -1 makes the
    // tolerance negative, which forces the first build.
    float feather = context.Feather();
    // Rebuilt only when something that shapes the mesh changed (size, look, fill, colour or
    // the on-screen scale), so a static sprite costs a transform per vertex and nothing more.
    if (builtVersion_ != Version() || std::fabs(builtFeather_ - feather) > builtFeather_ * 0.1f ||
        !(builtColor_ == GetColor().WithAlpha(1))) {
        BuildMesh(feather);
    }
    context.EmitMesh(mesh_, texture_);
}

}  // namespace ui
