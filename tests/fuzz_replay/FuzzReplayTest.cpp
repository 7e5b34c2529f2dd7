#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The fuzz targets' entry points, renamed for this program (see CMakeLists.txt).
#define CC_FUZZ_TARGET(name) extern "C" int name##FuzzerTestOneInput(const uint8_t*, size_t);
#include "FuzzTargetList.inc"
#undef CC_FUZZ_TARGET

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* name;
    int (*entry)(const uint8_t*, size_t);
};

const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
#define CC_FUZZ_TARGET(name) {#name, &name##FuzzerTestOneInput},
#include "FuzzTargetList.inc"
#undef CC_FUZZ_TARGET
    };
    return targets;
}

std::vector<fs::path> Inputs(const std::string& target) {
    std::vector<fs::path> files;
    for (const char* folder : {"corpus", "regressions"}) {
        fs::path dir = fs::path(CC_SOURCE_DIR) / "fuzz" / folder / target;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzReplay : public ::testing::TestWithParam<Target> {};

// A failed property or a sanitizer report ends the program with the input's name on stderr.
TEST_P(FuzzReplay, EverySeedAndReproducerPasses) {
    const Target& target = GetParam();
    auto files = Inputs(target.name);
    EXPECT_FALSE(files.empty()) << "no seeds in fuzz/corpus/" << target.name;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        std::fprintf(stderr, "%s <- %s\n", target.name, file.string().c_str());
        // An empty vector may have no storage; the targets get a valid pointer either way.
        static const uint8_t kEmpty = 0;
        const auto* data = bytes.empty() ? &kEmpty : reinterpret_cast<const uint8_t*>(bytes.data());
        EXPECT_EQ(target.entry(data, bytes.size()), 0) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(Targets()),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
