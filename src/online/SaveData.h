#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "online/SecureValue.h"

// The player's progress as one record: the unit the cloud save and load send to and fetch from
// the save server. Its JSON text keeps the six keys in a fixed order with every value written as
// a string; its packed form is Vesk::Util::ZipString of that text. Main thread only.
class SaveData {
public:
    // The process-wide record; made with the defaults and Load()ed on first use.
    static SaveData& Instance();
    // Drops the process-wide record: the next Instance() makes and loads a new one (from the
    // preference store in use then). No reference to the old one may be held.
    static void DiscardInstance();

    // The record is one flat object; a text nested deeper is not a record.
    static constexpr int kMaxJsonDepth = 64;

    SaveData();
    SaveData(const SaveData&) = delete;
    SaveData& operator=(const SaveData&) = delete;

    float best_score() const { return best_score_->Value(); }
    void set_best_score(float v) { best_score_->SetValue(v); }
    int coin() const { return coin_->Value(); }
    void set_coin(int v) { coin_->SetValue(v); }
    int housing_level() const { return housing_level_->Value(); }
    void set_housing_level(int v) { housing_level_->SetValue(v); }
    int vibe_length() const { return vibe_length_->Value(); }
    void set_vibe_length(int v) { vibe_length_->SetValue(v); }
    const std::string& has_character_bit_array() const { return has_character_bit_array_; }
    void set_has_character_bit_array(std::string v) { has_character_bit_array_ = std::move(v); }
    const std::string& achievement_bit_array() const { return achievement_bit_array_; }
    void set_achievement_bit_array(std::string v) { achievement_bit_array_ = std::move(v); }

    // Fresh holders at 0 and empty bit arrays.
    void Initialize();
    // Reads "savedata" from the preference store; true whatever the outcome.
    bool Load();
    // Stores the packed JSON text under "savedata".
    void Save();
    // Zero values and empty bit arrays, in the same holders.
    void Reset();
    // False (and nothing changed) unless the text is a JSON object nested at most kMaxJsonDepth
    // deep; members with the record's keys are converted (a value that does not convert, an
    // array or an object included, gives 0 or the empty text), others are ignored.
    bool InsertDataFromUnzippedJson(std::string_view json);
    std::string TotalFieldInfoUnzippedJson() const;
    std::string ToString() const;

    // Fills the record from the preference keys ("BestScore", "Coin", "Housing_LV", "Has" +
    // character name, "AchievementItem_" + row number for rows 1..achievementRowCount);
    // vibe_length keeps its value. The cloud save does this before it packs the record.
    void BuildFromPreferences(int achievementRowCount);
    // Writes the record back to the same keys (after a cloud load). Ownership digits past the
    // 26th character and achievement digits past row achievementRowCount are ignored; other
    // characters leave their key untouched.
    void WriteToPreferences(int achievementRowCount) const;

private:
    std::unique_ptr<SecureValue<float>> best_score_;
    std::string has_character_bit_array_;
    std::unique_ptr<SecureValue<int>> coin_;
    std::string achievement_bit_array_;
    std::unique_ptr<SecureValue<int>> housing_level_;
    std::unique_ptr<SecureValue<int>> vibe_length_;
};
