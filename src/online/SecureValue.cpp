/*
 * Turns a held number or string into text, enciphers it, and reverses both steps on each read. The
 * password is fetched anew in each direction, so bytes written under one setting are read under
 * whichever is current.
 */
#include "online/SecureValue.h"

#include "engine/Log.h"
#include "online/EncryptUtil.h"
#include "online/ValueText.h"
#include "platform/OnlineSettings.h"

namespace SecureValueDetail {

const std::string& Password() {
    return platform::OnlineSettings::Current().protectionPassword;
}

std::vector<std::uint8_t> Protect(const std::string& text) {
    return EncryptUtil::Encrypt(text, Password());
}

std::string Unprotect(const std::vector<std::uint8_t>& bytes) {
    auto text = EncryptUtil::Decrypt(bytes, Password());
    if (!text) {
        engine::LogError(
            "SecureValue: the protected value does not decipher with the current "
            "protection password");
        return {};
    }
    return *text;
}

std::string ToText(int value) {
    return ValueText::FormatInt(value);
}
std::string ToText(float value) {
    return ValueText::FormatFloat(value);
}

void FromText(const std::string& text, int& out) {
    // A failed decipher arrives as empty text, which does not parse, and so reads as 0.
    out = ValueText::ParseInt(text).value_or(0);
}
void FromText(const std::string& text, float& out) {
    out = ValueText::ParseFloat(text).value_or(0.0f);
}

}  // namespace SecureValueDetail
