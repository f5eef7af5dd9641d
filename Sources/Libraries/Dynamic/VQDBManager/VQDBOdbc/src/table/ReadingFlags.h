// Whether a list of a kind has already been opened for the whole database
// on a session: the table reader then answers a table missing from the
// session's cache with an empty list instead of reading it again.
//
// Kept per session, not per process: a PostgreSQL and a SQLite session in
// one process must not answer for each other.
#pragma once

#include <memory>

class CODBCDatabaseSession;

namespace VQDBTable {

void SetReadingWas(long kind, const std::shared_ptr<CODBCDatabaseSession>& session);
bool ReadingWas(long kind, const std::shared_ptr<CODBCDatabaseSession>& session);

// The kinds a session's DBMS was found to offer no way to read (300): every
// table of that session answers them so from then on, and only that
// session's tables.
void SetNotSupported(long kind, const std::shared_ptr<CODBCDatabaseSession>& session);
bool NotSupported(long kind, const std::shared_ptr<CODBCDatabaseSession>& session);

} // namespace VQDBTable
