#pragma once
// The stored test replays (tests/replays) and the table of the state hash each must give.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace stored_replays {

inline const std::filesystem::path kFolder =
    std::filesystem::path(CC_SOURCE_DIR) / "tests" / "replays";

// name -> hash, from hashes.txt ("NAME HASH" a line, # comments).
inline std::map<std::string, std::string> Table() {
    std::map<std::string, std::string> table;
    std::ifstream in(kFolder / "hashes.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name, hash;
        if (words >> name >> hash) table[name] = hash;
    }
    return table;
}

}  // namespace stored_replays
