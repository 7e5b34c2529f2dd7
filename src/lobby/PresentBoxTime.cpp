#include "lobby/PresentBoxTime.h"

#include <algorithm>

#include "engine/Clock.h"
#include "runtime/Util.h"

namespace PresentBoxTime {

namespace {
using namespace std::chrono;
// Well inside the range of the game's date-time type, so the formatter's day arithmetic on it
// cannot overflow.
Seconds Earliest() {
    return sys_days{year{1800} / 1 / 1};
}
Seconds Latest() {
    return sys_days{year{2200} / 1 / 1};
}
}  // namespace

Seconds Now() {
    return floor<seconds>(engine::Clock::LocalNow());
}

std::optional<Seconds> Read(std::string_view text) {
    std::optional<engine::SystemTime> time = Vesk::Util::TryDateTimeFromTimestamp(text);
    if (!time) return std::nullopt;
    return floor<seconds>(*time);
}

std::string Write(Seconds local) {
    local = std::clamp(local, Earliest(), Latest());
    return Vesk::Util::DatetimeToTimestamp(engine::SystemTime(local.time_since_epoch()));
}

// The formatter's text of the zero date, which its own date-time type cannot hold.
std::string ZeroText() {
    return "0001-01-01 00:00:00";
}

}  // namespace PresentBoxTime
