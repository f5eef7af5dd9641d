// CDatabaseApiOpt: the cached back end. It answers the driver calls of the
// catalogue lists from system tables held in memory: the query text is a
// cache script (CScriptParser), its result is handed out through the same
// prepare, execute, bind and fetch calls a driver serves.
//
// It has one statement state: every statement handle addresses the same
// result, cursor and bindings, so one catalogue query at a time runs on it.
#pragma once

#include "cache/OptTable.h"
#include "cache/ScriptParser.h"
#include "session/DatabaseApi.h"

#include <map>
#include <memory>
#include <string>

class CDatabaseApiOpt : public CDatabaseApi {
public:
    struct Column {
        Pointer target = nullptr;
        Small targetType = 0;
        int64_t bufferLength = 0;
        Len* indicator = nullptr;
        std::string name;
    };

    CDatabaseApiOpt();
    ~CDatabaseApiOpt() override;

    Return SQLPrepare(Handle, Char* text, Integer) override;
    Return SQLExecute(Handle) override;
    // The catalogue lists prepare and execute their text through the wide
    // forms: a cache script is UTF-8 text either way.
    Return SQLPrepareW(Handle statement, const Text& text) override;
    Return SQLExecuteDirectW(Handle statement, const Text& text) override;
    Return SQLFetch(Handle) override;
    Return SQLFreeStmt(Handle, USmall) override;
    Return SQLNumResultCols(Handle, Small* count) override;
    Return SQLColAttribute(Handle, USmall column, USmall field, Pointer text, Small length, Small* textLength,
                           Len* number) override;
    Return SQLBindCol(Handle, USmall column, Small type, Pointer target, Len length, Len* indicator) override;
    Return SQLGetData(Handle, USmall column, Small type, Pointer target, Len length, Len* indicator) override;
    Return SQLTables(Handle, Char*, Small, Char*, Small, Char*, Small, Char*, Small) override { return 0; }
    Return SQLProcedures(Handle, Char*, Small, Char*, Small, Char*, Small) override { return 0; }
    Return SQLColumns(Handle, Char*, Small, Char*, Small, Char*, Small, Char*, Small) override { return 0; }
    Return SQLGetTypeInfo(Handle, Small) override { return 0; }
    Return SQLError(Handle, Handle, Handle, Char*, Integer*, Char*, Small, Small*) override { return 0; }
    Return SQLAllocConnect(Handle, Handle* connection) override;
    Return SQLSetConnectAttr(Handle, Integer, Pointer, Integer) override { return 0; }
    Return SQLConnect(Handle, Char* server, Small length, Char*, Small, Char*, Small) override;
    Return SQLDrivers(Handle, USmall, Char*, Small, Small*, Char*, Small, Small*) override;
    Return SQLFreeConnect(Handle connection) override { return SQLDisconnect(connection); }
    Return SQLAllocStmt(Handle, Handle*) override { return 0; }
    Return SQLDriverConnect(Handle connection, Handle, Char*, Small, Char*, Small, Small*, USmall) override;
    Return SQLGetInfo(Handle, USmall, Pointer, Small, Small*) override { return 0; }
    Return SQLDataSources(Handle, USmall, Char* server, Small length, Small*, Char*, Small, Small*) override;
    Return SQLExecDirect(Handle statement, Char* text, Integer length) override;
    Return SQLDisconnect(Handle) override;
    Return SQLAllocEnv(Handle*) override { return 0; }
    Return SQLFreeEnv(Handle) override { return 0; }
    Return SQLDescribeCol(Handle, USmall column, Char* name, Small length, Small*, Small*, ULen*, Small*,
                          Small*) override;
    Return SQLFreeHandle(Small, Handle) override { return 0; }
    Return SQLStatistics(Handle, Char*, Small, Char*, Small, Char*, Small, USmall, USmall) override { return 0; }
    int LoadDataToLocalBackEnd(const Text&, const Text&) override { return 0; }
    Return SQLAllocHandle(Small, Handle, Handle*) override { return 0; }
    Return SQLSetEnvAttr(Handle, Integer, Pointer, Integer) override { return 0; }
    int type() override { return 4; }

    // The system-table cache, filled by the session's system-table queries.
    OptTableMap& SystemTables() { return m_tables; }
    const OptTable& Result() const { return m_result; }
    const Vqe::U8CString& DataSourceName() const { return m_dataSource; }

private:
    Return Convert(size_t row, int32_t column, Small type, Pointer target, Len length, Len* indicator);

    OptTableMap m_tables;
    Vqe::U8CString m_dataSource;
    OptTable m_result;
    uint64_t m_cursor = 0;
    // The row the last SQLFetch delivered: later SQLGetData calls read it.
    int64_t m_current = -1;
    std::map<int32_t, Column> m_bindings;
    std::unique_ptr<CScriptParser> m_script;
};
