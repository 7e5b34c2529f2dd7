#include "lobby/PresentBoxTime.h"

#include <algorithm>
#include <cstdio>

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
    // The game's formatter writes "YYYY-MM-DD HH:MM:SS"; anything else (a damaged or
    // hand-edited store) is unreadable.
    std::string s(text);
    int y = 0, mo = 0, d = 0, hh = 0, mi = 0, ss = 0, used = 0;
    if (std::sscanf(s.c_str(), "%5d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &hh, &mi, &ss, &used) !=
            6 ||
        used != int(s.size()))
        return std::nullopt;
    year_month_day ymd{year{y}, month{unsigned(mo)}, day{unsigned(d)}};
    if (!ymd.ok() || hh < 0 || hh > 23 || mi < 0 || mi > 59 || ss < 0 || ss > 59)
        return std::nullopt;
    return sys_days{ymd} + hours{hh} + minutes{mi} + seconds{ss};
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
