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

namespace testkeys {

// A self-signed certificate for the loopback address (subjectAltName IP:127.0.0.1), valid
// for a day, with its private key: a local HTTPS server for tests.
struct Certificate {
    std::string certPem;
    std::string keyPem;
};
Certificate MakeLoopbackCertificate();

}  // namespace testkeys
