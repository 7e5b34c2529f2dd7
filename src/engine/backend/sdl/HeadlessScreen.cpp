#include "engine/backend/sdl/HeadlessScreen.h"

#include <SDL.h>

namespace engine::sdl {

std::unique_ptr<SdlGraphicsDevice> CreateHeadlessScreen(
    std::shared_ptr<TextRasterizer> text, std::string* error) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Only overrides a driver nobody chose; SDL_VIDEODRIVER in the environment still wins.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            if (error) *error = std::string("cannot start SDL video: ") + SDL_GetError();
            return nullptr;
        }
    }
    return SdlGraphicsDevice::CreateOffscreen(std::move(text), error);
}

}  // namespace engine::sdl
