#include "manager/SqliteSource.h"

#include "dbms/DBMSTypes.h"
#include "interfaces/IVQDBDatabaseInfo.h"

#include <strings.h>

#include <cstddef>

bool IsSqliteSource(const std::shared_ptr<IVQDBDatabaseSession>& session, std::int64_t dbmsType)
{
    if (dbmsType != kVQDBUnknownDatabaseType)
        return false;
    auto info = std::dynamic_pointer_cast<IVQDBDatabaseInfo2>(session);
    if (!info)
        return false;
    char name[32] = {};
    std::size_t length = 0;
    if (info->get_DbmsName(name, sizeof name, &length) < 0)
        return false;
    name[sizeof name - 1] = '\0';
    return strcasecmp(name, "SQLite") == 0;
}

std::string SqliteTextItem(const std::string& name)
{
    return "CASE WHEN instr(" + name + ", char(0)) > 0 OR substr(CAST(" + name +
           " AS BLOB), 1, 1) = X'FF' THEN CAST(X'FF' AS TEXT) || hex(" + name + ") ELSE CAST(" + name +
           " AS TEXT) END AS " + name;
}

std::string SqliteBytesItem(const std::string& name)
{
    return "CASE WHEN typeof(" + name + ") = 'text' THEN CAST(" + name + " AS BLOB) ELSE " + name + " END AS " + name;
}
