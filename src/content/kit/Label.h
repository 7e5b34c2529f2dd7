#pragma once
#include <string_view>

#include "content/kit/Look.h"
#include "engine/GameObject.h"
#include "ui/UILabel.h"

// Text in the kit's look: plain labels, labels showing a localisation term (following language
// changes), and the heavy outlined numbers of the run screen.
namespace content::kit {

struct TextStyle {
    bool bold = false;
    ui::Pivot pivot = ui::Pivot::Center;
};

ui::UILabel* Label(std::string_view name, engine::GameObject* parent, float x, float y,
                   std::string_view text, float size, engine::Color color = look::kText,
                   TextStyle style = {});
// A label showing the term's text in the current language.
ui::UILabel* Term(std::string_view name, engine::GameObject* parent, float x, float y,
                  std::string_view term, float size, engine::Color color = look::kText,
                  TextStyle style = {});
// Heavy white text with a dark outline: the numbers and shouts of the run screen. text is
// shown until a term is set with Localize.
ui::UILabel* Hero(std::string_view name, engine::GameObject* parent, float x, float y,
                  std::string_view text, float size, engine::Color color = engine::Color::White(),
                  float outline = look::kHeroOutline);
// Makes label show term (its text follows the language); returns label.
ui::UILabel* Localize(ui::UILabel* label, std::string_view term);

}  // namespace content::kit
