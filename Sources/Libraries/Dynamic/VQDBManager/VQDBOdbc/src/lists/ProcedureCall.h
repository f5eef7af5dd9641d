// Stored-procedure calls over two executed queries:
//
//   CODBCProcedureColumnQuery      the driver's parameter description of a
//                                  procedure (SQLProcedureColumns) as rows;
//   CODBCExecuteDatabaseProcedure  the call itself: one marker per
//                                  parameter, every parameter bound as wide
//                                  text, the result
//                                  "<Params><Row .../></Params><Result>...</Result>".
//
// Input values are converted to UTF-16 into their bound buffers before the
// call runs; output and input-output values are read back from the driver
// into the parameter row. A parameter without a value is NULL.
#pragma once

#include "lists/ExecuteQuery.h"

#include "interfaces/ProcedureCallObject.h"

class CODBCProcedureColumnQuery : public CODBCExecuteDatabaseQuery {
public:
    explicit CODBCProcedureColumnQuery(SessionLink session) : CODBCExecuteDatabaseQuery(std::move(session), true) {}

    // SQLProcedureColumns on the list's statement instead of a query text.
    int OpenCursor() override;
    Vqe::U8CString GetTypeStr() override { return "ProcedureColumnQuery"; }

    using CODBCExecuteDatabaseQuery::Load;
};

namespace VQDBLists {

// A procedure column's name as a parameter name: without the characters
// that no parameter key carries (& < > ' " @ and form feed).
Vqe::U8CString ProcedureParameterName(const Vqe::U8CString& column);

// The value of a row's pair named `name`; empty when the row has none.
Vqe::U8CString RowValue(const QueryRow& row, const char* name);

} // namespace VQDBLists

class CODBCExecuteDatabaseProcedure : public CODBCExecuteDatabaseQuery {
public:
    explicit CODBCExecuteDatabaseProcedure(SessionLink session) : CODBCExecuteDatabaseQuery(std::move(session), true)
    {
    }

    int Prepare(const Vqe::U8CString& text) override;
    Vqe::U8CString GetQuery() override;
    int compute() override;
    virtual int Load(PROCEDURE_CALL_OBJECT call);

    using CODBCExecuteDatabaseQuery::Load;

    // The parameter description and call names, as Load takes them (the
    // tests give their own, for drivers this machine does not have).
    void SetCall(const Vqe::U8CString& schema, const Vqe::U8CString& procedure, std::vector<QueryResultSet> rows)
    {
        m_schema = schema;
        m_objectName = procedure;
        m_parameterRows = std::move(rows);
    }

private:
    // The parameter rows the call binds: the description less the result
    // set columns some drivers list, which take no marker.
    std::vector<const QueryRow*> Parameters() const;

    PROCEDURE_CALL_OBJECT m_call;
    std::deque<VQDBLists::ResultColumn> m_parameters;
    std::vector<long> m_directions;
    std::vector<bool> m_narrowParameters;  // bound as UTF-8 rather than UTF-16  // SQL_PARAM_INPUT, _OUTPUT, _INPUT_OUTPUT, per parameter
    std::vector<QueryResultSet> m_parameterRows;
};
