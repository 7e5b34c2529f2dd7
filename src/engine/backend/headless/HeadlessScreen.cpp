#include "engine/backend/headless/HeadlessScreen.h"

#include <SDL.h>

namespace engine::headless {

std::unique_ptr<sdl::SdlGraphicsDevice> CreateScreenDevice(
    std::shared_ptr<sdl::TextRasterizer> text, std::string* error) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Only overrides a driver nobody chose; SDL_VIDEODRIVER in the environment still wins.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            if (error) *error = std::string("cannot start SDL video: ") + SDL_GetError();
            return nullptr;
        }
    }
    return sdl::SdlGraphicsDevice::CreateOffscreen(std::move(text), error);
}

}  // namespace engine::headless
