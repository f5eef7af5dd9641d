// CODBCDatabaseSession: one connection to a source database through the
// ODBC driver manager, and the catalogue access of the model over it.
//
// The session owns its driver API object (replaced at every connection),
// the query builder, the stylesheet registry with its compiled transformers
// and, once the system tables are cached, the cached back end. It is always
// held by a shared pointer (CreateDatabaseSession makes it so): lists and
// items made on it link back to it without owning it, so that the session,
// its connection and its ODBC environment end when the caller lets go.
//
// Every connection, identification and error message goes to the trace,
// never to the log. The connection string is never traced: it holds the
// password.
#pragma once

#include "session/DatabaseSession.h"

#include "runtime/rules/XsltResourceManager.h"

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class CQueryBuilder;

class CODBCDatabaseSession : public CDatabaseSession {
public:
    explicit CODBCDatabaseSession(bool multiExport = false);
    CODBCDatabaseSession(DB_VERSION_INFO version, bool multiExport);
    ~CODBCDatabaseSession() override;

    // ---- set-up ------------------------------------------------------------
    // Fresh driver API object, stylesheet registry and streams; -1 (and a
    // trace line) when a built-in stylesheet could not be registered.
    long Initialize(bool multiExport);
    long InitializeEnv();
    long UnInitializeEnv();

    // ---- connection ----------------------------------------------------------
    int Connect() override;
    int Disconnect() override;
    // A new connection handle, or null after reporting the failure. The
    // completed connection string the driver returned goes to `completed`.
    virtual void* AllocateConnect(const Vqe::U8CString& dataSource, const Vqe::U8CString& catalog,
                                  const Vqe::U8CString& user, const Vqe::U8CString& password,
                                  Vqe::U8CString& completed);
    void ResetConnectionInfo() override;
    int SetCurCatalog(const char* name) override;
    Vqe::U8CString GetDSNDescription();
    void* GetEnv() override { return m_hEnv; }
    void* GetHDBC() override { return m_connectionHandle; }
    bool IsMultiExport() const { return m_multiExport; }
    // Whether the last connection went through SQLDriverConnectW (the driver
    // completed the connection string) rather than SQLConnectW.
    bool HasCompletedConnectionString() const { return !m_completedConnectionString.IsEmpty(); }

    // The connection string for a data source, user and password: values
    // that the string's syntax would read otherwise are braced, so that no
    // value can add an attribute. Exposed for the tests.
    static Vqe::U8CString ComposeConnectionString(const Vqe::U8CString& dataSource, const Vqe::U8CString& user,
                                                  const Vqe::U8CString& password, long guessedType,
                                                  bool multiExport);

    // ---- version record and flags -------------------------------------------
    int set_DbmsVersion(DB_VERSION_INFO* version) override;
    int get_DbmsVersion(DB_VERSION_INFO* version) override;
    const DB_VERSION_INFO* get_DbmsVersion() override { return &m_dbmsVersion; }
    int SetPrecacheObjects(bool precache) override;

    // ---- identification and general information -----------------------------
    int LoadGeneralInfo();
    void SetDatabaseEncoding(const DB_VERSION_INFO& version, Vqe::U8CString& block);
    int getDatabaseVersionInfo(Vqe::U8CString& info) override;
    int GetODBCInfo(std::vector<Vqe::U8CString>& info) override;
    void SetSimulateType(Vqe::U8CString type) override { m_simulateType = type; }

    // ---- errors ---------------------------------------------------------------
    // Stores the driver's diagnostic for the handles (both null: the
    // environment's) with the caller's message as the last error.
    void OnSQLError(const char* message, void* statement, void* connection);
    void SetLastError(long code, const char* message, const char* detail);

    // ---- set-up parameters ------------------------------------------------------
    int getDatabaseSetupParams(std::map<Vqe::U8CString, Vqe::U8CString>& params) override;
    int InjectQueryBuilderParam(const char* name, const char* value) override;

