/*
 * Builds the small UI pieces of the game-services screens as children of a given parent and
 * returns each new widget or object, so the caller can go on adjusting it. Every builder starts
 * from Node, which places an empty object; Rounded puts a sprite on it, the panel and both kinds
 * of button start from Rounded, and Term is a Label whose text comes from a localisation key.
 * Depths settle what draws on top: shade 0, panel 1, button bodies 3, plain text 5, button
 * captions and icons 6. The one shared state is the engine's texture cache, which Icon fills.
 */
#include "content/gameservices/GameServicesKit.h"

#include <memory>

#include "engine/Resources.h"
#include "engine/Texture.h"
#include "ui/EventDelegate.h"
#include "ui/UIButton.h"
#include "ui/UILocalize.h"
#include "ui/UIRoot.h"
#include "ui/UIStyle.h"

namespace content::gameservices::kit {

using engine::Color;
using engine::GameObject;

GameObject* Node(std::string_view name, GameObject* parent, float x, float y) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition({x, y, 0});
    return o;
}

ui::UISprite* Rounded(std::string_view name, GameObject* parent, float x, float y, float w, float h,
                      Color color, float radius, int depth) {
    auto* s = Node(name, parent, x, y)->AddComponent<ui::UISprite>();
    s->SetSize(w, h);
    s->SetShape(ui::SpriteShape::RoundedRectangle);
    s->SetCornerRadius(radius);
    s->SetColor(color);
    s->SetDepth(depth);
    return s;
}

ui::UISprite* Panel(std::string_view name, GameObject* parent, float x, float y, float w, float h) {
    ui::UISprite* s =
        Rounded(name, parent, x, y, w, h, ui::style::kPanel, ui::style::kPanelRadius, 1);
    s->SetShadow({0, -8}, 24, ui::style::kPanelShadow);
    return s;
}

ui::UISprite* Blocker(std::string_view name, GameObject* parent) {
    auto* s = Node(name, parent)->AddComponent<ui::UISprite>();
    // The extra 4 units let the shade reach 2 units past each nominal screen edge when its parent
    // is centred.
    s->SetSize(ui::UIRoot::kWidth + 4, ui::UIRoot::kHeight + 4);
    s->SetShape(ui::SpriteShape::Rectangle);
    s->SetColor(Color(0.10f, 0.11f, 0.22f, 0.55f));
    s->SetRaycastTarget(true);
    s->SetDepth(0);
    return s;
}

ui::UILabel* Label(std::string_view name, GameObject* parent, float x, float y,
                   std::string_view text, float size, Color color, ui::Pivot pivot, bool bold) {
    auto* l = Node(name, parent, x, y)->AddComponent<ui::UILabel>();
    l->SetPivot(pivot);
    l->SetFontSize(size);
    l->SetBold(bold);
    l->SetColor(color);
    l->SetText(text);
    l->SetDepth(5);
    return l;
}

ui::UILabel* Term(std::string_view name, GameObject* parent, float x, float y, std::string_view key,
                  float size, Color color, ui::Pivot pivot, bool bold) {
    // The label starts empty because UILocalize supplies the text from the key.
    ui::UILabel* l = Label(name, parent, x, y, "", size, color, pivot, bold);
    l->gameObject().AddComponent<ui::UILocalize>()->SetKey(key);
    return l;
}

ui::UITexture* Icon(std::string_view name, GameObject* parent, float x, float y, float size,
                    content::art::Icon icon, int depth) {
    // Drawn once per process at a size that stays crisp on the largest use.
    std::string key = std::string("gameservices/icon/") + content::art::IconName(icon);
    // The key holds the icon's name but no size, so every use shares one texture drawn at 128 and
    // SetSize scales it.
    engine::TexturePtr texture = engine::Resources::GetTexture(key);
    if (!texture) {
        texture = std::make_shared<engine::Texture>(key, content::art::DrawIcon(icon, 128));
        // Stored under the same key it is looked up with; otherwise each call would draw the icon
        // again.
        engine::Resources::AddTexture(key, texture);
    }
    auto* t = Node(name, parent, x, y)->AddComponent<ui::UITexture>();
    t->SetMainTexture(texture);
    t->SetSize(size, size);
    t->SetDepth(depth);
    return t;
}

GameObject* Button(std::string_view name, GameObject* parent, float x, float y, float w, float h,
                   bool primary, std::string_view captionKey, std::function<void()> click) {
    Color base = primary ? ui::style::kPrimary : ui::style::kSecondary;
    ui::UISprite* body = Rounded(name, parent, x, y, w, h, base, ui::style::kButtonRadius, 3);
    // The first gradient colour lies 18 % of the way to white: a channel of 0.5 becomes 0.5 + 0.18
    // * 0.5 = 0.59.
    body->SetGradient(Color::Lerp(base, Color::White(), 0.18f), base);
    body->SetShadow({0, -4}, 10, Color(0.1f, 0.1f, 0.2f, 0.25f));
    GameObject* o = &body->gameObject();
    auto* button = o->AddComponent<ui::UIButton>();
    // The button's colour is already in the gradient, so the default here is white. RoundButton
    // has no gradient and passes its fill colour instead.
    button->SetDefaultColor(Color::White());
    button->SetPressedScale(0.95f);
    // An empty click adds no handler; the button is still built, and the caller can add one to
    // onClick.
    if (click) button->onClick.push_back(ui::EventDelegate::Bind(o, std::move(click)));
    ui::UILabel* caption = Term("Label", o, 0, 2, captionKey, ui::style::kBodySize,
                                ui::style::kTextLight, ui::Pivot::Center, true);
    caption->SetEffect(ui::LabelEffect::Shadow, Color(0, 0, 0, 0.22f), {0, -3});
    // Label gave the caption depth 5; 6 matches the icon of a round button.
    caption->SetDepth(6);
    return o;
}

GameObject* RoundButton(std::string_view name, GameObject* parent, float x, float y, float size,
                        content::art::Icon icon, std::function<void()> click) {
    ui::UISprite* body =
        Rounded(name, parent, x, y, size, size, ui::style::kSecondary, size * 0.5f, 3);
    // Replaces the rounded rectangle that Rounded has just set; a radius of half the size
    // describes the same circle.
    body->SetShape(ui::SpriteShape::Circle);
    body->SetShadow({0, -3}, 8, Color(0.1f, 0.1f, 0.2f, 0.25f));
    GameObject* o = &body->gameObject();
    auto* button = o->AddComponent<ui::UIButton>();
    button->SetDefaultColor(ui::style::kSecondary);
    button->SetPressedScale(0.92f);
    if (click) button->onClick.push_back(ui::EventDelegate::Bind(o, std::move(click)));
    // The icon takes 60 % of the button, so a button of 80 carries an icon of 48.
    Icon("Icon", o, 0, 0, size * 0.6f, icon, 6);
    return o;
}

}  // namespace content::gameservices::kit
