#pragma once

namespace engine::sdl {

// ALSA prints its own errors ("ALSA lib confmisc.c:… cannot find card '0'") straight to standard
// error when SDL probes for a sound card that is not there. This sends them to the engine's log
// at debug level instead. Safe to call more than once.
void RouteAlsaMessagesToLog();

}  // namespace engine::sdl
