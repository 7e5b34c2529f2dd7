/*
 * Builds animation clips from typed keyframes and samples their tracks. The builder methods turn
 * floats, vectors, colours and bools into one key form of four floats, with a bit mask naming the
 * components a track carries, and return the clip so that calls can be chained. They all end in
 * AddTrack, which sorts the keys; Sample and Length rely on that order.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace engine {

namespace {

// Maps progress in 0..1 to a blend weight. At t = 0.5, EaseIn gives 0.25, EaseOut 0.75 and
// EaseInOut 0.5. Step stays at 0, which holds the left key's value until the next key is reached.
float Shape(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::Step:
            return 0;
        case Ease::EaseIn:
            return t * t;
        case Ease::EaseOut:
            return 1 - (1 - t) * (1 - t);
        case Ease::EaseInOut:
            return t * t * (3 - 2 * t);
    }
    return t;
}

// Stable, so keys with equal times keep the order they were given in, and a pair at one time can
// make a sudden jump.
void SortKeys(std::vector<AnimationTrack::Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
}

}  // namespace

// Times outside the keys hold the first or last value, and a track without keys gives zeros.
std::array<float, 4> AnimationTrack::Sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than time. The early returns above ensure that it exists and has a
    // key before it.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    float span = b.time - a.time;
    // The ease of the left key shapes the segment. With linear keys of 10 at time 0 and 20 at time
    // 2, time 0.5 gives t = 0.25 and a value of 12.5.
    float t = span > 0 ? Shape(a.ease, (time - a.time) / span) : 1;
    std::array<float, 4> out;
    for (int i = 0; i < 4; ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * t;
    return out;
}

float AnimationClip::Length() const {
    // A length of zero or more is taken as set explicitly; a negative one means it is worked out
    // from the last key or event.
    if (length_ >= 0) return length_;
    float end = 0;
    for (const auto& track : tracks_) {
        if (!track.keys.empty()) end = std::max(end, track.keys.back().time);
    }
    for (const auto& e : events_) end = std::max(end, e.time);
    return end;
}

AnimationClip& AnimationClip::AddTrack(AnimationTrack track) {
    SortKeys(track.keys);
    tracks_.push_back(std::move(track));
    return *this;
}

AnimationClip& AnimationClip::AddFloats(std::string path, AnimatedProperty property, int component,
                                        std::vector<Keyframe<float>> keys) {
    // component must be 0 to 3, as it is both the bit in the mask and the index into the value: 2
    // gives 0b0100.
    AnimationTrack track{std::move(path), property, uint8_t(1u << component), {}};
    for (const auto& k : keys) {
        AnimationTrack::Key key{k.time, {}, k.ease};
        key.value[component] = k.value;
        track.keys.push_back(key);
    }
    return AddTrack(std::move(track));
}

static AnimationTrack Vector3Track(std::string path, AnimatedProperty property,
                                   const std::vector<Keyframe<Vector3>>& keys) {
    AnimationTrack track{std::move(path), property, 0b0111, {}};
    for (const auto& k : keys)
        track.keys.push_back({k.time, {k.value.x, k.value.y, k.value.z, 0}, k.ease});
    return track;
}

AnimationClip& AnimationClip::Position(std::string path, std::vector<Keyframe<Vector3>> keys) {
    return AddTrack(Vector3Track(std::move(path), AnimatedProperty::LocalPosition, keys));
}
AnimationClip& AnimationClip::PositionX(std::string path, std::vector<Keyframe<float>> keys) {
    return AddFloats(std::move(path), AnimatedProperty::LocalPosition, 0, std::move(keys));
}
AnimationClip& AnimationClip::PositionY(std::string path, std::vector<Keyframe<float>> keys) {
    return AddFloats(std::move(path), AnimatedProperty::LocalPosition, 1, std::move(keys));
}
AnimationClip& AnimationClip::PositionZ(std::string path, std::vector<Keyframe<float>> keys) {
    return AddFloats(std::move(path), AnimatedProperty::LocalPosition, 2, std::move(keys));
}
AnimationClip& AnimationClip::Rotation(std::string path, std::vector<Keyframe<Vector3>> keys) {
    return AddTrack(Vector3Track(std::move(path), AnimatedProperty::LocalEulerAngles, keys));
}
AnimationClip& AnimationClip::RotationZ(std::string path, std::vector<Keyframe<float>> keys) {
    return AddFloats(std::move(path), AnimatedProperty::LocalEulerAngles, 2, std::move(keys));
}
AnimationClip& AnimationClip::Scale(std::string path, std::vector<Keyframe<Vector3>> keys) {
    return AddTrack(Vector3Track(std::move(path), AnimatedProperty::LocalScale, keys));
}
AnimationClip& AnimationClip::UniformScale(std::string path, std::vector<Keyframe<float>> keys) {
    AnimationTrack track{std::move(path), AnimatedProperty::LocalScale, 0b0111, {}};
    for (const auto& k : keys)
        track.keys.push_back({k.time, {k.value, k.value, k.value, 0}, k.ease});
    return AddTrack(std::move(track));
}
AnimationClip& AnimationClip::Tint(std::string path, std::vector<Keyframe<Color>> keys) {
    AnimationTrack track{std::move(path), AnimatedProperty::Color, 0b1111, {}};
    for (const auto& k : keys) {
        track.keys.push_back({k.time, {k.value.r, k.value.g, k.value.b, k.value.a}, k.ease});
    }
    return AddTrack(std::move(track));
}
AnimationClip& AnimationClip::Alpha(std::string path, std::vector<Keyframe<float>> keys) {
    return AddFloats(std::move(path), AnimatedProperty::Color, 3, std::move(keys));
}
// The ease given in the keys is ignored: Step keeps samples at exactly 0 or 1, with no blend
// between them.
AnimationClip& AnimationClip::Active(std::string path, std::vector<Keyframe<bool>> keys) {
    AnimationTrack track{std::move(path), AnimatedProperty::Active, 0b0001, {}};
    for (const auto& k : keys)
        track.keys.push_back({k.time, {k.value ? 1.0f : 0.0f, 0, 0, 0}, Ease::Step});
    return AddTrack(std::move(track));
}

AnimationClip& AnimationClip::Event(float time, std::string name) {
    AnimationEvent e{time, std::move(name)};
    // Inserts after events of the same time, so events_ stays sorted and ties keep the order in
    // which they were added.
    auto at = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(at, std::move(e));
    return *this;
}

}  // namespace engine
