// CODBCAdditionalDatabaseQuery: the base of the one-object queries that
// some object lists run for each object they read (a routine's header, the
// comments of a view's columns). Every result column is read whole as wide
// text after each fetch, however long; the owner steps through the rows
// with get_Next, which gives no item, and reads each column of the current
// row with GetParameter. The rows end at the first row whose columns are
// all empty.
//
// The column texts of each row are recorded and replayed with the row, so
// that a replayed query gives the rows the live one gave.
#pragma once

#include "lists/BindBuffers.h"
#include "lists/ODBCListT.h"

#include <deque>

using CODBCAdditionalQueryBase = CODBCListT<IVQDBList<std::shared_ptr<IVQDBObject> >, IVQDBObject>;

class CODBCAdditionalDatabaseQuery : public CODBCAdditionalQueryBase {
public:
    explicit CODBCAdditionalDatabaseQuery(SessionLink session) : CODBCAdditionalQueryBase(std::move(session), true) {}

    int BindColumns() override;
    int PreFetch() override;
    int PostFetch() override;
    int Fetch() override;
    int CreateItem(Item& item) override
    {
        item.reset();
        return 0;
    }
    virtual int Load(const char* schema, const char* object);

    // The text of column n (from 0) of the current row; empty for a column
    // the row does not have.
    Vqe::U8CString GetParameter(int n) const;

protected:
    using CODBCAdditionalQueryBase::Load;
    std::deque<CODBCCharAttribute<2048> > m_columns;
};

// The one-object query that is the query set's entry of its kind for the
// schema and name it is loaded with, recorded under the kind's label.
class CODBCOneObjectQuery : public CODBCAdditionalDatabaseQuery {
public:
    using Kind = VQDBLists::OneObjectKind;
    // The header of a DB2-for-i function or procedure.
    static constexpr Kind kFunctionHeader{VQDB_QUERY_FUNCTIONHEADER, "FunctionParamsHeader"};
    static constexpr Kind kProcedureHeader{VQDB_QUERY_STOREDPROCEDUREHEADER, "StoredProcedureHeader"};
    // The comments of an object's columns (SQL Server).
    static constexpr Kind kComments{VQDB_QUERY_COMMENTLIST, "CommentsList"};

    CODBCOneObjectQuery(SessionLink session, const Kind& kind)
        : CODBCAdditionalDatabaseQuery(std::move(session)), m_kind(kind)
    {
    }
    Vqe::U8CString GetQuery() override;
    Vqe::U8CString GetTypeStr() override { return m_kind.label; }

private:
    Kind m_kind;
};
