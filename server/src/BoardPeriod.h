#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// The boards: "all" (all time), "week" (UTC ISO week), "day" (UTC day) and "daily" (the daily
// challenge of a UTC day). Each holds one entry per player and period.
enum class BoardKind { All, Week, Day, Daily };

std::optional<BoardKind> ParseBoardKind(std::string_view name);
const char* BoardKindName(BoardKind k);

// The period a moment (milliseconds since the epoch) falls in: "" for All, "2027-W01" for
// Week, "2027-01-01" for Day and Daily.
std::string PeriodOf(BoardKind k, int64_t ms);
// True when `period` is well formed for the board ("" only for All).
bool ValidPeriod(BoardKind k, std::string_view period);

// UTC time with milliseconds: 2027-01-01T16:21:05.123Z.
std::string IsoUtcMillis(int64_t ms);

}  // namespace server
