// One ODBC connection of a test, straight through the driver manager the
// test program links (unixODBC): an ODBC 3 environment and a connection on
// a connection string ("DSN=name;" of the test's own odbc.ini, or
// "Driver=/path/lib.so;..."), freed in reverse order when it goes, and the
// driver's message when something fails. Header-only, so
// that only the programs that include it link the driver manager.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string>

namespace morvane::testing {

// The message of the first diagnostic record, without its state ("" for
// none): what a driver says in one line.
inline std::string OdbcFirstMessage(SQLSMALLINT type, SQLHANDLE handle)
{
    SQLCHAR state[8] = {}, text[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof text, &length)))
        return {};
    return reinterpret_cast<const char*>(text);
}

class OdbcLink {
public:
    OdbcLink() = default;
    explicit OdbcLink(const std::string& connectionString) { Connect(connectionString); }
    ~OdbcLink() { Disconnect(); }
    OdbcLink(const OdbcLink&) = delete;
    OdbcLink& operator=(const OdbcLink&) = delete;

    // Connects (again, after a disconnect); false with the driver's first
    // message in error() when the driver refuses.
    bool Connect(const std::string& connectionString)
    {
        if (m_dbc)
            return true;
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
        std::string text = connectionString;
        const SQLRETURN r = SQLDriverConnect(m_dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, nullptr,
                                             0, nullptr, SQL_DRIVER_NOPROMPT);
        if (SQL_SUCCEEDED(r))
            return true;
        m_error = OdbcFirstMessage(SQL_HANDLE_DBC, m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        m_dbc = nullptr;
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
        m_env = nullptr;
        return false;
    }
    void Disconnect()
    {
        if (m_dbc) {
            SQLDisconnect(m_dbc);
            SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
            m_dbc = nullptr;
        }
        if (m_env) {
            SQLFreeHandle(SQL_HANDLE_ENV, m_env);
            m_env = nullptr;
        }
    }

    bool connected() const { return m_dbc != nullptr; }
    SQLHDBC dbc() const { return m_dbc; }
    const std::string& error() const { return m_error; }

private:
    SQLHENV m_env = nullptr;
    SQLHDBC m_dbc = nullptr;
    std::string m_error;
};

} // namespace morvane::testing
