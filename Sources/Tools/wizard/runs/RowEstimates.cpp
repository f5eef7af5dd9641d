/*
 * Row figures come from at most one catalogue query for the whole run, held in a hash by schema
 * and name, then from one COUNT(*) for each table the hash gives no positive figure for. Both
 * kinds of query go through the same statement helper and arrive as text, so a value that does not
 * parse as an integer is dropped.
 */
#include "runs/RowEstimates.h"

#include "accessories/Accessories.h"
#include "connector/ApiODBC.h"

#include <QHash>

#include <sqlext.h>

namespace MorvaneDMWzd {

namespace {

bool mysqlFamily(enVQDB_DATABASE_TYPE source)
{
    return source == VQDB_DB_MySQL || source == VQDB_DB_MARIADB;
}

// Runs a statement and hands each row's columns, read whole as text, to the
// reader; false when it could not run.
template <class Reader>
bool eachRow(SQLHDBC connection, QString const& sql, int columns, Reader&& reader)
{
    SQLHSTMT statement = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement)))
        return false;
    const bool ran = SQL_SUCCEEDED(ApiODBC::SQLExecDirectW(statement, sql));
    if (ran) {
        while (SQL_SUCCEEDED(SQLFetch(statement))) {
            QStringList values;
            for (int i = 0; i < columns; ++i)
                values << accessories::qGetStringData(statement, i, 0, true);
            reader(values);
        }
    }
    // Reached whether or not the statement ran, so a refused query leaves no handle behind on the
    // connection.
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return ran;
}

QString key(QString const& schema, QString const& name)
{
    // The null character keeps the pairs apart: "a" with "bc" and "ab" with "c" would share one
    // key if simply joined.
    return schema + QChar(0) + name;
}

} // namespace

QString quotedTableName(enVQDB_DATABASE_TYPE source, SourceTable const& table)
{
    const QChar quote = mysqlFamily(source) ? QChar('`') : QChar('"');
    // The part is taken by value because replace() changes it in place: a`b becomes `a``b` and the
    // caller's name stays as it was.
    auto quoted = [quote](QString part) { return quote + part.replace(quote, QString(2, quote)) + quote; };
    return table.schema.isEmpty() ? quoted(table.name) : quoted(table.schema) + "." + quoted(table.name);
}

QList<qint64> estimateRows(SQLHDBC connection, enVQDB_DATABASE_TYPE source, QList<SourceTable> const& tables)
{
    QList<qint64> figures(tables.size(), -1);
    if (!connection)
        return figures;
    QHash<QString, qint64> catalogue;
    QString query;
    if (source == VQDB_DB_POSTGRESQL)
        query = QStringLiteral("SELECT n.nspname, c.relname, CAST(c.reltuples AS bigint) FROM pg_catalog.pg_class c "
                               "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind = 'r'");
    else if (mysqlFamily(source))
        query = QStringLiteral("SELECT TABLE_SCHEMA, TABLE_NAME, TABLE_ROWS FROM information_schema.TABLES WHERE "
                               "TABLE_TYPE = 'BASE TABLE'");
    // Any other source leaves the query empty, hence the hash too, and each of its tables is
    // counted.
    if (!query.isEmpty())
        eachRow(connection, query, 3, [&catalogue](QStringList const& row) {
            bool ok = false;
            const qint64 rows = row[2].trimmed().toLongLong(&ok);
            if (ok)
                catalogue.insert(key(row[0], row[1]), rows);
        });
    for (qsizetype i = 0; i < tables.size(); ++i) {
        // An estimate of no rows is also what a table never analysed shows:
        // only a count tells it from an empty one.
        const qint64 estimate = catalogue.value(key(tables[i].schema, tables[i].name), -1);
        if (estimate > 0) {
            figures[i] = estimate;
            continue;
        }
        // The result is not checked: a count that fails leaves this table's -1 and the loop goes
        // on.
        eachRow(connection, "SELECT COUNT(*) FROM " + quotedTableName(source, tables[i]), 1,
                [&figures, i](QStringList const& row) {
                    bool ok = false;
                    const qint64 rows = row[0].trimmed().toLongLong(&ok);
                    if (ok)
                        figures[i] = rows;
                });
    }
    return figures;
}

} // namespace MorvaneDMWzd
