// Construction, the ODBC environment, connecting and disconnecting, the
// current catalogue and the data source's description.
#include "session/ODBCDatabaseSession.h"

#include "api/DatabaseApiFake.h"
#include "api/DatabaseApiODBC.h"
#include "identify/IdentifyDbmsType.h"
#include "lists/StepResult.h"
#include "queries/VQDBQueries.h"
#include "session/XsltResources.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/IdentifierRules.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"

#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <exception>
#include <mutex>
#include <stdexcept>

namespace {

// SQLite counts every allocation under one lock of the whole process (its
// memory statistics, on unless turned off), which each reading thread of a
// parallel export takes for every row the driver steps to: the threads
// spent a sixth of the export waiting for one another there. The statistics
// serve no one here and can be turned off only before SQLite's first
// connection starts it, which the driver makes: so before the first
// connection to a data source of SQLite's driver they are turned off, in
// the library the driver uses (the process's one copy of it, by its
// soname). Where that library is not found or SQLite runs already, nothing
// changes.
void QuietSqliteMemoryStatistics(const Vqe::U8CString& driverDescription)
{
    std::string lower = driverDescription.str();
    for (char& c : lower)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower.find("sqlite") == std::string::npos)
        return;
    static std::once_flag once;
    std::call_once(once, [] {
        void* library = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return;
        using Config = int (*)(int, ...);
        constexpr int kMemoryStatistics = 9;  // SQLITE_CONFIG_MEMSTATUS
        if (auto config = reinterpret_cast<Config>(dlsym(library, "sqlite3_config")))
            config(kMemoryStatistics, 0);
        // Kept loaded: unloaded, the setting would go with it.
    });
}

const CDatabaseApi::Handle kOfflineConnection = reinterpret_cast<CDatabaseApi::Handle>(~std::uintptr_t{0});

bool Succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// A value that the connection-string syntax would read as more than a
// value (separators, braces, the equals sign, blanks the driver would
// trim) goes in braces, with a closing brace doubled, so that it can never
// end early and add an attribute of its own.
Vqe::U8CString Attribute(const Vqe::U8CString& value)
{
    const std::string& text = value.str();
    const bool plain = text.find_first_of(";{}=") == std::string::npos &&
                       (text.empty() || (text.front() != ' ' && text.back() != ' ' && text.front() != '\t' &&
                                         text.back() != '\t'));
    if (plain)
        return value;
    std::string braced = "{";
    for (char c : text) {
        braced += c;
        if (c == '}')
            braced += '}';
    }
    braced += '}';
    return Vqe::U8CString(braced);
}

} // namespace

CODBCDatabaseSession::CODBCDatabaseSession(bool multiExport)
{
    Construct(multiExport);
}

CODBCDatabaseSession::CODBCDatabaseSession(DB_VERSION_INFO version, bool multiExport)
{
    m_builder = std::make_unique<CQueryBuilder>();
    m_builder->SetDbSession(this);
    set_DbmsVersion(&version);
    Initialize(multiExport);
}

void CODBCDatabaseSession::Construct(bool multiExport)
{
    m_builder = std::make_unique<CQueryBuilder>();
    m_builder->SetDbSession(this);
    Initialize(multiExport);
}

CODBCDatabaseSession::~CODBCDatabaseSession()
{
    Disconnect();
    m_transformers.clear();
    m_resources.reset();
    m_statementConnections.clear();
    m_cachedApi.reset();
    m_currentApi = nullptr;
    m_api.reset();
}

long CODBCDatabaseSession::Initialize(bool multiExport)
{
    m_connectionHandle = nullptr;
    m_hFreeDbc = nullptr;
    m_hEnv = nullptr;
    m_api = std::make_shared<CDatabaseApiODBC>();
    m_currentApi = nullptr;
    m_multiExport = multiExport;
    m_resources = std::make_unique<XsltResourceManager>();
    m_inputStream = nullptr;
    m_outputStream = nullptr;
    m_transformers.clear();
    try {
        for (unsigned number : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 16u, 17u, 19u, 13u, 12u, 14u, 18u, 15u})
            CODBCXsltResource::define(*m_resources, number);
    } catch (const std::exception& e) {
        CLogWrapper::WriteTraceF("VQDBOdbc: xslt resources registration failed [%s]", e.what());
        return -1;
    }
    return 0;
}

