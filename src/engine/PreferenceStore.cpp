#include "engine/PreferenceStore.h"

#include <sqlite3.h>

#include <cstdio>

#include "engine/Log.h"

namespace engine {
namespace {

// kind: 0 int, 1 float, 2 text.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "value NOT NULL) WITHOUT ROWID;";

// Owns one prepared statement. If preparing fails, stmt stays null, so callers test it before use;
// finalizing null does nothing.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Long enough for another program's short transaction; the data folder lock keeps a second
// game away, so a wait here is rare.
constexpr int kBusyTimeoutMs = 2000;

// What a failing result code says about the file. Only a damaged file may be moved aside: a busy
// or locked one is somebody else's open file, and an unwritable one is the player's progress we
// merely cannot write.
enum class Failure { None, Busy, Damaged, Unwritable };

Failure Classify(int rc) {
    // The low byte is the primary result code; extended codes add detail above it.
    // SQLITE_BUSY_SNAPSHOT (517) & 0xff is 5, SQLITE_BUSY.
    switch (rc & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE: return Failure::None;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return Failure::Busy;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return Failure::Damaged;
        // Anything unrecognised lands here, which leaves the file where it is.
        default: return Failure::Unwritable;
    }
}

}  // namespace

PreferenceStore::PreferenceStore() = default;

// Each step runs only if the one before succeeded, so rc holds the first failure and decides the
// fallback. Every path that ends with db_ closed leaves a store that still answers reads and
// accepts changes in memory.
PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    int rc = Open();
    if (rc == SQLITE_OK) rc = CheckIntact();
    if (rc == SQLITE_OK) rc = Load();
    if (rc == SQLITE_OK) {
        // The rows are loaded already, so the connection is no longer needed. With db_ null,
        // Commit cannot try to write.
        if (readOnly_) {
            NotKeptBecause("the file is read-only");
            Close();
        }
        return;
    }
    switch (Classify(rc)) {
        case Failure::Busy:
            // Rows read so far are not the whole progress: start from nothing and write nothing.
            values_.clear();
            Close();
            NotKeptBecause("the file is in use by another program");
            return;
        case Failure::Unwritable:
            NotKeptBecause(std::string("the file or its folder cannot be written (") +
                           sqlite3_errstr(rc) + ")");
            // What reads stays readable for the session; the file is never written.
            Close();
            // Only when the normal open yielded no rows; otherwise what was loaded stands.
            if (values_.empty()) LoadUnchanged();
            return;
        case Failure::None:
        case Failure::Damaged: break;
    }
    // A damaged file may still give up some rows: keep what reads, so a partly broken store
    // loses as little as possible, and carry it into the fresh file.
    if (db_) Load();
    Close();
    if (!MoveAside()) {
        NotKeptBecause("the file is damaged and cannot be moved aside");
        return;
    }
    condition_ = Condition::Recovered;
    if (rc = Open(); rc != SQLITE_OK) {
        NotKeptBecause(std::string("a fresh file cannot be created (") + sqlite3_errstr(rc) + ")");
        Close();
        return;
    }
    // Commit writes only dirty keys, so the salvaged ones must be marked or the fresh file would
    // stay empty.
    for (auto& [key, value] : values_) dirty_.insert(key);
    Commit();
}

// Records the short reason and the full message, and logs the latter. The message is built first
// because why is moved from afterwards.
void PreferenceStore::NotKeptBecause(std::string why) {
    condition_ = Condition::NotKept;
    problem_ = "Preference store " + file_.string() + ": " + why +
               "; this session's progress will not be kept";
    reason_ = std::move(why);
    LogError(problem_);
}

// A healthy file yields a single row "ok". Any other text, or no row at all, counts as corrupt,
// while a step error such as busy is passed on unchanged so that it is not mistaken for damage.
int PreferenceStore::CheckIntact() {
    // A file whose pages are damaged can open and even read, yet refuse or lose later writes.
    Statement check(db_, "PRAGMA quick_check;");
    if (!check.stmt) return sqlite3_errcode(db_);
    int rc = sqlite3_step(check.stmt);
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    auto result = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
    return result && std::string_view(result) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
}

// Changes still pending get a last try, which needs the connection open, so Commit comes before
// Close.
PreferenceStore::~PreferenceStore() {
    Commit();
    Close();
}

