#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace server {

// The save record as it travels: standard Base64 of a zlib stream of the record's JSON text.
// The server stores it as sent; it only makes sure it is one, and that none of the record's
// fields is longer than the game reads.
enum class PackedCheck { Ok, NotBase64, NotZlib, TooLarge, NotJsonObject, FieldTooLong };

// What the game reads of a record's text fields: one ownership digit per character, one digit
// per row of its achievement table, and numbers as the game writes them (at most 13
// characters: "-3.402823E+38"), with room to spare.
constexpr size_t kRecordCharacterDigits = 26;
constexpr size_t kRecordAchievementDigits = 4;
constexpr size_t kRecordNumberLength = 32;

PackedCheck CheckPackedRecord(std::string_view packed, size_t maxInflatedBytes);
const char* Describe(PackedCheck c);

// The record's JSON text with every field at its default except `_vibe_length`, written the
// way the game writes it (compact, every value a string, fixed key order).
std::string SharedVibeRecordJson(int32_t vibeLengthMs);
// That text packed (zlib level 9, then Base64).
std::string PackRecordJson(std::string_view json);

}  // namespace server
