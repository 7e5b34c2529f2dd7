#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Input.h"
#include "engine/Ref.h"
#include "ui/EventDelegate.h"
#include "ui/UIEventReceiver.h"

namespace ui {

class UILabel;
class UIWidget;

// A one-line text field. A tap gives it the focus, which switches the platform's text input on
// (a phone shows its keyboard, a desktop types into it, an input method composes beside it);
// the typing of each frame is inserted at the caret, the editing keys edit (Backspace, Delete,
// Left, Right, Home, End), Return submits; what an input method is still composing shows at the
// caret until it is committed. A tap elsewhere, Deselect or disabling the field
// ends the focus. The text is always valid UTF-8 without control characters and never longer
// than the character limit (counted in code points, so a name in any script gets the same room).
//
// The builder gives it a label to show the text in and, optionally, a caret widget; the label
// is drawn as typed (no colour tags).
class UIInput : public UIEventReceiver {
public:
    std::vector<EventDelegate> onChange;  // the text changed by typing
    std::vector<EventDelegate> onSubmit;  // Return while focused
    // Focus gained or lost (the look shows it).
    std::vector<EventDelegate> onSelect;

    void SetLabel(UILabel* label);
    void SetCaret(UIWidget* caret) { caret_ = engine::Ref<UIWidget>(caret); }
    // Shown in the placeholder colour while the text is empty.
    void SetPlaceholder(std::string_view text, engine::Color color);
    engine::Color PlaceholderColor() const { return placeholderColor_; }

    const std::string& Value() const { return value_; }
    // Cleans and cuts the text to the limit; the caret goes to its end. No onChange.
    void SetValue(std::string_view text);
    int CharacterLimit() const { return limit_; }
    void SetCharacterLimit(int codePoints);
    // The caret, in code points from the start.
    size_t Caret() const { return caret_at_; }

    bool IsSelected() const;
    void Select();
    void Deselect();
    // The field that has the focus (null when none).
    static UIInput* Selected() { return selected_.Get(); }

    // One frame's typing (Update feeds engine::Input's; tests may feed their own).
    void Apply(const std::vector<engine::TextEntry>& typing);

    void OnClick(const UIPointer& pointer) override;
    void Update() override;
    void OnDisable() override;

    // Text as a field keeps it: invalid bytes and control characters dropped, at most limit
    // code points.
    static std::string Clean(std::string_view text, size_t limit);
    static size_t CodePoints(std::string_view text);

private:
    void Show();
    void PlaceCaret();
    void TellPlatform();
    void Changed();

    engine::Ref<UILabel> label_;
    engine::Ref<UIWidget> caret_;
    std::string value_;
    std::string composing_;  // the input method's, shown at the caret
    std::string placeholder_;
    engine::Color textColor_ = engine::Color::Black();
    engine::Color placeholderColor_ = engine::Color(0.5f, 0.5f, 0.5f, 1);
    int limit_ = 16;
    size_t caret_at_ = 0;
    float blink_ = 0;
    static inline engine::Ref<UIInput> selected_;
};

}  // namespace ui
