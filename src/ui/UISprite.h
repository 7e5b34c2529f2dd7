#pragma once
#include <string>
#include <string_view>

#include "engine/Texture.h"
#include "ui/UIWidget.h"

namespace ui {

enum class SpriteShape { Rectangle, RoundedRectangle, Circle, Ring };

// A procedural shape (rectangle, rounded rectangle, circle, ring) or a texture, in the
// widget's colour, with an optional outline, soft shadow and vertical gradient, and a fill
// amount that shows part of it (horizontal, vertical or radial).
class UISprite : public UIWidget {
public:
    SpriteShape Shape() const { return shape_; }
    void SetShape(SpriteShape s) {
        shape_ = s;
        MarkChanged();
    }
    float CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float r) {
        cornerRadius_ = r;
        MarkChanged();
    }
    float RingThickness() const { return ringThickness_; }
    void SetRingThickness(float t) {
        ringThickness_ = t;
        MarkChanged();
    }

    // A texture replaces the shape: drawn stretched, or nine-sliced when a border is set.
    const engine::TexturePtr& GetTexture() const { return texture_; }
    void SetTexture(engine::TexturePtr texture) {
        texture_ = std::move(texture);
        MarkChanged();
    }
    // Takes the texture registered under this name (Resources); unknown names clear it.
    void SetSpriteName(std::string_view name);
    const std::string& SpriteName() const { return spriteName_; }
    // Nine-slice borders in texture pixels (left, bottom, right, top); zero for none.
    void SetBorder(float left, float bottom, float right, float top);
    // The part of the texture shown, in image UV (0,0 top-left .. 1,1 bottom-right).
    void SetUvRect(engine::Vector2 min, engine::Vector2 max) {
        uvMin_ = min;
        uvMax_ = max;
        MarkChanged();
    }

    FillDirection GetFillDirection() const { return fillDirection_; }
    void SetFillDirection(FillDirection d) {
        fillDirection_ = d;
        MarkChanged();
    }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool FillInvert() const { return fillInvert_; }
    void SetFillInvert(bool invert) {
        fillInvert_ = invert;
        MarkChanged();
    }

    void SetOutline(float width, engine::Color color) {
        outlineWidth_ = width;
        outlineColor_ = color;
        MarkChanged();
    }
    void SetShadow(engine::Vector2 offset, float blur, engine::Color color);
    void ClearShadow() {
        shadowColor_.a = 0;
        MarkChanged();
    }
    void SetGradient(engine::Color top, engine::Color bottom) {
        gradient_ = true;
        gradTop_ = top;
        gradBottom_ = bottom;
        MarkChanged();
    }
    void ClearGradient() {
        gradient_ = false;
        MarkChanged();
    }

    void Fill(UIDrawContext& context) override;

    // The local mesh as last built (tests).
    const UIMesh& LocalMesh() const { return mesh_; }
    // Rebuilds the local mesh for the given feather (local units) now.
    void BuildMesh(float feather);

private:
    void AddShape(UIMesh& mesh, const UIRect& r, float inset, engine::Color color,
                  float feather) const;

    SpriteShape shape_ = SpriteShape::RoundedRectangle;
    float cornerRadius_ = 24;
    float ringThickness_ = 12;
    engine::TexturePtr texture_;
    std::string spriteName_;
    float border_[4] = {0, 0, 0, 0};
    engine::Vector2 uvMin_{0, 0}, uvMax_{1, 1};
    FillDirection fillDirection_ = FillDirection::None;
    float fillAmount_ = 1;
    bool fillInvert_ = false;
    float outlineWidth_ = 0;
    engine::Color outlineColor_ = engine::Color::Black();
    engine::Vector2 shadowOffset_{0, -6};
    float shadowBlur_ = 12;
    engine::Color shadowColor_{0, 0, 0, 0};
    bool gradient_ = false;
    engine::Color gradTop_, gradBottom_;

    UIMesh mesh_;
    uint64_t builtVersion_ = 0;
    float builtFeather_ = -1;
    engine::Color builtColor_{-1, -1, -1, -1};
};

}  // namespace ui
