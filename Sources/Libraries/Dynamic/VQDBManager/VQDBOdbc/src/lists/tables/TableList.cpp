#include "lists/tables/TableList.h"

#include "lists/SearchPatterns.h"
#include "identify/SqliteSession.h"

#include "dbms/IdentifierRules.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "optionhost/ModelOptions.h"
#include "runtime/errors/MorvaneError.h"

#include <string>

namespace {

using namespace VQDBListStream;

constexpr std::int16_t kCWChar = -8;

long DecimalOption(CODBCDatabaseSession& session, const char* name)
{
    Vqe::U8CString text;
    VQDBModelOptions::GetText(&session, name, text);
    return static_cast<long>(VQDBLists::NumberOr0(text.str()));
}

bool TrimsNames(long type)
{
    return type == VQDB_DB_DB2 || type == VQDB_DB_INTERBASE || type == VQDB_DB_FIREBIRD || type == VQDB_DB_INGRES;
}

bool NoCatalog(long type)
{
    switch (type) {
    case VQDB_DB_MySQL: case VQDB_DB_PERVASIVE: case VQDB_DB_ACCESS: case VQDB_DB_INTERBASE:
    case VQDB_DB_FIREBIRD: case 60: case VQDB_DB_EXCEL: case VQDB_DB_FOXPRO: case VQDB_DB_LOTUS_NOTES:
        return true;
    default:
        return false;
    }
}

} // namespace

const std::array<const char*, 49> CODBCTableList::sysSchemasOra = {
    "ANONYMOUS", "APEX_PUBLIC_USER", "APEX_030200", "APPQOSSYS", "BI", "CTXSYS", "DBSNMP", "DIP", "DMSYS",
    "EXFSYS", "FLOWS_%", "HR", "IX", "LBACSYS", "MDDATA", "MDSYS", "MGMT_VIEW", "ODM", "ODM_MTR", "OE",
    "ORACLE_OCM", "ORDDATA", "ORDPLUGINS", "ORDSYS", "OUTLN", "PM", "SCOTT", "SH", "SI_INFORMTN_SCHEMA",
    "SPATIAL_CSW_ADMIN_USR", "SPATIAL_WFS_ADMIN_USR", "SYS", "SYSMAN", "SYSTEM", "TRACESRV", "MTSSYS",
    "OASPUBLIC", "OLAPSYS", "OWBSYS", "OWBSYS_AUDIT", "WEBSYS", "WK_PROXY", "WKSYS", "WK_TEST", "WMSYS", "XDB",
    "OSE$HTTP$ADMIN", "AURORA$JIS$UTILITY$", "AURORA$ORB$UNAUTHENTICATED"};

CODBCTableList::CODBCTableList(SessionLink session)
    : CODBCObjectWithBodyList(std::move(session), {VQDB_DBO_TABLE, "TableList"}),
      m_TypeColumn(std::make_unique<CODBWCharBindColumn>(4, 2049)),
      m_TypeNameColumn(std::make_unique<CODBWCharBindColumn>(6, 2049)),
      m_RemarksColumn(std::make_unique<CODBWCharBindColumn>(5, 2049))
{
    m_catalogColumn->m_column = 1;
    m_schemaColumn->m_column = 2;
    m_nameColumn->m_column = 3;
    m_bSysTableQuery = false;
}

int CODBCTableList::CallTablesFunction(const Vqe::U8CString& catalog, const Vqe::U8CString& schema,
                                       const Vqe::U8CString& name, Vqe::U8CString types)
{
    CDatabaseApi& api = Api();
    const bool access = IsType(VQDB_DB_ACCESS);
    CLogWrapper::WriteTraceF("\nSQLTables(catalog \"%s\", schema \"%s\", table \"%s\", types \"%s\")", catalog.c_str(),
                             schema.c_str(), name.c_str(), types.c_str());
    auto call = [&] {
        return access ? api.SQLTables(m_hStmt, catalog, schema, name, types)
                      : api.SQLTablesW(m_hStmt, catalog, schema, name, types);
    };
    if (call() >= 0)
        return 0;
    types = "TABLE";
    if (m_templateNameCheck)
        types += ",VIEW";
    FreeCursor();
    if (AllocateCursor() < 0)
        return -1;
    if (call() < 0) {
        Session()->OnSQLError("Open cursor failed.", m_hStmt, nullptr);
        return -1;
    }
    return 0;
}

