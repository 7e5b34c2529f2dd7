/*
 * Loads the three tuning tables once and answers lookups in them, and keeps each character's
 * upgrade levels in the preference store. The lookups find a cell by column name, turn it into
 * text and, for numbers, parse that text again, so the type the reader chose does not bind the
 * caller. Absent or unreadable cells give a default or an empty result instead of an error; gaps
 * are only logged, at load time. Upgrade levels need Init to have run first, because AddStateValue
 * raises only keys that already exist.
 */
#include "data/DataManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/GameObject.h"
#include "engine/GetOrInstantiate.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/SingleInstance.h"
#include "engine/World.h"

namespace {

// Null when the row has no such column, which also happens when its line was shorter than the
// header. The pointer refers into the row, so it must not outlive the table.
const CSVValue* Cell(const CSVRow& row, std::string_view column) {
    auto it = row.find(column);
    return it == row.end() ? nullptr : &it->second;
}

// MissingColumns checks against these lists. A column that a new lookup reads has to be added here
// too, or its absence goes unlogged and the lookup quietly falls back to its default.
constexpr std::string_view kGameDataColumns[] = {
    "LevelAdvanceDistance",   "LevelAdvanceMaxLevel",  "BackGroundChangeDistance",
    "BaseFallingBlockRandom", "AddFallingBlockRandom", "BaseCoinRandom",
    "AddCoinRandom",          "BaseMakaronRandom",     "AddMakaronRandom",
    "BaseFireItemRandom",     "AddFireItemRandom",     "BaseFireBallSpeed",
    "FireBallSpeedUp",        "ForceMoveFireBallTime", "ForceMoveFireBallSpeed",
    "FallingBlockSpeed",      "FallingBlockSpeedUp"};
constexpr std::string_view kPlayerStatColumns[] = {"Name", "JumpUpSpeed", "AddedEdgeJumpUpSpeed",
                                                   "MoveSpeed", "UIName"};
constexpr std::string_view kAchievementColumns[] = {
    "Num",        "Label_Achievement_Name", "Label_Achievement_Dsc", "Label_Achievement_Num",
    "IconObject", "Coin_Reward_Label"};

}  // namespace

DataManager* DataManager::InstanceIfExists() {
    return engine::SingleInstance<DataManager>::Get();
}

DataManager* DataManager::Instance() {
    // No template in this program (tools, unit tests): a bare object with the defaults.
    return engine::GetOrInstantiate<DataManager>(
        {.name = "DataManager", .keepAcrossScenes = true, .made = [](DataManager& manager) {
             // Tables first (Awake ran while the tree was built), then the upgrade keys.
             manager.LoadTables();
             // Writes only the absent keys, so levels saved by an earlier session survive.
             manager.Init();
         }});
}

DataManager::DataManager() = default;

DataManager::~DataManager() {
    engine::SingleInstance<DataManager>::Withdraw(this);
}

void DataManager::Awake() {
    LoadTables();
}

void DataManager::LoadTables() {
    if (loaded_) return;
    // Set before reading, so a table that fails to load is not tried again by a later call. Awake
    // and the callback in Instance can both get here, and the second call returns at once.
    loaded_ = true;
    GameData = CSVReader::Read("GameData");
    PlayerStat = CSVReader::Read("PlayerStat");
    AchievementData = CSVReader::Read("AC_TABLE");
    for (const auto& missing : MissingColumns()) {
        engine::LogError("DataManager: table column missing: " + missing);
    }
}

std::vector<std::string> DataManager::MissingColumns() const {
    std::vector<std::string> out;
    auto check = [&](const CSVTable& table, std::string_view name, auto& columns) {
        if (table.empty()) {
            out.push_back(std::string(name) + " (no rows)");
            return;
        }
        // Each row is checked by itself, since a short line can lack columns that its neighbours
        // have. A column absent from three rows is therefore listed three times.
        for (const auto& row : table) {
            for (auto column : columns) {
                if (!Cell(row, column)) {
                    out.push_back(std::string(name) + "." + std::string(column));
                }
            }
            if (&table == &GameData) break;  // only the first row is read
        }
    };
    check(GameData, "GameData", kGameDataColumns);
    check(PlayerStat, "PlayerStat", kPlayerStatColumns);
    check(AchievementData, "AC_TABLE", kAchievementColumns);
    return out;
}

void DataManager::Init() {
    for (int c = 0; c < kCharacterCount; ++c) {
        for (auto stat : {EPlayerState::MoveSpeed, EPlayerState::JumpUpSpeed}) {
            auto key = StateKey(stat, ELobyCharacterType(c));
            // The stored level is left alone when the key exists; overwriting it would wipe the
            // player's upgrades.
            if (!engine::PlayerPrefs::HasKey(key)) engine::PlayerPrefs::SetInt(key, 0);
        }
    }
}

float DataManager::GetGameDataFloat(std::string_view Name) const {
    if (GameData.empty()) return 0;
    const CSVValue* cell = Cell(GameData.front(), Name);
    float value = 0;
    // Going through text lets an int cell serve as a float: a cell holding 3 becomes "3" and then
    // 3.0.
    if (!cell || !CSVReader::TryParseFloat(CSVReader::ToText(*cell), value)) return 0;
    return value;
}

