// Statement handles for the catalogue lists, and SQL run for the callers:
// one statement without rows, a query with its rows as XML, a row count.
#include "session/ODBCDatabaseSession.h"

#include "encoding/SqlWchar.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"
#include "texthelpers/TextFileHelpers.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cstdlib>
#include <vector>

namespace {

bool Succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// The whole value of a column as UTF-8, read in pieces so that no value is
// cut at a buffer's end. False when the driver refused the read.
bool ReadValue(CDatabaseApi& api, void* statement, SQLUSMALLINT column, Vqe::U8CString& value)
{
    constexpr SQLLEN kPieceBytes = 4096;
    std::vector<SQLWCHAR> units;
    std::vector<SQLWCHAR> piece(kPieceBytes / sizeof(SQLWCHAR), 0);
    for (;;) {
        SQLLEN indicator = 0;
        std::fill(piece.begin(), piece.end(), 0);
        const SQLRETURN rc = api.SQLGetData(statement, column, SQL_C_WCHAR, piece.data(), kPieceBytes, &indicator);
        if (rc == SQL_NO_DATA)
            break;
        if (!Succeeded(rc))
            return false;
        if (indicator == SQL_NULL_DATA)
            break;
        // A piece holds at most its buffer less the terminator; a shorter
        // last piece says its own length.
        const std::size_t room = piece.size() - 1;
        std::size_t held = room;
        if (indicator != SQL_NO_TOTAL && indicator >= 0)
            held = std::min<std::size_t>(room, static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR));
        units.insert(units.end(), piece.begin(), piece.begin() + static_cast<long>(held));
        if (rc == SQL_SUCCESS)
            break;
    }
    value = units.empty() ? Vqe::U8CString()
                          : Vqe::SqlWcharToUTF8String(units.data(), static_cast<long>(units.size() * sizeof(SQLWCHAR)));
    return true;
}

} // namespace

void* CODBCDatabaseSession::AllocateStatement()
{
    void* connection = nullptr;
    const bool sqlServer = m_dbmsVersion.dbmsType == VQDB_DB_MSSQL;
    bool newConnection = false;
    try {
        if (!m_connectionHandle) {
            // Disconnect released the environment too: a connection needs
            // one again.
            if (!m_hEnv && InitializeEnv() < 0)
                return nullptr;
            Vqe::U8CString completed;
            m_connectionHandle = AllocateConnect(m_dsn, m_catalogName, m_userName, m_password, completed);
            if (!m_connectionHandle)
                return nullptr;
            Vqe::U8CString warning("Warning - Querying database after closing connection\n");
            warning += CProfilerWrapper::GetCallStack(10).c_str();
            CLogWrapper::WriteTrace(warning.c_str());
        }
        connection = m_connectionHandle;
        if (sqlServer) {
            // SQL Server runs one open statement per connection.
            if (m_hFreeDbc && m_catalogName.IsEmpty()) {
                connection = m_hFreeDbc;
                m_hFreeDbc = nullptr;
            } else {
                Vqe::U8CString completed;
                connection = AllocateConnect(m_dsn, m_catalogName, m_userName, m_password, completed);
                if (!connection)
                    return nullptr;
                newConnection = true;
            }
        }
        SQLHSTMT statement = nullptr;
        if (m_api->SQLAllocStmt(connection, &statement) < 0) {
            OnSQLError("Allocate statement failed.", nullptr, connection);
            if (sqlServer) {
                m_api->SQLDisconnect(connection);
                m_api->SQLFreeConnect(connection);
            }
            return nullptr;
        }
        if (sqlServer)
            m_statementConnections[statement] = connection;
        return statement;
    } catch (...) {
        if (sqlServer && newConnection && connection) {
            m_api->SQLDisconnect(connection);
            m_api->SQLFreeConnect(connection);
        }
        return nullptr;
    }
}

void CODBCDatabaseSession::FreeStatement(void* statement)
{
    m_api->SQLFreeStmt(statement, SQL_DROP);
    if (m_dbmsVersion.dbmsType != VQDB_DB_MSSQL)
        return;
    const auto found = m_statementConnections.find(statement);
    if (found == m_statementConnections.end())
        return;
    void* connection = found->second;
    m_statementConnections.erase(found);
    if (!connection)
        return;
    if (!m_hFreeDbc)
        m_hFreeDbc = connection;
    else {
        m_api->SQLDisconnect(connection);
        m_api->SQLFreeConnect(connection);
    }
}

