/*
 * Tells whether a component or object is active, with null as no, and reads a list of texts as
 * ints.
 */
#include "runtime/ExtensionMethods.h"

#include "engine/Behaviour.h"

namespace Vesk::ExtensionMethods {

bool IsActiveSmart(const engine::Component* component) {
    if (!component) return false;
    if (auto* b = dynamic_cast<const engine::Behaviour*>(component); b && !b->Enabled())
        return false;
    return IsActiveSmart(component->GetGameObject());
}

bool IsActiveSmart(const engine::GameObject* object) {
    return object && object->ActiveInHierarchy() && object->ActiveSelf();
}

std::vector<int> StrToInt(const std::vector<std::string>& texts) {
    std::vector<int> out;
    for (const auto& t : texts) {
        auto v = Util::Convert<int>(t);
        // Texts that do not convert are left out, so positions in the result may differ from the
        // input.
        if (v) out.push_back(*v);
    }
    return out;
}

}  // namespace Vesk::ExtensionMethods
