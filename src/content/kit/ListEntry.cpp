/*
 * Makes list cards whose highlight can be switched at any time; creation goes through the same
 * HighlightEntry as later changes.
 */
#include "content/kit/ListEntry.h"

#include "content/kit/Look.h"
#include "content/kit/Panel.h"

namespace content::kit {

ui::UISprite* ListEntry(std::string_view name, engine::GameObject* parent, float x, float y,
                        float w, float h, bool highlighted) {
    ui::UISprite* card = Rounded(name, parent, x, y, w, h, look::kRowTint, look::kRowRadius);
    card->SetOutline(2, look::kRowOutline);
    HighlightEntry(card, highlighted);
    return card;
}

void HighlightEntry(ui::UISprite* entry, bool highlighted) {
    if (!entry) return;
    // Colour and outline are both written in either state, so removing a highlight fully restores
    // the normal card.
    entry->SetColor(highlighted ? look::kRowHighlight : look::kRowTint);
    entry->SetOutline(highlighted ? 3.0f : 2.0f, highlighted ? look::kPrimary : look::kRowOutline);
}

}  // namespace content::kit
