// The rows of a PostgreSQL source's table read over COPY: the query is
// described and bound over ODBC without its rows (the catalogue, the types
// and the value rules stay the ODBC driver's), and the rows come from
// COPY (<query>) TO STDOUT on a second connection made with the run's own
// connection parameters.
#include "exporter/VQDataExporter.h"

#include "exporter/CopyRows.h"
#include "descriptor/RSColumnDesc.h"
#include "manager/ODBCManager.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "runtime/logging/LogWrapper.h"
#include "session/DatabaseApi.h"
#include "strings/AsciiCase.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The option that switches the road off ("No"); on by default.
constexpr const char* kCopyOption = "USE_POSTGRESQL_COPY_EXPORT";

// A table of this many bytes a part is read in parts side by side, at most
// kMostParts: one server process formats the rows of one COPY, which is
// slower than the export writes them.
constexpr long long kPartBytes = 32LL * 1024 * 1024;
constexpr std::size_t kMostParts = 4;
// Ranges of a table's pages (TID range scans) came with PostgreSQL 14.
constexpr int kPageRanges = 140000;

// The parts of the export query `q` of `table`, each the query with a range
// of the table's pages: where the query reads the whole of one ordinary
// table as "select <columns> from <that table>", with no condition, order
// or clause of the run's, and the table is large enough. Otherwise the one
// query.
std::vector<std::string> PartQueries(CopyRows& rows, const std::string& q, const std::string& schema,
                                     const std::string& name)
{
    std::vector<std::string> one{q};
    if (rows.ServerVersion() < kPageRanges || schema.empty() || name.empty())
        return one;
    const std::string lower = Vqe::AsciiLower(q);
    const std::size_t from = lower.rfind(" from ");
    if (lower.compare(0, 7, "select ") != 0 || lower.compare(0, 16, "select distinct ") == 0 ||
        from == std::string::npos)
        return one;
    // What follows the last FROM must be the table's name and nothing
    // else: the server resolves it, and it must be this table.
    const std::string relation = q.substr(from + 6);
    long long pages = 0;
    long long pageSize = 0;
    if (!rows.TablePages(relation, schema, name, pages, pageSize))
        return one;
    const long long bytes = pages * pageSize;
    std::size_t parts = static_cast<std::size_t>(std::min<long long>(bytes / kPartBytes, kMostParts));
    if (parts < 2)
        return one;
    parts = rows.Connections(parts);
    if (parts < 2)
        return one;
    std::vector<std::string> queries;
    for (std::size_t i = 0; i < parts; ++i) {
        const long long first = pages * static_cast<long long>(i) / static_cast<long long>(parts);
        const long long end = pages * static_cast<long long>(i + 1) / static_cast<long long>(parts);
        // The first part from the table's start, the last to its end (a
        // page added since its size was read belongs to it).
        std::string where;
        if (i > 0)
            where = "ctid >= '(" + std::to_string(first) + ",0)'::tid";
        if (i + 1 < parts)
            where += (where.empty() ? "" : " AND ") + std::string("ctid < '(") + std::to_string(end) + ",0)'::tid";
        queries.push_back(q + "\nWHERE " + where);
    }
    return queries;
}

std::string Trimmed(std::string q)
{
    while (!q.empty() && (q.back() == ';' || q.back() == ' ' || q.back() == '\t' || q.back() == '\n' ||
                          q.back() == '\r'))
        q.pop_back();
    return q;
}

} // namespace

