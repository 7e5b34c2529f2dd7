#pragma once
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "ui/Localization.h"
#include "ui/UILabel.h"
#include "ui/UILocalize.h"

// Lobby labels show terms of the localisation table; a label with a localise component follows
// language switches by itself.
namespace lobby_text {

inline ui::UILabel* LabelOn(engine::GameObject* object) {
    return object ? object->GetComponent<ui::UILabel>() : nullptr;
}

// Shows the term (its key read as itself when the table lacks it).
inline void SetTerm(engine::GameObject* object, std::string_view key) {
    if (!object) return;
    if (auto* localize = object->GetComponent<ui::UILocalize>()) {
        localize->SetKey(key);
    } else if (auto* label = LabelOn(object)) {
        label->SetText(ui::Localization::Get(key));
    }
}

// Plain text (numbers): a localise component would overwrite it, so none is kept.
inline void SetText(engine::GameObject* object, std::string_view text) {
    if (auto* label = LabelOn(object)) label->SetText(text);
}

// The term with "{0}" replaced by a value ("{0} Coins").
inline std::string Format(std::string_view key, std::string_view value) {
    std::string text = ui::Localization::Get(key);
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

}  // namespace lobby_text
