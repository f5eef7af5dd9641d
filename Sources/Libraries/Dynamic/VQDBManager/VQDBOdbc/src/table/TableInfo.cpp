#include "table/TableInfo.h"

#include "identify/SqliteSession.h"
#include "table/ReadingFlags.h"
#include "table/columns/ColumnList.h"
#include "table/defaults/ColumnDefaultValue.h"
#include "table/identity/ColumnIdentity.h"
#include "table/queries/SubObjectQueries.h"
#include "table/subobjects/PartitionList.h"
#include "table/subobjects/SubObjectLists.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbinfoxml/XMLDatabaseInfoBuilder.h"
#include "lists/VQDBList.h"
#include "interfaces/XMLTransform.h"
#include "optionhost/ModelOptions.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"

#include <chrono>

namespace {

// Tables are made on the session (create_new_object with type 0).
const bool registered = [] {
    CODBCDatabaseSession::SetObjectKindItem(VQDB_DBO_TABLE, [](CODBCDatabaseSession& session) {
        return std::shared_ptr<IVQDBObjectInfo>(std::make_shared<CODBCTableInfo>(session.WeakSelf()));
    });
    return true;
}();

bool FourGlDbms(long type)
{
    return type == VQDB_DB_4GL_INFORMIX || type == VQDB_DB_4GL_PROGRESS || type == VQDB_DB_4GL_SEA;
}

// The kinds a list marks as read for the whole database.
bool PrecacheKind(long kind)
{
    switch (kind) {
    case 17: case 18: case 19: case 20: case 21: case 22: case 24: case 25: case 27: case 30: case 31: case 33:
        return true;
    default:
        return false;
    }
}

// The result names of the query route: the attribute names the CreateObject
// stylesheets read.
std::list<Vqe::U8CString> QueryRouteNames(long kind, long dbms)
{
    switch (kind) {
    case VQDB_DBO_PRIMARYKEY:
        if (dbms == VQDB_DB_ACCESS)
            return {};
        if (dbms == VQDB_DB_POSTGRESQL)
            return VQDBTable::Names(
                {"table_cat", "table_schem", "table_name", "column_name", "key_seq", "pk_name", "deferrability"});
        return VQDBTable::Names({"table_cat", "table_schem", "table_name", "column_name", "key_seq", "pk_name"});
    case VQDB_DBO_FOREIGNKEY:
        if (dbms == VQDB_DB_POSTGRESQL)
            return VQDBTable::Names({"pktable_cat", "pktable_schem", "pktable_name", "pkcolumn_name", "fktable_cat",
                                     "fktable_schem", "fktable_name", "fkcolumn_name", "key_seq", "update_rule",
                                     "delete_rule", "fk_name", "pk_name", "deferrability", "match_option", "not_valid",
                                     "delete_set_columns"});
        return VQDBTable::Names({"pktable_cat", "pktable_schem", "pktable_name", "pkcolumn_name", "fktable_cat", "fktable_schem",
                      "fktable_name", "fkcolumn_name", "key_seq", "update_rule", "delete_rule", "fk_name", "pk_name",
                      "deferrability"});
    case VQDB_DBO_UNIQUECONSTRAINT:
        if (dbms == VQDB_DB_POSTGRESQL)
            return VQDBTable::Names({"constraint_name", "column_name", "position", "deferrability"});
        return VQDBTable::Names({"constraint_name", "column_name", "position"});
    case VQDB_DBO_CHECKCONSTRAINT:
        return VQDBTable::Names({"constraint_name", "check_clause"});
    case VQDB_DBO_COMMENT:
        return VQDBTable::Names({"column", "comments"});
    case VQDB_DBO_RULEBINDING:
        return VQDBTable::Names({"schema", "table", "constraint_schema", "constraint_name", "column", "rule_clause"});
    case VQDB_DBO_DEFAULTBINDING:
        return VQDBTable::Names({"schema", "table", "constraint_schema", "constraint_name", "column", "default_clause",
                      "is_udtdefault"});
    case VQDB_DBO_INDEX:
        return VQDBTable::Names({"table_cat", "table_schem", "table_name", "non_unique", "index_qualifier", "index_name", "type",
                      "ordinal_position", "column_name", "asc_or_desc", "cardinality", "pages", "filter_condition"});
    default:
        return {};
    }
}

} // namespace