// SQLite can hand back a connection even when opening fails, so callers must Close() after an
// error too.
int PreferenceStore::Open() {
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return rc;
    // Set before the statements below, so that they too wait for a lock instead of failing at
    // once.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // A write-protected file opens read-only: read it, and never try to change it.
    readOnly_ = sqlite3_db_readonly(db_, "main") == 1;
    if (readOnly_) return SQLITE_OK;
    for (const char* sql : {"PRAGMA journal_mode=WAL;", "PRAGMA synchronous=NORMAL;", kSchema}) {
        if (rc = Exec(db_, sql); rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

// Adds rows to values_ without clearing it or marking keys dirty. On a step error the rows read so
// far stay and the code is returned; the caller decides whether to keep them.
int PreferenceStore::Load() {
    Statement q(db_, "SELECT key, kind, value FROM prefs;");
    if (!q.stmt) {
        // A read-only file that never had a table is an empty store, not a damaged one.
        return readOnly_ && sqlite3_errcode(db_) == SQLITE_ERROR ? SQLITE_OK : sqlite3_errcode(db_);
    }
    int rc;
    while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 0));
        if (!text) continue;
        std::string key(text);
        switch (sqlite3_column_int(q.stmt, 1)) {
            case 0: values_[key] = sqlite3_column_int(q.stmt, 2); break;
            case 1: values_[key] = float(sqlite3_column_double(q.stmt, 2)); break;
            // Text, and also any kind other than 0 and 1.
            default: {
                auto v = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 2));
                values_[key] = std::string(v ? v : "");
            }
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void PreferenceStore::LoadUnchanged() {
    // "immutable" reads the main file without the journal's side files, which cannot be made in
    // a folder that is not writable; the store checkpoints at every close, so it holds the rows.
    std::string uri = "file:";
    for (unsigned char c : file_.string()) {
        // These characters have a meaning in a URI and would cut or change the path: "a?b" becomes
        // "a%3Fb".
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += char(c);
        }
    }
    uri += "?immutable=1";
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    // Overwrites db_, so the earlier connection must be closed before this method is called.
    if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        readOnly_ = true;
        Load();
    }
    Close();
}

// May be called repeatedly: the null handle marks the store as closed, and Commit checks it.
void PreferenceStore::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Returns true when the path is free for a fresh file, also when there was no file to begin with.
// On false the damaged file is still in place.
bool PreferenceStore::MoveAside() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return true;
    for (int n = 1;; ++n) {
        auto aside = file_;
        aside += ".corrupt-" + std::to_string(n);
        // Takes the first unused number, so earlier copies survive: with ".corrupt-1" present,
        // this one becomes ".corrupt-2".
        if (std::filesystem::exists(aside, ec)) continue;
        std::filesystem::rename(file_, aside, ec);
        if (ec) {
            LogError("Preference store " + file_.string() + " is damaged and could not be moved to " +
                     aside.string() + " (" + ec.message() + "); it was left as it is");
            return false;
        }
        // The journal's side files belong to the old database and must not be left beside the
        // fresh one. Failures here are ignored.
        for (const char* suffix : {"-wal", "-shm"}) {
            auto side = file_;
            side += suffix;
            auto sideAside = aside;
            sideAside += suffix;
            std::error_code ignored;
            if (std::filesystem::exists(side, ignored)) std::filesystem::rename(side, sideAside, ignored);
        }
        movedTo_ = aside;
        LogWarning("Preference store " + file_.string() + " could not be read; it was moved to " +
                   aside.string() + " and a fresh store was started");
        return true;
    }
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.contains(std::string(key)); }

