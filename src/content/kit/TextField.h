#pragma once
#include <string_view>

#include "engine/GameObject.h"
#include "ui/UIInput.h"

// The text field in the kit's look: a white rounded box with a quiet outline that turns coral
// while it has the focus, the text left-aligned in the body size, a coral caret.
namespace content::kit {

// A w × h field holding at most limit characters; placeholder is shown while it is empty.
ui::UIInput* TextField(std::string_view name, engine::GameObject* parent, float x, float y, float w,
                       float h, std::string_view placeholder, int limit);

}  // namespace content::kit
