// The rows of a MariaDB or MySQL source's table read with the MariaDB
// client library: the query is described and bound over ODBC without its
// rows, as the ODBC road describes it (the catalogue, the types and the
// value rules stay the driver's), and the rows come streamed, one at a
// time, on a second connection made as the run's ODBC data source makes
// its own.
#include "exporter/VQDataExporter.h"

#include "exporter/MariaDbRows.h"
#include "descriptor/RSColumnDesc.h"
#include "manager/ODBCManager.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "runtime/logging/LogWrapper.h"
#include "session/DatabaseApi.h"

#include <odbcinst.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The option that switches the road off ("No"); on by default.
constexpr const char* kNativeOption = "USE_MARIADB_NATIVE_EXPORT";

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Trimmed(std::string q)
{
    while (!q.empty() && (q.back() == ';' || q.back() == ' ' || q.back() == '\t' || q.back() == '\n' ||
                          q.back() == '\r'))
        q.pop_back();
    return q;
}

// The MySQL family's identifier: backquoted, a backquote doubled.
std::string Backquoted(const std::string& name)
{
    std::string out = "`";
    for (char c : name) {
        out += c;
        if (c == '`')
            out += '`';
    }
    return out + "`";
}

// The keys of a data source of odbc.ini that Connector/ODBC reads and that
// the native connection makes the same way. Any other key (TLS, an initial
// statement, a plug-in, ...) may change the connection or its values, and
// keeps the table on the ODBC road.
bool KnownKey(const std::string& key)
{
    static const char* const kKeys[] = {"DRIVER", "DESCRIPTION", "SERVER", "PORT",     "SOCKET", "DATABASE", "DB",
                                        "UID",    "USER",        "PWD",    "PASSWORD", "TCPIP",  "CHARSET"};
    for (const char* k : kKeys)
        if (key == k)
            return true;
    return false;
}

// One value of the data source's section, "" when it has none.
std::string DsnValue(const std::string& dsn, const char* key)
{
    char value[4096] = {};
    SQLGetPrivateProfileString(dsn.c_str(), key, "", value, sizeof value - 1, "odbc.ini");
    return value;
}

} // namespace

