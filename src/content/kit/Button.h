#pragma once
#include <optional>
#include <string_view>

#include "content/art/ItemArt.h"
#include "content/kit/Look.h"
#include "content/kit/Node.h"
#include "engine/GameObject.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"

// Buttons in the art direction's styles. The caption is a child "Label" (a term makes it follow
// the language), an icon a child "Icon" left of it.
namespace content::kit {

enum class ButtonStyle {
    Primary,    // coral, white text: the one thing to do
    Secondary,  // sky, white text
    Plain,      // pale grey, dark text: the quiet way out ("No thanks")
    Gold,       // rewards
    Disabled,   // grey and not pressable
};

struct Caption {
    std::string_view text{};  // shown as is (or until the term fills it)
    std::string_view term{};  // localisation term; empty: the text stays
    std::optional<content::art::Icon> icon{};
    float size = look::kButtonSize;
};

// A rounded w × h button; click runs when it is released over it.
engine::GameObject* Button(std::string_view name, engine::GameObject* parent, float x, float y,
                           float w, float h, ButtonStyle style, const Caption& caption,
                           Click click);
// A round icon button of the given diameter with an optional small caption under it.
engine::GameObject* IconButton(std::string_view name, engine::GameObject* parent, float x, float y,
                               float size, content::art::Icon icon, ButtonStyle style,
                               const Caption& caption, Click click);
// The round close button (an X) of windows and popups.
engine::GameObject* CloseButton(std::string_view name, engine::GameObject* parent, float x, float y,
                                Click click, float size = 64);
// The caption label of a button made by the kit (null if it has none).
ui::UILabel* ButtonCaption(engine::GameObject* button);
// Restyles a kit button (a reward button that becomes pressable, say); Disabled also stops it.
void SetButtonStyle(engine::GameObject* button, ButtonStyle style);
// The body colour of a style.
engine::Color ButtonColor(ButtonStyle style);

}  // namespace content::kit
