// CQueryBuilder: the text of a catalogue query for the session's DBMS.
//
// The SQL with which the plug-in reads a catalogue is data: one query-set
// file per DBMS (res/queries/*.xml, built in as resources 20 to 40 of
// resources/VQDBOdbcRc/ResourceManager.h) holds, for each query kind, variants with conditions on
// version, subtype, settings and request parameters. The builder takes the
// first variant that holds, fills in its numbered placeholders and returns
// the text on one line; when the DBMS's set has nothing it asks the generic
// set (All.xml). An empty result means "no catalogue query for this request"
// (the session answers 300 or falls back to the ODBC catalogue functions).
//
// How to call it (one builder per session, same thread as the session):
//   CQueryBuilder builder(version, databaseName);
//   builder.SetDbSession(session);                  // options it reads
//   builder.SetDriverDescription(description);     // before general builds
//   std::map<Vqe::U8CString, Vqe::U8CString> p{{"SchemaPattern", "public"},
//                                              {"ObjectPattern", "emp%"}};
//   Vqe::U8CString sql = builder.GetQuery(VQDB_QUERY_TABLELIST, p, false, false);
//   std::vector<QBQuery> all = builder.GetQueries(VQDB_QUERY_SELECT_SYSTEMTABLE);
//
// Values reach the SQL by position, never as code: inside a quoted literal
// they are escaped as a literal of the DBMS (VQDBEscapeSqlLiteral), outside
// quotes a name is written bare only when the DBMS reads it back unchanged,
// otherwise enclosed in the DBMS's identifier quotes. Only values the
// builder makes itself (operators, the Oracle view prefix, the injected list
// of system schemas, checked to be a list of quoted literals) go in as they
// are.
#pragma once

#include "dbms/DBMSTypes.h"
#include "dbms/VQDBObjectTypes.h"
#include "strings/U8CString.h"
#include "xml/VQXMLReader.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

class CDatabaseSession;

// One collected variant (collect mode): its name, finished text and keys.
struct QBQuery {
    Vqe::U8CString name;
    Vqe::U8CString text;
    std::vector<std::string> keys;
};

class CQueryBuilder {
public:
    using Params = std::map<Vqe::U8CString, Vqe::U8CString>;

    CQueryBuilder();
    explicit CQueryBuilder(DB_VERSION_INFO version);
    CQueryBuilder(DB_VERSION_INFO version, const char* databaseName);
    CQueryBuilder(DB_VERSION_INFO version, const char* databaseName, int nextval);
    CQueryBuilder(DB_VERSION_INFO version, const char* databaseName, int nextval, int systemColumnName);
    CQueryBuilder(const CQueryBuilder&) = delete;
    CQueryBuilder& operator=(const CQueryBuilder&) = delete;
    virtual ~CQueryBuilder() = default;

    void Init(DB_VERSION_INFO version, const char* databaseName, int nextval, int systemColumnName);

    void SetDbmsVersion(DB_VERSION_INFO version) { m_version = version; }
    const DB_VERSION_INFO& GetDbmsVersion() const { return m_version; }
    void SetDbSession(CDatabaseSession* session) { m_session = session; }

    void SetDatabaseName(const char* name);
    void SetDatabaseQueryName(const char* name);
    void SetDriverDescription(const char* description);
    void SetTargetDbms(const char* name);
    Vqe::U8CString GetDatabaseName() const { return m_databaseName; }
    Vqe::U8CString GetDatabaseQueryName() const { return m_databaseQueryName; }
    Vqe::U8CString GetDriverDescription() const { return m_driverDescription; }
    Vqe::U8CString GetTargetDbms() const { return m_targetDbms; }
    bool IsDatabaseNameEmpty() const { return m_databaseName.IsEmpty(); }
    bool IsTargetDbmsEmpty() const { return m_targetDbms.IsEmpty(); }
    void SetSchemaPlacement(bool placed) { m_schemaPlacement = placed ? "yes" : "no"; }

    void SetNextvalForSequence(int value) { m_nextval = value; }
    int GetNextvalForSequence() const { return m_nextval; }
    void SetUseSystemColumnName(int value) { m_systemColumnName = value; }
    int GetUseSystemColumnName() const { return m_systemColumnName; }

    // Progress: served for every kind (true) or only for views, sequences,
    // columns and indexes (false).
    void SetOpenLink(bool value) { m_openLink = value; }
    bool GetOpenLink() const { return m_openLink; }
    void SetCacheMode(bool value) { m_cacheMode = value; }
    bool GetCacheMode() const { return m_cacheMode; }
    void SetPrecacheMode(bool value) { m_precacheMode = value; }
    bool GetPrecacheMode() const { return m_precacheMode; }
    // Session-wide parameters; only SystemSchemas is used.
    void InjectParam(const char* name, const char* value);

