#include "content/kit/Button.h"

#include "content/kit/Label.h"
#include "content/kit/Panel.h"
#include "content/kit/Picture.h"
#include "ui/EventDelegate.h"
#include "ui/UISprite.h"

namespace content::kit {

using engine::Color;
using engine::GameObject;

Color ButtonColor(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Primary:
            return look::kPrimary;
        case ButtonStyle::Secondary:
            return look::kSecondary;
        case ButtonStyle::Gold:
            return look::kGold;
        case ButtonStyle::Disabled:
            return look::kDisabled;
        case ButtonStyle::Plain:
            break;
    }
    // Plain leaves the switch through its break and lands here, so a value outside the enumeration
    // would also get the plain colour.
    return look::kPlain;
}

namespace {

// Dark text on the light bodies (plain grey, gold), white on the others.
Color CaptionColor(ButtonStyle style) {
    if (style == ButtonStyle::Plain) return look::kText;
    if (style == ButtonStyle::Gold) return look::kOutline;
    return look::kTextLight;
}

// Blends c towards the second colour, then puts c's own alpha back, so lightening or darkening
// never changes how transparent a body is.
Color Mix(Color c, Color to, float amount) {
    return Color::Lerp(c, to, amount).WithAlpha(c.a);
}

// Colours a kit button for its style. A rounded button draws its colour as a gradient (a
// lighter top half reads as raised) that the button's state tint multiplies; a round one is
// tinted directly. Either way a disabled button shows the style's grey, not a tinted colour.
void Paint(GameObject* o, ButtonStyle style) {
    auto* body = o->GetComponent<ui::UISprite>();
    auto* button = o->GetComponent<ui::UIButton>();
    // Painting needs both components, which is why MakePressable adds the button before it calls
    // Paint; an object lacking either is left untouched.
    if (!body || !button) return;
    Color base = ButtonColor(style);
    if (body->Shape() == ui::SpriteShape::Circle) {
        button->SetStateColors(Mix(base, Color::White(), 0.15f), Mix(base, Color::Black(), 0.22f),
                               base);
        button->SetDefaultColor(base);
    } else {
        body->SetGradient(Mix(base, Color::White(), 0.18f), base);
        // These tints multiply the gradient: white leaves it as drawn, while 0.78 darkens each
        // channel to 78 percent.
        button->SetStateColors(Color::White(), Color(0.78f, 0.78f, 0.78f, 1), Color::White());
        button->SetDefaultColor(Color::White());
    }
    // Set for every style, not just Disabled, so restyling a disabled button to another style
    // makes it pressable again.
    button->SetIsEnabled(style != ButtonStyle::Disabled);
}

ui::UIButton* MakePressable(GameObject* o, ButtonStyle style, float pressedScale, Click click) {
    auto* button = o->AddComponent<ui::UIButton>();
    button->SetPressedScale(pressedScale);
    // An empty click adds no handler; the widget still gets its press scaling and colours.
    if (click) button->onClick.push_back(ui::EventDelegate::Bind(o, std::move(click)));
    Paint(o, style);
    return button;
}

}  // namespace

GameObject* Button(std::string_view name, GameObject* parent, float x, float y, float w, float h,
                   ButtonStyle style, const Caption& caption, Click click) {
    ui::UISprite* body = Rounded(name, parent, x, y, w, h, ButtonColor(style), look::kButtonRadius);
    body->SetShadow({0, -4}, 10, look::kButtonShadow);
    GameObject* o = &body->gameObject();
    MakePressable(o, style, 0.95f, std::move(click));

    float textX = 0;
    if (caption.icon) {
        IconPicture("Icon", o, -w * 0.34f, 0, std::min(h * 0.58f, 64.0f), *caption.icon)
            ->SetDepth(2);
        textX = w * 0.08f;
    }
    if (!caption.text.empty() || !caption.term.empty()) {
        ui::UILabel* l = Label("Label", o, textX, 2, caption.text, caption.size,
                               CaptionColor(style), {.bold = true});
        if (style != ButtonStyle::Plain && style != ButtonStyle::Gold) {
            // Small white words on a bright body need an edge to stand out; large ones read
            // with a soft shadow.
            if (caption.size < 30) {
                l->SetEffect(ui::LabelEffect::Outline,
                             Mix(ButtonColor(style), Color::Black(), 0.45f), {2, 2});
            } else {
                l->SetEffect(ui::LabelEffect::Shadow, look::kCaptionShadow, {0, -3});
            }
        }
        // A button's words stay on one line inside it in every language: a long translation
        // shrinks rather than wrap onto the button's edges or leave it.
        l->SetOverflow(ui::Overflow::ShrinkToLine);
        l->SetSize(caption.icon ? w * 0.62f : w - 24, h - 8);
        l->SetDepth(2);
        if (!caption.term.empty()) Localize(l, caption.term);
    }
    return o;
}

GameObject* IconButton(std::string_view name, GameObject* parent, float x, float y, float size,
                       content::art::Icon icon, ButtonStyle style, const Caption& caption,
                       Click click) {
    ui::UISprite* body = Disc(name, parent, x, y, size, ButtonColor(style));
    body->SetShadow({0, -3}, 8, look::kButtonShadow);
    GameObject* o = &body->gameObject();
    MakePressable(o, style, 0.92f, std::move(click));
    IconPicture("Icon", o, 0, 0, size * 0.62f, icon)->SetDepth(2);
    if (!caption.text.empty() || !caption.term.empty()) {
        // The caption's centre sits 20 units below the rim: for a size of 64 that is y = -52.
        ui::UILabel* l = Label("Label", o, 0, -size * 0.5f - 20, caption.text, look::kSmallSize,
                               look::kText, {.bold = true});
        if (!caption.term.empty()) Localize(l, caption.term);
    }
    return o;
}

GameObject* CloseButton(std::string_view name, GameObject* parent, float x, float y, Click click,
                        float size) {
    return IconButton(name, parent, x, y, size, content::art::Icon::Close, ButtonStyle::Secondary,
                      {}, std::move(click));
}

ui::UILabel* ButtonCaption(GameObject* button) {
    // Found by name, so the child must stay called "Label" for SetButtonStyle to recolour it. A
    // close button has an empty caption and therefore yields null.
    GameObject* label = Child(button, "Label");
    return label ? label->GetComponent<ui::UILabel>() : nullptr;
}

void SetButtonStyle(GameObject* button, ButtonStyle style) {
    if (!button) return;
    Paint(button, style);
    auto* body = button->GetComponent<ui::UISprite>();
    ui::UILabel* caption = ButtonCaption(button);
    // The caption of a round button sits under it, on the panel: it keeps its colour.
    if (caption && body && body->Shape() != ui::SpriteShape::Circle)
        caption->SetColor(CaptionColor(style));
}

}  // namespace content::kit
