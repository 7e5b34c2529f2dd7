// The boards' parts that decide on their own: names, periods, daily seeds, the verifier's
// answers, the bounded pool, the [board] settings.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>

#include "BoardName.h"
#include "BoardPeriod.h"
#include "DailySeed.h"
#include "ServerHarness.h"
#include "Settings.h"
#include "Verifier.h"
#include "VerifierPool.h"

namespace server::test {
namespace {

// Calls the boards' helper functions and classes directly, with no server running. Most tests walk
// a table of inputs and print the failing one, so a new case is usually just a new row. The seed
// and settings tests write small files into a temporary directory and read them back. The pool
// test is the only one with threads and depends on the order in which jobs are posted and
// released.
TEST(BoardName, AcceptsShortPrintableNamesOnly) {
    // The limit is 16 characters however many bytes each takes, so 17 three-byte wide letters
    // fail. The name with a NUL is built with an explicit length, since the literal alone would
    // end at the NUL. A real U+FFFD must pass, so a decoder can't use that character as its sign
    // for broken UTF-8.
    const std::pair<std::string, bool> cases[] = {
        {"Ann", true},
        {"A", true},
        {"sixteen chars ok", true},
        {"Zoë the 2nd", true},
        {"名前のあるプレイヤー", true},
        {"🧗🧗🧗", true},
        {"", false},
        {"seventeen chars!!", false},
        {"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱ", false},  // 17 wide letters
        {" Ann", false},
        {"Ann ", false},
        {"   ", false},
        {"A\tB", false},
        {"A\nB", false},
        {std::string("A\0B", 3), false},
        {"A\x7f", false},
        {"A\xc2\x85", false},    // NEL, a C1 control
        {"A\u200bB", false},     // zero-width space
        {"admin\u202e", false},  // right-to-left override
        {"\xef\xbb\xbf"
         "Ann",
         false},  // byte order mark
        {"\xff\xfe", false},
        {"\xc0\xaf", false},      // overlong
        {"A\xef\xbf\xbd", true},  // a real U+FFFD is a character
    };
    for (const auto& [name, ok] : cases) {
        // The function returns the problem it found, so an empty optional means the name is
        // accepted.
        EXPECT_EQ(!PlayerNameProblem(name).has_value(), ok) << name;
    }
}

TEST(BoardPeriod, WeeksAreIsoWeeksAndDaysUtcDays) {
    // An ISO week belongs to the year that holds its Thursday. For Friday 2027-01-01 that is
    // 2026-12-31, hence 2026-W53; for Monday 2024-12-30 it is 2025-01-02, hence 2025-W01.
    auto ms = [](int64_t secs) { return secs * 1000; };
    // 2027-01-01 is a Friday: its ISO week is the last of 2026.
    EXPECT_EQ(PeriodOf(BoardKind::Week, ms(1798761600)), "2026-W53");
    EXPECT_EQ(PeriodOf(BoardKind::Day, ms(1798761600)), "2027-01-01");
    // One millisecond before midnight UTC still belongs to the old day; the week boundary is
    // tested the same way below.
    EXPECT_EQ(PeriodOf(BoardKind::Day, ms(1798761600) - 1), "2026-12-31");
    // 2024-12-30 (a Monday) starts 2025's first week.
    EXPECT_EQ(PeriodOf(BoardKind::Week, ms(1735516800)), "2025-W01");
    EXPECT_EQ(PeriodOf(BoardKind::Week, ms(1735516800) - 1), "2024-W52");
    EXPECT_EQ(PeriodOf(BoardKind::All, ms(1735516800)), "");
    EXPECT_EQ(IsoUtcMillis(1798761600123), "2027-01-01T00:00:00.123Z");

    EXPECT_TRUE(ValidPeriod(BoardKind::Week, "2026-W53"));
    EXPECT_TRUE(ValidPeriod(BoardKind::Daily, "2027-01-01"));
    EXPECT_TRUE(ValidPeriod(BoardKind::All, ""));
    // The form is strict: two digits, a capital W and weeks 01 to 53. A date or an empty period
    // does not fit a week board.
    for (const char* bad : {"2026-W00", "2026-W54", "2026-w01", "2026-01-01", "", "2026-W1"}) {
        EXPECT_FALSE(ValidPeriod(BoardKind::Week, bad)) << bad;
    }
    for (const char* bad : {"2027-13-01", "2027-00-10", "2027-01-32", "2027-1-01", "2027-W01"}) {
        EXPECT_FALSE(ValidPeriod(BoardKind::Day, bad)) << bad;
    }
    // The all-time board has no periods, so the empty string is its only valid one here.
    EXPECT_FALSE(ValidPeriod(BoardKind::All, "2027-01-01"));
}

TEST(DailySeed, OneSeedADayThatOnlyTheSecretGives) {
    std::string secret = "0123456789abcdef-secret";
    uint64_t today = DailySeed(secret, "2027-01-01");
    EXPECT_EQ(today, DailySeed(secret, "2027-01-01"));
    EXPECT_NE(today, DailySeed(secret, "2027-01-02"));
    EXPECT_NE(today, DailySeed(secret + "x", "2027-01-01"));
    // Integers below 2^53 fit a double exactly, so a seed survives JSON readers that keep numbers
    // as doubles.
    EXPECT_LT(today, uint64_t{1} << 53);
    EXPECT_LT(RandomSeed(), uint64_t{1} << 53);

    TempDir dir;
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before they are read. The line break after the secret must not become part of it.
    std::ofstream(dir.File("short")) << "tooshort\n";
    std::ofstream(dir.File("good")) << secret << "\n";
    EXPECT_EQ(ReadDailySecret(dir.File("good")), secret);
    // Caught by hand instead of with EXPECT_THROW because the message has to be inspected too.
    try {
        ReadDailySecret(dir.File("short"));
        ADD_FAILURE() << "a short secret was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).find("tooshort"), std::string::npos);  // never shown
    }
    EXPECT_THROW(ReadDailySecret(dir.File("missing")), std::runtime_error);
}

TEST(Verifier, ReadsTheGamesAnswerByItsExitCode) {
    using K = Verification::Kind;
    const std::string good =
        R"({"frames":600,"height":12.35,"height_mm":12345,"coins":1,"macarons":0,)"
        R"("hash":"ab12","matches":true,"seed":77,"build":"b1","version":1})"
        "\n";
    Verification v = ReadVerifierAnswer(0, good, "");
    EXPECT_EQ(v.kind, K::Matches);
    EXPECT_EQ(v.frames, 600);
    EXPECT_EQ(v.heightMm, 12345);
    EXPECT_DOUBLE_EQ(v.height, 12.35);
    EXPECT_EQ(v.seed, 77u);
    EXPECT_EQ(v.build, "b1");
    EXPECT_EQ(v.hash, "ab12");

    // Differs from the good answer only in its "matches" value.
    std::string diverged = good;
    diverged.replace(diverged.find("true"), 4, "false");
    // The exit code and the answer have to agree. Code 0 needs a valid answer with whole,
    // non-negative numbers; 3 means diverged even without output; 2 means refused; other codes
    // fail, even beside a good answer.
    const struct {
        int code;
        std::string out, err;
        K kind;
    } cases[] = {
        {3, diverged, "", K::Diverges},
        {3, "", "", K::Diverges},
        {0, diverged, "", K::Diverges},  // an answer that contradicts itself is not accepted
        {2, "", "other build id\nmore", K::Refused},
        {0, "not json", "", K::Failed},
        {0, R"({"frames":-1,"height_mm":5,"seed":1,"matches":true})", "", K::Failed},
        {0, R"({"frames":1,"height_mm":5.5,"seed":1,"matches":true})", "", K::Failed},
        {1, good, "", K::Failed},
        {-11, "", "", K::Failed},
        {134, "", "", K::Failed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadVerifierAnswer(c.code, c.out, c.err).kind, c.kind) << c.code << " " << c.out;
    }
    // Only the first line of the error output is kept as the detail.
    EXPECT_EQ(ReadVerifierAnswer(2, "", "other build id\nmore").detail, "other build id");
}

TEST(VerifierPool, RunsEveryJobTakenAndRefusesBeyondItsQueue) {
    // Jobs block on this until it is set, which keeps the single worker busy while the queue is
    // filled.
    std::promise<void> release;
    std::shared_future<void> go = release.get_future().share();
    std::atomic<int> ran{0}, started{0};
    {
        // One worker, two waiting places. The braces matter: the pool's end has to finish the jobs
        // before the count is read, and what the jobs refer to is declared outside so that it
        // outlives the pool.
        VerifierPool pool(1, 2);
        auto job = [&] {
            ++started;
            go.wait();
            ++ran;
        };
        // The loop below waits until the worker has taken this job; before that it could still
        // occupy one of the two places and a later post would be refused.
        ASSERT_TRUE(pool.TryPost(job));
        while (started == 0) std::this_thread::yield();
        // One runs (held), two wait; the fourth does not fit.
        EXPECT_TRUE(pool.TryPost(job));
        EXPECT_TRUE(pool.TryPost(job));
        EXPECT_FALSE(pool.TryPost(job));
        // The running job counts as pending too: 1 + 2 = 3.
        EXPECT_EQ(pool.Pending(), 3u);
        // Must come before the closing brace, or the pool would wait for jobs that can never
        // finish.
        release.set_value();
    }
    EXPECT_EQ(ran, 3);
}

TEST(BoardSettings, ReadFromTheBoardTable) {
    TempDir dir;
    std::ofstream(dir.File("s.toml")) << "[board]\nverifier = \"/usr/bin/true\"\n"
                                         "verifier_threads = 3\nmin_elapsed_ratio = 0\n"
                                         "ticket_seconds = 60\nsubmissions_per_minute = 2.5\n"
                                         "daily_secret_file = \"/etc/x\"\n";
    ServerSettings s;
    ApplyTomlFile(dir.File("s.toml"), s);
    EXPECT_TRUE(s.board.Enabled());
    EXPECT_EQ(s.board.verifier, "/usr/bin/true");
    EXPECT_EQ(s.board.verifierThreads, 3);
    // No queue length is set in the file, so this one is derived: 12 for three threads.
    EXPECT_EQ(s.board.QueueLength(), 12u);
    // Zero is a valid ratio and must not be mistaken for an unset one, whose default is 0.95; a
    // negative one is refused below.
    EXPECT_EQ(s.board.minElapsedRatio, 0.0);
    EXPECT_EQ(s.board.ticketSeconds, 60);
    EXPECT_EQ(s.board.submissionsPerMinute, 2.5);
    EXPECT_EQ(s.board.dailySecretFile, "/etc/x");

    ServerSettings defaults;
    EXPECT_FALSE(defaults.board.Enabled());
    EXPECT_EQ(defaults.board.minElapsedRatio, 0.95);
    EXPECT_EQ(defaults.board.ticketSeconds, 7200);
    for (const char* bad : {"verifier_threads = 0", "min_elapsed_ratio = -1", "verifier = 3",
                            "ticket_seconds = \"long\""}) {
        std::ofstream(dir.File("bad.toml")) << "[board]\n" << bad << "\n";
        // Fresh settings for each case, so nothing carries over from the one before.
        ServerSettings b;
        EXPECT_THROW(ApplyTomlFile(dir.File("bad.toml"), b), std::runtime_error) << bad;
    }
}

}  // namespace
}  // namespace server::test
