// The save server's identity tokens. The first byte picks what the rest is:
//   '0'  a token as it comes in the Authorization header;
//   '1'  a header and a claims text, cut at "\n--\n", that the fuzz key signs, so the claim
//        checks behind the signature are reached too;
//   '2'  a PEM public key as the operator's settings name it.
#include <stdexcept>

#include "ServerKit.h"

namespace {

void CheckOutcome(const server::JwtVerifier::Outcome& o, std::string_view token) {
    if (o.ok) {
        CC_FUZZ_CHECK(!o.subject.empty() && o.error.empty());
    } else {
        CC_FUZZ_CHECK(o.subject.empty() && !o.error.empty());
        // Messages go to logs and answers; the token is never in them (a short input may be
        // a piece of a fixed message).
        if (token.size() >= 48) CC_FUZZ_CHECK(o.error.find(token) == std::string::npos);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string_view rest = fuzz::Text(data + 1, size - 1);
    const server::JwtVerifier& verifier = fuzz::Verifier();
    switch (data[0]) {
        case '0': {
            auto o = verifier.Verify(rest, fuzz::kNow);
            CheckOutcome(o, rest);
            CC_FUZZ_CHECK(!o.ok);  // nobody but the fuzz key signs, and it signed nothing here
            if (auto decoded = server::Base64UrlDecode(rest)) {
                CC_FUZZ_CHECK(server::Base64UrlEncode(*decoded) == rest);
            }
            break;
        }
        case '1': {
            auto parts = fuzz::Sections(rest, 2);
            std::string token = fuzz::Key().Sign(parts[0], parts[1]);
            auto first = verifier.Verify(token, fuzz::kNow);
            CheckOutcome(first, token);
            // The second use comes from the cache and must agree.
            auto second = verifier.Verify(token, fuzz::kNow);
            CC_FUZZ_CHECK(second.ok == first.ok && second.subject == first.subject);
            // One character of the signature changed: never accepted.
            std::string forged = token;
            forged.back() = forged.back() == 'A' ? 'B' : 'A';
            CC_FUZZ_CHECK(!verifier.Verify(forged, fuzz::kNow).ok);
            break;
        }
        case '2': {
            server::JwtVerifier v;
            try {
                v.AddPublicKeyPem(std::string(rest));
                CC_FUZZ_CHECK(v.KeyCount() == 1);
            } catch (const std::runtime_error&) {
                CC_FUZZ_CHECK(v.KeyCount() == 0);
            }
            break;
        }
        default:
            break;
    }
    return 0;
}
