// replay-table FOLDER ASSETS: plays every replay that FOLDER/hashes.txt lists ("NAME HASH" a line,
// # comments) and compares the state hash this build computes with the table's. The browser
// build runs it under Node.js (scripts/test-web.sh), so the stored replays are checked on wasm
// too; every build can run it to compare logic speeds. Prints a line per replay and a summary
// line {"replays":N,"mismatches":M,"frames":F,"seconds":S,"frames_per_second":R}; exits 0 when
// every hash matched, 1 when one did not, 2 when the table cannot be read.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Resources.h"
#include "replay/ReplayCheck.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayStore.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: replay-table FOLDER ASSETS (FOLDER holds hashes.txt and the "
                     "replays; ASSETS is the game's assets folder)\n";
        return 2;
    }
    const fs::path folder = argv[1];
    engine::Resources::SetRoot(argv[2]);
    std::ifstream in(folder / "hashes.txt");
    if (!in) {
        std::cerr << "replay-table: cannot read " << (folder / "hashes.txt").string() << "\n";
        return 2;
    }
    std::vector<std::pair<std::string, std::string>> table;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name, hash;
        if (words >> name >> hash) table.emplace_back(name, hash);
    }
    if (table.empty()) {
        std::cerr << "replay-table: " << (folder / "hashes.txt").string() << " lists no replay\n";
        return 2;
    }

    int mismatches = 0;
    int64_t frames = 0;
    std::chrono::duration<double> spent{0};
    for (const auto& [name, hash] : table) {
        std::string error;
        auto bytes = replay::ReplayStore::ReadFile(folder / (name + ".replay"), error);
        if (!bytes) {
            std::cout << "FAIL " << name << ": " << error << "\n";
            ++mismatches;
            continue;
        }
        auto started = std::chrono::steady_clock::now();
        // Recorded by an earlier build of the same simulation: played all the same, and with
        // the effects off, as the command line's check plays (they never change the result).
        auto result = replay::CheckReplay(
            *bytes, {.maxFrames = std::nullopt, .anyBuild = true, .effects = false});
        spent += std::chrono::steady_clock::now() - started;
        frames += result.computed.summary.frames;
        std::string computed = replay::HashText(result.computed.summary.hash);
        bool ok = result.matches && computed == hash;
        if (!ok) ++mismatches;
        std::cout << (ok ? "ok   " : "FAIL ") << name << " " << computed
                  << (ok ? "" : " (table: " + hash + ") " + result.Json()) << "\n";
    }
    char rate[64];
    std::snprintf(rate, sizeof rate, "%.0f", spent.count() > 0 ? frames / spent.count() : 0.0);
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.3f", spent.count());
    std::cout << "{\"replays\":" << table.size() << ",\"mismatches\":" << mismatches
              << ",\"frames\":" << frames << ",\"seconds\":" << seconds
              << ",\"frames_per_second\":" << rate << "}\n";
    return mismatches ? 1 : 0;
}
