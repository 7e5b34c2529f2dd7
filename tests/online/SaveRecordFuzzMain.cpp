// libFuzzer entry for the save record's reader (clang builds only).
#include <cstdio>
#include <cstdlib>

#include "SaveRecordFuzz.h"
#include "platform/OnlineSettings.h"

// Installs a protection password of the fixed length on the first call only, then runs the shared
// record check once per input and aborts on a problem, so that the fuzzing engine keeps the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        platform::OnlineSettings s;
        s.protectionPassword =
            std::string(platform::OnlineSettings::kProtectionPasswordLength, 'f');
        platform::OnlineSettings::Install(s);
        return true;
    }();
    (void)ready;
    SaveRecordFuzzOutcome outcome = FuzzSaveRecordOnce(data, size);
    if (!outcome.problem.empty()) {
        std::fprintf(stderr, "save record: %s\n", outcome.problem.c_str());
        std::abort();
    }
    return 0;
}
