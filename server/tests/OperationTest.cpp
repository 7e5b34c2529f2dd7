// How the program is run: its refusals, plain HTTP on loopback, its request log.
#include <gtest/gtest.h>

#include <fstream>

#include "ServerHarness.h"

namespace server::test {
namespace {

// Runs the server program as an operator would. One test starts it with settings it must refuse
// and looks for the reason in its output; the other serves three requests over plain HTTP, stops
// the process and reads its log as one JSON object per line.
TEST(Operation, RefusesUnsafeOrIncompleteSettings) {
    TempDir dir;
    RsaKey key;
    std::string pub = dir.File("token.pub");
    // The temporary stream closes at the end of this statement, so the key file is complete before
    // a command reads it.
    std::ofstream(pub) << key.PublicPem();
    std::string storage = "sqlite://" + dir.File("s.db");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* message;
    };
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
        // The exit code alone would also accept a refusal for some other reason, so the output
        // must name the setting at fault.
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
    // The process has ended before its log is read, so no request line is still to come.
    EXPECT_EQ(server.Terminate(), 0);

    std::string log = server.Log();
    // The text after the last dot is the token's signature, the part without which the rest cannot
    // be used as a credential.
    EXPECT_EQ(log.find(token.substr(token.rfind('.') + 1)), std::string::npos);
    EXPECT_EQ(log.find(data), std::string::npos);
    std::istringstream lines(log);
    int requests = 0;
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        // Lines with an event field are not requests and are left out of the count.
        if (j.contains("event")) continue;
        ++requests;
        for (const char* field : {"time", "request_id", "service", "status", "latency_ms"}) {
            EXPECT_TRUE(j.contains(field)) << line;
        }
    }
    // Two answered requests and the 401: a refused request is logged as well.
    EXPECT_EQ(requests, 3);
}

}  // namespace
}  // namespace server::test
