// The strings of a MySQL-family script read in the sql_mode its statements
// set.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace reading {

// A script's quoted texts in the spelling the scanner reads them by, as the
// sql_mode its statements set (SET sql_mode = '...', SESSION, @@sql_mode,
// CONCAT(@@sql_mode, ...), REPLACE(...), DEFAULT, a saved value, in a
// versioned comment too) has the server read them, statement by statement:
// - Without ANSI_QUOTES (the default) a double-quoted text is a string: it
//   becomes a single-quoted one ("it's" is 'it''s', "a""b" is 'a"b'), where
//   the scanner would take it for a name. With it, it is a name and stays.
// - While NO_BACKSLASH_ESCAPES is set a backslash of a string is itself;
//   the scanner reads a backslash as an escape, so each one is doubled
//   ('a\' is the text a\), unless `targetRunsTheMode`: a target of the
//   MySQL family runs the script's SET sql_mode itself and reads the
//   backslashes as written. They stay, and `literalBackslashes` (when
//   given) gets their offsets in the text returned, ascending: the caller
//   has them cross to the scanner as the marker word it reads as letters
//   of the string (texthelpers/ControlBytes.h), so that the scanner ends
//   the string where the target does and the target gets it unchanged.
// After a SET STATEMENT that sets sql_mode the client reads the next
// statement in that mode and the server in the session's, which a target
// reads it in too (the SET STATEMENT is flagged there): its strings are
// read in the session's mode, and where the two cut them apart (the
// server refuses it) it is marked for the grammar to flag whole, as the
// client cuts it, by "$ " before it.
// Where a statement sets a mode the reader cannot compute (QuotingAfter-
// Statement), the script is read in every mode the client may read it in,
// up to a statement that sets one it can: what all read alike is read as
// above; from where they part to where they meet again, the text is one
// statement flagged whole, "$ ", a comment saying the mode cannot be known
// and the text as one string (every quote and backslash doubled), its
// delimiter after it, so that nothing any reading holds in a string runs.
// A script that holds no double quote and names neither
// NO_BACKSLASH_ESCAPES, SQL_MODE, CALL nor EXECUTE comes back as it is;
// line breaks are never added or removed.
std::string StringsOfTheirSqlMode(const std::string& script, bool targetRunsTheMode = false,
                                  std::vector<std::size_t>* literalBackslashes = nullptr);

} // namespace reading
