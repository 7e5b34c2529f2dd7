#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace server {

// The daily challenge's seed: the same for every player all UTC day, and unknown before the
// day to anyone without the operator's secret (HMAC-SHA256 of the day under the secret).
// 53 bits, so every JSON reader holds it exactly.
uint64_t DailySeed(std::string_view secret, std::string_view day);

// The secret from its file: the bytes without a trailing newline, at least 16 of them. Throws
// std::runtime_error naming the file (never its content).
std::string ReadDailySecret(const std::string& path);

// Seeds of the other tickets: random, 53 bits.
uint64_t RandomSeed();

}  // namespace server
