#include "table/identity/ColumnIdentity.h"

namespace {

constexpr std::int16_t kCDouble = 8;     // SQL_C_DOUBLE
constexpr std::int16_t kCSBigInt = -25;  // SQL_C_SBIGINT

} // namespace

CODBCColumnIdentityList::CODBCColumnIdentityList(SessionLink session)
    : CODBCColumnRowsListT(std::move(session), 19, "ColumnIdentityList")
{
    std::shared_ptr<CODBCDatabaseSession> s = m_pDatabaseSession.lock();
    if (!s)
        return;
    const DB_VERSION_INFO version = *s->get_DbmsVersion();
    if (VQDBTable::QueryMapDbms(version.dbmsType)) {
        m_schemaColumn = 1;
        m_tableColumn = 2;
        m_nameColumn = 3;
        m_startColumn = 4;
        m_incrementColumn = 5;
        m_generatedColumn = 6;
        if (version.dbmsType == VQDB_DB_TERADATA) {
            m_minimumColumn = 7;
            m_maximumColumn = 8;
            m_cycleColumn = 9;
        } else if (version.dbmsType == VQDB_DB_DB2 && version.dbmsSubType == VQDB_DB2_UDB_FOR_LUW)
            m_maximumColumn = 9;
        else if (version.dbmsType == VQDB_DB_DB2 && version.dbmsSubType == 1)
            m_maximumColumn = 7;
    } else {
        m_nameColumn = 1;
        m_startColumn = 2;
        m_incrementColumn = 3;
        m_generatedColumn = 4;
    }
    AddText(m_schemaColumn);
    AddText(m_tableColumn);
    AddText(m_nameColumn);
    AddNumber(m_startColumn, kCDouble);
    AddNumber(m_incrementColumn, kCDouble);
    AddText(m_generatedColumn);
    AddNumber(m_minimumColumn, kCSBigInt);
    AddNumber(m_maximumColumn, kCSBigInt);
    AddText(m_cycleColumn);
    m_keyColumn = m_nameColumn;
}

int CODBCColumnIdentityList::CreateItem(Item& item)
{
    auto identity = std::make_shared<CODBCColumnIdentityInfo>();
    identity->m_columnName = TextOf(m_nameColumn);
    identity->m_generated = TextOf(m_generatedColumn);
    identity->m_cycle = TextOf(m_cycleColumn);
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
