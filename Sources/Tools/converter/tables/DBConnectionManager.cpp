#include "tables/DBConnectionManager.h"

#include "manager/ODBCManager.h"
#include "reading/session/SessionText.h"
#include "tables/ConnExportData.h"

#include "interfaces/IVQDBManager.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/plugins/PluginHelpers.h"

#include <mutex>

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
    case CONNECTION_RESULT_SET_OWN: {
        std::string why;
        auto own = OpenSessionLike(m_session, why);
        if (!own) {
            CLogWrapper::WriteLogF("\nERROR: no connection of its own to the source: %s\n", why.c_str());
            return {};
        }
        auto manager = std::make_shared<CODBCManager>(m_session, m_versionInfo, m_codePage);
        manager->ReadThrough(std::move(own));
        return manager;
    }
    default:
        return {};
    }
}

std::shared_ptr<IVQDBDatabaseSession> CDBConnectionManager::OpenSessionLike(
    const std::shared_ptr<IVQDBDatabaseSession>& session, std::string& why)
{
    why.clear();
    if (!session || !session->GetHDBC()) {
        why = "the run's session is not connected";
        return {};
    }
    // psqlODBC reads and sets the process's locale while it connects, and
    // the plug-in's sessions register their stylesheets as they are made:
    // one connection is opened at a time.
    static std::mutex opening;
    const std::lock_guard<std::mutex> one(opening);
    try {
        // The access plug-in's own sessions, whose Connect is the one the
        // run's session went through: the same connection string, driver
        // identification and settings after connecting.
        static const std::shared_ptr<IVQDBManager2> plugIn = [] {
            auto made = PluginHelpers::CreateDatabaseManager(0);
            if (made)
                made->Initialize(true);
            return made;
        }();
        if (!plugIn) {
            why = "the access plug-in did not load";
            return {};
        }
        auto own = plugIn->CreateDatabaseSession();
        if (!own) {
            why = "the access plug-in made no session";
            return {};
        }
        own->set_DatabaseName(session->get_DSN());
        const Vqe::U8CString catalog = reading::SessionText(session, &IVQDBDatabaseInfo2::get_CatalogName);
        if (!catalog.IsEmpty())
            own->set_CatalogName(catalog.c_str());
        own->set_UserName(session->get_UserName());
        own->set_Password(session->get_Password());
        DB_VERSION_INFO version;
        session->get_DbmsVersion(&version);
        own->set_DbmsVersion(&version);
        if (own->Connect() != 0) {
            std::shared_ptr<IVQDBErrorInfo> error;
            own->get_LastError(error);
            // The driver's own message: it never holds the password.
            why = error ? reading::ErrorText(*error, &IVQDBErrorInfo::get_NativeInfo).str() : std::string();
            if (why.empty())
                why = "the driver refused the connection";
            return {};
        }
        // The run's identification of its source holds for this connection
        // too (a source given by /SOURCE, a DBMS the driver names otherwise).
        own->set_DbmsVersion(&version);
        return own;
    } catch (...) {
        why = Vqe::CurrentExceptionText();
        return {};
    }
}