CODBCTableInfo::CODBCTableInfo(SessionLink session) : CODBCObjectInfoT<0, IVQDBTableInfo>(session)
{
    std::shared_ptr<CODBCDatabaseSession> held = session.lock();
    if (!held)
        return;
    std::shared_ptr<IVQDBObjectInfo> data;
    if (held->create_new_object(data, VQDB_DBO_TABLEDATA) != 0 || !data)
        return;
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(static_cast<IVQDBOptionSet*>(data.get()), "XMLName",
                                                      VQDBIdentifierTypeToString(VQDB_DBO_TABLEDATA));
    ChildObjects_insert(data);
    // The link names the table without owning it: the table owns its data
    // child, and an owning link back would keep both alive for ever.
    CVQDBOptionWrapper::SetOptSetParam<std::shared_ptr<IVQDBObjectInfo> >(
        static_cast<IVQDBOptionSet*>(data.get()), "Parent", VQDB::NonOwning<IVQDBObjectInfo>(this));
}

// The executed query of a kind: its rows as a "<Result>" document, handed
// to the kind's CreateObject stylesheet. 100 when there were no rows.
int CODBCTableInfo::ReadObjects(const std::shared_ptr<CODBCSubObjectQuery>& query, long kind,
                                const std::list<Vqe::U8CString>& names)
{
    if (!names.empty())
        query->SetColumnNames(names);
    const int rc = query->Load(m_schemaName.c_str(), m_objectName.c_str());
    if (rc != 0)
        return rc;
    const Vqe::U8CString result = query->GetResult();
    m_lastResult = result;
    if (result == Vqe::U8CString("<Result></Result>"))
        return 100;
    // A fetch that failed is a failure of the read, not a document.
    if (result == Vqe::U8CString("<Error/>"))
        return -1;
    CreateObjects(kind, result);
    return 0;
}

int CODBCTableInfo::ReadByQuery(CODBCDatabaseSession& session, long kind, std::shared_ptr<VQDBObjectList>& list)
{
    const std::list<Vqe::U8CString> names = QueryRouteNames(kind, session.get_DbmsVersion()->dbmsType);
    const CODBCSubObjectQuery::Kind* query = CODBCSubObjectQuery::Of(kind);
    if (!query)
        return -4;
    std::shared_ptr<CODBCSubObjectQuery> executed =
        kind == VQDB_DBO_CHECKCONSTRAINT && IsSqliteSession(session)
            ? std::make_shared<CODBCSqliteCheckQuery>(session.WeakSelf())
        : kind == VQDB_DBO_INDEX && IsSqliteSession(session)
            ? std::make_shared<CODBCSqliteIndexQuery>(session.WeakSelf())
        : kind == VQDB_DBO_FOREIGNKEY && IsSqliteSession(session)
            ? std::make_shared<CODBCSqliteForeignKeyQuery>(session.WeakSelf())
        : kind == VQDB_DBO_PRIMARYKEY && IsSqliteSession(session)
            ? std::make_shared<CODBCSqlitePrimaryKeyQuery>(session.WeakSelf())
            : std::make_shared<CODBCSubObjectQuery>(session.WeakSelf(), *query);
    const int rc = ReadObjects(executed, kind, names);
    if (rc != 0 && rc != 100)
        return rc;
    // What the stylesheet attached is the table's; the cache answers the
    // next request with an empty list.
    list = std::make_shared<CVQDBUnknownList>();
    session.AddObjectsToCache(kind, m_databaseName.c_str(), m_schemaName.c_str(), m_objectName.c_str(), list);
    return rc;
}

