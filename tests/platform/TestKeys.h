#pragma once
#include <string>

namespace testkeys {

struct KeyPair {
    std::string privatePem;
    std::string publicPem;
};

// A fresh RSA key pair made with OpenSSL for this test run (no key file is committed).
KeyPair MakeRsa(int bits = 2048);

}  // namespace testkeys
