// The catalogue read: one listing query per object kind from the source's
// query set, rows read into the DbStruct, the driver's table catalogue
// where no query serves tables or views.
#include "accessories/Accessories.h"
#include "connector/ApiODBC.h"
#include "connector/DBConnector.h"
#include "connector/DbObjectHelper.h"
#include "connector/XmlQueryReader.h"
#include "query/DBCollector.h"
#include "shell/DMWizard.h"
#include "shell/DMWzdLogger.h"
#include "OptionManager.h"

#include <QElapsedTimer>

#include <exception>
#include <memory>

namespace MorvaneDMWzd {
namespace {

QString ms(qint64 value) { return QString::number(value); }

} // namespace

void DBConnector::storeSystemSchemas(const QString& list)
{
    queryParameters[QStringLiteral("SystemSchemas")] = list;
    systemSchemas = list;
    DBCollector::GetInstance().queryBuilderParams[QStringLiteral("SystemSchemas")] = list;
}

void DBConnector::GetObjects(DbStruct::DbTypedObjectData& data, int kind, bool& found)
{
    DMWzdLogger& log = DMWzdLogger::getInstance();
    if (kind < 0 || kind >= static_cast<int>(g_DbObjectTypes.size()))
        return;
    log << "GetObjects for: " << g_DbObjectTypes[kind] << "\n";

    QMap<QString, QString> params;
    params[QStringLiteral("QueryName")] = QString::fromLatin1(g_DbObjectQueryNames[kind]);
    params[QStringLiteral("ObjectPattern")] = QStringLiteral("%");
    params[QStringLiteral("ObjectPatternOperator")] = QStringLiteral("like");
    params[QStringLiteral("SchemaPattern")] = QStringLiteral("%");
    params[QStringLiteral("SchemaPatternOperator")] = QStringLiteral("like");
    params[QStringLiteral("withbody")] = QStringLiteral("false");
    params[QStringLiteral("subtype")] = GetSourceSubTypeForQuery();
    params[QStringLiteral("DatabaseName")] = databaseName;
    params[QStringLiteral("useNextvalForSequence")] = QStringLiteral("false");
    params[QStringLiteral("PrecacheMode")] = QStringLiteral("true");
    params[QStringLiteral("driverDescription")] = driverDescription;
    if (versionInfo.dbmsType == VQDB_DB_ORA) {
        // The sets use it as the prefix of the dictionary views
        // (SYS.%3_SYNONYMS): only the two prefixes there are go in.
        QString access = OptionManager::getInstance(QString(), nullptr)
                             ->getOptionValue(QStringLiteral("ORACLE_SYSTEM_VIEW"), QString());
        if (access != QLatin1String("ALL") && access != QLatin1String("DBA")) {
            log << "ORACLE_SYSTEM_VIEW is neither ALL nor DBA; ALL is used.\n";
            access = QStringLiteral("ALL");
        }
        params[QStringLiteral("Access")] = access;
    }
    if (versionInfo.dbmsType == VQDB_DB_FIREBIRD && kind == 0 && DMWizard::instance() &&
        DMWizard::instance()->fieldValue(QStringLiteral("FB_DIALECT")).toString() == QLatin1String("1"))
        params[QStringLiteral("QueryName")] = QStringLiteral("VQDB_QUERY_TABLELIST_LOW_DIALECT");
    for (auto it = queryParameters.constBegin(); it != queryParameters.constEnd(); ++it)
        params[it.key()] = it.value();

    const QString query = queryReader ? queryReader->findQuery(params) : QString();
    log << "Query str: ";
    if (!query.isEmpty())
        log << query << "\n";

    bool fallback = query.isEmpty();
    if (!query.isEmpty()) {
        found = true;
        log << "Query is not empty - executing query.\n";
        QElapsedTimer timer;
        timer.start();
        SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement);
        if (SQL_SUCCEEDED(rc)) {
            rc = ApiODBC::SQLPrepareW(statement, query);
            if (SQL_SUCCEEDED(rc)) {
                rc = SQLExecute(statement);
                log << "Query duration time: " << ms(timer.elapsed()) << " milliseconds\n";
            }
        }
        // A driver's warning on a query that ran is shown; a refusal (an
        // ordinary account may not read mysql.user) is no box of its own:
        // it becomes the read error the object tree shows on the folder.
        if (rc == SQL_SUCCESS_WITH_INFO)
            Diagnose(SQL_HANDLE_STMT, true);
        if (rc < 0) {
            data.error = Diagnose(SQL_HANDLE_STMT, false);
            SQLFreeStmt(statement, SQL_CLOSE);
            log << "Error while try to get objects from database. " << data.error << "\n"
                << "Trying to use ODBC functions...\n";
            fallback = true;
        } else if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) {
            std::unique_ptr<DbObjectHelperInterface> reader(CreateDbObject(kind, versionInfo, nameHelper));
            if (reader->bindColumns(statement) == SQL_SUCCESS) {
                QElapsedTimer loop;
                loop.start();
                QElapsedTimer row;
                row.start();
                qint64 fetchTime = 0;
                const QList<QString> systemParts =
                    versionInfo.dbmsType == VQDB_DB_DB2 ? systemSchemaParts() : QList<QString>();
                for (;;) {
                    const SQLRETURN fetched = SQLFetch(statement);
                    if (fetched != SQL_SUCCESS && fetched != SQL_SUCCESS_WITH_INFO)
                        break;
                    fetchTime += row.restart();
                    // A schema or name longer than the bound buffer would be
                    // filed under a wrong key: leave the row out, read on.
                    if (fetched == SQL_SUCCESS_WITH_INFO && reader->rowCut()) {
                        log << "Row skipped: its schema or name is longer than the catalogue reader takes.\n";
                        continue;
                    }
                    const QPair<QString, QString> added = reader->createObject(data, nameHelper);
                    if (!systemParts.isEmpty()) {
                        const QString key = added.first.trimmed();
                        if (systemParts.contains(key))
                            data.schemas.remove(added.first);
                    }
                    log << added.first << "." << added.second << "\n";
                    row.restart();
                }
                log << "Total fetch time: " << ms(loop.elapsed()) << " milliseconds\n"
                    << "Fetch time: " << ms(fetchTime) << " milliseconds\n";
            }
            SQLFreeStmt(statement, SQL_CLOSE);
        } else {
            data.error = Diagnose(SQL_HANDLE_STMT, false);
            SQLFreeStmt(statement, SQL_CLOSE);
            log << "Error while try to get objects from database. " << data.error << "\n"
                << "SQLRESULT status is set to " << QString::number(rc) << "\n";
        }
    }

    if (!fallback)
        return;
    if (kind == 0 || kind == 1) {
        found = true;
        log << (kind == 0 ? "Query empty - Try get tables via GetSqlTables\n"
                          : "Query empty - Try get views via GetSqlTables\n");
        data = GetSqlTables(kind == 0 ? Tables : Views);
    }
}

