#pragma once
#include <string>
#include <vector>

#include "content/run/RunArt.h"
#include "engine/GameObject.h"
#include "engine/Texture.h"

// The run's level data: chunk layouts, template names, background themes, and the background
// quad and camera framing the run scene uses.
namespace content::run {

// Blocks of each chunk template, bottom to top, in chunk units (the chunk spans -5..5).
const std::vector<std::vector<BlockSpec>>& ChunkLayouts();
std::string ChunkTemplateName(int index);

constexpr int kMacaronTemplateCount = 3;
std::string MacaronTemplateName(int variant);

// The six themes as textures, index = theme (drawn once, tiling top to bottom).
std::vector<engine::TexturePtr> BackgroundThemes();

// Framing of the run: the camera sees x in [-3.1, 3.1] and y in [-4.5, 6.5]; blocks leave at
// the bottom edge and the dead line (-6) lies below it.
constexpr float kRunCameraCenterY = 1.0f;
constexpr float kRunCameraOrthoSize = 5.5f;

// The background quad "test_background_00" under parent, filling the run camera's view, with
// "_MainTex" theme 0, "_BlendTex" theme 1 and "_Alpha" 1.
engine::GameObject* BuildRunBackground(engine::GameObject* parent);

// The run's game camera "Main Camera" (tagged "MainCamera"), orthographic, framing the column.
engine::GameObject* BuildRunCamera(engine::GameObject* parent);

}  // namespace content::run
