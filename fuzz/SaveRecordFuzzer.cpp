// The save record: the text found under "savedata" in the preference store or in a server's
// answer, packed (Base64 of zlib) or plain, read into a record; and what the record writes.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "online/SaveData.h"
#include "platform/OnlineSettings.h"
#include "runtime/Util.h"

namespace {

void Setup() {
    static const bool ready = [] {
        engine::SetLogToStderr(false);
        engine::PlayerPrefs::Use(std::make_shared<engine::PreferenceStore>());
        return true;
    }();
    (void)ready;
    // The protected values need a password (the replay test runs other targets in between).
    if (platform::OnlineSettings::Current().protectionPassword.empty()) {
        platform::OnlineSettings s;
        s.protectionPassword =
            std::string(platform::OnlineSettings::kProtectionPasswordLength, 'p');
        platform::OnlineSettings::Install(s);
    }
}

bool IsObject(std::string_view text) {
    auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    return !parsed.is_discarded() && parsed.is_object();
}

void CheckWritten(const SaveData& record) {
    static constexpr const char* kKeys[] = {"_best_score",    "_has_character_bit_array",
                                            "_coin",          "_achievement_bit_array",
                                            "_housing_level", "_vibe_length"};
    std::string written = record.TotalFieldInfoUnzippedJson();
    auto parsed = nlohmann::ordered_json::parse(written, nullptr, false);
    CC_FUZZ_CHECK(parsed.is_object() && parsed.size() == 6);
    size_t i = 0;
    for (const auto& [key, value] : parsed.items()) {
        CC_FUZZ_CHECK(key == kKeys[i++] && value.is_string());
    }
    // Read back, the record is the same record.
    SaveData again;
    CC_FUZZ_CHECK(again.InsertDataFromUnzippedJson(written));
    CC_FUZZ_CHECK(again.coin() == record.coin());
    CC_FUZZ_CHECK(again.housing_level() == record.housing_level());
    CC_FUZZ_CHECK(again.vibe_length() == record.vibe_length());
    CC_FUZZ_CHECK(again.has_character_bit_array() == record.has_character_bit_array());
    CC_FUZZ_CHECK(again.achievement_bit_array() == record.achievement_bit_array());
    // The float may lose its last digit once; after that the text stays put.
    SaveData third;
    CC_FUZZ_CHECK(third.InsertDataFromUnzippedJson(again.TotalFieldInfoUnzippedJson()));
    CC_FUZZ_CHECK(third.TotalFieldInfoUnzippedJson() == again.TotalFieldInfoUnzippedJson());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Setup();
    std::string_view input = fuzz::Text(data, size);

    // As the cloud load and the local store hand it over.
    for (const std::string& text : {Vesk::Util::UnzipString(input), std::string(input)}) {
        SaveData record;
        // An object nested too deep is refused; fewer openers than the bound cannot nest that deep.
        bool read = record.InsertDataFromUnzippedJson(text);
        size_t openers = size_t(std::count(text.begin(), text.end(), '[') +
                                std::count(text.begin(), text.end(), '{'));
        CC_FUZZ_CHECK(read == IsObject(text) ||
                      (IsObject(text) && openers >= size_t(SaveData::kMaxJsonDepth)));
        (void)record.ToString();
        CheckWritten(record);
    }

    // Straight from the preference store, then saved and loaded again unchanged.
    engine::PlayerPrefs::SetString("savedata", input);
    SaveData loaded;
    CC_FUZZ_CHECK(loaded.Load());
    std::string before = loaded.TotalFieldInfoUnzippedJson();
    loaded.Save();
    SaveData reloaded;
    reloaded.Load();
    CC_FUZZ_CHECK(reloaded.TotalFieldInfoUnzippedJson().substr(before.find(",\"_has")) ==
                  before.substr(before.find(",\"_has")));
    return 0;
}
