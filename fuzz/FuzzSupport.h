#pragma once
// Small helpers shared by the fuzz targets. Each target is one .cpp with libFuzzer's entry
// point; the corpus replay in the test build compiles the same file with the entry point
// renamed (-DLLVMFuzzerTestOneInput=<Name>FuzzerTestOneInput), so nothing here may define
// anything with external linkage.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// A property the parser promises. A broken one is a finding like a crash, so it aborts (the
// fuzzer saves the input; the replay test dies with the message).
#define CC_FUZZ_CHECK(cond)                                                                    \
    do {                                                                                       \
        if (!(cond)) {                                                                         \
            std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Cuts the input at the first `count - 1` lines; the last part keeps the rest (newlines and
// all). Seeds stay readable text files this way.
inline std::vector<std::string_view> Lines(std::string_view text, size_t count) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < count) {
        size_t end = text.find('\n');
        if (end == std::string_view::npos) break;
        parts.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    parts.push_back(text);
    while (parts.size() < count) parts.emplace_back();
    return parts;
}

// Cuts the input at every "\n--\n" into at most `count` parts (missing parts are empty).
inline std::vector<std::string_view> Sections(std::string_view text, size_t count) {
    constexpr std::string_view kMark = "\n--\n";
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < count) {
        size_t end = text.find(kMark);
        if (end == std::string_view::npos) break;
        parts.push_back(text.substr(0, end));
        text.remove_prefix(end + kMark.size());
    }
    parts.push_back(text);
    while (parts.size() < count) parts.emplace_back();
    return parts;
}

}  // namespace fuzz
