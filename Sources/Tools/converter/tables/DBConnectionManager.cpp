#include "tables/DBConnectionManager.h"

#include "manager/ODBCManager.h"
#include "tables/ConnExportData.h"

CDBConnectionManager::CDBConnectionManager(std::shared_ptr<IVQDBDatabaseSession> session, DB_VERSION_INFO version,
                                           int codePage)
    : m_session(std::move(session)), m_versionInfo(version), m_codePage(codePage)
{
}

void CDBConnectionManager::DestroyConnetions() {}

std::shared_ptr<IDBConnection> CDBConnectionManager::CreateConnectToDataBase(CONNECTION_TYPE type)
{
    switch (type) {
    case CONNECTION_EXPORT_DATA:
        return std::make_shared<CConnExportData>(m_session);
    case CONNECTION_ODBC_MANAGER:
    case CONNECTION_RESULT_SET:
        return std::make_shared<CODBCManager>(m_session, m_versionInfo, m_codePage);
    default:
        return {};
    }
}
