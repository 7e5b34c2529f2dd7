// Every malformed or unauthorised request gets its error and changes nothing stored.
#include <httplib.h>

#include "JwtVerifier.h"
#include "ServerFixture.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Zlib.h"

namespace server::test {
namespace {

// Which Authorization header the test builds for a case. Own is the valid one, used where the body
// is at fault; the others go with well-formed bodies, so the header alone decides the answer.
enum class Auth { Own, Missing, OtherKey, Expired, OtherAccount, AlgNone, BasicScheme };

// The body is posted byte for byte, status is the HTTP code expected, and name labels a failure.
struct BadCase {
    const char* name;
    std::string body;
    Auth auth;
    int status;
};

// Builds a request body for the account "owner" without sending it. The data is passed on as
// given, so a case can supply text that is not valid base64 or zlib.
std::string Save(const std::string& data) {
    return SaveBody("owner", data);
}
std::string B64(const std::string& bytes) {
    return platform::codec::Base64Encode(bytes);
}

// The expected codes follow one scheme: 400 for malformed input, 401 for no acceptable token, 403
// for a valid token of another account, 404 for an unknown service and 413 for too much data.
std::vector<BadCase> Cases() {
    // 100,000 equal digits deflate to a tiny body, so the request itself is small and it is the
    // inflated size that gets refused. HugeBody covers the opposite case, a body too long as sent.
    std::string big = "{\"_coin\":\"" + std::string(100000, '7') + "\"}";
    // The brackets balance, so this is valid JSON and just its depth of 100 can be the reason for
    // refusal.
    std::string deep = std::string(100, '[') + std::string(100, ']');
    std::string good = RecordWithCoins(99);
    return {
        {"EmptyBody", "", Auth::Own, 400},
        {"NotJson", "service=LoadByGooglePlay", Auth::Own, 400},
        {"Array", R"([{"service":"SaveByGooglePlay"}])", Auth::Own, 400},
        {"DeeplyNested", R"({"service":"nldate","param":)" + deep + "}", Auth::Own, 400},
        {"MissingParam", R"({"service":"SaveByGooglePlay"})", Auth::Own, 400},
        {"ServiceNotText", R"({"service":7,"param":{}})", Auth::Own, 400},
        {"ParamNotObject", R"({"service":"SaveByGooglePlay","param":"owner"})", Auth::Own, 400},
        {"IdNotText",
         R"({"service":"SaveByGooglePlay","param":{"googleplayid":12,"data":")" + good + "\"}}",
         Auth::Own, 400},
        {"MissingData", R"({"service":"SaveByGooglePlay","param":{"googleplayid":"owner"}})",
         Auth::Own, 400},
        {"DataNotText",
         R"({"service":"SaveByGooglePlay","param":{"googleplayid":"owner","data":5}})", Auth::Own,
         400},
        {"UnknownService", R"({"service":"DropTables","param":{"googleplayid":"owner"}})",
         Auth::Own, 404},
        {"HugeBody", Save(std::string(20000, 'A')), Auth::Own, 413},
        {"InvalidBase64", Save("eNo@@@"), Auth::Own, 400},
        {"Base64WithLineBreak", Save(good.substr(0, 8) + "\n" + good.substr(8)), Auth::Own, 400},
        {"NotZlib", Save(B64("{\"_coin\":\"1\"}")), Auth::Own, 400},
        {"TruncatedZlib", Save(B64(platform::codec::ZlibDeflate("{\"_coin\":\"1\"}").substr(0, 9))),
         Auth::Own, 400},
        {"InflatesToArray", Save(B64(platform::codec::ZlibDeflate("[1,2]"))), Auth::Own, 400},
        {"InflatesToNonJson", Save(B64(platform::codec::ZlibDeflate("coins=5"))), Auth::Own, 400},
        {"InflatesTooLarge", Save(B64(platform::codec::ZlibDeflate(big))), Auth::Own, 413},
        {"AchievementsLongerThanTheGameReads",
         Save(B64(platform::codec::ZlibDeflate(R"({"_achievement_bit_array":")" +
                                               std::string(5000, '1') + R"("})"))),
         Auth::Own, 400},
        {"SaveWithoutToken", Save(good), Auth::Missing, 401},
        {"SaveWithBadSignature", Save(good), Auth::OtherKey, 401},
        {"SaveWithExpiredToken", Save(good), Auth::Expired, 401},
        {"SaveWithSomeoneElsesToken", Save(good), Auth::OtherAccount, 403},
        {"SaveWithUnsignedToken", Save(good), Auth::AlgNone, 401},
        {"SaveWithBasicAuth", Save(good), Auth::BasicScheme, 401},
        {"LoadWithoutToken", LoadBody("owner"), Auth::Missing, 401},
        {"LoadWithSomeoneElsesToken", LoadBody("owner"), Auth::OtherAccount, 403},
    };
}

class BadRequestTest : public ServerTest {};

TEST_P(BadRequestTest, EachGetsItsErrorAndNoneChangesStoredData) {
    // One coin here against 99 in the cases' good record, so a save accepted by mistake would show
    // up as a different stored record.
    const std::string original = RecordWithCoins(1);
    ASSERT_EQ(Save("owner", original).status, 200);
    RsaKey otherKey;
    int64_t now = NowSeconds();

    for (const BadCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::string header;
        switch (c.auth) {
            case Auth::Own:
                header = "Bearer " + Token("owner");
                break;
            case Auth::Missing:
                break;
            case Auth::OtherKey:
                header = "Bearer " + TokenFor(otherKey, "owner");
                break;
            case Auth::Expired:
                // Signed with key_, unlike the case above, so the expiry is what gets the token
                // refused.
                header = "Bearer " + TokenFor(key_, "owner", -60);
                break;
            case Auth::OtherAccount:
                // The token itself is valid and merely names another account, hence 403 rather
                // than 401.
                header = "Bearer " + Token("intruder");
                break;
            case Auth::AlgNone: {
                // Subject, audience and expiry (an hour ahead) are all in order, and the part
                // after the last dot, the signature, is empty. Accepting it would mean trusting
                // the token's own claim that it needs no signature.
                std::string unsigned_ = Base64UrlEncode(R"({"alg":"none","typ":"JWT"})") + "." +
                                        Base64UrlEncode(nlohmann::json{
                                            {"sub", "owner"},
                                            {"aud", "comboclimb-save"},
                                            {"exp",
                                             now + 3600}}.dump()) +
                                        ".";
                header = "Bearer " + unsigned_;
                break;
            }
            case Auth::BasicScheme:
                header = "Basic b3duZXI6c2VjcmV0";
                break;
        }
        // A new client for each case, so a connection closed after one refusal cannot disturb the
        // next.
        auto client = server_->Client();
        httplib::Headers headers;
        // The Missing case sends no Authorization header at all, not an empty one.
        if (!header.empty()) headers.emplace("Authorization", header);
        auto r = client->Post("/", headers, c.body, "application/x-www-form-urlencoded");
        // Must be an ASSERT: without an answer there is no response for the following lines to
        // read.
        ASSERT_TRUE(r) << "no answer";
        EXPECT_EQ(r->status, c.status) << r->body;
        EXPECT_EQ(r->get_header_value("Content-Type"), "application/json");
        // With exceptions turned off, bad JSON gives a discarded value, which is not an object, so
        // the check below fails cleanly instead of throwing.
        auto j = nlohmann::json::parse(r->body, nullptr, false);
        EXPECT_TRUE(j.is_object() && j["error"].is_string()) << r->body;
        // Compared after each case, so the trace names the request that changed the record.
        EXPECT_EQ(Stored("owner"), original);
    }
    // One line of history means one version, the save from the start. This would also catch a bad
    // save that was stored and later replaced.
    CommandResult history = Admin({"account", "history", "owner"});
    EXPECT_EQ(std::count(history.out.begin(), history.out.end(), '\n'), 1) << history.out;
}

// A client that saves too often is told when to come back; its earlier saves stand.
class RateLimitTest : public ServerTest {
    std::string ConfigToml() const override {
        // At 0.01 saves a second it takes 100 seconds to earn one more save, so during the test
        // just the burst of two counts.
        return "[limits]\nsaves_per_second = 0.01\nsave_burst = 2.0\n";
    }
};

TEST_P(RateLimitTest, SavesBeyondTheBurstAreRefusedWithRetryAfter) {
    ASSERT_EQ(Save("busy", RecordWithCoins(1)).status, 200);
    ASSERT_EQ(Save("busy", RecordWithCoins(2)).status, 200);
    Reply third = Save("busy", RecordWithCoins(3));
    EXPECT_EQ(third.status, 429);
    // Waiting zero seconds would invite an immediate retry, so at least one is expected. A missing
    // header makes stoi throw, which fails the test too.
    EXPECT_GE(std::stoi(third.headers["Retry-After"]), 1);
    EXPECT_EQ(Stored("busy"), RecordWithCoins(2));
    EXPECT_EQ(Save("calm", RecordWithCoins(4)).status, 200);  // per account
}

SERVER_TEST_BACKENDS(BadRequestTest);
INSTANTIATE_TEST_SUITE_P(Backends, RateLimitTest, ::testing::Values(Backend::Sqlite), ParamName);

}  // namespace
}  // namespace server::test
