/*
 * Sends each message to standard error and to the attached sinks. The public log functions differ
 * only in the level they pass to Write, which does both jobs while holding one mutex. The sinks,
 * the console switch and the console level sit in one shared state object, and the functions that
 * change or read them take the same mutex. A LogCapture is a sink that lives exactly as long as
 * its object.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// The log is the one place other threads (request workers) may write to, hence the lock.
struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, LogSink>> sinks;
    int nextId = 1;
    bool toStderr = true;
    LogLevel consoleLevel = LogLevel::Warning;
};

// Built on first use, so code that logs during static initialization finds the state ready.
LogState& State() {
    static LogState state;
    return state;
}

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    LogEntry entry{level, std::string(text)};
    if (s.toStderr && level >= s.consoleLevel) {
        const char* tag = level == LogLevel::Error     ? "error: "
                          : level == LogLevel::Warning ? "warning: "
                          : level == LogLevel::Debug   ? "debug: "
                                                       : "";
        std::fprintf(stderr, "%s%s\n", tag, entry.text.c_str());
    }
    // Sinks run with the mutex held, in the order they were added and whatever the console level
    // is. A sink must not log, or add or remove sinks: std::mutex is not recursive.
    for (auto& [id, sink] : s.sinks) sink(entry);
}

}  // namespace

void LogDebug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log(std::string_view text) { Write(LogLevel::Info, text); }
void LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void LogError(std::string_view text) { Write(LogLevel::Error, text); }

int AddLogSink(LogSink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void RemoveLogSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

void SetLogToStderr(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

void SetConsoleLogLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

LogLevel ConsoleLogLevel() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.consoleLevel;
}

std::optional<LogLevel> ParseLogLevel(std::string_view name) {
    std::string lower;
    // std::tolower is undefined for negative values, which a plain char can hold, hence the cast.
    for (char c : name) lower.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    if (lower == "debug") return LogLevel::Debug;
    if (lower == "info") return LogLevel::Info;
    if (lower == "warning") return LogLevel::Warning;
    if (lower == "error") return LogLevel::Error;
    return std::nullopt;
}

LogCapture::LogCapture() : id_(AddLogSink([this](const LogEntry& e) { entries_.push_back(e); })) {}
LogCapture::~LogCapture() { RemoveLogSink(id_); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts entries, not occurrences: one entry "a a" counts once for "a".
int LogCapture::Count(std::string_view text) const {
    return int(std::count_if(entries_.begin(), entries_.end(),
                             [&](const LogEntry& e) { return e.text.find(text) != std::string::npos; }));
}

}  // namespace engine
