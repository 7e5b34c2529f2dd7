// The shared boards over HTTPS on each storage backend: runs are ranked by the height the
// server's own replay computed, and nothing a client forges changes a board.
#include <future>
#include <thread>

#include "BoardFixture.h"

namespace server::test {
namespace {

using nlohmann::json;

// Drives a running server through its requests and the operator's commands, and checks both the
// replies and the boards read back afterwards. A run starts with a ticket and a seed; the fake
// replay must carry that seed, and its height is the sum of its inputs. Submitting it uses the
// ticket up and places the account on the boards. A second fixture covers a server whose boards
// are off.
class BoardTest : public BoardServerTest {};

TEST_P(BoardTest, RunsAreRankedByTheHeightTheServerComputedAndTheirGhostsKept) {
    ASSERT_EQ(Call("SetName", {{"googleplayid", "ann"}, {"name", "Ann"}}, "ann").status, 200);
    ASSERT_EQ(Call("SetName", {{"googleplayid", "bob"}, {"name", "Bôb ✓"}}, "bob").status, 200);

    auto [ticket, seed] = Start("ann");
    FakeRun run;
    run.seed = seed;
    // The replayed height is 1200 + 34 = 1234 mm, which the reply also gives in metres with two
    // decimals, 1.23.
    run.inputs = {1200, 34};
    run.claim = 999999;  // the file's own word is never taken
    Reply r = Submit("ann", ticket, run.Base64());
    ASSERT_EQ(r.status, 200) << r.body;
    json m = r.Json()["message"];
    EXPECT_EQ(m["height_mm"], 1234);
    EXPECT_EQ(m["height"], 1.23);
    EXPECT_EQ(m["rank"], 1);
    for (const char* b : {"all", "week", "day"}) {
        EXPECT_EQ(m["boards"][b]["rank"], 1) << b;
        EXPECT_EQ(m["boards"][b]["best"], true) << b;
    }
    // The run was not started as a daily one, so the reply must leave that board out altogether.
    EXPECT_FALSE(m["boards"].contains("daily"));

    ASSERT_EQ(Play("bob", 5000).status, 200);
    ASSERT_EQ(Play("cid", 1234).status, 200);  // ties with ann, later: ranks after her
    Reply lower = Play("bob", 10);             // not his best: the board keeps the better run
    ASSERT_EQ(lower.status, 200) << lower.body;
    // The reply describes the standing entry, not the run just sent: 10 mm was submitted, 5000 mm
    // is reported.
    EXPECT_EQ(lower.Json()["message"]["boards"]["all"]["best"], false);
    EXPECT_EQ(lower.Json()["message"]["boards"]["all"]["height_mm"], 5000);

    json all = Board("all");
    EXPECT_EQ(all["total"], 3);
    ASSERT_EQ(all["entries"].size(), 3u) << all;
    // The third player never set a name, so the row carries an empty one; the equal heights are
    // ordered by time.
    std::vector<std::pair<std::string, long long>> want = {
        {"Bôb ✓", 5000}, {"Ann", 1234}, {"", 1234}};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(all["entries"][i]["rank"], i + 1);
        EXPECT_EQ(all["entries"][i]["name"], want[i].first);
        EXPECT_EQ(all["entries"][i]["height_mm"], want[i].second);
        EXPECT_FALSE(all["entries"][i].contains("account"));  // others' ids are not handed out
    }
    // This request names no account, so there is no own row to report.
    EXPECT_TRUE(all["me"].is_null());

    // The caller's own row, marked, and the rows around it.
    json mine = Board("all", {{"googleplayid", "cid"}}, "cid");
    EXPECT_EQ(mine["me"]["rank"], 3);
    EXPECT_EQ(mine["entries"][2]["me"], true);
    EXPECT_EQ(mine["entries"][0]["me"], false);
    // Rank 3 is the last of three, so a window of two has to reach upwards and covers ranks 2 and
    // 3.
    json around = Board("all", {{"around", "cid"}, {"limit", 2}}, "cid");
    ASSERT_EQ(around["entries"].size(), 2u) << around;
    EXPECT_EQ(around["entries"][0]["rank"], 2);
    EXPECT_EQ(around["entries"][1]["rank"], 3);
    // The account to centre on must be the caller's own: this token belongs to cid, not to ann.
    EXPECT_EQ(Call("GetBoard", {{"board", "all"}, {"around", "ann"}}, "cid").status, 403);

