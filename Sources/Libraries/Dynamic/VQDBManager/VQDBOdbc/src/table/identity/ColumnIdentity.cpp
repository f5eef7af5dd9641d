/*
 * Reads a table's identity columns with the DBMS's identity query, and the highest value in such a
 * column with a second query. The constructors decide which result column carries which field and
 * register it; CreateItem then copies the current row's values into a new item. The maximum list
 * depends on the first one: it asks its table for the kind 19 objects to learn the column name,
 * and without a name it has no query. A missing number and a NULL look alike to callers, since
 * both leave the indicator at -1.
 */
#include "table/identity/ColumnIdentity.h"

namespace {

constexpr std::int16_t kCDouble = 8;     // SQL_C_DOUBLE
constexpr std::int16_t kCSBigInt = -25;  // SQL_C_SBIGINT

} // namespace

CODBCColumnIdentityList::CODBCColumnIdentityList(SessionLink session)
    : CODBCColumnRowsListT(std::move(session), 19, VQDB_QUERY_COLUMNIDENTITYLIST, "ColumnIdentityList")
{
    // With the session gone no column is registered and every position keeps its initial value.
    std::shared_ptr<CODBCDatabaseSession> s = m_pDatabaseSession.lock();
    if (!s)
        return;
    const DB_VERSION_INFO version = *s->get_DbmsVersion();
    // Two result layouts: the first puts schema and table in front, the other starts with the
    // column name. The start value is therefore column 4 in the first and column 2 in the second.
    if (VQDBTable::QueryMapDbms(version.dbmsType)) {
        m_schemaColumn = 1;
        m_tableColumn = 2;
        m_nameColumn = 3;
        m_startColumn = 4;
        m_incrementColumn = 5;
        m_generatedColumn = 6;
        // Column 7 depends on the DBMS: the minimum on Teradata, the maximum on DB2 subtype 1, the
        // sequence's last value on PostgreSQL. A position set in the wrong branch would read
        // another field's data.
        if (version.dbmsType == VQDB_DB_TERADATA) {
            m_minimumColumn = 7;
            m_maximumColumn = 8;
            m_cycleColumn = 9;
        } else if (version.dbmsType == VQDB_DB_DB2 && version.dbmsSubType == VQDB_DB2_UDB_FOR_LUW)
            m_maximumColumn = 9;
        else if (version.dbmsType == VQDB_DB_DB2 && version.dbmsSubType == 1)
            m_maximumColumn = 7;
        else if (version.dbmsType == VQDB_DB_POSTGRESQL) {
            m_lastValueColumn = 7;
            m_isCalledColumn = 8;
        }
    } else {
        m_nameColumn = 1;
        m_startColumn = 2;
        m_incrementColumn = 3;
        m_generatedColumn = 4;
    }
    // The positions must be settled before these calls. Those the DBMS does not deliver are still
    // kNone here.
    AddText(m_schemaColumn);
    AddText(m_tableColumn);
    AddText(m_nameColumn);
    AddNumber(m_startColumn, kCDouble);
    AddNumber(m_incrementColumn, kCDouble);
    AddText(m_generatedColumn);
    AddNumber(m_minimumColumn, kCSBigInt);
    AddNumber(m_maximumColumn, kCSBigInt);
    AddText(m_cycleColumn);
    AddText(m_lastValueColumn);
    AddText(m_isCalledColumn);
    m_keyColumn = m_nameColumn;
}

// A field without a bound column keeps the item's default indicator of -1, so its getter answers
// 100, just as for a NULL from the server.
int CODBCColumnIdentityList::CreateItem(Item& item)
{
    auto identity = std::make_shared<CODBCColumnIdentityInfo>();
    identity->m_columnName = TextOf(m_nameColumn);
    identity->m_generated = TextOf(m_generatedColumn);
    identity->m_cycle = TextOf(m_cycleColumn);
    identity->m_lastValue = TextOf(m_lastValueColumn);
    identity->m_isCalled = TextOf(m_isCalledColumn);
    if (Number* n = NumberAt(m_startColumn)) {
        identity->m_start = n->value.asDouble;
        identity->m_startIndicator = n->indicator;
    }
    if (Number* n = NumberAt(m_incrementColumn)) {
        identity->m_increment = n->value.asDouble;
        identity->m_incrementIndicator = n->indicator;
    }
    if (Number* n = NumberAt(m_minimumColumn)) {
        identity->m_minimum = n->value.asInteger;
        identity->m_minimumIndicator = n->indicator;
    }
    if (Number* n = NumberAt(m_maximumColumn)) {
        identity->m_maximum = n->value.asInteger;
        identity->m_maximumIndicator = n->indicator;
    }
    item = identity;
    return 0;
}

