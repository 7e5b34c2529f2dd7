#pragma once
#include "engine/GameObject.h"

namespace content::lobby {

// The preview scenes live on their own layer, seen only by their own cameras.
inline constexpr int kPreviewLayer = 9;
// Pixels of a preview's render texture: about what the entry shows, not the screen.
inline constexpr int kPreviewTextureSize = 224;
// Grid cell width between list entries (reference pixels).
inline constexpr float kEntrySpacing = 230;

// "RenderedSceneLobby" with one preview scene per character (a root object of the scene).
engine::GameObject* BuildPreviewScenes();
// The list's scroll view "ChracterScroll" with its "Grid" (empty: the controller fills it).
engine::GameObject* BuildCharacterScroll(engine::GameObject* parent, float y);

}  // namespace content::lobby
