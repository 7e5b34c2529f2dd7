// The board calls trust only what the server promises: a name counts as kept only when the
// server answers with the very name that was sent.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LoopbackServer.h"
#include "OnlineTestSupport.h"
#include "ServiceTestSupport.h"
#include "engine/World.h"
#include "online/BoardServer.h"
#include "runtime/scCoroutine.h"

using onlinetest::LoopbackServer;
using onlinetest::TickUntilDone;
using onlinetest::UseServer;

namespace {

// The settings and the empty preference store come from the base class constructor, so they are in
// place before a test body starts a call. gtest runs TearDown before the fixture is destroyed, so
// the world is emptied while those settings are still installed.
class BoardServerTest : public ::testing::Test, protected onlinetest::OnlineFixtureBase {
protected:
    void TearDown() override { engine::World::Get().Reset(); }
};

TEST_F(BoardServerTest, ANameIsKeptOnlyWhenTheServerAnswersWithTheNameSent) {
    struct Case {
        const char* what;
        int status;
        const char* body;
        bool ok, refused;
    };
    // Two flags give three outcomes: kept, refused, or failed in some other way. A 200 with the
    // wrong name and a 503 both leave the two flags false, so a caller can't read "not Ok" as "the
    // server rejected this name".
    const Case cases[] = {
        {"the name back", 200, R"({"message":{"name":"Ann Ô"}})", true, false},
        {"another name", 200, R"({"message":{"name":"Bob"}})", false, false},
        {"no name", 200, R"({"message":{}})", false, false},
        {"a number", 200, R"({"message":{"name":7}})", false, false},
        {"not JSON", 200, "<html>", false, false},
        {"refused", 400, R"({"error":"control character","reason":"bad_name"})", false, true},
        {"busy", 503, R"({"error":"later","reason":"busy"})", false, false},
    };
    for (const Case& c : cases) {
        LoopbackServer server([&c](const httplib::Request&, httplib::Response& res) {
            res.status = c.status;
            res.set_content(c.body, "application/json");
        });
        UseServer(server.Url());
        auto call = BoardServer::SetName::Start("acct", "Ann Ô");
        TickUntilDone(*call);
        EXPECT_EQ(call->Ok(), c.ok) << c.what;
        EXPECT_EQ(call->Refused(), c.refused) << c.what;
        // The server lives for one case, so a count of one also shows that the 503 was not retried
        // before the call finished. The assertion has to stop the test here, since the next check
        // indexes the first request.
        ASSERT_EQ(server.SeenRequests().size(), 1u);
        EXPECT_EQ(server.SeenRequests()[0].body,
                  R"({"service":"SetName","param":{"googleplayid":"acct","name":"Ann \u00d4"}})")
            << c.what;
    }
}

}  // namespace
