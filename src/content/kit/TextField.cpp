/*
 * Assembles a text input from a rounded box, a label and a caret, then hands the label and caret
 * to the UIInput that sits on the box's own object. A selection handler redraws the box's outline
 * to match the focus.
 */
#include "content/kit/TextField.h"

#include "content/kit/Label.h"
#include "content/kit/Look.h"
#include "content/kit/Panel.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace content::kit {

ui::UIInput* TextField(std::string_view name, engine::GameObject* parent, float x, float y, float w,
                       float h, std::string_view placeholder, int limit) {
    ui::UISprite* box = Rounded(name, parent, x, y, w, h, look::kWindow, look::kButtonRadius);
    box->SetOutline(3, look::kRowOutline);
    box->SetDepth(3);
    engine::GameObject* o = &box->gameObject();
    auto* field = o->AddComponent<ui::UIInput>();
    constexpr float kInset = 24;
    // The left pivot makes x the text's left edge: a field 480 wide starts its text at -240 + 24 =
    // -216.
    ui::UILabel* text = Label("Label", o, -w / 2 + kInset, 0, "", look::kBodySize, look::kText,
                              {.pivot = ui::Pivot::Left});
    text->SetDepth(4);
    ui::UISprite* caret = Rounded("Caret", o, 0, 0, 4, look::kBodySize + 8, look::kPrimary, 2);
    caret->SetDepth(5);
    caret->gameObject().SetActive(false);
    field->SetCharacterLimit(limit);
    field->SetLabel(text);
    field->SetCaret(caret);
    field->SetPlaceholder(placeholder, look::kMuted);
    engine::Ref<ui::UIInput> self(field);
    engine::Ref<ui::UISprite> outline(box);
    field->onSelect.push_back(ui::EventDelegate::Bind(field, [self, outline] {
        // Field and box are held by Ref and checked, since either may be gone when the handler
        // runs.
        ui::UIInput* f = self.Get();
        ui::UISprite* b = outline.Get();
        if (!f || !b) return;
        // Reads the current state instead of assuming a selection, so one handler draws both
        // looks.
        b->SetOutline(f->IsSelected() ? 4.0f : 3.0f,
                      f->IsSelected() ? look::kPrimary : look::kRowOutline);
    }));
    return field;
}

}  // namespace content::kit
