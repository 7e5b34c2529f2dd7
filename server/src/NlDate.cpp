/*
 * Turns a short phrase into UTC date text by plain calendar arithmetic on a time the caller passes
 * in, so the same input gives the same answer. NaturalDate lowercases the phrase, splits it on
 * whitespace and chooses a form by word count; small helpers read counts, units and ISO dates and
 * report a mismatch as no value instead of throwing. No state is kept between calls.
 */
#include "NlDate.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <vector>

namespace server {
namespace {

using namespace std::chrono;

std::string DateText(sys_days d) {
    year_month_day ymd{d};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return buf;
}

// Six characters at most keeps the later arithmetic small: 999999 weeks is 6999993 days, which
// still fits the day count and the calendar's year range. The whole word must be a number, so "3x"
// and "-5" give no value.
std::optional<int64_t> Count(const std::string& word) {
    if (word.empty() || word.size() > 6) return std::nullopt;
    int64_t n = 0;
    auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
    if (ec != std::errc() || p != word.data() + word.size() || n < 0) return std::nullopt;
    return n;
}

// Days in one unit word, or 0 when it is not one.
int64_t UnitDays(const std::string& w) {
    if (w == "day" || w == "days") return 1;
    if (w == "week" || w == "weeks") return 7;
    return 0;
}

std::optional<sys_days> IsoDate(const std::string& s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
    // Checking the digits first means the std::stoi calls below cannot throw.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
    }
    year_month_day ymd{year{std::stoi(s.substr(0, 4))},
                       month{static_cast<unsigned>(std::stoi(s.substr(5, 2)))},
                       day{static_cast<unsigned>(std::stoi(s.substr(8, 2)))}};
    // Refuses well-formed text that is no real day, such as 2027-02-30.
    if (!ymd.ok()) return std::nullopt;
    return sys_days{ymd};
}

}  // namespace

std::string IsoUtc(int64_t seconds) {
    sys_seconds t{std::chrono::seconds{seconds}};
    // floor rounds towards the past, so the time of day stays non-negative before 1970 too: -1
    // gives 1969-12-31T23:59:59Z.
    sys_days d = floor<days>(t);
    hh_mm_ss hms{t - d};
    char buf[96];
    std::snprintf(buf, sizeof buf, "%sT%02d:%02d:%02dZ", DateText(d).c_str(),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buf;
}

std::optional<std::string> NaturalDate(std::string_view phrase, int64_t now) {
    if (phrase.size() > 64) return std::nullopt;
    std::string lower;
    for (char c : phrase) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::vector<std::string> words;
    std::istringstream in(lower);
    for (std::string w; in >> w;) words.push_back(w);

    // A phrase of nothing but spaces also has no words and counts as now.
    if (words.empty() || (words.size() == 1 && words[0] == "now")) return IsoUtc(now);
    sys_days today = floor<days>(sys_seconds{seconds{now}});
    if (words.size() == 1) {
        if (words[0] == "today") return DateText(today);
        if (words[0] == "tomorrow") return DateText(today + days{1});
        if (words[0] == "yesterday") return DateText(today - days{1});
        if (auto d = IsoDate(words[0])) return DateText(*d);
        return std::nullopt;
    }
    if (words.size() == 3 && words[0] == "in") {  // in 3 days
        auto n = Count(words[1]);
        int64_t unit = UnitDays(words[2]);
        // A unit of 0 marks an unknown word. From 2026-12-22, "in 2 weeks" adds 2 * 7 = 14 days
        // and gives 2027-01-05.
        if (n && unit) return DateText(today + days{*n * unit});
    }
    if (words.size() == 3 && words[2] == "ago") {  // 2 weeks ago
        auto n = Count(words[0]);
        int64_t unit = UnitDays(words[1]);
        if (n && unit) return DateText(today - days{*n * unit});
    }
    return std::nullopt;
}

}  // namespace server
