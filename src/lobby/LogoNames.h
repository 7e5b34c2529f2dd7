#pragma once
#include <string_view>

// The names of the logo scene that its builder (content/scenes/LogoScene.cpp) and the scenes
// leading to it spell: one spelling, so a typo cannot silently skip a step.
namespace logo_names {

inline constexpr std::string_view kScene = "Logo";

}  // namespace logo_names
