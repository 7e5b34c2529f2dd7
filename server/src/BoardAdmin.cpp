/*
 * Prints, prunes and re-checks what a BoardStore holds. PrintBoard turns a board name and period
 * into a BoardKey before it asks the store for rows, and reports bad arguments on `err` so that
 * `out` carries only rows. ReverifyBoards feeds each stored replay through the Verifier and
 * compares the outcome with the stored row.
 */
#include "BoardAdmin.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/codec/Base64.h"

namespace server {

using nlohmann::ordered_json;

namespace {

const char* KindText(Verification::Kind k) {
    switch (k) {
        case Verification::Kind::Matches:
            return "matches";
        case Verification::Kind::Diverges:
            return "diverges";
        case Verification::Kind::Refused:
            return "refused";
        case Verification::Kind::Failed:
            return "failed";
        case Verification::Kind::TimedOut:
            return "timed_out";
    }
    return "failed";
}

}  // namespace

int PrintBoard(BoardStore& store, const std::string& board, const std::string& period,
               int64_t limit, int64_t nowMs, std::ostream& out, std::ostream& err) {
    auto kind = ParseBoardKind(board);
    if (!kind) {
        err << "unknown board " << board << " (all, week, day or daily)\n";
        return 2;
    }
    // An empty period means the one that holds nowMs. The check below sees both cases, so "all"
    // with any explicit period exits with 2.
    BoardKey key{*kind, period.empty() ? PeriodOf(*kind, nowMs) : period};
    if (!ValidPeriod(*kind, key.period)) {
        err << "malformed period " << period << " (2027-W01 for a week, 2027-01-01 for a day)\n";
        return 2;
    }
    for (const auto& e : store.Top(key, limit)) {
        // Height is in metres rounded to the centimetre: 12345 mm gives 1234.5, rounds to 1235 and
        // prints as 12.35. The replace handler turns invalid UTF-8 into U+FFFD, where the default
        // would throw.
        out << ordered_json{{"rank", e.rank},
                            {"account", e.account},
                            {"name", e.name},
                            {"height", std::round(static_cast<double>(e.heightMm) / 10.0) / 100.0},
                            {"height_mm", e.heightMm},
                            {"when", IsoUtcMillis(e.achievedAtMs)}}
                   .dump(-1, ' ', false, ordered_json::error_handler_t::replace)
            << "\n";
    }
    return 0;
}

int RemoveFromBoards(BoardStore& store, const std::string& account, std::ostream& out) {
    if (!store.Remove(account)) return 1;
    out << "took " << account << " off every board\n";
    return 0;
}

int ReverifyBoards(BoardStore& store, Verifier& verifier, int64_t maxFrames, std::ostream& out) {
    int64_t checked = 0, mismatches = 0;
    store.ForEachRun([&](const StoredRun& s) {
        ++checked;
        auto bytes = platform::codec::Base64Decode(s.run.replay);
        Verification v;
        if (bytes) {
            v = verifier.Verify(*bytes, maxFrames);
        } else {
            v.detail = "the stored replay is not Base64";
        }
        // A Matches verdict is not enough: the height and seed must also equal the row's own
        // columns. Testing `bytes` counts an undecodable replay as a mismatch whatever kind `v`
        // starts with.
        bool same = bytes && v.kind == Verification::Kind::Matches &&
                    v.heightMm == s.run.heightMm && v.seed == s.run.seed;
        if (same) return;
        ++mismatches;
        out << ordered_json{{"run_id", s.runId},
                            {"account", s.run.account},
                            {"stored_height_mm", s.run.heightMm},
                            {"outcome", KindText(v.kind)},
                            {"height_mm", v.heightMm},
                            {"detail", v.detail}}
                   .dump(-1, ' ', false, ordered_json::error_handler_t::replace)
            << "\n";
    });
    out << ordered_json{{"checked", checked}, {"mismatches", mismatches}}.dump() << "\n";
    // An empty store still prints its summary, with both counts 0, and returns 0.
    return mismatches == 0 ? 0 : 1;
}

}  // namespace server
