#pragma once
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One cell of a table: an int, a float or a text, as the reader recognised it.
using CSVValue = std::variant<int, float, std::string>;
// A row: column name -> cell.
using CSVRow = std::map<std::string, CSVValue, std::less<>>;
using CSVTable = std::vector<CSVRow>;

// Reads the game's comma-separated tables (header row first). Commas inside double quotes do
// not split; quotes around a cell and every backslash are dropped; a cell that reads as a
// 32-bit integer is an int, else as a float a float, else it stays text.
class CSVReader {
public:
    // The text resource "tables/<file>"; no rows (and a logged error) when it cannot be read.
    static CSVTable Read(std::string_view file);
    static CSVTable Parse(std::string_view text);

    // The pieces of the reader, for the lookups that parse cell texts again.
    static std::vector<std::string> SplitLines(std::string_view text);
    static std::vector<std::string> SplitCells(std::string_view line);
    static CSVValue ParseCell(std::string_view cell);
    static bool TryParseInt(std::string_view text, int& out);
    static bool TryParseFloat(std::string_view text, float& out);
    // The value as the platform's plain number formatting writes it ("3", "2.5").
    static std::string ToText(const CSVValue& value);
};
