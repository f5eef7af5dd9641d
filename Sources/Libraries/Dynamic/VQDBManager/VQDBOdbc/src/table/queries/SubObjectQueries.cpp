/*
 * Fetches a table's keys, indexes, constraints, bindings and comments and collects the rows as XML
 * Row elements in m_result. GetQuery has to run before OpenCursor, which looks at the query text
 * to choose between the DBMS's own query and an ODBC catalog function. The PostFetch overrides
 * then adjust each row: column texts are replaced before the base call that writes the row, while
 * extra attributes are inserted after it, into the element just written. The SQLite classes draw
 * on the CREATE TABLE text for checks and deferred keys, and on the cached column list for
 * collations.
 */
#include "table/queries/SubObjectQueries.h"

#include "table/QueryPatterns.h"
#include "table/checks/SqliteChecks.h"

#include "dbinfoxml/XMLDatabaseInfoBuilder.h"
#include "runtime/logging/LogWrapper.h"

#include <map>

// The result points into a static table, so it stays valid and must not be freed. A kind that is
// not listed gives nullptr.
const CODBCSubObjectQuery::Kind* CODBCSubObjectQuery::Of(long objectKind)
{
    static const Kind kinds[] = {
        {VQDB_DBO_PRIMARYKEY, VQDB_QUERY_PRIMARYKEYLIST, "PrimaryKeyQuery", Fallback::PrimaryKeys, false},
        {VQDB_DBO_FOREIGNKEY, VQDB_QUERY_FOREIGNKEYLIST, "ForeignKeyQuery", Fallback::ForeignKeys, true},
        {VQDB_DBO_INDEX, VQDB_QUERY_INDEXLIST, "IndexQuery", Fallback::Statistics, false},
        {VQDB_DBO_UNIQUECONSTRAINT, VQDB_QUERY_UNIQUECONSTRAINTLIST, "UniqueConstraintQuery", Fallback::None, false},
        {VQDB_DBO_CHECKCONSTRAINT, VQDB_QUERY_CHECKCONSTRAINTLIST, "CheckConstraintQuery", Fallback::None, false},
        {VQDB_DBO_RULEBINDING, VQDB_QUERY_RULEBINDINGLIST, "RuleBindingQuery", Fallback::None, false},
        {VQDB_DBO_DEFAULTBINDING, VQDB_QUERY_DEFAULTBINDINGLIST, "DefaultBindingQuery", Fallback::None, false},
        {VQDB_DBO_COMMENT, VQDB_QUERY_COMMENTLIST, "CommentQuery", Fallback::None, false},
    };
    for (const Kind& kind : kinds)
        if (kind.objectKind == objectKind)
            return &kind;
    return nullptr;
}

Vqe::U8CString CODBCSubObjectQuery::GetQuery()
{
    if (m_asked)
        return m_query;
    // Remembers that the question was put, not its answer, so an empty query is not asked for
    // again either.
    m_asked = true;
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    const DB_VERSION_INFO version = *session->get_DbmsVersion();
    const bool iSeries = version.dbmsType == VQDB_DB_DB2 && version.dbmsSubType == VQDB_DB2_UDB_FOR_AS400_AND_iSERIES;
    // The system names are applied before the query is requested. On iSeries this happens for
    // every kind, elsewhere only for foreign keys when m_systemColumnName is set.
    if (iSeries || (m_systemColumnName && m_kind == VQDB_QUERY_FOREIGNKEYLIST))
        VQDBTable::ApplySystemColumnNames(*session);
    std::map<Vqe::U8CString, Vqe::U8CString> params;
    VQDBTable::SetNamePatterns(params, false, m_schema, m_objectName);
    m_query = session->GetQuery(m_kind, params);
    return m_query;
}

int CODBCSubObjectQuery::OpenCursor()
{
    // An empty query leads three ways: kinds with a fallback go on to the catalog functions below,
    // unique and check constraints report kNotSupported, and the remaining kinds are left to the
    // base class.
    if (!m_query.IsEmpty() || m_fallback == Fallback::None) {
        if (m_query.IsEmpty() && (m_kind == VQDB_QUERY_UNIQUECONSTRAINTLIST || m_kind == VQDB_QUERY_CHECKCONSTRAINTLIST))
            return VQDBLists::kNotSupported;  // quietly: most DBMSs have none
        return CODBCExecuteDatabaseQuery::OpenCursor();
    }
    return VQDBLists::AsResult([&] {
        std::shared_ptr<CODBCDatabaseSession> session = Session();
        CDatabaseApi& api = Api();
        const bool access = session->get_DbmsVersion()->dbmsType == VQDB_DB_ACCESS;
        const Vqe::U8CString none;
        // For foreign keys the primary key side stays empty and this table is given as the foreign
        // side, so the call lists the keys the table holds, not those of other tables that refer
        // to it.
        int rc = -1;
        // The names go to the driver as they are: these functions take
        // plain names, not patterns.
        if (m_fallback == Fallback::Statistics)
            rc = api.SQLStatisticsW(m_hStmt, m_catalog, m_schema, m_objectName, 1 /* SQL_INDEX_ALL */, 0 /* SQL_QUICK */);
        else if (m_fallback == Fallback::PrimaryKeys && access)
            // Access keeps its primary key as a unique index.
            rc = api.SQLStatisticsW(m_hStmt, none, none, m_objectName, 0 /* SQL_INDEX_UNIQUE */, 0 /* SQL_QUICK */);
        else if (m_fallback == Fallback::PrimaryKeys)
            rc = api.SQLPrimaryKeysW(m_hStmt, m_catalog, m_schema, m_objectName);
        else
            rc = api.SQLForeignKeysW(m_hStmt, none, none, none, m_catalog, m_schema, m_objectName);
        // Only negative codes are failures; SQL_SUCCESS_WITH_INFO is 1 and passes.
        if (rc < 0) {
            session->OnSQLError("Open cursor failed.", m_hStmt, nullptr);
            return -1;
        }
        // The width of a catalog function's result comes from the driver. If the call does not
        // return 0, m_resultColumns keeps its value.
        std::int16_t count = 0;
        if (api.SQLNumResultCols(m_hStmt, &count) == 0)
            m_resultColumns = count;
        return 0;
    });
}