long CODBCDatabaseSession::InitializeEnv()
{
    SQLHANDLE env = nullptr;
    if (m_api->SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env) != SQL_SUCCESS)
        return -1;
    m_hEnv = env;
    if (m_api->SQLSetEnvAttr(m_hEnv, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0) !=
        SQL_SUCCESS)
        return -1;
    return 0;
}

long CODBCDatabaseSession::UnInitializeEnv()
{
    m_api->SetDbVersion(m_dbmsVersion);
    const SQLRETURN rc = m_api->SQLFreeHandle(SQL_HANDLE_ENV, m_hEnv);
    m_hEnv = nullptr;
    return rc == SQL_SUCCESS ? 0 : -1;
}

std::shared_ptr<CDatabaseApi> CODBCDatabaseSession::ApiFactory(const Vqe::U8CString& dataSource)
{
    if (dataSource.str() == "FIXED")
        return std::make_shared<CDatabaseApiFake>();
    return std::make_shared<CDatabaseApiODBC>();
}

void CODBCDatabaseSession::SetDatabaseApi(std::shared_ptr<CDatabaseApi> api)
{
    m_api = std::move(api);
    m_currentApi = m_api.get();
    if (m_api)
        m_api->SetDbVersion(m_dbmsVersion);
}

void CODBCDatabaseSession::SetApiFactory(std::function<std::shared_ptr<CDatabaseApi>(const Vqe::U8CString&)> factory)
{
    m_apiFactory = std::move(factory);
}

// ---- connecting ------------------------------------------------------------

int CODBCDatabaseSession::Connect()
{
    int rc = -1;
    try {
        rc = ConnectSteps();
    } catch (int code) {
        rc = code < 0 ? code : -1;
    } catch (const Vqe::MorvaneError& error) {
        rc = VQDBLists::Failed(error);
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        rc = -1;
    }
    if (rc < 0)
        Disconnect();
    return rc;
}

int CODBCDatabaseSession::ConnectSteps()
{
    m_connectionHandle = nullptr;
    m_hFreeDbc = nullptr;
    m_dsn = m_databaseName;
    m_completedConnectionString.Empty();

    if (!m_hEnv) {
        const long rc = InitializeEnv();
        if (rc < 0)
            return static_cast<int>(rc);
    }
    m_connectionHandle = AllocateConnect(m_dsn, m_catalogName, m_userName, m_password, m_completedConnectionString);
    if (!m_connectionHandle)
        return -1;

    const int info = LoadGeneralInfo();
    if (info < 0)
        return info;

    const auto type = m_dbmsVersion.dbmsType;
    if ((type == VQDB_DB_DB2 && m_dbmsVersion.dbmsSubType == 0) || type == VQDB_DB_HIRDB ||
        type == VQDB_DB_SAP_HANA) {
        const SQLRETURN rc = m_api->SQLSetConnectAttr(m_connectionHandle, SQL_ATTR_AUTOCOMMIT,
                                                      reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER);
        if (!Succeeded(rc)) {
            OnSQLError("Connecting error.", nullptr, m_connectionHandle);
            return -1;
        }
    }

    const bool real = m_connectionHandle != nullptr && m_connectionHandle != kOfflineConnection;
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(this, "IsConnected", Vqe::U8CString(real ? "1" : "0"));
    return 0;
}

Vqe::U8CString CODBCDatabaseSession::ComposeConnectionString(const Vqe::U8CString& dataSource,
                                                             const Vqe::U8CString& user,
                                                             const Vqe::U8CString& password, long guessedType,
                                                             bool multiExport)
{
    Vqe::U8CString text(dataSource.Find(".dsn") >= 0 ? "FILEDSN=" : "DSN=");
    if (!dataSource.IsEmpty())
        text += Attribute(dataSource);
    if (!user.IsEmpty()) {
        text += ";UID=";
        text += Attribute(user);
        text += ";PWD=";
        if (!password.IsEmpty())
            text += Attribute(password);
    }
    if (guessedType == VQDB_DB_ORA && !multiExport)
        text += ";FBS=52428800";
    return text;
}

