// The connection through which a data exporter reads a table's rows: either
// an own ODBC connection of the converter (one per parallel download thread)
// or the result-set manager over the converter's database session.
//
// Results are ODBC return codes: 0 success, 1 success with information,
// 100 no data, -1 error, -2 invalid handle. Slot order is a contract between
// the converter and the export library.
#pragma once

#include "strings/U8CString.h"

class CODBCManager;
class IMemoryAgent;

class IDBConnection {
public:
    // 0, 1
    virtual ~IDBConnection() = default;
    // 2 to 4
    virtual short Connect() = 0;
    virtual short Disconnect() = 0;
    virtual short CloseStatement() = 0;
    // 5: executes a UTF-8 query on a new statement; any result other than 0
    // closes that statement again.
    virtual short SQLExecDirect(const Vqe::U8CString& query) = 0;
    // 6: number of result columns of the executed query.
    virtual short SQLGetNumberColumnsFromExec(short* count) = 0;
    // 7: one column attribute, text and number.
    virtual short SQLColAttribute(unsigned short column, unsigned short field, Vqe::U8CString& text,
                                  long* number) = 0;
    // 8: 100 when there are no more rows.
    virtual short SQLFetch() = 0;
    // 9: binds a result column to a caller buffer.
    virtual short SQLBindParameter(int column, short bindType, void* buffer, const long& bufferLength,
                                   long& indicator) = 0;
    // 10: reads the current row's value of the agent's column into the agent.
    virtual short SQLGetData(IMemoryAgent* agent) = 0;
    // 11: the text of the last error; empty when none.
    virtual const char* GetLastErrorMessage() = 0;
    // 12: this connection as the result-set manager when it is one, else
    // null. The converter makes that manager and the export library uses
    // it, each with its own copy of the class and hidden type information,
    // so a dynamic_cast between the two cannot be trusted; the object's own
    // answer can.
    virtual CODBCManager* AsResultSetManager() { return nullptr; }
};
