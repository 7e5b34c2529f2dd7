#include "SaveRecordFuzz.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "online/SaveData.h"
#include "runtime/Util.h"

SaveRecordFuzzOutcome FuzzSaveRecordOnce(const std::uint8_t* data, std::size_t size) {
    SaveRecordFuzzOutcome out;
    auto fail = [&](std::string why) {
        if (out.problem.empty()) out.problem = std::move(why);
    };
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
        out.read = out.read || read;
        size_t openers = size_t(std::count(text.begin(), text.end(), '[') +
                                std::count(text.begin(), text.end(), '{'));
        if (read != isObject && !(isObject && openers >= size_t(SaveData::kMaxJsonDepth)))
            fail(read ? "a text that is no JSON object was read" : "a JSON object was refused");
    }
    // Whatever was read, the written text is a JSON object with the six keys in order, every
    // value a string, and reading it back changes nothing but (at most) the float's last digit.
    std::string written = record.TotalFieldInfoUnzippedJson();
    auto parsed = nlohmann::ordered_json::parse(written, nullptr, false);
    if (!parsed.is_object() || parsed.size() != 6) {
        fail("the written record is not an object of six keys: " + written);
        return out;
    }
    const char* keys[] = {"_best_score",    "_has_character_bit_array",
                          "_coin",          "_achievement_bit_array",
                          "_housing_level", "_vibe_length"};
    size_t i = 0;
    for (const auto& [key, value] : parsed.items()) {
        if (key != keys[i++] || !value.is_string())
            fail("the written record has " + key + " out of place or not a text: " + written);
    }
    SaveData again;
    if (!again.InsertDataFromUnzippedJson(written)) fail("the written record reads back refused");
    if (again.coin() != record.coin() || again.housing_level() != record.housing_level() ||
        again.vibe_length() != record.vibe_length())
        fail("the written record reads back other values: " + written);
    const std::string rewritten = again.TotalFieldInfoUnzippedJson();
    const size_t rest = written.find(",\"_has"), restAgain = rewritten.find(",\"_has");
    if (rest == std::string::npos || restAgain == std::string::npos ||
        rewritten.substr(restAgain) != written.substr(rest))
        fail("writing the read-back record gives another text: " + rewritten);
    if (Vesk::Util::UnzipString(Vesk::Util::ZipString(written)) != written)
        fail("packing and unpacking the written record changes it");
    return out;
}
