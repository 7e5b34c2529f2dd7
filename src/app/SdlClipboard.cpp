/*
 * Routes Vesk::Util's clipboard reads and writes through SDL until Remove passes null for both
 * callbacks.
 */
#include "app/SdlClipboard.h"

#include <SDL.h>

#include <string>

#include "runtime/Util.h"

namespace app {

void SdlClipboard::Install() {
    Vesk::Util::UseClipboard(
        [] {
            char* text = SDL_GetClipboardText();  // "" when empty or on failure, never null
            // Copied before SDL_free, since SDL's buffer belongs to the caller.
            std::string copy = text ? text : "";
            SDL_free(text);
            return copy;
        },
        [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
}

void SdlClipboard::Remove() {
    Vesk::Util::UseClipboard(nullptr, nullptr);
}

}  // namespace app
