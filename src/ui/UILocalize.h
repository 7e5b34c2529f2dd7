#pragma once
#include <string>
#include <string_view>

#include "engine/Behaviour.h"

namespace ui {

// Shows its term in the current language on the label of its object, and follows language
// changes. Without a key it takes the label's text as its key when it first wakes.
class UILocalize : public engine::Behaviour {
public:
    const std::string& Key() const { return key_; }
    void SetKey(std::string_view key);

    // Puts the current translation on the label (the localisation package calls it).
    void OnLocalize();

    void Awake() override;
    void OnEnable() override { OnLocalize(); }

private:
    std::string key_;
};

}  // namespace ui
