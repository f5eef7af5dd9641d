// Stored-procedure calls: the parameters a procedure takes, from the
// driver's procedure columns, and the call itself in the ODBC escape form.
#include "session/ODBCDatabaseSession.h"

#include "lists/ProcedureCall.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"

int CODBCDatabaseSession::GetProcedureCallObject(PROCEDURE_CALL_OBJECT& call)
{
    try {
        CODBCProcedureColumnQuery columns(WeakSelf());
        if (columns.Load(call.SchemaName.c_str(), call.ProcedureName.c_str()) != 0)
            return -1;
        const std::vector<QueryResultSet> sets = columns.GetResultVect();
        if (sets.empty())
            return -1;
        for (const QueryRow& row : sets.front().rows)
            call.Params[VQDBLists::ProcedureParameterName(VQDBLists::RowValue(row, "column_name"))] =
                Vqe::U8CString();
        return 0;
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return -1;
    }
}

int CODBCDatabaseSession::CallProcedure(PROCEDURE_CALL_OBJECT call, Vqe::U8CString& result)
{
    // A procedure runs on the source, never on the system-table cache.
    m_currentApi = m_api.get();
    try {
        CODBCExecuteDatabaseProcedure procedure(WeakSelf());
        if (procedure.Load(call) != 0) {
            result = "<Error/>";
            return -1;
        }
        result = procedure.GetResult();
        return 0;
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        result = "<Error/>";
        return -1;
    }
}
