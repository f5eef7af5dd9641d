// The call-level layer of a session: one table of 60 operations over the
// ODBC call level, answered by the driver manager, by the offline layer of a
// session that reads no database, or by the cached back end that serves
// catalogue queries from system tables held in memory.
//
// The operations' order is a contract between the access plug-in, which
// makes these objects, and every deliverable that calls them through a
// session (the converter, the model's builders): slots 0 and 1 are the
// destructor, the operations follow in the order below. Add nothing in
// between.
//
// The types are spelled here as the fixed-size integers that the ODBC
// headers give them on this platform (the plug-in checks that they agree),
// so that including this header does not pull the ODBC headers, and their
// Windows type names, into every user of a session.
//
// An operation a layer does not serve answers SQL_ERROR (-1); results are
// the ODBC return codes (0 success, 1 success with information, 100 no
// data, -1 error, -2 invalid handle) except for LoadDataToLocalBackEnd,
// SetDbVersion and type.
#pragma once

#include "dbms/DBMSTypes.h"
#include "strings/U8CString.h"

#include <cstdint>

namespace VQDBApi {
using Return = std::int16_t;        // SQLRETURN
using Small = std::int16_t;         // SQLSMALLINT
using USmall = std::uint16_t;       // SQLUSMALLINT
using Integer = std::int32_t;       // SQLINTEGER
using Len = long;                   // SQLLEN
using ULen = unsigned long;         // SQLULEN
using Char = unsigned char;         // SQLCHAR
using Pointer = void*;              // SQLPOINTER
using Handle = void*;               // SQLHENV, SQLHDBC, SQLHSTMT, SQLHANDLE, SQLHWND
} // namespace VQDBApi

class CDatabaseApi {
public:
    using Return = VQDBApi::Return;
    using Small = VQDBApi::Small;
    using USmall = VQDBApi::USmall;
    using Integer = VQDBApi::Integer;
    using Len = VQDBApi::Len;
    using ULen = VQDBApi::ULen;
    using Char = VQDBApi::Char;
    using Pointer = VQDBApi::Pointer;
    using Handle = VQDBApi::Handle;
    using Text = Vqe::U8CString;

    virtual ~CDatabaseApi() = default;

