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

// The character set a MySQL-family session stands in, as far as the
// reading of its strings goes: the mariadb client sends a script's bytes
// as they stand and the server reads each string with no introducer in
// the connection's character set. Under latin1 (MariaDB's, Windows-1252)
// ByteStringsAsHex writes each byte of such a string as the UTF-8 of its
// character, the value the source's own load stores, and the SET of
// latin1 itself names utf8mb4 (its COLLATE gone), which the strings now
// are, for a target of the family that keeps it. utf8, utf8mb3, utf8mb4
// and DEFAULT read the bytes as UTF-8 text; ascii and any other set are
// read so too (their strings of non-ASCII bytes are not mended:
// docs/limits.md).
enum class SessionCharset { kUtf8, kLatin1, kAscii, kOther };

// A change of the session's character set at `at`: SET NAMES x, SET
// CHARACTER SET x, SET CHARSET x (a versioned comment's text is the
// script's own), SET character_set_client = x, the client's `charset x`
// at a line's start or `\C x`; `end` is one past the set's name, npos when
// none is set at `at`. `restore` is a character_set_client set from a
// variable (mariadb-dump's @saved_cs_client): the set before the last
// change comes back.
struct SessionCharsetChange {
    SessionCharset charset = SessionCharset::kUtf8;
    bool restore = false;
    std::size_t end = std::string::npos;
    std::size_t nameAt = std::string::npos;
};
SessionCharsetChange SessionCharsetSetAt(const std::string& s, std::size_t at);

// Whether the script may set a session character set other than UTF-8's,
// so that a UTF-8 script is read by ByteStringsAsHex too.
bool MaySetSessionCharset(const std::string& script);

} // namespace reading
