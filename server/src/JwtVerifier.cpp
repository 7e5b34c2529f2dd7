/*
 * Checks RS256-signed compact JWTs against a set of RSA public keys and hands back the token's
 * subject or the reason for refusal. A token is first looked up among those already accepted; on a
 * miss it goes through the full check of format, signature and claims, and only a success is
 * remembered. Remembered tokens still have their time window checked on each lookup. The key set
 * is never changed in place: adding or replacing keys builds a new set and swaps it in. At least
 * one key must be added before a token can pass.
 */
#include "JwtVerifier.h"

#include <openssl/decoder.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <array>
#include <atomic>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "platform/codec/Base64.h"

namespace server {

// Drops one reference; the key itself goes away with its last holder, which is what lets Share()
// hand out several owners.
void JwtVerifier::PkeyFree::operator()(EVP_PKEY* k) const {
    EVP_PKEY_free(k);
}

namespace {
using Pkey = std::unique_ptr<EVP_PKEY, JwtVerifier::PkeyFree>;

// Tokens are short; anything longer is not one of ours and is not worth decoding.
constexpr size_t kMaxTokenBytes = 8192;
}  // namespace

struct JwtVerifier::Keys {
    std::vector<Pkey> list;
};

// Verifications read the current set while a reload swaps in a new one.
struct JwtVerifier::KeyRing {
    // Starts with an empty set rather than null, so a loaded pointer can be used unchecked. A
    // reader's shared_ptr keeps its set alive after a swap.
    std::atomic<std::shared_ptr<const Keys>> current{std::make_shared<const Keys>()};
};

namespace {

JwtVerifier::Outcome Failed(std::string why) {
    return JwtVerifier::Outcome{false, {}, std::move(why)};
}

// Accepts only a PEM public key of type RSA with at least 2048 bits, and throws otherwise; the
// caller owns the result.
Pkey DecodeRsaPublicKey(const std::string& pem) {
    EVP_PKEY* raw = nullptr;
    OSSL_DECODER_CTX* dctx = OSSL_DECODER_CTX_new_for_pkey(&raw, "PEM", nullptr, "RSA",
                                                           EVP_PKEY_PUBLIC_KEY, nullptr, nullptr);
    if (!dctx) throw std::runtime_error("OpenSSL has no RSA key decoder");
    auto* data = reinterpret_cast<const unsigned char*>(pem.data());
    size_t len = pem.size();
    // The decoder advances data and len as it reads, so both are local copies and the string stays
    // untouched.
    int ok = OSSL_DECODER_from_data(dctx, &data, &len);
    OSSL_DECODER_CTX_free(dctx);
    // Ownership is taken before the checks below, so a throw from them still frees the key.
    Pkey key(raw);
    if (!ok || !key) throw std::runtime_error("not a PEM RSA public key");
    if (EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) {
        throw std::runtime_error("token key is not an RSA key");
    }
    if (EVP_PKEY_get_bits(key.get()) < 2048) {
        throw std::runtime_error("token key is shorter than 2048 bits");
    }
    return key;
}

Pkey ReadRsaPublicKeyFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read token public key " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    // The decoder's errors don't know the file, so the path is put in front of them.
    try {
        return DecodeRsaPublicKey(ss.str());
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

// Makes a second owner of the same key: the reference is added first, because each Pkey gives one
// back when destroyed.
Pkey Share(const Pkey& key) {
    EVP_PKEY_up_ref(key.get());
    return Pkey(key.get());
}

}  // namespace

struct JwtVerifier::Cache {
    struct Entry {
        std::string subject;
        double notBefore;
        double expires;
    };
    // Looked up by the token's view, without copying it. Hashed by its last characters only
    // (the signature's, as good as random), not all of its several hundred: only tokens whose
    // signature was checked are ever stored, so nobody can fill a bucket on purpose.
    struct Hash {
        using is_transparent = void;
        // A 300-character token is hashed from offset 276, one of 24 or fewer whole. Tokens with
        // equal endings only share a bucket: equal_to still compares the full text.
        size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s.substr(s.size() > 24 ? s.size() - 24 : 0));
        }
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries;
    };
    static constexpr size_t kShards = 16;
    static constexpr size_t kMaxPerShard = 1024;  // bounds memory: 16k tokens at most
    std::array<Shard, kShards> shards;
    // Bits 7 to 10 of the hash choose the shard: a hash of 1152 gives 1152 >> 7 = 9, so shard 9.
    // The same token maps to the same shard each time, so one lock is enough for a lookup.
    Shard& For(std::string_view token) { return shards[(Hash{}(token) >> 7) % kShards]; }
};