void* CODBCDatabaseSession::AllocateConnect(const Vqe::U8CString& dataSource, const Vqe::U8CString& catalog,
                                            const Vqe::U8CString& user, const Vqe::U8CString& password,
                                            Vqe::U8CString& completed)
{
    Vqe::U8CString catalogCopy(catalog);

    m_api = m_apiFactory ? m_apiFactory(dataSource) : ApiFactory(dataSource);
    m_currentApi = m_api.get();
    m_api->SetDbVersion(m_dbmsVersion);

    SQLHDBC handle = nullptr;
    if (m_api->SQLAllocConnect(m_hEnv, &handle) < 0) {
        OnSQLError("Can't create connection.", nullptr, nullptr);
        m_api->SQLFreeConnect(nullptr);
        return nullptr;
    }

    const bool fileDsn = dataSource.Find(".dsn") >= 0;
    long guess = kVQDBUnknownDatabaseType;
    if (!fileDsn) {
        const Vqe::U8CString description = GetDSNDescription();
        guess = IdentifyDbmsType(description, description);
        QuietSqliteMemoryStatistics(description);
    }
    const Vqe::U8CString connectionString =
        ComposeConnectionString(dataSource, user, password, fileDsn ? kVQDBUnknownDatabaseType : guess, m_multiExport);

    // These drivers are always connected with SQLConnect, and their
    // catalogue is chosen later with USE.
    const bool connectOnly = guess == VQDB_DB_MySQL || guess == VQDB_DB_INGRES;
    if (connectOnly)
        catalogCopy.Empty();

    bool connected = false;
    bool byConnectionString = false;
    if (!connectOnly) {
        if (!catalogCopy.IsEmpty()) {
            const SQLRETURN rc = m_api->SQLSetConnectAttrW(handle, SQL_ATTR_CURRENT_CATALOG, catalogCopy);
            if (!Succeeded(rc)) {
                OnSQLError("Connecting error.", nullptr, handle);
                m_api->SQLFreeConnect(handle);
                return nullptr;
            }
        }
        connected = Succeeded(m_api->SQLDriverConnectW(handle, nullptr, connectionString, completed,
                                                       SQL_DRIVER_NOPROMPT));
        byConnectionString = connected;
    }
    if (!connected) {
        if (!Succeeded(m_api->SQLConnectW(handle, dataSource, user, password))) {
            OnSQLError("Connecting error.", nullptr, handle);
            m_api->SQLFreeConnect(handle);
            return nullptr;
        }
    }
    if (auto* odbc = dynamic_cast<CDatabaseApiODBC*>(m_api.get())) {
        Vqe::U8CString dbms;
        if (Succeeded(m_api->SQLGetInfoW(handle, SQL_DBMS_NAME, dbms)) && dbms.CollateNoCase("SQLite") == 0) {
            // SQLite's driver reads no character beyond the BMP from a wide text.
            odbc->SetNarrowBeyondBmp(true);
            // Without StepAPI it runs each SELECT through sqlite3_get_table,
            // holding the whole result before the first row; with it the
            // rows come one at a time. Given last, StepAPI=1 holds whatever
            // the data source says; where the driver refuses it, the data
            // source connects as it is.
            if (byConnectionString) {
                Vqe::U8CString stepping(connectionString);
                stepping += ";StepAPI=1";
                m_api->SQLDisconnect(handle);
                if (!Succeeded(m_api->SQLDriverConnectW(handle, nullptr, stepping, completed, SQL_DRIVER_NOPROMPT)) &&
                    !Succeeded(m_api->SQLDriverConnectW(handle, nullptr, connectionString, completed,
                                                        SQL_DRIVER_NOPROMPT))) {
                    OnSQLError("Connecting error.", nullptr, handle);
                    m_api->SQLFreeConnect(handle);
                    return nullptr;
                }
            }
        }
    }
    return handle;
}

