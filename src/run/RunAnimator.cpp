/*
 * Plays one named state at a time: Play selects it, and LateUpdate advances its clock, poses the
 * object and then sends the events that were passed.
 */
#include "run/RunAnimator.h"

#include <algorithm>

#include "engine/Ref.h"
#include "engine/Time.h"

void RunAnimator::AddState(std::string name, State state) { states_[std::move(name)] = std::move(state); }

bool RunAnimator::HasState(std::string_view name) const { return states_.find(name) != states_.end(); }

void RunAnimator::Play(std::string_view name) {
    auto it = states_.find(name);
    // An unknown name leaves the current state playing.
    if (it == states_.end()) return;
    current_ = it->first;
    time_ = 0;
    // Resetting first keeps parts that the new pose doesn't touch from holding the previous
    // state's pose.
    if (restPose) restPose(gameObject());
    if (it->second.pose) it->second.pose(gameObject(), 0);
}

void RunAnimator::Rebind() {
    current_.clear();
    time_ = 0;
    if (restPose) restPose(gameObject());
}

void RunAnimator::LateUpdate() {
    if (current_.empty()) return;
    auto it = states_.find(current_);
    if (it == states_.end()) return;
    const State& state = it->second;
    float before = time_;
    float after = before + engine::Time::DeltaTime();
    std::string playing = current_;
    engine::Ref<RunAnimator> self(this);

    // Events whose time falls in (before, after]; a looping state wraps around.
    std::vector<std::string> fired;
    for (const auto& e : state.events) {
        if (e.time > before && e.time <= after) fired.push_back(e.name);
        // The test above excludes its lower bound, so an event at time 0 needs this one to fire on
        // the first update after Play.
        if (before == 0 && e.time == 0) fired.push_back(e.name);
    }
    if (state.loop && state.duration > 0) {
        while (after > state.duration) after -= state.duration;
    } else {
        // Once the clock rests at duration, an event at exactly that time is no longer later than
        // before, so it fires once.
        after = std::min(after, state.duration);
    }
    time_ = after;
    if (restPose) restPose(gameObject());
    if (state.pose) state.pose(gameObject(), time_);
    for (const auto& name : fired) {
        // A handler may destroy or disable us, or play another state.
        if (!self || !Enabled() || current_ != playing) break;
        gameObject().SendEvent(name);
    }
}
