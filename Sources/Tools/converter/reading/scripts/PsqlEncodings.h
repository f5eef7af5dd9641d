// The bytes of a PostgreSQL script read in the client encodings its
// settings give psql's session.
#pragma once

#include <cstddef>
#include <string>

namespace reading {

// Whether `script` may set psql's client encoding (it names "encoding" or
// "names" in any case, holds a U& name or a \c): the only scripts
// PsqlTextInItsClientEncodings reads otherwise than as they stand.
bool MaySetPsqlClientEncoding(const std::string& script);

// The server reads what psql sends after `SET client_encoding TO 'LATIN1'`
// (`SET NAMES`, `\encoding`) in that encoding: the two bytes of UTF-8's
// "é" become "Ã©", as does a pg_dump of a LATIN1 database its own bytes. The
// script with the bytes above ASCII that psql sends under a client encoding
// of one byte a character (LATIN1 to LATIN10, ISO_8859_5 to 8, WIN866,
// WIN874, WIN1250 to WIN1258, KOI8R, KOI8U, by any name the server takes
// for them) written as the UTF-8 of the characters the server reads from
// them (tried against PostgreSQL 15's convert_from for every byte), and the
// value of each such setting written UTF8, so that the target reads the
// characters the source's server stored. The bytes under UTF8, SQL_ASCII,
// before any setting and after RESET stay as they stand. A setting psql
// skips (a false \if branch) changes nothing; one that may or may not be in
// force (a branch psql takes from a variable, a value of a variable or a
// shell command, a name the server may not take, inside a transaction that
// may roll it back, after a \connect, a set_config or SET LOCAL, a name or
// value the reading does not read such as U&"...", a DO block or a
// routine whose body names it) leaves the encoding unknown. A setting's
// name is taken in any case, quoted or not; DISCARD ALL ends it as RESET
// ALL does. No line break is added or taken away.
struct PsqlEncodedText {
    std::string text;
    // The first byte above ASCII in an encoding the reading does not read
    // (of more bytes a character, or unknown), or that the encoding has no
    // character for: its offset in the script, npos where there is none.
    std::size_t foreignAt = std::string::npos;
    // The encoding in force there, as the script names it ("" where unknown).
    std::string encoding;
    // Whether that encoding has no character for the byte (the server
    // refuses it).
    bool undefined = false;
    // Whether the script reads as it stands (`text` is then empty).
    bool unchanged = false;
};
PsqlEncodedText PsqlTextInItsClientEncodings(const std::string& script);

} // namespace reading
