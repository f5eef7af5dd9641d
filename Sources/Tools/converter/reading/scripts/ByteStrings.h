// The strings of a MySQL-family script that hold bytes of no UTF-8 text, as
// a plain mariadb-dump writes the values of binary columns.
#pragma once

#include <cstddef>
#include <string>

namespace reading {

// The script with each string ('...', or "..." unless ANSI_QUOTES is in
// force) whose bytes are not UTF-8 written as the hexadecimal literal of
// the bytes the server takes from it (X'...'), read in the sql_mode the
// script's statements set: the rest of the script crosses to the grammar
// as UTF-8 text, and the literal loads the same bytes. Strings apart by
// blanks only, one value to the server, become one literal. The introducer
// _binary goes, since a hexadecimal literal is a binary string; another
// one stays before it (_latin1 X'...'). The line breaks the string held
// follow the literal, so that every later line keeps its number.
//
// `foreignAt` is the offset in the script of the first byte that is no
// part of a UTF-8 character and stays so: outside the strings (in a name,
// a comment, a keyword) or in a string that has no hexadecimal spelling
// (N'...', a string never closed); npos when there is none. A script
// that is UTF-8 comes back as it is.
struct HexByteStrings {
    std::string text;
    std::size_t foreignAt = std::string::npos;
};
HexByteStrings ByteStringsAsHex(const std::string& script);

} // namespace reading
