#include "database/MySqlFamilyItems.h"

#include <strings.h>

namespace {

bool Is(const std::string& word, const char* name) { return strcasecmp(word.c_str(), name) == 0; }

} // namespace

std::string MySqlItemForPostgreSql(const std::string& type, long width, const std::string& column)
{
    const std::string word = type.substr(0, type.find_first_of("( "));
    // LPAD cuts a longer text to its width: without a known width the bits
    // go as BIN writes them.
    if (Is(word, "BIT"))
        return width > 0 ? "LPAD(BIN(" + column + "), " + std::to_string(width) + ", '0')" : "BIN(" + column + ")";
    if (Is(word, "POINT")) {
        // "POINT(1 2)": the text between the parentheses, its blank a comma.
        const std::string wkt = "ST_AsText(" + column + ")";
        return "CONCAT('(', REPLACE(SUBSTRING(" + wkt + ", 7, CHAR_LENGTH(" + wkt + ") - 7), ' ', ','), ')')";
    }
    for (const char* spatial : {"GEOMETRY", "LINESTRING", "POLYGON", "MULTIPOINT", "MULTILINESTRING", "MULTIPOLYGON",
                                "GEOMETRYCOLLECTION", "GEOMCOLLECTION"})
        if (Is(word, spatial))
            return "ST_AsText(" + column + ")";
    return {};
}
