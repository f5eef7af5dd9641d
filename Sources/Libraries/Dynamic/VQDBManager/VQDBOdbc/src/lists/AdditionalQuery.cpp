#include "lists/AdditionalQuery.h"

#include "lists/ExecuteQuery.h"

using namespace VQDBListStream;

int CODBCAdditionalDatabaseQuery::Load(const char* schema, const char* object)
{
    return LoadNamed(schema, object);
}

int CODBCAdditionalDatabaseQuery::BindColumns()
{
    CDatabaseApi& api = Api();
    std::int16_t count = 0;
    const int rc = api.SQLNumResultCols(m_hStmt, &count);
    if (rc != 0)
        return rc;
    // The columns are counted but not bound: a routine's header or a
    // column's comment can be longer than any bound buffer, and the driver
    // would cut it (01004) with a mere warning. Each value is read whole
    // after the fetch.
    m_columns.clear();
    for (int i = 1; i <= count; ++i)
        m_columns.emplace_back().m_column = static_cast<std::int16_t>(i);
    return 0;
}

int CODBCAdditionalDatabaseQuery::PreFetch()
{
    for (auto& column : m_columns)
        column.clean();
    return 0;
}

int CODBCAdditionalDatabaseQuery::Fetch()
{
    for (auto& column : m_columns)
        column.clean();
    const bool replayed = ReplayHere(Input());
    return TakeWholeColumns(CODBCAdditionalQueryBase::Fetch(), replayed, m_columns, false);
}

int CODBCAdditionalDatabaseQuery::PostFetch()
{
    Vqe::VQInputStream* in = Input();
    if (ReplayHere(in)) {
        std::uint64_t count = 0;
        if (!ReadNumber(in, count) || count > 32767)
            ReplayFailed();
        m_columns.resize(static_cast<std::size_t>(count));
        for (auto& column : m_columns)
            if (!ReadAttribute(in, column))
                ReplayFailed();
    }
    if (Vqe::VQOutputStream* out = Output()) {
        WriteNumber<std::uint64_t>(out, m_columns.size());
        for (const auto& column : m_columns)
            WriteAttribute(out, column);
    }
    if (m_columns.empty())
        return VQDBLists::kNoData;
    bool empty = true;
    for (auto& column : m_columns) {
        // A recording made when values were kept only in the fixed buffer
        // replays that buffer.
        if (column.m_text.IsEmpty())
            column.m_text = Vqe::U8CString(column.m_narrow);
        empty = empty && column.m_text.IsEmpty();
    }
    if (empty)
        return VQDBLists::kNoData;
    if (GetTypeStr().CollateNoCase("ViewCommentsList") == 0 && m_columns.size() >= 2 &&
        Session()->get_DbmsVersion()->dbmsType == VQDB_DB_DB2)
        m_columns[1].m_text.Replace("'", "''");
    return 0;
}

Vqe::U8CString CODBCOneObjectQuery::GetQuery()
{
    return Session()->GetQuery(m_kind.query, m_schema.c_str(), m_objectName.c_str(), true, false);
}

Vqe::U8CString CODBCAdditionalDatabaseQuery::GetParameter(int n) const
{
    if (n < 0 || static_cast<std::size_t>(n) >= m_columns.size())
        return Vqe::U8CString();
    return m_columns[static_cast<std::size_t>(n)].m_text;
}
