/*
 * Turns requests for the shared boards into JSON answers: a run starts with a ticket and seed
 * issued here, is submitted against that ticket, re-played by the verifier and only then recorded.
 * Requests are checked on the calling thread, where a refusal is thrown as a ServiceError. Writes
 * and verifications then go to one of two pools and answer through `done`, while reads answer at
 * once. The ticket carries account, seed, day and issue time from RunStart to Finish. Each board
 * change made here bumps writes_, which puts the kept top texts out of date.
 */
#include "BoardService.h"

#include <openssl/rand.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "BoardName.h"
#include "DailySeed.h"
#include "ServiceError.h"
#include "Storage.h"
#include "platform/codec/Base64.h"

namespace server {

using nlohmann::json;

namespace {

constexpr int64_t kDefaultLimit = 50;
// Also caps how many periods GetBoard lists, not just the rows of a board.
constexpr int64_t kMaxLimit = 100;
// Ids made here are 32 characters, so this leaves room and still stops long text before the store
// is asked.
constexpr size_t kMaxTicketBytes = 64;
constexpr int64_t kCacheMs = 1000;
const ServiceError kWritersBusy{503, "the server is busy, try again shortly", 1, "busy"};

// Being noreturn lets callers refuse in the middle of a function or switch case without a return
// or break after it.
[[noreturn]] void Refuse(int status, const char* reason, std::string message, int retryAfter = 0) {
    throw ServiceError{status, std::move(message), retryAfter, reason};
}

// GetBoard builds this same {"message": ...} envelope by hand around TopPart's text, so the two
// must change together.
ServiceReply Reply(const std::string& service, const json& message) {
    return ServiceReply{200, json{{"message", message}}.dump(), service, 0};
}

ServiceReply ErrorReply(const std::string& service, const ServiceError& e) {
    return ServiceReply{e.status, json{{"error", e.message}, {"reason", e.reason}}.dump(), service,
                        e.retryAfter};
}

// The operator's side of a failure; the client learns only what went wrong, not the detail.
void Report(const std::string& service, const char* what, const std::string& detail) {
    // The detail may hold bytes that are not UTF-8. Without `replace`, dump would throw here, and
    // Offload's error path would end before it had answered the request.
    std::fprintf(stderr, "%s\n",
                 json{{"error", what}, {"service", service}, {"detail", detail}}
                     .dump(-1, ' ', false, json::error_handler_t::replace)
                     .c_str());
}

// A missing member and an explicit null look the same to callers. The result refers into `param`
// or to the static null, so it must not outlive `param`.
const json& Member(const json& param, const char* name) {
    static const json kNull;
    if (!param.is_object()) Refuse(400, "bad_request", "\"param\" must be an object");
    auto it = param.find(name);
    return it == param.end() ? kNull : *it;
}

// The limit counts bytes, not characters. An empty string is a value here, distinct from nothing.
std::optional<std::string> OptionalText(const json& param, const char* name, size_t maxBytes) {
    const json& v = Member(param, name);
    if (v.is_null()) return std::nullopt;
    if (!v.is_string() || v.get_ref<const std::string&>().size() > maxBytes) {
        Refuse(400, "bad_request", std::string("\"") + name + "\" must be a short string");
    }
    return v.get<std::string>();
}

BoardKind Kind(const json& param) {
    const json& v = Member(param, "board");
    auto k = v.is_string() ? ParseBoardKind(v.get_ref<const std::string&>()) : std::nullopt;
    if (!k) Refuse(400, "bad_board", "\"board\" must be all, week, day or daily");
    return *k;
}

// The board and period a read names (the current period when none is given).
BoardKey KeyOf(const json& param, int64_t nowMs) {
    // A period given as "" is still checked by ValidPeriod; only a missing or null one becomes the
    // current period. The longest form, like 2027-W01, has 8 bytes, well within 16.
    BoardKey key{Kind(param), ""};
    auto period = OptionalText(param, "period", 16);
    key.period = period ? *period : PeriodOf(key.kind, nowMs);
    if (!ValidPeriod(key.kind, key.period)) {
        Refuse(400, "bad_period", "\"period\" must be like 2027-W01 (week) or 2027-01-01 (day)");
    }
    return key;
}

// The fallback is returned without the range check. 2.0 is refused, being a JSON float, and an
// unsigned number beyond int64_t converts to a negative one, which the callers' low of 1 turns
// away.
int64_t Integer(const json& param, const char* name, int64_t fallback, int64_t low, int64_t high) {
    const json& v = Member(param, name);
    if (v.is_null()) return fallback;
    if (!v.is_number_integer() || v.get<int64_t>() < low || v.get<int64_t>() > high) {
        Refuse(400, "bad_request",
               std::string("\"") + name + "\" must be a whole number from " + std::to_string(low) +
                   " to " + std::to_string(high));
    }
    return v.get<int64_t>();
}

// Rounds to whole centimetres first, then scales: 12345 mm gives 1234.5, rounded to 1235, so
// 12.35.
double Metres(int64_t mm) {
    return std::round(static_cast<double>(mm) / 10.0) / 100.0;
}

// An empty `me` marks no row as the caller's, which is what lets TopPart share one text among all
// callers.
json EntryJson(const BoardEntry& e, const std::string& me) {
    return json{{"rank", e.rank},
                {"name", e.name},
                {"height", Metres(e.heightMm)},
                {"height_mm", e.heightMm},
                {"when", IsoUtcMillis(e.achievedAtMs)},
                {"me", !me.empty() && e.account == me}};
}

// 16 random bytes become 32 hex digits; %02x keeps the leading zero, so byte 10 is "0a". `two`
// holds two digits and the terminator. A failure throws before RunStart has posted anything.
std::string NewTicketId() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("RAND_bytes failed");
    std::string hex;
    char two[3];
    for (unsigned char b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    return hex;
}

}  // namespace

// The three limiters count apart, so starting runs does not use up submissions; 10 a minute is
// passed as about 0.167 a second. Tickets and names have their own small pool, so they do not
// queue behind verifications that may take up to verifierSeconds each.
BoardService::BoardService(const BoardSettings& settings, BoardStore& store,
                           std::unique_ptr<Verifier> verifier, AccountCheck accountOf, Clock clock)
    : settings_(settings),
      store_(store),
      verifier_(std::move(verifier)),
      accountOf_(std::move(accountOf)),
      clock_(std::move(clock)),
      starts_(settings.submissionsPerMinute / 60.0, settings.submissionsPerMinute),
      submissions_(settings.submissionsPerMinute / 60.0, settings.submissionsPerMinute),
      names_(settings.submissionsPerMinute / 60.0, settings.submissionsPerMinute),
      writers_(std::make_unique<VerifierPool>(2, 1024)),
      verifiers_(std::make_unique<VerifierPool>(settings.verifierThreads, settings.QueueLength())) {
    // Read once, so a changed file takes effect only in a newly made service.
    if (!settings.dailySecretFile.empty()) dailySecret_ = ReadDailySecret(settings.dailySecretFile);
}

// Jobs hold a bare `this`, so both pools must end while the store, the verifier and the counters
// still exist.
BoardService::~BoardService() {
    verifiers_.reset();
    writers_.reset();
}

// Must list the same names as Handle, which takes any name it does not recognise for SetName.
bool BoardService::Serves(std::string_view s) {
    return s == "RunStart" || s == "SubmitRun" || s == "GetBoard" || s == "GetGhost" ||
           s == "SetName";
}

// The product can land just under a whole millisecond, so it is rounded rather than cut off.
int64_t BoardService::NowMs() const {
    return static_cast<int64_t>(std::llround(clock_() * 1000.0));
}

// The two reads get no `done`, since they query the store on the calling thread. The others move
// it away only in Offload, so when a check throws earlier the caller still holds it and can
// answer.
std::optional<ServiceReply> BoardService::Handle(const std::string& service, const Json& param,
                                                 std::string_view authorization,
                                                 SaveService::Done& done) {
    if (service == "RunStart") return RunStart(param, authorization, done);
    if (service == "SubmitRun") return SubmitRun(param, authorization, done);
    if (service == "GetBoard") return GetBoard(param, authorization);
    if (service == "GetGhost") return GetGhost(param);
    return SetName(param, authorization, done);
}

void BoardService::Offload(VerifierPool& pool, SaveService::Done& done, const char* service,
                           std::function<ServiceReply()> work, const ServiceError& whenFull) {
    // The answer is made on the pool's thread; whatever goes wrong there becomes an error
    // answer, since nothing may leave a request unanswered.
    struct Pending {
        SaveService::Done done;
        std::string service;
        std::function<ServiceReply()> work;
        void Run() {
            try {
                done(work());
            } catch (const ServiceError& e) {
                // Finish's refusals land here: thrown on the pool's thread, they would not reach
                // Handle's caller.
                done(ErrorReply(service, e));
            } catch (const std::exception& e) {
                Report(service, "storage", e.what());
                done(ErrorReply(service, ServiceError{500, "storage failure", 0, "storage"}));
            }
        }
    };
    // Shared, so that the job and this function both hold it: if the pool turns the job away,
    // `done` is still here to answer with.
    auto pending = std::make_shared<Pending>(Pending{std::move(done), service, std::move(work)});
    if (!pool.TryPost([pending] { pending->Run(); })) {
        pending->done(ErrorReply(service, whenFull));
    }
}

BoardService::Answer BoardService::RunStart(const Json& param, std::string_view auth,
                                            SaveService::Done& done) {
    std::string account = accountOf_(param, auth);
    const json& board = Member(param, "board");
    // A missing or non-string board compares unequal to both names and is refused. Here "day" asks
    // for the daily challenge's seed, not merely the day board.
    bool daily = board == "day";
    if (!daily && board != "all") Refuse(400, "bad_board", "\"board\" must be all or day");
    if (daily && dailySecret_.empty()) {
        Refuse(503, "daily_off", "this server has no daily challenge");
    }
    // Acquire gives 0 when the start is allowed, otherwise the seconds to wait. It comes after the
    // checks, so a request refused for its board never reaches the limiter.
    if (int wait = starts_.Acquire(account, clock_())) {
        Refuse(429, "rate_limited", "too many runs started for this account", wait);
    }
    Ticket t;
    t.id = NewTicketId();
    t.account = account;
    t.issuedAtMs = NowMs();
    // Fixed at issue, so a daily run finished after midnight still counts for the day whose seed
    // it was played on.
    t.day = PeriodOf(BoardKind::Day, t.issuedAtMs);
    t.daily = daily;
    t.seed = daily ? DailySeed(dailySecret_, t.day) : RandomSeed();
    // The increment is atomic, so just one of several simultaneous starts sees each multiple of
    // 256 and purges.
    bool purge = ++issued_ % 256 == 0;
    // A ticket is kept a day beyond its lifetime, so a late run is told "ticket_expired" rather
    // than "unknown_ticket". With 7200 s that is 93,600,000 ms, or 26 hours. The cast comes first
    // so the product is reckoned in 64 bits.
    int64_t keepMs = (static_cast<int64_t>(settings_.ticketSeconds) + 86400) * 1000;
    Offload(
        *writers_, done, "RunStart",
        [this, t, purge, keepMs] {
            // Stored before the answer is made, so a client never holds a ticket that the store
            // has not taken.
            store_.PutTicket(t);
            if (purge) store_.PurgeTickets(t.issuedAtMs - keepMs);
            return Reply(
                "RunStart",
                json{{"ticket", t.id},
                     {"seed", t.seed},
                     {"board", t.daily ? "day" : "all"},
                     {"day", t.day},
                     {"expires", IsoUtcMillis(t.issuedAtMs + settings_.ticketSeconds * 1000LL)}});
        },
        kWritersBusy);
    return std::nullopt;
}

int BoardService::BusySeconds() {
    // The mean time times the waiting jobs, shared among the threads: 1.5 s × 5 jobs ÷ 2 threads
    // is 3.75, rounded up to 4 seconds.
    double perThread = verifySeconds_.load() * static_cast<double>(verifiers_->Pending()) /
                       std::max(1, settings_.verifierThreads);
    return std::max(1, static_cast<int>(std::ceil(perThread)));
}

BoardService::Answer BoardService::SubmitRun(const Json& param, std::string_view auth,
                                             SaveService::Done& done) {
    std::string account = accountOf_(param, auth);
    auto ticketId = OptionalText(param, "ticket", kMaxTicketBytes);
    const json& replayText = Member(param, "replay");
    if (!ticketId || !replayText.is_string()) {
        Refuse(400, "bad_request", "\"ticket\" and \"replay\" must be strings");
    }
    // With the default limit of 1048576 bytes, a full replay is 1398104 characters of Base64. The
    // check below counts that as 1048578 bytes, and its slack of 3 lets it pass.
    const std::string& b64 = replayText.get_ref<const std::string&>();
    // Refused unread when it cannot fit: a Base64 text is 4/3 of its bytes.
    if (b64.size() / 4 * 3 > settings_.maxReplayBytes + 3) {
        Refuse(413, "replay_too_large", "the replay is larger than the server takes");
    }
    auto replay = platform::codec::Base64Decode(b64);
    if (!replay || replay->empty()) Refuse(400, "bad_request", "\"replay\" must be Base64");
    // The exact limit, since the estimate above lets a few bytes too many through.
    if (replay->size() > settings_.maxReplayBytes) {
        Refuse(413, "replay_too_large", "the replay is larger than the server takes");
    }
    // Asked after the request's form is checked but before the store and the verifier do any work.
    if (int wait = submissions_.Acquire(account, clock_())) {
        Refuse(429, "rate_limited", "too many runs submitted for this account", wait);
    }
    auto ticket = store_.GetTicket(*ticketId);
    // Another account's ticket gets the same answer as an unknown one, so the reply does not
    // reveal that it exists.
    if (!ticket || ticket->account != account) {
        Refuse(400, "unknown_ticket", "no such ticket for this account");
    }
    // Only an early way out: two submissions of one ticket can both pass here, and Record in
    // Finish decides between them.
    if (ticket->used) Refuse(409, "ticket_used", "this ticket already recorded a run");
    // Age is measured on arrival and not again in Finish, so waiting for a verifier cannot expire
    // a ticket.
    if (NowMs() - ticket->issuedAtMs > static_cast<int64_t>(settings_.ticketSeconds) * 1000) {
        Refuse(409, "ticket_expired", "the ticket has expired");
    }
    // The job owns copies, as `param` may be gone when it runs. The decoded bytes go to the
    // verifier, the Base64 text to the store.
    Offload(
        *verifiers_, done, "SubmitRun",
        [this, t = *ticket, account, replay = std::move(*replay), b64] {
            Verification v = verifier_->Verify(replay, settings_.maxFrames);
            // Each new time weighs a fifth: from the initial 1.0, a run of 6 s moves the mean to
            // 2.0.
            verifySeconds_ = verifySeconds_.load() * 0.8 + v.seconds * 0.2;
            return Finish(t, account, b64, v);
        },
        ServiceError{503, "every verifier is busy, try again later", BusySeconds(), "busy"});
    return std::nullopt;
}

// Refusals are thrown and turned into answers by Offload. Those before Record leave the ticket
// unused, so it can be submitted again while it lasts.
ServiceReply BoardService::Finish(const Ticket& t, const std::string& account,
                                  const std::string& replay, const Verification& v) {
    using Kind = Verification::Kind;
    // Each case but Matches ends in Refuse, so none falls through. The verifier's own troubles are
    // reported and answered with 5xx; a bad replay is the client's 400.
    switch (v.kind) {
        case Kind::TimedOut:
            Report("SubmitRun", "verifier_timeout", v.detail);
            Refuse(503, "verifier_timeout", "the run could not be verified in time", 60);
        case Kind::Failed:
            Report("SubmitRun", "verifier_failed", v.detail);
            Refuse(500, "verifier_failed", "the run could not be verified");
        case Kind::Refused:
            Refuse(400, "malformed", "the replay was refused: " + v.detail);
        case Kind::Diverges:
            Refuse(400, "tampered", "the replay does not play back to its own recording");
        case Kind::Matches:
            break;
    }
    // Without this a player could choose an easy seed and submit its run under any ticket.
    if (v.seed != t.seed) Refuse(400, "wrong_seed", "the run was not played on the ticket's seed");
    if (v.frames > settings_.maxFrames) Refuse(400, "malformed", "the run is too long");
    // Taken after the queue and the re-play, so that time counts as elapsed too. The same instant
    // stamps the run and picks its week and day.
    int64_t now = NowMs();
    // 3600 frames are 60 s of play, so at 0.95 at least 57 s must have passed; after 50 s the
    // client is told to wait 7. A ratio of 0 makes this 0 and turns the check off.
    double neededMs = settings_.minElapsedRatio * static_cast<double>(v.frames) / 60.0 * 1000.0;
    double elapsedMs = static_cast<double>(now - t.issuedAtMs);
    if (elapsedMs < neededMs) {
        Refuse(429, "too_fast", "the run arrived sooner than it could have been played",
               static_cast<int>(std::ceil((neededMs - elapsedMs) / 1000.0)));
    }

    // The order matters: Record's answers are read back by the same index. A daily run begun on
    // 2027-01-01 and recorded on 2027-01-02 goes to the new day's board but the old day's daily
    // one.
    std::vector<BoardKey> boards = {{BoardKind::All, ""},
                                    {BoardKind::Week, PeriodOf(BoardKind::Week, now)},
                                    {BoardKind::Day, PeriodOf(BoardKind::Day, now)}};
    if (t.daily) boards.push_back({BoardKind::Daily, t.day});
    RecordedRun run{account, v.heightMm, v.frames, v.seed, v.build, v.hash, replay, now};
    // Gives nothing when the ticket was used meanwhile, which settles two submissions verified at
    // the same time.
    auto best = store_.Record(t.id, run, boards);
    if (!best) Refuse(409, "ticket_used", "this ticket already recorded a run");
    ++writes_;

    json perBoard = json::object();
    int64_t mainRank = 0;
    for (size_t i = 0; i < boards.size(); ++i) {
        auto e = store_.EntryOf(boards[i], account);
        if (!e) continue;  // taken off by the operator meanwhile
        // The height here is the board entry's own, while the one beside "boards" is this run's.
        perBoard[BoardKindName(boards[i].kind)] = json{{"rank", e->rank},
                                                       {"best", bool((*best)[i])},
                                                       {"height", Metres(e->heightMm)},
                                                       {"height_mm", e->heightMm},
                                                       {"period", boards[i].period}};
        // The headline rank is the daily board's for a daily ticket, else the all-time one; it
        // stays 0 if that entry is gone.
        if (boards[i].kind == (t.daily ? BoardKind::Daily : BoardKind::All)) mainRank = e->rank;
    }
    return Reply("SubmitRun", json{{"height", v.height},
                                   {"height_mm", v.heightMm},
                                   {"frames", v.frames},
                                   {"rank", mainRank},
                                   {"boards", perBoard}});
}

std::string BoardService::TopPart(const BoardKey& key, int64_t limit) {
    std::string id =
        std::string(BoardKindName(key.kind)) + "|" + key.period + "|" + std::to_string(limit);
    int64_t now = NowMs();
    // Read before the store is: a write during the query then leaves this text under the old
    // count, and the next caller rebuilds it. Read afterwards, a stale text would pass for
    // current.
    uint64_t writes = writes_.load();
    {
        // Held only for the lookup, not for the store's queries. Two callers may build the same
        // text at once, and the later one is kept.
        std::lock_guard lock(cacheMutex_);
        auto it = cache_.find(id);
        if (it != cache_.end() && it->second.writes == writes && now - it->second.atMs < kCacheMs &&
            now >= it->second.atMs) {
            return it->second.text;
        }
    }
    json entries = json::array();
    for (const auto& e : store_.Top(key, limit)) entries.push_back(EntryJson(e, ""));
    json head{{"board", BoardKindName(key.kind)},
              {"period", key.period},
              {"total", store_.Count(key)},
              {"entries", entries}};
    std::string text = head.dump();
    text.pop_back();  // the closing brace: "me" follows
    std::lock_guard lock(cacheMutex_);
    // Callers choose period and limit, so the ids are many; past 4096 texts the map starts afresh.
    if (cache_.size() > 4096) cache_.clear();
    cache_[id] = Cached{text, writes, now};
    return text;
}

BoardService::Answer BoardService::GetBoard(const Json& param, std::string_view auth) {
    // Only a JSON true asks for the list of periods; 1 or "true" does not.
    if (Member(param, "periods") == true) {
        BoardKind kind = Kind(param);
        json periods = json::array();
        for (auto& p : store_.Periods(kind, kMaxLimit)) periods.push_back(std::move(p));
        return Reply("GetBoard", json{{"board", BoardKindName(kind)}, {"periods", periods}});
    }
    BoardKey key = KeyOf(param, NowMs());
    int64_t limit = Integer(param, "limit", kDefaultLimit, 1, kMaxLimit);
    bool withMe = !Member(param, "googleplayid").is_null();
    bool around = !Member(param, "around").is_null();
    if (!withMe && !around) {
        // TopPart's text lacks its closing brace, so the first brace here ends the message and the
        // second the envelope.
        return ServiceReply{200, "{\"message\":" + TopPart(key, limit) + ",\"me\":null}}",
                            "GetBoard", 0};
    }
    std::string account;
    if (around) {
        // The account check reads "googleplayid", so the "around" id is handed over under that
        // name and checked against the token in the same way.
        json who = json::object();
        who["googleplayid"] = Member(param, "around");
        account = accountOf_(who, auth);
        if (withMe && Member(param, "googleplayid") != Member(param, "around")) {
            Refuse(403, "bad_request", "\"around\" must be the caller's own account");
        }
    } else {
        account = accountOf_(param, auth);
    }
    auto me = store_.EntryOf(key, account);
    std::string me_json = me ? EntryJson(*me, account).dump() : "null";
    // A caller asking for "around" without an entry on this board gets the top instead, with "me"
    // null.
    if (!around || !me) {
        std::string top = TopPart(key, limit);
        // Mark the caller's own row in the shared text (unless the kept top is older than
        // the caller's row).
        if (me && me->rank <= limit) {
            json head = json::parse(top + "}");
            json& entries = head["entries"];
            // Ranks start at 1, the array at 0. Height and time must both match, or a top kept
            // from before a change could have someone else's row marked.
            auto at = static_cast<size_t>(me->rank - 1);
            if (at < entries.size() && entries[at]["height_mm"] == me->heightMm &&
                entries[at]["when"] == IsoUtcMillis(me->achievedAtMs)) {
                entries[at]["me"] = true;
                top = head.dump();
                top.pop_back();
            }
        }
        return ServiceReply{200, "{\"message\":" + top + ",\"me\":" + me_json + "}}", "GetBoard",
                            0};
    }
    json entries = json::array();
    // Read afresh each time, as these rows depend on the caller; EntryJson marks the caller's own.
    for (const auto& e : store_.Around(key, *me, limit)) entries.push_back(EntryJson(e, account));
    return Reply("GetBoard", json{{"board", BoardKindName(key.kind)},
                                  {"period", key.period},
                                  {"total", store_.Count(key)},
                                  {"entries", entries},
                                  {"me", json::parse(me_json)}});
}

BoardService::Answer BoardService::GetGhost(const Json& param) {
    BoardKey key = KeyOf(param, NowMs());
    int64_t rank = Integer(param, "rank", 0, 1, int64_t{1} << 40);
    auto e = store_.AtRank(key, rank);
    std::optional<std::string> replay;
    // The entry and its replay are two reads, and if either finds nothing the answer is the same
    // 404.
    if (e) replay = store_.Replay(e->runId);
    if (!replay) Refuse(404, "no_entry", "no entry at that rank");
    json message = EntryJson(*e, "");
    // No account is checked for a ghost, so there is no caller for "me" to speak of.
    message.erase("me");
    message["replay"] = *replay;
    message["board"] = BoardKindName(key.kind);
    message["period"] = key.period;
    return Reply("GetGhost", message);
}

BoardService::Answer BoardService::SetName(const Json& param, std::string_view auth,
                                           SaveService::Done& done) {
    std::string account = accountOf_(param, auth);
    const json& v = Member(param, "name");
    if (!v.is_string()) Refuse(400, "bad_name", "\"name\" must be a string");
    std::string name = v.get<std::string>();
    if (auto problem = PlayerNameProblem(name)) Refuse(400, "bad_name", *problem);
    if (int wait = names_.Acquire(account, clock_())) {
        Refuse(429, "rate_limited", "too many name changes for this account", wait);
    }
    Offload(
        *writers_, done, "SetName",
        [this, account, name] {
            store_.SetName(account, name, NowMs());
            // A new name changes the rows of kept tops, so they are put out of date too, after the
            // store has taken it.
            ++writes_;
            return Reply("SetName", json{{"name", name}});
        },
        kWritersBusy);
    return std::nullopt;
}

}  // namespace server
