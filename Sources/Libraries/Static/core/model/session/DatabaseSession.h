// The base of every live database session: connection settings, the facts
// the driver reports, the version record, default schema, last error, the
// link to the report model, and the session's object cache and name maps.
// The access plug-in's session derives from it and supplies connecting,
// statements and catalogue queries; the base never talks to a database.
#pragma once

#include "cache/CachedLists.h"
#include "database/DatabaseInfoT.h"
#include "session/CacheKey.h"
#include "session/DatabaseApi.h"

#include <map>
#include <memory>

// Held here only through weak pointers, for which a forward declaration is enough.
class IDataModelForAnOutside;

// Holds the state that a derived session fills while connecting: first the version and user name,
// then the default schema that follows from them. The caches and name maps live as long as the
// session, not the connection. Results are codes: 0 for success, 100 when a cache look-up finds
// nothing, -1 for a failure, and -3 for operations that the base does not serve.
class CDatabaseSession : public CDatabaseInfoT<IVQDBDatabaseSession, CPlainObjectInfo, CColumnInfoBase> {
public:
    using ObjectList = IVQDBList<std::shared_ptr<IVQDBObject> >;

    CDatabaseSession() = default;

    // ---- texts ---------------------------------------------------------
    int get_DataSourceName(char* buffer, std::size_t size, std::size_t* length) override;
    int get_DataDriverName(char* buffer, std::size_t size, std::size_t* length) override;
    int get_DriverVersion(char* buffer, std::size_t size, std::size_t* length) override;
    int get_OdbcVersion(char* buffer, std::size_t size, std::size_t* length) override;
    int get_DatabaseName(char* buffer, std::size_t size, std::size_t* length) override;
    int get_CatalogName(char* buffer, std::size_t size, std::size_t* length) override;
    int get_DbmsName(char* buffer, std::size_t size, std::size_t* length) override;
    int get_DbmsVersionString(char* buffer, std::size_t size, std::size_t* length) override;
    int get_IdentifierQuoteChar(char* buffer, std::size_t size, std::size_t* length) override;
    int get_DbmsTableTerm(char* buffer, std::size_t size, std::size_t* length) override;
    int get_DefaultSchema(char* buffer, std::size_t size, std::size_t* length) override;
    void GetDatabaseName(char* buffer, std::size_t size, std::size_t* length) override;
    void GetDbmsName(char* buffer, std::size_t size, std::size_t* length) override;

    // The pointer leads into the session's own text, so copy it if it must outlast the next set or
    // ResetConnectionInfo.
    const char* get_UserName() override { return m_userName.c_str(); }
    const char* get_Password() override { return m_password.c_str(); }
    const char* get_DSN() override { return m_dsn.c_str(); }
    const char* GetDriverDescription() override { return m_driverDescription.c_str(); }

    // The setters in this group go through Store: a null argument leaves the earlier value
    // standing, while an empty text replaces it.
    int set_ServerName(const char* name) override { return Store(m_serverName, name); }
    int set_DatabaseName(const char* name) override { return Store(m_databaseName, name); }
    int set_CatalogName(const char* name) override { return Store(m_catalogName, name); }
    int set_UserName(const char* name) override { return Store(m_userName, name); }
    int set_Password(const char* password) override { return Store(m_password, password); }

    bool get_TrimBlankSpaces() override { return m_trimBlankSpaces; }
    void set_TrimBlankSpaces(bool trim) override { m_trimBlankSpaces = trim; }

    int set_Log(std::shared_ptr<ILog> log) override;
    int set_Profiler(std::shared_ptr<IProfiler> profiler) override;
    int get_LastError(std::shared_ptr<IVQDBErrorInfo>& error) override;
    int set_LastError(std::shared_ptr<IVQDBErrorInfo> error) override;
    int getDataModelForAnOutside(std::weak_ptr<IDataModelForAnOutside>& model) override;
    int set_DataModelForAnOutside(std::weak_ptr<IDataModelForAnOutside> model) override;
    // The same object under another interface, sharing its ownership, not a copy.
    std::shared_ptr<IVQDBDatabaseSession> get_DatabaseSession() override { return cast<IVQDBDatabaseSession>(); }

    // Returns the connection facts to their defaults; objects cached before it can still be found
    // afterwards.
    void ResetConnectionInfo() override;
    // Builds a new list on each call, so two callers never share a read position.
    int get_DataTypes(VQDBObjectListPtr& types) override;

    // ---- answered without doing anything --------------------------------
    int ExecuteDirect(const char*) override { return -1; }
    // The list is not touched here, so check the code before reading from it.
    int get_Objects(int, const char*, VQDBObjectInfoListPtr&, unsigned long) override { return -3; }
    int SetPrecacheObjects(bool) override { return -3; }
    int InjectQueryBuilderParam(const char*, const char*) override { return -3; }
    int SetCurCatalog(const char*) override { return -3; }

