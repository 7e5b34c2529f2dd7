#pragma once
#include "engine/GameObject.h"

// The shared boards' popups, in the lobby and on the run screen: the board ("Lobby_Board",
// with a LobbyBoard) and the board-name prompt ("Lobby_Name", with a BoardName). Both are made
// hidden under parent at the given panel depth and above.
namespace content::lobby {

engine::GameObject* BuildBoardPopup(engine::GameObject* parent, int depth);
engine::GameObject* BuildNamePrompt(engine::GameObject* parent, int depth);

}  // namespace content::lobby
