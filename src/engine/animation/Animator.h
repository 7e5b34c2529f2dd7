#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/animation/AnimatorController.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Plays the states of a controller on its object and the object's descendants. Animators
// advance once per frame after the engine coroutines (scaled frame time unless UnscaledTime),
// then their events crossed in that frame fire in time order by name on the behaviours of the
// animator's object. Enabling the animator plays the controller's default state from its start,
// unless a state was asked for while it was off.
class Animator : public Behaviour {
public:
    void SetController(AnimatorControllerPtr controller);
    const AnimatorControllerPtr& Controller() const { return controller_; }
    // Adds a state to this animator's own controller (a private copy when it is shared).
    void AddState(std::string name, AnimationClipPtr clip, float speed = 1, std::string next = {});
    bool HasState(std::string_view name) const;

    // Starts the state from its beginning (normalizedTime 0) or from a point of its length. The
    // pose at that point is applied at once; events at or after it fire as time passes. An
    // unknown state logs a warning and changes nothing.
    void Play(std::string_view state, float normalizedTime = 0);

    // Puts every animated property back to the value it had when the animator first bound to
    // its objects, finds the animated objects again and returns to the default state's start.
    void Rebind();

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }
    AnimatorUpdateMode UpdateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

    // Empty when no state is playing.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const {
        return stateIndex_ >= 0 && CurrentStateName() == name;
    }
    // Seconds into the current state (for looping states, including the loops before).
    float StateTime() const { return time_; }
    // Fraction of the state's length played: looping states count up past 1 per loop; a
    // state that ends stays at 1.
    float NormalizedTime() const;
    // A state is current, the animator runs, and the state loops or has not reached its end.
    bool IsPlaying() const;

    // Moves the current state on by seconds (before speed), fires the events crossed and
    // applies the pose. The frame hook calls this; tools may call it directly.
    void Advance(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Binding {
        std::string path;
        Ref<GameObject> target;
        bool captured = false;
        // What the object had before any animation touched it.
        Vector3 position;
        Quaternion rotation;
        Vector3 euler;
        Vector3 scale;
        Color color;
        bool hasColor = false;
        bool active = true;
    };

    void BuildBindings();
    void ResolveBindings();
    GameObject* Resolve(Binding& binding);
    void ApplyPose(float sampleTime);
    // Fires the events of the current state in (from, to] (from included when includeFrom);
    // false when a handler switched state, stopped the animator or removed it.
    bool FireEvents(float from, float to, bool includeFrom);
    const AnimatorState* State() const;
    void StartState(int index, float startTime);

    AnimatorControllerPtr controller_;
    std::vector<Binding> bindings_;
    std::vector<std::vector<int>> trackBindings_;  // [state][track] -> binding index
    int stateIndex_ = -1;
    float time_ = 0;
    bool eventsStarted_ = false;  // the first advance of a state includes its start time
    bool playWhileOff_ = false;   // a Play while disabled wins over the default state
    uint64_t playSerial_ = 0;
    float speed_ = 1;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    bool bound_ = false;
    bool registered_ = false;
};

}  // namespace engine
