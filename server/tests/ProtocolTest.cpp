// The game's services over HTTPS, on each storage backend.

#include "NlDate.h"
#include "ServerFixture.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Zlib.h"

namespace server::test {
namespace {

// Sends the game's JSON services to a running server and compares statuses and, mostly, exact
// bodies. The fixture's Save, Load and Stored act as a player, while Admin runs operator commands
// on the same storage, so a change made on one side is checked from the other. Tests use TEST_P,
// so the same expectations hold for every backend the suite is instantiated with. The class adds
// nothing to ServerTest; it gives these tests their own suite name.
class ProtocolTest : public ServerTest {};

// Undoes the packing of a record: Base64 first, then zlib. A failure in either step gives "", so
// the caller's comparison fails with a readable difference.
std::string Unpack(const std::string& packed) {
    auto bytes = platform::codec::Base64Decode(packed);
    if (!bytes) return "";
    return platform::codec::ZlibInflate(*bytes).value_or("");
}

TEST_P(ProtocolTest, SaveThenLoadGivesTheRecordBackAndTheLastWriteWins) {
    Reply empty = Load("player-1");
    EXPECT_EQ(empty.status, 200);
    // An account without a save is not an error: the answer is 200 with an empty message.
    EXPECT_EQ(empty.body, R"({"message":{}})");
    EXPECT_EQ(empty.headers["Content-Type"], "application/json");

    Reply saved = Save("player-1", RecordWithCoins(1));
    EXPECT_EQ(saved.status, 200);
    EXPECT_EQ(saved.body, R"({"message":{"saved":true}})");
    EXPECT_EQ(Load("player-1").body, R"({"message":{"data":")" + RecordWithCoins(1) + "\"}}");

    ASSERT_EQ(Save("player-1", RecordWithCoins(2)).status, 200);
    EXPECT_EQ(Stored("player-1"), RecordWithCoins(2));
    EXPECT_EQ(Stored("player-2"), "");  // another account sees nothing of it

    Reply health = server_->Get("/healthz");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.body, R"({"status":"ok"})");
    // The path "/" exists but takes no GET, hence 405; an unknown path gives 404.
    EXPECT_EQ(server_->Get("/").status, 405);
    EXPECT_EQ(server_->Get("/admin").status, 404);
}

TEST_P(ProtocolTest, ALoadIsAnsweredTheSameWhateverFormItsRequestTakes) {
    ASSERT_EQ(Save("player-1", RecordWithCoins(7)).status, 200);
    const std::string record = R"({"message":{"data":")" + RecordWithCoins(7) + "\"}}";
    const std::string token = Token("player-1");
    const std::pair<std::string, int> cases[] = {
        {R"({"service":"LoadByGooglePlay","param":{"googleplayid":"player-1"}})", 200},
        {R"({"param":{"googleplayid":"player-1"},"service":"LoadByGooglePlay"})", 200},
        {R"({ "service" : "LoadByGooglePlay", "param" : { "googleplayid" : "player-1" } })", 200},
        {R"({"service":"LoadByGooglePlay","param":{"googleplayid":"player\u002d1"}})", 200},
        {R"({"service":"LoadByGooglePlay","param":{"googleplayid":"player-1","x":1}})", 200},
        {R"({"service":"LoadByGooglePlay","param":{"googleplayid":"player-1"}}x)", 400},
        {R"({"service":"LoadByGooglePlay","param":{"googleplayid":""}})", 400},
        {R"({"service":"LoadByGooglePlay","param":{"googleplayid":"player-1\n"}})", 400},
        {R"({"service":"LoadByGooglePlay","param":{"googleplayid":"player-2"}})", 403},
    };
    for (const auto& [body, status] : cases) {
        Reply r = server_->Post(body, token);
        EXPECT_EQ(r.status, status) << body << " -> " << r.body;
        if (status == 200) {
            EXPECT_EQ(r.body, record) << body;
        }
    }
}

TEST_P(ProtocolTest, SharedVibeRecordIsReadByAnyoneAndSetOnlyByTheOperator) {
    EXPECT_EQ(server_->Post(LoadBody("vibe_length")).body, R"({"message":{}})");

    CommandResult set = Admin({"shared", "set-vibe-length", "40"});
    ASSERT_EQ(set.exitCode, 0) << set.out;
    Reply shared = server_->Post(LoadBody("vibe_length"));  // no token needed
    ASSERT_EQ(shared.status, 200);
    std::string packed = shared.Json()["message"]["data"].get<std::string>();
    // Compared after unpacking, so the test does not depend on the exact compressed bytes. Fields
    // other than _vibe_length hold "0" or an empty string.
    EXPECT_EQ(Unpack(packed),
              R"({"_best_score":"0","_has_character_bit_array":"","_coin":"0",)"
              R"("_achievement_bit_array":"","_housing_level":"0","_vibe_length":"40"})");

    // Not even a valid token for the id itself lets a client write the shared record.
    Reply attempt =
        server_->Post(SaveBody("vibe_length", RecordWithCoins(9)), Token("vibe_length"));
    // The answer is 403 and not 401: the token is valid, but no client may write this id.
    EXPECT_EQ(attempt.status, 403);
    EXPECT_EQ(shared.body, server_->Post(LoadBody("vibe_length")).body);
}

