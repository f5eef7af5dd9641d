// A converted MySQL-family script read alike by the mysql client that keeps
// the script's comments and sends them (--comments, which the import passes
// where the target's PRESERVE_COMMENTS is set) and by the one that drops
// them.
#pragma once

#include <optional>
#include <string>

namespace reading {

// The script with each plain block comment ("/* ... */") that the client
// reads where no statement has begun, and after which (blanks and other
// comments between) it reads a line it takes as its own command by name (a
// DELIMITER line above all), written as line comments: "-- " for its "/*"
// and after each line break inside it.
//
// The client that keeps its comments holds such a block comment as the
// start of a statement, and takes a command by its name only where it holds
// nothing: it sends the DELIMITER line to the server as text, refused, keeps
// its delimiter, and so cuts the stored program after it at each ";" and
// sends its statements one by one, each run on its own (tried on the mariadb
// client 10.11: `INSERT ...; /* x */`, `DELIMITER ;;` and a procedure whose
// body inserts a row inserted that row). A line comment where it holds
// nothing it sends at once, and one after a statement's delimiter on its line
// with that statement, so that it reads the next line as the one that drops
// its comments does. Nothing (and no copy) where the script holds no such
// comment; no line break is added or removed.
std::optional<std::string> BlockCommentsBeforeClientCommandsAsLineComments(const std::string& script);

} // namespace reading
