#include "lists/ExecuteList.h"

using namespace VQDBListStream;

int CODBCExecuteDatabaseList::Load(const char* schema, const char* name)
{
    if (schema)
        m_schema = schema;
    if (name)
        m_objectName = name;
    return CODBCExecuteListBase::Load();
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
    Vqe::VQInputStream* in = Input();
    if (ReplayHere(in)) {
        std::uint64_t count = 0;
        if (!ReadNumber(in, count) || count > 32767)
            ReplayFailed();
        while (m_columns.size() < count)
            m_columns.emplace_back();
    }
    WriteNumber<std::uint64_t>(Output(), m_columns.size());
    for (auto& column : m_columns)
        column.clean();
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
    if (replayed || (rc != 0 && rc != 1 /* SQL_SUCCESS_WITH_INFO */)) {
        for (auto& column : m_columns)
            ConvertCODBCCharAttributeToUTF8(column);
        return rc;
    }
    CDatabaseApi& api = Api();
    for (auto& column : m_columns) {
        if (!VQDBLists::ReadWholeColumn(api, m_hStmt, column))
            return -1;
        VQDBLists::Utf8ToWide(column.m_text.bytes(), column.m_wide, VQDBLists::ResultColumn::kWide);
    }
    return rc;
}

int CODBCExecuteDatabaseList::Serialize(Vqe::VQInputStream* in)
{
    if (!ReplayHere(in))
        return 0;
    for (auto& column : m_columns)
        if (!ReadAttribute(in, column))
            ReplayFailed();
    return 0;
}

int CODBCExecuteDatabaseList::Serialize(Vqe::VQOutputStream* out)
{
    if (!out)
        return 0;
    for (const auto& column : m_columns)
        WriteAttribute(out, column);
    return 0;
}
