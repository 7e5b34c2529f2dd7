/*
 * Runs the save server's calls end to end against an HTTP server in the same process. A test
 * installs that server's address, starts a call, ticks the scheduler until the call has ended, and
 * then checks the shared save record, the log, the status or the requests the server saw. Loads
 * write into the one SaveData instance, so it is reset before each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LoopbackServer.h"
#include "OnlineTestSupport.h"
#include "ServiceTestSupport.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "online/JsonWriter.h"
#include "online/SaveData.h"
#include "online/Server.h"
#include "runtime/Util.h"
#include "runtime/scCoroutine.h"

using onlinetest::ClosedPort;
using onlinetest::LoopbackServer;
using onlinetest::TickUntilDone;
using onlinetest::UseServer;
using Json = scServer::Json;

namespace {

class ServerServiceTest : public ::testing::Test, protected onlinetest::OnlineFixtureBase {
protected:
    // The record outlives a test. Left at 321 coins by an earlier load, it would end the wait in
    // ADroppedCallStillFinishes before that test's own answer came.
    void SetUp() override { SaveData::Instance().Reset(); }
    void TearDown() override { engine::World::Get().Reset(); }
    // Wraps the packed record as the data member of a message object. The dumped text ends in two
    // closing braces, which the deep-nesting test counts on.
    static std::string Answer(const std::string& recordJson) {
        Json answer{{"message", Json{{"data", Vesk::Util::ZipString(recordJson)}}}};
        return answer.dump();
    }
};

// Spelled exactly as the writer spells a record, with the six keys in its order and each value a
// string, since the save test compares the unpacked text with this one.
const char* kRecord =
    R"({"_best_score":"512.5","_has_character_bit_array":"11000000000000000000000000",)"
    R"("_coin":"321","_achievement_bit_array":"0100","_housing_level":"3","_vibe_length":"250"})";

}  // namespace

TEST_F(ServerServiceTest, LoadFillsTheRecordBeforeAnyoneSeesItFinished) {
    LoopbackServer server([](const httplib::Request&, httplib::Response& res) {
        res.set_content(Answer(kRecord), "application/json");
    });
    UseServer(server.Url());
    engine::LogCapture log;
    auto load = Server::LoadByGooglePlay::Start("abc");
    // Polled between scheduler passes, as the lobby's per-frame flows do: the pass that ends
    // the transport's wait also ran Finished(). (On a busy machine the exchange can end before
    // Start returns; Finished() has run then too.)
    bool sawFilledAtEnd = !load->NotYet() && load->Filled() && SaveData::Instance().coin() == 321;
    // 20000 rounds with a 1 ms sleep give a call at least 20 seconds; one that never ends then
    // fails the checks below instead of hanging the run.
    for (int i = 0; i < 20000 && load->NotYet(); ++i) {
        Vesk::scCoroutine::Instance()->Tick();
        if (!load->NotYet()) {
            sawFilledAtEnd = load->Filled() && SaveData::Instance().coin() == 321;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    EXPECT_TRUE(sawFilledAtEnd);
    EXPECT_TRUE(load->Filled());
    EXPECT_EQ(SaveData::Instance().best_score(), 512.5f);
    EXPECT_EQ(SaveData::Instance().vibe_length(), 250);
    ASSERT_GE(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].text, "read_finished!");
    // rfind with position 0 looks only at the start. The entry opens with {"data":, so it shows
    // the value of message and not the whole answer.
    EXPECT_EQ(log.Entries()[1].text.rfind("{\"data\":", 0), 0u);
    EXPECT_EQ(server.SeenRequests()[0].body,
              R"({"service":"LoadByGooglePlay","param":{"googleplayid":"abc"}})");
}

// A hostile answer nested twelve thousand levels deep (24 kB) next to a good record: the record
// is read and the log shows a bounded excerpt of the answer, never all of it.
TEST_F(ServerServiceTest, ADeeplyNestedAnswerIsReadAndLoggedAsAnExcerpt) {
    const int depth = 12000;
    std::string answer = Answer(kRecord);
    // Two characters before the end is just inside the message object, so the new member lands
    // beside data. The 24000 brackets and the five characters before them add 24005 characters to
    // the answer.
    answer.insert(answer.size() - 2, ",\"x\":" + std::string(depth, '[') + std::string(depth, ']'));
    ASSERT_GT(answer.size(), 24000u);
    LoopbackServer server([&answer](const httplib::Request&, httplib::Response& res) {
        res.set_content(answer, "application/json");
    });
    UseServer(server.Url());
    engine::LogCapture log;
    auto load = Server::LoadByGooglePlay::Start("abc");
    TickUntilDone(*load);
    EXPECT_TRUE(load->Filled());
    EXPECT_EQ(SaveData::Instance().coin(), 321);
    ASSERT_GE(log.Entries().size(), 2u);
    for (const auto& entry : log.Entries()) {
        EXPECT_LE(entry.text.size(), JsonWriter::kLogExcerptLength + 40) << entry.text;
    }
    EXPECT_EQ(log.Entries()[1].text.rfind("{\"data\":", 0), 0u);
}

// Answers that do not hold a record leave it as it was.
TEST_F(ServerServiceTest, AnswersWithoutARecordLeaveItUnchanged) {
    // The texts fail at different depths: no data member, a message that is a string, data that is
    // a number, a root that is an array, and no JSON at all.
    const char* answers[] = {
        R"({"message":{}})", R"({"message":"data"})", R"({"message":{"data":42}})", R"([1,2])",
        "not json",
    };
    for (const char* text : answers) {
        SaveData::Instance().set_coin(77);
        LoopbackServer server([text](const httplib::Request&, httplib::Response& res) {
            res.set_content(text, "application/json");
        });
        UseServer(server.Url());
        auto load = Server::LoadByGooglePlay::Start("abc");
        TickUntilDone(*load);
        EXPECT_FALSE(load->Filled()) << text;
        EXPECT_EQ(SaveData::Instance().coin(), 77) << text;
    }
}

TEST_F(ServerServiceTest, SaveSendsTheAccountThenThePackedRecordInOrder) {
    LoopbackServer server([](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"message":"ok"})", "application/json");
    });
    UseServer(server.Url());
    SaveData record;
    ASSERT_TRUE(record.InsertDataFromUnzippedJson(kRecord));
    auto save = Server::SaveByGooglePlay::Start("abc", record);
    TickUntilDone(*save);
    EXPECT_EQ(save->StatusCode(), 200);

    auto body = Json::parse(server.SeenRequests().at(0).body);
    EXPECT_EQ(body["service"], "SaveByGooglePlay");
    const Json& param = body["param"];
    ASSERT_EQ(param.size(), 2u);
    // With two members, googleplayid coming first leaves data second. A parse that sorted its keys
    // would put data first, so this also relies on Json keeping the order of the text.
    EXPECT_EQ(param.begin().key(), "googleplayid");
    EXPECT_EQ(param["googleplayid"], "abc");
    std::string unpacked = Vesk::Util::UnzipString(param["data"].get<std::string>());
    EXPECT_EQ(unpacked, kRecord);  // the six keys, in their order, every value a string
}

TEST_F(ServerServiceTest, SlackAndDateSendTheirParameters) {
    LoopbackServer server([](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"message":"ok"})", "application/json");
    });
    UseServer(server.Url());
    // SendSlack is given no record, so the 5 coins can only reach the request from the shared one.
    SaveData::Instance().set_coin(5);
    auto slack = Server::SendSlack::Start("abc", "hello");
    auto date = Server::NLDate::Start("2026-12-24");
    TickUntilDone(*slack);
    TickUntilDone(*date);
    auto seen = server.SeenRequests();
    ASSERT_EQ(seen.size(), 2u);
    // Both calls are under way at once, so either request may arrive first. Sorting by body fixes
    // the order: after the common {"service":" the S of SlackLogger (0x53) comes before the n of
    // nldate (0x6E).
    std::sort(seen.begin(), seen.end(),
              [](const auto& a, const auto& b) { return a.body < b.body; });
    auto slackBody = Json::parse(seen[0].body);
    auto dateBody = Json::parse(seen[1].body);
    EXPECT_EQ(slackBody["service"], "SlackLogger");
    std::vector<std::string> keys;
    for (auto it = slackBody["param"].begin(); it != slackBody["param"].end(); ++it) {
        keys.push_back(it.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"googleplayid", "message", "savedata"}));
    std::string record = Vesk::Util::UnzipString(slackBody["param"]["savedata"].get<std::string>());
    EXPECT_NE(record.find(R"("_coin":"5")"), std::string::npos);
    EXPECT_EQ(dateBody, Json::parse(R"({"service":"nldate","param":"2026-12-24"})"));
}

// The caller can tell a refused request from a server it could not reach.
TEST_F(ServerServiceTest, StatusTellsRefusedFromUnreachable) {
    LoopbackServer refusing([](const httplib::Request&, httplib::Response& res) {
        res.status = 401;
        res.set_content(R"({"error":"token"})", "application/json");
    });
    struct Case {
        std::string url;
        long status;
    } cases[] = {{refusing.Url(), 401},
                 {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", 0}};
    // Neither case yields an answer, although the refusal carries a JSON body, so the status tells
    // them apart: 401 came from the server, 0 means no response arrived.
    for (const auto& c : cases) {
        UseServer(c.url);
        SaveData record;
        auto save = Server::SaveByGooglePlay::Start("abc", record);
        TickUntilDone(*save);
        EXPECT_EQ(save->StatusCode(), c.status) << c.url;
        EXPECT_FALSE(save->ResultRaw()) << c.url;
    }
}

// A call runs to its end when nobody holds it any more.
TEST_F(ServerServiceTest, ADroppedCallStillFinishes) {
    LoopbackServer server([](const httplib::Request&, httplib::Response& res) {
        res.set_content(Answer(kRecord), "application/json");
    });
    UseServer(server.Url());
    // The shared pointer Start returns dies with this statement, so from here on the test keeps
    // nothing alive and can only watch the record for the call's end.
    std::weak_ptr<Server::LoadByGooglePlay> weak = Server::LoadByGooglePlay::Start("abc");
    for (int i = 0; i < 20000 && SaveData::Instance().coin() != 321; ++i) {
        Vesk::scCoroutine::Instance()->Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(SaveData::Instance().coin(), 321);
    // The scheduler gets one more pass to let go of the ended call; an owner that kept it longer
    // would leave the weak pointer unexpired.
    Vesk::scCoroutine::Instance()->Tick();
    EXPECT_TRUE(weak.expired());
}
