// The database-info XML builder: turns what a database session can read of
// its catalogue into the DatabaseInfo document that the conversion
// stylesheets, the converter and the wizard read, and collects the failures
// met on the way into a second document, the error list.
//
// The document's text is a format of the whole system: attribute order,
// blanks, the "&#xA;" line ends of attribute values and the marker words of
// the delimited forms are read by stylesheets and must not change.
//
// A builder is used by one thread at a time and takes no locks.
#pragma once

#include "dbms/DBMSTypes.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBErrorInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "strings/U8CString.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

struct SVQDBToDBMSDataType;

namespace VQDB {
namespace XmlBuilderDetail {
struct BytesHash {
    std::size_t operator()(const Vqe::U8CString& key) const noexcept
    {
        return std::hash<std::string_view>()(key.bytes());
    }
};
} // namespace XmlBuilderDetail
} // namespace VQDB

class CXMLDatabaseInfoBuilder {
public:
    using ItemWriter = int (CXMLDatabaseInfoBuilder::*)(std::shared_ptr<IVQDBObject> item,
                                                       std::shared_ptr<IVQDBObjectInfo> table, Vqe::U8CString& out);
    using StrItemWriter = int (CXMLDatabaseInfoBuilder::*)(std::shared_ptr<IVQDBObject> item, Vqe::U8CString& out);

    explicit CXMLDatabaseInfoBuilder(std::shared_ptr<IVQDBDatabaseSession> session = {});
    virtual ~CXMLDatabaseInfoBuilder();

    void SetDatabaseSession(std::shared_ptr<IVQDBDatabaseSession> session);
    void SetDatabaseVersion(DB_VERSION_INFO version);

    // ---- whole documents ----
    int Build(std::int64_t typeSet, bool namesOnly);
    int Build(VQDBObjectInfoListPtr tables, VQDBObjectInfoListPtr views, VQDBObjectInfoListPtr procedures,
              VQDBObjectInfoListPtr functions, VQDBObjectInfoListPtr triggers, VQDBObjectInfoListPtr packages,
              VQDBObjectInfoListPtr userAccounts, VQDBObjectInfoListPtr sequences,
              VQDBObjectInfoListPtr userDefinedTypes, VQDBObjectInfoListPtr synonyms,
              VQDBObjectInfoListPtr exceptions, VQDBObjectInfoListPtr events, bool namesOnly);
    int GetObjects(int objectType, Vqe::U8CString& out, bool namesOnly, const char* schemaMask, const char* nameMask);
    int GetObjects(int objectType, Vqe::U8CString& out, VQDBObjectInfoListPtr list, bool namesOnly);
    int GetGeneralInfo(Vqe::U8CString& out);

    int BuildObjectBody(std::int64_t objectType, const char* schema, const char* name);
    int BuildViewBody(const char* schema, const char* name) { return BuildObjectBody(2, schema, name); }
    int BuildSynonymBody(const char* schema, const char* name) { return BuildObjectBody(3, schema, name); }
    int BuildUserAccountBody(const char* schema, const char* name) { return BuildObjectBody(4, schema, name); }
    int BuildSequenceBody(const char* schema, const char* name) { return BuildObjectBody(5, schema, name); }
    int BuildStoredProcedureBody(const char* schema, const char* name) { return BuildObjectBody(6, schema, name); }
    int BuildFunctionBody(const char* schema, const char* name) { return BuildObjectBody(7, schema, name); }
    int BuildTriggerBody(const char* schema, const char* name) { return BuildObjectBody(8, schema, name); }
    int BuildPackageBody(const char* schema, const char* name) { return BuildObjectBody(9, schema, name); }
    int BuildUserDefinedTypeBody(const char* schema, const char* name) { return BuildObjectBody(12, schema, name); }
    int BuildExceptionBody(const char* schema, const char* name) { return BuildObjectBody(15, schema, name); }
    int BuildEventBody(const char* schema, const char* name) { return BuildObjectBody(16, schema, name); }

    // ---- object maps ----
    void InitObjectsMaps();
    void SetObjectToMap(std::int64_t objectType, const char* schema, const char* name,
                        std::shared_ptr<IVQDBObjectInfo> object);
    std::shared_ptr<IVQDBObjectInfo> GetObjectFromMap(std::int64_t objectType, const char* schema, const char* name);
    int GetObjectByName(std::shared_ptr<IVQDBObjectInfo>& out, std::int64_t objectType, const char* schema,
                        const char* name);
    int GetObjectName(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString& database, Vqe::U8CString& schema,
                      Vqe::U8CString& name);

