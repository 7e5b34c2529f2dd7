/*
 * Turns a queue of touch, key and text events into per-frame input state, and parses text scripts
 * that feed the same queue. Events wait in one shared state object until BeginFrame applies them;
 * the query functions then read that state until the next BeginFrame. A script parsed by
 * InputScript::Parse is replayed by calling Feed with a frame number before the BeginFrame of that
 * frame. When a finger or key would change twice in one frame, processing stops and the rest of
 * the queue waits, so event order is kept across frames.
 */
#include "engine/Input.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "engine/BackHandler.h"
#include "engine/CharConv.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {

struct FingerState {
    // The difference between position and lastPosition is the movement GetTouch reports for the
    // frame. An ended finger keeps its entry until the next BeginFrame, so its release can still
    // be read.
    Vector2 position;
    Vector2 lastPosition;
    TouchPhase phase = TouchPhase::Ended;
    bool down = false;     // held after this frame
    bool changed = false;  // began or ended this frame
};

struct InputState {
    std::deque<InputEvent> queue;
    std::map<int, FingerState> fingers;
    // The transparent comparator lets these sets be searched with a string_view without building a
    // string. held lasts across frames, while pressed and released are emptied by each BeginFrame.
    std::set<std::string, std::less<>> held, pressed, released;
    std::vector<TextEntry> typed;
    std::string composition;
    bool textInput = false;
    TextInputArea textArea;
    Input::PressResolver resolver;
};

// The state is built on first call, so it does not depend on the initialisation order of statics
// in other source files.
InputState& S() {
    static InputState state;
    return state;
}

// The views point at string literals and the lists are static, so the returned reference stays
// valid. An action other than Jump gets the Back list.
const std::vector<std::string_view>& Bindings(InputAction action) {
    static const std::vector<std::string_view> jump{"up", "w", "return", "keypad enter",
                                                    "gamepad a"};
    static const std::vector<std::string_view> back{"escape", "ac back", "gamepad back"};
    return action == InputAction::Jump ? jump : back;
}

// The keypad's Enter edits as Return does.
std::string EditingKeyOf(const std::string& key) {
    return key == "keypad enter" ? std::string("return") : key;
}

}  // namespace

// Both Enter names are accepted here; BeginFrame passes the key through EditingKeyOf before
// storing it, so readers of TextEntries meet just "return".
bool Input::IsEditingKey(std::string_view key) {
    static constexpr std::string_view kKeys[] = {"backspace", "delete", "left",   "right",
                                                 "home",      "end",    "return", "keypad enter"};
    return std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
}

void Input::StartTextInput(TextInputArea area) {
    S().textInput = true;
    S().textArea = area;
}

// Drops a half-composed text too, so it does not show up in the next field that takes input. The
// text area keeps its last value.
void Input::StopTextInput() {
    S().textInput = false;
    S().composition.clear();
}

const std::string& Input::Composition() {
    return S().composition;
}
bool Input::TextInputActive() {
    return S().textInput;
}
TextInputArea Input::TextInputAreaNow() {
    return S().textArea;
}
const std::vector<TextEntry>& Input::TextEntries() {
    return S().typed;
}

void Input::Queue(InputEvent event) {
    S().queue.push_back(std::move(event));
}

// Can be true right after BeginFrame, when a second change of the same finger or key was held back
// for the next frame.
bool Input::HasPendingEvents() {
    return !S().queue.empty();
}

void Input::SetPressResolver(PressResolver resolver) {
    S().resolver = std::move(resolver);
}

// Discards queued events, fingers, keys and typing, but carries the press resolver over: it is
// moved out first because assigning a fresh state would destroy it.
void Input::Reset() {
    auto resolver = std::move(S().resolver);
    S() = InputState{};
    S().resolver = std::move(resolver);
}

