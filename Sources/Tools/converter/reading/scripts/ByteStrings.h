// The strings of a MySQL-family script that hold bytes of no UTF-8 text, as
// a plain mariadb-dump writes the values of binary columns.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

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
// that is UTF-8 comes back as it is. Where the byte is one the reading
// cannot read as the server does in the session's character set (below),
// `foreignCharset` names that set: one the reading does not read, or, with
// `undefinedInCharset`, one that has no character for the byte.
//
// Under a set the reading reads, a string's bytes mean characters or bytes
// by the column its value goes to (the server keeps a binary column's
// bytes as they stand): each INSERT's or REPLACE's values are told by the
// CREATE TABLE of its table in the script before it. A string going to a
// text column is written as its characters, one going to a binary column
// as the hexadecimal literal of its bytes. Where the column cannot be told
// and the string's bytes, above ASCII, are UTF-8 too (which the grammar
// would read as other characters than a text column stores),
// `untoldColumn` says why and `foreignAt` is the string's opening quote;
// a string there whose bytes are no UTF-8 is written as the hexadecimal
// literal of its bytes, which a binary column stores as the source does
// and a text column refuses aloud.
struct HexByteStrings {
    std::string text;
    std::size_t foreignAt = std::string::npos;
    std::string foreignCharset;
    bool undefinedInCharset = false;
    std::string untoldColumn;
};
HexByteStrings ByteStringsAsHex(const std::string& script);

// The character set a MySQL-family session stands in, as far as the
// reading of its bytes goes: the mariadb client sends a script's bytes as
// they stand and the server reads each string with no introducer, and
// each name, in the connection's character set. utf8, utf8mb3, utf8mb4
// and DEFAULT read the bytes as UTF-8 text (kUtf8). Under a set of one
// byte a character that the reading reads as the server does
// (DecodedCharsets: latin1, MariaDB's Windows-1252, cp1251, koi8r, greek,
// ...; kDecoded), ByteStringsAsHex writes each byte above ASCII (outside
// a string of its own introducer, and one going to a binary column) as
// the UTF-8 of the set's character, the value the source's own load
// stores, and the
// SET of the set itself names utf8mb4 (its COLLATE gone), which the
// script now is, for a target of the family that keeps it; a byte the set
// has no character for refuses the script. Under any other set the server
// knows as a client's (sets of more bytes a character, binary; kUnread) a
// byte above ASCII refuses the script. A set the server refuses for a
// session (an unknown name, ucs2, utf16, utf32; kUnknown) changes nothing.
enum class SessionCharset { kUtf8, kDecoded, kUnread, kUnknown };

// The sets of kDecoded, as the server names them, and the UTF-8 of the
// character a byte is in one of them (empty where the set has none for it,
// or the set is none of them).
std::vector<std::string> DecodedCharsets();
std::string CharacterOfByte(const std::string& charset, unsigned char byte);

// The characters glibc's iconv `decoder` (its name of a set of one byte a
// character) reads the bytes 0x80 to 0xFF as, each alone; 0 where it has
// none, or none above ASCII.
std::array<char32_t, 128> IconvHighCharacters(const char* decoder);

// A change of the session's character set at `at`: SET NAMES x, SET
// CHARACTER SET x, SET CHARSET x (a versioned comment's text is the
// script's own), SET character_set_client = x, the client's `charset x`
// at a line's start or `\C x`; `end` is one past the set's name, npos when
// none is set at `at`. `restore` is a character_set_client set from a
// variable (mariadb-dump's @saved_cs_client): the set before the last
// change comes back. `name` is the set's, in lower case.
struct SessionCharsetChange {
    SessionCharset charset = SessionCharset::kUtf8;
    std::string name;
    bool restore = false;
    std::size_t end = std::string::npos;
    std::size_t nameAt = std::string::npos;
    // The mysql client's own command (\C, charset), not a statement.
    bool clientCommand = false;
};
SessionCharsetChange SessionCharsetSetAt(const std::string& s, std::size_t at);

// Whether the script may set a session character set of kDecoded or
// kUnread, so that a UTF-8 script is read by ByteStringsAsHex too.
bool MaySetSessionCharset(const std::string& script);

} // namespace reading
