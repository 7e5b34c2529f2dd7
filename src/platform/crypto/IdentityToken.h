#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/codec/Base64.h"

namespace platform::crypto {

// Issues the signed identity token of a game-services account: a compact JWT (RFC 7519) with
// the header {"alg":"RS256","typ":"JWT"} and the claims sub, aud, iat and exp, signed with
// RSA-SHA256 (RFC 7515 JWS, base64url without padding). The save server holds the public key.
class IdentityToken {
public:
    static constexpr std::string_view kAudience = "comboclimb-save";

    // A PEM RSA private key (PKCS#8 or PKCS#1) of at least 2048 bits; no value otherwise.
    // The reason goes to *error (it never contains key material).
    static std::optional<IdentityToken> FromPrivateKeyPem(std::string_view pem,
                                                          std::string* error = nullptr);
    static std::optional<IdentityToken> FromPrivateKeyFile(const std::filesystem::path& file,
                                                           std::string* error = nullptr);

    // The token for `subject`, valid from issuedAt for lifetimeSeconds (Unix seconds).
    std::string Issue(std::string_view subject, std::int64_t issuedAt,
                      std::int64_t lifetimeSeconds) const;

    struct Claims {
        std::string subject;
        std::string audience;
        std::int64_t issuedAt = 0;
        std::int64_t expiresAt = 0;
    };
    // Checks a token against a PEM public key: RS256 header, a good signature, the audience and
    // an expiry after `now`. Used by tests and tools; the save server has its own verifier.
    static std::optional<Claims> Verify(std::string_view token, std::string_view publicKeyPem,
                                        std::int64_t now);

private:
    struct Key;
    explicit IdentityToken(std::shared_ptr<Key> key) : key_(std::move(key)) {}
    std::shared_ptr<Key> key_;
};

// base64url without padding (RFC 4648 section 5, RFC 7515 section 2), shared with the server.
using codec::Base64UrlDecode;
using codec::Base64UrlEncode;

}  // namespace platform::crypto
