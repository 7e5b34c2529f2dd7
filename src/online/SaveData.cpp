/*
 * Holds the player's progress and converts it between the game's preference keys, a JSON text and
 * the packed text stored under "savedata". Going out, BuildFromPreferences fills the record, and
 * TotalFieldInfoUnzippedJson or Save turns it into text. Coming in, InsertDataFromUnzippedJson or
 * Load fills it, and WriteToPreferences hands the values to the game's keys. The setters change
 * memory only, so a change lasts only after Save or WriteToPreferences. The four numbers sit in
 * SecureValue holders, the two bit arrays in ordinary strings.
 */
#include "online/SaveData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "data/ELobyCharacterType.h"
#include "engine/PreferenceStore.h"
#include "online/JsonWriter.h"
#include "online/ValueText.h"
#include "runtime/Util.h"

using engine::PlayerPrefs;

namespace {

// These names are both written and matched on reading; if one is changed, that field of records
// already stored is ignored.
constexpr const char* kBestScore = "_best_score";
constexpr const char* kHasCharacter = "_has_character_bit_array";
constexpr const char* kCoin = "_coin";
constexpr const char* kAchievement = "_achievement_bit_array";
constexpr const char* kHousing = "_housing_level";
constexpr const char* kVibe = "_vibe_length";

using Json = nlohmann::ordered_json;

// Every reader below takes the parser's own value type: a value of another JSON type would be
// a deep copy. Arrays and objects are never read into: they give the fallback.
float ToFloat(const Json& v) {
    // TotalFieldInfoUnzippedJson writes numbers as strings, so this is the usual case; bare JSON
    // numbers are accepted too.
    if (v.is_string()) return ValueText::ParseFloat(v.get_ref<const std::string&>()).value_or(0.0f);
    if (v.is_number()) {
        double d = v.get<double>();
        // Tested before the cast, because converting a double beyond float's range, such as 1e39,
        // is undefined.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return 0.0f;
        return static_cast<float>(d);
    }
    return 0.0f;
}

int ToInt(const Json& v) {
    if (v.is_string()) return ValueText::ParseInt(v.get_ref<const std::string&>()).value_or(0);
    if (v.is_number_integer()) {
        // Signed and unsigned JSON integers alike; anything outside 32 bits reads 0.
        if (v.is_number_unsigned()) {
            // Compared as unsigned: read as int64, 18446744073709551615 would become -1 and pass
            // the range check below.
            auto u = v.get<std::uint64_t>();
            return u <= std::uint64_t(std::numeric_limits<int>::max()) ? int(u) : 0;
        }
        auto i = v.get<std::int64_t>();
        return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max() ? int(i)
                                                                                            : 0;
    }
    if (v.is_number_float()) {
        // Halves go to the even neighbour (banker's rounding), as the record's readers always did.
        double r = std::nearbyint(v.get<double>());  // default rounding mode: to nearest, even
        // The range is tested after rounding: 2147483647.4 becomes 2147483647 and fits, while
        // 2147483647.5 rounds up to 2147483648 and gives 0. A cast of an out-of-range double would
        // be undefined.
        if (!std::isfinite(r) || r < double(std::numeric_limits<int>::min()) ||
            r > double(std::numeric_limits<int>::max())) {
            return 0;
        }
        return int(r);
    }
    return 0;
}

std::string ToText(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    // A bare number 101 gives the text "101". A boolean gives a word, whose letters
    // WriteToPreferences skips.
    if (v.is_boolean() || v.is_number()) return v.dump();
    return {};  // null, and arrays or objects, which hold no bit array
}

// Collects the members of a top-level object, in text order, without building anything below
// them: a member holding an array or an object is kept as an empty array. Nesting deeper than
// SaveData::kMaxJsonDepth stops the parse (such a text is not a record).
class MemberReader : public nlohmann::json_sax<Json> {
public:
    // Repeated keys are all kept, in order; the caller decides which one counts.
    std::vector<std::pair<std::string, Json>> members;
    bool isObject = false;

