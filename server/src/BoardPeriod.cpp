/*
 * Maps moments in UTC to the period strings that key the boards, and checks such strings when they
 * come from outside. Digits guards Number, which reads its range without checking it.
 */
#include "BoardPeriod.h"

#include <cstdio>
#include <ctime>

namespace server {
namespace {

tm UtcOf(int64_t ms) {
    // Rounds down, also before 1970: -1 ms gives second -1, where plain division would give 0 and
    // the wrong day.
    time_t secs = static_cast<time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    tm t{};
    gmtime_r(&secs, &t);
    return t;
}

bool Digits(std::string_view s, size_t from, size_t n) {
    for (size_t i = from; i < from + n; ++i) {
        if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
    }
    return true;
}

int Number(std::string_view s, size_t from, size_t n) {
    int v = 0;
    for (size_t i = from; i < from + n; ++i) v = v * 10 + (s[i] - '0');
    return v;
}

}  // namespace

std::optional<BoardKind> ParseBoardKind(std::string_view name) {
    if (name == "all") return BoardKind::All;
    if (name == "week") return BoardKind::Week;
    if (name == "day") return BoardKind::Day;
    if (name == "daily") return BoardKind::Daily;
    return std::nullopt;
}

const char* BoardKindName(BoardKind k) {
    switch (k) {
        case BoardKind::All:
            return "all";
        case BoardKind::Week:
            return "week";
        case BoardKind::Day:
            return "day";
        case BoardKind::Daily:
            return "daily";
    }
    return "all";
}

std::string PeriodOf(BoardKind k, int64_t ms) {
    if (k == BoardKind::All) return "";
    // The week's year can differ from the calendar year: 2027-01-01 is a Friday in "2026-W53" for
    // Week, but "2027-01-01" for Day.
    tm t = UtcOf(ms);
    char buf[32];
    // %G and %V are the ISO 8601 week-based year and week; digits in every locale.
    strftime(buf, sizeof buf, k == BoardKind::Week ? "%G-W%V" : "%Y-%m-%d", &t);
    return buf;
}

// Checks shape and ranges without a calendar, so "2027-02-31" passes, as does week 53 of any year.
bool ValidPeriod(BoardKind k, std::string_view p) {
    if (k == BoardKind::All) return p.empty();
    if (k == BoardKind::Week) {
        if (p.size() != 8 || !Digits(p, 0, 4) || p[4] != '-' || p[5] != 'W' || !Digits(p, 6, 2)) {
            return false;
        }
        int week = Number(p, 6, 2);
        return week >= 1 && week <= 53;
    }
    if (p.size() != 10 || !Digits(p, 0, 4) || p[4] != '-' || !Digits(p, 5, 2) || p[7] != '-' ||
        !Digits(p, 8, 2)) {
        return false;
    }
    int month = Number(p, 5, 2), day = Number(p, 8, 2);
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::string IsoUtcMillis(int64_t ms) {
    tm t = UtcOf(ms);
    char buf[64];
    // The remainder is shifted into 0..999 to agree with UtcOf's rounding: -1 ms prints as
    // 1969-12-31T23:59:59.999Z.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                  static_cast<int>(((ms % 1000) + 1000) % 1000));
    return buf;
}

}  // namespace server
