#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// The engine's log. Messages go to standard error and to every attached sink; tests attach a
// LogCapture to read what was logged.
void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);

using LogSink = std::function<void(const LogEntry&)>;
// Attaches a sink until the returned id is passed to RemoveLogSink.
int AddLogSink(LogSink sink);
void RemoveLogSink(int id);
// Standard error output on or off (quiet test runs, --prefs-dump).
void SetLogToStderr(bool enabled);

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