    bool null() override { return Value(Json(nullptr)); }
    bool boolean(bool b) override { return Value(Json(b)); }
    bool number_integer(number_integer_t n) override { return Value(Json(n)); }
    bool number_unsigned(number_unsigned_t n) override { return Value(Json(n)); }
    bool number_float(number_float_t n, const string_t&) override { return Value(Json(n)); }
    bool string(string_t& text) override { return Value(Json(std::move(text))); }
    bool binary(binary_t&) override { return Value(Json::array()); }
    bool start_object(std::size_t) override { return Open(true); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& name) override {
        // Only names directly inside the outermost container matter; deeper ones are dropped.
        if (depth_ == 1) key_ = std::move(name);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        // Returning false makes sax_parse report failure instead of throwing.
        return false;
    }

private:
    bool Value(Json v) {
        // Values at depth 0 or below depth 1 are dropped. The elements of a top-level array do
        // land in members, so isObject must be checked before members is used.
        if (depth_ == 1) members.emplace_back(key_, std::move(v));
        return true;
    }
    bool Open(bool object) {
        if (depth_ == 0) isObject = object;
        // The placeholder makes the member count as present but unconvertible. In {"_coin":[5]}
        // the coin member is an empty array, the 5 at depth 2 is dropped, and ToInt gives 0.
        if (depth_ == 1) members.emplace_back(key_, Json::array());
        // Returning false stops the parse: level 64 is accepted, level 65 is not.
        return ++depth_ <= SaveData::kMaxJsonDepth;
    }
    bool Close() {
        --depth_;
        return true;
    }

    int depth_ = 0;
    std::string key_;
};

}  // namespace

namespace {

std::unique_ptr<SaveData>& InstanceHolder() {
    // The one holder shared by Instance and DiscardInstance; after a reset it is null, and the
    // next Instance() loads again.
    static std::unique_ptr<SaveData> record;
    return record;
}

}  // namespace

SaveData& SaveData::Instance() {
    std::unique_ptr<SaveData>& record = InstanceHolder();
    if (!record) {
        record = std::make_unique<SaveData>();
        record->Load();
    }
    return *record;
}

void SaveData::DiscardInstance() {
    InstanceHolder().reset();
}

SaveData::SaveData() {
    Initialize();
}

// The accessors use the holders without a null check, so this must run before any of them; the
// constructor sees to that.
void SaveData::Initialize() {
    best_score_ = std::make_unique<SecureValue<float>>(0.0f);
    coin_ = std::make_unique<SecureValue<int>>(0);
    housing_level_ = std::make_unique<SecureValue<int>>(0);
    vibe_length_ = std::make_unique<SecureValue<int>>(0);
    has_character_bit_array_.clear();
    achievement_bit_array_.clear();
}

bool SaveData::Load() {
    std::string packed = PlayerPrefs::GetString("savedata");
    // The result is ignored: a rejected text leaves the values as they were, which are the
    // defaults on first use but the current ones on a later call.
    InsertDataFromUnzippedJson(Vesk::Util::UnzipString(packed));
    return true;
}

void SaveData::Save() {
    // Packs what the record holds now; the game's own preference keys are not read, so
    // BuildFromPreferences has to come first if they are to count.
    PlayerPrefs::SetString("savedata", Vesk::Util::ZipString(TotalFieldInfoUnzippedJson()));
}

void SaveData::Reset() {
    set_best_score(0.0f);
    set_coin(0);
    set_housing_level(0);
    set_vibe_length(0);
    has_character_bit_array_.clear();
    achievement_bit_array_.clear();
}

bool SaveData::InsertDataFromUnzippedJson(std::string_view json) {
    MemberReader reader;
    // The whole text is parsed before any field is set, so a failure halfway changes nothing. Text
    // left over after the object also fails.
    if (!Json::sax_parse(json, &reader) || !reader.isObject) return false;
    // In text order, so a repeated key's last value wins.
    for (const auto& [key, value] : reader.members) {
        // Only keys that occur are applied: a record without "_coin" keeps the present coin value.
        if (key == kBestScore)
            set_best_score(ToFloat(value));
        else if (key == kHasCharacter)
            has_character_bit_array_ = ToText(value);
        else if (key == kCoin)
            set_coin(ToInt(value));
        else if (key == kAchievement)
            achievement_bit_array_ = ToText(value);
        else if (key == kHousing)
            set_housing_level(ToInt(value));
        else if (key == kVibe)
            set_vibe_length(ToInt(value));
    }
    return true;
}

