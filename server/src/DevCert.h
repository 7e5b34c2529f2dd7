#pragma once
#include <string>

namespace server {

// Writes DIR/ca.crt, DIR/server.crt and DIR/server.key: a local CA and a certificate it
// signed for localhost and 127.0.0.1 (ECDSA P-256 keys), for development only. The CA's key is not
// kept, so the CA can sign nothing else. Throws std::runtime_error.
void WriteDevCertificates(const std::string& dir);

}  // namespace server
