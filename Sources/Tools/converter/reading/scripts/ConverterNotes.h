// The notes the conversion writes for the statements it flags or drops,
// where the mysql client reads them as the comments they are.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace reading {

// A converted MySQL-family script with each note of the conversion ("--
// Unconverted statement (line N) ...", "-- Statement of the source
// dropped: ...", and the other notes of flagged and dropped statements)
// standing where the mysql client reads it as a comment of its own. The
// rules place a note where their reading of the text puts a statement; the
// client reads the text itself (MySqlClientReader, in the sql_mode the
// statements before set). A note it would read inside a versioned comment
// ("/*!", "/*M!") hides that comment's "*/" and ";" behind its "--" and
// has the next statement sent inside an open comment; one it would read
// inside a string is text of a value. Such a note goes after the comment's
// end, on lines of its own, where the client closes the comment once the
// note is out of it; where it does not, or the note stands in a string,
// the statement the client reads there is flagged whole: every line of it
// behind comment marks (a carriage return ending a line too), under a note
// of its own, and nothing of it runs; `flaggedWhole` (when given) gets the
// first line of each such statement, for the log. Nothing (and no copy of
// a long script) where every note stands where the client reads it.
std::optional<std::string> NotesWhereTheClientReadsThem(const std::string& script,
                                                        std::vector<std::string>* flaggedWhole = nullptr);

} // namespace reading
