#pragma once
#include "content/lobby/LobbyParts.h"

#include "content/kit/Kit.h"

// The builders of the lobby's popups and panels (LobyPopups.cpp).
namespace content::lobby {

// A hidden kit popup with a panel "Body" (what grows in on show) and a title ribbon: the look of
// every lobby popup.
engine::GameObject* MakePopup(const char* name, engine::GameObject* parent, float w, float h,
                              const char* titleKey, int depth, content::kit::Click onBack,
                              float shade = content::kit::look::kModalShadeAlpha);

// Upgrade, attendance, got-character and reward-coin popups under b.popupLayer; they set the
// controller's fields.
void BuildPopups(LobbyBuild& b);
// "IMG_TOUCH", "Lobby_Option" and "Lobby_Language" under b.canvas.
void BuildPanels(LobbyBuild& b);
// "Not_Unpurchased character", a direct child of the UI root, drawn over everything.
void BuildToast(LobbyBuild& b);

}  // namespace content::lobby