std::string VQDataExporter::MariaDbConnect()
{
    if (m_MariaDbRows && m_MariaDbRows->Connected())
        return {};
    if (!m_MariaDbUnavailable.empty())
        return m_MariaDbUnavailable;
    auto unavailable = [&](const std::string& why) {
        m_MariaDbUnavailable = why;
        return why;
    };
    CDatabaseApi* api = m_OdbcManager ? m_OdbcManager->ConnectionApi() : nullptr;
    void* hdbc = m_OdbcManager ? m_OdbcManager->ConnectionHandle() : nullptr;
    if (!api || !hdbc)
        return unavailable("the ODBC connection is not open");
    // The host, port, socket and login as the data source gives them to
    // the driver; the login and password of the run where it gave them.
    const std::string dsn = m_Session->get_DSN() ? m_Session->get_DSN() : "";
    if (dsn.empty() || dsn.find(".dsn") != std::string::npos)
        return unavailable("the data source is no data source name of odbc.ini");
    std::vector<char> keys(16384, '\0');
    const int length =
        SQLGetPrivateProfileString(dsn.c_str(), nullptr, "", keys.data(), static_cast<int>(keys.size() - 1), "odbc.ini");
    if (length <= 0)
        return unavailable("the data source " + dsn + " is not found in odbc.ini");
    for (const char* key = keys.data(); *key; key += std::strlen(key) + 1)
        if (!KnownKey(Upper(key)))
            return unavailable("the data source sets " + std::string(key) +
                               ", which the client library's connection is not made with");
    MariaDbRows::Params params;
    params.host = DsnValue(dsn, "SERVER");
    params.socket = DsnValue(dsn, "SOCKET");
    const std::string port = DsnValue(dsn, "PORT");
    if (!port.empty()) {
        char* end = nullptr;
        const unsigned long n = std::strtoul(port.c_str(), &end, 10);
        if (!end || *end || n > 65535)
            return unavailable("the data source's port is no number");
        params.port = static_cast<unsigned>(n);
    }
    const std::string tcp = Upper(DsnValue(dsn, "TCPIP"));
    params.tcp = tcp == "1" || tcp == "YES" || tcp == "TRUE";
    params.user = m_Session->get_UserName() ? m_Session->get_UserName() : "";
    if (params.user.empty())
        params.user = DsnValue(dsn, "UID");
    if (params.user.empty())
        params.user = DsnValue(dsn, "USER");
    params.password = m_Session->get_Password() ? m_Session->get_Password() : "";
    if (params.password.empty())
        params.password = DsnValue(dsn, "PWD");
    if (params.password.empty())
        params.password = DsnValue(dsn, "PASSWORD");

    // The database and the settings that shape a value's text, as the
    // ODBC connection has them.
    void* statement = nullptr;
    bool read = false;
    std::string values[5];
    bool present[5] = {};
    if (SQL_SUCCEEDED(api->SQLAllocHandle(SQL_HANDLE_STMT, hdbc, &statement)) && statement) {
        static const char query[] = "SELECT DATABASE(), @@character_set_results, @@collation_connection, "
                                    "@@session.time_zone, @@session.sql_mode";
        if (SQL_SUCCEEDED(api->SQLExecDirect(statement, reinterpret_cast<unsigned char*>(const_cast<char*>(query)),
                                             SQL_NTS)) &&
            SQL_SUCCEEDED(api->SQLFetch(statement))) {
            read = true;
            char text[1024];
            for (unsigned short i = 0; i < 5; ++i) {
                SQLLEN indicator = 0;
                std::memset(text, 0, sizeof text);
                if (!SQL_SUCCEEDED(api->SQLGetData(statement, i + 1, SQL_C_CHAR, text, sizeof text - 1, &indicator)))
                    read = false;
                else if (indicator >= 0) {
                    present[i] = true;
                    values[i].assign(text, std::strlen(text));
                }
            }
        }
        api->SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
    if (!read)
        return unavailable("the server did not tell the ODBC connection's database and settings");
    if (!present[1] || values[1].empty() || Upper(values[1]) == "BINARY")
        return unavailable("the ODBC connection reads text unconverted");
    params.database = values[0];
    params.charset = values[1];
    params.collation = values[2];
    params.timeZone = values[3];
    params.sqlMode = values[4];
    if (!m_MariaDbRows)
        m_MariaDbRows = std::make_unique<MariaDbRows>();
    const std::string why = m_MariaDbRows->Connect(params);
    // The reason is the library's message, which never holds the password.
    if (!why.empty())
        m_MariaDbUnavailable = why;
    return why;
}

bool VQDataExporter::ExecuteOverMariaDb(std::shared_ptr<IVQDBTableInfo> table, const Vqe::U8CString& query)
{
    m_MariaDbRowsActive = false;
    const auto source = m_SourceVersion.dbmsType;
    if ((source != VQDB_DB_MySQL && source != VQDB_DB_MARIADB) || !m_Session || !m_OdbcManager ||
        m_Morvane->GetDDLOnly() || !m_OdbcManager->HoldsWholeResults())
        return false;
    if (m_Morvane->GetIniValueLogic("data", kNativeOption) == 1)
        return false;
    const Vqe::U8CString name = m_Morvane->GetObjectLogName(table);
    auto odbc = [&](const std::string& why) {
        CLogWrapper::WriteLogF("\nRows of %s are read through ODBC: %s.", name.c_str(), why.c_str());
        return false;
    };
    Vqe::U8CString custom;
    if (table)
        CVQDBOptionWrapper::GetParam(std::static_pointer_cast<IVQDBObjectInfo>(table), "SelectClause", custom);
    if (m_Morvane->GetSelectClause() != nullptr || !custom.IsEmpty())
        return odbc("the rows are read through a SELECT statement of the run's");
    Vqe::U8CString charCase;
    CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(m_Session.get(), "CHAR_DATA_CASE", charCase);
    if (charCase.CollateNoCase("LOWER") == 0 || charCase.CollateNoCase("UPPER") == 0)
        return odbc("CHAR_DATA_CASE changes the driver's text");
    const std::string q = Trimmed(query.str());
    // Connector/ODBC rewrites ODBC escape clauses before the server sees them.
    if (q.empty() || q.find('{') != std::string::npos)
        return odbc("the query holds ODBC escape clauses");
    const std::string unavailable = MariaDbConnect();
    if (!unavailable.empty())
        return odbc("no connection of the client library (" + unavailable + ")");

    // The columns as the ODBC road describes and binds them, without a row.
    m_QueryRewritten = false;
    m_OdbcManager->CloseStatement();
    m_OdbcManager->FreeStatementResources(0);
    m_OdbcManager->GeometryColumns().clear();
    m_DescribeOnly = true;
    const int described = Execute(table, query);
    m_DescribeOnly = false;
    auto odbcAfterDescribe = [&](const std::string& why) {
        m_OdbcManager->CloseStatement();
        m_OdbcManager->FreeStatementResources(0);
        return odbc(why);
    };
    if (described != 0)
        return odbcAfterDescribe("the query cannot be described on its own");
    std::vector<RSColumnDesc*> columns;
    for (std::size_t i = 0; i < m_OdbcManager->GetColumnCount(); ++i)
        columns.push_back(GetColumnDesc(static_cast<unsigned long>(i)));
    std::string why = MariaDbRows::Refusal(columns);
    if (why.empty() && m_QueryRewritten)
        why = "the query is rewritten for the driver";
    if (why.empty() && !m_OdbcManager->geometryColumns().empty())
        why = "the query reads spatial values in parts";
    if (!why.empty())
        return odbcAfterDescribe(why);
    // The query as it is, or around it the FLOAT columns read as doubles
    // (every other column by its name as the result describes it).
    std::string rows = q;
    bool doubles = false;
    for (const RSColumnDesc* c : columns)
        doubles = doubles || MariaDbRows::ReadAsDouble(*c);
    if (doubles) {
        std::string list;
        for (const RSColumnDesc* c : columns) {
            const std::string item = Backquoted(c->GetColName());
            list += (list.empty() ? "" : ", ") +
                    (MariaDbRows::ReadAsDouble(*c) ? "CAST(" + item + " AS DOUBLE) AS " + item : item);
        }
        // The query stands on lines of its own: a line comment at its end
        // must not swallow the closing parenthesis.
        rows = "SELECT " + list + " FROM (\n" + q + "\n) AS `morvane_rows`";
    }
    why = m_MariaDbRows->Start(rows, columns);
    if (!why.empty())
        return odbcAfterDescribe(why);
    m_MariaDbRowsActive = true;
    CLogWrapper::WriteLogF("\nRows of %s are read with the MariaDB client library.", name.c_str());
    return true;
}
