/*
 * Checks which URLs HttpClient accepts and how its Post behaves against real servers running
 * inside the test process on 127.0.0.1. Each server binds a free port first and then serves on a
 * thread of its own, so a test can build the URL straight away; stop() followed by join() ends
 * that thread. The TLS tests share LocalTlsServer, whose generated certificate the client learns
 * of only through the request's caFile. The last test also hooks the server's SSL_CTX to read what
 * the client offered in its handshake.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <openssl/ssl.h>
#include <openssl/tls1.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "TestKeys.h"
#include "platform/http/HttpClient.h"

using platform::http::HttpClient;

// Plain http is for loopback development servers only; everything else must be https.
TEST(HttpClient, AcceptsHttpsAndLoopbackHttpOnly) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://saves.example.com/", true},
        {"https://203.0.113.5:8443/", true},
        {"http://127.0.0.1:8080/", true},
        {"http://127.1.2.3/", true},
        {"http://localhost:9000", true},
        {"http://[::1]:8080/", true},
        {"HTTP://LOCALHOST/", true},
        {"http://saves.example.com/", false},
        {"http://127.0.0.1.evil.example/", false},
        {"http://user@evil.example/", false},
        {"http://127.0.0.1@evil.example/", false},
        {"http://10.0.0.1/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"127.0.0.1:8080", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // CheckUrl returns an optional that is empty when the URL is allowed, hence the negation.
        EXPECT_EQ(!HttpClient::CheckUrl(c.url).has_value(), c.allowed) << c.url;
    }
}

TEST(HttpClient, RefusedUrlFailsWithoutConnecting) {
    platform::http::HttpRequest request;
    request.url = "http://saves.example.com/";
    auto response = HttpClient::Post(request);
    EXPECT_FALSE(response.ok);
    // Status 0 means that no HTTP answer was received at all; the reason is then in error.
    EXPECT_EQ(response.status, 0);
    EXPECT_NE(response.error.find("loopback"), std::string::npos);
}

namespace {

// An HTTPS server on 127.0.0.1 with a certificate no system store knows.
class LocalTlsServer {
public:
    // The order matters: SSLServer loads both PEM files in its constructor, so they must be
    // complete on disk by then. Each ofstream is a temporary, which flushes and closes at the end
    // of its own statement. The port is bound before the thread starts, so port_ is set by the
    // time anyone calls Url().
    explicit LocalTlsServer(const std::filesystem::path& folder) {
        auto cert = testkeys::MakeLoopbackCertificate();
        std::filesystem::create_directories(folder);
        certFile_ = folder / "cert.pem";
        std::ofstream(certFile_) << cert.certPem;
        std::ofstream(folder / "key.pem") << cert.keyPem;
        server_ =
            std::make_unique<httplib::SSLServer>(certFile_.c_str(), (folder / "key.pem").c_str());
        server_->Post("/", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("got " + req.body, "text/plain");
        });
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
    }
    // stop() makes listen_after_bind return, which lets join() finish. Destroying a std::thread
    // that is still joinable would terminate the process.
    ~LocalTlsServer() {
        server_->stop();
        thread_.join();
    }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
    const std::filesystem::path& CertFile() const { return certFile_; }
    SSL_CTX* Context() const { return server_->ssl_context(); }

private:
    std::filesystem::path certFile_;
    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace

// TLS peers are always verified: an unknown certificate fails, the CA-file setting admits it.
TEST(HttpClient, VerifiesTlsPeersAndTrustsTheCaFileSetting) {
    LocalTlsServer server(std::filesystem::path(CC_BINARY_DIR) / "test-http-tls");
    platform::http::HttpRequest request;
    request.url = server.Url();
    request.body = "hello";
    // No caFile is set yet, so the handshake has nothing to vouch for the self-signed certificate
    // and the exchange ends without a status.
    auto refused = HttpClient::Post(request);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.status, 0);

    request.caFile = server.CertFile();
    auto accepted = HttpClient::Post(request);
    EXPECT_TRUE(accepted.ok) << accepted.error;
    EXPECT_EQ(accepted.status, 200);
    EXPECT_EQ(accepted.body, "got hello");

    // The certificate names 127.0.0.1, not localhost: the host name is checked too.
    request.url = "https://localhost:" + server.Url().substr(server.Url().rfind(':') + 1);
    // The text after the last colon, for example "41234/", is reused, so server, port and caFile
    // stay the same and only the host name differs from the accepted request.
    EXPECT_FALSE(HttpClient::Post(request).ok);
}

TEST(HttpClient, AnOversizedAnswerFailsTheExchange) {
    httplib::Server server;
    server.Post("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(5000, 'x'), "text/plain");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    platform::http::HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(port) + "/";
    // The answer is 5000 bytes long: a limit of 4096 refuses it and a limit of exactly 5000 lets
    // it through, so the limit is inclusive.
    request.maxResponseBytes = 4096;
    auto refused = HttpClient::Post(request);
    request.maxResponseBytes = 5000;
    auto fits = HttpClient::Post(request);
    server.stop();
    thread.join();
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("larger than 4096"), std::string::npos) << refused.error;
    EXPECT_TRUE(fits.ok) << fits.error;
    EXPECT_EQ(fits.body.size(), 5000u);
}

namespace {

// The groups a client's hello offers, in its order: its supported groups and the groups it
// sends key shares for (TLS 1.3 sends a share for its first choice only).
struct OfferedGroups {
    std::mutex mutex;
    std::vector<uint16_t> supported;
    std::vector<uint16_t> keyShares;
};

// Reads a TLS list: a big-endian 16-bit byte length, then the entries. Supported groups are bare
// 16-bit ids, so 00 04 00 1d 00 17 gives 0x001d and 0x0017. A key share is an id, a 16-bit length
// and that many key bytes: after 00 24 00 1d 00 20 the index moves from 2 by 4 + 32 to 38, the end
// of the list.
std::vector<uint16_t> ReadU16List(const unsigned char* data, size_t size, bool keyShares) {
    std::vector<uint16_t> out;
    if (size < 2) return out;
    // The stated length is capped by the bytes really present, so a wrong length cannot lead the
    // loop past the buffer.
    size_t end = std::min(size, size_t(2) + ((size_t(data[0]) << 8) | data[1]));
    for (size_t i = 2; i + 2 <= end;) {
        out.push_back(uint16_t((data[i] << 8) | data[i + 1]));
        if (!keyShares) {
            i += 2;
        } else if (i + 4 <= end) {
            i += 4 + ((size_t(data[i + 2]) << 8) | data[i + 3]);  // the share itself
        } else {
            // No room is left for a share length: the id just read is kept and the list ends here.
            break;
        }
    }
    return out;
}

// Runs on the server's side of the handshake while the test thread waits in Post, hence the mutex.
// The data pointers belong to ssl, so the ids are copied out before returning. An absent extension
// leaves its list empty, and the success result lets the handshake go on.
int RecordOfferedGroups(SSL* ssl, int*, void* arg) {
    auto* offered = static_cast<OfferedGroups*>(arg);
    const unsigned char* data = nullptr;
    size_t size = 0;
    std::lock_guard<std::mutex> lock(offered->mutex);
    if (SSL_client_hello_get0_ext(ssl, TLSEXT_TYPE_supported_groups, &data, &size) == 1) {
        offered->supported = ReadU16List(data, size, false);
    }
    if (SSL_client_hello_get0_ext(ssl, TLSEXT_TYPE_key_share, &data, &size) == 1) {
        offered->keyShares = ReadU16List(data, size, true);
    }
    return SSL_CLIENT_HELLO_SUCCESS;
}

}  // namespace

// A phone pays several times the CPU for a P-384 exchange: the game's client leads with X25519
// whatever this machine's OpenSSL policy puts first (CI runs this test under a policy that
// puts P-256 first as well).
TEST(HttpClient, OffersX25519FirstWhateverTheSystemPolicy) {
    constexpr uint16_t kX25519 = 0x001d;
    LocalTlsServer server(std::filesystem::path(CC_BINARY_DIR) / "test-http-groups");
    OfferedGroups offered;
    // The hook must be in place before Post, since the hello arrives at the very start of the
    // handshake.
    SSL_CTX_set_client_hello_cb(server.Context(), &RecordOfferedGroups, &offered);
    platform::http::HttpRequest request;
    request.url = server.Url();
    request.caFile = server.CertFile();
    auto response = HttpClient::Post(request);
    ASSERT_TRUE(response.ok) << response.error;
    std::lock_guard<std::mutex> lock(offered.mutex);
    // front() on an empty vector is undefined, so both lists are asserted to be filled before
    // their first entry is read.
    ASSERT_FALSE(offered.supported.empty());
    EXPECT_EQ(offered.supported.front(), kX25519);
    ASSERT_FALSE(offered.keyShares.empty());
    EXPECT_EQ(offered.keyShares.front(), kX25519);
}
