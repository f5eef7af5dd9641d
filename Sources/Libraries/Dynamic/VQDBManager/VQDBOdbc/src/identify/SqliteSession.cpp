#include "identify/SqliteSession.h"

#include "session/ODBCDatabaseSession.h"

#include <cctype>
#include <cstddef>
#include <string>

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

SqliteAffinity SqliteAffinityOf(const std::string& declared)
{
    std::string upper;
    for (char c : declared)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto has = [&upper](const char* word) { return upper.find(word) != std::string::npos; };
    if (has("INT"))
        return SqliteAffinity::Integer;
    if (has("CHAR") || has("CLOB") || has("TEXT"))
        return SqliteAffinity::Text;
    if (has("BLOB") || upper.find_first_not_of(" \t\r\n") == std::string::npos)
        return SqliteAffinity::Blob;
    if (has("REAL") || has("FLOA") || has("DOUB"))
        return SqliteAffinity::Real;
    return SqliteAffinity::Numeric;
}

short SqliteValueCode(const std::string& declared, short driverCode)
{
    const bool binary = driverCode == -2 /* SQL_BINARY */ || driverCode == -3 /* SQL_VARBINARY */ ||
                        driverCode == -4 /* SQL_LONGVARBINARY */;
    const bool character = driverCode == 1 /* SQL_CHAR */ || driverCode == 12 /* SQL_VARCHAR */ ||
                           driverCode == -1 /* SQL_LONGVARCHAR */ || driverCode == -8 /* SQL_WCHAR */ ||
                           driverCode == -9 /* SQL_WVARCHAR */ || driverCode == -10 /* SQL_WLONGVARCHAR */;
    const SqliteAffinity affinity = SqliteAffinityOf(declared);
    if (affinity == SqliteAffinity::Text && binary)
        return -1;
    if (affinity == SqliteAffinity::Blob && character)
        return -4;
    return driverCode;
}
