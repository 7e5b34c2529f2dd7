/*
 * Generates an RSA key on first use, signs tokens with it, and offers a verifier that holds its
 * public half. Key() and Verifier() each build one object per process, and the first call to
 * Verifier() pulls in Key(), so callers need no set-up order. The token's expiry is counted from
 * kNow, so the verifier must be given that same time. MemoryStorage keeps the latest record of
 * each account and a log, and loses both when it is destroyed.
 */
#pragma once
// What the save server's fuzz targets share: a token key of their own, tokens signed with it,
// and a storage that keeps everything in memory.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "FuzzSupport.h"
#include "JwtVerifier.h"
#include "Storage.h"

namespace fuzz {

// A fixed "now" for the services: fuzz runs do not depend on the clock.
inline constexpr int64_t kNow = 1798000000;  // 2026-12-23

class TokenKey {
public:
    // The key is new in each process, so a token written into a fuzz input by one run does not
    // verify in the next.
    TokenKey() : key_(EVP_RSA_gen(2048)) { CC_FUZZ_CHECK(key_ != nullptr); }
    ~TokenKey() { EVP_PKEY_free(key_); }
    // key_ is freed by the destructor; a copy would hold the same pointer and free it a second
    // time.
    TokenKey(const TokenKey&) = delete;
    TokenKey& operator=(const TokenKey&) = delete;

    std::string PublicPem() const {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, key_);
        char* p = nullptr;
        long n = BIO_get_mem_data(bio, &p);
        // p points into memory the BIO owns, so the text is copied out before BIO_free.
        std::string pem(p, static_cast<size_t>(n));
        BIO_free(bio);
        return pem;
    }

    // header.claims.signature with the two texts as given (they need not be JSON).
    std::string Sign(std::string_view header, std::string_view claims) const {
        // The signature covers the two encoded parts and the dot between them, not the raw texts.
        std::string input = server::Base64UrlEncode(header) + "." + server::Base64UrlEncode(claims);
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        size_t len = 0;
        std::string sig;
        // The call with a null buffer only asks for the largest signature size, 256 bytes for a
        // 2048-bit key. If either step fails, sig stays empty and the token ends in a dot.
        if (EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, key_) == 1 &&
            EVP_DigestSign(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(input.data()),
                           input.size()) == 1) {
            sig.resize(len);
            EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &len,
                           reinterpret_cast<const unsigned char*>(input.data()), input.size());
            // The signing call sets len to the bytes it wrote, which may be fewer than the size
            // first reported.
            sig.resize(len);
        }
        EVP_MD_CTX_free(ctx);
        return input + "." + server::Base64UrlEncode(sig);
    }

    // The account goes into the JSON text as it is, so it must hold nothing that needs escaping.
    std::string TokenFor(const std::string& account) const {
        return Sign(R"({"alg":"RS256","typ":"JWT"})", R"({"aud":"comboclimb-save","sub":")" +
                                                          account + R"(","exp":)" +
                                                          std::to_string(kNow + 3600) + "}");
    }

private:
    EVP_PKEY* key_;
};

// The process's key and a verifier that trusts it.
inline const TokenKey& Key() {
    static TokenKey key;
    return key;
}
inline const server::JwtVerifier& Verifier() {
    static server::JwtVerifier verifier = [] {
        server::JwtVerifier v;
        v.AddPublicKeyPem(Key().PublicPem());
        return v;
    }();
    return verifier;
}

class MemoryStorage : public server::Storage {
public:
    std::optional<server::StoredRecord> Load(const std::string& account) override {
        std::lock_guard lock(mutex_);
        auto it = records_.find(account);
        if (it == records_.end()) return std::nullopt;
        return it->second;
    }
    int64_t Save(const std::string& account, const std::string& data, int64_t now) override {
        std::lock_guard lock(mutex_);
        auto& r = records_[account];
        // The right side is built from the old record before it is replaced, so a record at seq 4
        // becomes seq 5.
        r = server::StoredRecord{r.seq + 1, now, data};
        return r.seq;
    }
    std::vector<server::StoredRecord> History(const std::string& account) override {
        // Takes no lock here: Load locks mutex_, which is not recursive. The result has at most
        // one entry, since Save overwrites.
        auto r = Load(account);
        return r ? std::vector<server::StoredRecord>{*r} : std::vector<server::StoredRecord>{};
    }
    bool Delete(const std::string& account) override {
        std::lock_guard lock(mutex_);
        return records_.erase(account) > 0;
    }
    void AppendLog(const server::LogEntry& entry, int64_t) override {
        std::lock_guard lock(mutex_);
        log_.push_back(entry);
    }
    // The argument is ignored: the whole log comes back, oldest entry first.
    std::vector<server::LogEntry> ListLog(int64_t) override {
        std::lock_guard lock(mutex_);
        return log_;
    }
    bool Healthy() override { return true; }
    bool ReadsAreLocal() const override { return true; }

private:
    // Guards both records_ and log_.
    std::mutex mutex_;
    std::map<std::string, server::StoredRecord> records_;
    std::vector<server::LogEntry> log_;
};

}  // namespace fuzz
