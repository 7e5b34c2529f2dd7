/*
 * Lays the [board] settings from TOML over the values already in BoardSettings and checks, before
 * serving, that the files they name can be used. An absent key keeps its value, while a wrong type
 * or too low a number throws. Reading the table opens no other file; that is left to
 * ValidateBoard, which does nothing while the boards are off.
 */
#include "BoardSettings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include "BoardSettingsToml.h"
#include "DailySeed.h"

namespace server {
namespace {

[[noreturn]] void Bad(const char* key) {
    throw std::runtime_error(std::string("settings: board.") + key +
                             " has the wrong type or range");
}

// Whole-number settings use value_exact, so 2.0 is refused, while a floating one also takes a
// plain 1. `low` itself is accepted.
template <class T>
void Number(const toml::node_view<const toml::node>& v, const char* key, T& out, double low) {
    if (!v) return;
    std::optional<double> x;
    if constexpr (std::is_floating_point_v<T>) {
        x = v.value<double>();
    } else if (auto i = v.value_exact<int64_t>()) {
        x = static_cast<double>(*i);
    }
    if (!x || *x < low) Bad(key);
    out = static_cast<T>(*x);
}

void Text(const toml::node_view<const toml::node>& v, const char* key, std::string& out) {
    if (!v) return;
    auto x = v.value<std::string>();
    if (!x) Bad(key);
    out = *x;
}

}  // namespace

void ApplyBoardToml(const toml::node_view<const toml::node>& b, BoardSettings& s) {
    if (!b) return;
    if (!b.is_table()) throw std::runtime_error("settings: board must be a table");
    Text(b["verifier"], "verifier", s.verifier);
    Number(b["verifier_threads"], "verifier_threads", s.verifierThreads, 1);
    Number(b["verifier_queue"], "verifier_queue", s.verifierQueue, 0);
    Number(b["verifier_seconds"], "verifier_seconds", s.verifierSeconds, 1);
    Number(b["verifier_memory_mb"], "verifier_memory_mb", s.verifierMemoryMb, 0);
    Number(b["min_elapsed_ratio"], "min_elapsed_ratio", s.minElapsedRatio, 0);
    Number(b["ticket_seconds"], "ticket_seconds", s.ticketSeconds, 1);
    // The bound is tiny rather than 0 so that a rate of zero is refused.
    Number(b["submissions_per_minute"], "submissions_per_minute", s.submissionsPerMinute, 1e-9);
    Number(b["max_replay_bytes"], "max_replay_bytes", s.maxReplayBytes, 1);
    Number(b["max_frames"], "max_frames", s.maxFrames, 1);
    Text(b["daily_secret_file"], "daily_secret_file", s.dailySecretFile);
}

void ValidateBoard(const BoardSettings& s) {
    if (!s.Enabled()) return;
    // Enabled has ruled out an empty path, so there is a first character.
    if (s.verifier[0] != '/') {
        throw std::runtime_error("board.verifier needs an absolute path, got " + s.verifier);
    }
    if (access(s.verifier.c_str(), X_OK) != 0) {
        throw std::runtime_error("board.verifier is not an executable file: " + s.verifier);
    }
    // The secret is dropped here; BoardService reads it again for itself.
    if (!s.dailySecretFile.empty()) ReadDailySecret(s.dailySecretFile);  // throws when unusable
}

}  // namespace server
