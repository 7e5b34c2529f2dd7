#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

struct AnimatorState {
    std::string name;
    AnimationClipPtr clip;
    float speed = 1;
    // A state that ends (its clip does not loop) moves on to this state; empty: it stays
    // clamped on its last frame.
    std::string next;
};

// The named states an animator can play. Shared (read-only) between the animators of every
// copy of a template.
class AnimatorController {
public:
    AnimatorController& AddState(std::string name, AnimationClipPtr clip, float speed = 1,
                                 std::string next = {});
    const AnimatorState* FindState(std::string_view name) const;
    int IndexOf(std::string_view name) const;
    const std::vector<AnimatorState>& States() const { return states_; }

    // The state played when the animator is enabled; the first state added unless set.
    // Empty string: none (the animator waits for Play).
    const std::string& DefaultState() const { return defaultState_; }
    AnimatorController& SetDefaultState(std::string name) {
        defaultState_ = std::move(name);
        defaultSet_ = true;
        return *this;
    }

private:
    std::vector<AnimatorState> states_;
    std::string defaultState_;
    bool defaultSet_ = false;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine
