// The server under sustained load and hostile clients: a bounded write-ahead log, fair
// connection limits, timeouts for silent and slow clients, a log reader that stops reading,
// cheap TLS handshakes.
#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <thread>

#include "ServerFixture.h"

namespace server::test {
namespace {

using Clock = std::chrono::steady_clock;

int64_t FileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

// A record of about 4 KB packed that does not compress away, so saves fill pages quickly.
std::string BulkyRecord(int n) {
    unsigned char bytes[3000];
    RAND_bytes(bytes, sizeof bytes);
    std::string hex;
    char two[3];
    for (unsigned char b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    return Packed(R"({"_coin":")" + std::to_string(n) + R"(","_note":")" + hex + "\"}");
}

// A plain TCP socket from `source` (any 127.x address) to the server, sending nothing.
int ConnectFrom(const char* source, int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
        close(fd);
        return -1;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// True when the server has closed (or reset) the socket.
bool ClosedByServer(int fd) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return false;
    char c;
    return recv(fd, &c, 1, MSG_DONTWAIT) <= 0;
}

TEST(Hardening, WriteAheadLogStaysBoundedUnderASaveStormAndIsTruncatedWhenIdle) {
    TempDir dir;
    RsaKey key;
    constexpr int64_t kLimit = 256 * 1024;
    std::string config =
        std::string(kTestLimits) + "wal_checkpoint_bytes = " + std::to_string(kLimit) + "\n";
    ServerProcess server(dir, key, {"sqlite://" + dir.File("save.db"), config, true});
    server.Start();
    const std::string wal = dir.File("save.db-wal");

    std::atomic<bool> storm{true};
    std::atomic<int> saved{0}, failed{0};
    std::atomic<int64_t> largest{0};
    std::thread sampler([&] {
        while (storm) {
            largest = std::max<int64_t>(largest, FileSize(wal));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    std::vector<std::thread> clients;
    const auto end = Clock::now() + std::chrono::seconds(3);
    for (int c = 0; c < 8; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", server.Port());
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            // Loaders too, so that readers hold snapshots while the log is checkpointed.
            for (int i = 0; i < 3000 && Clock::now() < end; ++i) {
                std::string account = "storm-" + std::to_string(c * 100 + i % 50);
                httplib::Headers h{{"Authorization", "Bearer " + TokenFor(key, account)}};
                std::string body =
                    c % 4 == 3 ? LoadBody(account) : SaveBody(account, BulkyRecord(i));
                auto r = client.Post("/", h, body, "application/json");
                if (r && r->status == 200) {
                    ++saved;
                } else {
                    ++failed;
                }
            }
        });
    }
    for (auto& t : clients) t.join();
    storm = false;
    sampler.join();
    EXPECT_EQ(failed, 0);
    EXPECT_GT(saved, 200);
    // Past the limit by at most what the commit groups of one checkpoint's wait add.
    EXPECT_LT(largest, 8 * kLimit) << "largest -wal file: " << largest << " bytes";

    // Idle: the log is given back.
    auto deadline = Clock::now() + std::chrono::seconds(4);
    while (FileSize(wal) > 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(FileSize(wal), 0);
    EXPECT_EQ(server.Terminate(), 0) << server.Log();
}

TEST(Hardening, OneAddressHoldingManySocketsLeavesRoomForOthers) {
    TempDir dir;
    RsaKey key;
    // 40 slots: 10 per address by default; 127.0.0.3 is a trusted proxy.
    std::string config = std::string(kTestLimits) +
                         "max_connections = 40\n"
                         "read_timeout_seconds = 10\n";
    config = "trusted_proxies = [\"127.0.0.3\"]\n" + config;
    ServerProcess server(dir, key, {"sqlite://" + dir.File("save.db"), config, false});
    server.Start();

    // The hostile client: more sockets than the server has slots, none saying anything, each
    // reopened as soon as the server closes it.
    std::vector<int> hostile;
    for (int i = 0; i < 50; ++i) hostile.push_back(ConnectFrom("127.0.0.2", server.Port()));
    std::atomic<bool> attacking{true};
    std::thread attacker([&] {
        while (attacking) {
            for (int& fd : hostile) {
                if (fd < 0 || ClosedByServer(fd)) {
                    if (fd >= 0) close(fd);
                    fd = ConnectFrom("127.0.0.2", server.Port());
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });

    // A second client opens fresh HTTPS connections meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    constexpr int kFresh = 40;
    int served = 0;
    for (int i = 0; i < kFresh; ++i) {
        auto client = server.Client();
        client->set_keep_alive(false);
        client->set_connection_timeout(2, 0);
        client->set_read_timeout(2, 0);
        if (server.Get(*client, "/healthz").status == 200) ++served;
    }
    EXPECT_GE(served, kFresh * 95 / 100);

    // The hostile address holds exactly its share; the trusted proxy may hold more.
    attacking = false;
    attacker.join();
    int held = 0;
    for (int fd : hostile) held += fd >= 0 && !ClosedByServer(fd);
    EXPECT_EQ(held, 10);
    std::vector<int> proxied;
    for (int i = 0; i < 20; ++i) proxied.push_back(ConnectFrom("127.0.0.3", server.Port()));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int proxyHeld = 0;
    for (int fd : proxied) proxyHeld += fd >= 0 && !ClosedByServer(fd);
    EXPECT_EQ(proxyHeld, 20);
    for (int fd : hostile) close(fd);
    for (int fd : proxied) close(fd);
    EXPECT_EQ(server.Terminate(), 0) << server.Log();
}

// One whole answer (its head and Content-Length bytes of body) from a plain socket, waiting
// at most two seconds; "" when the server closed the connection or nothing came.
std::string ReadAnswer(int fd) {
    std::string in;
    auto deadline = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < deadline) {
        auto end = in.find("\r\n\r\n");
        if (end != std::string::npos) {
            auto at = in.find("Content-Length: ");
            size_t length = at == std::string::npos ? 0 : std::stoul(in.substr(at + 16));
            if (in.size() >= end + 4 + length) return in;
        }
        pollfd p{fd, POLLIN, 100};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[4096];
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return "";
        in.append(buf, static_cast<size_t>(n));
    }
    return "";
}

bool SendText(int fd, std::string_view text) {
    return send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

TEST(Hardening, SilentSlowAndIdleConnectionsAreClosedWhenTheirTimeRunsOut) {
    TempDir dir;
    RsaKey key;
    std::string config = std::string(kTestLimits) +
                         "read_timeout_seconds = 1\n"
                         "keep_alive_seconds = 1\n";
    ServerProcess server(dir, key, {"sqlite://" + dir.File("save.db"), config, true});
    server.Start();
    const std::string ask = "GET /healthz HTTP/1.1\r\nHost: localhost\r\n\r\n";

    int silent = ConnectFrom("127.0.0.1", server.Port());   // never says anything
    int trickle = ConnectFrom("127.0.0.1", server.Port());  // a byte of its request now and then
    int idle = ConnectFrom("127.0.0.1", server.Port());     // one request, then nothing
    int busy = ConnectFrom("127.0.0.1", server.Port());     // a request every 250 ms
    ASSERT_TRUE(silent >= 0 && trickle >= 0 && idle >= 0 && busy >= 0);
    ASSERT_TRUE(SendText(idle, ask));
    EXPECT_EQ(ReadAnswer(idle).rfind("HTTP/1.1 200", 0), 0u);

    // Well past both timeouts: the connection that keeps asking is answered every time,
    // while the others are closed, the trickling one although bytes keep arriving.
    const std::string slow =
        "POST / HTTP/1.1\r\nHost: localhost\r\nX-Padding: " + std::string(100, 'a') + "\r\n\r\n";
    int answered = 0, asked = 0;
    auto start = Clock::now();
    for (size_t i = 0; Clock::now() - start < std::chrono::milliseconds(3500); ++i) {
        SendText(trickle, slow.substr(i % slow.size(), 1));
        ++asked;
        if (SendText(busy, ask) && ReadAnswer(busy).rfind("HTTP/1.1 200", 0) == 0) ++answered;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    EXPECT_EQ(answered, asked);
    EXPECT_FALSE(ClosedByServer(busy));
    EXPECT_TRUE(ClosedByServer(silent));
    EXPECT_TRUE(ClosedByServer(trickle));
    EXPECT_TRUE(ClosedByServer(idle));
    for (int fd : {silent, trickle, idle, busy}) close(fd);
    EXPECT_EQ(server.Terminate(), 0) << server.Log();
}

// Everything readable from the FIFO now, without waiting for more.
std::string ReadAvailable(int fd) {
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

TEST(Hardening, AStalledLogReaderStopsNeitherRequestsNorShutdown) {
    TempDir dir;
    RsaKey key;
    std::string fifo = dir.File("stdout.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // open, but nobody reads
    ASSERT_GE(reader, 0);
    std::string config = std::string(kTestLimits) +
                         "log_queue_lines = 100\n"
                         "stop_grace_seconds = 3\n";
    ServerProcess::Options options{"sqlite://" + dir.File("save.db"), config, true};
    options.stdoutPath = fifo;
    ServerProcess server(dir, key, options);
    server.Start();

    // Far more log lines than the pipe (64 KiB) and the queue hold.
    auto flood = [&] {
        httplib::Client client("127.0.0.1", server.Port());
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        client.set_read_timeout(2, 0);
        for (int i = 0; i < 1500; ++i) {
            auto r = client.Post("/", R"({"service":"nldate","param":"now"})", "application/json");
            if (!r || r->status != 200) return i;
        }
        return 1500;
    };
    ASSERT_EQ(flood(), 1500) << "requests stalled behind the log";
    httplib::Client probe("127.0.0.1", server.Port());
    probe.set_read_timeout(2, 0);
    auto health = probe.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);

    // The reader comes back: it learns how many lines it missed.
    std::string seen;
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (seen.find("log_lines_dropped") == std::string::npos && Clock::now() < deadline) {
        seen += ReadAvailable(reader);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    auto at = seen.find("{\"event\":\"log_lines_dropped\"");
    ASSERT_NE(at, std::string::npos);
    auto report = nlohmann::json::parse(seen.substr(at, seen.find('\n', at) - at), nullptr, false);
    EXPECT_GT(report.value("count", 0), 0);

    // Stalled again, SIGTERM still ends it well within its grace period.
    ASSERT_EQ(flood(), 1500);
    auto asked = Clock::now();
    EXPECT_EQ(server.TerminateWithin(3.5), 0);
    EXPECT_LT(Clock::now() - asked, std::chrono::seconds(3));
    close(reader);
}

// What a phone's TLS client offers: X25519 first.
constexpr const char* kPhoneGroups = "X25519:P-256:P-384";

// One TLS 1.2 or 1.3 connection with OpenSSL directly, to see what was negotiated.
struct Handshake {
    bool ok = false;
    bool resumed = false;
    std::string group;
    int keyType = 0;                 // of the server's certificate
    SSL_SESSION* session = nullptr;  // for the next connection; the caller frees it
};

// A client of one TLS version that trusts `ca` and offers `groups` in that order (so what it
// offers never comes from this machine's OpenSSL policy; TLS 1.3 clients send a key share for
// the first only).
struct ClientContext {
    ClientContext(const std::string& ca, int version, const char* groups = kPhoneGroups)
        : ctx(SSL_CTX_new(TLS_client_method())) {
        SSL_CTX_set_min_proto_version(ctx, version);
        SSL_CTX_set_max_proto_version(ctx, version);
        if (SSL_CTX_set1_groups_list(ctx, groups) != 1) ADD_FAILURE() << "groups " << groups;
        SSL_CTX_load_verify_locations(ctx, ca.c_str(), nullptr);
        SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    }
    ~ClientContext() { SSL_CTX_free(ctx); }
    SSL_CTX* ctx;
};

Handshake Connect(int port, const ClientContext& client, SSL_SESSION* resume) {
    Handshake h;
    SSL_CTX* ctx = client.ctx;
    int fd = ConnectFrom("127.0.0.1", port);
    SSL* ssl = SSL_new(ctx);
    SSL_set_fd(ssl, fd);
    SSL_set_tlsext_host_name(ssl, "localhost");
    if (resume) SSL_set_session(ssl, resume);
    if (fd >= 0 && SSL_connect(ssl) == 1) {
        h.resumed = SSL_session_reused(ssl) == 1;
        int nid = SSL_get_negotiated_group(ssl);
        h.group = nid ? OBJ_nid2sn(nid & ~TLSEXT_nid_unknown) : "";
        if (X509* cert = SSL_get1_peer_certificate(ssl)) {
            h.keyType = EVP_PKEY_get_base_id(X509_get0_pubkey(cert));
            X509_free(cert);
        }
        // One exchange, so that TLS 1.3's session ticket (sent after the handshake) arrives.
        const std::string request =
            "GET /healthz HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n";
        SSL_write(ssl, request.data(), static_cast<int>(request.size()));
        char buf[4096];
        std::string answer;
        for (int n; (n = SSL_read(ssl, buf, sizeof buf)) > 0;) answer.append(buf, size_t(n));
        h.ok = answer.rfind("HTTP/1.1 200", 0) == 0;
        h.session = SSL_get1_session(ssl);
        SSL_shutdown(ssl);  // a session ended without it may not be resumed
    }
    SSL_free(ssl);
    if (fd >= 0) close(fd);
    return h;
}

TEST(Hardening, TlsHandshakesAreCheapAndReturningClientsResume) {
    TempDir dir;
    RsaKey key;
    ServerProcess server(dir, key, {"sqlite://" + dir.File("save.db"), kTestLimits, false});
    server.Start();
    // A client that offers X25519 first gets it; one that leads with a costlier curve (what some
    // systems' policies do) still connects and resumes, on a group it offered. Every list has
    // P-256: a TLS 1.2 client's groups also name the curves it takes certificates on.
    struct Case {
        const char* groups;
        const char* tls13;  // the group negotiated, or "" where any offered group will do
        const char* tls12;
    };
    const Case cases[] = {
        {kPhoneGroups, "X25519", "X25519"},    {"P-384:P-256:X25519", "", "X25519"},
        {"P-256:P-384:X25519", "", "X25519"},  {"P-384:P-256", "", "prime256v1"},
        {"P-256", "prime256v1", "prime256v1"},
    };
    const std::set<std::string> offered = {"X25519", "prime256v1", "secp384r1"};
    for (const Case& c : cases) {
        for (int version : {TLS1_3_VERSION, TLS1_2_VERSION}) {
            const bool v13 = version == TLS1_3_VERSION;
            SCOPED_TRACE(std::string(v13 ? "TLS 1.3, " : "TLS 1.2, ") + c.groups);
            ClientContext client(server.CaFile(), version, c.groups);
            Handshake first = Connect(server.Port(), client, nullptr);
            ASSERT_TRUE(first.ok);
            EXPECT_EQ(first.keyType, EVP_PKEY_EC);  // dev-cert's key is ECDSA P-256
            const std::string expected = v13 ? c.tls13 : c.tls12;
            if (expected.empty()) {
                EXPECT_TRUE(offered.count(first.group)) << first.group;
            } else {
                EXPECT_EQ(first.group, expected);
            }
            EXPECT_FALSE(first.resumed);
            Handshake again = Connect(server.Port(), client, first.session);
            EXPECT_TRUE(again.ok);
            EXPECT_TRUE(again.resumed);
            SSL_SESSION_free(first.session);
            SSL_SESSION_free(again.session);
        }
    }
    EXPECT_EQ(server.Terminate(), 0);

    // An operator's RSA certificate keeps working.
    auto made =
        RunProgram({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj",
                    "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1",
                    "-days", "2", "-keyout", dir.File("rsa.key"), "-out", dir.File("rsa.crt")});
    ASSERT_EQ(made.exitCode, 0) << made.out;
    ServerProcess::Options rsa{"sqlite://" + dir.File("save.db"), kTestLimits, false};
    rsa.tlsCert = dir.File("rsa.crt");
    rsa.tlsKey = dir.File("rsa.key");
    rsa.caFile = dir.File("rsa.crt");
    TempDir rsaDir;
    ServerProcess rsaServer(rsaDir, key, rsa);
    rsaServer.Start();
    for (int version : {TLS1_3_VERSION, TLS1_2_VERSION}) {
        ClientContext client(rsaServer.CaFile(), version);
        Handshake h = Connect(rsaServer.Port(), client, nullptr);
        EXPECT_TRUE(h.ok);
        EXPECT_EQ(h.keyType, EVP_PKEY_RSA);
        SSL_SESSION_free(h.session);
    }
    EXPECT_EQ(rsaServer.Get("/healthz").status, 200);
    EXPECT_EQ(rsaServer.Terminate(), 0);
}

}  // namespace
}  // namespace server::test