DbStruct::DbTypedObjectData DBConnector::GetSqlTables(int types)
{
    DMWzdLogger& log = DMWzdLogger::getInstance();
    DbStruct::DbTypedObjectData result;
    auto recordError = [&](const char* text) {
        result.error = Diagnose(SQL_HANDLE_STMT, false);
        log << text << result.error << "\n";
    };
    // Every way out frees the statement: the failed steps, an empty list of
    // types and an exception (those two used to leave it allocated).
    struct StatementRelease {
        SQLHSTMT& statement;
        ~StatementRelease()
        {
            if (statement)
                SQLFreeHandle(SQL_HANDLE_STMT, statement);
            statement = nullptr;
        }
    } release{statement};
    try {
        log << "Enter in function GetSqlTables\n";
        SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement);
        if (rc != SQL_SUCCESS) {
            recordError("allocate handle error. ");
            if (rc == SQL_ERROR)
                return result;
        }
        rc = SQLSetStmtAttr(statement, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_FORWARD_ONLY),
                            SQL_IS_UINTEGER);
        if (rc != SQL_SUCCESS) {
            recordError("set attr error. ");
            if (rc == SQL_ERROR)
                return result;
        }
        QStringList list;
        if (types & Tables) {
            list << QStringLiteral("TABLE");
            log << "type & QSql::Tables\n";
        }
        if (types & Views) {
            list << QStringLiteral("VIEW");
            log << "type & QSql::Views\n";
        }
        if (types & SystemTables) {
            list << QStringLiteral("SYSTEM TABLE");
            log << "type & QSql::SystemTables\n";
        }
        if (list.isEmpty())
            return result;
        const QString typeList = list.join(QLatin1Char(','));
        QElapsedTimer timer;
        timer.start();
        rc = ApiODBC::SQLTablesW(statement, QString(), QString(), QString(), typeList);
        if (rc != SQL_SUCCESS) {
            recordError("sql tables error. ");
            if (rc == SQL_ERROR)
                return result;
        }
        log << "SQLTables(..., " << typeList << ", ...) time: " << ms(timer.elapsed()) << " milliseconds\n";

        QElapsedTimer fetchTimer;
        fetchTimer.start();
        auto fetch = [&]() {
            const SQLRETURN r = SQLFetchScroll(statement, SQL_FETCH_NEXT, 0);
            if (r != SQL_SUCCESS && r != SQL_NO_DATA)
                recordError("fetch error. ");
            return r;
        };
        rc = fetch();
        if (rc == SQL_ERROR)
            return result;
        const QList<QString> systemParts =
            versionInfo.dbmsType == VQDB_DB_DB2 ? systemSchemaParts() : QList<QString>();
        QString lastSchema;
        DbStruct::DbSchemaObjectData* entry = nullptr;
        while (rc == SQL_SUCCESS) {
            QString schema = accessories::qGetStringData(statement, 1, -1, false);
            if (!systemParts.isEmpty() && systemParts.contains(schema)) {
                rc = fetch();
                if (rc == SQL_ERROR)
                    break;
                continue;
            }
            if (nameHelper.trim)
                schema.remove(QLatin1Char(' '));
            QString name = accessories::qGetStringData(statement, 2, -1, false);
            nameHelper.enclose(schema);
            nameHelper.enclose(name);
            if (!entry || schema != lastSchema) {
                auto it = result.schemas.find(schema);
                if (it == result.schemas.end())
                    it = result.schemas.insert(schema, DbStruct::DbSchemaObjectData());
                entry = &it.value();
                lastSchema = schema;
            }
            DbObject object;
            object.name = name;
            object.uniqueName = name;
            entry->objects.append(object);
            rc = fetch();
            if (rc == SQL_ERROR)
                return result;
            log << schema << "." << name << "\n";
        }
        log << "Fetch time: " << ms(fetchTimer.elapsed()) << " milliseconds\n";
    } catch (...) {
        log << "SqlTables error: " << QString::fromStdString(Vqe::CurrentExceptionText()) << "\n";
    }
    return result;
}

} // namespace MorvaneDMWzd
