/*
 * Turns comma-separated text into rows of typed cells keyed by column name. Read loads a table's
 * text and hands it to Parse, which cuts it into lines and cells and types each cell through
 * ParseCell. The two TryParse methods decide the type and write their output only on success,
 * while ToText turns a typed cell back into text. No state is kept between calls.
 */
#include "data/CSVReader.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/CharConv.h"
#include "engine/Log.h"
#include "engine/Resources.h"

std::vector<std::string> CSVReader::SplitLines(std::string_view text) {
    // "\r\n", "\n\r", "\n" and "\r" each end a line, tried in that order.
    std::vector<std::string> lines;
    size_t start = 0, i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            char other = c == '\r' ? '\n' : '\r';
            i += (i + 1 < text.size() && text[i + 1] == other) ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    // What follows the last break counts as a line even when it is empty, so empty text gives one
    // empty line. Parse skips such a line because its first cell is empty.
    lines.emplace_back(text.substr(start));
    return lines;
}

std::vector<std::string> CSVReader::SplitCells(std::string_view line) {
    // A comma splits only when an even number of quotes follows it up to the end of the line.
    size_t quotesAfter = 0;
    // In a,"b,c",d the three commas have 2, 1 and 0 quotes after them, so the middle one stays
    // inside its cell.
    for (char c : line) quotesAfter += c == '"';
    std::vector<std::string> cells;
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            --quotesAfter;
        } else if (line[i] == ',' && quotesAfter % 2 == 0) {
            cells.emplace_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    cells.emplace_back(line.substr(start));
    return cells;
}

namespace {

std::string_view TrimSpace(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

bool CSVReader::TryParseInt(std::string_view text, int& out) {
    std::string_view s = TrimSpace(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    long long value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // Checked at every digit so that a long number cannot overflow value. 2147483648 itself
        // must pass here, since with a minus sign it is the lowest int; without one the range
        // check below refuses it.
        if (value > 2147483648LL) return false;
    }
    if (negative) value = -value;
    if (value > 2147483647LL || value < -2147483648LL) return false;
    out = int(value);
    return true;
}

bool CSVReader::TryParseFloat(std::string_view text, float& out) {
    // Plain decimal numbers with an optional sign, point and exponent; no hex, inf or nan.
    std::string_view s = TrimSpace(text);
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    // Digits on both sides of the point count together, so "5." and ".5" pass while "." does not.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != s.size()) return false;
    // strtof needs a terminating zero, which a string_view does not promise.
    std::string copy(s);
    float value = std::strtof(copy.c_str(), nullptr);
    // A number too large for a float, such as 1e99, comes back infinite and is refused, so
    // ParseCell keeps it as text.
    if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

CSVValue CSVReader::ParseCell(std::string_view cell) {
    std::string_view s = cell;
    while (!s.empty() && s.front() == '"') s.remove_prefix(1);
    while (!s.empty() && s.back() == '"') s.remove_suffix(1);
    std::string text;
    text.reserve(s.size());
    for (char c : s) {
        if (c != '\\') text.push_back(c);
    }
    int i = 0;
    // The int test comes first because "3" would pass as a float too. Typing loses the spelling:
    // "007" becomes 7, and ToText then gives "7".
    if (TryParseInt(text, i)) return i;
    float f = 0;
    if (TryParseFloat(text, f)) return f;
    return text;
}

std::string CSVReader::ToText(const CSVValue& value) {
    if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&value)) {
        char buf[64];
        auto res = engine::ToChars(buf, buf + sizeof buf, *f);
        return std::string(buf, res.ptr);
    }
    return std::get<std::string>(value);
}

CSVTable CSVReader::Parse(std::string_view text) {
    CSVTable rows;
    auto lines = SplitLines(text);
    if (lines.size() <= 1) return rows;
    auto header = SplitCells(lines[0]);
    for (size_t l = 1; l < lines.size(); ++l) {
        auto cells = SplitCells(lines[l]);
        if (cells.empty() || cells[0].empty()) continue;
        CSVRow row;
        // A row shorter than the header simply lacks the remaining columns, and cells beyond the
        // header are dropped. When a header name occurs twice, the later cell wins.
        for (size_t j = 0; j < header.size() && j < cells.size(); ++j) {
            row.insert_or_assign(header[j], ParseCell(cells[j]));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

CSVTable CSVReader::Read(std::string_view file) {
    auto text = engine::Resources::LoadText("tables/" + std::string(file));
    if (!text) {
        engine::LogError("CSVReader: table " + std::string(file) + " could not be read");
        return {};
    }
    return Parse(*text);
}
