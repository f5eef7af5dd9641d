// The rows a run's tables hold before it starts, for the progress bar: the
// source catalogue's estimate where it keeps one (PostgreSQL's reltuples,
// the MySQL family's TABLE_ROWS), a count of the table where it keeps none
// or knows of no rows.
#pragma once

#include "dbms/DBMSTypes.h"

#include <QList>
#include <QString>

#include <sql.h>

namespace MorvaneDMWzd {

struct SourceTable {
    // Empty where the source has no schemas (SQLite).
    QString schema;
    QString name;
};

// One figure per table, in order; -1 for a table neither the catalogue nor
// a count could give. The catalogue query holds no name of the run (the
// rows are matched here); a count names its table only as a quoted
// identifier of the source.
QList<qint64> estimateRows(SQLHDBC connection, enVQDB_DATABASE_TYPE source, QList<SourceTable> const& tables);

// The table as a count names it: each part quoted in the source's
// identifier quotes, a quote inside doubled.
QString quotedTableName(enVQDB_DATABASE_TYPE source, SourceTable const& table);

} // namespace MorvaneDMWzd
