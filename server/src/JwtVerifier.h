#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codec/Base64.h"

namespace server {

// Checks the identity tokens the game-services platform issues: compact JWTs signed with
// RS256 for the audience "comboclimb-save". Only RS256 is accepted; the header cannot pick
// another algorithm (that is how "none" and HMAC-with-the-public-key forgeries work).
class JwtVerifier {
public:
    static constexpr std::string_view kAudience = "comboclimb-save";

    struct Outcome {
        bool ok = false;
        std::string subject;  // the account id, when ok
        std::string error;    // why not, when not ok (never contains the token)
    };

    JwtVerifier();
    ~JwtVerifier();
    JwtVerifier(JwtVerifier&&) noexcept;
    JwtVerifier& operator=(JwtVerifier&&) noexcept;

    // Adds a PEM RSA public key (SubjectPublicKeyInfo or PKCS#1). Throws std::runtime_error
    // when the text holds no RSA key of at least 2048 bits.
    void AddPublicKeyPem(const std::string& pem);
    void AddPublicKeyFile(const std::string& path);
    size_t KeyCount() const;

    // Thread-safe. A token that verified once is remembered (by its exact text) with its
    // subject and validity window, so a client's later requests skip the RSA check; the
    // window is still checked on every use.
    Outcome Verify(std::string_view token, int64_t nowSeconds) const;

private:
    Outcome VerifyFully(std::string_view token, int64_t nowSeconds, double& notBefore,
                        double& expires) const;

    struct Keys;
    struct Cache;
    std::unique_ptr<Keys> keys_;
    std::unique_ptr<Cache> cache_;
};

// base64url without padding (RFC 7515 section 2); strict on the way in. The game's token
// issuer uses the same pair.
using platform::codec::Base64UrlDecode;
using platform::codec::Base64UrlEncode;

}  // namespace server