int CODBCDatabaseSession::Disconnect()
{
    int result = 0;
    auto step = [&](const char* announce, const char* error, auto call) {
        CLogWrapper::WriteTrace(announce);
        try {
            call();
            CLogWrapper::WriteTrace("OK");
        } catch (...) {
            CLogWrapper::WriteTraceF("Failed: %s", Vqe::CurrentExceptionText().c_str());
            CLogWrapper::WriteTrace(error);
            result = -1;
        }
    };
    // A connection is disconnected, then freed; the trace names its handle.
    auto closeConnection = [&](void* handle, const std::string& name) {
        step(("\nGet SQLDisconnect(" + name + ") begin...").c_str(), ("\nSQLDisconnect(" + name + ") error").c_str(),
             [&] { m_api->SQLDisconnect(handle); });
        step(("\nGet SQLFreeConnect(" + name + ") begin...").c_str(), ("\nSQLFreeConnect(" + name + ") error").c_str(),
             [&] { m_api->SQLFreeConnect(handle); });
    };
    if (m_connectionHandle)
        closeConnection(m_connectionHandle, "m_hdbc");
    if (m_hFreeDbc) {
        closeConnection(m_hFreeDbc, "m_hFreeDbc");
        m_hFreeDbc = nullptr;
    }
    if (m_hEnv)
        step("\nGet UnInitializeEnv() begin...", "\nUnInitializeEnv() error", [&] { UnInitializeEnv(); });
    m_connectionHandle = nullptr;
    return result;
}

void CODBCDatabaseSession::ResetConnectionInfo()
{
    m_dsnDescription.Empty();
    m_completedConnectionString.Empty();
    m_initialCatalog.Empty();
    CDatabaseSession::ResetConnectionInfo();
}

Vqe::U8CString CODBCDatabaseSession::GetDSNDescription()
{
    if (m_dsnDescription.IsEmpty()) {
        for (;;) {
            Vqe::U8CString name;
            Vqe::U8CString description;
            const SQLRETURN rc = m_api->SQLDataSourcesW(m_hEnv, SQL_FETCH_NEXT, name, description);
            if (rc != SQL_SUCCESS) {
                if (rc != SQL_NO_DATA)
                    CLogWrapper::WriteTrace("\n\tSQLDataSources Not returned by driver.");
                break;
            }
            if (name.CollateNoCase(m_dsn.c_str()) == 0) {
                m_dsnDescription = description;
                break;
            }
        }
    }
    return m_dsnDescription;
}

// ---- the current catalogue -------------------------------------------------

Vqe::U8CString CODBCDatabaseSession::QuotedCatalogName(const Vqe::U8CString& name) const
{
    // A catalogue name from the caller is an identifier, never SQL: enclosed
    // in the DBMS's own characters, the closing one doubled inside.
    const char open = GetDBMSEncloseOpenAsChar(m_dbmsVersion);
    const char close = GetDBMSEncloseCloseAsChar(m_dbmsVersion);
    std::string quoted(1, open);
    for (char c : name.str()) {
        quoted += c;
        if (c == close)
            quoted += close;
    }
    quoted += close;
    return Vqe::U8CString(quoted);
}

int CODBCDatabaseSession::SetCurCatalog(const char* name)
{
    return VQDBLists::AsResult([&] {
        const Vqe::U8CString catalog = (name && *name) ? Vqe::U8CString(name) : m_initialCatalog;
        const auto type = m_dbmsVersion.dbmsType;
        if (type == VQDB_DB_MSSQL) {
            set_CatalogName(catalog.c_str());
            return 0;
        }
        if ((type == VQDB_DB_SYBASE && m_dbmsVersion.dbmsSubType == 1) || type == VQDB_DB_MySQL) {
            // A connection made with no default database has none to go
            // back to: the names read on it are qualified by their database.
            if (catalog.IsEmpty())
                return 0;
            Vqe::U8CString sql;
            sql.Format("USE %s", QuotedCatalogName(catalog).c_str());
            return ExecuteDirect(sql.c_str());
        }
        return 0;
    });
}

// ---- version record ----------------------------------------------------------

int CODBCDatabaseSession::set_DbmsVersion(DB_VERSION_INFO* version)
{
    if (!version)
        return -1;
    SetDbmsVersion(*version);
    set_DefaultSchema();
    return 0;
}

int CODBCDatabaseSession::get_DbmsVersion(DB_VERSION_INFO* version)
{
    if (!version)
        return -1;
    *version = m_dbmsVersion;
    return 0;
}

int CODBCDatabaseSession::SetPrecacheObjects(bool precache)
{
    m_builder->SetPrecacheMode(precache);
    return 0;
}

std::shared_ptr<CODBCDatabaseSession> CODBCDatabaseSession::NonOwningSelf()
{
    return VQDB::NonOwning(this);
}
