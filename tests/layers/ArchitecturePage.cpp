/*
 * Reads the architecture page's include table and layer picture and checks one against the other.
 * TableOfPage turns the table into a map from layer to permitted targets, and PictureOfPage turns
 * the fenced drawing into rows from top to bottom. Both pass folder names through LayerName, so
 * the names can be compared directly. PictureProblems takes both results and returns one message
 * for each disagreement; an empty list means they agree.
 */
#include "ArchitecturePage.h"

#include <sstream>

namespace layers {

namespace {

std::string Trimmed(std::string s) {
    const char* space = " \t`";
    size_t b = s.find_first_not_of(space);
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(space);
    return s.substr(b, e - b + 1);
}

// The page's folder names as the matrix spells its layers.
std::string LayerName(std::string folder) {
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    // Trailing slashes are already gone, so "platform/codec/" matches too. Other nested names keep
    // their full path.
    if (folder == "platform/codec") return "codec";
    return folder;
}

std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::stringstream in(row);
    std::string cell;
    while (std::getline(in, cell, '|')) cells.push_back(Trimmed(cell));
    // "| a | b |" splits into "", "a", "b".
    if (!cells.empty() && cells.front().empty()) cells.erase(cells.begin());
    // No empty cell follows the closing bar, because getline yields nothing after a final
    // delimiter.
    return cells;
}

}  // namespace

std::map<std::string, std::set<std::string>> TableOfPage(const std::string& page) {
    std::map<std::string, std::set<std::string>> table;
    std::stringstream in(page);
    std::string line;
    bool inTable = false;
    while (std::getline(in, line)) {
        if (line.rfind("| folder | may include |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        // The first line that does not start with a bar ends the table, so later tables on the
        // page are not read.
        if (line.rfind("|", 0) != 0) break;
        std::vector<std::string> cells = Cells(line);
        if (cells.size() < 2 || cells[0].rfind("---", 0) == 0) continue;
        // Indexing creates the entry even when no target follows, so a folder listed with a dash
        // still counts as a layer.
        std::set<std::string>& targets = table[LayerName(cells[0])];
        std::stringstream list(cells[1]);
        std::string item;
        while (std::getline(list, item, ',')) {
            std::string name = Trimmed(item);
            if (!name.empty() && name != "—") targets.insert(LayerName(name));
        }
    }
    return table;
}

std::vector<std::vector<std::string>> PictureOfPage(const std::string& page) {
    std::vector<std::vector<std::string>> picture;
    size_t section = page.find("## Layers");
    if (section == std::string::npos) return picture;
    size_t open = page.find("```", section);
    if (open == std::string::npos) return picture;
    open = page.find('\n', open);
    size_t close = page.find("```", open);
    // A missing line end or fence shows up here as npos; a search started from npos also finds
    // nothing, so one check after both is enough.
    if (open == std::string::npos || close == std::string::npos) return picture;
    std::stringstream in(page.substr(open + 1, close - open - 1));
    std::string line;
    while (std::getline(in, line)) {
        // A line names its folders first ("online/ effects/   what they are"); a continuation
        // line names none.
        std::vector<std::string> folders;
        std::stringstream words(line);
        std::string word;
        while (words >> word && word.back() == '/') folders.push_back(LayerName(word));
        if (!folders.empty()) picture.push_back(folders);
    }
    return picture;
}

std::vector<std::string> PictureProblems(
    const std::vector<std::vector<std::string>>& picture,
    const std::map<std::string, std::set<std::string>>& allowed) {
    std::map<std::string, size_t> row;  // 0 is the top
    for (size_t i = 0; i < picture.size(); ++i)
        for (const std::string& folder : picture[i]) row[folder] = i;
    std::vector<std::string> out;
    for (const auto& [layer, targets] : allowed) {
        if (layer == "server") continue;
        auto from = row.find(layer);
        if (from == row.end()) {
            out.push_back(layer + " is not in the picture");
            continue;
        }
        for (const std::string& target : targets) {
            if (target.rfind("<", 0) == 0) continue;  // outside libraries are not drawn
            auto to = row.find(target);
            // Row numbers grow downwards, so a layer in row 1 may include one in row 2, but a
            // target in row 0 or row 1 is reported. A target that is not drawn is passed over
            // here.
            if (to != row.end() && to->second <= from->second)
                out.push_back(layer + " may include " + target + " but is not drawn above it");
        }
    }
    return out;
}

}  // namespace layers
