/*
 * Wraps the preference store in typed reads and writes, picks coin prizes from a cumulative table,
 * and moves or finds scene objects. Most getters test HasKey first, so an absent key gives a fixed
 * result: false, 0 or nullopt. The indexed accessors build their key with IndexedKey, and both
 * sides must use it to meet on the same entry.
 */
#include "data/Util.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/PreferenceStore.h"
#include "engine/Transform.h"

using engine::PlayerPrefs;

int Util::CoinPrizeForDraw(float r) {
    for (size_t i = 0; i < CoinRatioArray.size(); ++i) {
        // The thresholds ascend, so the first hit is the narrowest band: r = 5 fails 0.1, 0.6 and
        // 4, passes 9 at index 3 and pays 250. The two arrays must stay the same length and order.
        if (r <= CoinRatioArray[i]) return CoinValueArray[i];
    }
    // Reached when r is above 100 or NaN, which fails every comparison; the smallest prize, 50, is
    // paid.
    return CoinValueArray.back();
}

void Util::SetPrefsValueBool(std::string_view Key, bool value) {
    PlayerPrefs::SetInt(Key, value ? 1 : 0);
}

bool Util::GetPrefsValueBool(std::string_view Key) {
    return PlayerPrefs::HasKey(Key) && PlayerPrefs::GetInt(Key) == 1;
}

bool Util::GetPrefsValueBool(std::string_view Key, bool initValue) {
    // This read can write: an absent key is stored with initValue, so later reads without a
    // default agree with it.
    if (!PlayerPrefs::HasKey(Key)) PlayerPrefs::SetInt(Key, initValue ? 1 : 0);
    return PlayerPrefs::GetInt(Key) == 1;
}

int Util::GetPrefsValueInt(std::string_view Key) {
    return PlayerPrefs::HasKey(Key) ? PlayerPrefs::GetInt(Key) : 0;
}

void Util::SetPrefsValueInt(std::string_view Key, int Value) {
    PlayerPrefs::SetInt(Key, Value);
}

void Util::AddPrefsValueInt(std::string_view Key, int Value) {
    int current = PlayerPrefs::HasKey(Key) ? PlayerPrefs::GetInt(Key) : 0;
    // Counters (coins, macarons, draws) neither wrap past the largest int nor go below 0.
    int64_t sum = int64_t(current) + int64_t(Value);
    // The 64-bit sum cannot overflow before the clamp: 30 plus -50 gives -20, stored as 0.
    PlayerPrefs::SetInt(Key, int(std::clamp<int64_t>(sum, 0, std::numeric_limits<int>::max())));
}

std::string Util::IndexedKey(std::string_view Key, int index) {
    // Without a separator, keys ending in digits can collide: "A1" with 2 and "A" with 12 both
    // give "A12".
    return std::string(Key) + std::to_string(index);
}

int Util::GetPrefsValueIntArray(std::string_view Key, int index) {
    return GetPrefsValueInt(IndexedKey(Key, index));
}

void Util::SetPrefsValueIntArray(std::string_view Key, int index, int Value) {
    PlayerPrefs::SetInt(IndexedKey(Key, index), Value);
}

float Util::GetPrefsValueFloat(std::string_view Key) {
    return PlayerPrefs::HasKey(Key) ? PlayerPrefs::GetFloat(Key) : 0.0f;
}

void Util::SetPrefsValueFloat(std::string_view Key, float Value) {
    PlayerPrefs::SetFloat(Key, Value);
}

std::optional<std::string> Util::GetPrefsValueString(std::string_view Key) {
    // Lets a caller tell an absent key from a stored empty string.
    if (!PlayerPrefs::HasKey(Key)) return std::nullopt;
    return PlayerPrefs::GetString(Key);
}

void Util::SetPrefsValueString(std::string_view Key, std::string_view Value) {
    PlayerPrefs::SetString(Key, Value);
}

void Util::AddPosX(engine::GameObject* obj, float inX) {
    if (!obj) return;
    auto p = obj->transform().Position();
    p.x += inX;
    obj->transform().SetPosition(p);
}

void Util::AddPosY(engine::GameObject* obj, float inY) {
    if (!obj) return;
    auto p = obj->transform().Position();
    p.y += inY;
    obj->transform().SetPosition(p);
}

void Util::SetPosX(engine::GameObject* obj, float inX) {
    if (!obj) return;
    auto p = obj->transform().Position();
    p.x = inX;
    obj->transform().SetPosition(p);
}

void Util::SetPosY(engine::GameObject* obj, float inY) {
    if (!obj) return;
    auto p = obj->transform().Position();
    p.y = inY;
    obj->transform().SetPosition(p);
}

void Util::SetPosZ(engine::GameObject* obj, float inZ) {
    if (!obj) return;
    auto p = obj->transform().Position();
    p.z = inZ;
    obj->transform().SetPosition(p);
}

engine::GameObject* Util::FindChild(engine::GameObject* obj, std::string_view ChildName) {
    if (!obj) return nullptr;
    for (const auto& child : obj->Children()) {
        if (!child) continue;
        if (child->Name() == ChildName) return child.get();
        // A child's whole subtree is searched before its next sibling, so a deep match under the
        // first child wins over a direct second child.
        if (auto* hit = FindChild(child.get(), ChildName)) return hit;
    }
    return nullptr;
}

UtilParameter Util::MakeParameter(std::any value, std::string type) {
    return ui::MakeParameter(std::move(value), std::move(type));
}
