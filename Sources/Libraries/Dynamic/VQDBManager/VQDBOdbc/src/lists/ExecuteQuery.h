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
// trailing white space on the DBMSs that pad, then escaped for an attribute,
// its tabs and line breaks as character references (an XML reader of the
// row would make each of them a blank).
Vqe::U8CString RowTextValue(const DB_VERSION_INFO& version, const Vqe::U8CString& value);

} // namespace VQDBLists

// The result columns of a statement whose columns are not known in
// advance: described, not bound (a check text, an index definition or a
// comment can be longer than any bound buffer, and the driver would cut it
// with a mere warning), each value read whole after the fetch; the count
// of columns and each row's values are recorded and replayed.
template <class Base>
class CODBCDescribedColumnsT : public Base {
public:
    using Base::Base;

    int BindColumns() override
    {
        return VQDBLists::DescribeResultColumns(*this->Session(), this->Api(), this->m_hStmt, m_columns,
                                                m_columnNames);
    }
    int PreFetch() override
    {
        this->SerializeColumnCount(m_columns);
        return 0;
    }
    int Serialize(Vqe::VQInputStream* in) override { return this->SerializeColumns(in, m_columns); }
    int Serialize(Vqe::VQOutputStream* out) override { return this->SerializeColumns(out, m_columns); }

protected:
    // Before a fetch: false when there are no columns (the rows end),
    // else every column emptied for the row.
    bool ColumnsCleaned()
    {
        if (m_columns.empty())
            return false;
        for (auto& column : m_columns)
            column.clean();
        return true;
    }

    std::list<Vqe::U8CString> m_columnNames;
    std::deque<VQDBLists::ResultColumn> m_columns;
};

using CODBCExecuteQueryBase =
    CODBCDescribedColumnsT<CODBCListT<IVQDBList<std::shared_ptr<IVQDBObjectInfo> >, IVQDBObjectInfo> >;

class CODBCExecuteDatabaseQuery : public CODBCExecuteQueryBase {
public:
    CODBCExecuteDatabaseQuery(SessionLink session, bool reportErrors)
        : CODBCExecuteQueryBase(std::move(session), reportErrors)
    {
    }

    Vqe::U8CString GetQuery() override { return m_query; }
    int PostFetch() override;
    int Fetch() override;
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
