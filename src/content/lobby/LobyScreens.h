#pragma once
#include "content/lobby/LobbyParts.h"

// The builders of the lobby's popups and panels (LobyPopups.cpp).
namespace content::lobby {

// Upgrade, attendance, got-character and reward-coin popups under b.popupLayer; they set the
// controller's fields.
void BuildPopups(LobbyBuild& b);
// "IMG_TOUCH", "Lobby_Option" and "Lobby_Language" under b.canvas.
void BuildPanels(LobbyBuild& b);
// "Not_Unpurchased character", a direct child of the UI root, drawn over everything.
void BuildToast(LobbyBuild& b);

}  // namespace content::lobby
