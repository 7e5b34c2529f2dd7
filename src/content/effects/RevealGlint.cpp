/*
 * Turns one named event into a glint at the chosen object; other event names return false.
 */
#include "content/effects/RevealGlint.h"

#include "effects/GameFx.h"

namespace content::effects {

bool RevealGlint::HandleEvent(std::string_view name) {
    if (name != kEvent) return false;
    GameFx::Show(kTemplate, at ? at.Get() : &gameObject());
    return true;
}

}  // namespace content::effects
