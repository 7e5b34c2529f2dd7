/*
 * Edits one line of UTF-8 text whose caret is counted in code points, and lets one field at a time
 * hold the focus through a static reference. On the focused field, Update looks first for a press
 * elsewhere, then feeds the typed entries to Apply, picks up the composition and advances the
 * blink. Changes end in Show, which rebuilds the label from the value, composition or placeholder
 * and then places the caret. Text enters the value through Clean, so the byte offsets that ByteOf
 * derives from the caret fall between code points.
 */
#include "ui/UIInput.h"

#include <algorithm>

#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "ui/UICamera.h"
#include "ui/UILabel.h"
#include "ui/UIWidget.h"

namespace ui {
namespace {

// The caret is on for this long, then off for as long, so a full cycle takes 1.06 seconds.
constexpr float kBlinkSeconds = 0.53f;

// The code point at text[i] and the length of its sequence; 0 length for a broken sequence
// (a stray continuation byte, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF).
struct Decoded {
    char32_t cp = 0;
    size_t length = 0;
};

Decoded Decode(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) return {b0, 1};
    size_t n = b0 >= 0xF0 && b0 <= 0xF4 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
    if (n == 0 || i + n > text.size()) return {};
    // The shift leaves the lead byte's payload bits: E2 82 AC has n = 3 and mask 0x0F, giving 2,
    // then 0x82, then 0x20AC.
    char32_t cp = b0 & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return {};
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
    return {cp, n};
}

// Line breaks and tabs count as control characters too, so "a", newline, "b" is kept as "ab".
bool IsControl(char32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F);
}

// Byte offset of the code point numbered `index` (the end when past it); value_ is clean UTF-8.
size_t ByteOf(std::string_view text, size_t index) {
    size_t at = 0;
    for (size_t n = 0; n < index && at < text.size(); ++n)
        at += std::max<size_t>(1, Decode(text, at).length);
    return std::min(at, text.size());
}

}  // namespace

std::string UIInput::Clean(std::string_view text, size_t limit) {
    std::string out;
    size_t count = 0;
    // Only kept code points count towards the limit; dropped bytes and control characters use up
    // no room.
    for (size_t i = 0; i < text.size() && count < limit;) {
        Decoded d = Decode(text, i);
        if (d.length == 0) {
            ++i;
            continue;
        }
        if (!IsControl(d.cp)) {
            out.append(text.substr(i, d.length));
            ++count;
        }
        i += d.length;
    }
    return out;
}

size_t UIInput::CodePoints(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++n) i += std::max<size_t>(1, Decode(text, i).length);
    return n;
}

void UIInput::SetLabel(UILabel* label) {
    label_ = engine::Ref<UILabel>(label);
    if (label) {
        // Read before Show runs, since Show may paint the label in the placeholder colour.
        textColor_ = label->GetColor();
        // A name like "[ff0000]" is a name, not a colour.
        label->SetSupportEncoding(false);
    }
    Show();
}

void UIInput::SetPlaceholder(std::string_view text, engine::Color color) {
    placeholder_ = std::string(text);
    placeholderColor_ = color;
    Show();
}

void UIInput::SetValue(std::string_view text) {
    // Clean returns a new string before the assignment, so the argument may be a view of value_
    // itself, as in SetCharacterLimit.
    value_ = Clean(text, size_t(limit_));
    caret_at_ = CodePoints(value_);
    Show();
}

void UIInput::SetCharacterLimit(int codePoints) {
    // At least 1, so the casts of limit_ to size_t cannot wrap from a negative number.
    limit_ = std::max(1, codePoints);
    SetValue(value_);
}

bool UIInput::IsSelected() const {
    return selected_.Get() == this;
}

void UIInput::Select() {
    if (IsSelected()) return;
    // The old field must let go first: its Deselect stops the platform's text input, which
    // TellPlatform below starts again for this one.
    if (UIInput* other = selected_.Get()) other->Deselect();
    selected_ = engine::Ref<UIInput>(this);
    blink_ = 0;
    TellPlatform();
    Show();
    EventDelegate::Execute(onSelect);
}

void UIInput::Deselect() {
    if (!IsSelected()) return;
    // Cleared before Show, which then drops the composition and hides the caret, and before
    // onSelect, whose handlers read the new state.
    selected_ = {};
    engine::Input::StopTextInput();
    Show();
    EventDelegate::Execute(onSelect);
}

void UIInput::OnClick(const UIPointer& pointer) {
    (void)pointer;
    Select();
}

void UIInput::OnDisable() {
    Deselect();
}

