#pragma once
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

// A glint of light and sparkles over a prize as it is revealed (the gacha's burst, a new
// friend's popup): an animation event "RevealGlint" on this object shows it, through the
// out-of-camera stage in front of the whole UI. Nothing while the effects are off.
namespace content::effects {

class RevealGlint : public engine::Behaviour {
public:
    static constexpr std::string_view kEvent = "RevealGlint";
    static constexpr std::string_view kTemplate = "UIPrefab/Fx_RevealGlint";
    static constexpr std::string_view kStageTemplate = "Effects/RevealGlint";

    engine::Ref<engine::GameObject> at;  // where it shows (this object when unset)

    bool HandleEvent(std::string_view name) override;
};

}  // namespace content::effects