JwtVerifier::JwtVerifier(std::string audience)
    : audience_(std::move(audience)),
      keys_(std::make_unique<KeyRing>()),
      cache_(std::make_unique<Cache>()) {}
JwtVerifier::~JwtVerifier() = default;
// A moved-from verifier has given up its key ring and cache, so it may only be destroyed or
// assigned to.
JwtVerifier::JwtVerifier(JwtVerifier&&) noexcept = default;
JwtVerifier& JwtVerifier::operator=(JwtVerifier&&) noexcept = default;

// Copies the current set, sharing its keys, and publishes the longer copy, as running
// verifications may be walking the old list. Remembered tokens can stay: one more key makes none
// of them invalid.
void JwtVerifier::AddPublicKey(Pkey key) {
    auto now = keys_->current.load();
    auto next = std::make_shared<Keys>();
    for (const auto& k : now->list) next->list.push_back(Share(k));
    next->list.push_back(std::move(key));
    keys_->current.store(std::move(next));
}

void JwtVerifier::AddPublicKeyPem(const std::string& pem) {
    AddPublicKey(DecodeRsaPublicKey(pem));
}

void JwtVerifier::AddPublicKeyFile(const std::string& path) {
    AddPublicKey(ReadRsaPublicKeyFile(path));
}

// All files are read before the swap, so an unreadable file, a bad key or an empty list throws and
// leaves the old keys in use.
void JwtVerifier::ReplaceKeyFiles(const std::vector<std::string>& paths) {
    auto next = std::make_shared<Keys>();
    for (const auto& path : paths) next->list.push_back(ReadRsaPublicKeyFile(path));
    if (next->list.empty()) throw std::runtime_error("no token public keys");
    keys_->current.store(std::move(next));
    // A remembered token may have been signed by a key that is gone now.
    for (auto& shard : cache_->shards) {
        std::lock_guard lock(shard.mutex);
        shard.entries.clear();
    }
}

size_t JwtVerifier::KeyCount() const {
    return keys_->current.load()->list.size();
}

JwtVerifier::Outcome JwtVerifier::Verify(std::string_view token, int64_t now) const {
    Cache::Shard& shard = cache_->For(token);
    {
        std::lock_guard lock(shard.mutex);
        auto it = shard.entries.find(token);
        if (it != shard.entries.end()) {
            const auto& e = it->second;
            if (e.expires <= static_cast<double>(now)) {
                // An expired entry won't become valid again, so its slot is freed. One that is not
                // yet valid, possible when `now` is earlier than at storing, is kept.
                shard.entries.erase(it);
                return Outcome{false, {}, "token has expired"};
            }
            if (e.notBefore > static_cast<double>(now)) {
                return Outcome{false, {}, "token is not yet valid"};
            }
            return Outcome{true, e.subject, {}};
        }
    }
    double notBefore = 0, expires = 0;
    // Runs without the shard's lock, so a slow signature check doesn't hold up other tokens of the
    // shard.
    Outcome o = VerifyFully(token, now, notBefore, expires);
    if (o.ok) {
        std::lock_guard lock(shard.mutex);
        // A full shard is emptied rather than searched for a victim; the dropped tokens merely
        // cost a full check at their next use. If two threads checked the same token at once, the
        // second emplace changes nothing.
        if (shard.entries.size() >= Cache::kMaxPerShard) shard.entries.clear();
        shard.entries.emplace(std::string(token), Cache::Entry{o.subject, notBefore, expires});
    }
    return o;
}

