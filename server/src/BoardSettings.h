#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace server {

// The shared boards ([board] in the settings file). They are on once a verifier is given.
struct BoardSettings {
    // The game's executable; a submitted run is re-played by `VERIFIER --headless --replay FILE
    // --max-frames N` in a child process.
    std::string verifier;
    int verifierThreads = 2;         // verifications at once
    size_t verifierQueue = 0;        // waiting verifications beyond those; 0: 4 × verifierThreads
    int verifierSeconds = 60;        // wall-clock limit of one verification (CPU: the same + 1)
    size_t verifierMemoryMb = 2048;  // address-space limit of the verifier; 0: none
    double minElapsedRatio = 0.95;   // × frames ÷ 60 s must have passed since RunStart; 0: off
    int ticketSeconds = 7200;        // a ticket's lifetime
    double submissionsPerMinute = 10.0;  // per account, for RunStart, SubmitRun and SetName each
    size_t maxReplayBytes = 1u << 20;    // decoded; larger replays are refused unplayed
    int64_t maxFrames = 60 * 60 * 60;    // an hour at 60 frames a second
    // A file holding the secret the daily seeds are derived from (at least 16 bytes). Without
    // it there is no daily challenge.
    std::string dailySecretFile;

    bool Enabled() const { return !verifier.empty(); }
    size_t QueueLength() const {
        return verifierQueue > 0 ? verifierQueue : 4 * static_cast<size_t>(verifierThreads);
    }
    // The largest request body a SubmitRun may need: the replay in Base64 and the envelope.
    size_t MaxSubmitBodyBytes() const { return (maxReplayBytes + 2) / 3 * 4 + 4096; }
};

// Checks what a serving server needs (the verifier runs, the secret file is usable).
void ValidateBoard(const BoardSettings& s);

}  // namespace server
