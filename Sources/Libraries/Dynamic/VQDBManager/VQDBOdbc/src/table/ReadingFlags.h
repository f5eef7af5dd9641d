// Whether a list of a kind has already been opened for the whole database
// on a session: the table reader then answers a table missing from the
// session's cache with an empty list instead of reading it again.
//
// Such a read keeps only the rows of the tables the session knows at that
// time (the converter makes every selected table first, the wizard one
// table at a time as the user opens them). The tables whose rows it left
// out are noted: for them the read answers nothing, and they are read when
// they are asked for.
//
// Kept per session, not per process: a PostgreSQL and a SQLite session in
// one process must not answer for each other.
#pragma once

#include <memory>

class CODBCDatabaseSession;

namespace VQDBTable {

void SetReadingWas(long kind, const std::shared_ptr<CODBCDatabaseSession>& session);
bool ReadingWas(long kind, const std::shared_ptr<CODBCDatabaseSession>& session);

// A row of the table was left out of the whole-database read of the kind.
void NoteLeftOut(long kind, const std::shared_ptr<CODBCDatabaseSession>& session, const char* table);
// Whether the last whole-database read of the kind left out rows of a
// table of that name (in any schema, any letter case).
bool LeftOut(long kind, const std::shared_ptr<CODBCDatabaseSession>& session, const char* table);

// The kinds a session's DBMS was found to offer no way to read (300): every
// table of that session answers them so from then on, and only that
// session's tables.
void SetNotSupported(long kind, const std::shared_ptr<CODBCDatabaseSession>& session);
bool NotSupported(long kind, const std::shared_ptr<CODBCDatabaseSession>& session);

} // namespace VQDBTable
