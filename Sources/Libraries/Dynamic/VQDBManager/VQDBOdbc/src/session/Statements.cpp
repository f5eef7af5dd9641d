// Statement handles for the catalogue lists, and SQL run for the callers:
// one statement without rows, a query with its rows as XML, a row count.
#include "session/ODBCDatabaseSession.h"

#include "lists/ExecuteQuery.h"
#include "lists/ObjectList.h"

#include "encoding/SqlWchar.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"
#include "texthelpers/TextFileHelpers.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cstdlib>
#include <vector>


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
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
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
    // A statement of the caller's own is no catalogue query: it runs on the
    // source even when the list before it ran on the system-table cache.
    m_currentApi = m_api.get();
    return VQDBLists::AsResult([&] {
        CODBCSqlStatement statement(WeakSelf());
        statement.SetQuery(sql);
        return statement.Load("", "");
    });
}

int CODBCDatabaseSession::ExecuteDatabaseQuery(const char* sql, Vqe::U8CString& result, bool reportErrors)
{
    // A statement of the caller's own is no catalogue query: it runs on the
    // source even when the list before it ran on the system-table cache.
    m_currentApi = m_api.get();
    try {
        CODBCExecuteDatabaseQuery query(WeakSelf(), reportErrors);
        if (query.Load(Vqe::U8CString(sql ? sql : "")) != 0) {
            result = "<Error/>";
            return -1;
        }
        result = query.GetResult();
        // A fetch that failed half-way is a failure too: its text is the
        // error, never rows to be kept.
        return result == "<Error/>" ? -1 : 0;
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        result = "<Error/>";
        return -1;
    }
}

long CODBCDatabaseSession::GetTableRowCount(Vqe::U8CString table)
{
    try {
        CODBCTableRowCountQuery query(WeakSelf());
        if (query.Load("", table.c_str()) == 0 && query.GetResult() != "<Error/>") {
            if (query.RowCountRead())
                return static_cast<long>(query.GetRowCount());
            const std::vector<QueryResultSet> sets = query.GetResultVect();
            if (sets.empty() || sets.front().rows.empty())
                return 0;
        }
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
    }
    // Unlike an empty table, which counts 0, a count that cannot be read is
    // told apart.
    CLogWrapper::WriteTraceF("\nThe row count of table %s could not be read", table.c_str());
    return -1;
}
