// OptTable: one in-memory table of text cells, either a cached system table
// or the result of a cache script.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

struct OptTable {
    std::string name;
    // Upper case, one per column in column order.
    std::vector<std::string> columns;
    // Every cell is UTF-8 text; a database NULL is cached as an empty text.
    std::vector<std::vector<std::string>> rows;
    // Key column (upper case) to cell value to row position. Equal values
    // keep the order in which their rows were cached.
    std::map<std::string, std::multimap<std::string, std::size_t>> keys;
};

using OptTableMap = std::map<std::string, OptTable>;

// Table and column names of the cache are compared upper-cased, ASCII
// letters only: other bytes stay as they are.
inline std::string AsciiUpper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}
