#include "engine/backend/sdl/audio/AlsaMessages.h"

namespace engine::sdl {

// The browser plays sound through Web Audio: there is no ALSA to quieten.
void RouteAlsaMessagesToLog() {}

}  // namespace engine::sdl
