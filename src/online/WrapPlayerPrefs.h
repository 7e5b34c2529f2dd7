#pragma once
#include <string>
#include <string_view>

// A text preference with an in-memory copy: reads come from the copy, writes go to both.
class WrapPlayerPrefs {
public:
    // Stores defaultValue under key when the stored text is absent or empty, then caches it.
    WrapPlayerPrefs(std::string key, std::string_view defaultValue);
    explicit WrapPlayerPrefs(std::string key);

    const std::string& Value() const { return value_; }
    void SetValue(std::string_view value);
    // The cached text as a signed 32-bit decimal integer; 0 when it is not one.
    int ValueToIntDefaultIs0() const;
    const std::string& ToString() const { return value_; }
    const std::string& Key() const { return key_; }

private:
    std::string key_;
    std::string value_;
};
