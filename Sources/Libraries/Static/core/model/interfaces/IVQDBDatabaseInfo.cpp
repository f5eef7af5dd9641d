/*
 * Copies out a database's version record, starting from a default-constructed one.
 */
#include "interfaces/IVQDBDatabaseInfo.h"

DB_VERSION_INFO GetDbInfo(const std::shared_ptr<IVQDBDatabaseInfo>& database)
{
    DB_VERSION_INFO version;
    if (database)
        database->get_DbmsVersion(&version);
    return version;
}
