#pragma once
#include <string_view>

// The names of the lobby scene that its builder (content/scenes/LobyScene.cpp), its controller
// (UIManagerLobby) and the scenes leading to it spell: one spelling, so a typo cannot silently
// skip a step.
namespace loby_names {

inline constexpr std::string_view kScene = "Loby";

}  // namespace loby_names
