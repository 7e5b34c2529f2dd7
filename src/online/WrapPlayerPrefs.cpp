/*
 * Caches one stored text per object, so a change made to the store elsewhere is not seen by an
 * existing wrapper.
 */
#include "online/WrapPlayerPrefs.h"

#include "engine/PreferenceStore.h"
#include "online/ValueText.h"

using engine::PlayerPrefs;

WrapPlayerPrefs::WrapPlayerPrefs(std::string key, std::string_view defaultValue)
    : key_(std::move(key)) {
    // An empty stored text counts as missing, so a deliberately saved empty value is replaced by
    // the default too.
    if (PlayerPrefs::GetString(key_).empty()) PlayerPrefs::SetString(key_, defaultValue);
    value_ = PlayerPrefs::GetString(key_);
}

WrapPlayerPrefs::WrapPlayerPrefs(std::string key)
    : key_(std::move(key)), value_(PlayerPrefs::GetString(key_)) {}

void WrapPlayerPrefs::SetValue(std::string_view value) {
    value_ = value;
    PlayerPrefs::SetString(key_, value_);
}

int WrapPlayerPrefs::ValueToIntDefaultIs0() const {
    return ValueText::ParseInt(value_).value_or(0);
}
