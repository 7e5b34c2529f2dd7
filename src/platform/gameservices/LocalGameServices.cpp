/*
 * Plays the part of a game-services platform on the local machine, with SQLite holding the
 * account, sign-in state, scores and achievements. Construction opens the store and then loads the
 * account from it. Sign-in and reports queue their callbacks, and Update delivers them on a later
 * frame; a report is written to the store at once, while sign-in takes effect only when its
 * completion runs. The screens read the store back and go to an installed presenter or to the log.
 * Identity tokens are signed on demand and cached until half their lifetime is over.
 */
#include "platform/gameservices/LocalGameServices.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>

#include "engine/Log.h"
#include "platform/OnlineSettings.h"
#include "platform/crypto/Crypto.h"

namespace platform::gameservices {

namespace {

// Runs on every open, so each statement must leave existing tables alone. A null unlocked_at marks
// an achievement that has progress but is not unlocked yet.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS scores(leaderboard TEXT PRIMARY KEY, best INTEGER NOT NULL,"
    " reported_at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS achievements(id TEXT PRIMARY KEY, percent REAL NOT NULL,"
    " unlocked_at INTEGER);";

// Shared by all instances, so a presenter can be installed before any platform object exists.
ScreenPresenter& Presenter() {
    static ScreenPresenter presenter;
    return presenter;
}

// A prepared statement that finalises itself.
class Statement {
public:
    // With no database, or SQL that does not compile, stmt_ stays null. Binding then does nothing
    // and Step and Run return false, so the methods below need no null checks of their own. The
    // column readers may be called only after Step has returned true.
    Statement(sqlite3* db, const char* sql) {
        if (db) sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return stmt_ != nullptr; }
    Statement& Bind(int i, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string may be gone by the time the
        // statement is stepped.
        if (stmt_) sqlite3_bind_text(stmt_, i, text.data(), int(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, std::int64_t v) {
        if (stmt_) sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Statement& Bind(int i, double v) {
        if (stmt_) sqlite3_bind_double(stmt_, i, v);
        return *this;
    }
    bool Step() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }
    bool Run() {
        if (!stmt_) return false;
        int rc = sqlite3_step(stmt_);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    std::string Text(int col) const {
        // The text is fetched before its size, because fetching may convert the value and the size
        // must be that of the converted text. A NULL column reads as an empty string.
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, size_t(sqlite3_column_bytes(stmt_, col))) : std::string();
    }
    std::int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
    double Real(int col) const { return sqlite3_column_double(stmt_, col); }
    bool IsNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Two lowercase digits per byte, high half first: 0xA7 gives "a7".
std::string Hex(const crypto::Bytes& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (auto b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

}  // namespace

// The order matters: LoadAccount reads and writes the meta table that Open creates.
LocalGameServices::LocalGameServices(Options options) : options_(std::move(options)) {
    Open();
    LoadAccount();
}

LocalGameServices::~LocalGameServices() {
    if (db_) sqlite3_close(db_);
}

std::shared_ptr<LocalGameServices> LocalGameServices::CreateDefault() {
    const OnlineSettings& s = OnlineSettings::Current();
    Options o;
    o.folder = s.gameServicesFolder;
    o.identityKeyFile = s.identityKeyFile;
    o.account = s.gameServicesAccount;
    o.tokenLifetimeSeconds = s.identityTokenLifetimeSeconds;
    return std::make_shared<LocalGameServices>(std::move(o));
}

// Tries the file first and then a store in memory. If both fail db_ is null, and the session goes
// on with empty reads and refused reports.
void LocalGameServices::Open() {
    std::string file = ":memory:";
    if (!options_.folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options_.folder, ec);
        file = (options_.folder / "gameservices.db").string();
    }
    int rc = sqlite3_open(file.c_str(), &db_);
    if (rc == SQLITE_OK) {
        // Another program's short transaction is waited for rather than taken for a failure.
        sqlite3_busy_timeout(db_, 2000);
        rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        // An extended result code keeps its primary code in the low byte: SQLITE_BUSY_SNAPSHOT is
        // 517, and 517 & 0xff is 5, SQLITE_BUSY.
        bool busy = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
        engine::LogError("Game services: " + file +
                         (busy ? std::string(" is in use by another program")
                               : std::string(" cannot be opened (") + sqlite3_errstr(rc) + ")") +
                         "; this session keeps its records in memory and leaves the file as it is");
        // sqlite3_open usually gives back a handle even when it fails, so it has to be closed
        // before db_ is used for the second attempt.
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        // The file is left as it is; a fresh in-memory store keeps the session usable.
        if (sqlite3_open(":memory:", &db_) != SQLITE_OK ||
            sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
            if (db_) sqlite3_close(db_);
            db_ = nullptr;
        }
    }
}

// A configured account wins but is not written to the store, so the folder's own id is still there
// when the option is empty again. Without either, 12 random bytes give "local-" and 24 hex digits,
// saved so that the next start finds the same id.
void LocalGameServices::LoadAccount() {
    if (!options_.account.empty()) {
        accountId_ = options_.account;
    } else if (auto id = GetMeta("account_id"); id && !id->empty()) {
        accountId_ = *id;
    } else {
        accountId_ = "local-" + Hex(crypto::RandomBytes(12));
        SetMeta("account_id", accountId_);
    }
    // A player who signed in once stays signed in across starts until signing out.
    signedIn_ = GetMeta("signed_in").value_or("0") == "1";
}

void LocalGameServices::SetMeta(const std::string& key, const std::string& value) {
    Statement s(db_,
                "INSERT INTO meta(key, value) VALUES(?1, ?2)"
                " ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    s.Bind(1, key).Bind(2, value);
    // Silent when there is no database, since Open has already logged that.
    if (!s.Run() && db_) engine::LogError(std::string("Game services: ") + sqlite3_errmsg(db_));
}

std::optional<std::string> LocalGameServices::GetMeta(const std::string& key) const {
    Statement s(db_, "SELECT value FROM meta WHERE key = ?1");
    s.Bind(1, key);
    if (s.Step()) return s.Text(0);
    return std::nullopt;
}

std::int64_t LocalGameServices::Now() const {
    if (options_.clock) return options_.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void LocalGameServices::Debug(const std::string& text) const {
    if (debugLog_) engine::Log("[GameServices] " + text);
}

// The delay is fixed when the call is queued; changing it later affects only new calls.
void LocalGameServices::Later(std::function<void()> run) {
    pending_.push_back(Pending{delayFrames_, std::move(run)});
}

// An entry queued with a delay of 1 runs at the next Update, one with 3 at the third. Entries due
// in the same frame run in the order they were queued. They are moved out of pending_ first
// because a callback may queue another call, which would invalidate the iterator.
void LocalGameServices::Update() {
    // Completions may start new calls; those wait for a later frame.
    std::vector<std::function<void()>> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (--it->framesLeft <= 0) {
            due.push_back(std::move(it->run));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& run : due) run();
}

// An id ending in 9f3c gives "Player 9f3c", and the id "ab" gives "Player ab". Taking the minimum
// keeps the unsigned subtraction from wrapping below zero.
std::string LocalGameServices::UserName() const {
    if (!signedIn_) return {};
    // The last four characters tell accounts apart; a shorter account is shown whole.
    return "Player " +
           accountId_.substr(accountId_.size() - std::min<size_t>(accountId_.size(), 4));
}

void LocalGameServices::Authenticate(ResultCallback callback) {
    Debug("sign-in started");
    // The chosen outcome is taken at the call and reset at once, so it applies to one attempt
    // only, even if another starts before this one completes.
    SignInOutcome outcome = nextOutcome_;
    nextOutcome_ = SignInOutcome::Succeed;
    Later([this, outcome, callback = std::move(callback)] {
        bool ok = outcome == SignInOutcome::Succeed;
        if (ok) {
            signedIn_ = true;
            SetMeta("signed_in", "1");
        }
        Debug(ok                                 ? "sign-in succeeded"
              : outcome == SignInOutcome::Cancel ? "sign-in cancelled"
                                                 : "sign-in failed");
        if (callback) callback(ok);
    });
}

// Takes effect immediately, unlike signing in. Dropping the token makes the next sign-in issue a
// new one.
void LocalGameServices::SignOut() {
    signedIn_ = false;
    token_.clear();
    SetMeta("signed_in", "0");
    Debug("signed out");
}

// The result is settled here and only its delivery waits, so a sign-out before the next Update
// does not change it. A refused report still gets its callback, with false.
void LocalGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                    ResultCallback callback) {
    bool ok = signedIn_ && !reportsFail_ && !leaderboardId.empty();
    if (ok) {
        // A leaderboard keeps the player's best score.
        Statement s(db_,
                    "INSERT INTO scores(leaderboard, best, reported_at) VALUES(?1, ?2, ?3)"
                    " ON CONFLICT(leaderboard) DO UPDATE SET"
                    " best = max(best, excluded.best), reported_at = excluded.reported_at");
        // After 5000, a report of 4200 leaves best at 5000 but still moves reported_at forward.
        s.Bind(1, leaderboardId).Bind(2, score).Bind(3, Now());
        ok = s.Run();
    }
    Debug("score " + std::to_string(score) + " to " + leaderboardId + (ok ? "" : " refused"));
    Later([ok, callback = std::move(callback)] {
        if (callback) callback(ok);
    });
}

// Follows the same path as ReportScore. A percent outside 0 to 100 is refused, and so is NaN,
// which fails both comparisons.
void LocalGameServices::ReportProgress(const std::string& achievementId, double percent,
                                       ResultCallback callback) {
    bool ok =
        signedIn_ && !reportsFail_ && !achievementId.empty() && percent >= 0 && percent <= 100.0;
    if (ok) {
        // Progress never goes back; reaching 100 records when the achievement was unlocked.
        Statement s(db_,
                    "INSERT INTO achievements(id, percent, unlocked_at) VALUES(?1, ?2,"
                    " CASE WHEN ?2 >= 100.0 THEN ?3 END)"
                    " ON CONFLICT(id) DO UPDATE SET percent = max(percent, excluded.percent),"
                    " unlocked_at = coalesce(unlocked_at, excluded.unlocked_at)");
        // 40 followed by 25 stays at 40 with a null unlock time, because the CASE has no ELSE. The
        // first 100 stores the time, and coalesce keeps it when 100 is reported again.
        s.Bind(1, achievementId).Bind(2, percent).Bind(3, Now());
        ok = s.Run();
    }
    Debug("achievement " + achievementId + (ok ? "" : " refused"));
    Later([ok, callback = std::move(callback)] {
        if (callback) callback(ok);
    });
}

std::optional<std::int64_t> LocalGameServices::BestScore(const std::string& leaderboardId) const {
    Statement s(db_, "SELECT best FROM scores WHERE leaderboard = ?1");
    s.Bind(1, leaderboardId);
    if (s.Step()) return s.Int(0);
    return std::nullopt;
}

// An achievement that was never reported reads as 0, the same as one reported at 0; BestScore, in
// contrast, gives no value for an unknown leaderboard.
double LocalGameServices::AchievementProgress(const std::string& achievementId) const {
    Statement s(db_, "SELECT percent FROM achievements WHERE id = ?1");
    s.Bind(1, achievementId);
    return s.Step() ? s.Real(0) : 0.0;
}

std::vector<LeaderboardEntry> LocalGameServices::Leaderboards() const {
    std::vector<LeaderboardEntry> out;
    Statement s(db_, "SELECT leaderboard, best FROM scores ORDER BY leaderboard");
    while (s.Step()) out.push_back({s.Text(0), s.Int(1)});
    return out;
}

// Unlocked is derived from the stored unlock time rather than from the percent.
std::vector<AchievementEntry> LocalGameServices::Achievements() const {
    std::vector<AchievementEntry> out;
    Statement s(db_, "SELECT id, percent, unlocked_at FROM achievements ORDER BY id");
    while (s.Step()) out.push_back({s.Text(0), s.Real(1), !s.IsNull(2)});
    return out;
}

void LocalGameServices::SetScreenPresenter(ScreenPresenter presenter) {
    Presenter() = std::move(presenter);
}

void LocalGameServices::ShowLeaderboardUI() {
    auto entries = Leaderboards();
    if (Presenter().showLeaderboard) {
        Presenter().showLeaderboard(entries);
        return;
    }
    engine::Log("Game services leaderboard (" + std::to_string(entries.size()) + " entries)");
    for (const auto& e : entries) {
        char metres[64];
        // Scores are in millimetres, so 12345 is logged as 12.345 m.
        std::snprintf(metres, sizeof metres, "%.3f", double(e.bestScore) / 1000.0);
        engine::Log("  " + e.leaderboardId + ": " + metres + " m");
    }
}

void LocalGameServices::ShowAchievementsUI() {
    auto entries = Achievements();
    if (Presenter().showAchievements) {
        Presenter().showAchievements(entries);
        return;
    }
    engine::Log("Game services achievements (" + std::to_string(entries.size()) + " entries)");
    for (const auto& e : entries) {
        engine::Log("  " + e.achievementId + (e.unlocked ? ": unlocked" : ": locked"));
    }
}

std::optional<std::string> LocalGameServices::IdentityToken() {
    if (!signedIn_) return std::nullopt;
    // The key file is tried once per object, so a missing key is logged once instead of at every
    // request. A key added later is picked up only by a new object.
    if (!signerTried_) {
        signerTried_ = true;
        std::string error;
        signer_ = crypto::IdentityToken::FromPrivateKeyFile(options_.identityKeyFile, &error);
        if (!signer_) engine::LogError("Game services: no identity tokens: " + error);
    }
    if (!signer_) return std::nullopt;
    std::int64_t now = Now();
    // Re-issued once half its lifetime has passed, so a request never carries a token that is
    // about to expire.
    if (token_.empty() || now - tokenIssuedAt_ >= options_.tokenLifetimeSeconds / 2 ||
        now < tokenIssuedAt_) {
        token_ = signer_->Issue(accountId_, now, options_.tokenLifetimeSeconds);
        tokenIssuedAt_ = now;
        // An empty token means that issuing failed; as token_ stays empty, the next call tries
        // again.
        if (token_.empty()) return std::nullopt;
    }
    return token_;
}

}  // namespace platform::gameservices
