// The backslash commands a MySQL-family script's client does not know, read
// as the client reads them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace reading {

// The mysql and mariadb clients report a backslash before a character that
// names none of their commands ("Unknown command '\ '.", "'\j'", "'\0'") and
// keep both characters in the statement they are reading, which goes on
// after them to its delimiter, on that line and the next ones (tried on the
// mariadb client 10.11 with --force, with and without --comments, in plain
// text and in a versioned comment, under ";" and under another delimiter:
// the server is sent the statement, "\ " included, and refuses it). The
// scanner reads such a command as two characters of their own too, but for
// a backslash before a blank: "\ " is the mark the reading of the script
// writes before a command the client takes by its name (ReadableDelimiters),
// which the scanner reads up to its line's end, so that the rest of the
// line, the statement's end among it, would be a client command, and the
// statement would take the ones after it with it.
//
// Each such backslash before a blank, and each before a carriage return
// that no line feed follows (a command the client does not know too: it
// drops a carriage return only right before a line feed; the scanner would
// read that backslash alone, and the converted text, whose line ends are
// line feeds, would give the client a backslash at a line's end, which it
// drops, so that a trigger it refuses would be created), outside quoted
// texts and comments and outside the commands the client runs, as the
// client reads the script in the sql_mode its statements set, is followed
// by a word of the run's own spelling (drawn at random, so that no source
// spells it), which ReadableDelimiters and the readings after it pass as
// the letters of the same command the client does not know. A backslash at
// a line's end (before its line feed, or a carriage return and a line feed,
// or at the text's end) the client drops and reads on (tried on the mariadb
// client 10.11: "INSERT ... (1) \" then ";" on the next line runs the
// INSERT): it is a blank. Nothing else changes.
std::string BlanksOfUnknownCommandsSetAside(const std::string& script);

// The text with each such word taken out, and the offset where each stood
// (ascending): there, right after the backslash, the scanner is given a
// word break (ControlBytes.h), after which it reads the backslash as a
// command of its own that the client does not know, and the converted text
// reads the break back as nothing. `offsets` (ascending, none inside a
// word) are moved to stay on the same bytes of the text given back. A text
// without one comes back as it is.
std::string BlanksOfUnknownCommandsBack(const std::string& text, std::vector<std::size_t>& blanks,
                                        std::vector<std::size_t>& offsets);

// The word above.
const std::string& UnknownCommandBlankWord();

} // namespace reading
