/*
 * Drives scServer::Send through whole HTTP exchanges with a server in the same process. A worker
 * carries out the exchange on its own, while the wait task ends in a scheduler tick. Most tests
 * therefore go in fixed steps: make the Send, EndFrame to close its first tick, AwaitWorker to let
 * the exchange end without ticking, then one Tick before the results are checked. Keeping the
 * ticks apart from the waiting lets a test say in which tick something happens.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "LoopbackServer.h"
#include "OnlineTestSupport.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "online/scServer.h"
#include "platform/TestKeys.h"
#include "platform/crypto/IdentityToken.h"
#include "platform/gameservices/LocalGameServices.h"
#include "runtime/scCoroutine.h"

using platform::gameservices::IGameServices;
using platform::gameservices::LocalGameServices;
using Json = scServer::Json;

namespace {

using onlinetest::ClosedPort;
using onlinetest::LoopbackServer;

class TransportTest : public ::testing::Test, protected onlinetest::OnlineFixtureBase {
protected:
    void TearDown() override {
        engine::World::Get().Reset();
        // Withdraws the service a test activated, so that its account and token do not reach the
        // next test's requests.
        IGameServices::Activate(nullptr);
    }

    // Changes only the address and the time limit in a copy of the current settings, so the rest
    // of what is installed stays in force.
    void UseServer(const std::string& url, int totalTimeoutSeconds = 20) {
        auto s = platform::OnlineSettings::Current();
        s.saveServerUrl = url;
        s.requestTimeoutSeconds = totalTimeoutSeconds;
        platform::OnlineSettings::Install(s);
    }
    // Waits (without ticking) until the worker has ended the exchange.
    static void AwaitWorker(const scServer::Send& send) {
        for (int i = 0; i < 20000 && !send.req().isFinished(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failed ASSERT here ends only this helper; the calling test runs on with the exchange
        // still open.
        ASSERT_TRUE(send.req().isFinished());
    }
    // One scheduler tick, as the frame's Update of the "Coroutine" object runs it. A call's
    // task has stepped in the tick it was made in; EndFrame closes that tick.
    static void Tick() { Vesk::scCoroutine::Instance()->Tick(); }
    static void EndFrame() { Tick(); }
};

// The doubled braces make an object with one member; a single pair would make an array of two
// strings.
Json LoadParam(const std::string& id) {
    return Json{{"googleplayid", id}};
}

}  // namespace

TEST_F(TransportTest, SuccessfulExchangeGivesTheAnswerAndCarriesTheIdentityToken) {
    auto keys = testkeys::MakeRsa();
    auto keyFile = std::filesystem::path(CC_BINARY_DIR) / "transport-identity.pem";
    // The temporary stream closes at the end of the statement, so the key is written out before
    // the service is given its path.
    std::ofstream(keyFile) << keys.privatePem;
    LocalGameServices::Options options;
    options.identityKeyFile = keyFile;
    auto services = std::make_shared<LocalGameServices>(options);
    services->Authenticate(nullptr);
    services->Update();
    IGameServices::Activate(services);

    LoopbackServer server([](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"message":{"data":"eNo="}})", "application/json");
    });
    UseServer(server.Url());

    scServer::Send send("LoadByGooglePlay", LoadParam(services->AccountId()));
    EndFrame();
    AwaitWorker(send);
    Tick();
    EXPECT_TRUE(send.Wait()->IsFinished());
    EXPECT_EQ(send.ResultRaw(), R"({"message":{"data":"eNo="}})");
    auto result = send.Result();
    ASSERT_TRUE(result);
    EXPECT_EQ((*result)["message"]["data"], "eNo=");

    auto seen = server.SeenRequests();
    ASSERT_EQ(seen.size(), 1u);
    std::string body = R"({"service":"LoadByGooglePlay","param":{"googleplayid":")" +
                       services->AccountId() + "\"}}";
    EXPECT_EQ(seen[0].body, body);
    EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[0].contentLength, std::to_string(body.size()));
    // The prefix is 7 characters long, space included, so substr(7) below is the bare token. It is
    // checked with the public half of the key pair made above, so a token signed with another key
    // would fail.
    ASSERT_EQ(seen[0].authorization.rfind("Bearer ", 0), 0u);
    auto claims = platform::crypto::IdentityToken::Verify(seen[0].authorization.substr(7),
                                                          keys.publicPem, std::time(nullptr));
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->subject, services->AccountId());
}

// Every failed exchange ends the same way: one error naming the request, no answer, the wait
// task ended normally.
TEST_F(TransportTest, FailedExchangesEndWithoutAnAnswer) {
    LoopbackServer status500([](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("<html>oops</html>", "text/html");
    });
    // Three ways to fail: an error status, a port nobody listens on, and a plain http address on
    // another host. Names under .invalid are reserved and never resolve, so the last case cannot
    // reach a real server.
    struct Case {
        const char* name;
        std::string url;
    } cases[] = {
        {"status 500", status500.Url()},
        {"unreachable", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"},
        {"plain http to another host", "http://saves.example.invalid/"},
    };
    for (const auto& c : cases) {
        UseServer(c.url);
        engine::LogCapture log;
        scServer::Send send("SaveByGooglePlay", LoadParam("abc"));
        EndFrame();
        AwaitWorker(send);
        Tick();
        EXPECT_TRUE(send.Wait()->IsFinished()) << c.name;
        EXPECT_FALSE(send.ResultRaw()) << c.name;
        EXPECT_FALSE(send.Result()) << c.name;
        ASSERT_EQ(log.Entries().size(), 1u) << c.name;
        const std::string& text = log.Entries()[0].text;
        EXPECT_EQ(text.rfind("Exception ", 0), 0u) << text;
        EXPECT_NE(text.find(" throwed\nrequest is : " + send.req().Body()), std::string::npos)
            << text;
        EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Error);
    }
}

// No save server set is playing offline, not a fault: the exchange ends at once, unanswered,
// and only a debug trace says why.
TEST_F(TransportTest, WithNoServerSetAnExchangeEndsAtOnceAndOnlyTraces) {
    UseServer("");
    engine::LogCapture log;
    scServer::Send send("SaveByGooglePlay", LoadParam("abc"));
    // There is no AwaitWorker here: the exchange has to be over when the constructor returns. The
    // wait task is looked at only after the ticks.
    EXPECT_TRUE(send.req().isFinished());
    EndFrame();
    Tick();
    EXPECT_TRUE(send.Wait()->IsFinished());
    EXPECT_FALSE(send.ResultRaw());
    EXPECT_EQ(send.StatusCode(), 0);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Debug);
    EXPECT_NE(log.Entries()[0].text.find("no save server address is set"), std::string::npos);
}

TEST_F(TransportTest, AnExchangeThatRunsOutOfTimeFails) {
    // The handler needs the server whose constructor takes it, so it goes through a pointer that
    // is set before the first request is sent.
    LoopbackServer* self = nullptr;
    LoopbackServer server([&](const httplib::Request&, httplib::Response& res) {
        self->HoldUntilReleased();
        res.set_content("{}", "application/json");
    });
    self = &server;
    UseServer(server.Url(), 1);
    engine::LogCapture log;
    scServer::Send send("LoadByGooglePlay", LoadParam("abc"));
    EndFrame();
    AwaitWorker(send);
    // Released only once the worker has given up, so that the 1 second limit, and not a late
    // answer, is what ends the exchange. The handler is then free to return.
    server.Release();
    Tick();
    EXPECT_TRUE(send.Wait()->IsFinished());
    EXPECT_FALSE(send.ResultRaw());
    ASSERT_EQ(log.Entries().size(), 1u);
    // Without its first letter the search matches both "Timed out" and "timed out".
    EXPECT_NE(log.Entries()[0].text.find("imed out"), std::string::npos) << log.Entries()[0].text;
}

// The wait task ends in the first tick after the worker has ended the exchange, and a routine
// waiting on it resumes in that same tick.
TEST_F(TransportTest, WaitEndsInTheFirstTickAfterTheExchange) {
    LoopbackServer* self = nullptr;
    LoopbackServer server([&](const httplib::Request&, httplib::Response& res) {
        self->HoldUntilReleased();
        res.set_content(R"({"ok":1})", "application/json");
    });
    self = &server;
    UseServer(server.Url());
    auto send = std::make_shared<scServer::Send>("LoadByGooglePlay", LoadParam("abc"));
    bool resumed = false;
    // The call and the flag go in as parameters, which are kept in the coroutine's frame. Captures
    // would live in the lambda object, which is gone after this statement while the routine is
    // still suspended at its co_yield.
    auto waiter = Vesk::scCoroutine::Instance()->Begin(
        [](std::shared_ptr<scServer::Send> call, bool& flag) -> Vesk::Routine {
            co_yield call->Wait();
            flag = call->Result().has_value();
        }(send, resumed));
    ASSERT_TRUE(send->Wait());
    EXPECT_TRUE(send->Wait()->IsRunning());
    // The server still holds its answer, so this tick has nothing to finish; it shows that ticking
    // alone does not end the wait.
    Tick();
    EXPECT_TRUE(send->Wait()->IsRunning());
    EXPECT_FALSE(send->ResultRaw());
    server.Release();
    AwaitWorker(*send);
    EXPECT_TRUE(send->Wait()->IsRunning());  // nothing happens between ticks
    EXPECT_FALSE(resumed);
    Tick();
    EXPECT_TRUE(send->Wait()->IsFinished());
    EXPECT_TRUE(resumed);
    EXPECT_TRUE(waiter->IsFinished());
}

TEST_F(TransportTest, AJsonArrayAnswerIsRawTextButNoResult) {
    LoopbackServer server([](const httplib::Request&, httplib::Response& res) {
        res.set_content("[]", "application/json");
    });
    UseServer(server.Url());
    scServer::Send send("LoadByGooglePlay", LoadParam("abc"));
    EndFrame();
    AwaitWorker(send);
    Tick();
    EXPECT_EQ(send.ResultRaw(), "[]");
    // The exchange succeeded, so the raw text is there, but the parsed result is withheld because
    // the root is an array and not an object.
    EXPECT_FALSE(send.Result());
}

TEST_F(TransportTest, TwoCallsInOneFrameEachGetTheirOwnAnswer) {
    LoopbackServer server([](const httplib::Request& req, httplib::Response& res) {
        auto body = nlohmann::json::parse(req.body);
        // Echoes the id from the request, so an answer handed to the wrong Send would show up as
        // first and second swapped.
        res.set_content(nlohmann::json{{"for", body["param"]["googleplayid"]}}.dump(),
                        "application/json");
    });
    UseServer(server.Url());
    scServer::Send first("LoadByGooglePlay", LoadParam("first"));
    scServer::Send second("LoadByGooglePlay", LoadParam("second"));
    EndFrame();
    AwaitWorker(first);
    AwaitWorker(second);
    Tick();
    EXPECT_TRUE(first.Wait()->IsFinished());
    EXPECT_TRUE(second.Wait()->IsFinished());
    EXPECT_EQ((*first.Result())["for"], "first");
    EXPECT_EQ((*second.Result())["for"], "second");
    EXPECT_EQ(server.SeenRequests().size(), 2u);
}

TEST_F(TransportTest, EmptyParameterLoadBodyAndNoTokenWhileSignedOut) {
    // The empty object is made explicitly because a default Json is null, which is not the same as
    // {}.
    EXPECT_EQ(scServer::RequestBody("LoadByGooglePlay", Json::object()),
              R"({"service":"LoadByGooglePlay","param":{}})");
    LoopbackServer server([](const httplib::Request&, httplib::Response& res) {
        res.set_content("{}", "application/json");
    });
    UseServer(server.Url());
    // The service is active but never told to authenticate, so there is no identity to send and
    // the header stays empty.
    IGameServices::Activate(std::make_shared<LocalGameServices>(LocalGameServices::Options{}));
    scServer::Send send("LoadByGooglePlay", Json::object());
    EndFrame();
    AwaitWorker(send);
    Tick();
    auto seen = server.SeenRequests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].body, R"({"service":"LoadByGooglePlay","param":{}})");
    EXPECT_EQ(seen[0].authorization, "");
    // A text parameter goes as a JSON string, escaped by the record's writer rules.
    EXPECT_EQ(scServer::RequestBody("nldate", Json("in 2 days \"soon\"")),
              R"({"service":"nldate","param":"in 2 days \"soon\""})");
}