    // The ghost of a rank is the replay exactly as submitted.
    Reply ghost = Call("GetGhost", {{"board", "all"}, {"rank", 2}});
    ASSERT_EQ(ghost.status, 200) << ghost.body;
    EXPECT_EQ(ghost.Json()["message"]["replay"], run.Base64());
    EXPECT_EQ(ghost.Json()["message"]["name"], "Ann");
    // Only three entries exist, so rank 4 is the first without a ghost.
    EXPECT_EQ(Call("GetGhost", {{"board", "all"}, {"rank", 4}}).Json()["reason"], "no_entry");

    // Week and day boards of now; past periods are listed.
    json week = Board("week");
    EXPECT_EQ(week["entries"].size(), 3u);
    json weeks = Board("week", {{"periods", true}});
    ASSERT_EQ(weeks["periods"].size(), 1u);
    EXPECT_EQ(weeks["periods"][0], week["period"]);
    // A well-formed week without runs is an empty board, not an error; the next check sends a
    // day's date to the week board, and that is refused as a bad period.
    EXPECT_EQ(Board("week", {{"period", "2020-W01"}})["entries"].size(), 0u);
    EXPECT_EQ(Call("GetBoard", {{"board", "week"}, {"period", "2020-01-01"}}).Json()["reason"],
              "bad_period");
    EXPECT_EQ(Call("GetBoard", {{"board", "month"}}).Json()["reason"], "bad_board");
}

TEST_P(BoardTest, ForgedOrBrokenSubmissionsAreRefusedWithAReasonAndChangeNothing) {
    ASSERT_EQ(Play("ann", 3000).status, 200);
    // The whole reply is kept, so a change in any rank, name, height or total shows up in the
    // comparisons below.
    json before = Board("all");
    auto [ticket, seed] = Start("eve");
    // A genuine open ticket, but issued to ann: eve must get the same answer for it as for one
    // that was made up.
    auto [othersTicket, othersSeed] = Start("ann");
    // Builds a run that fits eve's seed and then applies one change to it. At 900000 mm it would
    // beat ann's 3000, so a case accepted by mistake would visibly alter the board.
    auto with = [&](auto change) {
        FakeRun r;
        r.seed = seed;
        r.inputs = {900000};
        change(r);
        return r.Base64();
    };
    struct Case {
        const char* what;
        std::string ticket;
        std::string replay;
        int status;
        const char* reason;
    };
    // Limits are tested one step beyond: at 60 frames a second an hour is 216000 frames, so 216001
    // is too long, and (1 << 20) + 1 bytes is one over 1 MiB. Text that is not Base64 is a bad
    // request, while valid Base64 around junk gets as far as being malformed.
    const Case cases[] = {
        {"tampered inputs", ticket, with([](FakeRun& r) { r.tamper = true; }), 400, "tampered"},
        {"foreign build", ticket, with([](FakeRun& r) { r.build = "other"; }), 400, "malformed"},
        {"not a replay", ticket, platform::codec::Base64Encode("junk"), 400, "malformed"},
        {"another seed", ticket, with([&](FakeRun& r) { r.seed = seed + 1; }), 400, "wrong_seed"},
        {"over an hour", ticket, with([](FakeRun& r) { r.frames = 216001; }), 400, "malformed"},
        {"someone else's ticket", othersTicket, with([](FakeRun&) {}), 400, "unknown_ticket"},
        {"made-up ticket", "0123456789abcdef", with([](FakeRun&) {}), 400, "unknown_ticket"},
        {"not Base64", ticket, "%%%", 400, "bad_request"},
        {"over 1 MiB", ticket, platform::codec::Base64Encode(std::string((1 << 20) + 1, 'x')), 413,
         "replay_too_large"},
    };
    for (const auto& c : cases) {
        Reply r = Submit("eve", c.ticket, c.replay);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
        EXPECT_EQ(r.Json()["reason"], c.reason) << c.what << ": " << r.body;
        // Compared after each case, so a change is pinned to the submission that caused it.
        EXPECT_EQ(Board("all"), before) << c.what;
    }
    // None of them used the ticket up; the honest run does, once.
    Reply honest = Submit("eve", ticket, with([](FakeRun& r) { r.inputs = {10}; }));
    ASSERT_EQ(honest.status, 200) << honest.body;
    // Taken after the 10 mm run. The repeat below carries 900000 mm, so recording it would raise
    // eve's entry and break the second comparison.
    json after = Board("all");
    Reply again = Submit("eve", ticket, with([](FakeRun&) {}));
    EXPECT_EQ(again.status, 409) << again.body;
    EXPECT_EQ(again.Json()["reason"], "ticket_used");
    EXPECT_EQ(Board("all"), after);
    // A token of another account is refused as for saves.
    Reply stolen =
        Call("SubmitRun",
             {{"googleplayid", "ann"}, {"ticket", othersTicket}, {"replay", with([](FakeRun&) {})}},
             "eve");
    // 403 and not 400: the token is eve's while the request speaks for ann, and the ticket really
    // is ann's, so only the account mismatch can explain the refusal.
    EXPECT_EQ(stolen.status, 403);
}

// Four threads race with one ticket and different heights, 100 to 400 mm. Which one wins is left
// open; only the count of winners is fixed.
TEST_P(BoardTest, OneTicketSubmittedTwiceAtOnceRecordsOnce) {
    auto [ticket, seed] = Start("ann");
    FakeRun run;
    run.seed = seed;
    std::vector<std::future<Reply>> replies;
    for (int i = 0; i < 4; ++i) {
        // The loop counter is copied because it changes while the threads run; the ticket and run
        // are shared by reference and outlive them, as every future is waited for below.
        replies.push_back(std::async(std::launch::async, [&, i] {
            FakeRun r = run;
            r.inputs = {100 * (i + 1)};
            return Submit("ann", ticket, r.Base64());
        }));
    }
    int accepted = 0, used = 0;
    for (auto& f : replies) {
        Reply r = f.get();
        accepted += r.status == 200;
        // The reason is checked as well, so a loser turned away for some other cause would leave
        // this count short of 3.
        used += r.status == 409 && r.Json()["reason"] == "ticket_used";
    }
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(used, 3);
    EXPECT_EQ(Board("all")["total"], 1);
}

TEST_P(BoardTest, DailyChallengeHasOneSeedForEveryoneAndItsOwnBoard) {
    // A daily run is started with "day" but read back from the "daily" board; the "day" board is a
    // different one that takes normal runs too.
    auto [t1, s1] = Start("ann", "day");
    auto [t2, s2] = Start("bob", "day");
    auto [t3, s3] = Start("ann", "all");
    EXPECT_EQ(s1, s2);
    // The same account gets a different seed for a normal run, so each run has to be submitted
    // with its own ticket and seed.
    EXPECT_NE(s1, s3);
    FakeRun run;
    run.seed = s1;
    run.inputs = {777};
    Reply r = Submit("ann", t1, run.Base64());
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(r.Json()["message"]["boards"]["daily"]["rank"], 1);
    json daily = Board("daily");
    ASSERT_EQ(daily["entries"].size(), 1u);
    EXPECT_EQ(daily["entries"][0]["height_mm"], 777);
    EXPECT_EQ(Board("all")["entries"].size(), 1u);  // a daily run counts on the others too
    // A normal run stays off the daily board.
    run.seed = s3;
    ASSERT_EQ(Submit("ann", t3, run.Base64()).status, 200);
    EXPECT_EQ(Board("daily")["total"], 1);
    // A run can't be started for the week board, although that board can be read.
    EXPECT_EQ(Call("RunStart", {{"googleplayid", "ann"}, {"board", "week"}}, "ann").status, 400);
}

TEST_P(BoardTest, OperatorShowsRemovesAndReverifiesTheBoards) {
    ASSERT_EQ(Call("SetName", {{"googleplayid", "ann"}, {"name", "Ann"}}, "ann").status, 200);
    ASSERT_EQ(Play("ann", 2500).status, 200);
    ASSERT_EQ(Play("bob", 1500).status, 200);

    CommandResult show = Admin({"board", "show", "all", "--limit", "5"});
    ASSERT_EQ(show.exitCode, 0) << show.out;
    // The command prints one JSON object per line, best rank first. Unlike GetBoard, it shows the
    // operator the account ids.
    std::istringstream lines(show.out);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    json a = json::parse(first, nullptr, false), b = json::parse(second, nullptr, false);
    EXPECT_EQ(a["rank"], 1);
    EXPECT_EQ(a["account"], "ann");
    EXPECT_EQ(a["name"], "Ann");
    EXPECT_EQ(a["height_mm"], 2500);
    EXPECT_EQ(b["account"], "bob");
    // Exit code 2 marks a wrong argument; 1 is used below for mismatches found and for nothing to
    // remove.
    EXPECT_EQ(Admin({"board", "show", "month"}).exitCode, 2);

    std::string verifier = FakeVerifierCommand(dir_, "verifier");
    CommandResult ok = Admin({"board", "reverify", "--verifier", verifier});
    EXPECT_EQ(ok.exitCode, 0) << ok.out;
    EXPECT_NE(ok.out.find(R"({"checked":2,"mismatches":0})"), std::string::npos) << ok.out;
    // A build whose simulation gives other heights: every stored run is reported.
    std::string newer = FakeVerifierCommand(dir_, "newer-build", "--height-offset 5");
    // Reverifying only reports: the 5 mm offset makes both runs mismatch, yet bob's row still
    // reads 1500 further down.
    CommandResult bad = Admin({"board", "reverify", "--verifier", newer});
    EXPECT_EQ(bad.exitCode, 1) << bad.out;
    EXPECT_NE(bad.out.find(R"("stored_height_mm":2500)"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find(R"({"checked":2,"mismatches":2})"), std::string::npos) << bad.out;

    CommandResult removed = Admin({"board", "remove", "ann"});
    EXPECT_EQ(removed.exitCode, 0) << removed.out;
    // The first call took the rows away, so repeating it finds nothing and says so by its exit
    // code.
    EXPECT_EQ(Admin({"board", "remove", "ann"}).exitCode, 1);
    // The server's cached top follows within its second.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    json all = Board("all");
    ASSERT_EQ(all["entries"].size(), 1u);
    EXPECT_EQ(all["entries"][0]["height_mm"], 1500);
    // One run left to check means the removal took ann's stored replay along with her rows.
    EXPECT_NE(Admin({"board", "reverify", "--verifier", verifier}).out.find(R"("checked":1)"),
              std::string::npos);
    // Deleting an account deletes its board rows too.
    EXPECT_EQ(Admin({"account", "delete", "bob"}).exitCode, 0);
    // Checked without a wait, unlike the server's reply above; an empty board prints nothing at
    // all.
    EXPECT_EQ(Admin({"board", "show", "all"}).out, "");
}

TEST_P(BoardTest, NamesMustBeShortAndPrintable) {
    // Length is counted in characters, not bytes: the Japanese name has 10 characters in 30 bytes
    // and passes, while 17 ASCII letters fail.
    const std::pair<std::string, int> names[] = {
        {"Ann", 200},      {"名前のあるプレイヤー", 200},
        {"", 400},         {"seventeen chars!!", 400},
        {" Ann", 400},     {"A\tB", 400},
        {"A\u202eB", 400},
    };
    for (const auto& [name, status] : names) {
        Reply r = Call("SetName", {{"googleplayid", "ann"}, {"name", name}}, "ann");
        EXPECT_EQ(r.status, status) << name << ": " << r.body;
    }
    // Without any token the answer is 401; a valid token of another account gets 403 elsewhere in
    // these tests.
    EXPECT_EQ(Call("SetName", {{"googleplayid", "ann"}, {"name", "Ann"}}).status, 401);
}

SERVER_TEST_BACKENDS(BoardTest);

// Without a verifier the server keeps no boards and says so.
class NoBoardTest : public ServerTest {};

// The requests carry no token and lack most parameters, so the 503 must come before any of those
// checks.
TEST_P(NoBoardTest, BoardServicesAnswer503WhenTheBoardsAreOff) {
    for (const char* s : {"RunStart", "SubmitRun", "GetBoard", "GetGhost", "SetName"}) {
        std::string body = json{{"service", s}, {"param", {{"board", "all"}}}}.dump();
        Reply r = server_->Post(body);
        EXPECT_EQ(r.status, 503) << s;
        EXPECT_EQ(r.Json()["reason"], "boards_off") << s;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, NoBoardTest, ::testing::Values(Backend::Sqlite), ParamName);

}  // namespace
}  // namespace server::test
