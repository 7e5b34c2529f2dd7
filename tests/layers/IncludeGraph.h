#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The layers of the source tree and the include edges allowed between them. The matrix lives in
// IncludeGraph.cpp, once, and docs/architecture.md mirrors it.
namespace layers {

// One #include: the including file (relative to the repository, e.g. "src/run/Player.cpp") and
// what it names as written ("engine/World.h", "SDL.h").
struct Include {
    std::string file;
    std::string target;
    bool angled = false;  // <...> rather than "..."
};

// The matrix: for each layer, the other layers and outside libraries it may include.
const std::map<std::string, std::set<std::string>>& Allowed();

// The layer a repository file belongs to ("engine", "engine/backend/sdl", "run", "server", ...);
// none for files outside src/ and server/.
std::optional<std::string> LayerOfFile(const std::string& file);
// The layer an include reaches: a source layer, one of the outside libraries the matrix rules on
// ("<SDL>", "<json>", "<toml>"), or none (the standard library, other outside libraries, and
// files next to the includer, which are its own layer).
std::optional<std::string> LayerOfInclude(const Include& include);

// One line per include the matrix forbids, e.g.
//   "src/engine/World.cpp: engine may not include ui (ui/UIWidget.h)",
// and per game header that pulls in toml++ or the whole of nlohmann/json.
std::vector<std::string> Violations(const std::vector<Include>& includes);

// Every #include of the .h/.cpp files under root/src and root/server.
std::vector<Include> ReadIncludes(const std::filesystem::path& root);

}  // namespace layers
