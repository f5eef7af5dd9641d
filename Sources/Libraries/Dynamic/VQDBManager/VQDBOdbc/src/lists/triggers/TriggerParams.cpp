#include "lists/triggers/TriggerParams.h"

#include "records/CatalogueRecords.h"

namespace {

using namespace VQDBListStream;

bool IsDb2ForI(const DB_VERSION_INFO& v) { return v.dbmsType == VQDB_DB_DB2 && v.dbmsSubType == 2; }

template <std::size_t N>
Vqe::U8CString Narrow(const CODBCCharAttribute<N>& a)
{
    return Vqe::U8CString(a.m_narrow);
}

} // namespace

namespace VQDBLists {

const char* FirebirdTriggerType(std::int32_t type)
{
    switch (type) {
    case 1: return "BEFORE INSERT";
    case 2: return "AFTER INSERT";
    case 3: return "BEFORE UPDATE";
    case 4: return "AFTER UPDATE";
    case 5: return "BEFORE DELETE";
    case 6: return "AFTER DELETE";
    case 11: return "BEFORE UPDATE OR INSERT";
    case 12: return "AFTER UPDATE OR INSERT";
    case 13: return "BEFORE DELETE OR INSERT";
    case 14: return "AFTER DELETE OR INSERT";
    case 17: return "BEFORE INSERT OR UPDATE";
    case 18: return "AFTER INSERT OR UPDATE";
    case 21: return "BEFORE DELETE OR UPDATE";
    case 22: return "AFTER DELETE OR UPDATE";
    case 25: return "BEFORE INSERT OR DELETE";
    case 26: return "AFTER INSERT OR DELETE";
    case 27: return "BEFORE UPDATE OR DELETE";
    case 28: return "AFTER UPDATE OR DELETE";
    case 77: return "BEFORE DELETE OR INSERT OR UPDATE";
    case 78: return "AFTER DELETE OR INSERT OR UPDATE";
    case 89: return "BEFORE INSERT OR DELETE OR UPDATE";
    case 90: return "AFTER INSERT OR DELETE OR UPDATE";
    case 107: return "BEFORE UPDATE OR INSERT OR DELETE";
    case 108: return "AFTER UPDATE OR INSERT OR DELETE";
    case 113: return "BEFORE INSERT OR UPDATE OR DELETE";
    case 114: return "AFTER INSERT OR UPDATE OR DELETE";
    default: return nullptr;
    }
}

} // namespace VQDBLists

CODBCTriggerParamsList::CODBCTriggerParamsList(SessionLink session) : CODBCParamsListBase(std::move(session), true)
{
    DB_VERSION_INFO v;
    if (std::shared_ptr<CODBCDatabaseSession> s = m_pDatabaseSession.lock())
        v = *s->get_DbmsVersion();
    if (IsDb2ForI(v)) {
        for (std::size_t i = 0; i < m_db2.size(); ++i)
            m_db2[i].m_column = static_cast<std::int16_t>(i + 3);
        return;
    }
    m_timing.m_column = 1, m_event.m_column = 2, m_eventTable.m_column = 3, m_orientation.m_column = 4;
    if (v.dbmsType == VQDB_DB_SYBASE && v.dbmsSubType == 1) {
        m_schema2.m_column = 1, m_name.m_column = 2, m_table.m_column = 3, m_letters.m_column = 4;
        return;
    }
    m_name.m_column = 1, m_table.m_column = 2, m_type.column = 3, m_position.column = 4;
}

CODBCTriggerParamsList::Layout CODBCTriggerParamsList::GetLayout()
{
    const DB_VERSION_INFO& v = *Session()->get_DbmsVersion();
    if (IsDb2ForI(v))
        return Layout::Db2ForI;
    switch (v.dbmsType) {
    case VQDB_DB_POSTGRESQL: case VQDB_DB_ENTERPRISEDB: case VQDB_DB_GREENPLUM: case VQDB_DB_VPOSTGRES:
        return Layout::Postgres;
    case VQDB_DB_INTERBASE: case VQDB_DB_FIREBIRD:
        return Layout::Firebird;
    case VQDB_DB_SYBASE:
        return v.dbmsSubType == 1 ? Layout::Ase : Layout::Other;
    default:
        return Layout::Other;
    }
}

int CODBCTriggerParamsList::Load(const char* schema, const char* name)
{
    return LoadNamed(schema, name);
}

Vqe::U8CString CODBCTriggerParamsList::GetQuery()
{
    return Session()->GetQuery(VQDB_QUERY_TRIGGERPARAMSLIST, m_schema.c_str(), m_objectName.c_str(), true, false);
}

int CODBCTriggerParamsList::BindColumns()
{
    return VQDBLists::AsResult([&] {
        ColumnBinder bind(*this);
        switch (GetLayout()) {
        case Layout::Db2ForI:
            for (auto& a : m_db2)
                bind.Text(a, 512);
            break;
        case Layout::Postgres:
            for (auto* a : {&m_timing, &m_event, &m_eventTable, &m_orientation})
                bind.Text(*a);
            break;
        case Layout::Firebird:
            bind.Text(m_name).Text(m_table).Number(m_type).Number(m_position);
            break;
        case Layout::Ase:
            bind.Text(m_schema2).Text(m_name).Text(m_table).Text(m_letters, 512);
            break;
        case Layout::Other:
            bind.Text(m_name).Text(m_table).Number(m_type);
            break;
        }
        return bind.Result();
    });
}

int CODBCTriggerParamsList::PreFetch()
{
    if (GetLayout() == Layout::Db2ForI) {
        for (auto& a : m_db2)
            a.clean();
        return 0;
    }
    for (auto* a : {&m_name, &m_table, &m_schema2, &m_timing, &m_event, &m_eventTable, &m_orientation})
        a->clean();
    m_letters.clean();
    m_type.Clean();
    m_position.Clean();
    return 0;
}