Vqe::U8CString CODBCSPPrimaryKeyQuery::GetQuery()
{
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    const DB_VERSION_INFO version = *session->get_DbmsVersion();
    if (version.dbmsType == VQDB_DB_DB2 && version.dbmsSubType == VQDB_DB2_UDB_FOR_AS400_AND_iSERIES)
        VQDBTable::ApplySystemColumnNames(*session);
    m_query = session->GetQuery(VQDB_QUERY_SPPRIMARYKEYLIST, m_schema.c_str(), m_objectName.c_str(), true, false);
    return m_query;
}

// Marks the row as a logical key by inserting an attribute before the two closing characters of
// the element the base call appended. The result must have grown by at least 2 bytes, say from 100
// to 102; otherwise the ending found would be the previous row's, which would be marked a second
// time.
int CODBCSPPrimaryKeyQuery::PostFetch()
{
    const std::size_t before = m_result.bytes().size();
    const int rc = CODBCExecuteDatabaseQuery::PostFetch();
    std::string result = m_result.str();
    if (rc == 0 && !m_columns.empty() && result.size() >= before + 2 && result.compare(result.size() - 2, 2, "/>") == 0) {
        result.insert(result.size() - 2, " logical=\"1\" ");
        m_result = Vqe::U8CString(result.c_str());
    }
    return rc;
}

// Leaves out the base PostFetch, which would write the fetched row itself. One table's row becomes
// one row for each check found in its text, possibly none.
int CODBCSqliteCheckQuery::PostFetch()
{
    Serialize(Input());
    Serialize(Output());
    if (m_columns.size() < 4)
        return 0;
    // Counted from 0: the second result column holds the CREATE TABLE text, the fourth the table's
    // name.
    const std::string sql = m_columns[1].m_text.str(), table = m_columns[3].m_text.str();
    // Names and clauses are free text; a quote or a less-than sign in a check would break the
    // attribute if it were not escaped.
    auto attribute = [](const std::string& value) { return VQDB::EscapeAttributeValue(value.c_str()).str(); };
    for (const VQDBTable::SqliteCheck& check : VQDBTable::NamedApart(VQDBTable::SqliteChecksOf(sql), table)) {
        std::string row = "<Row constraint_name=\"" + attribute(check.name) + "\" check_clause=\"" +
                          attribute(check.clause) + "\" table_schem=\"\" table_name=\"" + attribute(table) + "\" ";
        // A check without a column gets no column_name attribute at all, rather than an empty one.
        if (!check.column.empty())
            row += "column_name=\"" + attribute(check.column) + "\" ";
        row += "/>";
        CLogWrapper::WriteTraceF("\n\t%s", row.c_str());
        m_result += row;
    }
    return 0;
}

// Writes no row: the texts are only kept by table name for TextOf, so Load must come first.
int CODBCSqliteTableTextQuery::PostFetch()
{
    Serialize(Input());
    Serialize(Output());
    if (m_columns.size() >= 4)
        m_texts[m_columns[3].m_text.str()] = m_columns[1].m_text.str();
    return 0;
}

// Empty for an unknown table as well as for an empty text; callers cannot tell the two apart.
std::string CODBCSqliteTableTextQuery::TextOf(const std::string& table) const
{
    const auto found = m_texts.find(table);
    return found == m_texts.end() ? std::string() : found->second;
}

namespace {

// A result column's value replaced by a text of the query's own making.
void SetText(VQDBLists::ResultColumn& column, const std::string& text)
{
    // Text, narrow form and indicator must change together. A column that was NULL has indicator
    // -1 and would still count as NULL without the last step; the text "5" sets it to 1.
    column.m_text = Vqe::U8CString(text.c_str());
    column.SetNarrow(column.m_text.bytes());
    column.m_indicator = static_cast<long>(text.size());
}

// SQLite matches identifiers without regard to case, so "Orders" and "orders" are one name.
bool SameName(const std::string& a, const std::string& b)
{
    return Vqe::U8CString(a.c_str()).CollateNoCase(b.c_str()) == 0;
}

} // namespace