    // ---- errors ----
    // What of a table the list of `kind` reads ("its columns"), as the line
    // of a table whose structure was read in part names it; nullptr for a
    // list whose failure leaves the table's DDL whole.
    static const char* TableStructurePart(std::int64_t kind);
    // Whether a failed list of `kind` leaves `table` read in part.
    static bool IsUnreadStructure(const std::shared_ptr<IVQDBObjectInfo>& table, std::int64_t kind);
    int AddError(const char* message, Vqe::U8CString& errors);
    void NoteUnreadStructure(const std::shared_ptr<IVQDBObjectInfo>& table, std::int64_t kind);
    static int AddError(Vqe::U8CString& errors, std::shared_ptr<IVQDBErrorInfo> record, const char* message);
    // The answer of a failed step that lists `message` among the errors
    // (for a negative status; 300, nothing to list, adds no entry).
    std::function<int(int)> ErrorEntryOnFailure(Vqe::U8CString message);

    const char* get_Xml() const { return m_Xml.c_str(); }
    const char* get_Errors() const { return m_Errors.c_str(); }

    // ---- data types ----
    int GetDataTypes(Vqe::U8CString& out);
    int GetDataTypeInfo(std::shared_ptr<IVQDBDataTypeInfo> type, Vqe::U8CString& out, bool xmlForm);
    int GetDBMSToDBMSDataTypeMapping(const DB_VERSION_INFO& target, const char* sourceName, const char* neutralName,
                                     std::uint64_t firstSize, std::uint64_t secondSize, std::int64_t scale,
                                     Vqe::U8CString& out, const DB_VERSION_INFO* source);
    int GetResolvedDataTypeInfo(std::shared_ptr<IVQDBDataTypeInfo> type, Vqe::U8CString& out);
    int GetResolvedDataTypes(Vqe::U8CString& out);

    // ---- dependencies and synonyms ----
    int GetStoredProcedureDependencies(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString& out);
    int GetFunctionDependencies(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString& out);
    int GetViewDependencies(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString& out);
    int GetSynonymRefObject(std::shared_ptr<IVQDBObjectInfo> synonym, Vqe::U8CString& schema, Vqe::U8CString& name,
                            Vqe::U8CString& unused1, Vqe::U8CString& unused2);
    int GetSynonymRefObjectType(std::shared_ptr<IVQDBObjectInfo> synonym, enVQDB_DATABASE_OBJECT& type);

    // ---- tables ----
    int GetTable(std::shared_ptr<IVQDBObjectInfo> table, Vqe::U8CString& out, bool namesOnly);
    int BuildTable(std::shared_ptr<IVQDBObjectInfo> table, Vqe::U8CString& out, Vqe::U8CString& errors,
                   std::int64_t objectType, ItemWriter writer);
    static Vqe::U8CString AttrBuilder(const VQDBAttributeMap& attributes);
    static Vqe::U8CString AttrBuilderStr(const VQDBAttributeMap& attributes);

    int GetTableColumn(std::shared_ptr<IVQDBObject> item, std::shared_ptr<IVQDBObjectInfo> table, Vqe::U8CString& out);
    int GetTableColumnDefaultValue(std::shared_ptr<IVQDBObject>, std::shared_ptr<IVQDBObjectInfo>, Vqe::U8CString&)
    {
        return 0;
    }
    int GetTableColumnIdentity(std::shared_ptr<IVQDBObject>, std::shared_ptr<IVQDBObjectInfo>, Vqe::U8CString&)
    {
        return 0;
    }
    int GetTableColumnIdentityMax(std::shared_ptr<IVQDBObject>, std::shared_ptr<IVQDBObjectInfo>, Vqe::U8CString&)
    {
        return 0;
    }
    int GetTablePartition(std::shared_ptr<IVQDBObject> item, std::shared_ptr<IVQDBObjectInfo> table,
                          Vqe::U8CString& out);
    int GetSQLScript(std::shared_ptr<IVQDBObject> item, std::shared_ptr<IVQDBObjectInfo> parent, Vqe::U8CString& out);
    int GetTableExecuteDatabase(std::shared_ptr<IVQDBObject> item, Vqe::U8CString& out);
    int BuildTableColumns(std::shared_ptr<IVQDBObjectInfo> table);
    int BuildTableColumns(const char* schema, const char* name);
    int BuildTableSqlScriptts(std::shared_ptr<IVQDBObjectInfo> table);

