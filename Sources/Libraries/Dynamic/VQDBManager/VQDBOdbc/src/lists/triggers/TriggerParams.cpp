/*
 * Reads the facts of a trigger from a catalogue query whose columns differ by DBMS. The
 * constructor turns the server version into a layout, numbers that layout's column buffers and
 * registers the buffers of all layouts with m_row. After a fetch, PostFetch turns the raw buffers
 * into texts and reports kNoData for an empty row. CreateItem then copies these texts into a
 * record and does no conversion itself, so it depends on PostFetch having run for the same row.
 * The second list follows the same pattern for one column and makes no records.
 */
#include "lists/triggers/TriggerParams.h"

#include "records/CatalogueRecords.h"

namespace {

using namespace VQDBListStream;

// The DB2 variants share one dbmsType, so the subtype has to be compared as well.
bool IsDb2ForI(const DB_VERSION_INFO& v) { return v.dbmsType == VQDB_DB_DB2 && v.dbmsSubType == 2; }

template <std::size_t N>
Vqe::U8CString Narrow(const CODBCCharAttribute<N>& a)
{
    return Vqe::U8CString(a.m_narrow);
}

} // namespace

namespace VQDBLists {

// The listed numbers are a packed code plus an offset of one. Add 1: the lowest bit is 0 for
// BEFORE and 1 for AFTER, and each following pair of bits names an event, 1 INSERT, 2 UPDATE, 3
// DELETE. For 17 the sum is 18, binary 10010: BEFORE, then 01 INSERT, then 10 UPDATE. The order of
// events in the text therefore follows the number, and 11 and 17 give different texts.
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

CODBCTriggerParamsList::CODBCTriggerParamsList(SessionLink session)
    : CODBCOneObjectRowList(std::move(session), {VQDB_QUERY_TRIGGERPARAMSLIST, "TriggerParamsList"})
{
    DB_VERSION_INFO v;
    // The session is held weakly. If it has already gone, v stays as constructed and the layout is
    // derived from that.
    if (std::shared_ptr<CODBCDatabaseSession> s = m_pDatabaseSession.lock())
        v = *s->get_DbmsVersion();
    const Layout layout = LayoutOf(v);
    if (layout == Layout::Db2ForI) {
        // The index is a Db2Field value, so the enum order must match the query's column order:
        // kEvent (0) reads column 3 and kCondition (9) column 12.
        for (std::size_t i = 0; i < m_db2.size(); ++i)
            m_db2[i].m_column = static_cast<std::int16_t>(i + 3);
    } else {
        // These numbers overlap the ones given just below. That does no harm because the layout
        // flags passed to m_row decide which buffers take part in reading.
        m_timing.m_column = 1, m_event.m_column = 2, m_eventTable.m_column = 3, m_orientation.m_column = 4;
        if (layout == Layout::Ase)
            m_schema2.m_column = 1, m_name.m_column = 2, m_table.m_column = 3, m_letters.m_column = 4;
        else
            m_name.m_column = 1, m_table.m_column = 2, m_type.column = 3, m_position.column = 4;
    }
    // Every column travels with a recorded row, those of the other
    // layouts too, so that a replayed record is whole.
    const bool db2 = layout == Layout::Db2ForI, postgres = layout == Layout::Postgres,
               firebird = layout == Layout::Firebird, ase = layout == Layout::Ase, other = layout == Layout::Other;
    for (auto& a : m_db2)
        m_row.Text(a, db2, true, 512);
    m_row.Text(m_name, firebird || ase || other).Text(m_table, firebird || ase || other);
    m_row.Number(m_type, firebird || other).Number(m_position, firebird);
    for (auto* a : {&m_timing, &m_event, &m_eventTable, &m_orientation})
        m_row.Text(*a, postgres);
    m_row.Text(m_schema2, ase).Text(m_letters, ase, true, 512);
}

CODBCTriggerParamsList::Layout CODBCTriggerParamsList::GetLayout() { return LayoutOf(*Session()->get_DbmsVersion()); }

CODBCTriggerParamsList::Layout CODBCTriggerParamsList::LayoutOf(const DB_VERSION_INFO& v)
{
    // This test must precede the switch, which looks at dbmsType alone and would send DB2 for i to
    // Other with the remaining DB2 variants.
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

int CODBCTriggerParamsList::PostFetch()
{
    return VQDBLists::AsResult([&] {
        // The texts are made after both Serialize calls, so they reflect what those calls leave in
        // the narrow buffers.
        Serialize(Input());
        Serialize(Output());
        switch (GetLayout()) {
        case Layout::Db2ForI:
            for (auto& a : m_db2)
                a.m_text = Narrow(a);
            // A row without a timing counts as no row; the PostgreSQL branch makes the same test
            // on the event.
            return m_db2[kTiming].m_text.IsEmpty() ? VQDBLists::kNoData : 0;
        case Layout::Postgres:
            for (auto* a : {&m_timing, &m_event, &m_eventTable, &m_orientation})
                a->m_text = Narrow(*a);
            return m_event.m_text.IsEmpty() ? VQDBLists::kNoData : 0;
        default:
            // Firebird, ASE and the other layouts share this branch. Names are trimmed before the
            // emptiness test, so a name made up of blanks also ends as kNoData.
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
    // Cleared first, so that the DB2 for i path returns 0 with a null item.
    item.reset();
    return VQDBLists::AsResult([&] {
        const Layout layout = GetLayout();
        if (layout == Layout::Db2ForI)
            return 0;
        auto record = std::make_shared<CTriggerParamInfo>(Session());
        record->m_TriggerName = m_name.m_text;
        record->m_RelationTable = m_table.m_text;
        record->m_TriggerType = m_typeText;
        // ASE has no type number in its layout; its type text is the letters column, which
        // replaces the text taken from the number above.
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

// Only DB2 for i has the column: elsewhere the list reads nothing of it.
CODBCTriggerUpdateColumnsList::CODBCTriggerUpdateColumnsList(SessionLink session)
    : CODBCOneObjectRowList(std::move(session), {VQDB_QUERY_TRIGGERUPDATECOLUMNSLIST, "TriggerUpdateColumnsList"})
{
    DB_VERSION_INFO v;
    if (std::shared_ptr<CODBCDatabaseSession> s = m_pDatabaseSession.lock())
        v = *s->get_DbmsVersion();
    m_columns.m_column = 3;
    m_row.Text(m_columns, IsDb2ForI(v));
}

int CODBCTriggerUpdateColumnsList::PostFetch()
{
    return VQDBLists::AsResult([&] {
        Serialize(Input());
        Serialize(Output());
        // Success without touching the text: on another DBMS the row is accepted and Columns()
        // keeps its initial value.
        if (!IsDb2ForI(*Session()->get_DbmsVersion()))
            return 0;
        m_columns.m_text = Narrow(m_columns);
        return m_columns.m_text.IsEmpty() ? VQDBLists::kNoData : 0;
    });
}
