#pragma once
#include <array>
#include <optional>
#include <string_view>

// The 26 characters of the game. The value names form preference keys ("Has" + name) and the
// names of scene objects, so they are spelled exactly as stored.
enum class ELobyCharacterType : int {
    Cat_01 = 0,
    Cat,
    Cat_02,
    Dog,
    Dog_01,
    Pig,
    Pig_01,
    Pig_02,
    Mouse,
    Mouse_01,
    Mouse_02,
    Maid,
    Maid_01,
    Box,
    Box_01,
    Box_02,
    Dad,
    Dad_01,
    Frog,
    Frog_01,
    Chick,
    Chick_01,
    Chick_02,
    Snow,
    Snow_01,
    Cat_03,
    Max
};

inline constexpr int kCharacterCount = int(ELobyCharacterType::Max);

inline constexpr std::array<std::string_view, kCharacterCount> kCharacterNames = {
    "Cat_01",   "Cat",      "Cat_02",   "Dog",      "Dog_01", "Pig",     "Pig_01",
    "Pig_02",   "Mouse",    "Mouse_01", "Mouse_02", "Maid",   "Maid_01", "Box",
    "Box_01",   "Box_02",   "Dad",      "Dad_01",   "Frog",   "Frog_01", "Chick",
    "Chick_01", "Chick_02", "Snow",     "Snow_01",  "Cat_03"};

// The bare value name ("Dog"); "Max" for the count and anything out of range.
constexpr std::string_view ToString(ELobyCharacterType type) {
    int i = int(type);
    return i >= 0 && i < kCharacterCount ? kCharacterNames[size_t(i)] : std::string_view("Max");
}

constexpr std::optional<ELobyCharacterType> CharacterFromName(std::string_view name) {
    for (int i = 0; i < kCharacterCount; ++i) {
        if (kCharacterNames[size_t(i)] == name) return ELobyCharacterType(i);
    }
    return std::nullopt;
}

// The two upgradable stats; their names form the upgrade keys ("MoveSpeed_Dog").
enum class EPlayerState : int { MoveSpeed = 0, JumpUpSpeed = 1, Max = 2 };

constexpr std::string_view ToString(EPlayerState s) {
    switch (s) {
        case EPlayerState::MoveSpeed:
            return "MoveSpeed";
        case EPlayerState::JumpUpSpeed:
            return "JumpUpSpeed";
        default:
            return "Max";
    }
}
