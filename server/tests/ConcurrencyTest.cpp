// Many clients at once: nothing lost, nothing mixed.
#include <httplib.h>

#include <barrier>
#include <set>
#include <thread>

#include "ServerFixture.h"

namespace server::test {
namespace {

// Releases 120 threads together, each making one save: 100 to accounts of their own and 20 to a
// shared one. Once they are joined, the stored records and the shared account's exported history
// are compared with what was sent.
class ConcurrencyTest : public ServerTest {};

TEST_P(ConcurrencyTest, HundredAccountsAndTwentyWritersOnOneAccount) {
    constexpr int kOwn = 100;
    constexpr int kShared = 20;
    // The count must match the threads started, or arrive_and_wait() would block for good.
    std::barrier start(kOwn + kShared);
    std::vector<int> status(kOwn + kShared, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kOwn + kShared; ++i) {
        threads.emplace_back([&, i] {
            std::string account = i < kOwn ? "many-" + std::to_string(i) : "contended";
            auto client = server_->Client();
            start.arrive_and_wait();
            // Each thread writes its own element and the main thread reads after the joins, so no
            // lock is needed.
            status[i] =
                server_->Post(*client, SaveBody(account, RecordWithCoins(i)), Token(account))
                    .status;
        });
    }
    for (auto& t : threads) t.join();
    for (int i = 0; i < kOwn + kShared; ++i) EXPECT_EQ(status[i], 200) << i;

    for (int i = 0; i < kOwn; ++i) {
        EXPECT_EQ(Stored("many-" + std::to_string(i)), RecordWithCoins(i)) << i;
    }
    // The contended account ends with one of the twenty records, whole, and its history is
    // ten distinct versions of the twenty, numbered 11 to 20.
    std::set<std::string> sent;
    for (int i = kOwn; i < kOwn + kShared; ++i) sent.insert(RecordWithCoins(i));
    EXPECT_TRUE(sent.count(Stored("contended")));
    CommandResult exported = Admin({"account", "export", "contended"});
    ASSERT_EQ(exported.exitCode, 0) << exported.out;
    auto doc = nlohmann::json::parse(exported.out, nullptr, false);
    ASSERT_EQ(doc["history"].size(), 10u);
    std::set<std::string> kept;
    // Newest first: twenty saves make the top number 20, and ten entries counting down end at 11,
    // so a gap or a repeat fails.
    int64_t expectSeq = kShared;
    for (const auto& v : doc["history"]) {
        EXPECT_EQ(v["seq"].get<int64_t>(), expectSeq--);
        EXPECT_TRUE(sent.count(v["data"].get<std::string>()));
        kept.insert(v["data"].get<std::string>());
    }
    EXPECT_EQ(kept.size(), 10u);
    EXPECT_EQ(doc["current"]["data"], doc["history"][0]["data"]);
}

SERVER_TEST_BACKENDS(ConcurrencyTest);

}  // namespace
}  // namespace server::test
