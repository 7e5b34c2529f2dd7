#pragma once
#include "engine/GameObject.h"

namespace content::runscreen {

// The ghost of the run scene: "Ghost" (its view, with the translucent character "Ghost_Body"
// in the world), its marker "Ghost_Marker" and a raced player's name "Ghost_Name" on the run
// screen under uiRoot.
engine::GameObject* BuildRunGhost(engine::GameObject* uiRoot);

}  // namespace content::runscreen
