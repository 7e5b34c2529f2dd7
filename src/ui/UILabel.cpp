#include "ui/UILabel.h"

#include <algorithm>
#include <cmath>

namespace ui {

using engine::Color;
using engine::Vector2;

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

engine::TextAlign AlignFor(Pivot p) {
    switch (p) {
        case Pivot::TopLeft:
            return engine::TextAlign::TopLeft;
        case Pivot::Top:
            return engine::TextAlign::Top;
        case Pivot::TopRight:
            return engine::TextAlign::TopRight;
        case Pivot::Left:
            return engine::TextAlign::Left;
        case Pivot::Center:
            return engine::TextAlign::Center;
        case Pivot::Right:
            return engine::TextAlign::Right;
        case Pivot::BottomLeft:
            return engine::TextAlign::BottomLeft;
        case Pivot::Bottom:
            return engine::TextAlign::Bottom;
        case Pivot::BottomRight:
            return engine::TextAlign::BottomRight;
    }
    return engine::TextAlign::Center;
}

}  // namespace

std::string UILabel::StripTags(std::string_view text, Color* colour, bool* found_) {
    std::string out;
    out.reserve(text.size());
    bool found = false;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '[') {
            if (text.substr(i, 3) == "[-]") {
                i += 3;
                continue;
            }
            if (i + 8 <= text.size() && text[i + 7] == ']') {
                int v[6];
                bool hex = true;
                for (int k = 0; k < 6; ++k) hex &= (v[k] = HexDigit(text[i + 1 + k])) >= 0;
                if (hex) {
                    if (!found && colour) {
                        *colour = Color{float(v[0] * 16 + v[1]) / 255.0f,
                                        float(v[2] * 16 + v[3]) / 255.0f,
                                        float(v[4] * 16 + v[5]) / 255.0f, 1};
                    }
                    found = true;
                    i += 8;
                    continue;
                }
            }
        }
        out.push_back(text[i]);
        ++i;
    }
    if (found_) *found_ = found;
    return out;
}

void UILabel::SetText(std::string_view text) {
    if (text == text_) return;
    text_ = text;
    Process();
}

void UILabel::SetFontSize(float size) {
    size = std::max(size, 1.0f);
    if (size == fontSize_) return;
    fontSize_ = size;
    Process();
}

void UILabel::SetBold(bool b) {
    if (b == bold_) return;
    bold_ = b;
    Process();
}

void UILabel::SetOverflow(Overflow o) {
    if (o == overflow_) return;
    overflow_ = o;
    Process();
}

void UILabel::SetSupportEncoding(bool on) {
    if (on == encoding_) return;
    encoding_ = on;
    Process();
}

void UILabel::SetEffect(LabelEffect effect, Color color, Vector2 distance) {
    effect_ = effect;
    effectColor_ = color;
    effectDistance_ = distance;
}

void UILabel::Process() {
    Color tag;
    hasTagColour_ = false;
    if (encoding_) {
        shown_ = StripTags(text_, &tag, &hasTagColour_);
        if (hasTagColour_) tagColour_ = tag;
    } else {
        shown_ = text_;
    }
    finalFontSize_ = fontSize_;
    ++measures_;
    switch (overflow_) {
        case Overflow::ResizeFreely: {
            printed_ = engine::TextMetrics::Measure(shown_, fontSize_, 0, bold_);
            SetSize(std::ceil(printed_.x), std::ceil(printed_.y));
            break;
        }
        case Overflow::ResizeHeight: {
            printed_ = engine::TextMetrics::Measure(shown_, fontSize_, Width(), bold_);
            SetHeight(std::ceil(printed_.y));
            break;
        }
        case Overflow::ClampContent:
            printed_ = engine::TextMetrics::Measure(shown_, fontSize_, Width(), bold_);
            break;
        case Overflow::ShrinkContent: {
            printed_ = engine::TextMetrics::Measure(shown_, fontSize_, Width(), bold_);
            // Shrink in small steps until it fits (a handful of measures, once per change).
            float size = fontSize_;
            while (size > 8 && (printed_.y > Height() + 0.5f || printed_.x > Width() + 0.5f)) {
                size = std::floor(size * 0.92f);
                printed_ = engine::TextMetrics::Measure(shown_, size, Width(), bold_);
                ++measures_;
            }
            finalFontSize_ = size;
            break;
        }
        case Overflow::ShrinkToLine: {
            printed_ = engine::TextMetrics::Measure(shown_, fontSize_, 0, bold_);
            float size = fontSize_;
            while (size > 8 && (printed_.y > Height() + 0.5f || printed_.x > Width() + 0.5f)) {
                size = std::floor(size * 0.92f);
                printed_ = engine::TextMetrics::Measure(shown_, size, 0, bold_);
                ++measures_;
            }
            finalFontSize_ = size;
            break;
        }
    }
    measuredWidth_ = Width();
}

