#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

// What docs/architecture.md says about the layers, read so that a test can hold it to the matrix.
namespace layers {

// The "| folder | may include |" table, keyed by the matrix's layer names ("codec" for
// platform/codec, "server" for server/); "—" reads as nothing.
std::map<std::string, std::set<std::string>> TableOfPage(const std::string& page);

// The folders of the layer picture (the first code block after "## Layers"), one entry per
// line from top to bottom; folders that share a line share an entry.
std::vector<std::vector<std::string>> PictureOfPage(const std::string& page);

// One line per folder of the picture that sits on or below a folder it may include, and per
// layer of the matrix the picture leaves out (the server is not in it).
std::vector<std::string> PictureProblems(
    const std::vector<std::vector<std::string>>& picture,
    const std::map<std::string, std::set<std::string>>& allowed);

}  // namespace layers