TEST_P(ProtocolTest, DatesAndTheMessageLog) {
    auto date = [&](const std::string& phrase) {
        return server_->Post(nlohmann::json{{"service", "nldate"}, {"param", phrase}}.dump());
    };
    Reply now = date("");
    ASSERT_EQ(now.status, 200);
    std::string iso = now.Json()["message"].get<std::string>();
    ASSERT_EQ(iso.size(), 20u) << iso;  // YYYY-MM-DDTHH:MM:SSZ
    for (size_t i = 0; i < iso.size(); ++i) {
        // Here '0' stands for any digit; the other characters must match exactly. Index 4 must be
        // '-', for example, while index 5 may be any digit.
        char want = i == 4 || i == 7     ? '-'
                    : i == 10            ? 'T'
                    : i == 13 || i == 16 ? ':'
                    : i == 19            ? 'Z'
                                         : '0';
        if (want == '0') {
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(iso[i]))) << iso;
        } else {
            EXPECT_EQ(iso[i], want) << iso;
        }
    }

    // Midnight may pass while the request is under way, so the answer may be the day after either
    // of the two times.
    int64_t before = NowSeconds();
    Reply tomorrow = date("tomorrow");
    int64_t after = NowSeconds();
    ASSERT_EQ(tomorrow.status, 200);
    std::string got = tomorrow.Json()["message"].get<std::string>();
    EXPECT_TRUE(got == *NaturalDate("tomorrow", before) || got == *NaturalDate("tomorrow", after))
        << got;
    EXPECT_EQ(date("2027-01-05").body, R"({"message":"2027-01-05"})");

    Reply nonsense = date("the day after the war");
    EXPECT_EQ(nonsense.status, 400);
    EXPECT_TRUE(nonsense.Json().contains("error"));

    // The ordered type keeps "service" ahead of "param"; plain nlohmann::json would sort the keys
    // and send "param" first.
    nlohmann::ordered_json slack;
    slack["service"] = "SlackLogger";
    slack["param"]["googleplayid"] = "player-7";
    slack["param"]["message"] = "stuck on level 3";
    slack["param"]["savedata"] = RecordWithCoins(7);
    Reply logged = server_->Post(slack.dump(), Token("player-7"));
    EXPECT_EQ(logged.status, 200);
    EXPECT_EQ(logged.body, R"({"message":{"logged":true}})");
    CommandResult list = Admin({"log", "list"});
    ASSERT_EQ(list.exitCode, 0) << list.out;
    // The list has one JSON object per line, and the first is enough here.
    auto entry = nlohmann::json::parse(list.out.substr(0, list.out.find('\n')), nullptr, false);
    EXPECT_EQ(entry["googleplayid"], "player-7");
    EXPECT_EQ(entry["message"], "stuck on level 3");
    EXPECT_EQ(entry["savedata"], RecordWithCoins(7));
}

TEST_P(ProtocolTest, OperatorKeepsTenVersionsAndRestoresExportsAndDeletes) {
    // The coin count equals the version number, so a restored record shows which version it came
    // from. Twelve saves with ten kept leave versions 3 to 12.
    for (int coins = 1; coins <= 12; ++coins) {
        ASSERT_EQ(Save("player-3", RecordWithCoins(coins)).status, 200);
    }
    CommandResult history = Admin({"account", "history", "player-3"});
    ASSERT_EQ(history.exitCode, 0) << history.out;
    std::vector<std::string> lines;
    std::istringstream in(history.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 10u) << history.out;
    // The trailing space ends the number, so "3 " below cannot match a line for version 30.
    EXPECT_EQ(lines.front().rfind("12 ", 0), 0u) << lines.front();
    EXPECT_EQ(lines.back().rfind("3 ", 0), 0u) << lines.back();

    EXPECT_EQ(Admin({"account", "restore", "player-3", "2"}).exitCode, 1);  // dropped already
    CommandResult restore = Admin({"account", "restore", "player-3", "5"});
    ASSERT_EQ(restore.exitCode, 0) << restore.out;
    EXPECT_EQ(Stored("player-3"), RecordWithCoins(5));

    CommandResult exported = Admin({"account", "export", "player-3"});
    ASSERT_EQ(exported.exitCode, 0) << exported.out;
    auto doc = nlohmann::json::parse(exported.out, nullptr, false);
    EXPECT_EQ(doc["account"], "player-3");
    EXPECT_EQ(doc["current"]["data"], RecordWithCoins(5));
    EXPECT_EQ(doc["current"]["record"]["_coin"], "5");
    // Restoring version 5 leaves the history at its limit of ten.
    EXPECT_EQ(doc["history"].size(), 10u);

    CommandResult removed = Admin({"account", "delete", "player-3"});
    ASSERT_EQ(removed.exitCode, 0) << removed.out;
    EXPECT_EQ(Stored("player-3"), "");
    // Deleting removes the old versions along with the current record, so there is no history left
    // to list.
    EXPECT_EQ(Admin({"account", "history", "player-3"}).exitCode, 1);
}

// TEST_P only registers patterns; this line instantiates them for the backends, and without it
// none of the tests above would run.
SERVER_TEST_BACKENDS(ProtocolTest);

}  // namespace
}  // namespace server::test
