#include "tables/ConnExportData.h"

#include "encoding/Utf8CharacterLocale.h"
#include "interfaces/IMemoryAgent.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"

#include <sql.h>
#include <sqlext.h>
#include <utf8.h>

#include <cctype>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

namespace {


std::u16string Wide(const std::string& text)
{
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    std::u16string wide;
    utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(wide));
    return wide;
}

std::string Narrow(const SQLWCHAR* text, std::size_t length)
{
    std::u16string wide(reinterpret_cast<const char16_t*>(text), length);
    std::string out;
    try {
        utf8::utf16to8(wide.begin(), wide.end(), std::back_inserter(out));
    } catch (const std::exception&) {
        // A lone surrogate from the driver: keep what came before it.
    }
    return out;
}

bool HoldsBeyondBmp(const std::string& text)
{
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xF8) == 0xF0)
            return true;
    return false;
}

// SQLite's driver takes the two UTF-16 halves of a character beyond the BMP
// apart when it reads a wide statement (a table or column named with an
// emoji is then unknown to it) and writes such a name into a wide result
// byte by byte; its narrow entry points take and give UTF-8, which is what
// SQLite holds.
bool IsSqliteConnection(SQLHDBC dbc)
{
    SQLCHAR name[64] = {0};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(::SQLGetInfo(dbc, SQL_DBMS_NAME, name, sizeof name, &length)))
        return false;
    std::string dbms(reinterpret_cast<const char*>(name));
    for (char& c : dbms)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return dbms.find("sqlite") != std::string::npos;
}

// The session's source is SQLite, by the name its driver gives.
bool SessionIsSqlite(IVQDBDatabaseSession& session)
{
    char name[32] = {};
    std::size_t length = 0;
    if (session.get_DbmsName(name, sizeof name, &length) < 0)
        return false;
    name[sizeof name - 1] = '\0';
    std::string dbms(name);
    for (char& c : dbms)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return dbms == "sqlite";
}

std::size_t WideLength(const SQLWCHAR* text, std::size_t limit)
{
    std::size_t n = 0;
    while (n < limit && text[n] != 0)
        ++n;
    return n;
}

} // namespace

CConnExportData::CConnExportData(std::shared_ptr<IVQDBDatabaseSession> session)
    : m_env(session ? session->GetEnv() : nullptr), m_session(std::move(session))
{
}

CConnExportData::~CConnExportData()
{
    try {
        if (DropStatement() == 0 && m_dbc) {
            ::SQLDisconnect(m_dbc);
            ::SQLFreeConnect(m_dbc);
            m_dbc = nullptr;
        }
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
    }
    m_session.reset();
}

std::string CConnExportData::AttributeValue(const std::string& value)
{
    const bool outerBlank =
        !value.empty() && (value.front() == ' ' || value.front() == '\t' || value.back() == ' ' || value.back() == '\t');
    if (!outerBlank && value.find_first_of(";{}") == std::string::npos)
        return value;
    std::string braced = "{";
    for (char c : value) {
        braced += c;
        if (c == '}')
            braced += '}';
    }
    return braced + "}";
}

std::string CConnExportData::BuildConnectionString(const char* dsn, const char* user, const char* password,
                                                   int dbmsType)
{
    const std::string source = dsn ? dsn : "";
    std::string text = source.find(".dsn") != std::string::npos ? "FILEDSN=" : "DSN=";
    text += AttributeValue(source);
    if (user && *user) {
        text += ";UID=" + AttributeValue(user);
        text += ";PWD=";
        if (password && *password)
            text += AttributeValue(password);
    }
    switch (dbmsType) {
    case VQDB_DB_ORA:
        text += ";FBS=52428800;APA=F;DBA=R;MLD=65536";
        break;
    // The MySQL family's connection takes the options of the session's
    // own connection, none: the flag 4 of the old option word is the
    // driver's debug trace, which made every fetch many times slower.
    case VQDB_DB_INGRES:
        text += ";option=3145735";
        break;
    case VQDB_DB_INFORMIX:
        text += ";DELIMIDENT=Y";
        break;
    default:
        break;
    }
    return text;
}