    // ---- delimited text forms ----
    int GetTableStr(std::shared_ptr<IVQDBObjectInfo> table, Vqe::U8CString& out, bool flag);
    int BuildTableStr(std::shared_ptr<IVQDBObjectInfo> table, Vqe::U8CString& out, Vqe::U8CString& errors,
                      std::int64_t objectType, StrItemWriter writer);
    int GetColumnsStr(std::shared_ptr<IVQDBObjectInfo> table, Vqe::U8CString& out);
    int PrimaryKeysStr(std::shared_ptr<IVQDBObjectInfo> table, Vqe::U8CString& out);
    int ForigenKeysStr(std::shared_ptr<IVQDBObjectInfo> table, Vqe::U8CString& out);
    int IndexesStr(std::shared_ptr<IVQDBObjectInfo> table, Vqe::U8CString& out);
    int GetUniqueConstrainsStr(std::shared_ptr<IVQDBObjectInfo> table, Vqe::U8CString& out);
    int GetTableColumnStr(std::shared_ptr<IVQDBObject> item, Vqe::U8CString& out);

private:
    using ObjectMap = std::unordered_map<Vqe::U8CString, std::shared_ptr<IVQDBObjectInfo>, VQDB::XmlBuilderDetail::BytesHash>;

    bool IsCatalogueDbms() const;
    DB_VERSION_INFO SessionVersion() const;
    int TablePartStr(std::shared_ptr<IVQDBObjectInfo> table, Vqe::U8CString& out, std::int64_t objectType,
                     StrItemWriter writer);
    // The whole document: the general info, the data types (under their
    // watch point where watchDataTypes), then for each section of the
    // type-set form, under its watch point, the text section(index, text)
    // gives when it answers true.
    int BuildDocument(bool watchDataTypes, const std::function<bool(std::size_t, Vqe::U8CString&)>& section);
    int WriteDependencies(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString& out, int kind);
    void AppendTemporalAttributes(const Vqe::U8CString& schema, const Vqe::U8CString& name, Vqe::U8CString& element);
    void ComputeIdentityStart(IVQDBColumnInfo* column, const Vqe::U8CString& columnName,
                              std::shared_ptr<IVQDBObjectInfo> table);

    std::shared_ptr<IVQDBDatabaseSession> m_pSession;
    DB_VERSION_INFO m_Version;
    Vqe::U8CString m_Xml;
    Vqe::U8CString m_Errors;
    std::array<ObjectMap, 17> m_Maps;
    std::unordered_map<std::int64_t, Vqe::U8CString> m_GroupNames;
};

namespace VQDB {

// The DataType element and its marker-text form of one data-type description.
Vqe::U8CString FormatDataTypeInfo(std::shared_ptr<IVQDBObjectInfo> object, const DB_VERSION_INFO& version,
                                  const char* typeName, std::int64_t neutralType, std::int64_t length,
                                  bool lengthValid, std::int64_t precision, bool precisionValid,
                                  std::int64_t leadingPrecision, bool leadingPrecisionValid, std::int64_t minScale,
                                  bool minScaleValid, std::int64_t maxScale, bool maxScaleValid, bool precScaleFixed,
                                  bool isUnsigned, bool unsignedValid, std::int64_t userType,
                                  const char* createParams, std::int64_t quotedIdentifierCase);
Vqe::U8CString FormatDataTypeInfoStr(std::shared_ptr<IVQDBObjectInfo> object, const DB_VERSION_INFO& version,
                                     const char* typeName, std::int64_t neutralType, std::int64_t length,
                                     bool lengthValid, std::int64_t precision, bool precisionValid,
                                     std::int64_t leadingPrecision, bool leadingPrecisionValid,
                                     std::int64_t minScale, bool minScaleValid, std::int64_t maxScale,
                                     bool maxScaleValid, bool precScaleFixed, bool isUnsigned, bool unsignedValid,
                                     const char* createParams);
int AddDataTypeInfo(const DB_VERSION_INFO& version, const SVQDBToDBMSDataType& entry, Vqe::U8CString& out);
int GetVQDBToDBMSDataTypeMapping(const DB_VERSION_INFO& version, const std::vector<SVQDBToDBMSDataType>& entries,
                                 Vqe::U8CString& out);
int GetVQDBToDBMSDataTypeMapping(const DB_VERSION_INFO& version, Vqe::U8CString& out);

// An escaped attribute value whose tabs, line feeds and carriage returns
// are character references ("&#x9;", "&#xA;", "&#xD;"): an XML reader turns
// each of them, written as itself, into a blank, and a carriage return
// before a line feed is a byte of the value like any other.
Vqe::U8CString EscapeAttributeValue(const char* value);

} // namespace VQDB
