/*
 * Builds screen widgets in code. Builders start with Node, which makes a child object at a local
 * position; AddWidget then gives it a sized widget, and the builder styles that and returns the
 * widget or its object for the caller to change further. Panel and the two button builders rest on
 * Rounded, Hero and the captions on Label, and IconPicture on Picture. Pictures come from a cache
 * by name, at once or through LazyUITexture. Clicks travel as plain functions, which Call can tie
 * to a named handler. UseUILayer comes last, when the tree is complete.
 */
#include "content/runscreen/ScreenKit.h"

#include "content/run/RunArt.h"
#include "engine/animation/AnimatorController.h"
#include "ui/EventDelegate.h"
#include "ui/UIButton.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"
#include "ui/UIStyle.h"

namespace content::screen {

using engine::Color;
using engine::GameObject;

// A texture that is already set stays, and without a draw function the widget is left as it is.
void LazyUITexture::Awake() {
    auto* texture = GetComponent<ui::UITexture>();
    if (texture && !texture->MainTexture() && draw)
        texture->SetMainTexture(content::run::CachedTexture(textureName, draw));
}

GameObject* Node(std::string_view name, GameObject* parent, float x, float y) {
    auto* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition({x, y, 0});
    return o;
}

namespace {
template <class W>
W* AddWidget(GameObject* o, float w, float h) {
    auto* widget = o->AddComponent<W>();
    widget->SetSize(w, h);
    return widget;
}
}  // namespace

ui::UIWidget* Group(std::string_view name, GameObject* parent, float x, float y, float w, float h) {
    return AddWidget<ui::UIWidget>(Node(name, parent, x, y), w, h);
}

ui::UISprite* Rounded(std::string_view name, GameObject* parent, float x, float y, float w, float h,
                      Color color, float radius, bool shadow) {
    auto* s = AddWidget<ui::UISprite>(Node(name, parent, x, y), w, h);
    s->SetShape(ui::SpriteShape::RoundedRectangle);
    s->SetCornerRadius(radius);
    s->SetColor(color);
    if (shadow) s->SetShadow({0, -6}, 14, ui::style::kPanelShadow);
    return s;
}

ui::UISprite* Panel(std::string_view name, GameObject* parent, float x, float y, float w, float h) {
    return Rounded(name, parent, x, y, w, h, ui::style::kPanel, ui::style::kPanelRadius, true);
}

ui::UISprite* Shade(std::string_view name, GameObject* parent, float alpha) {
    // 4 units more than the root's width and height, so the shade overlaps the screen's edges
    // instead of ending exactly on them.
    auto* s = AddWidget<ui::UISprite>(Node(name, parent), ui::UIRoot::kWidth + 4,
                                      ui::UIRoot::kHeight + 4);
    s->SetShape(ui::SpriteShape::Rectangle);
    s->SetColor(Color(0.10f, 0.11f, 0.22f, alpha));
    s->SetRaycastTarget(true);
    return s;
}

ui::UILabel* Label(std::string_view name, GameObject* parent, float x, float y,
                   std::string_view text, float size, Color color, bool bold) {
    // The starting size does not depend on the text; a caller that needs a fixed box sets its own
    // afterwards.
    auto* l = AddWidget<ui::UILabel>(Node(name, parent, x, y), 10, 10);
    l->SetFontSize(size);
    l->SetBold(bold);
    l->SetColor(color);
    l->SetText(text);
    return l;
}

ui::UILabel* Hero(std::string_view name, GameObject* parent, float x, float y,
                  std::string_view text, float size, Color color, float outline) {
    auto* l = Label(name, parent, x, y, text, size, color, true);
    l->SetEffect(ui::LabelEffect::Outline, ui::style::kOutline, {outline, outline});
    return l;
}

ui::UITexture* Picture(std::string_view name, GameObject* parent, float x, float y, float w,
                       float h, const std::string& textureName, std::function<engine::Image()> draw,
                       bool lazy) {
    auto* t = AddWidget<ui::UITexture>(Node(name, parent, x, y), w, h);
    if (lazy) {
        // Nothing is drawn on this path: the name and the function wait on the widget's object
        // until LazyUITexture::Awake uses them.
        auto* l = t->gameObject().AddComponent<LazyUITexture>();
        l->textureName = textureName;
        l->draw = std::move(draw);
    } else {
        t->SetMainTexture(content::run::CachedTexture(textureName, draw));
    }
    return t;
}

ui::UITexture* IconPicture(std::string_view name, GameObject* parent, float x, float y, float size,
                           content::art::Icon icon) {
    // The key holds the icon but not the widget's size, because the image is drawn at 96 whatever
    // size it is shown at. Were the drawing size to vary, it would have to be part of the key.
    std::string key = std::string("ui/icon/") + content::art::IconName(icon);
    return Picture(name, parent, x, y, size, size, key,
                   [icon] { return content::art::DrawIcon(icon, 96); });
}

Click Call(engine::Behaviour* target, std::string method) {
    // The closure keeps a Ref, not the raw pointer, so a press after the target is gone does
    // nothing. HandleEvent's result is dropped: a name the target does not know passes silently.
    engine::Ref<engine::Behaviour> ref(target);
    return [ref, method] {
        if (auto* t = ref.Get()) t->HandleEvent(method);
    };
}

namespace {
Color KindColor(ButtonKind kind) {
    switch (kind) {
        case ButtonKind::Primary:
            return ui::style::kPrimary;
        case ButtonKind::Secondary:
            return ui::style::kSecondary;
        case ButtonKind::Gold:
            return ui::style::kGold;
        case ButtonKind::Plain:
            break;
    }
    // Plain ends here, as would a value outside the enum.
    return Color::Hex(0xEEF1F7);
}
}  // namespace

GameObject* Button(std::string_view name, GameObject* parent, float x, float y, float w, float h,
                   ButtonKind kind, std::string_view caption, Click click, float fontSize) {
    ui::UISprite* body =
        Rounded(name, parent, x, y, w, h, KindColor(kind), ui::style::kButtonRadius, true);
    GameObject* o = &body->gameObject();
    // A lighter top half: the button reads as raised.
    Color base = KindColor(kind);
    // A channel of 0.5 in the base becomes 0.59 in the lighter colour (18 % of the way to white).
    body->SetGradient(Color::Lerp(base, Color::White(), 0.18f), base);
    auto* button = o->AddComponent<ui::UIButton>();
    // The kind's colour is in the gradient here, so the button's own default is white. IconButton
    // has no gradient and passes its kind's colour instead.
    button->SetDefaultColor(Color::White());
    button->SetPressedScale(0.95f);
    // An empty click adds no handler, since calling an empty std::function would throw.
    if (click) button->onClick.push_back(ui::EventDelegate::Bind(o, std::move(click)));
    if (!caption.empty()) {
        Color text = kind == ButtonKind::Plain ? ui::style::kText : Color::White();
        auto* l = Label("Label", o, 0, 2, caption, fontSize, text, true);
        if (kind != ButtonKind::Plain)
            l->SetEffect(ui::LabelEffect::Shadow, Color(0, 0, 0, 0.22f), {0, -3});
        l->SetDepth(2);
    }
    return o;
}

GameObject* IconButton(std::string_view name, GameObject* parent, float x, float y, float size,
                       content::art::Icon icon, ButtonKind kind, std::string_view caption,
                       Click click) {
    ui::UISprite* body =
        Rounded(name, parent, x, y, size, size, KindColor(kind), size * 0.5f, true);
    // Must follow Rounded, which sets the rounded rectangle shape itself.
    body->SetShape(ui::SpriteShape::Circle);
    GameObject* o = &body->gameObject();
    auto* button = o->AddComponent<ui::UIButton>();
    button->SetDefaultColor(KindColor(kind));
    button->SetPressedScale(0.92f);
    if (click) button->onClick.push_back(ui::EventDelegate::Bind(o, std::move(click)));
    IconPicture("Icon", o, 0, 0, size * 0.62f, icon)->SetDepth(2);
    // The caption's centre line lies 20 units below the circle's edge: for a size of 100 at y =
    // -70, with an icon of 62 in the circle.
    if (!caption.empty())
        Label("Caption", o, 0, -size * 0.5f - 20, caption, ui::style::kSmallSize, ui::style::kText,
              true);
    return o;
}

engine::Animator* Animate(GameObject* object,
                          std::initializer_list<engine::AnimationClipPtr> clips) {
    auto controller = std::make_shared<engine::AnimatorController>();
    // A clip's own name becomes its state's name, so the clips of one call need different names,
    // and none may be null. Their order counts too, as the first is the default.
    for (const auto& clip : clips) controller->AddState(clip->Name(), clip);
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetController(controller);
    // Screens animate in real time, also while a run is paused.
    animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    return animator;
}

void UseUILayer(GameObject* root) {
    // Changes the objects that are in the tree at this moment, hence the call after building.
    root->SetLayerRecursively(ui::kUILayer);
}

}  // namespace content::screen
