/*
 * Checks a packed save record by undoing its layers in order, Base64, then zlib, then JSON, and
 * stops at the first that fails, so the result names the outermost broken layer. The other
 * direction builds a default record's text and packs it with the same codecs. Nothing here keeps
 * state.
 */
#include "PackedRecord.h"

#include <nlohmann/json.hpp>

#include "platform/codec/Base64.h"
#include "platform/codec/Zlib.h"

namespace server {

PackedCheck CheckPackedRecord(std::string_view packed, size_t maxInflatedBytes) {
    auto bytes = platform::codec::Base64Decode(packed);
    if (!bytes) return PackedCheck::NotBase64;
    std::string json;
    // The limit goes into the inflater itself, so a small input that expands enormously is
    // reported as TooLarge.
    switch (platform::codec::ZlibInflateInto(*bytes, maxInflatedBytes, json)) {
        case platform::codec::InflateResult::Ok:
            break;
        case platform::codec::InflateResult::TooLarge:
            return PackedCheck::TooLarge;
        case platform::codec::InflateResult::Damaged:
            return PackedCheck::NotZlib;
    }
    // With exceptions off, a parse error yields a discarded value, which is not an object. Broken
    // JSON and valid JSON such as [1] therefore both end as NotJsonObject.
    auto value = nlohmann::json::parse(json, nullptr, false);
    return value.is_object() ? PackedCheck::Ok : PackedCheck::NotJsonObject;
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
    }
    return "invalid data";
}

std::string SharedVibeRecordJson(int32_t vibeLengthMs) {
    return "{\"_best_score\":\"0\",\"_has_character_bit_array\":\"\",\"_coin\":\"0\","
           "\"_achievement_bit_array\":\"\",\"_housing_level\":\"0\",\"_vibe_length\":\"" +
           std::to_string(vibeLengthMs) + "\"}";
}

std::string PackRecordJson(std::string_view json) {
    return platform::codec::Base64Encode(platform::codec::ZlibDeflate(json, 9));
}

}  // namespace server
