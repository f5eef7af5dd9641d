// The driver API of an offline session (data source "FIXED"): allocating,
// connecting and executing succeed without a database, fetching finds no
// rows, and of the driver's information only the identifier cases are
// answered, from the DBMS version the session was given. Everything that
// would read the catalogue, describe results or report diagnostics fails
// with SQL_ERROR, so the callers take their usual failure paths.
#pragma once

#include "session/DatabaseApi.h"

#include <cstdint>

class CDatabaseApiFake : public CDatabaseApi {
public:
    CDatabaseApiFake() = default;
    explicit CDatabaseApiFake(const DB_VERSION_INFO& version) { m_version = version; }

    Return SQLPrepare(Handle, Char*, Integer) override { return 0; }
    Return SQLPrepareW(Handle, const Text&) override { return 0; }
    Return SQLExecute(Handle) override { return 0; }
    Return SQLExecuteDirect(Handle, Char*, Integer) override { return 0; }
    Return SQLExecuteDirectW(Handle, const Text&) override { return 0; }
    Return SQLFetch(Handle) override { return 100; }
    Return SQLFreeStmt(Handle, USmall) override { return 0; }
    Return SQLGetData(Handle, USmall, Small, Pointer, Len, Len*) override { return 100; }
    // The handle of a connection that exists nowhere: all bits set, so that
    // it is neither null nor any real handle.
    Return SQLAllocConnect(Handle, Handle* dbc) override
    {
        if (dbc)
            *dbc = reinterpret_cast<Handle>(~std::uintptr_t{0});
        return 0;
    }
    Return SQLSetConnectAttr(Handle, Integer, Pointer, Integer) override { return 0; }
    Return SQLSetConnectAttrW(Handle, Integer, const Text&) override { return 0; }
    Return SQLConnect(Handle, Char*, Small, Char*, Small, Char*, Small) override { return 0; }
    Return SQLConnectW(Handle, const Text&, const Text&, const Text&) override { return 0; }
    Return SQLDrivers(Handle, USmall, Char*, Small, Small*, Char*, Small, Small*) override { return 0; }
    Return SQLFreeConnect(Handle) override { return 0; }
    Return SQLAllocStmt(Handle, Handle*) override { return 0; }
    Return SQLDriverConnect(Handle, Handle, Char*, Small, Char*, Small, Small*, USmall) override { return 0; }
    Return SQLDriverConnectW(Handle, Handle, const Text&, Text&, USmall) override { return 0; }
    Return SQLGetInfo(Handle, USmall type, Pointer value, Small, Small*) override;
    Return SQLExecDirect(Handle, Char*, Integer) override { return 0; }
    Return SQLExecDirectW(Handle, const Text&) override { return 0; }
    Return SQLDisconnect(Handle) override { return 0; }
    Return SQLAllocEnv(Handle*) override { return 0; }
    Return SQLFreeEnv(Handle) override { return 0; }
    Return SQLFreeHandle(Small, Handle) override { return 0; }
    int LoadDataToLocalBackEnd(const Text&, const Text&) override { return 0; }
    Return SQLAllocHandle(Small, Handle, Handle*) override { return 0; }
    Return SQLSetEnvAttr(Handle, Integer, Pointer, Integer) override { return 0; }
    int type() override { return 1; }
};