    // ---- object cache and name maps -------------------------------------
    int AddObjectsToCache(long kind, const char* catalog, const char* schema, const char* name,
                          VQDBObjectListPtr list) override;
    // A schema of "%" looks in every schema, in key order: "alpha" is found before "zeta"
    // whichever was added first. Names are compared literally, so ".*" matches only an object of
    // that very name. When nothing is found the result is 100 and the list is null.
    int GetObjectsFromCache(long kind, const char* catalog, const char* schema, const char* name,
                            VQDBObjectInfoListPtr& list, unsigned long flags) override;
    using CDatabaseInfoT::GetObjectsFromCache;
    int get_Objects(int kind, const char* catalog, const char* schema, const char* name,
                    VQDBObjectInfoListPtr& list, unsigned long flags, const char* further) override;
    // Returns the object's id, which is above zero on success. Asking again for the same type,
    // schema and name gives the same id, even with other flags.
    int CreateObject(const char* typeName, const char* schema, const char* name, unsigned short flags) override;
    // A second target for the same names replaces the first: after "C1" and then "C2" a look-up
    // gives "C2".
    int AddIdentifierTarget(long kind, const char* database, const char* schema, const char* object,
                            const char* name, const char* target) override;
    // An unknown identifier gives -1, not 100, and leaves target as it was.
    int GetIdentifierTarget(long kind, const char* database, const char* schema, const char* object,
                            const char* name, Vqe::U8CString& target) override;
    // The first type given to a name stays, and a second is refused with -1. Whether "Cust" and
    // "CUST" are one name depends on the session's identifier case.
    int AddIdentifierType(const char* name, const char* type) override;
    int GetIdentifierType(const char* name, Vqe::U8CString& type) override;
    // Look-ups name the source as schema and table joined by a dot: schema "s" and table "a" are
    // found as "s.a".
    int AddTableTarget(const char* schema, const char* table, const char* target) override;
    // Empty when the source has no target. Letter case counts, so "S.A" does not find "s.a".
    Vqe::U8CString GetTableTarget(const char* source) override;
    // True when the source's target is shared with another source: once "s.a" and "s.b" both go to
    // "T", it holds for either of them.
    bool MapFromManyTables(const char* source) override;

    // Stores the version and hands it on to the current call-level layer.
    void SetDbmsVersion(DB_VERSION_INFO version);

    // ---- the session base's own operations -------------------------------
    virtual int set_DefaultSchema();
    // Shares its name with the buffer form above. A derived class that declares only one of the
    // two hides the other from calls through its own type, unless it adds a using declaration.
    virtual const char* get_DefaultSchema() { return m_defaultSchema.c_str(); }
    virtual int get_Info(long, void*, unsigned long, unsigned long*) { return -3; }
    // 1 when rows of a table part named so are wanted: a table list was
    // cached under the same names (any letter case); tables always are.
    virtual int NeedToCache(long kind, const char* catalog, const char* schema, const char* table);
    // Each call hands out a reader of its own over the cached objects.
    virtual int GetObjectsFromCache(long kind, const char* catalog, const char* schema, const char* name,
                                    VQDBObjectListPtr& list, unsigned long flags);
    virtual int GetDataTypesFromCache(VQDBObjectListPtr& list);

protected:
    // Null means "not given", not "empty": setting "scott" and then null keeps "scott". The result
    // is 0 in either case, so it does not tell whether the field changed.
    static int Store(Vqe::U8CString& field, const char* text)
    {
        if (text)
            field = Vqe::U8CString(text);
        return 0;
    }
    int CaseCode();

    Vqe::U8CString m_serverName;
    Vqe::U8CString m_databaseName;
    Vqe::U8CString m_catalogName;
    Vqe::U8CString m_userName;
    Vqe::U8CString m_password;
    Vqe::U8CString m_dbmsTableTerm;
    // Derived by set_DefaultSchema and not updated when the user name changes later; it stays
    // empty where the DBMS type gives no rule.
    Vqe::U8CString m_defaultSchema;
    Vqe::U8CString m_dsn;
    // Null until an error is set, and again after ResetConnectionInfo.
    std::shared_ptr<IVQDBErrorInfo> m_lastError;
    Vqe::U8CString m_dbmsName;
    Vqe::U8CString m_dbmsVersionString;
    bool m_trimBlankSpaces = false;
    // Decides which default schema rule applies. Change it through SetDbmsVersion so that the
    // call-level layer receives it too.
    DB_VERSION_INFO m_dbmsVersion;
    Vqe::U8CString m_identifierQuoteChar;
    bool m_cacheLists = true;

private:
    // The list carries a read position of its own, so it cannot serve two readers at once. The run
    // is shared and constant: readers can go over it independently, and one that holds it keeps it
    // alive even if the entry is replaced.
    struct CachedEntry {
        VQDBObjectListPtr list;  // as it was given
        std::shared_ptr<const VQDBObjectRun> run;  // its objects, read once
    };
    const CachedEntry* FindCached(long kind, const char* catalog, const char* schema, const char* name);

    // A std::map leaves its entries in place when others are added, so a pointer to an entry stays
    // valid until that entry is erased.
    std::map<CACH_KEY, CachedEntry> m_objectCache;
    std::map<CACH_KEY, int> m_cachedListKeys;
    std::map<CACH_KEY, Vqe::U8CString> m_identifierTargets;
    // Keyed by plain text and not by CACH_KEY, so the key type does no folding of letter case; a
    // name has to be folded before it gets here.
    std::map<Vqe::U8CString, Vqe::U8CString> m_identifierTypes;
    // Several pairs may stand under one key, and adding one does not replace another.
    std::multimap<Vqe::U8CString, Vqe::U8CString> m_tableTargets;

protected:
    Vqe::U8CString m_dataSourceName;
    Vqe::U8CString m_dataDriverName;
    Vqe::U8CString m_driverVersion;
    Vqe::U8CString m_driverDescription;
    Vqe::U8CString m_odbcVersion;

private:
    // Weak, so the session does not keep the report model alive; whoever sets the model must hold
    // it.
    std::weak_ptr<IDataModelForAnOutside> m_dataModel;
};
