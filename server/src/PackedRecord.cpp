#include "PackedRecord.h"

#include <zlib.h>

#include <nlohmann/json.hpp>

#include "platform/codec/Base64.h"
#include "platform/codec/Zlib.h"

namespace server {
namespace {

// Inflates one complete zlib stream, stopping as soon as it passes `limit` bytes so that a
// small body cannot make the server allocate a large one.
PackedCheck Inflate(std::string_view stream, size_t limit, std::string& out) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return PackedCheck::NotZlib;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    zs.avail_in = static_cast<uInt>(stream.size());
    char buf[16384];
    int rc = Z_OK;
    PackedCheck result = PackedCheck::Ok;
    while (rc != Z_STREAM_END) {
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            result = PackedCheck::NotZlib;
            break;
        }
        out.append(buf, sizeof buf - zs.avail_out);
        if (out.size() > limit) {
            result = PackedCheck::TooLarge;
            break;
        }
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {  // truncated stream
            result = PackedCheck::NotZlib;
            break;
        }
    }
    if (result == PackedCheck::Ok && zs.avail_in != 0) result = PackedCheck::NotZlib;  // trailing
    inflateEnd(&zs);
    return result;
}

}  // namespace

PackedCheck CheckPackedRecord(std::string_view packed, size_t maxInflatedBytes) {
    auto bytes = platform::codec::Base64Decode(packed);
    if (!bytes) return PackedCheck::NotBase64;
    std::string json;
    PackedCheck c = Inflate(*bytes, maxInflatedBytes, json);
    if (c != PackedCheck::Ok) return c;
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
