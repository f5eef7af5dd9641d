// CODBCTriggerParamsList: the facts of one trigger (timing, events, table,
// orientation, type and position), one CTriggerParamInfo record per row;
// on DB2 for i no records: the caller reads the row's ten texts.
// CODBCTriggerUpdateColumnsList: the UPDATE OF columns of one DB2-for-i
// trigger, read from the list after each step.
#pragma once

#include "lists/routines/ProcedureParams.h"

#include <array>

namespace VQDBLists {

// The text of an InterBase/Firebird trigger type number; null when the
// number is not in the catalogue's table.
const char* FirebirdTriggerType(std::int32_t type);

} // namespace VQDBLists

class CODBCTriggerParamsList : public CODBCOneObjectRowList {
public:
    enum Db2Field { kEvent, kTable, kOrientation, kTiming, kMode, kOldRow, kNewRow, kOldTable, kNewTable, kCondition };

    explicit CODBCTriggerParamsList(SessionLink session);

    int PostFetch() override;
    int CreateItem(Item& item) override;

    const Vqe::U8CString& Db2Text(Db2Field field) const { return m_db2[field].m_text; }

private:
    enum class Layout { Db2ForI, Postgres, Firebird, Ase, Other };
    Layout GetLayout();
    static Layout LayoutOf(const DB_VERSION_INFO& version);

    std::array<CODBCCharAttribute<256>, 10> m_db2;
    CODBCCharAttribute<2048> m_name, m_table;
    VQDBLists::NumberColumn m_type, m_position;
    CODBCCharAttribute<2048> m_schema2;
    CODBCCharAttribute<256> m_letters;
    CODBCCharAttribute<2048> m_timing, m_event, m_eventTable, m_orientation;
    Vqe::U8CString m_typeText, m_positionText;
};

class CODBCTriggerUpdateColumnsList : public CODBCOneObjectRowList {
public:
    explicit CODBCTriggerUpdateColumnsList(SessionLink session);
    int PostFetch() override;
    int CreateItem(Item& item) override
    {
        item.reset();
        return 0;
    }
    const Vqe::U8CString& Columns() const { return m_columns.m_text; }

private:
    CODBCCharAttribute<2048> m_columns;
};
