// A session of a given DBMS version over the scripted driver API: it
// connects on its first statement without identifying the DBMS, so any
// DBMS can be played.
#pragma once

#include "session/ODBCDatabaseSession.h"
#include "support/scripted/ScriptedDatabaseApi.h"

#include "interfaces/IVQDBErrorInfo.h"

#include <memory>
#include <string>

namespace VQDBTesting {

inline DB_VERSION_INFO Version(long type, long subType = -1, long major = -1)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.dbmsSubType = subType;
    v.majorVersion = major;
    return v;
}

struct ScriptedSession {
    std::shared_ptr<ScriptedDatabaseApi> api = std::make_shared<ScriptedDatabaseApi>();
    std::shared_ptr<CODBCDatabaseSession> session;

    explicit ScriptedSession(DB_VERSION_INFO version)
        : session(std::make_shared<CODBCDatabaseSession>(version, false))
    {
        session->SetApiFactory(api->Factory());
        session->SetDatabaseApi(api);
        session->set_DatabaseName("SRC");
        session->set_UserName("scott");
    }

    std::string LastError(int (IVQDBErrorInfo::*getter)(char*, unsigned long, unsigned long*) =
                              &IVQDBErrorInfo::get_Description)
    {
        std::shared_ptr<IVQDBErrorInfo> error;
        session->get_LastError(error);
        if (!error)
            return "<none>";
        unsigned long length = 0;
        (error.get()->*getter)(nullptr, 0, &length);
        std::string text(length + 1, '\0');
        (error.get()->*getter)(text.data(), length + 1, &length);
        text.resize(length);
        return text;
    }
};

} // namespace VQDBTesting
