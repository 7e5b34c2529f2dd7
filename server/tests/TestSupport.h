#pragma once
// Keys and tokens for the tests: an RSA key pair made here and JWTs signed with it.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace server::test {

class RsaKey {
public:
    RsaKey();  // a fresh 2048-bit key
    ~RsaKey();
    RsaKey(const RsaKey&) = delete;
    RsaKey& operator=(const RsaKey&) = delete;

    std::string PublicPem() const;
    // The private key as PEM (PKCS#8): for a client that issues its own tokens, like the
    // game's local game services.
    std::string PrivatePem() const;
    std::string SignRs256(const std::string& input) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

int64_t NowSeconds();

// A compact JWT with the given header and claims, signed RS256 with `key`.
std::string MakeJwt(const RsaKey& key, const nlohmann::json& header, const nlohmann::json& claims);
// The token the game-services platform would issue for `account`, valid for an hour.
std::string TokenFor(const RsaKey& key, const std::string& account, int64_t expiresIn = 3600);

// The record text packed the game's way.
std::string Packed(const std::string& json);
// A record whose coin count tells records apart.
std::string RecordWithCoins(int coins);

}  // namespace server::test
