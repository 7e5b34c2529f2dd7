#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// The "nldate" service: a few plain date phrases, all in UTC.
//   ""                       -> now, "2026-12-22T22:43:16Z"
//   "now"                    -> the same
//   "today", "tomorrow", "yesterday", "in 3 days", "2 weeks ago", "2027-01-05" -> "YYYY-MM-DD"
// Anything else gives no value.
std::optional<std::string> NaturalDate(std::string_view phrase, int64_t nowSeconds);

std::string IsoUtc(int64_t seconds);  // "YYYY-MM-DDTHH:MM:SSZ"

}  // namespace server
