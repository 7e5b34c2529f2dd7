/*
 * Looks up key_ and writes the translation into the object's label; Awake must capture a missing
 * key before OnLocalize overwrites that text.
 */
#include "ui/UILocalize.h"

#include "ui/Localization.h"
#include "ui/UILabel.h"

namespace ui {

void UILocalize::SetKey(std::string_view key) {
    key_ = key;
    OnLocalize();
}

void UILocalize::Awake() {
    if (key_.empty()) {
        if (auto* label = GetComponent<UILabel>()) key_ = label->Text();
    }
}

void UILocalize::OnLocalize() {
    if (key_.empty()) return;
    if (auto* label = GetComponent<UILabel>()) label->SetText(Localization::Get(key_));
}

}  // namespace ui
