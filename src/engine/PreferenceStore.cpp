#include "engine/PreferenceStore.h"

#include <sqlite3.h>

#include "engine/Log.h"

namespace engine {
namespace {

// kind: 0 int, 1 float, 2 text.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "value NOT NULL) WITHOUT ROWID;";

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    bool opened = Open();
    if (opened && Intact() && Load()) return;
    // A damaged file may still give up some rows: keep what reads, so a partly broken store
    // loses as little as possible, and carry it into the fresh file.
    if (opened) Load();
    Close();
    MoveAside();
    if (!Open()) {
        LogError("Preference store " + file_.string() + " cannot be created; values stay in memory");
        Close();
    }
    for (auto& [key, value] : values_) dirty_.insert(key);
    Commit();
}

bool PreferenceStore::Intact() {
    // A file whose pages are damaged can open and even read, yet refuse or lose later writes.
    Statement check(db_, "PRAGMA quick_check;");
    if (!check.stmt || sqlite3_step(check.stmt) != SQLITE_ROW) return false;
    auto result = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
    return result && std::string_view(result) == "ok";
}

PreferenceStore::~PreferenceStore() {
    Commit();
    Close();
}

bool PreferenceStore::Open() {
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        return false;
    }
    sqlite3_busy_timeout(db_, 1000);
    return Exec(db_, "PRAGMA journal_mode=WAL;") && Exec(db_, "PRAGMA synchronous=NORMAL;") &&
           Exec(db_, kSchema);
}

bool PreferenceStore::Load() {
    Statement q(db_, "SELECT key, kind, value FROM prefs;");
    if (!q.stmt) return false;
    int rc;
    while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 0));
        if (!text) continue;
        std::string key(text);
        switch (sqlite3_column_int(q.stmt, 1)) {
            case 0: values_[key] = sqlite3_column_int(q.stmt, 2); break;
            case 1: values_[key] = float(sqlite3_column_double(q.stmt, 2)); break;
            default: {
                auto v = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 2));
                values_[key] = std::string(v ? v : "");
            }
        }
    }
    return rc == SQLITE_DONE;
}

void PreferenceStore::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void PreferenceStore::MoveAside() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    for (int n = 1;; ++n) {
        auto aside = file_;
        aside += ".corrupt-" + std::to_string(n);
        if (std::filesystem::exists(aside, ec)) continue;
        std::filesystem::rename(file_, aside, ec);
        for (const char* suffix : {"-wal", "-shm"}) {
            auto side = file_;
            side += suffix;
            auto sideAside = aside;
            sideAside += suffix;
            std::error_code ignored;
            if (std::filesystem::exists(side, ignored)) std::filesystem::rename(side, sideAside, ignored);
        }
        LogWarning("Preference store " + file_.string() + " could not be read; it was moved to " +
                   aside.string() + " and a fresh store was started");
        return;
    }
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.contains(std::string(key)); }

std::optional<PrefValue> PreferenceStore::Get(std::string_view key) const {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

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
    values_[k] = std::move(value);
    dirty_.insert(std::move(k));
}

void PreferenceStore::DeleteKey(std::string_view key) {
    std::string k(key);
    if (values_.erase(k) > 0) dirty_.insert(std::move(k));
}

void PreferenceStore::DeleteAll() {
    for (auto& [k, v] : values_) dirty_.insert(k);
    values_.clear();
}

bool PreferenceStore::Commit() {
    if (dirty_.empty()) return true;
    if (!db_) return file_.empty();
    if (!Exec(db_, "BEGIN IMMEDIATE;")) return false;
    Statement upsert(db_, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                          "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value;");
    Statement remove(db_, "DELETE FROM prefs WHERE key = ?1;");
    bool ok = upsert.stmt && remove.stmt;
    for (const std::string& key : dirty_) {
        if (!ok) break;
        auto it = values_.find(key);
        sqlite3_stmt* s = it == values_.end() ? remove.stmt : upsert.stmt;
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (it != values_.end()) {
            const PrefValue& v = it->second;
            sqlite3_bind_int(s, 2, int(v.index()));
            if (auto i = std::get_if<int>(&v)) sqlite3_bind_int(s, 3, *i);
            else if (auto f = std::get_if<float>(&v)) sqlite3_bind_double(s, 3, double(*f));
            else {
                const auto& t = std::get<std::string>(v);
                sqlite3_bind_text(s, 3, t.data(), int(t.size()), SQLITE_STATIC);
            }
        }
        ok = sqlite3_step(s) == SQLITE_DONE;
    }
    if (!ok || !Exec(db_, "COMMIT;")) {
        Exec(db_, "ROLLBACK;");
        LogError("Preference store " + file_.string() + ": commit failed: " + sqlite3_errmsg(db_));
        return false;
    }
    dirty_.clear();
    return true;
}

namespace {
std::shared_ptr<PreferenceStore>& Current() {
    static std::shared_ptr<PreferenceStore> store = std::make_shared<PreferenceStore>();
    return store;
}
}  // namespace

PreferenceStore& PlayerPrefs::Store() { return *Current(); }

std::shared_ptr<PreferenceStore> PlayerPrefs::Use(std::shared_ptr<PreferenceStore> store) {
    if (!store) store = std::make_shared<PreferenceStore>();
    std::swap(Current(), store);
    return store;
}

ScopedPreferenceStore::ScopedPreferenceStore(std::shared_ptr<PreferenceStore> store)
    : store_(store ? std::move(store) : std::make_shared<PreferenceStore>()),
      previous_(PlayerPrefs::Use(store_)) {}

ScopedPreferenceStore::~ScopedPreferenceStore() { PlayerPrefs::Use(previous_); }

}  // namespace engine