    // ---- driver API layer ---------------------------------------------------------
    // "FIXED" (exactly) gives the offline layer, any other name the driver
    // manager.
    static std::shared_ptr<CDatabaseApi> ApiFactory(const Vqe::U8CString& dataSource);
    // The ODBC object; never the cached back end.
    CDatabaseApi* GetDatabaseApi() override { return m_api.get(); }
    // The layer the catalogue lists run their query on: the cached back end
    // right after a query was built from its cache variant, else the ODBC
    // object.
    CDatabaseApi* GetCurrentDatabaseApi() { return m_currentApi ? m_currentApi : m_api.get(); }
    // Replaces the ODBC object (the tests hand in a scripted one; the next
    // connection replaces it again unless a factory is set).
    void SetDatabaseApi(std::shared_ptr<CDatabaseApi> api);
    // Makes the factory that every connection asks for its API object.
    void SetApiFactory(std::function<std::shared_ptr<CDatabaseApi>(const Vqe::U8CString&)> factory);
    void SetCachedBackEnd(std::shared_ptr<CDatabaseApi> backEnd) { m_cachedApi = std::move(backEnd); }
    CDatabaseApi* GetCachedBackEnd() { return m_cachedApi.get(); }

    // ---- statements -------------------------------------------------------------------
    void* AllocateStatement() override;
    void FreeStatement(void* statement);
    int ExecuteDirect(const char* sql) override;
    int ExecuteDatabaseQuery(const char* sql, Vqe::U8CString& result, bool reportErrors) override;
    long GetTableRowCount(Vqe::U8CString table) override;
    int GetProcedureCallObject(PROCEDURE_CALL_OBJECT& call) override;
    int CallProcedure(PROCEDURE_CALL_OBJECT call, Vqe::U8CString& result) override;

    // ---- catalogue queries ---------------------------------------------------------------
    Vqe::U8CString GetQuery(enVQDB_QUERY kind, const char* type) override;
    Vqe::U8CString GetQuery(enVQDB_QUERY kind, const char* schema, const char* object, bool withBody,
                            bool preprocessor) override;
    Vqe::U8CString GetQuery(enVQDB_QUERY kind, const char* table, const char* refTable, const char* column,
                            const char* refColumn) override;
    Vqe::U8CString GetQuery(enVQDB_QUERY kind, std::map<Vqe::U8CString, Vqe::U8CString> params) override;
    Vqe::U8CString GetQuery(enVQDB_QUERY kind, long objectType, const char* catalog, const char* schema,
                            const char* object, bool withBody, bool preprocessor);
    Vqe::U8CString GetQuery(enVQDB_QUERY kind, const char* schema, const char* object, const char* column,
                            bool withBody);
    // The text of the query built last (the failed query of an error).
    Vqe::U8CString GetCurrentQuery() const;
    // True when the query built last came from a cache variant: the list
    // then runs it on the cached back end.
    bool LastQueryFromCache() const { return m_lastQueryFromCache; }
    CQueryBuilder& GetQueryBuilder() { return *m_builder; }
    // Replaces the builder (tests give one with query sets of their own).
    void SetQueryBuilder(std::unique_ptr<CQueryBuilder> builder);
    int CacheSystemTables() override;

    // ---- object reading -------------------------------------------------------------------
    // How one object kind is read: the catalogue lists register their kinds
    // (RegisterObjectKind); a kind nobody registered answers -1.
    struct ObjectKind {
        // (session, catalogue, schema, pattern, flags, qualifier, out) -> status;
        // the loaded list goes to the object cache as it is and to the caller
        // as a reader of its objects.
        std::function<int(CODBCDatabaseSession&, const char*, const char*, const char*, unsigned long,
                          const char*, VQDBObjectListPtr&)>
            byPattern;
        // (session, "|"-separated names, flags, out) -> status
        std::function<int(CODBCDatabaseSession&, const char*, unsigned long, VQDBObjectInfoListPtr&)> byNames;
        // (session) -> a new item of the kind
        std::function<std::shared_ptr<IVQDBObjectInfo>(CODBCDatabaseSession&)> item;
    };
    static void RegisterObjectKind(int objectType, ObjectKind kind);
    static void UnregisterObjectKind(int objectType);
    // Sets only how new items of the kind are made, keeping the kind's lists.
    static void SetObjectKindItem(int objectType, std::function<std::shared_ptr<IVQDBObjectInfo>(CODBCDatabaseSession&)> item);
    // The driver's data types (SQLGetTypeInfo), registered by the table lists.
    using DataTypeLoader = std::function<int(CODBCDatabaseSession&, VQDBObjectListPtr&)>;
    static void RegisterDataTypeLoader(DataTypeLoader loader);
    // The registrations in place (none: an empty kind, false, or an empty
    // loader), so that code that puts its own in for a while can put these
    // back.
    static bool FindObjectKind(int objectType, ObjectKind& kind);
    static DataTypeLoader RegisteredDataTypeLoader();