int CODBCSqliteForeignKeyQuery::PostFetch()
{
    // The ODBC rows: PKTABLE_NAME third, FKTABLE_NAME seventh, FKCOLUMN_NAME
    // eighth, DEFERRABILITY fourteenth.
    if (m_columns.size() >= 14) {
        const std::string table = m_columns[6].m_text.str();
        // Each table's text is loaded once and reused for its further rows. A failed load is kept
        // as an empty text, so it is not retried and the driver's DEFERRABILITY stands.
        auto found = m_texts.find(table);
        if (found == m_texts.end()) {
            std::string text;
            if (std::shared_ptr<CODBCDatabaseSession> session = Session()) {
                auto query = std::make_shared<CODBCSqliteTableTextQuery>(session->WeakSelf());
                if (query->Load(m_schema.c_str(), table.c_str()) == 0 && query->GetResult() != Vqe::U8CString("<Error/>"))
                    text = query->TextOf(table);
            }
            found = m_texts.emplace(table, text).first;
        }
        // A row is matched by referenced table and column. If a deferred key on pid refers to
        // parent, the row with parent third and pid eighth gets "5"; other rows keep their value.
        for (const VQDBTable::SqliteForeignKey& key : VQDBTable::SqliteDeferredKeysOf(found->second)) {
            if (!SameName(key.table, m_columns[2].m_text.str()))
                continue;
            for (const std::string& column : key.columns)
                if (SameName(column, m_columns[7].m_text.str()))
                    SetText(m_columns[13], "5");  // SQL_INITIALLY_DEFERRED
        }
    }
    return CODBCSubObjectQuery::PostFetch();
}

// The collation a SQLite table's column declares (empty for BINARY), as
// the table's column list read it from the CREATE TABLE text.
std::string CODBCSqliteKeyQuery::DeclaredCollation(const std::string& table, const std::string& column)
{
    std::string declared;
    VQDBObjectListPtr columns;
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    // Without a session or a column list the answer is empty, which reads the same as BINARY.
    if (session &&
        session->GetObjectsFromCache(VQDB_DBO_COLUMN, m_catalog.c_str(), m_schema.c_str(), table.c_str(), columns, 0) == 0 &&
        columns) {
        columns->Reset();
        std::shared_ptr<IVQDBObject> object;
        while (columns->get_Next(object) == 0 && object) {
            std::shared_ptr<IVQDBColumnInfo> info = object->cast<IVQDBColumnInfo>();
            // The length test has to come before the name is built from the buffer: a name of 1024
            // bytes or more does not fit, and using its length would read past the end.
            char name[1024] = {};
            unsigned long length = 0;
            if (!info || info->get_ColumnName(name, sizeof name, &length) != 0 || length >= sizeof name ||
                Vqe::U8CString(std::string(name, length).c_str()).CollateNoCase(column.c_str()) != 0)
                continue;
            char collation[1024] = {};
            length = 0;
            if (info->get_Collation(collation, sizeof collation, &length) == 0 && length < sizeof collation)
                declared.assign(collation, length);
            break;
        }
    }
    return declared;
}

// Writes the row, then adds the column's declared collation to it, as an empty attribute when none
// is declared. The positions count from 0 and must lie below count, the least number of columns a
// row needs; a shorter row goes out without the attribute.
int CODBCSqliteKeyQuery::PostFetchKey(std::size_t count, std::size_t tableAt, std::size_t columnAt)
{
    const std::size_t before = m_result.bytes().size();
    const int rc = CODBCExecuteDatabaseQuery::PostFetch();
    std::string result = m_result.str();
    if (rc != 0 || m_columns.size() < count || result.size() < before + 2 || result.compare(result.size() - 2, 2, "/>") != 0)
        return rc;
    const std::string declared = DeclaredCollation(m_columns[tableAt].m_text.str(), m_columns[columnAt].m_text.str());
    result.insert(result.size() - 2, "column_collation=\"" + std::string(VQDB::EscapeAttributeValue(declared.c_str()).bytes()) + "\" ");
    m_result = Vqe::U8CString(result.c_str());
    return rc;
}

int CODBCSqliteIndexQuery::PostFetch()
{
    // Must precede PostFetchKey, which writes the row. An empty condition is left alone, so a NULL
    // stays a NULL.
    if (m_columns.size() >= 14 && !m_columns[12].m_text.IsEmpty())
        SetText(m_columns[12], VQDBTable::SqliteIndexWhereOf(m_columns[12].m_text.str()));
    // TABLE_NAME third, COLUMN_NAME ninth, the key's collation fourteenth.
    return PostFetchKey(14, 2, 8);
}

// ODBC's own primary key row has six columns, so one that comes from SQLPrimaryKeys misses the
// required seven and is written without column_collation.
int CODBCSqlitePrimaryKeyQuery::PostFetch()
{
    // TABLE_NAME third, COLUMN_NAME fourth, the key's collation seventh.
    return PostFetchKey(7, 2, 3);
}