CODBCColumnIdentityMaxList::CODBCColumnIdentityMaxList(SessionLink session, std::shared_ptr<IVQDBTableInfo> table)
    : CODBCColumnRowsListT(std::move(session), 20, VQDB_QUERY_COLUMNIDENTITYMAXLIST, "ColumnIdentityMaxList"), m_pTableInfo(std::move(table))
{
    // One table's value, whatever the precache options say: the maximum
    // query names its table.
    m_isPrecacheMode = false;
    m_keyColumn = 1;
    AddNumber(1, kCDouble);
}

Vqe::U8CString CODBCColumnIdentityMaxList::GetQuery()
{
    if (m_queryMade)
        return m_query;
    // Set before the work: after a failure thrown below, a further call returns the empty query
    // instead of asking the table again.
    m_queryMade = true;
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    Vqe::U8CString column;
    if (m_pTableInfo) {
        std::shared_ptr<VQDBObjectList> identities;
        // A negative code leaves as a thrown int, because the return value is the query text. A
        // positive one just means no column is known.
        const int rc = m_pTableInfo->get_Objects(19, identities, "%");
        if (rc < 0)
            throw rc;
        if (rc == 0 && identities) {
            identities->Reset();
            std::shared_ptr<IVQDBObject> item;
            // The loop runs to the end, so with several identities the last one's name is used.
            while (identities->get_Next(item) == 0 && item)
                if (auto identity = std::dynamic_pointer_cast<IVQDBColumnIdentityInfo>(item)) {
                    // The first call only asks for the length. The buffer has one byte more for
                    // the terminator, which resize drops again: "id" is read into 3 bytes and kept
                    // as 2.
                    unsigned long length = 0;
                    identity->get_ColumnIdentityColumnName(nullptr, 0, &length);
                    std::string name(length + 1, '\0');
                    identity->get_ColumnIdentityColumnName(name.data(), length + 1, &length);
                    name.resize(length);
                    column = Vqe::U8CString(name.c_str());
                }
        }
    }
    const DB_VERSION_INFO version = *session->get_DbmsVersion();
    const Vqe::U8CString schema = m_schema.IsEmpty() ? Vqe::U8CString() : VQDBLists::QuoteIdentifier(version, m_schema);
    const Vqe::U8CString table = VQDBLists::QuoteIdentifier(version, m_objectName);
    const Vqe::U8CString quotedColumn = column.IsEmpty() ? column : VQDBLists::QuoteIdentifier(version, column);
    // Without an identity column the query stays empty, and the trace below reports that as
    // "Failed" too.
    if (!column.IsEmpty())
        m_query = session->GetQuery(VQDB_QUERY_COLUMNIDENTITYMAXLIST, schema.c_str(), table.c_str(),
                                    quotedColumn.c_str(), true);
    CLogWrapper::WriteTraceF(
        "\n\tGetQuery for ColumnIdentityMaxList. SchemaName: %s, ObjectName: %s, ColName: %s, Result: %s. ",
        schema.c_str(), table.c_str(), quotedColumn.c_str(), m_query.IsEmpty() ? "Failed" : "OK");
    return m_query;
}

// A NULL maximum, as SQL's MAX gives for a table without rows, arrives with indicator -1; the
// getter then answers 100 instead of passing on a 0.
int CODBCColumnIdentityMaxList::CreateItem(Item& item)
{
    auto maximum = std::make_shared<CODBCColumnIdentityMaxInfo>();
    if (Number* n = NumberAt(1)) {
        maximum->m_indicator = n->indicator;
        maximum->m_value = n->value.asDouble;
    }
    item = maximum;
    return 0;
}
