// An export connection over unixODBC for the data processor's tests (the
// table statistics, the parallel export): the operations of IDBConnection
// on a connection string of the test's own data sources. The driver's
// return codes pass through unchanged (success with information included,
// which the fetch buffers rely on), attributes are read as numbers and as
// text, binding binds a result column, and the texts sent and the connects
// made are kept.
#pragma once

#include "interfaces/IDBConnection.h"
#include "interfaces/IMemoryAgent.h"
#include "support/OdbcLink.h"

#include <sql.h>
#include <sqlext.h>

#include <stdexcept>
#include <string>
#include <vector>

// Holds one statement at a time: running a query discards the previous statement together with its
// unread rows and column bindings.
class OdbcTestConnection : public IDBConnection {
public:
    explicit OdbcTestConnection(std::string connectionString) : m_connectionString(std::move(connectionString)) {}
    ~OdbcTestConnection() override { Disconnect(); }

    short Connect() override
    {
        // A repeated call on an open link succeeds at once and is not counted, so connects gives
        // the number of real connections made.
        if (m_link.connected())
            return 0;
        if (!m_link.Connect(m_connectionString)) {
            m_error = m_link.error();
            return -1;
        }
        ++connects;
        return 0;
    }
    short Disconnect() override
    {
        // The statement goes first, because its handle belongs to the connection and must not be
        // used once that is closed.
        CloseStatement();
        m_link.Disconnect();
        return 0;
    }
    short CloseStatement() override
    {
        if (m_stmt)
            SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
        // Cleared so that a second close, such as the one from the destructor, does not free the
        // handle twice.
        m_stmt = nullptr;
        return 0;
    }
    short SQLExecDirect(const Vqe::U8CString& query) override
    {
        // Recorded before execution, so the texts of failed queries are kept as well.
        queries.push_back(query.str());
        CloseStatement();
        SQLAllocHandle(SQL_HANDLE_STMT, m_link.dbc(), &m_stmt);
        const SQLRETURN r = ::SQLExecDirect(m_stmt, (SQLCHAR*)query.c_str(), SQL_NTS);
        if (!SQL_SUCCEEDED(r)) {
            // The message has to be read before the statement is closed, as the diagnostics are
            // lost with the handle.
            Error(SQL_HANDLE_STMT, m_stmt);
            CloseStatement();
            return -1;
        }
        return 0;
    }
    short SQLGetNumberColumnsFromExec(short* count) override { return ::SQLNumResultCols(m_stmt, count); }
    short SQLColAttribute(unsigned short column, unsigned short field, Vqe::U8CString& text, long* number) override
    {
        // Zeroed so that a purely numeric attribute yields an empty text. A text longer than 511
        // characters is cut to fit.
        SQLCHAR buffer[512] = {0};
        SQLSMALLINT length = 0;
        SQLLEN n = 0;
        const SQLRETURN r = ::SQLColAttribute(m_stmt, column, field, buffer, sizeof buffer, &length, &n);
        text = reinterpret_cast<char*>(buffer);
        if (number)
            *number = static_cast<long>(n);
        return SQL_SUCCEEDED(r) ? 0 : -1;
    }
    short SQLFetch() override
    {
        const SQLRETURN r = ::SQLFetch(m_stmt);
        if (r == SQL_NO_DATA)
            return 100;
        if (!SQL_SUCCEEDED(r))
            Error(SQL_HANDLE_STMT, m_stmt);
        // Returned as it came, so success with information reaches the caller as 1 and is not
        // mistaken for plain success.
        return r;
    }
    short SQLBindParameter(int column, short type, void* buffer, const long& length, long& indicator) override
    {
        // Binds a result column, despite the method's name. The driver writes to buffer and
        // indicator on each later fetch, so both must stay alive until the statement is closed or
        // the column is bound anew.
        const SQLRETURN r = ::SQLBindCol(m_stmt, static_cast<SQLUSMALLINT>(column), type, buffer, length,
                                         reinterpret_cast<SQLLEN*>(&indicator));
        return SQL_SUCCEEDED(r) ? 0 : -1;
    }
    short SQLGetData(IMemoryAgent* agent) override
    {
        SQLHSTMT stmt = m_stmt;
        try {
            return agent->ExecFillMemory(
                [this, stmt](int column, short type, void* buffer, long length, long& indicator) -> short {
                    SQLLEN n = 0;
                    const SQLRETURN r =
                        ::SQLGetData(stmt, static_cast<SQLUSMALLINT>(column), type, buffer, length, &n);
                    indicator = static_cast<long>(n);
                    // Only a real error is recorded. Truncated data comes back as success with
                    // information, which tells the agent that more of the value remains.
                    if (r == SQL_ERROR)
                        Error(SQL_HANDLE_STMT, stmt);
                    return r;
                },
                [stmt](int column, short type, long& indicator) -> short {
                    char probe[2] = {0, 0};
                    SQLLEN n = 0;
                    // A buffer length of 0 asks for the indicator without taking any character or
                    // binary data, so the agent can learn the length or a null before it reads the
                    // value.
                    const SQLRETURN r = ::SQLGetData(stmt, static_cast<SQLUSMALLINT>(column), type, probe, 0, &n);
                    indicator = static_cast<long>(n);
                    return r;
                });
        } catch (const std::exception& e) {
            // An exception from the agent ends here and becomes an ordinary -1, with its text as
            // the last error.
            m_error = e.what();
            return -1;
        }
    }
    const char* GetLastErrorMessage() override { return m_error.c_str(); }

    std::vector<std::string> queries;
    int connects = 0;

private:
    void Error(SQLSMALLINT type, SQLHANDLE handle)
    {
        const std::string message = morvane::testing::OdbcFirstMessage(type, handle);
        // An empty diagnostic does not overwrite the message already stored.
        if (!message.empty())
            m_error = message;
    }

    std::string m_connectionString;
    morvane::testing::OdbcLink m_link;
    SQLHSTMT m_stmt = nullptr;
    std::string m_error;
};
