// CODBCExecuteDatabaseList: the base of the per-table lists that read the
// parts of one table spread over several rows per item (keys, indexes,
// constraints, bindings, comments). Every result column is named by the
// subclass (further columns by the driver, in lower case) and read whole
// after each fetch; each row is kept in UTF-8, recorded and replayed; the
// subclass groups rows into items (WholeText gives a value uncut).
#pragma once

#include "lists/ExecuteQuery.h"

#include "interfaces/IVQDBObjectInterfaces.h"

namespace VQDBLists {

// A column's value as fetched, whole; a recording made when values were
// kept only in the fixed buffer replays that buffer.
inline Vqe::U8CString WholeText(const ResultColumn& column)
{
    return column.m_text.IsEmpty() ? Vqe::U8CString(column.m_narrow) : column.m_text;
}

} // namespace VQDBLists

using CODBCExecuteListBase = CODBCDescribedColumnsT<
    CODBCListT<IVQDBList<std::shared_ptr<IVQDBExecuteDatabaseInfo> >, IVQDBExecuteDatabaseInfo> >;

class CODBCExecuteDatabaseList : public CODBCExecuteListBase {
public:
    // The table the list reads is the subclass's to keep.
    CODBCExecuteDatabaseList(SessionLink session, IVQDBTableInfo*) : CODBCExecuteListBase(std::move(session), true) {}

    int OpenCursor() override { return CODBCExecuteListBase::OpenCursor(); }
    Vqe::U8CString GetQuery() override { return GetQuery(m_schema.c_str(), m_objectName.c_str()); }
    int PostFetch() override { return 0; }
    int Fetch() override;
    Vqe::U8CString GetTypeStr() override { return "ExecuteDatabaseListT"; }

    virtual Vqe::U8CString GetQuery(const char*, const char*) { return m_query; }
    virtual int Load(const char* schema, const char* name);
    virtual int Load(const char* catalog, const char* schema, const char* name);

    const std::deque<VQDBLists::ResultColumn>& Columns() const { return m_columns; }

protected:
    using CODBCExecuteListBase::Load;

    Vqe::U8CString m_query;
    Vqe::U8CString m_collectedTable;
    Vqe::U8CString m_collectedSchema;
};