int CODBCDatabaseSession::ExecuteDirect(const char* sql)
{
    try {
        const Vqe::U8CString text(sql ? sql : "");
        if (text.IsEmpty())
            return 300;
        void* statement = AllocateStatement();
        if (!statement)
            return -1;
        const SQLRETURN rc = GetCurrentDatabaseApi()->SQLExecDirectW(statement, text);
        int result = 0;
        if (!Succeeded(rc) && rc != SQL_NO_DATA) {
            OnSQLError("Execute query failed.", statement, nullptr);
            result = -1;
        }
        FreeStatement(statement);
        return result;
    } catch (int code) {
        return code;
    } catch (...) {
        return -1;
    }
}

int CODBCDatabaseSession::RunQuery(const Vqe::U8CString& sql, std::vector<RowSet>& results, bool reportErrors)
{
    results.clear();
    if (sql.IsEmpty())
        return 300;
    void* statement = AllocateStatement();
    if (!statement)
        return -1;
    const SQLRETURN executed = GetCurrentDatabaseApi()->SQLExecDirectW(statement, sql);
    if (!Succeeded(executed) && executed != SQL_NO_DATA) {
        if (reportErrors)
            OnSQLError("Execute query failed.", statement, nullptr);
        FreeStatement(statement);
        return -1;
    }
    const int rc = ReadResults(statement, results, reportErrors);
    FreeStatement(statement);
    return rc;
}

int CODBCDatabaseSession::ReadResults(void* statement, std::vector<RowSet>& results, bool reportErrors)
{
    CDatabaseApi& api = *GetCurrentDatabaseApi();
    auto fail = [&](const char* message) {
        if (reportErrors)
            OnSQLError(message, statement, nullptr);
        return -1;
    };
    for (;;) {
        RowSet set;
        SQLSMALLINT count = 0;
        if (api.SQLNumResultCols(statement, &count) < 0)
            return fail("get  column name failed.");
        for (SQLSMALLINT i = 1; i <= count; ++i) {
            Vqe::U8CString name;
            SQLLEN number = 0;
            if (api.SQLColAttributeW(statement, static_cast<SQLUSMALLINT>(i), SQL_DESC_NAME, name, &number) < 0)
                return fail("get  column name failed.");
            name.MakeLower();
            set.columns.push_back(name);
        }
        SQLRETURN rc = SQL_NO_DATA;
        while (count > 0) {
            rc = api.SQLFetch(statement);
            if (!Succeeded(rc))
                break;
            std::vector<Vqe::U8CString> row(set.columns.size());
            for (std::size_t i = 0; i < row.size(); ++i)
                if (!ReadValue(api, statement, static_cast<SQLUSMALLINT>(i + 1), row[i]))
                    return fail("Fetching failed.");
            set.rows.push_back(std::move(row));
        }
        if (rc != SQL_NO_DATA)
            return fail("Fetching failed.");
        if (count > 0)
            results.push_back(std::move(set));
        if (api.SQLMoreResults(statement) != SQL_SUCCESS)
            break;
    }
    return 0;
}

Vqe::U8CString CODBCDatabaseSession::ResultXml(const std::vector<RowSet>& sets)
{
    std::string xml = "<Result>";
    for (const RowSet& set : sets)
        for (const auto& row : set.rows) {
            xml += "<Row ";
            for (std::size_t i = 0; i < row.size(); ++i) {
                xml += set.columns[i].str();
                xml += "=\"";
                xml += VQDBEscapeXML(row[i].c_str()).str();
                xml += "\" ";
            }
            xml += "/>";
        }
    xml += "</Result>";
    return Vqe::U8CString(xml);
}

int CODBCDatabaseSession::ExecuteDatabaseQuery(const char* sql, Vqe::U8CString& result, bool reportErrors)
{
    try {
        std::vector<RowSet> sets;
        const int rc = RunQuery(Vqe::U8CString(sql ? sql : ""), sets, reportErrors);
        if (rc != 0) {
            result = "<Error/>";
            return -1;
        }
        result = ResultXml(sets);
        return 0;
    } catch (...) {
        result = "<Error/>";
        return -1;
    }
}

long CODBCDatabaseSession::GetTableRowCount(Vqe::U8CString table)
{
    try {
        const Vqe::U8CString sql = GetQuery(VQDB_QUERY_TABLEROWCOUNT, "", table.c_str(), true, false);
        std::vector<RowSet> sets;
        if (!sql.IsEmpty() && RunQuery(sql, sets, true) == 0) {
            if (sets.empty() || sets.front().rows.empty())
                return 0;
            const Vqe::U8CString& value = sets.front().rows.front().front();
            char* end = nullptr;
            const long long count = std::strtoll(value.c_str(), &end, 10);
            if (!value.IsEmpty() && end && *end == '\0')
                return static_cast<long>(count);
        }
    } catch (...) {
    }
    // Unlike an empty table, which counts 0, a count that cannot be read is
    // told apart.
    CLogWrapper::WriteTraceF("\nThe row count of table %s could not be read", table.c_str());
    return -1;
}
