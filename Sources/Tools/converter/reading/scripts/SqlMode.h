// The strings of a MySQL-family script read in the sql_mode its statements
// set.
#pragma once

#include <string>

namespace reading {

// A script that sets NO_BACKSLASH_ESCAPES (SET sql_mode = '...', SESSION,
// @@sql_mode, CONCAT(@@sql_mode, ...), in a versioned comment too) writes a
// backslash of a string as itself, up to a statement that sets a mode
// without it (a list without it, REPLACE(...) of it, DEFAULT, a saved
// value). The scanner reads a backslash as an escape: each backslash of a
// single- or double-quoted string in that stretch is doubled, so that the
// string reads as the value the server stores ('a\' is the text a\). A
// script that never sets the mode comes back as it is.
std::string StringsOfTheirSqlMode(const std::string& script);

} // namespace reading