// Call once per logic frame, after queuing that frame's events and before reading input, since it
// clears the previous frame's presses, releases and typing.
void Input::BeginFrame() {
    InputState& s = S();
    // Fingers that ended last frame are gone; the others start the frame stationary.
    for (auto it = s.fingers.begin(); it != s.fingers.end();) {
        FingerState& f = it->second;
        if (!f.down) {
            it = s.fingers.erase(it);
            continue;
        }
        // Done once per frame, so several moves add up: a finger starting at x 100 and moving to
        // 110 and then 130 reports a delta of 30.
        f.lastPosition = f.position;
        f.phase = TouchPhase::Stationary;
        f.changed = false;
        ++it;
    }
    s.pressed.clear();
    s.released.clear();
    s.typed.clear();
    std::set<std::string, std::less<>> keysChanged;

    while (!s.queue.empty()) {
        InputEvent& e = s.queue.front();
        // Resolved when the event reaches the front of the queue, so the object's position is the
        // one it has at that moment. Without a resolver the event is logged and dropped.
        if (e.type == InputEvent::Type::PressNamed) {
            std::optional<Vector2> at = s.resolver ? s.resolver(e.name) : std::nullopt;
            if (!at) {
                LogWarning("Input script: no active, visible object named '" + e.name +
                           "' to press");
                s.queue.pop_front();
                continue;
            }
            // Becomes a tap at the object's centre: down now, up next frame.
            InputEvent down{InputEvent::Type::Down, e.finger, *at, {}};
            InputEvent up{InputEvent::Type::Up, e.finger, *at, {}};
            s.queue.pop_front();
            // Up goes in first so that down ends up ahead of it. The loop then applies down, meets
            // up as a second change of the same finger and leaves it queued for the next frame.
            s.queue.push_front(up);
            s.queue.push_front(down);
            continue;
        }
        switch (e.type) {
            case InputEvent::Type::Down:
            case InputEvent::Type::Up: {
                FingerState& f = s.fingers[e.finger];
                // Jumps out without popping, so this event and those behind it, other fingers'
                // included, stay queued in order.
                if (f.changed) goto done;  // second change of this finger: next frame
                bool isDown = e.type == InputEvent::Type::Down;
                if (f.down == isDown) break;  // repeated press/release: nothing changes
                // A new press starts with no movement; without this its delta would be measured
                // from a default position.
                if (isDown) f.lastPosition = e.position;
                f.position = e.position;
                f.down = isDown;
                f.phase = isDown ? TouchPhase::Began : TouchPhase::Ended;
                f.changed = true;
                break;
            }
            case InputEvent::Type::Move: {
                auto it = s.fingers.find(e.finger);
                // Moves of a finger that is not held are ignored, so a hovering mouse does not
                // change MousePosition.
                if (it == s.fingers.end() || !it->second.down) break;
                it->second.position = e.position;
                // Began is left in place when a finger lands and moves in the same frame,
                // otherwise GetMouseButtonDown would miss the press.
                if (it->second.phase == TouchPhase::Stationary)
                    it->second.phase = TouchPhase::Moved;
                break;
            }
            case InputEvent::Type::KeyDown:
            case InputEvent::Type::KeyUp: {
                if (keysChanged.contains(e.name)) goto done;
                bool isDown = e.type == InputEvent::Type::KeyDown;
                // A key-down for a held key, or a key-up for one that is not held, changes nothing
                // and does not use up the key's one change for this frame.
                if (s.held.contains(e.name) == isDown) break;
                keysChanged.insert(e.name);
                if (isDown) {
                    s.held.insert(e.name);
                    s.pressed.insert(e.name);
                    if (IsEditingKey(e.name)) s.typed.push_back({true, EditingKeyOf(e.name)});
                } else {
                    s.held.erase(e.name);
                    s.released.insert(e.name);
                }
                break;
            }
            case InputEvent::Type::FocusLost:
            case InputEvent::Type::FocusGained:
                World::Get().NotifyApplicationPause(e.type == InputEvent::Type::FocusLost);
                break;
            case InputEvent::Type::Text:
                // Committed text replaces what was being composed.
                s.composition.clear();
                if (!e.name.empty()) s.typed.push_back({false, e.name});
                break;
            case InputEvent::Type::Composing:
                s.composition = e.name;
                break;
            case InputEvent::Type::KeyRepeat:
                if (IsEditingKey(e.name)) s.typed.push_back({true, EditingKeyOf(e.name)});
                break;
            case InputEvent::Type::PressNamed:
                break;
        }
        s.queue.pop_front();
    }
done:
    // Reached both when the queue is drained and when it is cut short, so handlers run once the
    // frame's state is settled.
    if (GetActionDown(InputAction::Back)) BackHandler::Dispatch();
}

bool Input::GetActionDown(InputAction action) {
    const auto& pressed = S().pressed;
    for (std::string_view key : Bindings(action)) {
        if (pressed.find(key) != pressed.end()) return true;
    }
    return false;
}

int Input::TouchCount() {
    return int(S().fingers.size());
}

// Index follows ascending finger id, not the order of touching, so it can shift between frames;
// track a finger by fingerId. An index out of range gives a default Touch whose phase is Began, so
// check TouchCount first.
Touch Input::GetTouch(int index) {
    auto& fingers = S().fingers;
    if (index < 0 || size_t(index) >= fingers.size()) return {};
    auto it = std::next(fingers.begin(), index);
    const FingerState& f = it->second;
    return {it->first, f.position, f.position - f.lastPosition, f.phase};
}

// The button number is looked up as a finger id, so button 0 is also the first finger on a touch
// screen.
bool Input::GetMouseButtonDown(int button) {
    auto& fingers = S().fingers;
    auto it = fingers.find(button);
    return it != fingers.end() && it->second.phase == TouchPhase::Began;
}

bool Input::GetMouseButton(int button) {
    auto& fingers = S().fingers;
    auto it = fingers.find(button);
    return it != fingers.end() && it->second.down;
}

bool Input::GetMouseButtonUp(int button) {
    auto& fingers = S().fingers;
    auto it = fingers.find(button);
    return it != fingers.end() && it->second.phase == TouchPhase::Ended;
}

Vector2 Input::MousePosition() {
    auto& fingers = S().fingers;
    auto it = fingers.find(0);
    return it != fingers.end() ? it->second.position : Vector2{};
}

