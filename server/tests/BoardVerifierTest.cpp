// Re-playing runs in a child process: a replay that crashes, hangs, floods or starves the
// verifier costs that one verification, never the server; a full queue is told to come back.
#include <future>

#include "BoardFixture.h"

namespace server::test {
namespace {

using nlohmann::json;

class BoardVerifierTest : public BoardServerTest {
protected:
    std::string BoardToml() const override {
        return std::string("min_elapsed_ratio = 0\nverifier_seconds = 2\n") +
               "verifier_memory_mb = " + (VerifierUnderEmulator() ? "0" : "512") +
               "\nverifier_threads = 1\nverifier_queue = 1\nsubmissions_per_minute = 100000\n";
    }
};

TEST_P(BoardVerifierTest, HostileReplaysCostOneVerificationAndTheServerCarriesOn) {
    const std::pair<const char*, std::pair<int, const char*>> acts[] = {
        {"crash", {500, "verifier_failed"}},        {"garbage", {500, "verifier_failed"}},
        {"flood", {500, "verifier_failed"}},        {"hang", {503, "verifier_timeout"}},
        {"closed-hang", {503, "verifier_timeout"}}, {"hog", {500, "verifier_failed"}},
    };
    for (const auto& [act, want] : acts) {
        if (VerifierUnderEmulator() && std::string(act) == "hog") continue;  // no limit to hit
        auto [ticket, seed] = Start("eve");
        FakeRun run;
        run.seed = seed;
        run.act = act;
        Reply r = Submit("eve", ticket, run.Base64());
        EXPECT_EQ(r.status, want.first) << act << ": " << r.body;
        EXPECT_EQ(r.Json()["reason"], want.second) << act << ": " << r.body;
        if (want.first == 503) {
            EXPECT_FALSE(r.headers["Retry-After"].empty()) << act;
        }
        // The same ticket still records an honest run afterwards.
        run.act = "";
        run.inputs = {42};
        Reply honest = Submit("eve", ticket, run.Base64());
        EXPECT_EQ(honest.status, 200) << act << ": " << honest.body;
    }
    EXPECT_TRUE(server_->Running());
    EXPECT_EQ(Board("all")["entries"][0]["height_mm"], 42);
}

TEST_P(BoardVerifierTest, AFullVerificationQueueAnswers503WithRetryAfter) {
    // One verifier and one place in the queue: of four hanging runs at once, two wait their
    // time out and the others are sent away at once.
    std::vector<std::future<Reply>> replies;
    for (int i = 0; i < 4; ++i) {
        auto [ticket, seed] = Start("eve" + std::to_string(i));
        FakeRun run;
        run.seed = seed;
        run.act = "hang";
        std::string account = "eve" + std::to_string(i), replay = run.Base64();
        replies.push_back(std::async(std::launch::async, [this, account, ticket, replay] {
            return Submit(account, ticket, replay);
        }));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // in this order
    }
    int busy = 0, timedOut = 0;
    for (auto& f : replies) {
        Reply r = f.get();
        if (r.status == 503 && r.Json()["reason"] == "busy") {
            ++busy;
            EXPECT_GE(std::stoi(r.headers["Retry-After"]), 1);
        }
        timedOut += r.status == 503 && r.Json()["reason"] == "verifier_timeout";
    }
    EXPECT_EQ(busy, 2);
    EXPECT_EQ(timedOut, 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, BoardVerifierTest, ::testing::Values(Backend::Sqlite),
                         ParamName);

// With the real elapsed-time check: a run cannot arrive before it could have been played.
class BoardElapsedTest : public BoardServerTest {
protected:
    std::string BoardToml() const override { return "submissions_per_minute = 100000\n"; }
};

TEST_P(BoardElapsedTest, ARunSubmittedSoonerThanItsLengthIsTold429AndKeepsItsTicket) {
    auto [ticket, seed] = Start("eve");
    FakeRun run;
    run.seed = seed;
    run.frames = 60 * 60 * 10;  // ten minutes of play
    Reply r = Submit("eve", ticket, run.Base64());
    EXPECT_EQ(r.status, 429) << r.body;
    EXPECT_EQ(r.Json()["reason"], "too_fast");
    int wait = std::stoi(r.headers["Retry-After"]);
    EXPECT_GE(wait, 560);  // 0.95 × 600 s, less the moments already past
    EXPECT_LE(wait, 570);
    EXPECT_EQ(Board("all")["total"], 0);
    // A short run passes (0.95 × 6 frames is a tenth of a second).
    run.frames = 6;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Submit("eve", ticket, run.Base64()).status, 200);
}

INSTANTIATE_TEST_SUITE_P(Backends, BoardElapsedTest, ::testing::Values(Backend::Sqlite), ParamName);

}  // namespace
}  // namespace server::test