    virtual Return SQLPrepare(Handle, Char*, Integer) { return -1; }                                     // 1
    virtual Return SQLPrepareW(Handle, const Text&) { return -1; }                                      // 2
    virtual Return SQLExecute(Handle) { return -1; }                                                    // 3
    virtual Return SQLExecuteDirect(Handle, Char*, Integer) { return -1; }                              // 4
    virtual Return SQLExecuteDirectW(Handle, const Text&) { return -1; }                                // 5
    virtual Return SQLFetch(Handle) { return -1; }                                                      // 6
    virtual Return SQLFreeStmt(Handle, USmall) { return -1; }                                           // 7
    virtual Return SQLNumResultCols(Handle, Small*) { return -1; }                                      // 8
    virtual Return SQLColAttribute(Handle, USmall, USmall, Pointer, Small, Small*, Len*) { return -1; } // 9
    virtual Return SQLColAttributeW(Handle, USmall, USmall, Pointer, Small, Small*, Len*) { return -1; } // 10
    // The text attribute as UTF-8, with the numeric one.
    virtual Return SQLColAttributeW(Handle, USmall, USmall, Text&, Len*) { return -1; }                 // 11
    virtual Return SQLBindCol(Handle, USmall, Small, Pointer, Len, Len*) { return -1; }                 // 12
    virtual Return SQLGetData(Handle, USmall, Small, Pointer, Len, Len*) { return -1; }                 // 13
    virtual Return SQLMoreResults(Handle) { return -1; }                                                // 14
    virtual Return SQLTables(Handle, Char*, Small, Char*, Small, Char*, Small, Char*, Small) { return -1; } // 15
    virtual Return SQLTables(Handle, const Text&, const Text&, const Text&, const Text&) { return -1; }  // 16
    virtual Return SQLTablesW(Handle, const Text&, const Text&, const Text&, const Text&) { return -1; } // 17
    virtual Return SQLForeignKeysW(Handle, const Text&, const Text&, const Text&, const Text&, const Text&,
                                   const Text&)
    {
        return -1;
    }                                                                                                    // 18
    virtual Return SQLPrimaryKeysW(Handle, const Text&, const Text&, const Text&) { return -1; }        // 19
    virtual Return SQLProcedures(Handle, Char*, Small, Char*, Small, Char*, Small) { return -1; }       // 20
    virtual Return SQLProceduresW(Handle, const Text&, const Text&, const Text&) { return -1; }         // 21
    virtual Return SQLColumns(Handle, Char*, Small, Char*, Small, Char*, Small, Char*, Small) { return -1; } // 22
    virtual Return SQLColumns(Handle, const Text&, const Text&, const Text&, const Text&) { return -1; } // 23
    virtual Return SQLColumnsW(Handle, const Text&, const Text&, const Text&, const Text&) { return -1; } // 24
    virtual Return SQLGetTypeInfo(Handle, Small) { return -1; }                                         // 25
    virtual Return SQLGetTypeInfoW(Handle, Small) { return -1; }                                        // 26
    virtual Return SQLError(Handle, Handle, Handle, Char*, Integer*, Char*, Small, Small*) { return -1; } // 27
    // State (5 characters) and message as UTF-8.
    virtual Return SQLErrorW(Handle, Handle, Handle, Text&, Integer*, Text&) { return -1; }             // 28
    virtual Return SQLGetDiagRecW(Small, Handle, Small, Text&, Integer*, Text&) { return -1; }          // 29
    virtual Return SQLAllocConnect(Handle, Handle*) { return -1; }                                      // 30
    virtual Return SQLSetConnectAttr(Handle, Integer, Pointer, Integer) { return -1; }                  // 31
    virtual Return SQLSetConnectAttrW(Handle, Integer, const Text&) { return -1; }                      // 32
    virtual Return SQLConnect(Handle, Char*, Small, Char*, Small, Char*, Small) { return -1; }          // 33
    virtual Return SQLConnectW(Handle, const Text&, const Text&, const Text&) { return -1; }            // 34
    virtual Return SQLDrivers(Handle, USmall, Char*, Small, Small*, Char*, Small, Small*) { return -1; } // 35
    virtual Return SQLFreeConnect(Handle) { return -1; }                                                // 36
    virtual Return SQLAllocStmt(Handle, Handle*) { return -1; }                                         // 37
    virtual Return SQLDriverConnect(Handle, Handle, Char*, Small, Char*, Small, Small*, USmall) { return -1; } // 38
    // In: the connection string; out: the completed one.
    virtual Return SQLDriverConnectW(Handle, Handle, const Text&, Text&, USmall) { return -1; }         // 39
    virtual Return SQLGetInfo(Handle, USmall, Pointer, Small, Small*) { return -1; }                    // 40
    virtual Return SQLGetInfoW(Handle, USmall, Text&) { return -1; }                                    // 41
    virtual Return SQLDataSources(Handle, USmall, Char*, Small, Small*, Char*, Small, Small*) { return -1; } // 42
    virtual Return SQLDataSourcesW(Handle, USmall, Text&, Text&) { return -1; }                         // 43
    virtual Return SQLExecDirect(Handle, Char*, Integer) { return -1; }                                 // 44
    virtual Return SQLExecDirectW(Handle, const Text&) { return -1; }                                   // 45
    virtual Return SQLDisconnect(Handle) { return -1; }                                                 // 46
    virtual Return SQLGetConnectAttr(Handle, Integer, Pointer, Integer, Integer*) { return -1; }        // 47
    virtual Return SQLGetConnectAttrW(Handle, Integer, Text&) { return -1; }                            // 48
    virtual Return SQLAllocEnv(Handle*) { return -1; }                                                  // 49
    virtual Return SQLFreeEnv(Handle) { return -1; }                                                    // 50
    virtual Return SQLDescribeCol(Handle, USmall, Char*, Small, Small*, Small*, ULen*, Small*, Small*)
    {
        return -1;
    }                                                                                                    // 51
    virtual Return SQLDescribeColW(Handle, USmall, Text&, Small*, ULen*, Small*, Small*) { return -1; } // 52
    virtual Return SQLFreeHandle(Small, Handle) { return -1; }                                          // 53
    virtual Return SQLStatistics(Handle, Char*, Small, Char*, Small, Char*, Small, USmall, USmall) { return -1; } // 54
    virtual Return SQLStatisticsW(Handle, const Text&, const Text&, const Text&, USmall, USmall) { return -1; } // 55
    // Fills the cached back end's tables; the other layers do nothing.
    virtual int LoadDataToLocalBackEnd(const Text&, const Text&) { return 0; }                          // 56
    virtual Return SQLAllocHandle(Small, Handle, Handle*) { return -1; }                                // 57
    virtual Return SQLSetEnvAttr(Handle, Integer, Pointer, Integer) { return -1; }                      // 58
    virtual int SetDbVersion(DB_VERSION_INFO version)                                                   // 59
    {
        m_version = version;
        return 0;
    }
    // 0 the driver manager, 1 offline, 4 the cached back end.
    virtual int type() = 0;                                                                              // 60

    const DB_VERSION_INFO& GetDbVersion() const { return m_version; }

protected:
    DB_VERSION_INFO m_version;
};
