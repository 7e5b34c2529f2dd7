/*
 * Builds the kit's basic shapes on one private helper, Sprite, which makes an object under the
 * parent and gives it a sized, shaped and coloured sprite. Rounded adds the corner radius and the
 * optional shadow, and Panel and Pill are Rounded with preset arguments. Disc and Shade go to
 * Sprite directly.
 */
#include "content/kit/Panel.h"

#include "content/kit/Node.h"
#include "ui/UIRoot.h"

namespace content::kit {

using engine::Color;
using engine::GameObject;

namespace {
ui::UISprite* Sprite(std::string_view name, GameObject* parent, float x, float y, float w, float h,
                     Color color, ui::SpriteShape shape) {
    auto* s = Node(name, parent, x, y)->AddComponent<ui::UISprite>();
    s->SetSize(w, h);
    s->SetShape(shape);
    s->SetColor(color);
    return s;
}
}  // namespace

ui::UISprite* Rounded(std::string_view name, GameObject* parent, float x, float y, float w, float h,
                      Color color, float radius, bool shadow) {
    ui::UISprite* s = Sprite(name, parent, x, y, w, h, color, ui::SpriteShape::RoundedRectangle);
    s->SetCornerRadius(radius);
    if (shadow) s->SetShadow({0, -6}, 16, look::kPanelShadow);
    return s;
}

ui::UISprite* Disc(std::string_view name, GameObject* parent, float x, float y, float size,
                   Color color) {
    return Sprite(name, parent, x, y, size, size, color, ui::SpriteShape::Circle);
}

ui::UISprite* Panel(std::string_view name, GameObject* parent, float x, float y, float w, float h) {
    return Rounded(name, parent, x, y, w, h, look::kWindow, look::kPanelRadius, true);
}

ui::UISprite* Shade(std::string_view name, GameObject* parent, float alpha) {
    // Four pixels larger than the UI root each way, so it overlaps every screen edge by 2. It sits
    // at its parent's origin, so that origin has to be the screen's centre.
    ui::UISprite* s = Sprite(name, parent, 0, 0, ui::UIRoot::kWidth + 4, ui::UIRoot::kHeight + 4,
                             look::kShade.WithAlpha(alpha), ui::SpriteShape::Rectangle);
    s->SetRaycastTarget(true);
    return s;
}

ui::UISprite* Pill(std::string_view name, GameObject* parent, float x, float y, float w, float h,
                   Color color) {
    // Half the height as radius makes the ends half circles: h = 40 gives 20.
    return Rounded(name, parent, x, y, w, h, color, h * 0.5f, false);
}

}  // namespace content::kit