// Writes notBefore and expires for the cache; they count only when the outcome is ok. Without an
// nbf claim notBefore keeps the caller's value, 0.
JwtVerifier::Outcome JwtVerifier::VerifyFully(std::string_view token, int64_t now,
                                              double& notBefore, double& expires) const {
    auto fail = Failed;
    if (token.empty()) return fail("missing token");
    if (token.size() > kMaxTokenBytes) return fail("token too long");

    auto dot1 = token.find('.');
    // With no first dot, dot2 becomes npos too, so one test covers both. "a.b.c" gives dots at 1
    // and 3; a third dot is refused.
    auto dot2 = dot1 == std::string_view::npos ? dot1 : token.find('.', dot1 + 1);
    if (dot2 == std::string_view::npos || token.find('.', dot2 + 1) != std::string_view::npos) {
        return fail("token is not a compact JWT");
    }
    std::string_view headerPart = token.substr(0, dot1);
    std::string_view payloadPart = token.substr(dot1 + 1, dot2 - dot1 - 1);
    std::string_view signaturePart = token.substr(dot2 + 1);

    auto headerText = Base64UrlDecode(headerPart);
    auto payloadText = Base64UrlDecode(payloadPart);
    auto signatureBytes = Base64UrlDecode(signaturePart);
    if (!headerText || !payloadText || !signatureBytes) return fail("token is not base64url");
    const std::string& signature = *signatureBytes;
    // With exceptions off, malformed JSON yields a discarded value, which is_object() turns down.
    auto header = nlohmann::json::parse(*headerText, nullptr, false);
    if (!header.is_object()) return fail("token header is not a JSON object");
    auto alg = header.find("alg");
    // The algorithm is fixed here, not chosen by the token, so a header naming "none" or an HMAC
    // is refused before any key is used.
    if (alg == header.end() || !alg->is_string() || *alg != "RS256") {
        return fail("token algorithm is not RS256");
    }
    if (auto typ = header.find("typ");
        typ != header.end() && (!typ->is_string() || *typ != "JWT")) {
        return fail("token type is not JWT");
    }
    // "crit" lists extensions a verifier must understand, and none are implemented here.
    if (header.contains("crit")) return fail("token has critical header extensions");

    // The signature is checked before any claim is trusted.
    std::string_view signingInput = token.substr(0, dot2);
    bool verified = false;
    auto keys = keys_->current.load();
    // The header's key id isn't consulted: each key is tried until one fits, so old and new keys
    // can overlap during a rotation.
    for (const auto& key : keys->list) {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        if (!ctx) break;
        // Only 1 means a match; errors can be negative, so a plain truth test would accept them.
        if (EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
            EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.data()),
                             signature.size(),
                             reinterpret_cast<const unsigned char*>(signingInput.data()),
                             signingInput.size()) == 1) {
            verified = true;
        }
        EVP_MD_CTX_free(ctx);
        if (verified) break;
    }
    if (!verified) return fail("token signature does not verify");

    auto claims = nlohmann::json::parse(*payloadText, nullptr, false);
    if (!claims.is_object()) return fail("token claims are not a JSON object");
    auto aud = claims.find("aud");
    // "aud" may be one string or an array; one exact match is enough, and array elements that
    // aren't strings are passed over.
    bool audienceOk = false;
    if (aud != claims.end()) {
        if (aud->is_string()) {
            audienceOk = *aud == audience_;
        } else if (aud->is_array()) {
            for (const auto& a : *aud) audienceOk = audienceOk || (a.is_string() && a == audience_);
        }
    }
    if (!audienceOk) return fail("token audience is not " + audience_);
    auto exp = claims.find("exp");
    if (exp == claims.end() || !exp->is_number()) return fail("token has no expiry");
    expires = exp->get<double>();
    // The expiry second itself is already too late: exp 1000 passes at 999 and fails at 1000. nbf
    // 1000 is met at 1000. The cache lookup in Verify() uses the same limits, and the two must
    // stay in step.
    if (expires <= static_cast<double>(now)) return fail("token has expired");
    if (auto nbf = claims.find("nbf"); nbf != claims.end()) {
        if (!nbf->is_number() || nbf->get<double>() > static_cast<double>(now)) {
            return fail("token is not yet valid");
        }
        notBefore = nbf->get<double>();
    }
    auto sub = claims.find("sub");
    if (sub == claims.end() || !sub->is_string() || sub->get<std::string>().empty()) {
        return fail("token has no subject");
    }
    return Outcome{true, sub->get<std::string>(), {}};
}

}  // namespace server
