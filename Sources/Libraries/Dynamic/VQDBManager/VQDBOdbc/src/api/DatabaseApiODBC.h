// The driver API layer over the unixODBC driver manager: every operation is
// the driver manager's function of the same name; the wide forms take and
// give UTF-8 and convert to and from the driver's 16-bit characters.
//
// It also keeps the statement and environment handles it allocated and has
// not freed, so that a disconnect can say when some were left behind.
#pragma once

#include "session/DatabaseApi.h"

#include <atomic>
#include <initializer_list>
#include <mutex>
#include <set>

class CDatabaseApiODBC : public CDatabaseApi {
public:
    CDatabaseApiODBC() = default;
    explicit CDatabaseApiODBC(const DB_VERSION_INFO& version) { m_version = version; }

    Return SQLPrepare(Handle, Char*, Integer) override;
    Return SQLPrepareW(Handle, const Text&) override;
    Return SQLExecute(Handle) override;
    Return SQLExecuteDirect(Handle, Char*, Integer) override;
    Return SQLExecuteDirectW(Handle, const Text&) override;
    Return SQLFetch(Handle) override;
    Return SQLFreeStmt(Handle, USmall) override;
    Return SQLNumResultCols(Handle, Small*) override;
    Return SQLColAttribute(Handle, USmall, USmall, Pointer, Small, Small*, Len*) override;
    Return SQLColAttributeW(Handle, USmall, USmall, Pointer, Small, Small*, Len*) override;
    Return SQLColAttributeW(Handle, USmall, USmall, Text&, Len*) override;
    Return SQLBindCol(Handle, USmall, Small, Pointer, Len, Len*) override;
    Return SQLGetData(Handle, USmall, Small, Pointer, Len, Len*) override;
    Return SQLMoreResults(Handle) override;
    Return SQLTables(Handle, Char*, Small, Char*, Small, Char*, Small, Char*, Small) override;
    Return SQLTables(Handle, const Text&, const Text&, const Text&, const Text&) override;
    Return SQLTablesW(Handle, const Text&, const Text&, const Text&, const Text&) override;
    Return SQLForeignKeysW(Handle, const Text&, const Text&, const Text&, const Text&, const Text&,
                           const Text&) override;
    Return SQLPrimaryKeysW(Handle, const Text&, const Text&, const Text&) override;
    Return SQLProcedures(Handle, Char*, Small, Char*, Small, Char*, Small) override;
    Return SQLProceduresW(Handle, const Text&, const Text&, const Text&) override;
    Return SQLColumns(Handle, Char*, Small, Char*, Small, Char*, Small, Char*, Small) override;
    Return SQLColumns(Handle, const Text&, const Text&, const Text&, const Text&) override;
    Return SQLColumnsW(Handle, const Text&, const Text&, const Text&, const Text&) override;
    Return SQLGetTypeInfo(Handle, Small) override;
    Return SQLGetTypeInfoW(Handle, Small) override;
    Return SQLError(Handle, Handle, Handle, Char*, Integer*, Char*, Small, Small*) override;
    Return SQLErrorW(Handle, Handle, Handle, Text&, Integer*, Text&) override;
    Return SQLGetDiagRecW(Small, Handle, Small, Text&, Integer*, Text&) override;
    Return SQLAllocConnect(Handle, Handle*) override;
    Return SQLSetConnectAttr(Handle, Integer, Pointer, Integer) override;
    Return SQLSetConnectAttrW(Handle, Integer, const Text&) override;
    Return SQLConnect(Handle, Char*, Small, Char*, Small, Char*, Small) override;
    Return SQLConnectW(Handle, const Text&, const Text&, const Text&) override;
    Return SQLDrivers(Handle, USmall, Char*, Small, Small*, Char*, Small, Small*) override;
    Return SQLFreeConnect(Handle) override;
    Return SQLAllocStmt(Handle, Handle*) override;
    Return SQLDriverConnect(Handle, Handle, Char*, Small, Char*, Small, Small*, USmall) override;
    Return SQLDriverConnectW(Handle, Handle, const Text&, Text&, USmall) override;
    Return SQLGetInfo(Handle, USmall, Pointer, Small, Small*) override;
    Return SQLGetInfoW(Handle, USmall, Text&) override;
    Return SQLDataSources(Handle, USmall, Char*, Small, Small*, Char*, Small, Small*) override;
    Return SQLDataSourcesW(Handle, USmall, Text&, Text&) override;
    Return SQLExecDirect(Handle, Char*, Integer) override;
    Return SQLExecDirectW(Handle, const Text&) override;
    Return SQLDisconnect(Handle) override;
    Return SQLGetConnectAttr(Handle, Integer, Pointer, Integer, Integer*) override;
    Return SQLGetConnectAttrW(Handle, Integer, Text&) override;
    Return SQLAllocEnv(Handle*) override;
    Return SQLFreeEnv(Handle) override;
    Return SQLDescribeCol(Handle, USmall, Char*, Small, Small*, Small*, ULen*, Small*, Small*) override;
    Return SQLDescribeColW(Handle, USmall, Text&, Small*, ULen*, Small*, Small*) override;
    Return SQLFreeHandle(Small, Handle) override;
    Return SQLStatistics(Handle, Char*, Small, Char*, Small, Char*, Small, USmall, USmall) override;
    Return SQLStatisticsW(Handle, const Text&, const Text&, const Text&, USmall, USmall) override;
    int LoadDataToLocalBackEnd(const Text&, const Text&) override { return 0; }
    Return SQLAllocHandle(Small, Handle, Handle*) override;
    Return SQLSetEnvAttr(Handle, Integer, Pointer, Integer) override;
    int type() override { return 0; }

    // Membership of the two bookkeeping sets, for the tests.
    bool HoldsStatement(Handle statement) const
    {
        std::lock_guard<std::mutex> lock(m_handlesMutex);
        return m_statements.count(statement) != 0;
    }
    bool HoldsEnvironment(Handle environment) const
    {
        std::lock_guard<std::mutex> lock(m_handlesMutex);
        return m_environments.count(environment) != 0;
    }

    // SQLite's driver takes the two UTF-16 halves of a character beyond the
    // BMP apart when it reads a wide text (a table named with an emoji is
    // then unknown to it, or its statement does not parse), and writes such
    // a character of a column's name into a wide result byte by byte, while
    // its narrow entry points take and give UTF-8, which is what SQLite
    // holds: with this set, a statement or catalogue call whose text holds
    // such a character goes through the narrow entry point, and the names
    // and attributes of a result's columns are read through it.
    void SetNarrowBeyondBmp(bool narrow) { m_narrowBeyondBmp = narrow; }

private:
    bool Narrows(std::initializer_list<const Text*> texts) const;

    std::atomic<bool> m_narrowBeyondBmp{false};
    // The session's one API serves the connections of every thread of a
    // parallel tables export: its bookkeeping sets are guarded.
    mutable std::mutex m_handlesMutex;
    std::set<Handle> m_statements;
    std::set<Handle> m_environments;
};
