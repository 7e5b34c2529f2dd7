#pragma once
#include <cstdint>
#include <string_view>

#include "content/art/ItemArt.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "ui/UILabel.h"

namespace content::kit {

// A coin or macaron counter: a dark pill holding the icon ("Icon") and the count (a label
// called labelName), readable over every sky. SetValue pops the icon when the count grows.
class Counter : public engine::Behaviour {
public:
    static Counter* Create(std::string_view name, engine::GameObject* parent, float x, float y,
                           content::art::Icon icon, std::string_view labelName = "Label",
                           float width = 208);
    ui::UILabel* Label() const { return label_.Get(); }
    int64_t Value() const { return value_; }
    void SetValue(int64_t value);
    void Update() override;

private:
    engine::Ref<ui::UILabel> label_;
    engine::Ref<engine::GameObject> icon_;
    int64_t value_ = 0;
    float pop_ = 0;  // seconds left of the icon's pop
};

}  // namespace content::kit