std::string SaveData::TotalFieldInfoUnzippedJson() const {
    // The ordered JSON type keeps insertion order, so the order of these assignments is the order
    // of the keys in the text. With 120 coins the member reads "_coin":"120".
    JsonWriter::Json record = JsonWriter::Json::object();
    record[kBestScore] = ValueText::FormatFloat(best_score());
    record[kHasCharacter] = has_character_bit_array_;
    record[kCoin] = ValueText::FormatInt(coin());
    record[kAchievement] = achievement_bit_array_;
    record[kHousing] = ValueText::FormatInt(housing_level());
    record[kVibe] = ValueText::FormatInt(vibe_length());
    return JsonWriter::Write(record);
}

std::string SaveData::ToString() const {
    return "Trace SaveData Status\n"
           "best_score = " +
           ValueText::FormatFloat(best_score()) + "\n" +
           "has_character_bit_array = " + has_character_bit_array_ + "\n" +
           "coin = " + ValueText::FormatInt(coin()) + "\n" +
           "achievement_bit_array = " + achievement_bit_array_ + "\n" +
           "housing_level = " + ValueText::FormatInt(housing_level()) + "\n" +
           "vibe_length = " + ValueText::FormatInt(vibe_length()) + "\n";
}

// Missing keys read as 0, and both bit arrays are rebuilt from nothing, so earlier contents do not
// show through.
void SaveData::BuildFromPreferences(int achievementRowCount) {
    set_best_score(PlayerPrefs::GetFloat("BestScore", 0.0f));
    set_coin(PlayerPrefs::GetInt("Coin", 0));
    set_housing_level(PlayerPrefs::GetInt("Housing_LV", 0));

    std::string owned;
    owned.reserve(kCharacterCount);
    // The position in the string is the character's enum value, so renumbering ELobyCharacterType
    // would change what stored records mean. The result has exactly kCharacterCount digits.
    for (int i = 0; i < kCharacterCount; ++i) {
        std::string key = "Has" + std::string(::ToString(ELobyCharacterType(i)));
        // Only a stored 1 counts as owned; any other number becomes '0'.
        owned.push_back(PlayerPrefs::GetInt(key, 0) == 1 ? '1' : '0');
    }
    has_character_bit_array_ = std::move(owned);

    std::string received;
    // Rows count from 1 and the string from 0, so row 3 lands at index 2. A count of 0 or less
    // gives an empty string.
    for (int row = 1; row <= achievementRowCount; ++row) {
        std::string key = "AchievementItem_" + std::to_string(row);
        received.push_back(PlayerPrefs::HasKey(key) && PlayerPrefs::GetInt(key, 0) == 1 ? '1'
                                                                                        : '0');
    }
    achievement_bit_array_ = std::move(received);
}

// Writes only what the record covers: vibe_length has no key here, and when a bit array is short,
// the keys past its end keep their old values.
void SaveData::WriteToPreferences(int achievementRowCount) const {
    PlayerPrefs::SetFloat("BestScore", best_score());
    PlayerPrefs::SetInt("Coin", coin());
    PlayerPrefs::SetInt("Housing_LV", housing_level());

    const std::string& owned = has_character_bit_array_;
    // The second bound keeps the cast below within the known characters.
    for (size_t a = 0; a < owned.size() && a < size_t(kCharacterCount); ++a) {
        char c = owned[a];
        if (c < '0' || c > '9') continue;
        // The digit is stored as it stands, so '2' stores 2, which BuildFromPreferences would read
        // back as not owned.
        PlayerPrefs::SetInt("Has" + std::string(::ToString(ELobyCharacterType(a))), c - '0');
    }
    // Only the table's achievements: a longer string (a damaged or hostile record) would make
    // a key per digit, millions of rows read at every start.
    const std::string& received = achievement_bit_array_;
    // Clamped first, because a negative count cast to size_t would become huge and remove the
    // bound.
    const size_t rows = size_t(std::max(achievementRowCount, 0));
    for (size_t k = 0; k < received.size() && k < rows; ++k) {
        char c = received[k];
        if (c < '0' || c > '9') continue;
        // Here any digit other than '1' is stored as 0. Index k belongs to row k + 1, matching
        // BuildFromPreferences.
        PlayerPrefs::SetInt("AchievementItem_" + std::to_string(k + 1), c == '1' ? 1 : 0);
    }
}