    int get_Objects(int objectType, const char* catalog, const char* schema, const char* name,
                    VQDBObjectInfoListPtr& list, unsigned long flags, const char* qualifier) override;
    int get_Objects(int objectType, const char* names, VQDBObjectInfoListPtr& list, unsigned long flags) override;
    using CDatabaseSession::get_Objects;
    int create_new_object(std::shared_ptr<IVQDBObjectInfo>& object, int objectType) override;
    int get_DataTypes(VQDBObjectListPtr& types) override;

    void SetInputStream(Vqe::VQInputStream* stream) override
    {
        m_inputStream = stream;
        m_inputStreamCorrupt = false;
    }
    // A list found the replay stream truncated or damaged: no later list
    // reads from it, since its position no longer matches any list's data.
    void MarkInputStreamCorrupt() { m_inputStreamCorrupt = true; }
    bool InputStreamCorrupt() const { return m_inputStreamCorrupt; }
    void GetInputStream(Vqe::VQInputStream** stream) override;
    void SetOutputStream(Vqe::VQOutputStream* stream) override { m_outputStream = stream; }
    void GetOutputStream(Vqe::VQOutputStream** stream) override;
    // The session the lists and items link to: shares no ownership.
    std::shared_ptr<CODBCDatabaseSession> NonOwningSelf();
    // What a list or item keeps of its session: locked for each step, it
    // never keeps the session alive.
    std::weak_ptr<CODBCDatabaseSession> WeakSelf() { return cast<CODBCDatabaseSession>(); }

    // ---- transformers ------------------------------------------------------------------------
    std::shared_ptr<xsltwrap::XMLTransform> GetTransformer(unsigned number) override;
    std::shared_ptr<xsltwrap::XMLTransform> CreateObjectTransformer() override { return GetTransformer(9); }
    std::shared_ptr<xsltwrap::XMLTransform> CreateMakeDependTransformer() override { return GetTransformer(10); }
    void ReleaseTransformers() override { m_transformers.clear(); }
    XsltResourceManager* GetResourceManager() { return m_resources.get(); }

private:
    void Construct(bool multiExport);
    int ConnectSteps();
    // A probe of LoadGeneralInfo: a statement on the session's connection
    // through the driver manager itself, its row taken by read (true when
    // it read one); the statement is dropped after.
    bool Probe(const char* sql, const std::function<bool(void*)>& read);
    // One row of wide texts.
    bool ProbeTexts(const char* sql, std::vector<Vqe::U8CString>& values, std::size_t columns,
                    std::size_t characters = 256);
    bool ProbeInteger(const char* sql, std::int32_t& value);
    void SetSessionText(const char* option, const Vqe::U8CString& value);
    Vqe::U8CString QuotedCatalogName(const Vqe::U8CString& name) const;
    void PrepareBuilder(bool withTarget, bool withDescription);
    Vqe::U8CString CacheFirst(const std::function<Vqe::U8CString()>& ask);
    void TakeQueryText(const Vqe::U8CString& text);

    void* m_hEnv = nullptr;
    bool m_multiExport = false;
    std::shared_ptr<CDatabaseApi> m_api;
    std::shared_ptr<CDatabaseApi> m_cachedApi;
    CDatabaseApi* m_currentApi = nullptr;
    std::function<std::shared_ptr<CDatabaseApi>(const Vqe::U8CString&)> m_apiFactory;
    Vqe::U8CString m_dsnDescription;
    Vqe::U8CString m_completedConnectionString;
    Vqe::U8CString m_initialCatalog;
    std::unique_ptr<CQueryBuilder> m_builder;
    std::unique_ptr<XsltResourceManager> m_resources;
    Vqe::U8CString m_simulateType;
    std::unordered_map<void*, void*> m_statementConnections;
    void* m_hFreeDbc = nullptr;
    Vqe::VQInputStream* m_inputStream = nullptr;
    Vqe::VQOutputStream* m_outputStream = nullptr;
    bool m_inputStreamCorrupt = false;
    std::map<int, std::shared_ptr<xsltwrap::XMLTransform> > m_transformers;
    Vqe::U8CString m_lastQueryText;
    bool m_lastQueryFromCache = false;
};
