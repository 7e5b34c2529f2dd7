/*
 * Keeps an animator's named states in the order they were added and finds them by name with a
 * linear search.
 */
#include "engine/animation/AnimatorController.h"

namespace engine {

AnimatorController& AnimatorController::AddState(std::string name, AnimationClipPtr clip,
                                                 float speed, std::string next) {
    if (!defaultSet_ && states_.empty()) defaultState_ = name;
    // Looked up before name is moved from. A state of the same name is replaced in place, so the
    // indices that animators hold stay valid.
    int existing = IndexOf(name);
    AnimatorState state{std::move(name), std::move(clip), speed, std::move(next)};
    if (existing >= 0) {
        states_[size_t(existing)] = std::move(state);
    } else {
        states_.push_back(std::move(state));
    }
    return *this;
}

int AnimatorController::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return int(i);
    }
    return -1;
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    int i = IndexOf(name);
    return i >= 0 ? &states_[size_t(i)] : nullptr;
}

}  // namespace engine
