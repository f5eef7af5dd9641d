// A driver API that answers from a script instead of a driver, for the
// code paths of DBMSs that have no server on this machine and for failures
// no real driver gives on demand.
//
// What it serves:
//   - SQLGetInfoW texts and SQLGetInfo numbers from tables (an absent entry
//     answers SQL_ERROR, as a driver that does not know the item);
//   - result sets by query text (SQLExecDirectW, SQLPrepareW + SQLExecute):
//     column names, rows of texts (a missing value is NULL), further result
//     sets for SQLMoreResults, or a failure with the driver's native code and
//     message, which SQLErrorW and SQLGetDiagRecW then report;
//   - the rows bound (SQLBindCol as SQL_C_WCHAR, SQL_C_CHAR, SQL_C_SLONG or
//     SQL_C_SSHORT) or read with SQLGetData in pieces of the caller's buffer;
//   - the data sources of the driver manager's list, connection results and
//     the current catalogue;
//   - a log of every call, one line each ("SQLExecDirectW select 1").
// Handles are distinct made-up addresses that are never dereferenced.
//
//   auto api = std::make_shared<ScriptedDatabaseApi>();
//   api->info[SQL_DBMS_NAME] = "PostgreSQL";
//   api->AddResult("select version();", {"version"}, {{"PostgreSQL 15.4 on x86_64"}});
//   session->SetApiFactory(api->Factory());
#pragma once

#include "session/DatabaseApi.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VQDBTesting {

class ScriptedDatabaseApi : public CDatabaseApi, public std::enable_shared_from_this<ScriptedDatabaseApi> {
public:
    using Row = std::vector<std::optional<std::string> >;
    // How SQLDescribeColW and SQLColAttribute(W) describe a column; a set
    // without descriptions describes every column as WVARCHAR(4000).
    struct ColumnDesc {
        Small type = 0;
        ULen size = 0;
        Small digits = 0;
        Small nullable = 1;
        std::string typeName;
        Len displaySize = 0;
        Len autoUnique = 0;
    };
    struct ResultSet {
        std::vector<std::string> columns;
        std::vector<Row> rows;
        std::vector<ColumnDesc> described = {};
    };
    struct Script {
        std::vector<ResultSet> sets;  // one per result set; none for a statement without rows
        Return executeResult = 0;     // a negative value fails the execution
        Integer nativeCode = 0;       // the diagnostic of a failure
        std::string message;
    };

    // ---- the script ---------------------------------------------------------
    std::map<USmall, std::string> info;             // SQLGetInfoW
    std::map<USmall, std::uint32_t> numbers;        // SQLGetInfo (16- or 32-bit by the caller's capacity)
    std::map<std::string, Script> queries;          // by exact SQL text
    std::vector<std::pair<std::string, std::string> > dataSources;  // name, description
    std::optional<std::string> currentCatalog;      // SQLGetConnectAttrW(SQL_ATTR_CURRENT_CATALOG)
    Return driverConnectResult = 0;
    Return connectResult = 0;
    Return allocConnectResult = 0;
    Return allocStatementResult = 0;
    Return setConnectAttrResult = 0;              // SQLSetConnectAttrW (the catalogue switch)
    Integer connectNativeCode = 0;                  // the diagnostic of a refused connection
    std::string connectMessage;
    int apiType = 0;
    std::string lastConnectionString;  // what SQLDriverConnectW was given
    // A bound value cut to its buffer makes SQLFetch answer 1 with SQLSTATE
    // 01004, as drivers do; off by default.
    bool reportTruncation = false;

    void AddResult(const std::string& sql, std::vector<std::string> columns, std::vector<Row> rows);
    void AddFailure(const std::string& sql, Integer nativeCode, const std::string& message);
    // A factory for CODBCDatabaseSession::SetApiFactory that hands out this
    // object for every connection.
    std::function<std::shared_ptr<CDatabaseApi>(const Vqe::U8CString&)> Factory();

    // ---- what happened ----------------------------------------------------------
    std::vector<std::string> calls;
    bool Called(const std::string& prefix) const;
    std::size_t CountCalls(const std::string& prefix) const;
    std::size_t OpenStatements() const { return m_statements.size(); }

