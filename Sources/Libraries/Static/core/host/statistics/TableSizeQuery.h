// The table-size query of a source: per DBMS family one catalogue query that
// gives a table's row count, and for most families its data size as well.
// The data processor runs it for the table statistics of assessment runs;
// the converter hands the same text to whoever asks it for a table. One
// text for both, so that what a caller is shown is what is measured.
//
// Names reach the query in three forms: an identifier position takes the
// name delimited as an identifier of the source (its closing delimiter
// doubled); a single-quoted position takes the catalogue's own name with its
// quotes doubled, so that the comparison meets the stored name exactly; a
// LIKE position escapes the wildcards too, so that a_b does not also match
// axb.
#pragma once

#include "dbms/DBMSTypes.h"

#include <string>

class IMorvane;

namespace VQDB {

struct TableSizeSource {
    DB_VERSION_INFO version;
    // The session's current database: the MySQL family's table without a
    // schema is looked up there ("%" when unknown).
    std::string database;
    // InterBase and Firebird: the database's page size, 0 for the usual 4096.
    long pageSize = 0;
};

// The query for a table, its schema and name as the catalogue stores them
// (an empty schema for none). The generic query of the DBMSs without a
// catalogue query of their own answers the row count in its first column;
// the others answer the row count in the third and the size in the fourth
// (in the unit of each DBMS's catalogue). Empty for a DB2 subtype without a catalogue
// query of its own and a Sybase product it does not know.
std::string TableSizeQuery(const TableSizeSource& source, const std::string& schema, const std::string& table);

// The source as the run's host knows it: its DBMS and version, the session's
// database and, for InterBase and Firebird, its page size.
TableSizeSource TableSizeSourceOf(IMorvane& host);

} // namespace VQDB