int CODBCTableInfo::ReadByList(CODBCDatabaseSession& session, long kind, std::shared_ptr<VQDBObjectList>& list)
{
    const auto link = session.WeakSelf();
    const DB_VERSION_INFO version = *session.get_DbmsVersion();
    // Sybase ASE keeps a logical primary key of its own beside the one the
    // list reads: its query attaches it first.
    if (kind == VQDB_DBO_PRIMARYKEY && version.dbmsType == VQDB_DB_SYBASE &&
        version.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE) {
        const int rc =
            ReadObjects(std::make_shared<CODBCSPPrimaryKeyQuery>(link), kind, QueryRouteNames(kind, version.dbmsType));
        if (rc != 0 && rc != 100)
            return rc;
    }
    std::shared_ptr<CODBCSubObjectListBase> made = VQDBTable::MakeSubObjectList(kind, link);
    if (!made)
        return -4;
    made->SetTemplateNameCheck(true);
    return ReadAll(made, kind, list);
}

int CODBCTableInfo::get_ObjectsFromCache(long kind, std::shared_ptr<VQDBObjectList>& list, const char*)
{
    std::shared_ptr<CODBCDatabaseSession> session = GetSession();
    if (!session)
        return -1;
    return session->GetObjectsFromCache(kind, m_databaseName.c_str(), m_schemaName.c_str(), m_objectName.c_str(),
                                        list, 0);
}

bool CODBCTableInfo::GetReadStructureStatus(long kind, int& status)
{
    const auto found = m_ReadStatusMap.find(kind);
    if (found != m_ReadStatusMap.end()) {
        status = found->second;
        return true;
    }
    if (VQDBTable::NotSupported(kind, GetSession())) {
        status = 300;
        return true;
    }
    return false;
}

void CODBCTableInfo::SetReadStructureStatus(long kind, int status)
{
    m_ReadStatusMap[kind] = status;
    if (status == 300)
        VQDBTable::SetNotSupported(kind, GetSession());
}

int CODBCTableInfo::get_Objects(long kind, std::shared_ptr<VQDBObjectList>& list, const char* further)
{
    list.reset();
    std::shared_ptr<CODBCDatabaseSession> session = GetSession();
    if (!session)
        return -1;
    if (get_ObjectsFromCache(kind, list, further) != 100)
        return list ? 0 : -1;
    list.reset();
    // Read for the whole database already: a table that is not in the
    // cache has none of the kind, unless that read left its rows out.
    if (PrecacheKind(kind) && VQDBTable::ReadingWas(kind, session) &&
        !VQDBTable::LeftOut(kind, session, m_objectName.c_str()) &&
        VQDBLists::SessionFlag(*session, "MAIN_PRECACHE_OBJECTS", true)) {
        list = std::make_shared<CVQDBUnknownList>();
        return 0;
    }
    const DB_VERSION_INFO version = *session->get_DbmsVersion();
    if (FourGlDbms(version.dbmsType) && kind >= 21 && kind <= 35)
        return 100;
    if (kind == 29 || (further && std::string(further) == "UnknownList")) {
        list = std::make_shared<CVQDBUnknownList>();
        session->AddObjectsToCache(kind, m_databaseName.c_str(), m_schemaName.c_str(), m_objectName.c_str(), list);
        return 0;
    }
    int earlier = 0;
    if (GetReadStructureStatus(kind, earlier) && earlier != 0)
        return earlier;

    const auto started = std::chrono::steady_clock::now();
    const Vqe::U8CString kindName = VQDBIdentifierTypeToString(static_cast<std::uint64_t>(kind));
    CLogWrapper::WriteTraceF("\nRead Table %s...", kindName.c_str());
    const int result = Read(*session, kind, list);
    if (result < 0 || result == 300 || result == -4) {
        list.reset();
        return result;
    }
    const long long elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    CLogWrapper::WriteTraceF("\nFINISHED Read Table %s (result: %d, %ld msec)", kindName.c_str(), result,
                             static_cast<long>(elapsed));
    SetReadStructureStatus(kind, result);
    return result;
}

