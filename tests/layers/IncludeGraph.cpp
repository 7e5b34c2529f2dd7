/*
 * Reads the #include lines of the tree, gives both ends of an include a layer name and reports the
 * pairs the matrix does not list. ReadIncludes walks the disk and yields Include records.
 * Violations works on such records alone and opens no files, so a test can hand it made-up ones.
 * Includer and target go through the same ordered prefix list, so a path under src/ gets the same
 * layer on either end. A separate rule for game headers runs beside the matrix and can report an
 * include the matrix permits.
 */
#include "IncludeGraph.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

namespace layers {

namespace {}  // namespace

// Who may include whom. A layer always reaches itself. "<SDL>", "<json>" and "<toml>" stand for
// SDL2 (and its add-on libraries), nlohmann/json and toml++.
const std::map<std::string, std::set<std::string>>& Allowed() {
    // Rows are not transitive: the check looks up one pair, so a target reached through another
    // layer must still be listed here. A row without targets allows nothing outside the layer
    // itself.
    static const std::map<std::string, std::set<std::string>> allowed = {
        {"codec", {}},
        {"engine", {}},
        {"engine/backend/sdl", {"engine", "<SDL>"}},
        {"ui", {"engine"}},
        {"platform", {"engine", "codec", "<json>", "<toml>"}},
        {"runtime", {"engine", "codec", "ui"}},
        {"data", {"engine", "codec", "ui", "runtime"}},
        {"effects", {"engine", "codec", "ui", "runtime", "data"}},
        {"online", {"engine", "codec", "ui", "platform", "runtime", "data", "<json>"}},
        {"run", {"engine", "codec", "ui", "platform", "data", "runtime", "effects", "online"}},
        // Replays record and play back the run; the lobby and above watch them.
        {"replay",
         {"engine", "codec", "ui", "platform", "data", "runtime", "effects", "online", "run"}},
        {"lobby",
         {"engine", "codec", "ui", "platform", "data", "runtime", "effects", "online", "run",
          "replay"}},
        {"content",
         {"engine", "codec", "ui", "platform", "data", "runtime", "effects", "online", "run",
          "replay", "lobby"}},
        {"app",
         {"engine", "engine/backend/sdl", "codec", "ui", "platform", "data", "runtime", "effects",
          "online", "run", "replay", "lobby", "content", "<SDL>", "<json>", "<toml>"}},
        {"server", {"codec", "<json>", "<toml>"}},
    };
    return allowed;
}

namespace {

// The folders of src/ that are layers of their own, deepest first.
const std::vector<std::pair<std::string, std::string>>& SourceFolders() {
    // The first matching prefix wins, so a nested folder must stand before its parent. With
    // "engine/" first, engine/backend/sdl/SdlBackend.cpp would count as engine and its SDL include
    // would be reported. The closing slash keeps "run/" from matching runtime/.
    static const std::vector<std::pair<std::string, std::string>> folders = {
        {"engine/backend/sdl/", "engine/backend/sdl"},
        {"engine/backend/", "engine/backend"},  // any other backend: none is allowed
        {"platform/codec/", "codec"},
        {"engine/", "engine"},
        {"ui/", "ui"},
        {"platform/", "platform"},
        {"data/", "data"},
        {"runtime/", "runtime"},
        {"effects/", "effects"},
        {"online/", "online"},
        {"run/", "run"},
        {"replay/", "replay"},
        {"lobby/", "lobby"},
        {"content/", "content"},
        {"app/", "app"},
    };
    return folders;
}

// `#include <x>` / `#include "x"` with any spacing: the target and whether it was angled.
std::optional<Include> ParseInclude(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return std::nullopt;
    i = line.find_first_not_of(" \t", i + 1);
    // compare stops at the end of the line, so a shorter directive such as #if just differs.
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return std::nullopt;
    i = line.find_first_not_of(" \t", i + 7);
    // A macro name after the directive has neither opening mark, so such a line is skipped.
    if (i == std::string::npos || (line[i] != '<' && line[i] != '"')) return std::nullopt;
    char close = line[i] == '<' ? '>' : '"';
    size_t end = line.find(close, i + 1);
    if (end == std::string::npos) return std::nullopt;
    // For `#include "a.h"` i is 9 and end is 13, so three characters from position 10 are taken.
    // The file stays empty here because ReadIncludes fills it in.
    return Include{"", line.substr(i + 1, end - i - 1), close == '>'};
}

std::optional<std::string> LayerOfSourcePath(const std::string& path) {
    for (const auto& [prefix, layer] : SourceFolders()) {
        // rfind with position 0 can match at the start only, which makes it a starts-with test.
        if (path.rfind(prefix, 0) == 0) return layer;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> LayerOfFile(const std::string& file) {
    if (file.rfind("server/", 0) == 0) return std::string("server");
    // Cutting the four characters of "src/" leaves the form in which quoted includes name the same
    // file.
    if (file.rfind("src/", 0) == 0) return LayerOfSourcePath(file.substr(4));
    return std::nullopt;
}

std::optional<std::string> LayerOfInclude(const Include& include) {
    const std::string& t = include.target;
    // The outside libraries are tested before the angled check, so a quoted "SDL.h" counts as SDL
    // too.
    if (t.rfind("SDL", 0) == 0 || t.rfind("SDL2/", 0) == 0) return std::string("<SDL>");
    if (t.rfind("nlohmann/", 0) == 0) return std::string("<json>");
    if (t.rfind("toml++/", 0) == 0) return std::string("<toml>");
    if (include.angled) return std::nullopt;
    // Quoted includes name files from src/ ("engine/World.h") or files next to the includer.
    return LayerOfSourcePath(t);
}

namespace {

// Headers of the game that may carry the whole of nlohmann/json: their interface holds JSON
// values. Others pass references through <nlohmann/json_fwd.hpp>; no game header includes
// toml++ (the settings readers include it in their .cpp).
bool MayIncludeWholeJson(const std::string& header) {
    return header == "src/online/scServer.h";
}

// Applies to .h files under src/ and ignores layers: platform may include toml++ by the matrix,
// yet src/platform/OnlineSettings.h is still reported for it.
std::optional<std::string> HeaderProblem(const Include& inc) {
    bool gameHeader = inc.file.rfind("src/", 0) == 0 && inc.file.size() > 2 &&
                      inc.file.compare(inc.file.size() - 2, 2, ".h") == 0;
    if (!gameHeader) return std::nullopt;
    if (inc.target.rfind("toml++/", 0) == 0)
        return inc.file + ": a header may not include toml++ (" + inc.target + ")";
    if (inc.target == "nlohmann/json.hpp" && !MayIncludeWholeJson(inc.file))
        return inc.file + ": a header includes nlohmann/json_fwd.hpp, not " + inc.target;
    return std::nullopt;
}

}  // namespace

std::vector<std::string> Violations(const std::vector<Include>& includes) {
    std::vector<std::string> out;
    for (const Include& inc : includes) {
        // Runs before the layer checks can skip the include. One include may therefore give two
        // lines, as toml++ in src/data/Util.h does: once as a header, once because data may not
        // reach <toml>.
        if (auto problem = HeaderProblem(inc)) out.push_back(*problem);
        std::optional<std::string> from = LayerOfFile(inc.file);
        std::optional<std::string> to = LayerOfInclude(inc);
        if (!from || !to || *from == *to) continue;
        auto rule = Allowed().find(*from);
        // A layer without a row may include no other layer. That is how
        // src/engine/backend/headless/X.cpp is reported for engine/World.h.
        bool allowed = rule != Allowed().end() && rule->second.count(*to) > 0;
        if (!allowed) {
            out.push_back(inc.file + ": " + *from + " may not include " + *to + " (" + inc.target +
                          ")");
        }
    }
    return out;
}

std::vector<Include> ReadIncludes(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::vector<Include> out;
    for (const char* top : {"src", "server"}) {
        std::error_code ec;
        // With the error_code overload a missing folder gives the end iterator instead of
        // throwing, so a wrong root yields an empty list and no error.
        for (auto it = fs::recursive_directory_iterator(root / top, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const fs::path& p = it->path();
            if (!it->is_regular_file() || (p.extension() != ".h" && p.extension() != ".cpp"))
                continue;
            // generic_string uses forward slashes on every platform, which the prefix tests in
            // LayerOfFile depend on.
            std::string file = fs::relative(p, root).generic_string();
            std::ifstream in(p);
            std::string line;
            while (std::getline(in, line)) {
                if (std::optional<Include> inc = ParseInclude(line)) {
                    inc->file = file;
                    out.push_back(std::move(*inc));
                }
            }
        }
    }
    // Directory iteration has no set order, so sorting by file and target keeps the report the
    // same from run to run.
    std::sort(out.begin(), out.end(), [](const Include& a, const Include& b) {
        return std::tie(a.file, a.target) < std::tie(b.file, b.target);
    });
    return out;
}

}  // namespace layers
