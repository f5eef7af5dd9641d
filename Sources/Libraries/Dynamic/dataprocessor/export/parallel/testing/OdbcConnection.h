// An export connection over unixODBC for the parallel export's tests: the
// driver's return codes pass through unchanged (success with information
// included, which the fetch buffers rely on), attributes are read as
// numbers, and binding binds a result column.
#pragma once

#include "interfaces/IDBConnection.h"
#include "interfaces/IMemoryAgent.h"

#include <sql.h>
#include <sqlext.h>

#include <stdexcept>
#include <string>

namespace ParallelTesting {

class OdbcConnection : public IDBConnection {
public:
    explicit OdbcConnection(std::string connectionString) : m_connectionString(std::move(connectionString)) {}
    ~OdbcConnection() override { Disconnect(); }

    short Connect() override
    {
        if (m_dbc)
            return 0;
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
        const SQLRETURN r = SQLDriverConnect(m_dbc, nullptr, (SQLCHAR*)m_connectionString.c_str(), SQL_NTS, nullptr, 0,
                                             nullptr, SQL_DRIVER_NOPROMPT);
        if (!SQL_SUCCEEDED(r)) {
            Error(SQL_HANDLE_DBC, m_dbc);
            Disconnect();
            return -1;
        }
        return 0;
    }
    short Disconnect() override
    {
        CloseStatement();
        if (m_dbc) {
            SQLDisconnect(m_dbc);
            SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
            m_dbc = nullptr;
        }
        if (m_env) {
            SQLFreeHandle(SQL_HANDLE_ENV, m_env);
            m_env = nullptr;
        }
        return 0;
    }
    short CloseStatement() override
    {
        if (m_stmt)
            SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
        m_stmt = nullptr;
        return 0;
    }
    short SQLExecDirect(const Vqe::U8CString& query) override
    {
        CloseStatement();
        SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &m_stmt);
        const SQLRETURN r = ::SQLExecDirect(m_stmt, (SQLCHAR*)query.c_str(), SQL_NTS);
        if (!SQL_SUCCEEDED(r)) {
            Error(SQL_HANDLE_STMT, m_stmt);
            CloseStatement();
            return -1;
        }
        return 0;
    }
    short SQLGetNumberColumnsFromExec(short* count) override { return ::SQLNumResultCols(m_stmt, count); }
    short SQLColAttribute(unsigned short column, unsigned short field, Vqe::U8CString& text, long* number) override
    {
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
        return r;
    }
    short SQLBindParameter(int column, short type, void* buffer, const long& length, long& indicator) override
    {
        m_indicator = &indicator;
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
                    if (r == SQL_ERROR)
                        Error(SQL_HANDLE_STMT, stmt);
                    return r;
                },
                [stmt](int column, short type, long& indicator) -> short {
                    char probe[2] = {0, 0};
                    SQLLEN n = 0;
                    const SQLRETURN r = ::SQLGetData(stmt, static_cast<SQLUSMALLINT>(column), type, probe, 0, &n);
                    indicator = static_cast<long>(n);
                    return r;
                });
        } catch (const std::exception& e) {
            m_error = e.what();
            return -1;
        }
    }
    const char* GetLastErrorMessage() override { return m_error.c_str(); }

private:
    void Error(SQLSMALLINT type, SQLHANDLE handle)
    {
        SQLCHAR state[8] = {}, text[1024] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof text, &length)))
            m_error = reinterpret_cast<char*>(text);
    }

    std::string m_connectionString;
    SQLHENV m_env = nullptr;
    SQLHDBC m_dbc = nullptr;
    SQLHSTMT m_stmt = nullptr;
    long* m_indicator = nullptr;
    std::string m_error;
};

} // namespace ParallelTesting
