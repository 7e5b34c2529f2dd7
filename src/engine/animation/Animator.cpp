/*
 * Plays keyframed clips on an object and its descendants, one current state at a time. A world
 * hook runs Tick once a frame, and Advance then moves time_, has ApplyPose write the sampled
 * tracks to the objects and has FireEvents send the events crossed. Tracks reach their objects
 * through bindings, which also hold the values that Rebind restores. Handlers run in the middle of
 * this and may switch state, swap the controller or destroy the animator. SetController,
 * StartState and Rebind therefore bump playSerial_, and a running pass stops when that number has
 * changed or its Ref to the animator is empty.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/animation/IColorTarget.h"

namespace engine {

namespace {

// Enabled animators in the order they were enabled. Never freed: animators disable themselves
// while the world tears down at exit, possibly after other statics are gone.
std::vector<Ref<Animator>>& Running() {
    static auto* running = new std::vector<Ref<Animator>>();
    return *running;
}

void Tick() {
    auto animators = Running();  // a copy: event handlers may enable or disable animators
    for (const auto& ref : animators) {
        Animator* a = ref.Get();
        // Checked per animator at its turn, since a handler of one that ran earlier in this pass
        // may have disabled or destroyed it. An animator enabled during the pass is not in the
        // copy and first advances on the next frame.
        if (!a || !a->IsActiveAndEnabled()) continue;
        a->Advance(a->UpdateMode() == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime()
                                                                       : Time::DeltaTime());
    }
}

// The world drops its hooks on Reset; the token dies with our hook, which tells us to add a new
// one. A pointer that is never freed, for the same reason as Running().
void EnsureHook() {
    static auto* token = new std::weak_ptr<int>();
    if (!token->expired()) return;
    // Once this function returns, the hook's lambda holds the only strong reference. Storing
    // another one elsewhere would keep the token from expiring, and the hook would not be added
    // again after a Reset.
    auto alive = std::make_shared<int>(0);
    *token = alive;
    World::Get().AddHook(FramePhase::Animate, [alive] { Tick(); });
}

// Searched on each call rather than cached, so the answer follows the components the object has
// now. Null when none of them takes a colour.
IColorTarget* FindColorTarget(GameObject& object) {
    for (const auto& c : object.Components()) {
        if (auto* t = dynamic_cast<IColorTarget*>(c.get())) return t;
    }
    return nullptr;
}

// CurrentStateName returns a reference, so the case without a state needs a string that outlives
// the call.
const std::string kNoState;

}  // namespace

// ---------------------------------------------------------------- controller and states

void Animator::SetController(AnimatorControllerPtr controller) {
    if (controller == controller_) return;
    // A copy, because CurrentStateName refers into the old controller, which the assignment below
    // may free.
    std::string current = CurrentStateName();
    controller_ = std::move(controller);
    ++playSerial_;  // a handler that swaps controllers ends the running pass
    // A state of the same name in the new controller carries on: time_ and eventsStarted_ stay as
    // they are, and the next Advance applies the new clip's pose.
    stateIndex_ = controller_ && !current.empty() ? controller_->IndexOf(current) : -1;
    BuildBindings();
    // Before the first enable nothing is looked up or started here; OnEnable does both.
    if (registered_) {
        ResolveBindings();
        if (stateIndex_ < 0 && controller_ && !controller_->DefaultState().empty()) {
            int index = controller_->IndexOf(controller_->DefaultState());
            if (index >= 0) StartState(index, 0);
        }
    }
}

// Works on a copy because the controller may be shared with other animators. The copy is a new
// pointer, so SetController does not return early but rebuilds the bindings, and the current state
// goes on by name. On an enabled animator without a controller, the first state added becomes the
// default and starts at once.
void Animator::AddState(std::string name, AnimationClipPtr clip, float speed, std::string next) {
    auto copy = controller_ ? std::make_shared<AnimatorController>(*controller_)
                            : std::make_shared<AnimatorController>();
    copy->AddState(std::move(name), std::move(clip), speed, std::move(next));
    SetController(std::move(copy));
}

bool Animator::HasState(std::string_view name) const {
    return controller_ && controller_->IndexOf(name) >= 0;
}

// Null when there is no current state. The pointer leads into the controller's own list, so it
// must not be used after that controller is released.
const AnimatorState* Animator::State() const {
    if (!controller_ || stateIndex_ < 0 || size_t(stateIndex_) >= controller_->States().size()) {
        return nullptr;
    }
    return &controller_->States()[size_t(stateIndex_)];
}

const std::string& Animator::CurrentStateName() const {
    const AnimatorState* s = State();
    return s ? s->name : kNoState;
}

// With a 2 second clip and time_ at 5, a looping state gives 2.5 and one that ends gives 1. A clip
// of no length counts as finished (1), a state without a clip as not begun (0).
float Animator::NormalizedTime() const {
    const AnimatorState* s = State();
    if (!s || !s->clip) return 0;
    float len = s->clip->Length();
    if (len <= 0) return 1;
    return s->clip->Loop() ? time_ / len : std::min(time_ / len, 1.0f);
}

bool Animator::IsPlaying() const {
    const AnimatorState* s = State();
    if (!s || !s->clip || !registered_ || !IsActiveAndEnabled()) return false;
    float len = s->clip->Length();
    // A clip of zero length is never playing, even when it loops, as time_ cannot be below 0.
    return (s->clip->Loop() && len > 0) || time_ < len;
}

// ---------------------------------------------------------------- bindings

void Animator::BuildBindings() {
    // The old bindings are set aside so that captures can be carried over by path. Those whose
    // path the new controller does not use are dropped at the end, capture included.
    std::vector<Binding> old;
    old.swap(bindings_);
    trackBindings_.clear();
    if (!controller_) return;
    for (const auto& state : controller_->States()) {
        // A state without a clip still gets an empty row, because trackBindings_ is indexed by
        // state number. Tracks with the same path share one binding, across states too, so an
        // object is captured once however many clips animate it.
        std::vector<int> indices;
        if (state.clip) {
            for (const auto& track : state.clip->Tracks()) {
                auto it = std::find_if(bindings_.begin(), bindings_.end(),
                                       [&](const Binding& b) { return b.path == track.path; });
                if (it == bindings_.end()) {
                    // Keep what an earlier controller captured for the same object.
                    auto prev = std::find_if(old.begin(), old.end(), [&](const Binding& b) {
                        return b.path == track.path;
                    });
                    if (prev != old.end()) {
                        bindings_.push_back(std::move(*prev));
                    } else {
                        Binding fresh;
                        fresh.path = track.path;
                        bindings_.push_back(std::move(fresh));
                    }
                    it = bindings_.end() - 1;
                }
                indices.push_back(int(it - bindings_.begin()));
            }
        }
        trackBindings_.push_back(std::move(indices));
    }
    bound_ = true;
}

// Returns the binding's object, looking it up by path when there is none yet or the earlier one is
// gone. A failed lookup returns null and is tried again on the next call, so a child added later
// is picked up.
GameObject* Animator::Resolve(Binding& binding) {
    if (GameObject* go = binding.target.Get()) return go;
    GameObject* go = gameObject().FindByPath(binding.path);
    if (!go) return nullptr;
    binding.target = Ref<GameObject>(go);
    // Captured on the first find only. If the object is later replaced by another at the same
    // path, the first one's values stay until Rebind clears them.
    if (!binding.captured) {
        binding.captured = true;
        const Transform& t = go->transform();
        binding.position = t.LocalPosition();
        binding.rotation = t.LocalRotation();
        binding.euler = t.LocalEulerAngles();
        binding.scale = t.LocalScale();
        binding.active = go->ActiveSelf();
        if (IColorTarget* c = FindColorTarget(*go)) {
            binding.hasColor = true;
            binding.color = c->GetAnimatedColor();
        }
    }
    return go;
}

void Animator::ResolveBindings() {
    if (!bound_) BuildBindings();
    for (auto& b : bindings_) Resolve(b);
}

void Animator::Rebind() {
    if (!bound_) BuildBindings();
    Ref<Animator> self(this);
    // Goes by index and tests the size each time, since handlers reached through SetActive may
    // rebuild bindings_. For the same reason b is not used after that call.
    for (size_t i = 0; i < bindings_.size(); ++i) {
        Binding& b = bindings_[i];
        GameObject* go = b.target.Get();
        if (!go || !b.captured) continue;
        Transform& t = go->transform();
        t.SetLocalPosition(b.position);
        t.SetLocalRotation(b.rotation);
        t.SetLocalScale(b.scale);
        if (b.hasColor) {
            if (IColorTarget* c = FindColorTarget(*go)) c->SetAnimatedColor(b.color);
        }
        if (go->ActiveSelf() != b.active) {
            go->SetActive(b.active);
            if (!self) return;
        }
    }
    // Objects that went away are looked for again; a new object is captured as it is now.
    for (auto& b : bindings_) {
        if (!b.target.Get()) {
            b.target.Reset();
            b.captured = false;
            b.hasColor = false;
        }
        Resolve(b);
    }
    int index = controller_ && !controller_->DefaultState().empty()
                    ? controller_->IndexOf(controller_->DefaultState())
                    : -1;
    // The default state is made current without applying its pose; the objects show the restored
    // values until the next Advance. With eventsStarted_ cleared, events at time 0 fire again.
    ++playSerial_;
    stateIndex_ = index;
    time_ = 0;
    eventsStarted_ = false;
    playWhileOff_ = false;
}

// ---------------------------------------------------------------- playing

void Animator::Play(std::string_view state, float normalizedTime) {
    int index = controller_ ? controller_->IndexOf(state) : -1;
    if (index < 0) {
        LogWarning("Animator.Play: the state '" + std::string(state) + "' could not be found on '" +
                   Name() + "'");
        return;
    }
    const AnimatorState& s = controller_->States()[size_t(index)];
    float len = s.clip ? s.clip->Length() : 0;
    // For a 2 second clip, 0.25 starts at 0.5 s. A looping clip keeps whole loops, so 2.25 starts
    // at 4.5 s, while a clip that ends is clamped to 2 s. Negative values start at 0.
    float start = std::max(normalizedTime, 0.0f) * len;
    if (!(s.clip && s.clip->Loop())) start = std::min(start, len);
    StartState(index, start);
}

void Animator::StartState(int index, float startTime) {
    ++playSerial_;
    stateIndex_ = index;
    time_ = startTime;
    eventsStarted_ = false;
    // While the animator is off only the state and time are kept; playWhileOff_ tells OnEnable to
    // apply this pose instead of starting the default state.
    if (!registered_ || !IsActiveAndEnabled()) {
        playWhileOff_ = true;
        return;
    }
    playWhileOff_ = false;
    const AnimatorState* s = State();
    if (!s || !s->clip) return;
    float len = s->clip->Length();
    // time_ keeps the loops already counted, so only the time used for sampling is wrapped into
    // the clip.
    ApplyPose(s->clip->Loop() && len > 0 ? std::fmod(startTime, len) : startTime);
}

void Animator::ApplyPose(float t) {
    const AnimatorState* s = State();
    if (!s || !s->clip) return;
    AnimationClipPtr clip = s->clip;  // a handler reached through SetActive may swap controllers
    const auto& indices = trackBindings_[size_t(stateIndex_)];
    Ref<Animator> self(this);
    const auto& tracks = clip->Tracks();
    for (size_t i = 0; i < tracks.size() && i < indices.size(); ++i) {
        const AnimationTrack& track = tracks[i];
        Binding& b = bindings_[size_t(indices[i])];
        GameObject* go = Resolve(b);
        if (!go) continue;
        auto v = track.Sample(t);
        Transform& tr = go->transform();
        switch (track.property) {
            case AnimatedProperty::LocalPosition:
            case AnimatedProperty::LocalScale: {
                bool pos = track.property == AnimatedProperty::LocalPosition;
                // Starting from the current value lets separate tracks drive x and y of one object
                // without undoing each other.
                Vector3 cur = pos ? tr.LocalPosition() : tr.LocalScale();
                if (track.Animates(0)) cur.x = v[0];
                if (track.Animates(1)) cur.y = v[1];
                if (track.Animates(2)) cur.z = v[2];
                pos ? tr.SetLocalPosition(cur) : tr.SetLocalScale(cur);
                break;
            }
            case AnimatedProperty::LocalEulerAngles: {
                // Angles the track leaves alone come from the captured pose, not from the
                // quaternion, whose Euler read-back may pick another equivalent triple.
                Vector3 e = b.euler;
                if (track.Animates(0)) e.x = v[0];
                if (track.Animates(1)) e.y = v[1];
                if (track.Animates(2)) e.z = v[2];
                tr.SetLocalEulerAngles(e);
                break;
            }
            case AnimatedProperty::Color: {
                IColorTarget* c = FindColorTarget(*go);
                if (!c) break;
                Color col = c->GetAnimatedColor();
                if (track.Animates(0)) col.r = v[0];
                if (track.Animates(1)) col.g = v[1];
                if (track.Animates(2)) col.b = v[2];
                if (track.Animates(3)) col.a = v[3];
                c->SetAnimatedColor(col);
                break;
            }
            case AnimatedProperty::Active: {
                bool active = v[0] >= 0.5f;
                // SetActive is called only on a change, so its handlers do not run on each frame
                // of a held key.
                if (go->ActiveSelf() != active) {
                    uint64_t serial = playSerial_;
                    go->SetActive(active);
                    // After a change of serial, b and indices may refer to rebuilt lists, so the
                    // remaining tracks are left alone.
                    if (!self || serial != playSerial_) return;
                }
                break;
            }
        }
    }
}

// Needs a current state with a clip, which Advance has checked. The times count loops already
// played, and the clip's events must be sorted by time for handlers to run in order.
bool Animator::FireEvents(float from, float to, bool includeFrom) {
    const AnimatorState* s = State();
    const auto& events = s->clip->Events();
    if (events.empty()) return true;
    AnimationClipPtr clip = s->clip;  // kept alive while handlers run
    Ref<Animator> self(this);
    const uint64_t serial = playSerial_;
    auto window = [&](double lo, double hi, bool inclusive) {
        for (const auto& e : events) {
            double at = e.time;
            if ((inclusive ? at >= lo : at > lo) && at <= hi) {
                std::string name = e.name;
                gameObject().SendEvent(name);
                // The rest of the events belong to a state that is no longer running, so they are
                // dropped.
                if (!self || serial != playSerial_ || !IsActiveAndEnabled()) return false;
            }
        }
        return true;
    };
    double len = clip->Length();
    if (!clip->Loop() || len <= 0) return window(from, to, includeFrom);
    // One window per loop crossed; a huge step does not run more than a bounded number of them.
    double k0 = std::floor(from / len), k1 = std::floor(to / len);
    constexpr double kMaxLoops = 64;
    bool first = true;
    if (k1 - k0 > kMaxLoops) {
        // The oldest loops are skipped and the latest ones kept. The window that now comes first
        // is a whole loop, so it starts at 0 and not at from.
        k0 = k1 - kMaxLoops;
        first = false;
    }
    for (double k = k0; k <= k1; ++k) {
        double lo = first ? from - k * len : 0;
        double hi = std::min(double(to) - k * len, len);
        if (!window(lo, hi, first ? includeFrom : true)) return false;
        first = false;
    }
    return true;
}

void Animator::Advance(float seconds) {
    if (!State() || !State()->clip) return;
    AnimatorControllerPtr keep = controller_;  // handlers may replace the controller
    const AnimatorState& s = *State();
    Ref<Animator> self(this);
    float len = s.clip->Length();
    bool loop = s.clip->Loop() && len > 0;
    // Negative frame times and state speeds count as 0, so time does not run backwards.
    float step = std::max(seconds, 0.0f) * speed_ * std::max(s.speed, 0.0f);
    float from = time_;
    float to = loop ? from + step : std::min(from + step, len);
    // Frame times summed in floats fall a hair short of round numbers; a state of one second
    // ends in the 60th frame, not the 61st.
    if (!loop && len - to < 1e-4f) to = len;
    // Set before the pose and the events, so handlers that ask for StateTime see the new time.
    time_ = to;
    uint64_t serial = playSerial_;
    ApplyPose(loop ? std::fmod(to, len) : to);
    if (!self || serial != playSerial_ || !IsActiveAndEnabled()) return;
    // The first advance includes its start time, so an event at 0 fires. Later ones leave it out,
    // as the step before already fired it; a finished state, where from equals to, therefore does
    // not repeat its last event.
    bool include = !eventsStarted_;
    eventsStarted_ = true;
    if (!FireEvents(from, to, include)) return;
    // The next state starts at 0; time left over from this step is not carried into it.
    if (!loop && to >= len && !s.next.empty()) {
        int next = controller_->IndexOf(s.next);
        if (next >= 0) StartState(next, 0);
    }
}

// ---------------------------------------------------------------- lifecycle

void Animator::OnEnable() {
    EnsureHook();
    if (!registered_) {
        registered_ = true;
        Running().emplace_back(this);
    }
    // Done before any pose is applied, so the captured values are those from before the animation.
    ResolveBindings();
    if (playWhileOff_) {
        playWhileOff_ = false;
        if (const AnimatorState* s = State(); s && s->clip) {
            float len = s->clip->Length();
            ApplyPose(s->clip->Loop() && len > 0 ? std::fmod(time_, len) : time_);
        }
        return;
    }
    // Without a default state, the state that was current before the animator was disabled goes on
    // from its time_.
    if (controller_ && !controller_->DefaultState().empty()) {
        int index = controller_->IndexOf(controller_->DefaultState());
        if (index >= 0) StartState(index, 0);
    }
}

void Animator::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    auto& list = Running();
    InstanceId id = GetInstanceID();
    // Matched by id, and erased in place so that the others keep their order.
    auto it = std::find_if(list.begin(), list.end(), [id](const auto& r) { return r.Id() == id; });
    if (it != list.end()) list.erase(it);
}

}  // namespace engine