int CODBCTableList::OpenCursor()
{
    return VQDBLists::AsResult([&] {
        std::shared_ptr<CODBCDatabaseSession> session = Session();
        const long dbms = m_DbVersion.dbmsType;
        const bool firebird = dbms == VQDB_DB_INTERBASE || dbms == VQDB_DB_FIREBIRD;
        const bool called =
            m_templateNameCheck && VQDBLists::SessionFlag(*session, "IS_TABLE_LIST_CALLED", false);
        if (TrimsNames(dbms))
            m_objectName.TrimRight();

        // The names reach the driver's function as values: unchanged, and
        // escaped as patterns only where one exact table is meant.
        Vqe::U8CString catalog = m_catalog, schema = m_schema, name = m_objectName;
        if (dbms == VQDB_DB_ORA) {
            for (Vqe::U8CString* text : {&catalog, &schema, &name})
                if (text->Find("\\") >= 0)
                    *text = Vqe::U8CString("\"") + *text + "\"";
        }
        if (schema.IsEmpty() && !(dbms == VQDB_DB_INFORMIX && !catalog.IsEmpty()))
            schema = session->get_DefaultSchema();
        if (NoCatalog(dbms))
            catalog = Vqe::U8CString();
        Vqe::U8CString types = GetVQDBDBTableType(static_cast<std::uint64_t>(dbms),
                                                  static_cast<std::uint64_t>(m_DbVersion.dbmsSubType));

        Vqe::U8CString query;
        if (m_templateNameCheck && (!firebird || called)) {
            if (types.Find("VIEW") < 0)
                types += ",VIEW";
        } else if (firebird) {
            if (DecimalOption(*session, "FB_DIALECT") <= 2)
                query = session->GetQuery(VQDB_QUERY_TABLELIST_LOW_DIALECT, 0, m_catalog.c_str(), m_schema.c_str(),
                                          m_objectName.c_str(), m_bLoadBody, false);
            else
                query = GetQuery(m_catalog.c_str(), m_schema.c_str(), m_objectName.c_str());
        } else
            query = GetQuery(m_catalog.c_str(), m_schema.c_str(), m_objectName.c_str());

        if (query.IsEmpty() && dbms == VQDB_DB_ORA) {
            for (const char* system : sysSchemasOra)
                if (schema == Vqe::U8CString(system)) {
                    m_bSysTableQuery = true;
                    break;
                }
            if (m_bSysTableQuery)
                query = session->GetQuery(VQDB_QUERY_SYSTABLELIST, 0, m_catalog.c_str(), m_schema.c_str(),
                                          m_objectName.c_str(), m_bLoadBody, false);
        }
        if (!query.IsEmpty()) {
            CLogWrapper::WriteTraceF("\nTable list query:\n%s\n", query.c_str());
            return CODBCObjectWithBodyList::OpenCursor();
        }

        CLogWrapper::WriteTrace("\nTable list query is empty.\n");
        m_tempCache->Clear();
        m_tempCache->Reset();
        // The MySQL family's database is the ODBC catalog, and its driver
        // refuses a schema name ("Schemas are not supported"): the database
        // goes in as the catalog, and each row's catalog is read back (the
        // driver matches it as a pattern: `a_b` is also `axb`), so that only
        // the database asked for is taken.
        if (dbms == VQDB_DB_MySQL && !schema.IsEmpty()) {
            catalog = schema;
            schema = Vqe::U8CString();
            m_bindCatalog = true;
        }
        if (m_templateNameCheck) {
            const Vqe::U8CString escape = VQDBLists::SearchPatternEscape(*session);
            schema = VQDBLists::LiteralPattern(schema, escape);
            name = VQDBLists::LiteralPattern(name, escape);
        }
        return CallTablesFunction(catalog, schema, name, types);
    });
}

int CODBCTableList::BindColumns()
{
    return VQDBLists::AsResult([&] {
        const int base = CODBCObjectList::BindColumns();
        std::shared_ptr<CODBCDatabaseSession> session = Session();
        const long dialect = DecimalOption(*session, "FB_DIALECT");
        if (base < 0)
            return base;
        for (CODBWCharBindColumn* c : {m_TypeColumn.get(), m_RemarksColumn.get()})
            if (Bind(c->m_column, c->m_buffer.get(), static_cast<long>(c->m_bindLength), &c->m_indicator) < 0)
                return -1;
        m_typeNameBound = false;
        if ((IsType(VQDB_DB_INTERBASE) || IsType(VQDB_DB_FIREBIRD)) && dialect > 2) {
            CODBWCharBindColumn& c = *m_TypeNameColumn;
            if (Bind(c.m_column, c.m_buffer.get(), static_cast<long>(c.m_bindLength), &c.m_indicator) < 0)
                return -1;
            m_typeNameBound = true;
        }
        return base;
    });
}

