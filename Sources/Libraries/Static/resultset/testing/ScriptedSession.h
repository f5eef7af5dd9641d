// A source session over the scripted driver API, for the DBMSs that have no
// server here: it answers the version record, the connection handles, model
// columns, session options and the probe queries the connection asks for.
#pragma once

#include "objects/ColumnInfo.h"
#include "testing/FakeSession.h"
#include "support/scripted/ScriptedDatabaseApi.h"

#include <map>
#include <memory>
#include <string>

namespace VQResultSetTesting {

class ScriptedSession : public VQDBTesting::FakeSession {
public:
    explicit ScriptedSession(DB_VERSION_INFO source) : api(std::make_shared<VQDBTesting::ScriptedDatabaseApi>())
    {
        version = source;
    }

    CDatabaseApi* GetDatabaseApi() override { return api.get(); }
    void* GetHDBC() override { return connected ? reinterpret_cast<void*>(0xdbc0) : nullptr; }
    void* GetEnv() override { return reinterpret_cast<void*>(0xe0); }
    void* AllocateStatement() override
    {
        ++allocateStatementCalls;
        void* statement = nullptr;
        return api->SQLAllocStmt(GetHDBC(), &statement) == 0 ? statement : nullptr;
    }
    int Disconnect() override
    {
        connected = false;
        return 0;
    }
    int create_new_object(std::shared_ptr<IVQDBObjectInfo>& object, int type) override
    {
        if (type != 17 || refuseObjects)
            return -1;
        object = std::make_shared<CColumnInfoBase>();
        return 0;
    }
    int TryExecuteQuery(const char* query, Vqe::U8CString& result) override
    {
        probes.push_back(query);
        const auto found = probeResults.find(query);
        result = found == probeResults.end() ? Vqe::U8CString("<Error/>") : Vqe::U8CString(found->second);
        return 0;
    }
    const char* GetDriverDescription() override { return driverDescription.c_str(); }

    std::shared_ptr<VQDBTesting::ScriptedDatabaseApi> api;
    bool connected = true;
    bool refuseObjects = false;
    int allocateStatementCalls = 0;
    std::string driverDescription;
    std::vector<std::string> probes;
    std::map<std::string, std::string> probeResults;
};

} // namespace VQResultSetTesting
