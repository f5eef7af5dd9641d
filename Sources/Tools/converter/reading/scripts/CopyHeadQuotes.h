// The quotes inside the escaping strings of a PostgreSQL script's COPY
// heads, in the spelling the scanner reads a head by.
#pragma once

#include <string>

namespace reading {

// The scanner takes a COPY ... FROM stdin head with its options up to its
// ";" as one token, reading each of its strings as a standard one: an
// escape string's \' (E'\'', as in QUOTE E'\'') or, after
// standard_conforming_strings was set off, a plain string's, would end the
// string there, and the quote after it open one that runs on into the rows,
// so that the head is not known and its rows are read as statements (psql
// reads them as rows, up to their "\."). In each string of such a head that
// escapes by a backslash (as psql reads the script), each \' becomes '',
// the same quote in either mode; a plain one that escapes (after the
// setting went off) and holds a backslash gets an E before it, so that
// its value is read as the server reads it (NULL '\N' is N) by every
// reading of the head. A script holding no backslash comes back as it is;
// every line stays.
std::string EscapedQuotesOfCopyHeads(const std::string& script);

} // namespace reading
