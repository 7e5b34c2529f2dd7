/*
 * Wraps OpenSSL's hashing, key derivation, AES-256-CBC and random bytes behind byte containers.
 * Both cipher directions go through RunCipher, which checks the sizes before OpenSSL sees a
 * pointer. Key derivation and the ciphers report failure as no value, while Sha256 and RandomBytes
 * throw, so their callers have no failed result to test for.
 */
#include "platform/crypto/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace platform::crypto {

namespace {

// Lets RunCipher return early at any step without leaking the context.
struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

std::optional<Bytes> RunCipher(bool encrypt, std::span<const std::uint8_t> input,
                               std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                               Padding padding) {
    // OpenSSL takes the key and the IV as bare pointers without lengths, so a short one would be
    // read past its end: AES-256 needs 32 bytes, and CBC an IV of one 16-byte block.
    if (key.size() != 32 || iv.size() != 16) return std::nullopt;
    if (!encrypt && (input.empty() || input.size() % 16 != 0)) return std::nullopt;
    // Without padding nothing fills up the last block, so the plain bytes must already come in
    // whole blocks.
    if (encrypt && padding == Padding::None && input.size() % 16 != 0) return std::nullopt;
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(),
                          encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    EVP_CIPHER_CTX_set_padding(ctx.get(), padding == Padding::Pkcs7 ? 1 : 0);
    // PKCS#7 adds 1 to 16 bytes, a full block when the input already fits: 32 plain bytes become
    // 48. The extra 16 leave room for that.
    Bytes out(input.size() + 16);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1) {
        return std::nullopt;
    }
    int tail = 0;
    // Writes what the update held back, right behind the bytes already there. When decrypting with
    // padding, a wrong key or damaged data usually fails here, but the padding can also fit by
    // chance, so a value does not prove that the key was right.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

}  // namespace

Bytes Sha256(std::span<const std::uint8_t> data) {
    Bytes digest(32);
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) {
        // Only an allocation failure inside OpenSSL gets here.
        throw std::bad_alloc();
    }
    return digest;
}

// The same password, salt, iteration count and length give the same bytes again, so all four must
// be kept unchanged to reach a key a second time.
std::optional<Bytes> Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt,
                                    int iterations, std::size_t length) {
    if (iterations < 1 || length == 0) return std::nullopt;
    Bytes out(length);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha1(),
                          static_cast<int>(length), out.data()) != 1) {
        return std::nullopt;
    }
    return out;
}

std::optional<Bytes> Aes256CbcEncrypt(std::span<const std::uint8_t> plain,
                                      std::span<const std::uint8_t> key,
                                      std::span<const std::uint8_t> iv, Padding padding) {
    return RunCipher(true, plain, key, iv, padding);
}

std::optional<Bytes> Aes256CbcDecrypt(std::span<const std::uint8_t> cipher,
                                      std::span<const std::uint8_t> key,
                                      std::span<const std::uint8_t> iv, Padding padding) {
    return RunCipher(false, cipher, key, iv, padding);
}

Bytes RandomBytes(std::size_t count) {
    Bytes out(count);
    // Throws instead of returning the zero-filled buffer, which a caller could take for random
    // data. A count of zero gives an empty result without asking OpenSSL.
    if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1) {
        throw std::runtime_error("the system random source failed");
    }
    return out;
}

}  // namespace platform::crypto
