/*
 * Lays a title over a rounded band and keeps the text clear of the band's round ends. Band and
 * title are siblings under the parent, so both take parent coordinates and must be moved together.
 */
#include "content/kit/Ribbon.h"

#include "content/kit/Label.h"
#include "content/kit/Look.h"
#include "content/kit/Panel.h"

namespace content::kit {

namespace {
constexpr float kHeight = 84;
}  // namespace

float RibbonTextWidth(float w) {
    // A ribbon 460 wide leaves 460 - 50.4 = 409.6; below 90.4 the floor of 40 applies.
    return std::max(40.0f, w - kHeight * 0.6f);
}

Ribbon TitleRibbon(engine::GameObject* parent, float x, float y, float w, std::string_view term,
                   std::string_view text, int depth) {
    Ribbon r;
    r.band = Rounded("Ribbon", parent, x, y, w, kHeight, look::kPrimary, kHeight * 0.5f, true);
    r.band->SetGradient(engine::Color::Lerp(look::kPrimary, engine::Color::White(), 0.18f),
                        look::kPrimary);
    r.band->SetDepth(depth);
    r.title = Label("Title", parent, x, y + 2, text, look::kTitleSize, engine::Color::White(),
                    {.bold = true});
    r.title->SetEffect(ui::LabelEffect::Shadow, look::kCaptionShadow, {0, -3});
    r.title->SetOverflow(ui::Overflow::ShrinkToLine);
    r.title->SetSize(RibbonTextWidth(w), kHeight - 12);
    r.title->SetDepth(depth + 1);
    // With an empty term the title keeps the text passed in.
    if (!term.empty()) Localize(r.title, term);
    return r;
}

}  // namespace content::kit
