// A SQLite source as the export's reader and the converter's query building
// both see it, declared once for both: whether a session reads SQLite
// (which has no query set of its own and is read as a DBMS not known by its
// type, told apart by the name its driver answers SQL_DBMS_NAME with), and
// how a text or bytes column of it is selected.
#pragma once

#include "database/SqliteTypes.h"

#include <cstdint>
#include <memory>
#include <string>

class IVQDBDatabaseSession;

// `dbmsType` is the type the session's source was identified as; only a
// DBMS not known by its type can be SQLite.
bool IsSqliteSource(const std::shared_ptr<IVQDBDatabaseSession>& session, std::int64_t dbmsType);

// The select-list item that reads a SQLite column of text type under its
// own name (`name` is the quoted identifier), each value as the bytes SQLite
// keeps. SQLite keeps a BLOB in a column of any type, which its driver gives
// a text read as the text X'..', and read as bytes it takes a text of that
// form for the bytes it spells: a value is read as text (a BLOB's bytes
// taken as one). The driver ends a text at its first NUL byte, though: a
// value that holds one, or begins with the byte 0xFE or 0xFF, which no
// UTF-8 text does (and which mark a real's pair and this form), is read as
// 0xFF and the hexadecimal of its bytes, which the export
// turns back into them (RSColumnDesc::kSqliteTextBytes).
std::string SqliteTextItem(const std::string& name);

// The select-list item that reads a SQLite column of bytes type (BLOB, or
// no type) under its own name, each value as the bytes SQLite keeps: read
// as bytes, the driver takes a text of the form X'..' for the bytes it
// spells, so a text is read as a BLOB of its own bytes; the other values
// are read as they are. Where `reals` (SqliteBytesReals), a real, which
// the driver would give as the bytes of its 15-digit text, is read as the
// byte 0xFE and its exact pair, as SqliteRealItem reads one, and a text or
// a BLOB that begins with 0xFE or 0xFF as 0xFF and its bytes: the first
// byte of a value read so tells a real from every other value
// (RSColumnDesc::kSqliteBytesReals).
std::string SqliteBytesItem(const std::string& name, bool reals);

// Whether a SQLite bytes column's reals are read as their pairs into this
// target: the targets whose export reads the bytes raw (the PostgreSQL and
// MySQL families).
inline bool SqliteBytesReals(std::int64_t target)
{
    return target == 8 || target == 9 || target == 10 || target == 39 || target == 5 || target == 130;
}

// The select-list item that reads a SQLite number column under its own
// name, a real as the exact pair of its double: the driver writes a real as
// SQLite's text of it, 15 digits, which is another double (0.1 + 0.2 as
// 0.3, the largest double as a number beyond it), and SQLite's printf is
// not exact in the last of 17 digits for large reals. A real other than
// zero and the infinities is read as the byte 0xFE (which no number text
// holds), its integer M, a blank and the power k of two (x = M * 2^k),
// which the export writes as the shortest text of that double. Other
// values (integers, texts) are read as they are, as SqliteTextItem reads
// them where `asText` (a column the driver describes as text).
std::string SqliteRealItem(const std::string& name, bool asText);

// How a SQLite table's query reads a column, from the ODBC type code the
// driver describes its declared type by and the declared type itself.
// SQLite types each value, not the column (typeof()): a real may stand in
// a column of any type but a text one, and is read as its pair wherever
// it may stand, so that it arrives with every digit or its row is kept
// apart by name.
enum class SqliteRead {
    Plain,     // an integer or a boolean: a real there is no value of its target
    Text,      // SqliteRealItem(name, true)
    Number,    // a target number type: SqliteRealItem(name, true)
    DateTime,  // a date or a time: SqliteRealItem(name, true)
    Bytes,     // SqliteBytesItem
};
SqliteRead SqliteReadOf(long odbcType, const std::string& declared);

// The select-list item of a column read so (`name` is the quoted
// identifier); `bytesReals` as SqliteBytesReals gives it for the target.
std::string SqliteItem(SqliteRead read, const std::string& name, bool bytesReals);

// The byte that marks a real read as its pair.
constexpr char kSqliteRealPair = '\xFE';
// The byte put before a bytes column's value that begins with either mark.
constexpr char kSqliteBytesEscape = '\xFF';