short CConnExportData::Connect()
{
    if (m_dbc)
        return 0;
    SQLHDBC dbc = nullptr;
    SQLRETURN rc = SQL_ERROR;
    if (m_env) {
        // Its text reaches a driver without wide entry points as UTF-8.
        const Vqe::ScopedUtf8CharacterLocale utf8;
        rc = ::SQLAllocHandle(SQL_HANDLE_DBC, m_env, &dbc);
    }
    if (rc >= 0) {
        m_dbc = dbc;
        DB_VERSION_INFO version;
        m_session->get_DbmsVersion(&version);
        // The completed string carries the password: it goes to the driver
        // and nowhere else, and its buffers are wiped afterwards.
        std::string text = BuildConnectionString(m_session->get_DSN(), m_session->get_UserName(),
                                                 m_session->get_Password(), static_cast<int>(version.dbmsType));
        // Without StepAPI the SQLite driver runs a SELECT through
        // sqlite3_get_table, holding its whole result before the first row
        // (a table of millions of rows in memory at once); with it the rows
        // come one at a time. Given last, it holds whatever the data source
        // says.
        if (SessionIsSqlite(*m_session))
            text += ";StepAPI=1";
        std::u16string wide = Wide(text);
        std::vector<SQLWCHAR> out(2048, 0);
        SQLSMALLINT outLength = 0;
        // psqlODBC reads and sets the process's locale while it connects
        // (setlocale is not thread-safe: two download threads connecting
        // at once freed each other's locale name), so the parallel
        // export's threads connect one at a time; the reads run side by
        // side afterwards.
        static std::mutex connecting;
        const std::lock_guard<std::mutex> one(connecting);
        rc = ::SQLDriverConnectW(m_dbc, nullptr, reinterpret_cast<SQLWCHAR*>(wide.data()), SQL_NTS, out.data(), 2046,
                                 &outLength, SQL_DRIVER_NOPROMPT);
        std::fill(text.begin(), text.end(), '\0');
        std::fill(wide.begin(), wide.end(), u'\0');
        std::fill(out.begin(), out.end(), SQLWCHAR(0));
        if (SQL_SUCCEEDED(rc))
            m_sqlite = IsSqliteConnection(m_dbc);
        if (rc == SQL_SUCCESS)
            return 0;
        SetDiagMessage(SQL_HANDLE_DBC, -1, nullptr);
        if (rc == SQL_SUCCESS_WITH_INFO)
            return 0;
    }
    CLogWrapper::WriteTraceF("ret err connect()[%d] \n", static_cast<int>(rc));
    SetErrorMessage(SQL_HANDLE_DBC);
    if (m_dbc) {
        ::SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        m_dbc = nullptr;
    }
    return rc < 0 ? rc : -1;
}

short CConnExportData::Disconnect()
{
    const short rc = CloseStatement();
    if (rc != 0)
        return rc;
    if (m_dbc) {
        ::SQLDisconnect(m_dbc);
        ::SQLFreeConnect(m_dbc);
        m_dbc = nullptr;
    }
    return 0;
}

short CConnExportData::DropStatement()
{
    if (!m_stmt)
        return 0;
    ::SQLFreeStmt(m_stmt, SQL_CLOSE);
    ::SQLFreeStmt(m_stmt, SQL_UNBIND);
    ::SQLFreeStmt(m_stmt, SQL_RESET_PARAMS);
    const SQLRETURN rc = ::SQLFreeStmt(m_stmt, SQL_DROP);
    m_stmt = nullptr;
    return rc;
}

short CConnExportData::CloseStatement()
{
    try {
        const short rc = DropStatement();
        if (rc != 0)
            SetErrorMessage(SQL_HANDLE_STMT);
        return rc;
    } catch (...) {
        CLogWrapper::WriteTraceF("CloseStatement: %s", Vqe::CurrentExceptionText().c_str());
        SetErrorMessage(SQL_HANDLE_STMT);
        return -1;
    }
}

