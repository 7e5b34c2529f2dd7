#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codec/Base64.h"

struct evp_pkey_st;

namespace server {

// Checks the identity tokens the game-services platform issues: compact JWTs signed with
// RS256 for one audience (by default "comboclimb-save"; a real platform's is the app's client
// id). Only RS256 is accepted; the header cannot pick another algorithm (that is how "none"
// and HMAC-with-the-public-key forgeries work).
class JwtVerifier {
public:
    static constexpr std::string_view kDefaultAudience = "comboclimb-save";

    struct Outcome {
        bool ok = false;
        std::string subject;  // the account id, when ok
        std::string error;    // why not, when not ok (never contains the token)
    };

    explicit JwtVerifier(std::string audience = std::string(kDefaultAudience));
    ~JwtVerifier();
    JwtVerifier(JwtVerifier&&) noexcept;
    JwtVerifier& operator=(JwtVerifier&&) noexcept;

    // Adds a PEM RSA public key (SubjectPublicKeyInfo or PKCS#1). Throws std::runtime_error
    // when the text holds no RSA key of at least 2048 bits. For setting up, before Verify runs.
    void AddPublicKeyPem(const std::string& pem);
    void AddPublicKeyFile(const std::string& path);
    // Reads every file again and, only when all of them hold a usable key, puts the new set
    // in place of the old one (the platform rotates its keys). Safe while Verify runs; tokens
    // remembered under the old keys are checked again. Throws, keeping the old keys.
    void ReplaceKeyFiles(const std::vector<std::string>& paths);
    size_t KeyCount() const;
    const std::string& Audience() const { return audience_; }

    // Thread-safe. A token that verified once is remembered (by its exact text) with its
    // subject and validity window, so a client's later requests skip the RSA check; the
    // window is still checked on every use.
    Outcome Verify(std::string_view token, int64_t nowSeconds) const;

    // Frees an OpenSSL key (keeps <openssl/evp.h> out of this header).
    struct PkeyFree {
        void operator()(evp_pkey_st* k) const;
    };

private:
    void AddPublicKey(std::unique_ptr<evp_pkey_st, PkeyFree> key);
    Outcome VerifyFully(std::string_view token, int64_t nowSeconds, double& notBefore,
                        double& expires) const;

    struct Keys;
    struct KeyRing;
    struct Cache;
    std::string audience_;
    std::unique_ptr<KeyRing> keys_;
    std::unique_ptr<Cache> cache_;
};

// base64url without padding (RFC 7515 section 2); strict on the way in. The game's token
// issuer uses the same pair.
using platform::codec::Base64UrlDecode;
using platform::codec::Base64UrlEncode;

}  // namespace server
