#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// One input of the save record's outside-input path: the text is unpacked, read into a record,
// written out again and read back. Used by the libFuzzer target (which aborts on a problem) and
// by the mutated-record replay in test_online (which reports it).
struct SaveRecordFuzzOutcome {
    // Empty when every check held, else what went wrong.
    std::string problem;
    // Whether the input (packed or plain) was read as a record.
    bool read = false;
};
SaveRecordFuzzOutcome FuzzSaveRecordOnce(const std::uint8_t* data, std::size_t size);
