// CODBCExecuteDatabaseList: the base of the per-table lists that read the
// parts of one table spread over several rows per item (keys, indexes,
// constraints, bindings, comments). Every result column is bound to a
// buffer named by the subclass (further columns by the driver, in lower
// case); each row is converted to UTF-8 in those buffers, recorded and
// replayed; the subclass groups rows into items.
#pragma once

#include "lists/ExecuteQuery.h"

#include "interfaces/IVQDBObjectInterfaces.h"

using CODBCExecuteListBase = CODBCListT<IVQDBList<std::shared_ptr<IVQDBExecuteDatabaseInfo> >, IVQDBExecuteDatabaseInfo>;

class CODBCExecuteDatabaseList : public CODBCExecuteListBase {
public:
    // The table the list reads is the subclass's to keep.
    CODBCExecuteDatabaseList(SessionLink session, IVQDBTableInfo*) : CODBCExecuteListBase(std::move(session), true) {}

    int OpenCursor() override { return CODBCExecuteListBase::OpenCursor(); }
    Vqe::U8CString GetQuery() override { return GetQuery(m_schema.c_str(), m_objectName.c_str()); }
    int BindColumns() override;
    int PreFetch() override;
    int PostFetch() override { return 0; }
    int Fetch() override;
    int Serialize(Vqe::VQInputStream* in) override;
    int Serialize(Vqe::VQOutputStream* out) override;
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
    std::list<Vqe::U8CString> m_columnNames;
    std::deque<VQDBLists::ResultColumn> m_columns;
};