void UIInput::Apply(const std::vector<engine::TextEntry>& typing) {
    bool changed = false;
    for (const engine::TextEntry& t : typing) {
        // Worked out anew for each entry, because the entries before it may have moved the caret
        // or changed the text.
        size_t at = ByteOf(value_, caret_at_);
        if (!t.key) {
            // With a limit of 16 and 14 code points held, a five-letter entry adds only its first
            // two letters.
            size_t room = size_t(limit_) - std::min(size_t(limit_), CodePoints(value_));
            std::string add = Clean(t.value, room);
            if (add.empty()) continue;
            value_.insert(at, add);
            caret_at_ += CodePoints(add);
            changed = true;
        } else if (t.value == "backspace") {
            if (caret_at_ == 0) continue;
            // Removes a whole code point: after a two-byte letter at the start, at is 2 and from
            // is 0, so both bytes go.
            size_t from = ByteOf(value_, caret_at_ - 1);
            value_.erase(from, at - from);
            --caret_at_;
            changed = true;
        } else if (t.value == "delete") {
            if (at >= value_.size()) continue;
            value_.erase(at, ByteOf(value_, caret_at_ + 1) - at);
            changed = true;
        } else if (t.value == "left") {
            if (caret_at_ > 0) --caret_at_;
        } else if (t.value == "right") {
            caret_at_ = std::min(caret_at_ + 1, CodePoints(value_));
        } else if (t.value == "home") {
            caret_at_ = 0;
        } else if (t.value == "end") {
            caret_at_ = CodePoints(value_);
        } else if (t.value == "return") {
            // The label catches up with the entries so far before the submit handlers run;
            // onChange for them follows after the loop.
            Show();
            EventDelegate::Execute(onSubmit);
            continue;
        }
        // Restarts the blink in its visible half, so the caret stays in sight while typing or
        // moving.
        blink_ = 0;
    }
    Show();
    if (changed) Changed();
}

void UIInput::Changed() {
    EventDelegate::Execute(onChange);
}

void UIInput::Update() {
    if (!IsSelected()) return;
    // A tap anywhere else ends the typing (a button pressed to submit still reads the text).
    for (int i = 0; i < engine::Input::TouchCount(); ++i) {
        engine::Touch touch = engine::Input::GetTouch(i);
        if (touch.phase != engine::TouchPhase::Began) continue;
        UICamera* camera = UICamera::Main();
        engine::GameObject* hit =
            camera ? FindPressTarget(camera->Raycast(touch.position)) : nullptr;
        // Without a camera hit is null, so a new touch anywhere ends the focus.
        if (hit != &gameObject()) {
            Deselect();
            return;
        }
    }
    const auto& typing = engine::Input::TextEntries();
    if (!typing.empty()) Apply(typing);
    // Handlers run by Apply may have ended the focus; going on would switch the platform's text
    // input back on.
    if (!IsSelected()) return;
    if (engine::Input::Composition() != composing_) {
        composing_ = engine::Input::Composition();
        Show();
    }
    // The caret blinks on real time, so a paused game still shows where typing goes.
    float before = blink_;
    blink_ += engine::Time::UnscaledDeltaTime();
    // Redraws only when a half cycle ends: going from 0.50 to 0.55 changes the quotient from 0 to
    // 1 and hides the caret.
    if (int(before / kBlinkSeconds) != int(blink_ / kBlinkSeconds)) Show();
    // Repeated each frame so that the reported rectangle follows a field that moves.
    TellPlatform();
}

void UIInput::Show() {
    if (!IsSelected()) composing_.clear();
    if (UILabel* l = label_.Get()) {
        // What an input method composes shows at the caret until it is committed (it is not
        // part of the value, nor held to the limit, until then).
        std::string shown = value_;
        // The composition is cut to limit_ by itself, so value and composition together can show
        // more than the limit.
        shown.insert(ByteOf(value_, caret_at_), Clean(composing_, size_t(limit_)));
        bool empty = shown.empty();
        l->SetText(empty ? placeholder_ : shown);
        l->SetColor(empty ? placeholderColor_ : textColor_);
    }
    PlaceCaret();
}

void UIInput::PlaceCaret() {
    UIWidget* caret = caret_.Get();
    if (!caret) return;
    bool on = IsSelected() && int(blink_ / kBlinkSeconds) % 2 == 0;
    caret->gameObject().SetActive(on);
    UILabel* l = label_.Get();
    if (!on || !l) return;
    // Includes the composition, so the caret stands after what is being composed.
    std::string before =
        value_.substr(0, ByteOf(value_, caret_at_)) + Clean(composing_, size_t(limit_));
    float x = l->transform().LocalPosition().x;
    if (!before.empty()) x += engine::TextMetrics::Measure(before, l->FontSize(), 0, l->Bold()).x;
    engine::Vector3 p = caret->transform().LocalPosition();
    // Label and caret positions are both local, so this relies on a shared parent and on text
    // starting at the label's origin. A label at -100 with 40 units before the caret puts it at
    // -58.
    caret->transform().SetLocalPosition({x + 2, p.y, p.z});
}

void UIInput::TellPlatform() {
    UICamera* camera = UICamera::Main();
    auto* widget = GetComponent<UIWidget>();
    if (!camera || !widget) {
        engine::Input::StartTextInput({});
        return;
    }
    // Starts inside out so that the first corner replaces both bounds; the result is the upright
    // box around the widget, even a rotated one.
    engine::Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const engine::Vector3& c : widget->WorldCorners()) {
        engine::Vector2 s = camera->WorldToScreen(c);
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    engine::Input::StartTextInput({lo, hi - lo});
}

}  // namespace ui
