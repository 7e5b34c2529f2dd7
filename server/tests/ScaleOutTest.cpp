// Two server instances on one PostgreSQL database, as behind a load balancer: saves of one
// account through both at once are all kept, in one order, each whole.
#include <httplib.h>

#include <barrier>
#include <map>
#include <set>
#include <thread>

#include "ServerFixture.h"
#include "Storage.h"

namespace server::test {
namespace {

TEST(ScaleOut, TwoInstancesOnOnePostgresKeepEverySaveOfOneAccountInOrder) {
    TempDir dirA, dirB;
    RsaKey key;
    std::string url = FreshPostgresUrl();
    ServerProcess a(dirA, key, {url, kTestLimits, false});
    ServerProcess b(dirB, key, {url, kTestLimits, false});
    a.Start();
    b.Start();
    const std::string account = "roaming-player";
    const std::string token = TokenFor(key, account);

    // Waves of as many saves as the history keeps, half through each instance, released
    // together, so every answered save must still be in the history after its wave.
    constexpr int kWaves = 4;
    constexpr int kPerWave = kHistoryDepth;
    std::vector<std::unique_ptr<httplib::SSLClient>> clients;
    for (int i = 0; i < kPerWave; ++i) clients.push_back((i % 2 ? b : a).Client());
    int64_t lastSeq = 0;
    for (int wave = 0; wave < kWaves; ++wave) {
        std::barrier start(kPerWave);
        std::vector<int> status(kPerWave, 0);
        std::vector<std::thread> threads;
        for (int i = 0; i < kPerWave; ++i) {
            threads.emplace_back([&, i] {
                const ServerProcess& via = i % 2 ? b : a;
                std::string record = RecordWithCoins(wave * 100 + i);
                start.arrive_and_wait();
                status[i] = via.Post(*clients[i], SaveBody(account, record), token).status;
            });
        }
        for (auto& t : threads) t.join();
        std::set<std::string> answered;
        for (int i = 0; i < kPerWave; ++i) {
            EXPECT_EQ(status[i], 200) << "wave " << wave << " save " << i;
            if (status[i] == 200) answered.insert(RecordWithCoins(wave * 100 + i));
        }

        CommandResult exported = RunServerCommand({"account", "export", account, "--storage", url});
        ASSERT_EQ(exported.exitCode, 0) << exported.out;
        auto doc = nlohmann::json::parse(exported.out, nullptr, false);
        ASSERT_TRUE(doc.is_object()) << exported.out;
        const auto& history = doc["history"];
        ASSERT_EQ(history.size(), static_cast<size_t>(kHistoryDepth));
        std::set<std::string> kept;
        int64_t previous = 0;
        for (auto it = history.rbegin(); it != history.rend(); ++it) {  // oldest first
            int64_t seq = (*it)["seq"].get<int64_t>();
            if (previous) {
                EXPECT_EQ(seq, previous + 1);  // strictly ordered, no gap
            }
            previous = seq;
            // Whole: exactly one of the records sent in this wave.
            std::string data = (*it)["data"].get<std::string>();
            EXPECT_TRUE(answered.count(data)) << "seq " << seq << " holds a record not sent";
            kept.insert(data);
        }
        EXPECT_EQ(kept, answered);
        EXPECT_EQ(previous, lastSeq + kPerWave);
        lastSeq = previous;
        EXPECT_EQ(doc["current"]["data"], history[0]["data"]);
    }
    // Either instance serves the newest record.
    Reply fromA = a.Post(LoadBody(account), token);
    Reply fromB = b.Post(LoadBody(account), token);
    EXPECT_EQ(fromA.status, 200);
    EXPECT_EQ(fromA.body, fromB.body);
    EXPECT_EQ(a.Terminate(), 0) << a.Log();
    EXPECT_EQ(b.Terminate(), 0) << b.Log();
}

}  // namespace
}  // namespace server::test
