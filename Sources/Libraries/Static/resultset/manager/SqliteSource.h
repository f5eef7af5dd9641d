// A SQLite source as the export's reader and the converter's query building
// both see it, declared once for both: whether a session reads SQLite
// (which has no query set of its own and is read as a DBMS not known by its
// type, told apart by the name its driver answers SQL_DBMS_NAME with), and
// how a text or bytes column of it is selected.
#pragma once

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
// value that holds one, or begins with the byte 0xFF, which no UTF-8 text
// does, is read as 0xFF and the hexadecimal of its bytes, which the export
// turns back into them (RSColumnDesc::kSqliteTextBytes).
std::string SqliteTextItem(const std::string& name);

// The select-list item that reads a SQLite column of bytes type (BLOB, or
// no type) under its own name, each value as the bytes SQLite keeps: read
// as bytes, the driver takes a text of the form X'..' for the bytes it
// spells, so a text is read as a BLOB of its own bytes; the other values
// are read as they are.
std::string SqliteBytesItem(const std::string& name);
