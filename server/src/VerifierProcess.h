#pragma once
#include <cstddef>
#include <string>

#include "Verifier.h"

namespace server {

// Re-plays a run with the game's own program in a child process:
// `PROGRAM --headless --replay FILE --max-frames N`, started by fork and exec with an argument
// vector (no shell), the replay in a private temporary file, with limits on address space,
// CPU time and wall-clock time. Whatever the run does to the child (a crash, a hang, a flood
// of output) costs that one verification and nothing else.
class VerifierProcess final : public Verifier {
public:
    struct Options {
        std::string program;
        int seconds = 60;        // wall clock; the CPU limit is one second more
        size_t memoryMb = 2048;  // address space; 0: unlimited
    };
    // Makes the private folder for the replay files. Throws std::runtime_error.
    explicit VerifierProcess(Options options);
    ~VerifierProcess() override;

    Verification Verify(const std::string& replay, int64_t maxFrames) override;

private:
    Options options_;
    std::string folder_;
};

}  // namespace server
