/*
 * Checks a save record by undoing its packing one layer at a time, Base64, then zlib, then JSON,
 * and the first layer that fails decides the result. Only a parsed object reaches the field length
 * check, where absent members pass. The packing side builds a record's text and applies the same
 * layers in reverse, without checking its input.
 */
#include "PackedRecord.h"

#include <nlohmann/json.hpp>

#include "platform/codec/Base64.h"
#include "platform/codec/Zlib.h"

namespace server {

namespace {

// Each of the record's members is as long as the game reads at most (as text, or as the text
// of a number); other members and other kinds of value the game ignores.
bool FieldsFit(const nlohmann::json& record) {
    static const std::pair<const char*, size_t> kLimits[] = {
        {"_has_character_bit_array", kRecordCharacterDigits},
        {"_achievement_bit_array", kRecordAchievementDigits},
        {"_best_score", kRecordNumberLength},
        {"_coin", kRecordNumberLength},
        {"_housing_level", kRecordNumberLength},
        {"_vibe_length", kRecordNumberLength},
    };
    for (const auto& [key, limit] : kLimits) {
        auto member = record.find(key);
        if (member == record.end()) continue;
        // Strings count in bytes. Numbers are measured as the library prints them, not as sent:
        // 1e2 becomes 100.0, so 5.
        size_t length = member->is_string()   ? member->get_ref<const std::string&>().size()
                        : member->is_number() ? member->dump().size()
                                              : 0;
        if (length > limit) return false;
    }
    return true;
}

}  // namespace

PackedCheck CheckPackedRecord(std::string_view packed, size_t maxInflatedBytes) {
    auto bytes = platform::codec::Base64Decode(packed);
    if (!bytes) return PackedCheck::NotBase64;
    std::string json;
    // The limit applies to the inflated size because a short zlib stream can expand about a
    // thousandfold.
    switch (platform::codec::ZlibInflateInto(*bytes, maxInflatedBytes, json)) {
        case platform::codec::InflateResult::Ok:
            break;
        case platform::codec::InflateResult::TooLarge:
            return PackedCheck::TooLarge;
        case platform::codec::InflateResult::Damaged:
            return PackedCheck::NotZlib;
    }
    // With exceptions off, malformed text gives a discarded value, which is no object, so it ends
    // as NotJsonObject just like a valid [].
    auto value = nlohmann::json::parse(json, nullptr, false);
    if (!value.is_object()) return PackedCheck::NotJsonObject;
    return FieldsFit(value) ? PackedCheck::Ok : PackedCheck::FieldTooLong;
}

const char* Describe(PackedCheck c) {
    switch (c) {
        case PackedCheck::Ok:
            return "ok";
        case PackedCheck::NotBase64:
            return "data is not standard Base64";
        case PackedCheck::NotZlib:
            return "data is not a complete zlib stream";
        case PackedCheck::TooLarge:
            return "data inflates beyond the record size limit";
        case PackedCheck::NotJsonObject:
            return "data does not hold a JSON object";
        case PackedCheck::FieldTooLong:
            return "data has a field longer than the game reads";
    }
    // Reached only by a value outside the enum.
    return "invalid data";
}

std::string SharedVibeRecordJson(int32_t vibeLengthMs) {
    // Written by hand because nlohmann::json would sort the keys; only an integer is inserted, so
    // nothing needs escaping.
    return "{\"_best_score\":\"0\",\"_has_character_bit_array\":\"\",\"_coin\":\"0\","
           "\"_achievement_bit_array\":\"\",\"_housing_level\":\"0\",\"_vibe_length\":\"" +
           std::to_string(vibeLengthMs) + "\"}";
}

std::string PackRecordJson(std::string_view json) {
    return platform::codec::Base64Encode(platform::codec::ZlibDeflate(json, 9));
}

}  // namespace server
