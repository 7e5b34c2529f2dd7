#pragma once
#include <cstdint>
#include <string>

namespace server {

// What re-playing one submitted run gave.
struct Verification {
    enum class Kind {
        Matches,   // the simulation reproduced the recording: the figures below are its own
        Diverges,  // the recording does not replay to itself: tampered
        Refused,   // malformed, another format or build, longer than allowed
        Failed,    // the verifier crashed, was killed or printed nonsense
        TimedOut,  // it ran out of time (or CPU)
    };
    Kind kind = Kind::Failed;
    int64_t frames = 0;
    int64_t heightMm = 0;
    double height = 0;
    uint64_t seed = 0;
    std::string build;
    std::string hash;
    std::string detail;  // for Refused and Failed: why (one line, for the operator)
    double seconds = 0;  // wall-clock time it took
};

// Re-plays runs. Implementations are safe to call from several threads at once.
class Verifier {
public:
    virtual ~Verifier() = default;
    // `replay` is the file's bytes; a run longer than `maxFrames` is refused unplayed.
    virtual Verification Verify(const std::string& replay, int64_t maxFrames) = 0;
};

// Reads the verifier program's answer: its exit code (or -signal), its stdout (one JSON line:
// frames, height, height_mm, hash, matches, seed, build, …) and its stderr.
Verification ReadVerifierAnswer(int exitCode, const std::string& out, const std::string& err);

}  // namespace server
