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

// Each value is bound with the whole wide buffer: up to 4095 characters
// arrive whole.
int CODBCExecuteDatabaseList::BindColumns()
{
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    CDatabaseApi& api = Api();
    const int rc = VQDBLists::DescribeResultColumns(*session, api, m_hStmt, m_columns, m_columnNames);
    if (rc != 0)
        return rc;
    for (auto& column : m_columns)
        if (api.SQLBindCol(m_hStmt, static_cast<std::uint16_t>(column.m_column), -8 /* SQL_C_WCHAR */, column.m_wide,
                           sizeof column.m_wide, &column.m_indicator) < 0) {
            session->OnSQLError("Bind column failed.", m_hStmt, nullptr);
            throw -1;
        }
    return 0;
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
    const int rc = CODBCExecuteListBase::Fetch();
    if (rc < 0)
        return rc;
    for (auto& column : m_columns)
        ConvertCODBCCharAttributeToUTF8(column);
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