std::string VQDataExporter::CopyConnect()
{
    if (m_CopyRows && m_CopyRows->Connected())
        return {};
    if (!m_CopyUnavailable.empty())
        return m_CopyUnavailable;
    if (!m_CopyRows)
        m_CopyRows = std::make_unique<CopyRows>();
    // Asked on the connection the table's rows are described on: in a
    // parallel export it is the table's own, and no other thread's.
    CDatabaseApi* api = m_OdbcManager ? m_OdbcManager->ConnectionApi() : nullptr;
    void* hdbc = m_OdbcManager ? m_OdbcManager->ConnectionHandle() : nullptr;
    if (!api || !hdbc) {
        m_CopyUnavailable = "the ODBC connection is not open";
        return m_CopyUnavailable;
    }
    CopyRows::Params params;
    // The host as the ODBC connection was given it; the database, the login
    // and the port as the server sees that connection.
    char text[1024] = {};
    SQLSMALLINT length = 0;
    if (SQL_SUCCEEDED(api->SQLGetInfo(hdbc, SQL_SERVER_NAME, text, sizeof text - 1, &length)))
        params.host.assign(text, std::strlen(text));
    void* statement = nullptr;
    bool read = false;
    if (SQL_SUCCEEDED(api->SQLAllocHandle(SQL_HANDLE_STMT, hdbc, &statement)) && statement) {
        static const char query[] = "SELECT current_database(), session_user, "
                                    "coalesce(inet_server_port()::text, current_setting('port'))";
        if (SQL_SUCCEEDED(api->SQLExecDirect(statement, reinterpret_cast<unsigned char*>(const_cast<char*>(query)),
                                             SQL_NTS)) &&
            SQL_SUCCEEDED(api->SQLFetch(statement))) {
            std::string* fields[] = {&params.database, &params.user, &params.port};
            read = true;
            for (unsigned short i = 0; i < 3; ++i) {
                SQLLEN indicator = 0;
                std::memset(text, 0, sizeof text);
                if (!SQL_SUCCEEDED(api->SQLGetData(statement, i + 1, SQL_C_CHAR, text, sizeof text - 1, &indicator)) ||
                    indicator < 0)
                    read = false;
                else
                    fields[i]->assign(text, std::strlen(text));
            }
        }
        api->SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
    if (!read) {
        m_CopyUnavailable = "the server did not tell the connection's database, login and port";
        return m_CopyUnavailable;
    }
    if (ZonedStampsInUtc())
        params.timeZone = "UTC";
    if (const char* password = m_Session->get_Password())
        params.password = password;
    const std::string why = m_CopyRows->Connect(params);
    // The reason is libpq's message, which never holds the password.
    if (!why.empty())
        m_CopyUnavailable = why;
    return why;
}

bool VQDataExporter::ExecuteOverCopy(std::shared_ptr<IVQDBTableInfo> table, const Vqe::U8CString& query)
{
    m_CopyRowsActive = false;
    if (m_SourceVersion.dbmsType != VQDB_DB_POSTGRESQL || !m_Session || !m_OdbcManager || m_Morvane->GetDDLOnly())
        return false;
    if (m_Morvane->GetIniValueLogic("data", kCopyOption) == 1)
        return false;
    const Vqe::U8CString name = m_Morvane->GetObjectLogName(table);
    auto odbc = [&](const std::string& why) {
        CLogWrapper::WriteLogF("\nRows of %s are read through ODBC: %s.", name.c_str(), why.c_str());
        return false;
    };
    const auto target = m_Morvane->GetOutTargetDB().dbmsType;
    if (target != VQDB_DB_POSTGRESQL && target != VQDB_DB_MySQL && target != VQDB_DB_MARIADB)
        return odbc("the value rules of this target are not held against COPY text");
    Vqe::U8CString charCase;
    CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(m_Session.get(), "CHAR_DATA_CASE", charCase);
    if (charCase.CollateNoCase("LOWER") == 0 || charCase.CollateNoCase("UPPER") == 0)
        return odbc("CHAR_DATA_CASE changes the driver's wide text");
    const std::string q = Trimmed(query.str());
    // psqlODBC rewrites ODBC escape clauses before the server sees them.
    if (q.empty() || q.find('{') != std::string::npos)
        return odbc("the query holds ODBC escape clauses");
    const std::string unavailable = CopyConnect();
    if (!unavailable.empty())
        return odbc("no COPY connection (" + unavailable + ")");

    // The columns as the driver describes and binds them, without a row.
    m_QueryRewritten = false;
    // The long-data count of the table before would mark every column of
    // this one as read after long data.
    m_OdbcManager->CloseStatement();
    m_OdbcManager->FreeStatementResources(0);
    m_OdbcManager->GeometryColumns().clear();
    // The query stands on lines of its own: a line comment at its end must
    // not swallow the closing parenthesis.
    const Vqe::U8CString describe =
        Vqe::U8CString("SELECT * FROM (\n") + q.c_str() + "\n) AS \"morvane_rows\" LIMIT 0";
    if (Execute(table, describe) != 0) {
        m_OdbcManager->CloseStatement();
        m_OdbcManager->FreeStatementResources(0);
        return odbc("the query cannot be described on its own");
    }
    // In the query's own order, which is COPY's: a driver that reads long
    // data after the other columns had the describing query rewritten with
    // them at the end, and the map of that rewrite gives each position its
    // column back. The copy hands out long values from the row's line in
    // any order, so the rewrite's reason does not hold for it.
    std::vector<RSColumnDesc*> columns;
    for (std::size_t i = 0; i < m_OdbcManager->GetColumnCount(); ++i)
        columns.push_back(GetColumnDesc(static_cast<unsigned long>(i)));
    std::string why = CopyRows::Refusal(columns);
    // A PostgreSQL target's writer reads bytes as the driver's hex text
    // unless the target column is bytea; that text is the driver's own.
    for (const RSColumnDesc* c : columns)
        if (why.empty() && c->longData && c->lobKind == 2 && target == VQDB_DB_POSTGRESQL &&
            !c->flag(RSColumnDesc::kByteaTarget))
            why = std::string("column ") + c->GetColName() + " is written from the driver's hex text of its bytes";
    if (why.empty() && m_QueryRewritten)
        why = "the query is rewritten for the driver";
    std::vector<std::string> queries{q};
    if (why.empty() && table && m_Morvane->GetSelectClause() == nullptr) {
        Vqe::U8CString custom;
        CVQDBOptionWrapper::GetParam(std::static_pointer_cast<IVQDBObjectInfo>(table), "SelectClause", custom);
        if (custom.IsEmpty())
            queries = PartQueries(*m_CopyRows, q, table->get_SchemaName().str(), table->get_ObjectName().str());
    }
    if (why.empty())
        why = m_CopyRows->Start(queries, columns);
    // Parts that cannot start (a server that exports no snapshot) leave the
    // table to one copy.
    if (!why.empty() && queries.size() > 1) {
        CLogWrapper::WriteLogF("\nRows of %s are not read in parts: %s.", name.c_str(), why.c_str());
        queries = {q};
        why = m_CopyRows->Start(queries, columns);
    }
    if (!why.empty()) {
        m_OdbcManager->CloseStatement();
        m_OdbcManager->FreeStatementResources(0);
        return odbc(why);
    }
    m_CopyRowsActive = true;
    CLogWrapper::WriteLogF("\nRows of %s are read with COPY.", name.c_str());
    if (queries.size() > 1)
        CLogWrapper::WriteLogF("\nThey are read in %zu parts of the table's pages side by side, in one snapshot.",
                               queries.size());
    return true;
}