    // ---- the operations ---------------------------------------------------------
    Return SQLPrepare(Handle, Char*, Integer) override;
    Return SQLPrepareW(Handle, const Text&) override;
    Return SQLExecute(Handle) override;
    Return SQLExecuteDirect(Handle, Char*, Integer) override;
    Return SQLExecuteDirectW(Handle, const Text&) override;
    Return SQLFetch(Handle) override;
    Return SQLFreeStmt(Handle, USmall) override;
    Return SQLNumResultCols(Handle, Small*) override;
    Return SQLColAttribute(Handle, USmall, USmall, Pointer, Small, Small*, Len*) override;
    Return SQLColAttributeW(Handle, USmall, USmall, Text&, Len*) override;
    Return SQLBindCol(Handle, USmall, Small, Pointer, Len, Len*) override;
    Return SQLGetData(Handle, USmall, Small, Pointer, Len, Len*) override;
    Return SQLMoreResults(Handle) override;
    Return SQLErrorW(Handle, Handle, Handle, Text&, Integer*, Text&) override;
    Return SQLGetDiagRecW(Small, Handle, Small, Text&, Integer*, Text&) override;
    Return SQLAllocConnect(Handle, Handle*) override;
    Return SQLSetConnectAttr(Handle, Integer, Pointer, Integer) override;
    Return SQLSetConnectAttrW(Handle, Integer, const Text&) override;
    Return SQLConnectW(Handle, const Text&, const Text&, const Text&) override;
    Return SQLFreeConnect(Handle) override;
    Return SQLAllocStmt(Handle, Handle*) override;
    Return SQLDriverConnectW(Handle, Handle, const Text&, Text&, USmall) override;
    Return SQLGetInfo(Handle, USmall, Pointer, Small, Small*) override;
    Return SQLGetInfoW(Handle, USmall, Text&) override;
    Return SQLDataSourcesW(Handle, USmall, Text&, Text&) override;
    Return SQLExecDirect(Handle, Char*, Integer) override;
    Return SQLExecDirectW(Handle, const Text&) override;
    Return SQLDisconnect(Handle) override;
    Return SQLGetConnectAttrW(Handle, Integer, Text&) override;
    Return SQLAllocEnv(Handle*) override;
    Return SQLFreeEnv(Handle) override;
    Return SQLDescribeColW(Handle, USmall, Text&, Small*, ULen*, Small*, Small*) override;
    Return SQLFreeHandle(Small, Handle) override;
    Return SQLAllocHandle(Small, Handle, Handle*) override;
    Return SQLSetEnvAttr(Handle, Integer, Pointer, Integer) override;
    // The catalogue functions answer the script entry named by the
    // function and its arguments joined by "|", e.g.
    // "SQLPrimaryKeysW SRC|dbo|orders"; an absent entry fails the call.
    Return SQLColumnsW(Handle, const Text&, const Text&, const Text&, const Text&) override;
    Return SQLPrimaryKeysW(Handle, const Text&, const Text&, const Text&) override;
    Return SQLStatisticsW(Handle, const Text&, const Text&, const Text&, USmall, USmall) override;
    Return SQLForeignKeysW(Handle, const Text&, const Text&, const Text&, const Text&, const Text&,
                           const Text&) override;
    int type() override { return apiType; }

private:
    struct Binding {
        Small type = 0;
        Pointer buffer = nullptr;
        Len capacity = 0;
        Len* indicator = nullptr;
    };
    struct Statement {
        const Script* script = nullptr;
        std::string prepared;
        std::size_t set = 0;
        long row = -1;                       // the row fetched last
        std::map<USmall, Binding> bindings;
        std::map<USmall, std::size_t> readBytes;  // SQLGetData progress per column
    };

    Handle NewHandle();
    Return Execute(Handle statement, const std::string& sql);
    const ResultSet* CurrentSet(const Statement& s) const;
    const std::optional<std::string>* Value(const Statement& s, USmall column) const;
    void Log(std::string line) { calls.push_back(std::move(line)); }

    std::uintptr_t m_nextHandle = 0x5c0000;
    std::map<Handle, Statement> m_statements;
    std::size_t m_nextSource = 0;
    Integer m_lastNative = 0;
    std::string m_lastMessage;
    std::string m_lastState = "HY000";
    bool m_hasDiagnostic = false;
};

} // namespace VQDBTesting
