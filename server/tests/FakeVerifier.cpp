// A stand-in for the game's `--headless --replay FILE --max-frames N` in the server's tests:
// the same command line, output and exit codes, over a small JSON "replay":
//   {"build":"test-build","seed":S,"frames":F,"inputs":[...],"hash":"H","claim":C,"act":"..."}
// Its "simulation" is the sum of the inputs (the height in mm); "hash" must be what it
// computes from seed and inputs, or the replay diverges (exit 3); "claim" is what a cheating
// client writes as its height and is never read. "act" makes it misbehave: crash, hang,
// garbage, closed-hang (closes its output, then hangs), hog (takes memory until stopped),
// flood (megabytes of output).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

int Refuse(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string file;
    long long maxFrames = -1, offset = 0;
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") {
            headless = true;
        } else if (a == "--replay" && i + 1 < argc) {
            file = argv[++i];
        } else if (a == "--max-frames" && i + 1 < argc) {
            maxFrames = std::atoll(argv[++i]);
        } else if (a == "--height-offset" && i + 1 < argc) {
            offset = std::atoll(argv[++i]);  // a "newer build" whose heights differ
        } else {
            return Refuse("unknown argument");
        }
    }
    if (!headless || file.empty())
        return Refuse("usage: --headless --replay FILE [--max-frames N]");
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    auto r = nlohmann::json::parse(ss.str(), nullptr, false);
    if (!r.is_object() || !r["inputs"].is_array() || !r["frames"].is_number_unsigned() ||
        !r["seed"].is_number_unsigned()) {
        return Refuse("malformed replay");
    }
    if (r.value("build", "") != "test-build") return Refuse("replay of another build");
    long long frames = r["frames"].get<long long>();
    if (maxFrames >= 0 && frames > maxFrames) return Refuse("longer than --max-frames");

    std::string act = r.value("act", "");
    if (act == "crash") std::abort();
    if (act == "hang" || act == "closed-hang") {
        if (act == "closed-hang") {
            close(1);
            close(2);
        }
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    if (act == "hog") {
        std::vector<std::vector<char>> hoard;
        for (;;) hoard.emplace_back(64 << 20, 'x');
    }
    if (act == "garbage") {
        std::printf("this is not the answer\n");
        return 0;
    }
    if (act == "flood") {
        std::string junk(1 << 20, 'z');
        for (int i = 0; i < 16; ++i) std::fwrite(junk.data(), 1, junk.size(), stdout);
        return 0;
    }

    uint64_t seed = r["seed"].get<uint64_t>();
    long long height = offset;
    uint64_t hash = seed * 1000003u;
    for (const auto& v : r["inputs"]) {
        long long x = v.is_number_integer() ? v.get<long long>() : 0;
        height += x;
        hash = hash * 31 + static_cast<uint64_t>(x);
    }
    char hex[32];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    bool matches = r.value("hash", "") == hex;
    char heightText[64];
    std::snprintf(heightText, sizeof heightText, "%.2f", static_cast<double>(height) / 1000.0);
    std::printf(
        "{\"frames\":%lld,\"height\":%s,\"height_mm\":%lld,\"coins\":0,\"macarons\":0,"
        "\"hash\":\"%s\",\"matches\":%s,\"seed\":%llu,\"build\":\"test-build\",\"version\":1}\n",
        frames, heightText, height, hex, matches ? "true" : "false",
        static_cast<unsigned long long>(seed));
    return matches ? 0 : 3;
}