int CODBCTableInfo::Read(CODBCDatabaseSession& session, long kind, std::shared_ptr<VQDBObjectList>& list)
{
    const DB_VERSION_INFO version = *session.get_DbmsVersion();
    switch (kind) {
    case VQDB_DBO_COLUMN: return ReadColumns(session, list);
    case 18: return ReadAll(std::make_shared<CODBCColumnDefaultValueList>(session.WeakSelf()), kind, list);
    case 19: return ReadAll(std::make_shared<CODBCColumnIdentityList>(session.WeakSelf()), kind, list);
    case 20:
        return ReadAll(std::make_shared<CODBCColumnIdentityMaxList>(session.WeakSelf(), cast<IVQDBTableInfo>()), kind,
                       list);
    case VQDB_DBO_PHYSICALFILEKEY:
        if (version.dbmsType == VQDB_DB_DB2 && version.dbmsSubType == VQDB_DB2_UDB_FOR_AS400_AND_iSERIES) {
            auto keys = std::make_shared<CODBCIndexesList>(session.WeakSelf(), cast<IVQDBTableInfo>(), true);
            keys->SetTemplateNameCheck(true);
            return ReadAll(keys, kind, list);
        }
        return -4;
    case 26:
        if (version.dbmsType == VQDB_DB_SYBASE && version.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE &&
            version.majorVersion > 14)
            return ReadAll(std::make_shared<CODBCPartitionList>(session.WeakSelf()), kind, list);
        return -4;
    case VQDB_DBO_PRIMARYKEY: case VQDB_DBO_FOREIGNKEY: case VQDB_DBO_UNIQUECONSTRAINT: case VQDB_DBO_CHECKCONSTRAINT:
    case VQDB_DBO_COMMENT: case VQDB_DBO_RULEBINDING: case VQDB_DBO_DEFAULTBINDING: case VQDB_DBO_INDEX:
        if (VQDBTable::SubObjectListDbms(version.dbmsType))
            return ReadByList(session, kind, list);
        return ReadByQuery(session, kind, list);
    default:
        return -4;
    }
}

// A list hands every table it reads to the session's cache; the caller
// gets this table's list from there.
template <class List>
int CODBCTableInfo::ReadAll(std::shared_ptr<List> rows, long kind, std::shared_ptr<VQDBObjectList>& list)
{
    int rc = rows->Load(m_databaseName.c_str(), m_schemaName.c_str(), m_objectName.c_str());
    if (rc < 0 || rc == 300)
        return rc;
    typename List::Item item;
    while ((rc = rows->get_Next(item)) == 0) {
    }
    if (rc != 100)
        return rc;
    rc = get_ObjectsFromCache(kind, list, nullptr);
    if (rc == 100) {
        list = std::make_shared<CVQDBUnknownList>();
        rc = 0;
    }
    return rc;
}

namespace {

// The column list takes its columns' defaults and identities from the
// cache: both are read first. A table list of the rows of columns of its
// own never holds them.
class ColumnListLoad : public CODBCColumnList {
public:
    using CODBCColumnList::CODBCColumnList;
    int Load(const char* catalog, const char* schema, const char* table)
    {
        return CODBCColumnList::Load(catalog, schema, table, nullptr);
    }
};

} // namespace

int CODBCTableInfo::ReadColumns(CODBCDatabaseSession& session, std::shared_ptr<VQDBObjectList>& list)
{
    for (long kind : {18L, 19L, 20L}) {
        std::shared_ptr<VQDBObjectList> ignored;
        const int rc = get_Objects(kind, ignored, nullptr);
        if (rc < 0)
            return rc;
    }
    auto columns = std::make_shared<ColumnListLoad>(session.WeakSelf(), cast<IVQDBTableInfo>());
    columns->SetTemplateNameCheck(true);
    return ReadAll(columns, VQDB_DBO_COLUMN, list);
}

