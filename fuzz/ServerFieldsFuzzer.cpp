// The save server's smaller readers of outside input. The first byte picks what the rest is:
//   '0'  a record's "data" field: Base64 of a zlib stream of a JSON object;
//   '1'  an "nldate" phrase;
//   '2'  the operator's settings file (TOML), then the listen address it names.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "FuzzSupport.h"
#include "NlDate.h"
#include "PackedRecord.h"
#include "Settings.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Zlib.h"

namespace {

constexpr size_t kLimit = 65536;
constexpr int64_t kNow = 1798000000;

void CheckPacked(std::string_view packed) {
    server::PackedCheck c = server::CheckPackedRecord(packed, kLimit);
    CC_FUZZ_CHECK(server::Describe(c) != nullptr);
    // The same verdict the game's own codec would give.
    auto bytes = platform::codec::Base64Decode(packed);
    if (!bytes) {
        CC_FUZZ_CHECK(c == server::PackedCheck::NotBase64);
        return;
    }
    auto text = platform::codec::ZlibInflate(*bytes, kLimit);
    if (c == server::PackedCheck::Ok) {
        CC_FUZZ_CHECK(text);
        CC_FUZZ_CHECK(text->size() <= kLimit);
        auto parsed = nlohmann::json::parse(*text, nullptr, false);
        CC_FUZZ_CHECK(parsed.is_object());
        // No accepted record holds more digits than the game reads.
        for (const auto& [key, limit] :
             {std::pair{"_has_character_bit_array", server::kRecordCharacterDigits},
              std::pair{"_achievement_bit_array", server::kRecordAchievementDigits}}) {
            auto member = parsed.find(key);
            if (member != parsed.end() && member->is_string()) {
                CC_FUZZ_CHECK(member->get_ref<const std::string&>().size() <= limit);
            }
        }
    }
    if (c == server::PackedCheck::NotZlib) CC_FUZZ_CHECK(!platform::codec::ZlibInflate(*bytes));
}

void CheckDate(std::string_view phrase) {
    auto date = server::NaturalDate(phrase, kNow);
    if (!date) return;
    // "...Y-MM-DD" (far dates have longer or negative years) or the full time of day.
    const std::string& d = *date;
    CC_FUZZ_CHECK(d.size() >= 10);
    if (d.back() == 'Z') {
        CC_FUZZ_CHECK(d.size() == 20 && d[10] == 'T');
    } else {
        CC_FUZZ_CHECK(d[d.size() - 3] == '-' && d[d.size() - 6] == '-');
    }
}

void CheckSettings(std::string_view text) {
    static const std::string file = [] {
        return "/tmp/cc-fuzz-server-settings-" + std::to_string(::getpid()) + ".toml";
    }();
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), text.size());
    server::ServerSettings s;
    try {
        server::ApplyTomlFile(file, s);
        std::remove(file.c_str());
    } catch (const std::runtime_error&) {
        std::remove(file.c_str());
        return;
    }
    try {
        server::HostPort hp = server::ParseListen(s.listen);
        CC_FUZZ_CHECK(hp.port >= 0 && hp.port <= 65535);
        (void)server::IsLoopbackHost(hp.host);
    } catch (const std::runtime_error&) {
    }
    try {
        server::Validate(s);
    } catch (const std::runtime_error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string_view rest = fuzz::Text(data + 1, size - 1);
    switch (data[0]) {
        case '0':
            CheckPacked(rest);
            break;
        case '1':
            CheckDate(rest);
            break;
        case '2':
            CheckSettings(rest);
            break;
        default:
            break;
    }
    return 0;
}