int CODBCTriggerParamsList::Fetch()
{
    const int rc = CODBCParamsListBase::Fetch();
    for (auto& a : m_db2)
        ConvertCODBCCharAttributeToUTF8(a);
    for (auto* a : {&m_name, &m_table, &m_schema2, &m_timing, &m_event, &m_eventTable, &m_orientation})
        ConvertCODBCCharAttributeToUTF8(*a);
    ConvertCODBCCharAttributeToUTF8(m_letters);
    return rc;
}

int CODBCTriggerParamsList::Serialize(Vqe::VQInputStream* in)
{
    if (!ReplayHere(in))
        return 0;
    // The ASE columns travel too, so that a replayed ASE record is whole.
    const bool ok = ReadAttributes(in, m_db2) && ReadAttributes(in, {&m_name, &m_table}) &&
                    ReadNumberColumn(in, m_type) && ReadNumberColumn(in, m_position) &&
                    ReadAttributes(in, {&m_timing, &m_event, &m_eventTable, &m_orientation}) &&
                    ReadAttribute(in, m_schema2) && ReadAttribute(in, m_letters);
    if (!ok)
        ReplayFailed();
    return 0;
}

int CODBCTriggerParamsList::Serialize(Vqe::VQOutputStream* out)
{
    if (!out)
        return 0;
    WriteAttributes(out, m_db2);
    WriteAttributes(out, {&m_name, &m_table});
    WriteNumberColumn(out, m_type);
    WriteNumberColumn(out, m_position);
    WriteAttributes(out, {&m_timing, &m_event, &m_eventTable, &m_orientation});
    WriteAttribute(out, m_schema2);
    WriteAttribute(out, m_letters);
    return 0;
}

int CODBCTriggerParamsList::PostFetch()
{
    return VQDBLists::AsResult([&] {
        Serialize(Input());
        Serialize(Output());
        switch (GetLayout()) {
        case Layout::Db2ForI:
            for (auto& a : m_db2)
                a.m_text = Narrow(a);
            return m_db2[kTiming].m_text.IsEmpty() ? VQDBLists::kNoData : 0;
        case Layout::Postgres:
            for (auto* a : {&m_timing, &m_event, &m_eventTable, &m_orientation})
                a->m_text = Narrow(*a);
            return m_event.m_text.IsEmpty() ? VQDBLists::kNoData : 0;
        default:
            for (auto* a : {&m_name, &m_table, &m_schema2}) {
                a->m_text = Narrow(*a);
                a->m_text.TrimRight();
            }
            m_letters.m_text = Narrow(m_letters);
            m_letters.m_text.TrimRight();
            m_positionText = Vqe::U8CString(std::to_string(m_position.value));
            if (m_name.m_text.IsEmpty())
                return VQDBLists::kNoData;
            if (const char* type = VQDBLists::FirebirdTriggerType(m_type.value))
                m_typeText = type;
            return 0;
        }
    });
}

int CODBCTriggerParamsList::CreateItem(Item& item)
{
    item.reset();
    return VQDBLists::AsResult([&] {
        const Layout layout = GetLayout();
        if (layout == Layout::Db2ForI)
            return 0;
        auto record = std::make_shared<CTriggerParamInfo>(Session());
        record->m_TriggerName = m_name.m_text;
        record->m_RelationTable = m_table.m_text;
        record->m_TriggerType = m_typeText;
        if (layout == Layout::Ase) {
            record->m_RelationSchema = m_schema2.m_text;
            record->m_TriggerType = m_letters.m_text;
        }
        record->m_TriggerPosition = m_positionText;
        record->m_ConditionTiming = m_timing.m_text;
        record->m_EventManipulation = m_event.m_text;
        record->m_EventObjectTable = m_eventTable.m_text;
        record->m_ActionOrientation = m_orientation.m_text;
        item = record;
        return 0;
    });
}

int CODBCTriggerUpdateColumnsList::Load(const char* schema, const char* name)
{
    return LoadNamed(schema, name);
}

Vqe::U8CString CODBCTriggerUpdateColumnsList::GetQuery()
{
    return Session()->GetQuery(VQDB_QUERY_TRIGGERUPDATECOLUMNSLIST, m_schema.c_str(), m_objectName.c_str(), true,
                               false);
}

int CODBCTriggerUpdateColumnsList::BindColumns()
{
    return VQDBLists::AsResult([&] {
        if (!IsDb2ForI(*Session()->get_DbmsVersion()))
            return 0;
        return ColumnBinder(*this).Text(m_columns).Result();
    });
}

int CODBCTriggerUpdateColumnsList::Fetch()
{
    const int rc = CODBCParamsListBase::Fetch();
    ConvertCODBCCharAttributeToUTF8(m_columns);
    return rc;
}

int CODBCTriggerUpdateColumnsList::Serialize(Vqe::VQInputStream* in)
{
    if (ReplayHere(in) && !ReadAttribute(in, m_columns))
        ReplayFailed();
    return 0;
}

int CODBCTriggerUpdateColumnsList::Serialize(Vqe::VQOutputStream* out)
{
    if (out)
        WriteAttribute(out, m_columns);
    return 0;
}

int CODBCTriggerUpdateColumnsList::PostFetch()
{
    return VQDBLists::AsResult([&] {
        Serialize(Input());
        Serialize(Output());
        if (!IsDb2ForI(*Session()->get_DbmsVersion()))
            return 0;
        m_columns.m_text = Narrow(m_columns);
        return m_columns.m_text.IsEmpty() ? VQDBLists::kNoData : 0;
    });
}