std::optional<PrefValue> PreferenceStore::Get(std::string_view key) const {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

// No conversion between kinds: a key stored as float yields the default here, just like a missing
// key. GetFloat and GetString do the same.
int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return defaultValue;
    if (auto v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return defaultValue;
    if (auto v = std::get_if<float>(&it->second)) return *v;
    return defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return std::string(defaultValue);
    if (auto v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(defaultValue);
}

void PreferenceStore::Set(std::string_view key, PrefValue value) {
    std::string k(key);
    // The value it already has: nothing to write (the file stays as it is).
    if (auto it = values_.find(k); it != values_.end() && it->second == value) return;
    values_[k] = std::move(value);
    dirty_.insert(std::move(k));
}

void PreferenceStore::DeleteKey(std::string_view key) {
    std::string k(key);
    // Deleting an absent key marks nothing, so it causes no write.
    if (values_.erase(k) > 0) dirty_.insert(std::move(k));
}

void PreferenceStore::DeleteAll() {
    // Marked before clearing, as the keys come from the map itself.
    for (auto& [k, v] : values_) dirty_.insert(k);
    values_.clear();
}

// Writes all dirty keys or none. True means nothing is left to write, or the store has no file;
// false means the changes stay dirty for the next call.
bool PreferenceStore::Commit() {
    if (dirty_.empty()) return true;
    // Without a connection, a store with no file counts as committed, while one with a file
    // reports failure.
    if (!db_) return file_.empty();
    // IMMEDIATE takes the write lock up front, so a busy file shows before any row is touched.
    int rc = Exec(db_, "BEGIN IMMEDIATE;");
    if (rc == SQLITE_OK) {
        Statement upsert(db_, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value;");
        Statement remove(db_, "DELETE FROM prefs WHERE key = ?1;");
        if (!upsert.stmt || !remove.stmt) rc = sqlite3_errcode(db_);
        for (const std::string& key : dirty_) {
            if (rc != SQLITE_OK) break;
            auto it = values_.find(key);
            // A dirty key that is missing from values_ was deleted.
            sqlite3_stmt* s = it == values_.end() ? remove.stmt : upsert.stmt;
            // A statement that has been stepped must be reset before new values can be bound.
            sqlite3_reset(s);
            // SQLITE_STATIC makes SQLite use the string without copying it. That holds because
            // dirty_ and values_ do not change before the step below.
            sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
            if (it != values_.end()) {
                const PrefValue& v = it->second;
                // The variant index is stored as the kind, so the alternatives must stay in the
                // order int, float, text that Load expects.
                sqlite3_bind_int(s, 2, int(v.index()));
                if (auto i = std::get_if<int>(&v)) sqlite3_bind_int(s, 3, *i);
                else if (auto f = std::get_if<float>(&v)) sqlite3_bind_double(s, 3, double(*f));
                else {
                    const auto& t = std::get<std::string>(v);
                    sqlite3_bind_text(s, 3, t.data(), int(t.size()), SQLITE_STATIC);
                }
            }
            if (int step = sqlite3_step(s); step != SQLITE_DONE) rc = step;
        }
        if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT;");
        // Also covers a failed COMMIT, which can leave the transaction open; the next BEGIN would
        // then fail.
        if (rc != SQLITE_OK) Exec(db_, "ROLLBACK;");
    }
    if (rc == SQLITE_OK) {
        if (failingCommitCode_ != 0) {
            Log("Preference store " + file_.string() + " is written again");
            // Undoes the zero timeout set when the file was found busy.
            sqlite3_busy_timeout(db_, kBusyTimeoutMs);
            if (condition_ == Condition::NotKept) {
                // A store that began by moving a damaged file aside goes back to Recovered, not
                // Kept.
                condition_ = movedTo_.empty() ? Condition::Kept : Condition::Recovered;
                problem_.clear();
                reason_.clear();
            }
        }
        failingCommitCode_ = 0;
        dirty_.clear();
        return true;
    }
    // Told once when the failure begins (the engine commits every frame).
    if (failingCommitCode_ == 0) {
        if (Classify(rc) == Failure::Busy) {
            LogWarning("Preference store " + file_.string() +
                       " is in use by another program; the changes are kept and written once it is free");
            sqlite3_busy_timeout(db_, 0);  // retried every frame: do not stall each one
        } else {
            NotKeptBecause(std::string("the file cannot be written (") + sqlite3_errstr(rc) + ")");
        }
    }
    // Non-zero until a commit succeeds; this keeps the messages above from repeating.
    failingCommitCode_ = rc;
    return false;
}

namespace {
// Starts as a store without a file and is never null, so Store() can dereference it unchecked.
std::shared_ptr<PreferenceStore>& Current() {
    static std::shared_ptr<PreferenceStore> store = std::make_shared<PreferenceStore>();
    return store;
}
}  // namespace

PreferenceStore& PlayerPrefs::Store() { return *Current(); }

// Null selects a new store without a file. After the swap the local holds the previous store,
// which goes to the caller; if nobody else owns it, dropping it runs its final commit.
std::shared_ptr<PreferenceStore> PlayerPrefs::Use(std::shared_ptr<PreferenceStore> store) {
    if (!store) store = std::make_shared<PreferenceStore>();
    std::swap(Current(), store);
    return store;
}

// previous_ is initialised from store_, so store_ must be declared first in the class.
ScopedPreferenceStore::ScopedPreferenceStore(std::shared_ptr<PreferenceStore> store)
    : store_(store ? std::move(store) : std::make_shared<PreferenceStore>()),
      previous_(PlayerPrefs::Use(store_)) {}

// Puts back whatever was current at construction, so nested scopes must end in reverse order.
ScopedPreferenceStore::~ScopedPreferenceStore() { PlayerPrefs::Use(previous_); }

}  // namespace engine
