#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Positions are in screen space: the 720 x 1280 reference, origin top-left, y down.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// What a key or a gamepad button means to the game, so game code asks for "jump" rather than
// for a key. Jump: Up, W, Enter (and keypad Enter), the gamepad's south button ("gamepad a").
// Back: Escape, a phone's back key ("ac back"), the gamepad's back button ("gamepad back");
// a back press is also offered to the BackHandlers (engine/BackHandler.h).
enum class InputAction { Jump, Back };

struct InputEvent {
    // Text: typed text (UTF-8, in name) while text input is on; KeyRepeat: a held key
    // repeating, which only text editing hears (a repeat is not a new press); Composing: an
    // input method's text not yet committed (empty when composing ends).
    enum class Type {
        Down,
        Move,
        Up,
        KeyDown,
        KeyUp,
        FocusLost,
        FocusGained,
        PressNamed,
        Text,
        KeyRepeat,
        Composing
    };
    Type type = Type::Down;
    int finger = 0;
    Vector2 position;
    // Key name ("space", "escape", "a"; gamepad buttons "gamepad a", "gamepad back", ...) or
    // object name for PressNamed.
    std::string name;
};

// One step of typing, in the order it happened: text to insert, or an editing key ("backspace",
// "delete", "left", "right", "home", "end", "return").
struct TextEntry {
    bool key = false;
    std::string value;
};

// Where a text field sits while it takes text (screen space): a phone's keyboard keeps clear
// of it, a desktop's input method puts its candidate window beside it.
struct TextInputArea {
    Vector2 position;  // top-left
    Vector2 size;
};

// Touch and key state of the current logic frame. Backends and input scripts queue events;
// BeginFrame hands them to the frame. A finger or key changes state at most once per frame,
// so a tap shorter than a frame arrives as a press on one frame and a release on the next.
// The mouse acts as finger 0.
class Input {
public:
    static void Queue(InputEvent event);
    static void BeginFrame();
    static void Reset();

    static int TouchCount();
    static Touch GetTouch(int index);
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static Vector2 MousePosition();

    static bool GetKeyDown(std::string_view key);
    static bool GetKey(std::string_view key);
    static bool GetKeyUp(std::string_view key);
    static bool AnyKeyDown();
    // A key or button bound to the action went down this frame.
    static bool GetActionDown(InputAction action);

    // "press NAME" needs to know where a UI object is; the UI layer answers.
    using PressResolver = std::function<std::optional<Vector2>(std::string_view name)>;
    static void SetPressResolver(PressResolver resolver);

    static bool HasPendingEvents();

    // Text input. A text field switches it on while it has the focus; the backend then turns
    // typing into Text events (a phone shows its on-screen keyboard, a desktop's input method
    // composes), and the frame's typing is read with TextEntries. Headless, input scripts type.
    static void StartTextInput(TextInputArea area);
    static void StopTextInput();
    static bool TextInputActive();
    static TextInputArea TextInputAreaNow();
    // The typing of this frame, in order (empty most frames).
    static const std::vector<TextEntry>& TextEntries();
    // What an input method is composing now (a Korean syllable, Japanese before conversion),
    // shown at the caret but not yet typed; empty when nothing is composed.
    static const std::string& Composition();
    // The editing keys a text field understands.
    static bool IsEditingKey(std::string_view key);
};

// An input script: one event per line, "FRAME EVENT ARGS", '#' starts a comment.
//   12 tap 360 1100        down on frame 12, up on frame 13
//   20 down 100 200 / move X Y / up X Y
//   30 key space           key-down then key-up on the next frame; also key-down / key-up
//   40 press StartButton   taps the centre of the first active, visible UI object named so
//   50 focus-lost / focus-gained
//   60 text Hello world    types the rest of the line (spaces kept; '#' still starts a comment)
//   61 compose 하          an input method composing that text (nothing: composing ends)
// Frames count logic frames from 0 (the first frame stepped).
class InputScript {
public:
    // Parses the text; on a bad line returns no value and sets error to "line N: why".
    static std::optional<InputScript> Parse(std::string_view text, std::string* error = nullptr);
    static std::optional<InputScript> Load(const std::string& path, std::string* error = nullptr);

    // Queues the events stamped for this frame.
    void Feed(int64_t frame) const;
    int64_t LastFrame() const { return lastFrame_; }
    size_t EventCount() const { return events_.size(); }

private:
    struct Stamped {
        int64_t frame;
        InputEvent event;
    };
    std::vector<Stamped> events_;  // sorted by frame, stable
    int64_t lastFrame_ = -1;
};

}  // namespace engine
