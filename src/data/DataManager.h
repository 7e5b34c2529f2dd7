#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/CSVReader.h"
#include "data/ELobyCharacterType.h"
#include "engine/Behaviour.h"

// Owner of the three tuning tables ("GameData", "PlayerStat", "AC_TABLE") and the per-character
// upgrade levels in the preference store. One per process, made from the "DataManager" template
// on first access and kept across scene loads.
class DataManager : public engine::Behaviour {
public:
    static DataManager* Instance();
    // The instance if one is alive, without making one.
    static DataManager* InstanceIfExists();

    DataManager();
    ~DataManager() override;

    // Macarons needed to fill one present box (set on the template).
    int iMakaronSubMax = 30;
    // Vibration length of an edge jump in milliseconds; the lobby replaces it from the server.
    int VibeLength = 500;
    CSVTable GameData;
    CSVTable PlayerStat;
    CSVTable AchievementData;

    void Awake() override;
    // Writes 0 to every absent upgrade key.
    void Init();
    // Reads the three tables (Awake does it; tests may call it again).
    void LoadTables();

    float GetGameDataFloat(std::string_view Name) const;
    int GetGameDataInteger(std::string_view Name) const;
    float GetLevelGameDatafloat(std::string_view BaseDataName, std::string_view RatioDataName,
                                int iLevel) const;
    int GetLevelGameDataInteger(std::string_view BaseDataName, std::string_view RatioDataName,
                                int iLevel) const;

    const CSVRow* GetPlayerStatByName(std::string_view Name) const;
    float GetJumpUpSpeed(ELobyCharacterType type) const;
    float GetAddedEdgeJumpUpSpeed(ELobyCharacterType type) const;
    float GetMoveSpeed(ELobyCharacterType type) const;
    std::string GetUIName(ELobyCharacterType type) const;

    std::optional<std::string> GetAchievementData(std::string_view Key, std::string_view Col) const;

    // Upgrade levels go from 0 to this; a run counts no level beyond it, so none is sold.
    static constexpr int kMaxStateLevel = 5;
    // One level more, only when the key exists and the level is below the cap; true if raised.
    bool AddStateValue(EPlayerState PlayerState, ELobyCharacterType type);
    // The stored level within 0 .. kMaxStateLevel (an older save may hold more).
    int GetStateValue(EPlayerState PlayerState, ELobyCharacterType type) const;
    static bool IsNotForSaleCharacter(ELobyCharacterType type);
    // The upgrade key: stat name + "_" + character name.
    static std::string StateKey(EPlayerState PlayerState, ELobyCharacterType type);

    // Columns a table lacks among those the game reads ("Table.Column"); empty when complete.
    std::vector<std::string> MissingColumns() const;

private:
    float PlayerStatFloat(ELobyCharacterType type, std::string_view column, float fallback) const;
    bool loaded_ = false;
};
