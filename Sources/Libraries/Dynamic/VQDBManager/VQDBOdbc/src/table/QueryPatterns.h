// The parameters the catalogue queries of a table's parts share: which
// names the query builder gives DB2 for i's columns, and the schema and
// object patterns of the query.
#pragma once

#include "strings/U8CString.h"

#include <map>

class CODBCDatabaseSession;

namespace VQDBTable {

// The query builder names DB2 for i's columns by their system names when
// the session's USE_SYSTEM_COLUMN_NAME holds a 1.
void ApplySystemColumnNames(CODBCDatabaseSession& session);

// The schema and object patterns of a query: every schema and object
// (LIKE '%') for a read of the whole database, else the names given, which
// go in as values (=, unless the query has no operators of its own).
void SetNamePatterns(std::map<Vqe::U8CString, Vqe::U8CString>& params, bool wholeDatabase, const Vqe::U8CString& schema,
                     const Vqe::U8CString& object, bool withOperators = true);

} // namespace VQDBTable
