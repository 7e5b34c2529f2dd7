/*
 * Checks the rules an HTTP client keeps before and during a POST: which URLs it takes, which TLS
 * peers it accepts and how large an answer may be. The URL tests need no network. The others start
 * a real server on a free loopback port, run its accept loop on a second thread and post to it
 * from the test thread. Failures come back in the response as ok = false with an error text, and
 * status 0 when no HTTP answer was obtained.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <thread>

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
        // CheckUrl returns a value when it refuses the URL, so an empty result means allowed.
        EXPECT_EQ(!HttpClient::CheckUrl(c.url).has_value(), c.allowed) << c.url;
    }
}

TEST(HttpClient, RefusedUrlFailsWithoutConnecting) {
    platform::http::HttpRequest request;
    request.url = "http://saves.example.com/";
    auto response = HttpClient::Post(request);
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.status, 0);
    EXPECT_NE(response.error.find("loopback"), std::string::npos);
}

namespace {

// An HTTPS server on 127.0.0.1 with a certificate no system store knows.
class LocalTlsServer {
public:
    // Both PEM files must be complete before SSLServer is built from their paths; each temporary
    // ofstream closes, and so flushes, at the end of its statement. Binding happens here rather
    // than on the thread, so port_ is set before Url() can be called.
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
    // that is still joinable would end the process.
    ~LocalTlsServer() {
        server_->stop();
        thread_.join();
    }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
    const std::filesystem::path& CertFile() const { return certFile_; }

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
    auto refused = HttpClient::Post(request);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.status, 0);

    // The certificate is self-signed and marked as a CA, so the same file can act as its own trust
    // root.
    request.caFile = server.CertFile();
    auto accepted = HttpClient::Post(request);
    EXPECT_TRUE(accepted.ok) << accepted.error;
    EXPECT_EQ(accepted.status, 200);
    EXPECT_EQ(accepted.body, "got hello");

    // The certificate names 127.0.0.1, not localhost: the host name is checked too.
    request.url = "https://localhost:" + server.Url().substr(server.Url().rfind(':') + 1);
    // Only the host name changes: the text after the last ':' is the port and slash, and caFile is
    // still set.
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
    // The limit is inclusive: 5000 bytes fail against 4096 and pass against exactly 5000.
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
