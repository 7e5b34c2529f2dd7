/*
 * Builds and checks compact RS256 tokens with OpenSSL. A PEM private key is read, tested for type
 * and size, and held through a shared pointer, so copies of an IdentityToken use one key. Issue
 * signs the encoded header and payload joined by a dot and appends the encoded signature. Verify
 * needs no object: it splits the token, checks header, signature and claims in that order, and
 * gives no value at the first failure. Both directions share one key reader and one strength test.
 */
#include "platform/crypto/IdentityToken.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/codec/Base64.h"

namespace platform::crypto {

namespace {

// These exact bytes are encoded and signed. Verify parses the header instead of comparing text, so
// another key order or spacing still passes.
constexpr std::string_view kHeader = R"({"alg":"RS256","typ":"JWT"})";

struct PkeyDeleter {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct BioDeleter {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct MdCtxDeleter {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyDeleter>;

// The memory BIO reads the caller's text in place, so pem has to stay alive until the key is
// parsed. The explicit length means that pem needs no terminating zero.
Pkey ReadKey(std::string_view pem, bool isPrivate) {
    std::unique_ptr<BIO, BioDeleter> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) return nullptr;
    // An empty pass phrase callback: a key file that asks for one is refused, not prompted for.
    pem_password_cb* noPrompt = [](char*, int, int, void*) { return 0; };
    EVP_PKEY* key = isPrivate ? PEM_read_bio_PrivateKey(bio.get(), nullptr, noPrompt, nullptr)
                              : PEM_read_bio_PUBKEY(bio.get(), nullptr, noPrompt, nullptr);
    return Pkey(key);
}

// Accepts null, so Verify can pass on the result of a failed read without a check of its own. An
// elliptic curve key or a 1024-bit RSA key is refused.
bool IsStrongRsa(EVP_PKEY* key) {
    return key && EVP_PKEY_base_id(key) == EVP_PKEY_RSA && EVP_PKEY_bits(key) >= 2048;
}

}  // namespace

// Defined here so that the header needs no OpenSSL types.
struct IdentityToken::Key {
    Pkey pkey;
};

std::optional<IdentityToken> IdentityToken::FromPrivateKeyPem(std::string_view pem,
                                                              std::string* error) {
    Pkey key = ReadKey(pem, true);
    if (!key) {
        if (error) *error = "the text holds no readable PEM private key";
        return std::nullopt;
    }
    if (!IsStrongRsa(key.get())) {
        if (error) *error = "the identity key must be an RSA key of at least 2048 bits";
        return std::nullopt;
    }
    return IdentityToken(std::make_shared<Key>(Key{std::move(key)}));
}

std::optional<IdentityToken> IdentityToken::FromPrivateKeyFile(const std::filesystem::path& file,
                                                               std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read the identity key file " + file.string();
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file leaves text empty, and it is then refused as unreadable PEM.
    text << in.rdbuf();
    std::string reason;
    auto token = FromPrivateKeyPem(text.str(), &reason);
    // The reason is collected locally so the file name can be added. On success *error is left
    // untouched.
    if (!token && error) *error = reason + " (" + file.string() + ")";
    return token;
}

std::string IdentityToken::Issue(std::string_view subject, std::int64_t issuedAt,
                                 std::int64_t lifetimeSeconds) const {
    // The ordered variant writes the claims in the order they are added; plain json would sort
    // them by name.
    nlohmann::ordered_json claims;
    claims["sub"] = std::string(subject);
    claims["aud"] = kAudience;
    claims["iat"] = issuedAt;
    // Issued at 1000 for 3600 seconds, the token expires at 4600: Verify still accepts it at 4599
    // and refuses it at 4600.
    claims["exp"] = issuedAt + lifetimeSeconds;
    // Invalid UTF-8 in an account id is replaced rather than thrown on.
    std::string payload = claims.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string signingInput = Base64UrlEncode(kHeader) + "." + Base64UrlEncode(payload);

    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    size_t size = 0;
    // With a null output buffer EVP_DigestSign only reports the largest signature size, 256 bytes
    // for a 2048-bit key. Any failure gives an empty string, which callers must treat as no token.
    if (!ctx ||
        EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key_->pkey.get()) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &size, nullptr, 0) != 1) {
        return {};
    }
    std::string signature(size, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(signingInput.data()),
                       signingInput.size()) != 1) {
        return {};
    }
    // The second call stores the length really written in size, so the buffer is cut to it.
    signature.resize(size);
    return signingInput + "." + Base64UrlEncode(signature);
}

std::optional<IdentityToken::Claims> IdentityToken::Verify(std::string_view token,
                                                           std::string_view publicKeyPem,
                                                           std::int64_t now) {
    size_t first = token.find('.');
    size_t second = first == std::string_view::npos ? first : token.find('.', first + 1);
    // Exactly two dots are allowed. For "a.b.c" first is 1 and second is 3, so the payload is the
    // one character at index 2.
    if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    auto header = Base64UrlDecode(token.substr(0, first));
    auto payload = Base64UrlDecode(token.substr(first + 1, second - first - 1));
    auto signature = Base64UrlDecode(token.substr(second + 1));
    if (!header || !payload || !signature) return std::nullopt;

    // With exceptions turned off, malformed JSON gives a discarded value, which is not an object.
    auto headerJson = nlohmann::json::parse(*header, nullptr, false);
    if (!headerJson.is_object() || headerJson.value("alg", "") != "RS256") return std::nullopt;

    Pkey key = ReadKey(publicKeyPem, false);
    if (!IsStrongRsa(key.get())) return std::nullopt;
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    // The signature covers the encoded text as received, up to the second dot. Encoding the
    // decoded parts again might not give the same bytes.
    std::string_view signingInput = token.substr(0, second);
    // Only 1 means a match; 0 is a wrong signature and a negative value an error.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1 ||
        EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature->data()),
                         signature->size(),
                         reinterpret_cast<const unsigned char*>(signingInput.data()),
                         signingInput.size()) != 1) {
        return std::nullopt;
    }

    // The claims are parsed only once the signature has matched.
    auto claims = nlohmann::json::parse(*payload, nullptr, false);
    if (!claims.is_object()) return std::nullopt;
    auto sub = claims.find("sub");
    auto aud = claims.find("aud");
    auto iat = claims.find("iat");
    auto exp = claims.find("exp");
    // The types are checked first because get would throw on a wrong one. A fractional time such
    // as 1.5 is refused too.
    if (sub == claims.end() || !sub->is_string() || aud == claims.end() || !aud->is_string() ||
        iat == claims.end() || !iat->is_number_integer() || exp == claims.end() ||
        !exp->is_number_integer()) {
        return std::nullopt;
    }
    Claims out{sub->get<std::string>(), aud->get<std::string>(), iat->get<std::int64_t>(),
               exp->get<std::int64_t>()};
    if (out.audience != kAudience || out.expiresAt <= now) return std::nullopt;
    return out;
}

}  // namespace platform::crypto
