#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"

// The animator of the run's animated objects: named states, each a pose function of time with
// timed events. Events fire by name on the behaviours of the animated object, as the engine's
// animation events do, so AnimListener receives "DoDead" at the end of "Dead".
class RunAnimator : public engine::Behaviour {
public:
    struct Event {
        float time = 0;
        std::string name;
    };
    struct State {
        float duration = 1;
        bool loop = false;
        // Poses the animated object at t seconds into the state (t within [0, duration]).
        std::function<void(engine::GameObject& target, float t)> pose;
        std::vector<Event> events;
    };

    void AddState(std::string name, State state);
    bool HasState(std::string_view name) const;
    // Starts the state from its first frame (also when it is already playing).
    void Play(std::string_view name);
    // Back to the rest pose with no state playing.
    void Rebind();
    // Called with the object before a pose is applied; the rest pose.
    std::function<void(engine::GameObject& target)> restPose;

    const std::string& CurrentState() const { return current_; }
    float StateTime() const { return time_; }

    void LateUpdate() override;

private:
    std::map<std::string, State, std::less<>> states_;
    std::string current_;
    float time_ = 0;
};
