#include "cache/SystemTableQuery.h"

#include "cache/DatabaseApiOpt.h"

#include <algorithm>

CODBCSystemTableQuery::~CODBCSystemTableQuery() = default;

int CODBCSystemTableQuery::Fetch()
{
    if (m_columns.empty())
        return VQDBLists::kNoData;
    const int rc = CODBCExecuteDatabaseQuery::Fetch();
    return rc == 1 ? 0 : rc;
}

int CODBCSystemTableQuery::PostFetch()
{
    // The recording keeps the row as every executed query does, so a replay
    // fills the cache the same way.
    Serialize(Input());
    Serialize(Output());
    std::vector<std::string> row;
    row.reserve(m_columns.size());
    const std::size_t position = static_cast<std::size_t>(m_rowCount);
    for (const auto& column : m_columns) {
        // A database NULL is cached as an empty text.
        const std::string value = column.m_indicator == -1 ? std::string() : column.m_text.str();
        row.push_back(value);
        const std::string name = AsciiUpper(column.m_leading);
        if (std::find(m_keyColumns.begin(), m_keyColumns.end(), name) != m_keyColumns.end())
            m_keys[name].emplace(value, position);
    }
    m_rows.push_back(std::move(row));
    ++m_rowCount;
    return 0;
}

std::vector<std::string> CODBCSystemTableQuery::ReadColumnNames()
{
    std::vector<std::string> names;
    CDatabaseApi& api = Api();
    for (std::uint16_t column = 1; m_hStmt; ++column) {
        Vqe::U8CString name;
        long number = 0;
        if (api.SQLColAttributeW(m_hStmt, column, 1011 /* SQL_DESC_NAME */, name, &number) != 0)
            break;
        names.push_back(AsciiUpper(name.str()));
    }
    if (names.size() != m_columns.size()) {
        names.clear();
        for (const auto& column : m_columns)
            names.push_back(AsciiUpper(column.m_leading));
    }
    return names;
}

int CODBCSystemTableQuery::compute()
{
    m_storedName = m_tableName;
    const int result = CODBCExecuteDatabaseQuery::compute();
    m_names = ReadColumnNames();
    if (m_backEnd) {
        OptTable& table = m_backEnd->SystemTables()[m_tableName];
        table.name = m_storedName;
        table.columns = m_names;
        // The query ends with the fetch: its rows move into the cache.
        table.rows = std::move(m_rows);
        table.keys = std::move(m_keys);
    }
    return result;
}
