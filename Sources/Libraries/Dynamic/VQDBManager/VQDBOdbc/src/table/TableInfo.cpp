#include "table/TableInfo.h"

#include "table/ReadingFlags.h"
#include "table/columns/ColumnList.h"
#include "table/defaults/ColumnDefaultValue.h"
#include "table/identity/ColumnIdentity.h"
#include "table/queries/SubObjectQueries.h"

#include "lists/VQDBList.h"
#include "interfaces/XMLTransform.h"
#include "optionhost/ModelOptions.h"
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

bool ListDbms(long type)
{
    switch (type) {
    case VQDB_DB_DB2: case VQDB_DB_ORA: case VQDB_DB_MSSQL: case VQDB_DB_SYBASE: case VQDB_DB_MySQL:
    case VQDB_DB_INFORMIX: case VQDB_DB_POSTGRESQL: case VQDB_DB_ENTERPRISEDB: case VQDB_DB_GREENPLUM:
    case VQDB_DB_HIRDB: case VQDB_DB_TERADATA: case VQDB_DB_INTERBASE: case VQDB_DB_FIREBIRD:
    case VQDB_DB_SAP_HANA: case VQDB_DB_VPOSTGRES: case VQDB_DB_ADABAS: case VQDB_DB_INGRES: case VQDB_DB_PROGRESS:
        return true;
    default:
        return false;
    }
}

} // namespace

// The executed query of a kind: its rows as a "<Result>" document, handed
// to the kind's CreateObject stylesheet. 100 when there were no rows.
template <class Query>
int CODBCTableInfo::ReadObjects(CODBCDatabaseSession& session, long kind, const std::list<Vqe::U8CString>& names)
{
    auto query = std::make_shared<Query>(session.WeakSelf());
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
    int rc = 300;
    switch (kind) {
    case VQDB_DBO_PRIMARYKEY: rc = ReadObjects<CODBCPrimaryKeyQuery>(session, kind, {}); break;
    case VQDB_DBO_FOREIGNKEY: rc = ReadObjects<CODBCForeignKeyQuery>(session, kind, {}); break;
    case VQDB_DBO_INDEX: rc = ReadObjects<CODBCIndexQuery>(session, kind, {}); break;
    case VQDB_DBO_UNIQUECONSTRAINT: rc = ReadObjects<CODBCUniqueConstraintQuery>(session, kind, {}); break;
    case VQDB_DBO_CHECKCONSTRAINT: rc = ReadObjects<CODBCCheckConstraintQuery>(session, kind, {}); break;
    case VQDB_DBO_RULEBINDING: rc = ReadObjects<CODBCRuleBindingQuery>(session, kind, {}); break;
    case VQDB_DBO_DEFAULTBINDING: rc = ReadObjects<CODBCDefaultBindingQuery>(session, kind, {}); break;
    case VQDB_DBO_COMMENT: rc = ReadObjects<CODBCCommentQuery>(session, kind, {}); break;
    default:
        session.SetLastError(-1, "Objects not supported.", "");
        return 300;
    }
    if (rc < 0 || rc == 300)
        return rc;
    // What the stylesheet attached is the table's; an empty list otherwise.
    list = std::make_shared<CVQDBUnknownList>();
    return 0;
}

int CODBCTableInfo::get_ObjectsFromCache(long kind, std::shared_ptr<VQDBObjectList>& list, const char*)
{
    std::shared_ptr<CODBCDatabaseSession> session = GetSession();
    if (!session)
        return -1;
    return session->GetObjectsFromCache(kind, m_databaseName.c_str(), m_schemaName.c_str(), m_objectName.c_str(),
                                        list, 0);
}

int CODBCTableInfo::get_Objects(long kind, std::shared_ptr<VQDBObjectList>& list, const char* further)
{
    std::shared_ptr<CODBCDatabaseSession> session = GetSession();
    if (!session)
        return -1;
    const auto started = std::chrono::steady_clock::now();
    CLogWrapper::WriteTraceF("\nRead Table %s...", m_objectName.c_str());
    int result = get_ObjectsFromCache(kind, list, further);
    if (result == 100) {
        // Read for the whole database already: a table that is not in the
        // cache has none of the kind.
        if (VQDBTable::ReadingWas(kind, session) && VQDBLists::SessionFlag(*session, "MAIN_PRECACHE_OBJECTS", false)) {
            list = std::make_shared<CVQDBUnknownList>();
            result = 0;
        } else if (kind == VQDB_DBO_COLUMN)
            result = ReadColumns(*session, list);
        else if (kind == 18)
            result = ReadAll(std::make_shared<CODBCColumnDefaultValueList>(session->WeakSelf()), kind, list);
        else if (kind == 19)
            result = ReadAll(std::make_shared<CODBCColumnIdentityList>(session->WeakSelf()), kind, list);
        else if (kind == 20)
            result = ReadAll(std::make_shared<CODBCColumnIdentityMaxList>(session->WeakSelf(), cast<IVQDBTableInfo>()),
                             kind, list);
        else if (!ListDbms(session->get_DbmsVersion()->dbmsType))
            result = ReadByQuery(*session, kind, list);
        else {
            // The key, constraint, index and comment lists of the list
            // DBMSs are not built yet.
            session->SetLastError(-1, "Objects not supported.", "");
            result = 300;
        }
    }
    const long long elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    CLogWrapper::WriteTraceF("\nFINISHED Read Table %s (result: %d, %ld msec)", m_objectName.c_str(), result,
                             static_cast<long>(elapsed));
    return result;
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

int CODBCTableInfo::CreateObjects(long, std::shared_ptr<VQDBObjectList>) { return -3; }

// The CreateObject stylesheet of the kind attaches the rows to this table.
// The table's names go in as string parameters, never as XPath text, so a
// name with & < > ' or " matches as it is.
int CODBCTableInfo::CreateObjects(long kind, Vqe::U8CString text)
{
    static const std::map<long, unsigned> stylesheets = {
        {VQDB_DBO_INDEX, 12},         {VQDB_DBO_FOREIGNKEY, 13},       {VQDB_DBO_PRIMARYKEY, 14},
        {VQDB_DBO_UNIQUECONSTRAINT, 15}, {VQDB_DBO_CHECKCONSTRAINT, 16}, {VQDB_DBO_COMMENT, 17},
        {VQDB_DBO_RULEBINDING, 18},   {VQDB_DBO_DEFAULTBINDING, 19}};
    const auto found = stylesheets.find(kind);
    if (found == stylesheets.end())
        return -3;
    std::shared_ptr<CODBCDatabaseSession> session = GetSession();
    if (!session)
        return -1;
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
        return -1;
    }
}
