/*
 * Hands the session's stored texts out through the callers' buffers, and keeps or passes on what
 * others attach to it: log, profiler, last error and report model. The default schema is worked
 * out from the DBMS type and the user name, so both must be set before set_DefaultSchema is
 * called. ResetConnectionInfo clears these facts but not the caches. Data types are read into a
 * new list on each request, wrapped so that callers see them as plain objects.
 */
#include "session/DatabaseSession.h"

#include "database/NormalizeIdentifier.h"
#include "lists/DataTypeInfoList.h"
#include "objects/StrValue.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"

namespace {

// The text getters below that go through here share one contract: size 0 only reports the full
// length, a shorter buffer gets a cut, terminated text, and a null length is refused with -1.
int Hand(const Vqe::U8CString& text, char* buffer, std::size_t size, std::size_t* length)
{
    return VQDBGetStrValue(text.c_str(), buffer, size, length);
}

// The session's data types as a list of objects: the data-type list makes
// a new object for every entry as it is read.
class CDataTypeObjectList : public IVQDBList<std::shared_ptr<IVQDBObject> > {
public:
    // Shares the wrapped list rather than copying it, so count, cursor and additions are those of
    // the one list underneath.
    explicit CDataTypeObjectList(std::shared_ptr<CDataTypeInfoList> types) : m_types(std::move(types)) {}

    int get_Count(unsigned long& count, unsigned long& cached) override { return m_types->get_Count(count, cached); }
    int get_Length(long* length) override { return m_types->get_Length(length); }
    int get_Next(std::shared_ptr<IVQDBObject>& item) override
    {
        // A reference to a pointer to the derived interface cannot bind to item, so the entry is
        // read into a local and then widened. When the list sets no entry, item becomes null, and
        // the code is passed on unchanged.
        std::shared_ptr<IVQDBDataTypeInfo> type;
        const int rc = m_types->get_Next(type);
        item = type;
        return rc;
    }
    int Add(std::shared_ptr<IVQDBObject> object) override { return m_types->Add(std::move(object)); }
    int Clear() override { return m_types->Clear(); }
    int Reset() override { return m_types->Reset(); }

private:
    std::shared_ptr<CDataTypeInfoList> m_types;
};

} // namespace

int CDatabaseSession::get_DataSourceName(char* b, std::size_t s, std::size_t* l) { return Hand(m_dataSourceName, b, s, l); }
int CDatabaseSession::get_DataDriverName(char* b, std::size_t s, std::size_t* l) { return Hand(m_dataDriverName, b, s, l); }
int CDatabaseSession::get_DriverVersion(char* b, std::size_t s, std::size_t* l) { return Hand(m_driverVersion, b, s, l); }
int CDatabaseSession::get_OdbcVersion(char* b, std::size_t s, std::size_t* l) { return Hand(m_odbcVersion, b, s, l); }
int CDatabaseSession::get_DatabaseName(char* b, std::size_t s, std::size_t* l) { return Hand(m_databaseName, b, s, l); }
int CDatabaseSession::get_CatalogName(char* b, std::size_t s, std::size_t* l) { return Hand(m_catalogName, b, s, l); }
int CDatabaseSession::get_DbmsName(char* b, std::size_t s, std::size_t* l) { return Hand(m_dbmsName, b, s, l); }
int CDatabaseSession::get_DbmsVersionString(char* b, std::size_t s, std::size_t* l) { return Hand(m_dbmsVersionString, b, s, l); }
int CDatabaseSession::get_IdentifierQuoteChar(char* b, std::size_t s, std::size_t* l) { return Hand(m_identifierQuoteChar, b, s, l); }
int CDatabaseSession::get_DbmsTableTerm(char* b, std::size_t s, std::size_t* l) { return Hand(m_dbmsTableTerm, b, s, l); }

int CDatabaseSession::get_DefaultSchema(char* buffer, std::size_t size, std::size_t* length)
{
    // Reads through the virtual overload without arguments, so a derived session that overrides it
    // changes this form as well.
    return VQDBGetStrValue(get_DefaultSchema(), buffer, size, length);
}

void CDatabaseSession::GetDatabaseName(char* buffer, std::size_t size, std::size_t* length)
{
    get_DatabaseName(buffer, size, length);
}

