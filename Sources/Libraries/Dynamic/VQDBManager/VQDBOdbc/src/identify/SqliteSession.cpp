#include "identify/SqliteSession.h"

#include "session/ODBCDatabaseSession.h"

#include <cctype>
#include <cstddef>

bool IsSqliteSession(CODBCDatabaseSession& session)
{
    if (session.get_DbmsVersion()->dbmsType != 60)
        return false;
    char name[32] = {};
    std::size_t length = 0;
    if (session.get_DbmsName(name, sizeof name, &length) < 0)
        return false;
    name[sizeof name - 1] = '\0';
    return Vqe::U8CString(name).CollateNoCase("SQLite") == 0;
}

bool IsSqliteInternalName(const char* name)
{
    static const char prefix[] = "sqlite_";
    for (std::size_t i = 0; i + 1 < sizeof prefix; ++i)
        if (!name || std::tolower(static_cast<unsigned char>(name[i])) != prefix[i])
            return false;
    return true;
}
