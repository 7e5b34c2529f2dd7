// Tuning tables: the CSV reader on any text, then every lookup the game makes on the rows it
// gives (the lookups format cells back to text and parse them again).
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "data/CSVReader.h"
#include "data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/World.h"

namespace {

DataManager& Manager() {
    static DataManager* manager = [] {
        engine::SetLogToStderr(false);
        engine::PlayerPrefs::Use(std::make_shared<engine::PreferenceStore>());
        auto* object = engine::World::Get().Build(
            "DataManager", [](engine::GameObject& root) { root.AddComponent<DataManager>(); });
        return object->GetComponent<DataManager>();
    }();
    return *manager;
}

void CheckCell(const CSVValue& value) {
    // A number written back as text reads as the same number (the lookups depend on it;
    // "-0" may come back as the int 0).
    if (std::holds_alternative<std::string>(value)) return;
    std::string text = CSVReader::ToText(value);
    float f = 0;
    if (std::holds_alternative<int>(value)) {
        int i = 0;
        CC_FUZZ_CHECK(CSVReader::TryParseInt(text, i) && i == std::get<int>(value));
    } else {
        CC_FUZZ_CHECK(CSVReader::TryParseFloat(text, f) && f == std::get<float>(value));
        CSVValue again = CSVReader::ParseCell(text);
        CC_FUZZ_CHECK(std::holds_alternative<int>(again) ? float(std::get<int>(again)) == f
                                                         : std::get<float>(again) == f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzz::Text(data, size);
    CSVTable table = CSVReader::Parse(text);
    for (const CSVRow& row : table) {
        for (const auto& [column, value] : row) CheckCell(value);
    }
    for (const std::string& line : CSVReader::SplitLines(text)) {
        for (const std::string& cell : CSVReader::SplitCells(line))
            CheckCell(CSVReader::ParseCell(cell));
    }

    // The same rows as each of the three tables.
    DataManager& m = Manager();
    m.GameData = table;
    m.PlayerStat = table;
    m.AchievementData = table;
    (void)m.MissingColumns();
    std::vector<std::string> columns = {
        "LevelAdvanceMaxLevel", "BaseCoinRandom", "AddCoinRandom", "Name", "UIName", "Num"};
    if (!table.empty()) {
        for (const auto& [column, value] : table.front()) columns.push_back(column);
    }
    int maxLevel = m.GetGameDataInteger("LevelAdvanceMaxLevel");
    for (const std::string& column : columns) {
        (void)m.GetGameDataFloat(column);
        (void)m.GetGameDataInteger(column);
        (void)m.GetPlayerStatByName(column);
        (void)m.GetAchievementData(column, column);
        (void)m.GetAchievementData("1", column);
        // The run asks for levels 0 up to the table's own maximum level.
        for (int level : {0, 1, maxLevel}) {
            (void)m.GetLevelGameDatafloat(column, columns[2], level);
            // Worked out wide and clamped to int (huge cells must not overflow).
            int64_t wide = int64_t(m.GetGameDataInteger(column)) +
                           int64_t(level) * int64_t(m.GetGameDataInteger(columns[2]));
            wide = std::clamp<int64_t>(wide, INT_MIN, INT_MAX);
            CC_FUZZ_CHECK(m.GetLevelGameDataInteger(column, columns[2], level) == wide);
        }
    }
    for (int c = 0; c < kCharacterCount; ++c) {
        auto type = ELobyCharacterType(c);
        (void)m.GetJumpUpSpeed(type);
        (void)m.GetAddedEdgeJumpUpSpeed(type);
        (void)m.GetMoveSpeed(type);
        (void)m.GetUIName(type);
    }
    return 0;
}
