#pragma once
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlGraphicsDevice.h"

namespace engine::sdl {

// The headless screen: no window and no display needed. SDL runs on its dummy video driver and
// a software renderer draws the 720 x 1280 reference into a memory surface, so screenshots and
// render-texture captures work on a machine without a display. Made on first need, since most
// headless runs never draw.
std::unique_ptr<SdlGraphicsDevice> CreateHeadlessScreen(
    std::shared_ptr<TextRasterizer> text, std::string* error);

}  // namespace engine::sdl
