/*
 * Creates text widgets by layering: Label makes the node and sets the basic look, Hero adds an
 * outline to it, and Term starts it empty and passes it to Localize. Localize also works on labels
 * made earlier, which is how a button caption gets its term.
 */
#include "content/kit/Label.h"

#include "content/kit/Node.h"
#include "ui/UILocalize.h"

namespace content::kit {

using engine::Color;
using engine::GameObject;

ui::UILabel* Label(std::string_view name, GameObject* parent, float x, float y,
                   std::string_view text, float size, Color color, TextStyle style) {
    auto* l = Node(name, parent, x, y)->AddComponent<ui::UILabel>();
    l->SetPivot(style.pivot);
    l->SetFontSize(size);
    l->SetBold(style.bold);
    l->SetColor(color);
    l->SetText(text);
    return l;
}

ui::UILabel* Term(std::string_view name, GameObject* parent, float x, float y,
                  std::string_view term, float size, Color color, TextStyle style) {
    return Localize(Label(name, parent, x, y, "", size, color, style), term);
}

ui::UILabel* Hero(std::string_view name, GameObject* parent, float x, float y,
                  std::string_view text, float size, Color color, float outline) {
    ui::UILabel* l = Label(name, parent, x, y, text, size, color, {.bold = true});
    l->SetEffect(ui::LabelEffect::Outline, look::kOutline, {outline, outline});
    return l;
}

ui::UILabel* Localize(ui::UILabel* label, std::string_view term) {
    if (!label) return label;
    auto* localize = label->gameObject().GetComponent<ui::UILocalize>();
    // An existing component is reused, so calling this again with another term switches the key
    // instead of leaving two components competing for one label.
    if (!localize) localize = label->gameObject().AddComponent<ui::UILocalize>();
    localize->SetKey(term);
    return label;
}

}  // namespace content::kit