bool Input::GetKeyDown(std::string_view key) {
    return S().pressed.contains(key);
}
bool Input::GetKey(std::string_view key) {
    return S().held.contains(key);
}
bool Input::GetKeyUp(std::string_view key) {
    return S().released.contains(key);
}
bool Input::AnyKeyDown() {
    return !S().pressed.empty() || GetMouseButtonDown(0);
}

// ---------------------------------------------------------------- scripts

namespace {

// The whole word must be a number: "12px" fails although it starts with one.
bool ParseNumber(std::string_view word, float& out) {
    auto [p, ec] = engine::FromChars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && p == word.data() + word.size();
}

}  // namespace

// Stops at the first bad line and returns no script, even if earlier lines were good. Blank and
// comment-only lines are skipped but still counted, so the reported number matches the text.
std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* error) {
    InputScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) -> std::optional<InputScript> {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        int64_t frame = 0;
        // Requires the whole word to be digits, so "12x" is refused rather than read as 12.
        auto [p, ec] = std::from_chars(w[0].data(), w[0].data() + w[0].size(), frame);
        if (ec != std::errc() || p != w[0].data() + w[0].size() || frame < 0)
            return fail("bad frame '" + w[0] + "'");
        if (w.size() < 2) return fail("missing event");
        const std::string& kind = w[1];
        // A tap and a key end on the next frame, which the last possible frame does not have.
        if ((kind == "tap" || kind == "key") && frame == std::numeric_limits<int64_t>::max())
            return fail("bad frame '" + w[0] + "'");
        auto add = [&](int64_t f, InputEvent e) { script.events_.push_back({f, std::move(e)}); };
        auto point = [&](Vector2& out) {
            return w.size() == 4 && ParseNumber(w[2], out.x) && ParseNumber(w[3], out.y);
        };
        using T = InputEvent::Type;
        Vector2 at;
        if (kind == "down" || kind == "move" || kind == "up" || kind == "tap") {
            if (!point(at)) return fail(kind + " needs X Y");
            if (kind == "tap") {
                add(frame, {T::Down, 0, at, {}});
                add(frame + 1, {T::Up, 0, at, {}});
            } else {
                add(frame, {kind == "down"   ? T::Down
                            : kind == "move" ? T::Move
                                             : T::Up,
                            0,
                            at,
                            {}});
            }
        } else if (kind == "key-down" || kind == "key-up" || kind == "key") {
            if (w.size() < 3) return fail(kind + " needs a key name");
            // Key names may have words ("keypad enter", "gamepad a").
            std::string name = w[2];
            // Words are joined with single spaces: "30 key keypad enter" yields the name "keypad
            // enter", whatever the spacing in the line.
            for (size_t i = 3; i < w.size(); ++i) name += " " + w[i];
            if (kind == "key") {
                add(frame, {T::KeyDown, 0, {}, name});
                add(frame + 1, {T::KeyUp, 0, {}, name});
            } else {
                add(frame, {kind == "key-down" ? T::KeyDown : T::KeyUp, 0, {}, name});
            }
        } else if (kind == "press") {
            if (w.size() != 3) return fail("press needs an object name");
            add(frame, {T::PressNamed, 0, {}, w[2]});
        } else if (kind == "text") {
            // The text is the rest of the line as written, inner and trailing spaces included.
            size_t at = line.find("text");
            // In "60 text Hello world" the word is found at 3, the search starts at 7 and the text
            // begins at 8. The frame word holds digits alone, so the first match is the event
            // name.
            at = line.find_first_not_of(" \t", at + 4);
            if (at == std::string::npos) return fail("text needs something to type");
            add(frame, {T::Text, 0, {}, line.substr(at)});
        } else if (kind == "compose") {
            size_t at = line.find("compose") + 7;
            at = line.find_first_not_of(" \t", at);
            add(frame,
                {T::Composing, 0, {}, at == std::string::npos ? std::string() : line.substr(at)});
        } else if (kind == "focus-lost" || kind == "focus-gained") {
            add(frame, {kind == "focus-lost" ? T::FocusLost : T::FocusGained, 0, {}, {}});
        } else {
            return fail("unknown event '" + kind + "'");
        }
    }
    // Lines may come in any order, and a tap on frame 12 adds its release for 13 before a later
    // line for 12. Stability keeps events of one frame in script order, so a down written before
    // an up stays before it.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const Stamped& a, const Stamped& b) { return a.frame < b.frame; });
    script.lastFrame_ = script.events_.empty() ? -1 : script.events_.back().frame;
    return script;
}

// An unreadable path gives an error without a line number, unlike the errors from Parse.
std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), error);
}

// Binary search finds the first event of the frame, which relies on the sorting done in Parse. The
// script is not consumed, so feeding the same frame twice queues its events twice.
void InputScript::Feed(int64_t frame) const {
    auto lo = std::lower_bound(events_.begin(), events_.end(), frame,
                               [](const Stamped& s, int64_t f) { return s.frame < f; });
    for (auto it = lo; it != events_.end() && it->frame == frame; ++it) Input::Queue(it->event);
}

}  // namespace engine
