#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Math.h"

namespace engine {

// How a key moves to the next one.
enum class Ease { Linear, Step, EaseIn, EaseOut, EaseInOut };

template <class T>
struct Keyframe {
    float time = 0;
    T value{};
    Ease ease = Ease::Linear;  // the segment from this key to the next
};

enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale, Color, Active };

// One property of one object, keyed over time. Values are up to four floats (x, y, z / r, g, b,
// a); mask bit i says component i is animated, the others keep the object's own value.
struct AnimationTrack {
    struct Key {
        float time = 0;
        std::array<float, 4> value{};
        Ease ease = Ease::Linear;
    };

    std::string path;  // "" = the animated object; "Body/Arm" = descendant by direct-child names
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    uint8_t mask = 0;
    std::vector<Key> keys;  // sorted by time

    std::array<float, 4> Sample(float time) const;
    bool Animates(int component) const { return (mask >> component) & 1u; }
};

struct AnimationEvent {
    float time = 0;
    std::string name;  // handler name, sent to the behaviours of the animated object
};

// A keyframed animation of an object and its descendants, with named events at set times.
// Built in code by content; shared (read-only) by every animator that plays it.
//
//   auto clip = std::make_shared<AnimationClip>("Ani_Combo");
//   clip->UniformScale("Label", {{0, 0.5f, Ease::EaseOut}, {0.2f, 1.2f}, {0.4f, 1}})
//       .Alpha("", {{0, 1}, {0.8f, 1}, {1, 0}})
//       .Event(1, "EndOfRetryUIAnim");
class AnimationClip {
public:
    explicit AnimationClip(std::string name, bool loop = false)
        : name_(std::move(name)), loop_(loop) {}

    const std::string& Name() const { return name_; }
    bool Loop() const { return loop_; }
    AnimationClip& SetLoop(bool loop) {
        loop_ = loop;
        return *this;
    }
    // The last key or event time, unless set explicitly.
    float Length() const;
    AnimationClip& SetLength(float seconds) {
        length_ = seconds;
        return *this;
    }

    AnimationClip& Position(std::string path, std::vector<Keyframe<Vector3>> keys);
    AnimationClip& PositionX(std::string path, std::vector<Keyframe<float>> keys);
    AnimationClip& PositionY(std::string path, std::vector<Keyframe<float>> keys);
    AnimationClip& PositionZ(std::string path, std::vector<Keyframe<float>> keys);
    // Euler degrees (z, then x, then y), interpolated per component, so 0 -> 360 turns fully.
    AnimationClip& Rotation(std::string path, std::vector<Keyframe<Vector3>> eulerDegrees);
    AnimationClip& RotationZ(std::string path, std::vector<Keyframe<float>> degrees);
    AnimationClip& Scale(std::string path, std::vector<Keyframe<Vector3>> keys);
    AnimationClip& UniformScale(std::string path, std::vector<Keyframe<float>> keys);
    // Colour and alpha go through the target's IColorTarget.
    AnimationClip& Tint(std::string path, std::vector<Keyframe<Color>> keys);
    AnimationClip& Alpha(std::string path, std::vector<Keyframe<float>> keys);
    // Activation always steps: the value holds until the next key.
    AnimationClip& Active(std::string path, std::vector<Keyframe<bool>> keys);
    // Any property/component selection.
    AnimationClip& AddTrack(AnimationTrack track);

    AnimationClip& Event(float time, std::string name);

    const std::vector<AnimationTrack>& Tracks() const { return tracks_; }
    // Sorted by time; events of equal time keep the order they were added.
    const std::vector<AnimationEvent>& Events() const { return events_; }

private:
    AnimationClip& AddFloats(std::string path, AnimatedProperty property, int component,
                             std::vector<Keyframe<float>> keys);

    std::string name_;
    bool loop_ = false;
    float length_ = -1;
    std::vector<AnimationTrack> tracks_;
    std::vector<AnimationEvent> events_;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
