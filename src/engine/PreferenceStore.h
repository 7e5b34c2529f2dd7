#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;

namespace engine {

using PrefValue = std::variant<int, float, std::string>;

// The persistent key -> (int | float | text) store. Reads are served from memory; writes are
// kept in memory and committed to SQLite in one transaction by Commit(), which the engine calls
// at the end of every frame, on going to the background and at quit. A crash therefore loses at
// most the current frame, and a half-written file cannot happen (SQLite's journal).
class PreferenceStore {
public:
    // A store that lives only in memory (unit tests).
    PreferenceStore();
    // Opens (or creates) the store file. Only a damaged file is moved aside, as
    // "<name>.corrupt-<n>", with its readable rows carried into a fresh file. A file that is busy
    // (another program holds it), read-only or cannot be created is left exactly as it is: the
    // session runs on what could be read, in memory, and Condition() tells why.
    explicit PreferenceStore(std::filesystem::path file);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool HasKey(std::string_view key) const;
    // Absent keys (or keys of another kind) give 0, 0.0 and the empty text.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    std::optional<PrefValue> Get(std::string_view key) const;

    void SetInt(std::string_view key, int value) { Set(key, value); }
    void SetFloat(std::string_view key, float value) { Set(key, value); }
    void SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
    void Set(std::string_view key, PrefValue value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every change since the last commit in one transaction. Returns false (and keeps
    // the changes pending) when the file cannot be written. A failure is logged once when it
    // begins, not on every frame; a busy file is retried on the next commit.
    bool Commit();
    bool HasPendingChanges() const { return !dirty_.empty(); }

    // What became of the file at opening (and of the later commits).
    enum class Condition {
        Kept,        // the file is read and written as it should be (or there is no file: tests)
        Recovered,   // the file was damaged; it was moved to MovedTo() and a fresh one started
        NotKept,     // the file cannot be written (read-only, folder not writable, disk full,
                     // in use by another program): changes live only as long as the session
    };
    Condition GetCondition() const { return condition_; }
    // Why the store is not kept: the logged sentence naming the file, and the bare reason
    // ("the file is read-only"). Both empty while it is kept.
    const std::string& Problem() const { return problem_; }
    const std::string& Reason() const { return reason_; }
    const std::filesystem::path& MovedTo() const { return movedTo_; }

    const std::unordered_map<std::string, PrefValue>& All() const { return values_; }
    const std::filesystem::path& File() const { return file_; }

private:
    int Open();
    int CheckIntact();
    int Load();
    void LoadUnchanged();
    void Close();
    bool MoveAside();
    void NotKeptBecause(std::string why);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;  // owned; closed in Close()
    bool readOnly_ = false;  // opened read-only: never written this session
    std::unordered_map<std::string, PrefValue> values_;
    std::unordered_set<std::string> dirty_;
    Condition condition_ = Condition::Kept;
    std::string problem_, reason_;
    std::filesystem::path movedTo_;
    int failingCommitCode_ = 0;  // the result code of the failing commits, 0 while they succeed
};

// The process's preference store, as game code reaches it (the platform's static API).
// Without an installed store an in-memory one is used, so nothing ever dereferences null.
class PlayerPrefs {
public:
    static PreferenceStore& Store();
    // Installs the store used from now on; returns the previous one.
    static std::shared_ptr<PreferenceStore> Use(std::shared_ptr<PreferenceStore> store);

    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static int GetInt(std::string_view key, int d = 0) { return Store().GetInt(key, d); }
    static float GetFloat(std::string_view key, float d = 0) { return Store().GetFloat(key, d); }
    static std::string GetString(std::string_view key, std::string_view d = {}) {
        return Store().GetString(key, d);
    }
    static void SetInt(std::string_view key, int v) { Store().SetInt(key, v); }
    static void SetFloat(std::string_view key, float v) { Store().SetFloat(key, v); }
    static void SetString(std::string_view key, std::string_view v) { Store().SetString(key, v); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Commit(); }
};

// Installs a store for the lifetime of a scope (tests), restoring the previous one after.
class ScopedPreferenceStore {
public:
    explicit ScopedPreferenceStore(std::shared_ptr<PreferenceStore> store = nullptr);
    ~ScopedPreferenceStore();
    ScopedPreferenceStore(const ScopedPreferenceStore&) = delete;
    ScopedPreferenceStore& operator=(const ScopedPreferenceStore&) = delete;
    PreferenceStore& Store() { return *store_; }

private:
    std::shared_ptr<PreferenceStore> store_;
    std::shared_ptr<PreferenceStore> previous_;
};

}  // namespace engine
