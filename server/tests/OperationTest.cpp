// How the program is run: its refusals, plain HTTP on loopback, its request log.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "ServerHarness.h"

namespace server::test {
namespace {

// Runs the server from outside and judges it by exit codes, printed text, HTTP answers and log
// lines. The first test starts commands that must refuse their settings and end by themselves. The
// others start a ServerProcess on a new SQLite path in a temporary directory, send it requests
// with tokens signed by a generated RSA key, and expect Terminate to return 0. Where the log is
// the evidence, it is read after shutdown or polled until the awaited line appears.
TEST(Operation, RefusesUnsafeOrIncompleteSettings) {
    TempDir dir;
    RsaKey key;
    std::string pub = dir.File("token.pub");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a command reads it.
    std::ofstream(pub) << key.PublicPem();
    std::string storage = "sqlite://" + dir.File("s.db");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* message;
    };
    // Each case spoils one setting and keeps the others valid, so the refusal can only be about
    // that setting. NoTokenKey, for example, still has a loopback address and an absolute storage
    // path.
    const Case cases[] = {
        {"PlainHttpOnAllAddresses",
         {"serve", "--listen", "0.0.0.0:0", "--storage", storage, "--token-public-key", pub,
          "--plain-http"},
         "loopback"},
        {"NoTokenKey",
         {"serve", "--listen", "127.0.0.1:0", "--storage", storage, "--plain-http"},
         "--token-public-key"},
        {"NoCertificate",
         {"serve", "--listen", "127.0.0.1:0", "--storage", storage, "--token-public-key", pub},
         "--tls-cert"},
        {"RelativeSqlitePath",
         {"serve", "--listen", "127.0.0.1:0", "--storage", "sqlite://save.db", "--token-public-key",
          pub, "--plain-http"},
         "absolute"},
        {"TokenKeyIsNotAKey",
         {"serve", "--listen", "127.0.0.1:0", "--storage", storage, "--token-public-key",
          dir.File("s.db"), "--plain-http"},
         "token public key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandResult r = RunServerCommand(c.args);
        EXPECT_NE(r.exitCode, 0);
        // Only a fragment is matched: the message must name the setting at fault, but its wording
        // may change.
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

TEST(Operation, PlainHttpOnLoopbackAndARequestLogWithoutSecrets) {
    TempDir dir;
    RsaKey key;
    ServerProcess server(dir, key, {"sqlite://" + dir.File("s.db"), "", true});
    server.Start();
    std::string token = TokenFor(key, "p1");
    std::string data = RecordWithCoins(3);
    EXPECT_EQ(server.Post(SaveBody("p1", data), token).status, 200);
    EXPECT_EQ(server.Post(LoadBody("p1"), token).status, 200);
    EXPECT_EQ(server.Post(LoadBody("p1")).status, 401);
    // Stopping first means the log no longer grows while it is checked below.
    EXPECT_EQ(server.Terminate(), 0);

    std::string log = server.Log();
    // The text after a JWT's last dot is its signature. Without it the rest of a logged token
    // could not be replayed.
    EXPECT_EQ(log.find(token.substr(token.rfind('.') + 1)), std::string::npos);
    EXPECT_EQ(log.find(data), std::string::npos);
    std::istringstream lines(log);
    int requests = 0;
    for (std::string line; std::getline(lines, line);) {
        // With exceptions off, a line that is not JSON gives a discarded value, which fails the
        // is_object check and prints the line.
        auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        // Lines with an "event" report on the server itself, not on a request, so they carry other
        // fields and are not counted.
        if (j.contains("event")) continue;
        ++requests;
        for (const char* field : {"time", "request_id", "service", "status", "latency_ms"}) {
            EXPECT_TRUE(j.contains(field)) << line;
        }
    }
    // One save, one load and the load refused with 401: refused requests are logged too.
    EXPECT_EQ(requests, 3);
}

// The platform rotates its signing keys: the operator replaces the key file and sends SIGHUP,
// and tokens of the new key are taken without a restart, those of the old one no longer.
TEST(Operation, SighupReadsTheTokenKeysAgain) {
    TempDir dir;
    RsaKey oldKey, newKey;
    ServerProcess server(dir, oldKey, {"sqlite://" + dir.File("s.db"), "", true});
    server.Start();
    // Polls up to 500 times with 10 ms pauses, about five seconds, because a signal is handled
    // some time after it is sent.
    auto waitForLog = [&](const std::string& text, int count) {
        for (int i = 0; i < 500; ++i) {
            std::string log = server.Log();
            int seen = 0;
            for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
                ++seen;
            if (seen >= count) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    const std::string body = LoadBody("p1");
    // Shows that the old key works, and lets the server see this account's old token before the
    // keys change.
    ASSERT_EQ(server.Post(body, TokenFor(oldKey, "p1")).status, 200);
    EXPECT_EQ(server.Post(body, TokenFor(newKey, "p1")).status, 401);

    // A file that holds no key is refused and the old keys stay.
    std::ofstream(server.TokenPublicKeyFile(), std::ios::trunc) << "not a key";
    server.Signal(SIGHUP);
    ASSERT_TRUE(waitForLog("token_keys_reload_failed", 1)) << server.Log();
    EXPECT_EQ(server.Post(body, TokenFor(oldKey, "p1")).status, 200);

    std::ofstream(server.TokenPublicKeyFile(), std::ios::trunc) << newKey.PublicPem();
    server.Signal(SIGHUP);
    ASSERT_TRUE(waitForLog("token_keys_reloaded", 1)) << server.Log();
    EXPECT_EQ(server.Post(body, TokenFor(newKey, "p1")).status, 200);
    // Even a token the server had already accepted (and remembered) is checked again.
    EXPECT_EQ(server.Post(body, TokenFor(oldKey, "p1")).status, 401);
    EXPECT_EQ(server.Terminate(), 0);
}

TEST(Operation, TheTokenAudienceIsASetting) {
    TempDir dir;
    RsaKey key;
    ServerProcess server(
        dir, key,
        {"sqlite://" + dir.File("s.db"), "token_audience = \"1234-app.example\"\n", true});
    server.Start();
    // The audience is passed as JSON because a JWT's "aud" may be a single string or an array of
    // strings.
    auto tokenFor = [&](const nlohmann::json& audience) {
        return MakeJwt(key, {{"alg", "RS256"}, {"typ", "JWT"}},
                       {{"sub", "p1"}, {"aud", audience}, {"exp", NowSeconds() + 600}});
    };
    const std::string body = LoadBody("p1");
    EXPECT_EQ(server.Post(body, tokenFor("1234-app.example")).status, 200);
    // One matching entry in the array is enough, whatever else it lists.
    EXPECT_EQ(server.Post(body, tokenFor(nlohmann::json::array({"x", "1234-app.example"}))).status,
              200);
    Reply refused = server.Post(body, tokenFor("comboclimb-save"));
    EXPECT_EQ(refused.status, 401);
    // A 401 could also come from a bad signature or expiry; the text proves that the audience was
    // the reason.
    EXPECT_NE(refused.body.find("audience"), std::string::npos) << refused.body;
    EXPECT_EQ(server.Terminate(), 0);
}

}  // namespace
}  // namespace server::test
