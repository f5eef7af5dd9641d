// The strings of a PostgreSQL script read in the standard_conforming_strings
// the server reads them in.
#pragma once

#include <string>

namespace reading {

// The scanner switches its reading of plain strings on every bare mention
// of standard_conforming_strings followed by a value, and on RESET ALL and
// DISCARD ALL, wherever they stand. The server changes the session's value
// only at a statement that is itself a SET, SET SESSION, RESET or DISCARD
// ALL (texthelpers/StringsSetting.h); SET LOCAL holds inside a transaction
// only (BEGIN or START TRANSACTION up to COMMIT, END, ROLLBACK, ABORT), and
// a ROLLBACK, or a ROLLBACK TO a savepoint, undoes the SETs after the
// transaction's start or the savepoint. So that the scanner reads every
// string as the server does:
// - every other mention of the setting's name (a SET LOCAL's, ALTER ROLE's
//   or ALTER DATABASE's SET, a function's SET clause, SHOW) is written
//   quoted, which the server reads as the same setting and the scanner as a
//   name; a RESET ALL inside another statement (ALTER ROLE r RESET ALL) gets
//   an empty comment after its RESET, a blank to the server which the
//   scanner's rule does not take;
// - each plain string that the server reads otherwise than the scanner
//   (in a SET LOCAL's transaction, after a rolled-back SET, after a SET the
//   scanner does not take) becomes the escape string of its value (E'...',
//   read alike in either mode, by the target too);
// - so does each plain string that holds a backslash after a session SET
//   inside a transaction block, up to a SET outside every block or the
//   block's own ROLLBACK: on the target a refused statement before the SET
//   aborts the block, so that the SET does not run, or the block is rolled
//   back at its COMMIT, and psql reads the rest in either value.
// A script that does not name the setting comes back as it is; line breaks
// are never added or removed.
std::string StringsOfTheirLocalSettings(const std::string& script);

} // namespace reading