short CConnExportData::SQLExecDirect(const Vqe::U8CString& query)
{
    try {
        if (!m_dbc)
            return SQL_INVALID_HANDLE;
        SQLHSTMT stmt = nullptr;
        SQLRETURN rc = ::SQLAllocStmt(m_dbc, &stmt);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            return rc;
        m_stmt = stmt;
        if (m_sqlite && HoldsBeyondBmp(query.str())) {
            std::string text;
            utf8::replace_invalid(query.str().begin(), query.str().end(), std::back_inserter(text));
            rc = ::SQLExecDirect(m_stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
        } else {
            std::u16string wide = Wide(query.str());
            rc = ::SQLExecDirectW(m_stmt, reinterpret_cast<SQLWCHAR*>(wide.data()), SQL_NTS);
        }
        if (rc == SQL_SUCCESS)
            return 0;
        if (rc == SQL_SUCCESS_WITH_INFO) {
            // The statement ran; what the driver had to add goes to the
            // trace, and the rows are there to fetch.
            SetDiagMessage(SQL_HANDLE_STMT, -1, nullptr);
            return 0;
        }
        SetErrorMessage(SQL_HANDLE_STMT);
        DropStatement();
        return rc;
    } catch (...) {
        CLogWrapper::WriteTraceF("SQLExecDirect: %s", Vqe::CurrentExceptionText().c_str());
        return -1;
    }
}

short CConnExportData::SQLGetNumberColumnsFromExec(short* count)
{
    try {
        SQLSMALLINT n = 0;
        const SQLRETURN rc = ::SQLNumResultCols(m_stmt, &n);
        if (count)
            *count = n;
        if (rc != SQL_SUCCESS) {
            SetErrorMessage(SQL_HANDLE_STMT);
            DropStatement();
        }
        return rc;
    } catch (...) {
        CLogWrapper::WriteTraceF("SQLGetNumberColumnsFromExec: %s", Vqe::CurrentExceptionText().c_str());
        return -1;
    }
}

short CConnExportData::SQLColAttribute(unsigned short column, unsigned short field, Vqe::U8CString& text,
                                       long* number)
{
    try {
        SQLSMALLINT length = 0;
        SQLLEN value = 0;
        SQLRETURN rc = SQL_ERROR;
        if (m_sqlite) {
            // SQLite's driver gives a name beyond the BMP in its wide form
            // byte by byte; its narrow form is the UTF-8 name.
            std::vector<char> bytes(16384, 0);
            rc = ::SQLColAttribute(m_stmt, column, field, bytes.data(), 16383, &length, &value);
            text = Vqe::U8CString(std::string(bytes.data(), std::strlen(bytes.data())));
        } else {
            std::vector<SQLWCHAR> buffer(16386 / sizeof(SQLWCHAR), 0);
            rc = ::SQLColAttributeW(m_stmt, column, field, buffer.data(), 8193, &length, &value);
            text = Narrow(buffer.data(), WideLength(buffer.data(), buffer.size()));
        }
        if (number)
            *number = static_cast<long>(value);
        return rc;
    } catch (...) {
        CLogWrapper::WriteTraceF("SQLColAttribute: %s", Vqe::CurrentExceptionText().c_str());
        return -1;
    }
}

short CConnExportData::SQLFetch()
{
    try {
        const SQLRETURN rc = ::SQLFetchScroll(m_stmt, SQL_FETCH_NEXT, 1);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO && rc != SQL_NO_DATA)
            SetErrorMessage(SQL_HANDLE_STMT);
        return rc;
    } catch (...) {
        CLogWrapper::WriteTraceF("SQLFetch: %s", Vqe::CurrentExceptionText().c_str());
        SetErrorMessage(SQL_HANDLE_STMT);
        return -1;
    }
}

short CConnExportData::SQLBindParameter(int column, short bindType, void* buffer, const long& bufferLength,
                                        long& indicator)
{
    try {
        static_assert(sizeof(SQLLEN) == sizeof(long), "the indicator is bound in place");
        const SQLRETURN rc = ::SQLBindCol(m_stmt, static_cast<SQLUSMALLINT>(column), bindType, buffer, bufferLength,
                                          reinterpret_cast<SQLLEN*>(&indicator));
        if (rc == SQL_ERROR)
            SetErrorMessage(SQL_HANDLE_STMT);
        return rc;
    } catch (...) {
        CLogWrapper::WriteTraceF("SQLBindParameter: %s", Vqe::CurrentExceptionText().c_str());
        SetErrorMessage(SQL_HANDLE_STMT);
        return -1;
    }
}

short CConnExportData::ReadData(int column, short type, void* buffer, long length, long& indicator)
{
    if (buffer && length > 0)
        std::memset(buffer, 0, static_cast<std::size_t>(length));
    SQLLEN ind = 0;
    const SQLRETURN rc = ::SQLGetData(m_stmt, static_cast<SQLUSMALLINT>(column), type, buffer, length, &ind);
    indicator = static_cast<long>(ind);
    if (rc == SQL_ERROR)
        SetErrorMessage(SQL_HANDLE_STMT);
    return rc;
}

