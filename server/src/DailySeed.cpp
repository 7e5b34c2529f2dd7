/*
 * Makes 53-bit seeds from two sources: an HMAC of the day under a secret for the daily one, random
 * bytes from OpenSSL for the others. Both pass through FirstBytes, so they share one range.
 */
#include "DailySeed.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace server {
namespace {

constexpr uint64_t kSeedMask = (uint64_t{1} << 53) - 1;

// Reads eight bytes, highest first whatever the machine's byte order, then drops the top 11 bits;
// p must point to at least eight.
uint64_t FirstBytes(const unsigned char* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
    return v & kSeedMask;
}

}  // namespace

uint64_t DailySeed(std::string_view secret, std::string_view day) {
    // Part of the hashed input: changing this prefix or the form of day changes the daily seeds.
    std::string message = "comboclimb daily ";
    message += day;
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &len) ||
        len < 8) {
        throw std::runtime_error("HMAC-SHA256 failed");
    }
    return FirstBytes(mac);
}

std::string ReadDailySecret(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read board.daily_secret_file " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string secret = ss.str();
    while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
    // Counted after the line end is cut: 15 characters and a newline are refused.
    if (secret.size() < 16) {
        throw std::runtime_error("board.daily_secret_file " + path +
                                 " must hold at least 16 bytes of secret");
    }
    return secret;
}

uint64_t RandomSeed() {
    unsigned char bytes[8];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("RAND_bytes failed");
    return FirstBytes(bytes);
}

}  // namespace server
