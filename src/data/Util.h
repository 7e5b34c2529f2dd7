#pragma once
#include <any>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "ui/EventDelegate.h"

// A parameter handed to a UI click handler that takes an argument.
using UtilParameter = ui::EventParameter;

// The game's helpers over the preference store (booleans as 1/0, absent-key defaults, indexed
// keys) and over scene objects, plus the gacha's coin prize table.
class Util {
public:
    // The z at which the run places its block chunks.
    static constexpr float WorldPosZ = -2.0f;

    // Cumulative thresholds in per cent and the coin prize of each.
    static constexpr std::array<float, 9> CoinRatioArray = {0.1f, 0.6f, 4, 9, 19, 31, 50, 70, 100};
    static constexpr std::array<int, 9> CoinValueArray = {2000, 500, 400, 250, 200,
                                                          150,  100, 80,  50};
    // The prize of a draw r in [0, 100]: the first threshold with r <= it.
    static int CoinPrizeForDraw(float r);

    static void SetPrefsValueBool(std::string_view Key, bool value);
    static bool GetPrefsValueBool(std::string_view Key);
    static bool GetPrefsValueBool(std::string_view Key, bool initValue);
    static int GetPrefsValueInt(std::string_view Key);
    static void SetPrefsValueInt(std::string_view Key, int Value);
    // Adds to a counter, saturating at the largest int and never below 0 (callers that
    // subtract check the balance first).
    static void AddPrefsValueInt(std::string_view Key, int Value);
    static int GetPrefsValueIntArray(std::string_view Key, int index);
    static void SetPrefsValueIntArray(std::string_view Key, int index, int Value);
    static float GetPrefsValueFloat(std::string_view Key);
    static void SetPrefsValueFloat(std::string_view Key, float Value);
    static std::optional<std::string> GetPrefsValueString(std::string_view Key);
    static void SetPrefsValueString(std::string_view Key, std::string_view Value);
    // Key + index in decimal, no separator.
    static std::string IndexedKey(std::string_view Key, int index);

    static void AddPosX(engine::GameObject* obj, float inX);
    static void AddPosY(engine::GameObject* obj, float inY);
    static void SetPosX(engine::GameObject* obj, float inX);
    static void SetPosY(engine::GameObject* obj, float inY);
    static void SetPosZ(engine::GameObject* obj, float inZ);
    // Depth-first search of obj's descendants by exact name; obj itself is never tested.
    static engine::GameObject* FindChild(engine::GameObject* obj, std::string_view ChildName);

    static UtilParameter MakeParameter(std::any value, std::string type);
};
