// Where each string of a MySQL-family statement goes, text or bytes, by
// the columns of the tables the script has created before it.
#pragma once

#include "reading/scripts/MySqlText.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace reading {

// Where a string of a session in a set of one byte a character goes, as
// the script's own statements tell: the server reads a string with no
// introducer as the set's characters, which a text column stores as
// such, while a binary one (BINARY, VARBINARY, the BLOBs, a column of
// CHARACTER SET binary) keeps the string's bytes as they stand (tried on
// the 10.11 server under SET NAMES latin2: '\xC3\xA9' is C482C5A0 in a
// VARCHAR and C3A9 in a VARBINARY or a BLOB). The column of each value of
// an INSERT or a REPLACE is found by the CREATE TABLE of its table earlier
// in the script (and its ALTER TABLE ... ADD of a column); a value that is
// an expression, an INSERT ... SELECT, a table the script does not create,
// a column list or a row the reading cannot map leave its strings untold.
enum class ColumnKind { kText, kBytes, kUntold };
struct StringGoes {
    ColumnKind goes = ColumnKind::kUntold;
    const char* why = "the reading does not follow its statement";
};

struct TableColumn {
    std::string name; // in lower case, as the server matches column names
    StringGoes goes;
};
// A table the script has created: its columns, and whether its default
// character set is binary (a text column added to it later is binary too).
struct ScriptTable {
    std::vector<TableColumn> columns;
    bool binaryDefault = false;
};
// The tables the script has created so far, by their names as written
// (the server's table names are of their case on Linux).
using ScriptTables = std::map<std::string, ScriptTable>;

// Where each string of the statement from `from` (to its ";" or the
// text's end) goes, by the offset of its opening quote; the statement's
// CREATE TABLE, ALTER TABLE, DROP TABLE or RENAME TABLE changes `tables`
// as it changes the server's. A string of a statement of another kind
// goes `otherwise`. The client's delimiter command on a line before it is
// left out.
std::map<std::size_t, StringGoes> StringsOfStatement(const std::string& s, std::size_t from, const SqlModeQuoting& mode,
                                                     ScriptTables& tables, const StringGoes& otherwise);

// Whether the statement from `from` may change a table's columns (its
// first word is CREATE, ALTER, DROP or RENAME).
bool MayChangeTables(const std::string& s, std::size_t from, const SqlModeQuoting& mode);

} // namespace reading
