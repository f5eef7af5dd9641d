// The converter's maker of export connections: an own ODBC connection to
// the source (type 1) or the result-set manager over the session (2 and 3).
#pragma once

#include "dbms/DBMSTypes.h"
#include "interfaces/IDBConnectionManager.h"

#include <memory>

class IVQDBDatabaseSession;

class CDBConnectionManager : public IDBConnectionManager {
public:
    CDBConnectionManager(std::shared_ptr<IVQDBDatabaseSession> session, DB_VERSION_INFO version, int codePage);

    void DestroyConnetions() override;
    std::shared_ptr<IDBConnection> CreateConnectToDataBase(CONNECTION_TYPE type) override;

private:
    std::shared_ptr<IVQDBDatabaseSession> m_session;
    DB_VERSION_INFO m_versionInfo;
    int m_codePage;
};