short CConnExportData::ReadAvailable(int column, short type, long& indicator)
{
    try {
        char probe[2] = {0, 0};
        SQLLEN ind = 0;
        const SQLRETURN rc = ::SQLGetData(m_stmt, static_cast<SQLUSMALLINT>(column), type, probe, 0, &ind);
        indicator = static_cast<long>(ind);
        if (rc == SQL_ERROR) {
            SetErrorMessage(SQL_HANDLE_STMT);
            return -1;
        }
        return rc;
    } catch (...) {
        CLogWrapper::WriteTraceF("_SQLGetAvailableData: %s", Vqe::CurrentExceptionText().c_str());
        SetErrorMessage(SQL_HANDLE_STMT);
        return -1;
    }
}

short CConnExportData::SQLGetData(IMemoryAgent* agent)
{
    if (!agent)
        return -1;
    try {
        IMemoryAgent::DataReader reader = [this](int c, short t, void* b, long l, long& i) {
            return ReadData(c, t, b, l, i);
        };
        IMemoryAgent::LengthProbe probe = [this](int c, short t, long& i) { return ReadAvailable(c, t, i); };
        const short rc = agent->ExecFillMemory(reader, probe);
        if (rc == -1)
            CLogWrapper::WriteTrace("<< ExecFillMemory ERROR >>\n");
        return rc;
    } catch (const std::exception& e) {
        CLogWrapper::WriteTrace(std::string("SQLGetData exception e=") + e.what() + "\n");
        SetErrorMessage(SQL_HANDLE_STMT);
        return -1;
    } catch (...) {
        CLogWrapper::WriteTraceF("SQLGetData: %s", Vqe::CurrentExceptionText().c_str());
        SetErrorMessage(SQL_HANDLE_STMT);
        return -1;
    }
}

const char* CConnExportData::GetLastErrorMessage() { return m_lastErrorMessage.c_str(); }

void CConnExportData::SetErrorMessage(short kind)
{
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLCHAR message[512] = {0};
    SQLSMALLINT length = 0;
    if (kind == SQL_HANDLE_ENV || kind == SQL_HANDLE_DBC || kind == SQL_HANDLE_STMT) {
        SQLHENV env = m_env;
        SQLHDBC dbc = kind != SQL_HANDLE_ENV ? m_dbc : nullptr;
        SQLHSTMT stmt = kind == SQL_HANDLE_STMT ? m_stmt : nullptr;
        if (env || dbc || stmt)
            ::SQLError(env, dbc, stmt, state, &native, message, 511, &length);
    }
    m_lastErrorMessage = Vqe::U8CString(" ODBC error[") + reinterpret_cast<const char*>(message) + "]";
}

void CConnExportData::SetDiagMessage(short kind, int column, const char* context)
{
    void* handle = kind == SQL_HANDLE_ENV ? m_env : kind == SQL_HANDLE_DBC ? m_dbc : m_stmt;
    std::string text = " DiagMessage[";
    for (SQLSMALLINT record = 1; handle && record > 0; ++record) {
        SQLWCHAR state[6] = {0};
        SQLINTEGER native = 0;
        std::vector<SQLWCHAR> message(512, 0);
        SQLSMALLINT length = 0;
        SQLRETURN rc = ::SQLGetDiagRecW(kind, handle, record, state, &native, message.data(), 512, &length);
        if ((rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) && length >= 512) {
            message.assign(static_cast<std::size_t>(length) + 1, 0);
            rc = ::SQLGetDiagRecW(kind, handle, record, state, &native, message.data(), length + 1, &length);
        }
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            break;
        const std::string sqlState = Narrow(state, WideLength(state, 5));
        if (!sqlState.empty()) {
            text += "\n(";
            if (column >= 0)
                text += "colPosition: " + std::to_string(column) + " ";
            text += "SQLSTATE: " + sqlState;
            if (native != 0)
                text += " NativeError: " + std::to_string(native);
            text += ") ";
        }
        text += Narrow(message.data(), WideLength(message.data(), message.size()));
        if (record == 32767)
            break;
    }
    text += "\n]";
    if (context && *context) {
        CLogWrapper::WriteTraceF("\nWARNING: %s\n%s\n", context, text.c_str());
        CLogWrapper::WriteLogF("\nWARNING: %s\n", context);
    } else {
        CLogWrapper::WriteTraceF("\nWARNING: %s\n", text.c_str());
    }
    m_diagMessage = text;
}
