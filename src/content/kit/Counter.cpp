/*
 * Assembles a pill, an icon and a number under one node and animates the icon when the number
 * rises. Create builds the parts and hands the label and icon to the component; SetValue then
 * writes the text and starts a countdown that Update turns into a scale.
 */
#include "content/kit/Counter.h"

#include <string>

#include "content/kit/Label.h"
#include "content/kit/Node.h"
#include "content/kit/Panel.h"
#include "content/kit/Picture.h"
#include "engine/Time.h"

namespace content::kit {

namespace {
constexpr float kPopSeconds = 0.22f;
}

Counter* Counter::Create(std::string_view name, engine::GameObject* parent, float x, float y,
                         content::art::Icon icon, std::string_view labelName, float width) {
    engine::GameObject* o = Node(name, parent, x, y);
    // The pill is a sibling of what it holds: a widget's alpha would fade its children.
    Pill("Back", o, 0, 0, width, 60);
    ui::UITexture* picture = IconPicture("Icon", o, -width * 0.5f + 26, 0, 56, icon);
    picture->SetDepth(1);
    ui::UILabel* label = Hero(labelName, o, 18, 0, "0", 34, engine::Color::White(), 3);
    label->SetDepth(2);
    label->SetAlignment(engine::TextAlign::Center);
    label->SetOverflow(ui::Overflow::ShrinkContent);
    // At the default width of 208 the label is 132 wide around x = 18, so it starts at -48, just
    // right of the icon's edge at -50.
    label->SetSize(width - 76, 56);
    auto* counter = o->AddComponent<Counter>();
    counter->label_ = label;
    counter->icon_ = engine::Ref<engine::GameObject>(&picture->gameObject());
    return counter;
}

void Counter::SetValue(int64_t value) {
    // Compared before value_ is overwritten; an equal or smaller value changes the text without
    // starting a pop.
    if (value > value_) pop_ = kPopSeconds;
    value_ = value;
    if (ui::UILabel* l = label_.Get()) l->SetText(std::to_string(value));
}

void Counter::Update() {
    if (pop_ <= 0) return;
    // Unscaled time keeps the pop running while game time is slowed or stopped. Clamping at zero
    // makes the last step set a scale of exactly 1; the pop starts from 1.45 and is at 1.225
    // halfway.
    pop_ = std::max(0.0f, pop_ - engine::Time::UnscaledDeltaTime());
    float s = 1 + 0.45f * (pop_ / kPopSeconds);
    if (engine::GameObject* icon = icon_.Get()) icon->transform().SetLocalScale({s, s, 1});
}

}  // namespace content::kit
