/*
 * Makes the keys, signed tokens and sample records the tests send. An RsaKey is generated anew for
 * each object; its public half goes to the server as PEM, and MakeJwt signs with the private half,
 * so a server accepts only tokens from the key it was started with.
 */
#include "TestSupport.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <chrono>
#include <stdexcept>

#include "JwtVerifier.h"
#include "PackedRecord.h"

namespace server::test {

struct RsaKey::Impl {
    EVP_PKEY* key = nullptr;
    // EVP_PKEY_free accepts null, so a failed key generation cleans up as well.
    ~Impl() { EVP_PKEY_free(key); }
};

RsaKey::RsaKey() : impl_(std::make_unique<Impl>()) {
    impl_->key = EVP_RSA_gen(2048);
    if (!impl_->key) throw std::runtime_error("RSA key generation failed");
}
// Defined here because unique_ptr needs the complete Impl to delete it.
RsaKey::~RsaKey() = default;

std::string RsaKey::PublicPem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, impl_->key);
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    // data points into memory the BIO owns, so it is copied before BIO_free.
    std::string pem(data, static_cast<size_t>(n));
    BIO_free(bio);
    return pem;
}

std::string RsaKey::PrivatePem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, impl_->key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<size_t>(n));
    BIO_free(bio);
    return pem;
}

std::string RsaKey::SignRs256(const std::string& input) const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    size_t len = 0;
    EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, impl_->key);
    // The first call, without a buffer, only asks for the largest size (256 bytes for a 2048-bit
    // key); the second signs and sets len to the length used.
    EVP_DigestSign(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(input.data()),
                   input.size());
    std::string sig(len, '\0');
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &len,
                   reinterpret_cast<const unsigned char*>(input.data()), input.size());
    EVP_MD_CTX_free(ctx);
    sig.resize(len);
    return sig;
}

int64_t NowSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string MakeJwt(const RsaKey& key, const nlohmann::json& header, const nlohmann::json& claims) {
    std::string input = Base64UrlEncode(header.dump()) + "." + Base64UrlEncode(claims.dump());
    // The signature covers the exact encoded text, so input is reused and not encoded again.
    return input + "." + Base64UrlEncode(key.SignRs256(input));
}

// A negative expiresIn gives a token that has already expired.
std::string TokenFor(const RsaKey& key, const std::string& account, int64_t expiresIn) {
    int64_t now = NowSeconds();
    return MakeJwt(
        key, {{"alg", "RS256"}, {"typ", "JWT"}},
        {{"sub", account}, {"aud", "comboclimb-save"}, {"iat", now}, {"exp", now + expiresIn}});
}

std::string Packed(const std::string& json) {
    return PackRecordJson(json);
}

// Only the coins vary, so a test can tell by the number which save it got back.
std::string RecordWithCoins(int coins) {
    return Packed(
        "{\"_best_score\":\"12.5\",\"_has_character_bit_array\":\"11000000000000000000000000\","
        "\"_coin\":\"" +
        std::to_string(coins) +
        "\",\"_achievement_bit_array\":\"10\",\"_housing_level\":\"2\",\"_vibe_length\":\"0\"}");
}

}  // namespace server::test
