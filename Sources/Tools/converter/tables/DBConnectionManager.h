// The converter's maker of export connections: an own ODBC connection to
// the source (type 1), the result-set manager over the session (2 and 3)
// or over a connection of its own opened as the session's (4).
#pragma once

#include "dbms/DBMSTypes.h"
#include "interfaces/IDBConnectionManager.h"

#include <memory>
#include <string>

class IVQDBDatabaseSession;

class CDBConnectionManager : public IDBConnectionManager {
public:
    CDBConnectionManager(std::shared_ptr<IVQDBDatabaseSession> session, DB_VERSION_INFO version, int codePage);

    void DestroyConnetions() override;
    std::shared_ptr<IDBConnection> CreateConnectToDataBase(CONNECTION_TYPE type) override;

    // A new session of the access plug-in connected to the source of
    // `session` (its data source, catalogue, login and DBMS) by the
    // plug-in's own Connect; empty, with the driver's reason in `why`,
    // when it cannot be opened.
    static std::shared_ptr<IVQDBDatabaseSession> OpenSessionLike(const std::shared_ptr<IVQDBDatabaseSession>& session,
                                                                 std::string& why);

private:
    std::shared_ptr<IVQDBDatabaseSession> m_session;
    DB_VERSION_INFO m_versionInfo;
    int m_codePage;
};