// The rows of sub-object items that belong to this table, as one document
// for the kind's stylesheet; the cache then answers the kind with an empty
// list. 100 whether or not rows were handed on.
int CODBCTableInfo::CreateObjects(long kind, std::shared_ptr<VQDBObjectList> items)
{
    if (!items)
        return -1;
    try {
        std::string rows;
        items->Reset();
        for (;;) {
            std::shared_ptr<IVQDBObject> item;
            const int rc = items->get_Next(item);
            if (rc == 100 || (rc == 0 && !item))
                break;
            if (rc < 0)
                return rc;
            auto row = item->cast<IVQDBExecuteDatabaseInfo>();
            if (!row)
                continue;
            const Vqe::U8CString schema = row->get_SchemaName(), name = row->get_ObjectName();
            if (schema.str() != m_schemaName.str() || name.str() != m_objectName.str())
                continue;
            Vqe::U8CString body;
            row->get_XmlBody(body);
            rows += body.str();
        }
        if (rows.empty())
            return 100;
        CreateObjects(kind, Vqe::U8CString(("<Result>" + rows + "</Result>").c_str()));
        if (std::shared_ptr<CODBCDatabaseSession> session = GetSession())
            session->AddObjectsToCache(kind, m_databaseName.c_str(), m_schemaName.c_str(), m_objectName.c_str(),
                                       std::make_shared<CVQDBUnknownList>());
        return 100;
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return -1;
    }
}

// The CreateObject stylesheet of the kind attaches the rows to this table.
// The table's names go in as string parameters, never as XPath text, so a
// name with & < > ' or " matches as it is.
int CODBCTableInfo::CreateObjects(long kind, Vqe::U8CString text)
{
    static const std::map<long, unsigned> stylesheets = {
        {VQDB_DBO_INDEX, 12},         {VQDB_DBO_FOREIGNKEY, 13},       {VQDB_DBO_PRIMARYKEY, 14},
        {VQDB_DBO_UNIQUECONSTRAINT, 15}, {VQDB_DBO_CHECKCONSTRAINT, 16}, {VQDB_DBO_COMMENT, 17},
        {VQDB_DBO_RULEBINDING, 18},   {VQDB_DBO_DEFAULTBINDING, 19}, {VQDB_DBO_PHYSICALFILEKEY, 12}};
    const auto found = stylesheets.find(kind);
    if (found == stylesheets.end())
        return -1;
    std::shared_ptr<CODBCDatabaseSession> session = GetSession();
    if (!session)
        return -1;
    // SQL Server rule and default texts keep their line ends through the
    // stylesheet as markers of their own.
    if (session->get_DbmsVersion()->dbmsType == VQDB_DB_MSSQL &&
        (kind == VQDB_DBO_RULEBINDING || kind == VQDB_DBO_DEFAULTBINDING))
        text.Replace("\n", kind == VQDB_DBO_RULEBINDING ? "__rule_end_del__" : "__default_end_del__");
    try {
        std::shared_ptr<xsltwrap::XMLTransform> transform = session->GetTransformer(found->second);
        if (!transform)
            return -1;
        int id = 0;
        VQDBModelOptions::GetInt(this, "ObjectID", id);
        transform->ResetParam(true);
        transform->ResetDocuments();
        if (!transform->SetSource(text.str()) || !transform->SetParam("object", std::to_string(id)) ||
            !transform->SetParamString("tr_schema", m_schemaName.str()) ||
            !transform->SetParamString("tr_object", m_objectName.str()))
            return -1;
        const bool done = transform->Transform(session->get_DbmsVersion());
        transform->ResetDocuments();
        return done ? 0 : -1;
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return -1;
    }
}

int CODBCTableInfo::get_BodyXML_Option(Vqe::U8CString& body)
{
    Vqe::U8CString stored;
    if (GetStrOptValue("BodyXML", stored) == 0) {
        body = stored;
        return 0;
    }
    bool created = false;
    CVQDBOptionWrapper::GetOptSetParam<bool>(static_cast<IVQDBOptionSet*>(static_cast<IVQDBObjectInfo*>(this)),
                                            "TargetObjectCreatedInTranslator", created);
    if (created)
        return 0;
    std::shared_ptr<CODBCDatabaseSession> session = GetSession();
    if (!session)
        return 0;
    try {
        CXMLDatabaseInfoBuilder builder(std::shared_ptr<IVQDBDatabaseSession>(session, session.get()));
        builder.GetTable(cast<IVQDBObjectInfo>(), body, false);
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTraceF("\nFAILED to build the XML of table %s", m_objectName.c_str());
    }
    return 0;
}