bool UILabel::HasDenseGlyphs(std::string_view text) {
    // Lead bytes of three- and four-byte UTF-8 sequences: U+0800 and up, where the CJK scripts
    // (and Hangul) lie.
    for (unsigned char c : text) {
        if (c >= 0xE0) return true;
    }
    return false;
}

engine::TextRun UILabel::MakeRun(const UIAffine& xf, float alpha) const {
    engine::TextRun run;
    run.text = shown_;
    UIRect r = LocalRect();
    float ps = std::max(xf.Scale(), 1e-4f);
    // Shown smaller (a list entry at 0.8): rasterised at that whole pixel size, so it stays
    // sharp. Shown larger (mostly a pop tween): the base size with the rest as scale, which the
    // backend rasterises in a few coarse steps instead of once per frame of the tween.
    float exact = finalFontSize_ * ps;
    float size = ps <= 1.0f ? std::max(1.0f, std::round(exact)) : finalFontSize_;
    run.fontSize = size;
    run.scale = exact / size;
    Vector2 centre = xf.Apply(r.Center());
    run.boxSize = Vector2{r.Width(), r.Height()} * (ps / run.scale);
    run.boxMin = centre - run.boxSize * 0.5f;
    // A label sized to its text is anchored by its pivot: aligning the text the same way keeps
    // that edge in place even if the backend's font measures a little differently.
    run.align = overflow_ == Overflow::ResizeFreely ? AlignFor(GetPivot()) : align_;
    run.wrap = overflow_ != Overflow::ResizeFreely && overflow_ != Overflow::ShrinkToLine;
    run.bold = bold_;
    Color c = hasTagColour_ ? tagColour_.WithAlpha(GetColor().a) : GetColor();
    // The whole block (outline and shadow too) fades with the run's alpha, which the backend
    // applies when drawing, so fading never rasterises again.
    c.a = alpha;
    run.color = c;
    float angle = std::atan2(xf.ax.y, xf.ax.x) * engine::Mathf::Rad2Deg;
    run.rotationDegrees = std::fabs(angle) < 0.01f ? 0.0f : angle;
    if (effect_ == LabelEffect::Outline) {
        // Chinese, Japanese and Korean glyphs pack many thin strokes into a square: the outline
        // that frames a Latin letter fills them in, so they get a lighter one.
        float width = effectDistance_.x * (HasDenseGlyphs(shown_) ? kDenseOutline : 1.0f);
        run.outlineWidth = std::max(1.0f, std::round(width * ps / run.scale));
        run.outlineColor = effectColor_;
    } else if (effect_ == LabelEffect::Shadow) {
        run.shadowOffset = Vector2{effectDistance_.x, -effectDistance_.y} * (ps / run.scale);
        run.shadowColor = effectColor_;
    }
    return run;
}

void UILabel::Fill(UIDrawContext& context) {
    if (shown_.empty() || context.alpha <= 0) return;
    if (overflow_ != Overflow::ResizeFreely && Width() != measuredWidth_) Process();
    context.list.AddText(MakeRun(context.xf, context.alpha));
}

}  // namespace ui