    Vqe::U8CString GetCurrentQuery() const { return m_currentText; }
    // "=" or "LIKE" for a pattern of the current kind.
    Vqe::U8CString GetSearchOperator(const char* pattern) const;

    // ---- building ---------------------------------------------------------
    Vqe::U8CString GetQuery(enVQDB_QUERY kind, Params& params, bool withBody, bool preprocessor);
    Vqe::U8CString GetQuery(enVQDB_QUERY kind, const char* typeName);
    Vqe::U8CString GetQuery(enVQDB_QUERY kind, const char* schema, const char* object, bool withBody,
                            bool preprocessor);
    Vqe::U8CString GetQuery(enVQDB_QUERY kind, const char* schema, const char* object, const char* column,
                            bool withBody);
    Vqe::U8CString GetQuery(enVQDB_QUERY kind, const char* table, const char* refTable, const char* column,
                            const char* refColumn);
    Vqe::U8CString GetQuery(enVQDB_QUERY kind, long objectType, const char* schema, const char* object,
                            bool withBody, bool preprocessor);
    std::vector<QBQuery> GetQueries(enVQDB_QUERY kind);

    // ---- the steps, for a caller that walks a set itself -------------------
    void BuildQueries(bool allSet);
    int GetXMLId(bool allSet) const;
    Vqe::U8CString GetQueryType() const;
    Vqe::U8CString GetSubType() const;
    // Parses the text into the reader and finds the current kind's Queries
    // element; null when there is none or the text does not parse.
    VQXMLNode* GetQueriesNode(std::string_view setText);
    void GetQueryNodes(VQXMLNode* queries);
    void GetBody(VQXMLNode* query);
    void GetParams(VQXMLNode* query);
    void GetKeys(VQXMLNode* query);

    bool CheckQueriesType(VQXMLNode* queries) const;
    bool CheckQueryAttributes(VQXMLNode* query);
    bool CheckBody(VQXMLNode* body) const;
    bool CheckVersion(const Vqe::U8CString& majorCondition, const Vqe::U8CString& minorCondition) const;
    static bool CheckParam(const Vqe::U8CString& value, const Vqe::U8CString& condition);
    static bool CheckParam(unsigned long long value, const Vqe::U8CString& condition);
    static bool CheckParam(bool value, const Vqe::U8CString& condition);

    // Reader callbacks; the context is the builder.
    static void CheckQueries(VQXMLNode* node, void* builder);
    static void CheckQuery(VQXMLNode* node, void* builder);
    static void BuildBody(VQXMLNode* node, void* builder);
    static void InsertParam(VQXMLNode* node, void* builder);
    static void InsertKey(VQXMLNode* node, void* builder);

protected:
    // The set texts, fetched on first use; tests may preset them.
    std::string m_dbmsSetText;
    std::string m_allSetText;

private:
    Vqe::U8CString ParamValue(const Vqe::U8CString& name) const;
    Vqe::U8CString PatternOperator(const Vqe::U8CString& stem) const;
    bool HasParam(const Vqe::U8CString& name) const { return m_params.count(name) != 0; }
    void FillPlaceholders(const std::vector<std::pair<Vqe::U8CString, Vqe::U8CString> >& placeholders);
    Vqe::U8CString LiteralValue(const Vqe::U8CString& value) const;
    Vqe::U8CString NameValue(const Vqe::U8CString& value) const;
    bool IsRawParam(const Vqe::U8CString& name, const Vqe::U8CString& value) const;
    Vqe::U8CString CheckedSystemSchemas(const Vqe::U8CString& value) const;
    long SessionOption(const char* name, long fallback, bool traceMissingSession) const;
    void TakeVariant(VQXMLNode* query);
    void ResetCurrent();

    bool m_openLink = true;
    DB_VERSION_INFO m_version;
    Vqe::U8CString m_databaseName;
    Vqe::U8CString m_databaseQueryName;
    Vqe::U8CString m_driverDescription;
    int m_nextval = 0;
    int m_systemColumnName = 0;
    int m_singleMode = 1;
    bool m_cacheMode = false;
    bool m_precacheMode = true;
    Vqe::U8CString m_targetDbms;
    // "yes" where the run places the source's schemas elsewhere (/OSN,
    // /EMPS), "no" where it keeps them: a variant whose texts name the
    // source's schemas asks for "no".
    Vqe::U8CString m_schemaPlacement = "no";
    VQXMLReader m_reader;
    enVQDB_QUERY m_currentKind = VQDB_QUERY_SYNONYM;
    Vqe::U8CString m_currentName;
    Vqe::U8CString m_currentText;
    std::vector<std::string> m_currentKeys;
    std::vector<QBQuery> m_collected;
    VQXMLNode* m_foundNode = nullptr;
    Params m_params;
    Params m_injected;
    bool m_withBody = false;
    bool m_preprocessor = false;
    bool m_taken = false;  // single mode: a variant was taken, the walk ends
    CDatabaseSession* m_session = nullptr;
};
