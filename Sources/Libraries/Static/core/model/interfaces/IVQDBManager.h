// The database manager of the access plug-in: the one object its creation
// object "CreateInstanceVQDBOdbc" makes (PluginHelpers::CreateDatabaseManager).
// It hands out database sessions; everything else happens on the sessions.
//
// The slot order is the contract between the plug-in and its hosts: slots 0
// and 1 are the destructor, then Initialize, UnInitialize and GetError, then
// the two operations of the second interface.
#pragma once

#include <memory>

class IVQDBDatabaseSession;

class IVQDBManager {
public:
    virtual ~IVQDBManager() = default;
    virtual long Initialize() = 0;    // 2
    virtual long UnInitialize() = 0;  // 3
    virtual long GetError() = 0;      // 4
};

class IVQDBManager2 : public IVQDBManager {
public:
    using IVQDBManager::Initialize;
    // Whether table data goes out through the parallel exporter; sessions
    // created afterwards receive it.
    virtual long Initialize(bool multiExport) = 0;                        // 5
    // A new session, never empty.
    virtual std::shared_ptr<IVQDBDatabaseSession> CreateDatabaseSession() = 0;  // 6
};
