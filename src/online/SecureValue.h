#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

// Keeps a number or a text enciphered in memory (AES-256 under the protection password, a
// setting) and deciphers it on every read, so a memory scanner does not find the plain value.
// The text forms: decimal for int, the 7-significant-digit general form for float (so a float
// keeps at most 7 digits through the holder), the text itself for std::string.
template <class T>
class SecureValue {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> ||
                      std::is_same_v<T, std::string>,
                  "SecureValue holds int, float or std::string");

public:
    explicit SecureValue(const T& value = T{}) { SetValue(value); }
    static SecureValue Single(const T& value) { return SecureValue(value); }

    // A holder whose bytes do not decipher (the password setting changed under it) reads as
    // the zero value and logs an error rather than failing the caller.
    T Value() const;
    void SetValue(const T& value);
    std::string ToString() const;

private:
    std::vector<std::uint8_t> bytes_;
};

namespace SecureValueDetail {
// The protection password of every holder (the "protection_password" setting).
const std::string& Password();
std::vector<std::uint8_t> Protect(const std::string& text);
std::string Unprotect(const std::vector<std::uint8_t>& bytes);
std::string ToText(int value);
std::string ToText(float value);
inline const std::string& ToText(const std::string& value) {
    return value;
}
void FromText(const std::string& text, int& out);
void FromText(const std::string& text, float& out);
inline void FromText(const std::string& text, std::string& out) {
    out = text;
}
}  // namespace SecureValueDetail

template <class T>
T SecureValue<T>::Value() const {
    T out{};
    SecureValueDetail::FromText(SecureValueDetail::Unprotect(bytes_), out);
    return out;
}

template <class T>
void SecureValue<T>::SetValue(const T& value) {
    bytes_ = SecureValueDetail::Protect(std::string(SecureValueDetail::ToText(value)));
}

template <class T>
std::string SecureValue<T>::ToString() const {
    return SecureValueDetail::Unprotect(bytes_);
}
