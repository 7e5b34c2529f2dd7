#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Debug: traces of what the game did (a missed saucer, a vibration, a share); Info: what a
// player or tester may want to know; Warning and Error: something went wrong.
enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// The engine's log. Messages at or above the console level go to standard error; every message
// goes to every attached sink (tests attach a LogCapture to read what was logged).
void LogDebug(std::string_view text);
void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);

using LogSink = std::function<void(const LogEntry&)>;
// Attaches a sink until the returned id is passed to RemoveLogSink.
int AddLogSink(LogSink sink);
void RemoveLogSink(int id);
// Standard error output on or off (quiet test runs, --prefs-dump).
void SetLogToStderr(bool enabled);
// The lowest level written to standard error (default: Warning).
void SetConsoleLogLevel(LogLevel level);
LogLevel ConsoleLogLevel();
// "debug", "info", "warning" or "error" (any case); nullopt for anything else.
std::optional<LogLevel> ParseLogLevel(std::string_view name);

// Collects log entries while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear() { entries_.clear(); }

private:
    int id_;
    std::vector<LogEntry> entries_;
};

}  // namespace engine
