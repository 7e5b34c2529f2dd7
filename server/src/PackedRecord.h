#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace server {

// The save record as it travels: standard Base64 of a zlib stream of the record's JSON text.
// The server stores it as sent; it only makes sure it is one.
enum class PackedCheck { Ok, NotBase64, NotZlib, TooLarge, NotJsonObject };

PackedCheck CheckPackedRecord(std::string_view packed, size_t maxInflatedBytes);
const char* Describe(PackedCheck c);

// The record's JSON text with every field at its default except `_vibe_length`, written the
// way the game writes it (compact, every value a string, fixed key order).
std::string SharedVibeRecordJson(int32_t vibeLengthMs);
// That text packed (zlib level 9, then Base64).
std::string PackRecordJson(std::string_view json);

}  // namespace server