int DataManager::GetGameDataInteger(std::string_view Name) const {
    if (GameData.empty()) return 0;
    const CSVValue* cell = Cell(GameData.front(), Name);
    int value = 0;
    // A cell with a fraction does not parse as an integer, so 2.5 gives 0 here, not 2.
    if (!cell || !CSVReader::TryParseInt(CSVReader::ToText(*cell), value)) return 0;
    return value;
}

// The level lookups expect complete tables (checked at load); a missing cell counts as 0
// rather than stopping the run.
float DataManager::GetLevelGameDatafloat(std::string_view BaseDataName,
                                         std::string_view RatioDataName, int iLevel) const {
    // With a base of 10, a ratio of 0.5 and level 4 the result is 10 + 0.5 * 4 = 12.
    return GetGameDataFloat(BaseDataName) + GetGameDataFloat(RatioDataName) * float(iLevel);
}

int DataManager::GetLevelGameDataInteger(std::string_view BaseDataName,
                                         std::string_view RatioDataName, int iLevel) const {
    // Worked out wide and clamped: a table with huge cells must not overflow into UB.
    int64_t value = int64_t(GetGameDataInteger(BaseDataName)) +
                    int64_t(iLevel) * int64_t(GetGameDataInteger(RatioDataName));
    // A base of 2147483647 with a ratio of 1 at level 1 adds up to 2147483648, which is returned
    // as 2147483647.
    return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max()));
}

// The first row with exactly this name wins. The result points into PlayerStat and becomes invalid
// once that table is replaced or changed.
const CSVRow* DataManager::GetPlayerStatByName(std::string_view Name) const {
    for (const auto& row : PlayerStat) {
        const CSVValue* cell = Cell(row, "Name");
        if (cell && CSVReader::ToText(*cell) == Name) return &row;
    }
    return nullptr;
}

// The fallback stands in for an absent row, an absent column and a cell that is not a number. A 0
// written in the table is a real value and is returned as it is.
float DataManager::PlayerStatFloat(ELobyCharacterType type, std::string_view column,
                                   float fallback) const {
    const CSVRow* row = GetPlayerStatByName(ToString(type));
    if (!row) return fallback;
    const CSVValue* cell = Cell(*row, column);
    float value = 0;
    if (!cell || !CSVReader::TryParseFloat(CSVReader::ToText(*cell), value)) return fallback;
    return value;
}

float DataManager::GetJumpUpSpeed(ELobyCharacterType type) const {
    return PlayerStatFloat(type, "JumpUpSpeed", 2.5f);
}

float DataManager::GetAddedEdgeJumpUpSpeed(ELobyCharacterType type) const {
    return PlayerStatFloat(type, "AddedEdgeJumpUpSpeed", 5.0f);
}

float DataManager::GetMoveSpeed(ELobyCharacterType type) const {
    return PlayerStatFloat(type, "MoveSpeed", 0.0f);
}

// "None" covers both an unknown character and a row without the column; a cell that is present but
// empty gives an empty string.
std::string DataManager::GetUIName(ELobyCharacterType type) const {
    const CSVRow* row = GetPlayerStatByName(ToString(type));
    if (!row) return "None";
    const CSVValue* cell = Cell(*row, "UIName");
    return cell ? CSVReader::ToText(*cell) : "None";
}

std::optional<std::string> DataManager::GetAchievementData(std::string_view Key,
                                                           std::string_view Col) const {
    const CSVRow* found = nullptr;
    for (const auto& row : AchievementData) {
        const CSVValue* num = Cell(row, "Num");
        // The loop runs on after a match, so the last row with this key wins, unlike the name
        // lookup above. Num is compared in its rewritten form: a cell spelled "007" matches the
        // key "7" but not "007".
        if (num && CSVReader::ToText(*num) == Key) found = &row;
    }
    if (!found) return std::nullopt;
    const CSVValue* cell = Cell(*found, Col);
    if (!cell) return std::nullopt;
    return CSVReader::ToText(*cell);
}

// Saved levels are found by this text, so changing a stat or character name would orphan them. A
// type out of range yields a key ending in "_Max", which Init does not write.
std::string DataManager::StateKey(EPlayerState PlayerState, ELobyCharacterType type) {
    return std::string(ToString(PlayerState)) + "_" + std::string(ToString(type));
}

bool DataManager::AddStateValue(EPlayerState PlayerState, ELobyCharacterType type) {
    auto key = StateKey(PlayerState, type);
    if (!engine::PlayerPrefs::HasKey(key)) return false;
    int level = GetStateValue(PlayerState, type);
    // The level was already clamped, so a stored 7 counts as 5 and is refused, while a stored -2
    // counts as 0 and is saved as 1.
    if (level >= kMaxStateLevel) return false;
    engine::PlayerPrefs::SetInt(key, level + 1);
    return true;
}

int DataManager::GetStateValue(EPlayerState PlayerState, ELobyCharacterType type) const {
    auto key = StateKey(PlayerState, type);
    // An absent key reads as level 0 and is not created here.
    int level = engine::PlayerPrefs::HasKey(key) ? engine::PlayerPrefs::GetInt(key) : 0;
    return std::clamp(level, 0, kMaxStateLevel);
}

// The choice is fixed in code and not read from a table, so another such character has to be added
// to this test.
bool DataManager::IsNotForSaleCharacter(ELobyCharacterType type) {
    return type == ELobyCharacterType::Pig_02 || type == ELobyCharacterType::Cat_03;
}
