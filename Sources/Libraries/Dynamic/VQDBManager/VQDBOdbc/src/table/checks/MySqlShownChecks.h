// The MySQL family's catalogue hands a check's text over in three-byte
// utf8 (information_schema.CHECK_CONSTRAINTS): a character beyond it ('😀'
// in a literal) reads as a '?' for each of its bytes, and a check written
// so would hold the rows to another value. SHOW CREATE TABLE keeps every
// character; the check is read from its text here.
#pragma once

#include <string>

namespace VQDBTable {

// The expression inside CHECK ( ) of the check `name` in SHOW CREATE
// TABLE's text of a MySQL-family table, as the server writes it; "" where
// it stands nowhere. A table's check stands on a line of its own
// ("  CONSTRAINT `name` CHECK (...)"), a column's (which the catalogue names
// after its column) at the end of its column's line ("  `name` int(11)
// DEFAULT NULL CHECK (...)"). Literals and quoted names are read as the
// server writes them: a parenthesis or the word CHECK inside one is no part
// of the structure.
std::string MySqlShownCheck(const std::string& createTable, const std::string& name);

// Whether the check `name` of SHOW CREATE TABLE's text is a column's own
// (MariaDB's, written at the end of its column's line and named after the
// column) rather than the table's: so written again, SHOW CREATE TABLE of
// the copy is the source's.
bool MySqlColumnCheck(const std::string& createTable, const std::string& name);

} // namespace VQDBTable
