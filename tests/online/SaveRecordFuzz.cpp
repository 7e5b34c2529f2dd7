#include "SaveRecordFuzz.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "online/SaveData.h"
#include "runtime/Util.h"

namespace {
void Check(bool condition) {
    if (!condition) std::abort();
}
}  // namespace

void FuzzSaveRecordOnce(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    SaveData record;
    // Both the packed and the plain form reach the reader in play.
    for (const std::string& text : {Vesk::Util::UnzipString(input), input}) {
        bool isObject = [&] {
            auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
            return !parsed.is_discarded() && parsed.is_object();
        }();
        // An object nested too deep is refused; fewer openers than the bound cannot nest that deep.
        bool read = record.InsertDataFromUnzippedJson(text);
        size_t openers = size_t(std::count(text.begin(), text.end(), '[') +
                                std::count(text.begin(), text.end(), '{'));
        Check(read == isObject || (isObject && openers >= size_t(SaveData::kMaxJsonDepth)));
    }
    // Whatever was read, the written text is a JSON object with the six keys in order, every
    // value a string, and reading it back changes nothing but (at most) the float's last digit.
    std::string written = record.TotalFieldInfoUnzippedJson();
    auto parsed = nlohmann::ordered_json::parse(written, nullptr, false);
    Check(parsed.is_object() && parsed.size() == 6);
    const char* keys[] = {"_best_score",    "_has_character_bit_array",
                          "_coin",          "_achievement_bit_array",
                          "_housing_level", "_vibe_length"};
    size_t i = 0;
    for (const auto& [key, value] : parsed.items()) {
        Check(key == keys[i++] && value.is_string());
    }
    SaveData again;
    Check(again.InsertDataFromUnzippedJson(written));
    Check(again.coin() == record.coin() && again.housing_level() == record.housing_level() &&
          again.vibe_length() == record.vibe_length());
    Check(again.TotalFieldInfoUnzippedJson().substr(written.find(",\"_has")) ==
          written.substr(written.find(",\"_has")));
    Check(Vesk::Util::UnzipString(Vesk::Util::ZipString(written)) == written);
}
