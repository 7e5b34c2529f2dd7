#pragma once
#include <cstddef>
#include <cstdint>

// One input of the save record's outside-input path: the text is unpacked, read into a record,
// written out again and read back. Aborts (through the sanitizers or a failed check) on any
// fault; used by the libFuzzer target and by the corpus replay in test_online.
void FuzzSaveRecordOnce(const std::uint8_t* data, std::size_t size);
