// A script's INSERTs of many rows cut into several INSERTs of the same
// head, so that one long statement (a dump's extended INSERT of megabytes
// on one line) is parsed and translated in parts of bounded size rather
// than as one batch of the whole statement.
//
// The text is read with its dialect's own lexing: quotes, the MySQL
// family's backslash escapes, doubled quotes, E'..' strings, dollar
// quotes, quoted names, comments, a changed DELIMITER of the MySQL
// client, psql's meta-commands and the data of COPY ... FROM stdin. A row
// is a parenthesised list after the head's VALUES; parts end only between
// rows. A statement is cut only where every part means what the whole
// meant: an INSERT (or REPLACE of the MySQL family) whose head up to
// VALUES holds no SELECT, no conditional comment and no line break inside
// a quoted token, and whose rows are followed by nothing but its end (no
// ON DUPLICATE KEY UPDATE, ON CONFLICT, RETURNING or alias: such a tail
// is not repeated, the statement is left whole). Line numbers after a cut
// stay those of the script: the head written again before each part
// holds no line break, and the line breaks between two rows stay.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "texthelpers/ScriptStatements.h"

namespace longinserts {

using Dialect = VQDB::ScriptDialect;

// The script with each INSERT longer than `longer` bytes cut before the
// row that would take its part past `part` bytes (a part holds one row at
// least), written to `out`; answers the statements the cuts added (0 when
// none was cut, and `out` is then left empty).
std::size_t CutLongInserts(std::string_view script, Dialect dialect, std::size_t longer, std::size_t part,
                           std::string& out);

} // namespace longinserts
