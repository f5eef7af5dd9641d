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

int CODBCExecuteDatabaseList::Fetch()
{
    if (!ColumnsCleaned())
        return VQDBLists::kNoData;
    const bool replayed = ReplayHere(Input());
    const int rc = CODBCExecuteListBase::Fetch();
    if (rc < 0)
        return rc;
    return TakeWholeColumns(rc, replayed, m_columns, true);
}
