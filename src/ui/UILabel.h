#pragma once
#include <string>
#include <string_view>

#include "engine/DrawList.h"
#include "ui/UIWidget.h"

namespace ui {

// How a label's text and its rectangle relate.
enum class Overflow {
    ResizeFreely,   // the rectangle takes the text's size; no wrapping
    ResizeHeight,   // the width stays, text wraps, the height follows
    ClampContent,   // the rectangle stays; text wraps inside it
    ShrinkContent,  // the rectangle stays; the font shrinks until the text fits
    ShrinkToLine,   // the rectangle stays; the text keeps to one line, its font shrinking to fit
};

enum class LabelEffect { None, Shadow, Outline };

// UTF-8 text in the widget's colour. The text is measured once per change (never per frame),
// and an unchanged label emits the same text run every frame, so the backend's text cache
// serves it without rasterising again. Colour tags "[RRGGBB]" and "[-]" are understood: the
// first colour tag colours the whole text and the tags themselves are not shown.
class UILabel : public UIWidget {
public:
    const std::string& Text() const { return text_; }
    void SetText(std::string_view text);
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    bool Bold() const { return bold_; }
    void SetBold(bool b);
    // Alignment inside the rectangle; labels sized to their text align by their pivot.
    engine::TextAlign Alignment() const { return align_; }
    void SetAlignment(engine::TextAlign a) { align_ = a; }
    Overflow GetOverflow() const { return overflow_; }
    void SetOverflow(Overflow o);

    LabelEffect Effect() const { return effect_; }
    // Outline: distance.x is the width. Shadow: the offset in local units (y up).
    void SetEffect(LabelEffect effect, engine::Color color = engine::Color(0.16f, 0.18f, 0.26f, 1),
                   engine::Vector2 distance = {3, -3});
    engine::Color EffectColor() const { return effectColor_; }

    bool SupportEncoding() const { return encoding_; }
    void SetSupportEncoding(bool on);

    // The text as shown (tags removed), its measured size and the font size after shrinking.
    const std::string& ProcessedText() const { return shown_; }
    engine::Vector2 PrintedSize() const { return printed_; }
    float FinalFontSize() const { return finalFontSize_; }
    // How many times the text was measured (benchmarks check that static labels stay put).
    uint64_t MeasureCount() const { return measures_; }

    // The run this label would emit through the given transform (tests, benchmarks).
    engine::TextRun MakeRun(const UIAffine& xf, float alpha) const;

    void Fill(UIDrawContext& context) override;
    void Awake() override { Process(); }

    // Outline width of text in the CJK scripts, relative to the label's outline.
    static constexpr float kDenseOutline = 0.55f;
    // Whether text holds CJK (or other dense) glyphs.
    static bool HasDenseGlyphs(std::string_view text);

    // Strips colour tags; the first colour tag found is returned through colour.
    static std::string StripTags(std::string_view text, engine::Color* colour,
                                 bool* found = nullptr);

private:
    void Process();

    std::string text_;
    std::string shown_;
    float fontSize_ = 30;
    bool bold_ = false;
    engine::TextAlign align_ = engine::TextAlign::Center;
    Overflow overflow_ = Overflow::ResizeFreely;
    LabelEffect effect_ = LabelEffect::None;
    engine::Color effectColor_{0.16f, 0.18f, 0.26f, 1};
    engine::Vector2 effectDistance_{3, -3};
    bool encoding_ = true;
    bool hasTagColour_ = false;
    engine::Color tagColour_;
    engine::Vector2 printed_;
    float finalFontSize_ = 30;
    uint64_t measures_ = 0;
    float measuredWidth_ = -1;  // the width the last wrap used
};

}  // namespace ui
