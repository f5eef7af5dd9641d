// CODBCExecuteDatabaseQuery: one SQL statement whose result columns are not
// known in advance. Every result column of every result set is read, the
// rows are kept in memory as (column name, escaped value) pairs and written
// as one XML text:
//
//   <Result><Row name="value" other="value" />...</Result>
//
// Column names are those given by SetColumnNames, then the driver's in
// lower case. Values are read whole with SQLGetData in pieces, so that no
// value is cut at a buffer's end. NULL and empty values both read as empty.
//
// CODBCTableRowCountQuery counts the rows of one table with the query set's
// row-count query.
#pragma once

#include "lists/BindBuffers.h"
#include "lists/ODBCListT.h"

#include "interfaces/IVQDBObjectInfo.h"

#include <deque>
#include <list>
#include <utility>
#include <vector>

struct QueryRow {
    std::vector<std::pair<Vqe::U8CString, Vqe::U8CString> > values;
};
struct QueryResultSet {
    std::vector<QueryRow> rows;
};

namespace VQDBLists {

using ResultColumn = CODBCCharAttribute<4096>;

// The result columns of the statement's current result set: one buffer per
// column, named from `names` first and then by the driver in lower case,
// numbered from 1. 0, the driver's return code when the column count cannot
// be read, or -1 after reporting a name that cannot be read.
int DescribeResultColumns(CODBCDatabaseSession& session, CDatabaseApi& api, void* statement,
                          std::deque<ResultColumn>& columns, const std::list<Vqe::U8CString>& names);

// The value as the row text carries it on the session's DBMS: stripped of
// trailing white space on the DBMSs that pad, then escaped.
Vqe::U8CString RowTextValue(const DB_VERSION_INFO& version, const Vqe::U8CString& value);

} // namespace VQDBLists

using CODBCExecuteQueryBase = CODBCListT<IVQDBList<std::shared_ptr<IVQDBObjectInfo> >, IVQDBObjectInfo>;

class CODBCExecuteDatabaseQuery : public CODBCExecuteQueryBase {
public:
    CODBCExecuteDatabaseQuery(SessionLink session, bool reportErrors)
        : CODBCExecuteQueryBase(std::move(session), reportErrors)
    {
    }

    Vqe::U8CString GetQuery() override { return m_query; }
    int BindColumns() override;
    int PreFetch() override;
    int PostFetch() override;
    int Fetch() override;
    int Serialize(Vqe::VQInputStream* in) override;
    int Serialize(Vqe::VQOutputStream* out) override;
    Vqe::U8CString GetTypeStr() override { return "ExecuteDatabaseQuery"; }

    // The whole fetch loop over every result set; 0, or -1 when a fetch or
    // the binding of a further result set failed.
    virtual int compute();
    // "<Error/>" when the loop failed.
    virtual Vqe::U8CString GetResult();
    // Empty when the loop failed.
    virtual std::vector<QueryResultSet> GetResultVect();
    virtual int Load(const Vqe::U8CString& text);
    virtual int Load(const char* schema, const char* name);
    virtual int SetColumnNames(const std::list<Vqe::U8CString>& names)
    {
        m_columnNames = names;
        return 0;
    }

protected:
    using CODBCExecuteQueryBase::Load;
    // Whether a further result set follows (the driver's answer, or its
    // recording).
    bool MoreResults();
    // The rows of the current result set, then of each further one.
    int FetchAll(bool closeWithoutFailure);

    Vqe::U8CString m_query;
    Vqe::U8CString m_result;
    std::vector<QueryResultSet> m_resultSets;
    std::list<Vqe::U8CString> m_columnNames;
    std::deque<VQDBLists::ResultColumn> m_columns;
    bool m_replayedFetch = false;

private:
    int Computed();
    bool m_computed = false;
    int m_computeResult = -1;
};

class CODBCTableRowCountQuery : public CODBCExecuteDatabaseQuery {
public:
    explicit CODBCTableRowCountQuery(SessionLink session) : CODBCExecuteDatabaseQuery(std::move(session), true) {}

    Vqe::U8CString GetQuery() override;
    Vqe::U8CString GetTypeStr() override { return "TableRowCountQuery"; }
    int compute() override;

    std::int64_t GetRowCount() const { return m_rowCount; }
    // Whether the first value of the first row is a whole number.
    bool RowCountRead() const { return m_rowCountRead; }

private:
    std::int64_t m_rowCount = 0;
    bool m_rowCountRead = false;
};
