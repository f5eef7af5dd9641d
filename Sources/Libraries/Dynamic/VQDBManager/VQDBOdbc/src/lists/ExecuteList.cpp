#include "lists/ExecuteList.h"

using namespace VQDBListStream;

int CODBCExecuteDatabaseList::Load(const char* schema, const char* name)
{
    return LoadNamed(schema, name);
}

int CODBCExecuteDatabaseList::Load(const char* catalog, const char* schema, const char* name)
{
    if (catalog)
        m_catalog = catalog;
    return Load(schema, name);
}

// The columns are described but not bound: a check text, index definition
// or comment can be longer than any bound buffer, and the driver would cut
// it (01004) with a mere warning. Each value is read whole after the fetch.
int CODBCExecuteDatabaseList::BindColumns()
{
    return VQDBLists::DescribeResultColumns(*Session(), Api(), m_hStmt, m_columns, m_columnNames);
}

int CODBCExecuteDatabaseList::PreFetch()
{
    SerializeColumnCount(m_columns);
    return 0;
}

int CODBCExecuteDatabaseList::Fetch()
{
    if (m_columns.empty())
        return VQDBLists::kNoData;
    for (auto& column : m_columns)
        column.clean();
    const bool replayed = ReplayHere(Input());
    const int rc = CODBCExecuteListBase::Fetch();
    if (rc < 0)
        return rc;
    return TakeWholeColumns(rc, replayed, m_columns, true);
}

int CODBCExecuteDatabaseList::Serialize(Vqe::VQInputStream* in) { return SerializeColumns(in, m_columns); }

int CODBCExecuteDatabaseList::Serialize(Vqe::VQOutputStream* out) { return SerializeColumns(out, m_columns); }