int CODBCTableList::PreFetch()
{
    m_TypeColumn->Clean();
    m_RemarksColumn->Clean();
    if (IsType(VQDB_DB_INTERBASE) || IsType(VQDB_DB_FIREBIRD)) {
        m_TypeNameColumn->Clean();
        m_fetchedTypeName = Vqe::U8CString();
    }
    return CODBCObjectList::PreFetch();
}

// No body is read: the object list's fetch alone.
int CODBCTableList::Fetch() { return CODBCObjectList::Fetch(); }

int CODBCTableList::Serialize(Vqe::VQInputStream* in)
{
    if (ReplayHere(in)) {
        if (!ReadText(in, m_TypeColumn->m_text) || !ReadText(in, m_RemarksColumn->m_text))
            ReplayFailed();
        if ((IsType(VQDB_DB_INTERBASE) || IsType(VQDB_DB_FIREBIRD)) && !ReadText(in, m_fetchedTypeName))
            ReplayFailed();
    }
    return CODBCObjectList::Serialize(in);
}

int CODBCTableList::Serialize(Vqe::VQOutputStream* out)
{
    if (out) {
        WriteText(out, m_TypeColumn->m_text.bytes());
        WriteText(out, m_RemarksColumn->m_text.bytes());
        if (IsType(VQDB_DB_INTERBASE) || IsType(VQDB_DB_FIREBIRD))
            WriteText(out, m_fetchedTypeName.bytes());
    }
    return CODBCObjectList::Serialize(out);
}

int CODBCTableList::PostFetch()
{
    return VQDBLists::AsResult([&] {
        m_TypeColumn->ConvertWcharToUTF8();
        m_RemarksColumn->ConvertWcharToUTF8();
        m_TypeNameColumn->ConvertWcharToUTF8();
        if (m_typeNameBound) {
            m_fetchedTypeName = m_TypeNameColumn->m_text;
            m_fetchedTypeName.TrimRight();
        }
        int r = CODBCObjectList::PostFetch();
        if (r < 0)
            return r;
        if (r == 0) {
            if (IsType(VQDB_DB_MSSQL) && m_fetchedSchema.CollateNoCase("dbo") == 0 &&
                m_fetchedName.CollateNoCase("dtproperties") == 0)
                r = 1;
            if (IsType(VQDB_DB_ACCESS) && m_fetchedName.CollateNoCase("MSysTables") == 0)
                r = 1;
            // SQLite's driver lists its own tables (sqlite_sequence of an
            // AUTOINCREMENT key, the statistics of ANALYZE) as tables: copied,
            // they would land as user tables in the target.
            if (IsType(60) && IsSqliteInternalName(m_fetchedName.c_str()) && IsSqliteSession(*Session()))
                r = 1;
        }
        // The MySQL family's driver names the database as the row's catalog
        // and no schema; the model's schema of the table is its database,
        // as the query set's list gives it.
        if (r == 0 && IsType(VQDB_DB_MySQL) && m_fetchedSchema.IsEmpty()) {
            m_fetchedSchema = m_fetchedCatalog;
            m_fetchedCatalog = Vqe::U8CString();
        }
        if (TrimsNames(m_DbVersion.dbmsType)) {
            m_objectName.TrimRight();
            m_fetchedName.TrimRight();
        }
        if (r == VQDBLists::kNoData) {
            const Vqe::U8CString prefix =
                m_schema.IsEmpty() ? Vqe::U8CString("\"\", ") : m_schema + Vqe::U8CString(", ");
            long length = 0;
            m_tempCache->get_Length(&length);
            CLogWrapper::WriteTraceF("\n\tAdding TableList (%s%s) length = %d to cache", prefix.c_str(),
                                     m_objectName.c_str(), static_cast<int>(length));
            Session()->AddObjectsToCache(0, m_catalog.c_str(), m_schema.c_str(), m_objectName.c_str(), m_tempCache);
        }
        return r;
    });
}

int CODBCTableList::CreateItem(Item& item)
{
    const int rc = CODBCObjectWithBodyList::CreateItem(item);
    if (item) {
        if (std::shared_ptr<IVQDBTableInfo> table = item->cast<IVQDBTableInfo>())
            table->set_TableType(m_TypeColumn->m_text);
    }
    if (IsDb2ForI())
        CLogWrapper::WriteTraceF("\nTable %s.%s type: %s.", m_fetchedSchema.c_str(), m_fetchedName.c_str(),
                                 m_TypeColumn->m_text.c_str());
    return rc;
}
