#pragma once
#include <functional>
#include <string>
#include <utility>

#include "engine/GameObject.h"

class UIManagerLobby;

// The lobby scene "Loby" is built by LobyScene.cpp; other screens add their objects to it from
// their own source files through a part registration, run after the base scene is built (by
// ascending order, then registration order) and before the scene's Awake:
//
//   static const content::lobby::LobbyPartRegistration kBoxes(
//       "PresentBoxes", 10, [](content::lobby::LobbyBuild& b) {
//           ... build under b.presentBoxSlot, fill b.controller->PresentBoxArray ...
//       });
namespace content::lobby {

struct LobbyBuild {
    UIManagerLobby* controller = nullptr;  // on the UI root; its fields may be set here
    engine::GameObject* uiRoot = nullptr;  // the lobby's root UI object ("UI Root")
    engine::GameObject* canvas = nullptr;  // "Canvas": the panels (option, language, ...)
    // Empty nodes placed in the layout for other screens:
    engine::GameObject* presentBoxSlot = nullptr;   // centre of the row of four boxes
    engine::GameObject* achievementSlot = nullptr;  // the achievement button's place (top bar)
    engine::GameObject* cloudSlot = nullptr;        // centre of the save/load button pair
    engine::GameObject* popupLayer = nullptr;       // above the main screen, below the panels
};

using LobbyPartBuilder = std::function<void(LobbyBuild&)>;

struct LobbyPartRegistration {
    LobbyPartRegistration(std::string name, int order, LobbyPartBuilder builder);
};

// Runs every registered part (the scene builder calls it).
void BuildLobbyParts(LobbyBuild& build);

}  // namespace content::lobby
