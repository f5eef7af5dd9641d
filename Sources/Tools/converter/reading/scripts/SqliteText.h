// The parts of a SQLite script that sqlite3 reads before its statements:
// quoted texts and names, and comments.
#pragma once

#include <string>

namespace reading {

// The script with each carriage return inside a "--" comment written as a
// blank, but for one that a line feed follows (the comment's line end).
// sqlite3 ends such a comment at a line feed only, so a lone carriage
// return is text of the comment; written into PostgreSQL, whose comments
// end at a carriage return too, or read as a line end where a converted
// script's line ends are made line feeds, it would end the comment there
// and make the rest of its line statements. Read by SQLite's own quoting:
// '...', "..." and `...` with a doubled quote for one and no backslash
// escapes, [...] names, and "/*" comments up to their "*/" (not nested),
// which keep their carriage returns.
std::string BlankCarriageReturnsInSqliteLineComments(const std::string& s);

} // namespace reading
