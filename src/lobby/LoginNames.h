#pragma once
#include <string>
#include <string_view>
#include <vector>

// The names of the login scene that both its builder (content/scenes/LoginScene.cpp) and its
// controller (LoginHelper) spell, and the scenes leading to it: one spelling, so a typo cannot
// silently skip a step.
namespace login_names {

inline constexpr std::string_view kScene = "Login";
// The click events of the start and sign-in controls.
inline constexpr std::string_view kStartGame = "StartGame";
inline constexpr std::string_view kSignIn = "SignIn";

// Every click event the controller handles.
inline std::vector<std::string> Events() {
    return {std::string(kStartGame), std::string(kSignIn)};
}

}  // namespace login_names
