// CODBCSystemTableQuery: reads one system table of the source whole, for the
// system-table cache. Every row of every result set is kept as text, the
// declared key columns are indexed as the rows arrive, and `compute` hands
// the finished table to the session's cached back end under the query-set
// entry's name.
//
//   CODBCSystemTableQuery query(session);
//   query.SetTableName("syscolumns");
//   query.SetKeyColumns({"ID"});
//   if (query.Load(text) == 0)
//       query.compute();
#pragma once

#include "cache/OptTable.h"
#include "lists/ExecuteQuery.h"

#include <cstdint>
#include <string>
#include <vector>

class CDatabaseApiOpt;

class CODBCSystemTableQuery : public CODBCExecuteDatabaseQuery {
public:
    // backEnd receives the table; it belongs to the session and outlives
    // the query.
    CODBCSystemTableQuery(SessionLink session, CDatabaseApiOpt* backEnd)
        : CODBCExecuteDatabaseQuery(std::move(session), true), m_backEnd(backEnd)
    {
    }
    ~CODBCSystemTableQuery() override;

    int PostFetch() override;
    int Fetch() override;
    Vqe::U8CString GetTypeStr() override { return "SystemTableQuery"; }
    int compute() override;

    void SetTableName(std::string name) { m_tableName = std::move(name); }
    // Upper case, as the builder hands them over.
    void SetKeyColumns(std::vector<std::string> keys) { m_keyColumns = std::move(keys); }
    std::int64_t GetRowCount() const { return m_rowCount; }

private:
    // The result columns' names as the driver reports them, upper case; the
    // bound columns' names when the driver reports none (some drivers
    // forget the last result set's columns once it is exhausted).
    std::vector<std::string> ReadColumnNames();

    CDatabaseApiOpt* m_backEnd;
    std::string m_tableName;
    std::vector<std::string> m_keyColumns;
    std::string m_storedName;
    std::vector<std::string> m_names;
    std::vector<std::vector<std::string> > m_rows;
    std::map<std::string, std::multimap<std::string, std::size_t> > m_keys;
    std::int64_t m_rowCount = 0;
};
