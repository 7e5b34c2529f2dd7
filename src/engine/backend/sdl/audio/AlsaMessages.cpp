#include "engine/backend/sdl/audio/AlsaMessages.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/Log.h"

namespace engine::sdl {

namespace {

void ToLog(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    char message[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(message, sizeof message, fmt, args);
    va_end(args);
    std::string text = std::string("ALSA lib ") + (file ? file : "?") + ":" + std::to_string(line) +
                       ":(" + (function ? function : "?") + ") " + message;
    if (err) text += std::string(": ") + snd_strerror(err);
    LogDebug(text);
}

}  // namespace

void RouteAlsaMessagesToLog() {
    // The handler is process-wide inside libasound, which SDL loads under the same name, so it
    // covers SDL's own use of the library.
    snd_lib_error_set_handler(&ToLog);
}

}  // namespace engine::sdl
