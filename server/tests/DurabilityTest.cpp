// A save that was answered survives the server being killed outright.
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "ServerFixture.h"

namespace server::test {
namespace {

// Four clients save to fresh accounts while the server is stopped under them, by SIGKILL in one
// test and SIGTERM in the other. The server is then started again and each save that got a 200 is
// loaded back and compared. A number enters the answered set only after its reply has arrived, so
// a save cut off before its answer is not held against the server.
class DurabilityTest : public ServerTest {};

TEST_P(DurabilityTest, EveryAnsweredSaveIsThereAfterSigkill) {
    constexpr int kClients = 4;
    constexpr int kMaxSavesPerClient = 150;  // bounded even if the kill came late
    std::mutex mutex;
    std::set<int> answered;
    std::atomic<int> count{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            auto client = server_->Client();
            for (int i = 0; i < kMaxSavesPerClient; ++i) {
                // Unique across clients because i stays below 150: client 2 at i = 5 gives 2005.
                // Account and coins both come from n, so the number alone is enough to check the
                // save later.
                int n = c * 1000 + i;
                std::string account = "dur-" + std::to_string(n);
                Reply r =
                    server_->Post(*client, SaveBody(account, RecordWithCoins(n)), Token(account));
                if (r.status != 200) return;  // the server is gone
                // The mutex guards the set; count is atomic so that the main thread can poll it
                // without the lock.
                std::lock_guard lock(mutex);
                answered.insert(n);
                ++count;
            }
        });
    }
    // Waits for 60 of at most 600 saves, so the kill finds clients with work left. Running() ends
    // the wait if the server dies early.
    while (count < 60 && server_->Running())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    server_->Kill();  // SIGKILL while the clients are still saving
    for (auto& t : clients) t.join();
    ASSERT_GE(answered.size(), 60u);

    if (GetParam() == Backend::Sqlite) {
        // Checked before the restart, on the file as the kill left it, and closed again before the
        // server opens it.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dir_.File("save.db").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
        sqlite3_finalize(st);
        sqlite3_close(db);
    }

    server_->Start();
    EXPECT_EQ(server_->Get("/healthz").status, 200);
    auto client = server_->Client();
    for (int n : answered) {
        std::string account = "dur-" + std::to_string(n);
        Reply r = server_->Post(*client, LoadBody(account), Token(account));
        ASSERT_EQ(r.status, 200);
        EXPECT_EQ(r.body, R"({"message":{"data":")" + RecordWithCoins(n) + "\"}}") << account;
    }
}

// SIGTERM in the middle of saving: the saves in flight are answered, the process exits 0, and
// every answered save is there on the next start.
TEST_P(DurabilityTest, SigtermFinishesTheRequestsInFlight) {
    constexpr int kClients = 4;
    std::mutex mutex;
    std::set<int> answered;
    std::atomic<int> count{0}, failedWithStatus{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            auto client = server_->Client();
            for (int i = 0; i < 150; ++i) {
                int n = c * 1000 + i;
                std::string account = "term-" + std::to_string(n);
                Reply r =
                    server_->Post(*client, SaveBody(account, RecordWithCoins(n)), Token(account));
                if (r.status != 200) {
                    // Status 0 means no answer came, which is expected once the server has
                    // stopped; another status means a request was taken but not completed.
                    if (r.status != 0) ++failedWithStatus;
                    return;
                }
                std::lock_guard lock(mutex);
                answered.insert(n);
                ++count;
            }
        });
    }
    while (count < 40 && server_->Running())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Called before the joins, so the signal arrives while clients may still be saving.
    EXPECT_EQ(server_->Terminate(), 0) << server_->Log();
    for (auto& t : clients) t.join();
    EXPECT_EQ(failedWithStatus, 0);  // a request is answered in full or not taken at all

    server_->Start();
    auto client = server_->Client();
    for (int n : answered) {
        std::string account = "term-" + std::to_string(n);
        Reply r = server_->Post(*client, LoadBody(account), Token(account));
        EXPECT_EQ(r.body, R"({"message":{"data":")" + RecordWithCoins(n) + "\"}}") << account;
    }
}

SERVER_TEST_BACKENDS(DurabilityTest);

}  // namespace
}  // namespace server::test
