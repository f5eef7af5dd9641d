// The strings of a PostgreSQL script read in the standard_conforming_strings
// of their transaction.
#pragma once

#include <string>

namespace reading {

// The scanner follows a script's session value of standard_conforming_strings
// (SET, SET SESSION, RESET, RESET ALL, DISCARD ALL, = DEFAULT), from its
// statement on. SET LOCAL is
// the server's otherwise: outside a transaction it changes nothing (the
// server warns), inside one (BEGIN or START TRANSACTION) it holds up to the
// transaction's end (COMMIT, END, ROLLBACK, ABORT), where the session's
// value comes back. So that the scanner never takes one for the session's:
// - the setting's name in each SET LOCAL is written quoted, which the server
//   reads as the same setting and the scanner as a name;
// - each plain string that a transaction's SET LOCAL reads otherwise than
//   the session's value becomes the escape string of its value (E'...',
//   read alike in either mode, by the target too).
// A script without a SET LOCAL of the setting comes back as it is; line
// breaks are never added or removed.
std::string StringsOfTheirLocalSettings(const std::string& script);

} // namespace reading
