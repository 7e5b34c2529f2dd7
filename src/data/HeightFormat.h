#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The one way the game turns a height into a number a player reads: hundredths of a metre
// (halves to the even neighbour), always written with two decimals so the width never jumps
// ("11.80M" beside "10.62M"). The leaderboard's millimetres are the same hundredths, so the
// leaderboard and the game show the same height.
struct HeightFormat {
    // round(metres × 100) in single precision, halves to even; 0 for a value that is not finite,
    // clamped to what a 64-bit integer holds.
    static std::int64_t Hundredths(float metres);
    // "12.30M" (the run's labels) or, with another unit, "12.30 m".
    static std::string Text(float metres, std::string_view unit = "M");
    static std::string TextOfHundredths(std::int64_t hundredths, std::string_view unit = "M");
    // The leaderboard's score: the shown hundredths in millimetres.
    static std::int64_t Millimetres(float metres);
};