void CDatabaseSession::GetDbmsName(char* buffer, std::size_t size, std::size_t* length)
{
    get_DbmsName(buffer, size, length);
}

int CDatabaseSession::set_Log(std::shared_ptr<ILog> log)
{
    // The log goes to the wrapper class and the session keeps no pointer of its own; the profiler
    // below is treated alike.
    CLogWrapper::Init(std::move(log));
    return 0;
}

int CDatabaseSession::set_Profiler(std::shared_ptr<IProfiler> profiler)
{
    CProfilerWrapper::Init(std::move(profiler));
    return 0;
}

int CDatabaseSession::get_LastError(std::shared_ptr<IVQDBErrorInfo>& error)
{
    error = m_lastError;
    return 0;
}

int CDatabaseSession::set_LastError(std::shared_ptr<IVQDBErrorInfo> error)
{
    m_lastError = std::move(error);
    return 0;
}

int CDatabaseSession::getDataModelForAnOutside(std::weak_ptr<IDataModelForAnOutside>& model)
{
    // A weak pointer is handed out: the caller must lock it and be ready for the model to be gone.
    model = m_dataModel;
    return 0;
}

int CDatabaseSession::set_DataModelForAnOutside(std::weak_ptr<IDataModelForAnOutside> model)
{
    m_dataModel = std::move(model);
    return 0;
}

void CDatabaseSession::SetDbmsVersion(DB_VERSION_INFO version)
{
    // Stored before the layer is asked for, so the version is kept even when there is no
    // call-level layer yet.
    m_dbmsVersion = version;
    if (CDatabaseApi* api = GetDatabaseApi())
        api->SetDbVersion(version);
}

int CDatabaseSession::set_DefaultSchema()
{
    // Cleared first, so that an empty user name leaves no schema from an earlier connection.
    m_defaultSchema = Vqe::U8CString();
    if (m_userName.IsEmpty())
        return 0;
    const auto type = m_dbmsVersion.dbmsType;
    // The administrator's login, in any letter case, maps to "dbo" on these two; another user
    // there, such as "bob", gets an empty schema.
    if ((type == VQDB_DB_MSSQL || type == VQDB_DB_SYBASE) && m_userName.CollateNoCase("sa") == 0)
        m_defaultSchema = Vqe::U8CString("dbo");
    else if (type == VQDB_DB_DB2 || type == VQDB_DB_ORA || type == VQDB_DB_INFORMIX || type == VQDB_DB_HIRDB ||
             type == VQDB_DB_SAP_HANA)
        m_defaultSchema = m_userName;
    // Brings the name to the form this database gives identifiers: user "scott" on an Oracle
    // session becomes "SCOTT".
    m_defaultSchema = NormalizeIdentifier(m_defaultSchema.c_str(), cast<IVQDBDatabaseInfo2>(), {});
    return 0;
}

void CDatabaseSession::ResetConnectionInfo()
{
    // The default schema goes along with the user name it was derived from. Object cache, name
    // maps, model link and the blank-trimming flag are left as they are.
    for (Vqe::U8CString* text :
         {&m_serverName, &m_databaseName, &m_catalogName, &m_userName, &m_password, &m_dbmsTableTerm,
          &m_defaultSchema, &m_dsn, &m_dbmsName, &m_dbmsVersionString, &m_identifierQuoteChar, &m_dataSourceName,
          &m_dataDriverName, &m_driverVersion, &m_driverDescription, &m_odbcVersion})
        *text = Vqe::U8CString();
    m_lastError.reset();
    // Assigned directly and not through SetDbmsVersion, so the call-level layer is not told.
    m_dbmsVersion = DB_VERSION_INFO();
}

int CDatabaseSession::get_DataTypes(VQDBObjectListPtr& types)
{
    // Emptied before anything can fail, so a caller never keeps an older list beside an error
    // code.
    types.reset();
    try {
        auto list = std::make_shared<CDataTypeInfoList>(cast<IVQDBDatabaseSession>());
        const int rc = list->Load();
        // Code 300 is treated like a failure: it is returned as it came, and types stays null.
        if (rc < 0 || rc == 300)
            return rc;
        types = std::make_shared<CDataTypeObjectList>(std::move(list));
        return 0;
    } catch (...) {
        // Callers get codes, not exceptions: whatever was thrown is written to the trace and
        // turned into -1.
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return -1;
    }
}
