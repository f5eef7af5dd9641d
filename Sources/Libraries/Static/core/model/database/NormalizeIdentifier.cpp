#include "database/NormalizeIdentifier.h"

#include "dbms/IdentifierRules.h"

#include <string>
#include <vector>

Vqe::U8CString NormalizeIdentifier(const char* name, const std::shared_ptr<IVQDBDatabaseInfo2>& source,
                                   const std::shared_ptr<IVQDBDatabaseInfo2>& target)
{
    const Vqe::U8CString unchanged(name);
    if (!source)
        return unchanged;

    DB_VERSION_INFO sourceVersion;
    DB_VERSION_INFO targetVersion;
    if (source->get_DbmsVersion(&sourceVersion) < 0)
        return unchanged;
    if (target)
        target->get_DbmsVersion(&targetVersion);

    long identifierCase = 0;
    int rc = source->get_IdentifierCase(&identifierCase);
    if (rc == -3)
        identifierCase = VQDBGetIdentifierCaseGuess(sourceVersion);
    else if (rc < 0)
        return unchanged;

    std::string quote;
    std::size_t length = 0;
    rc = source->get_IdentifierQuoteChar(nullptr, 0, &length);
    if (rc == -3) {
        const auto type = sourceVersion.dbmsType;
        // Without a session the DBMS's own quote: MariaDB's is MySQL's.
        quote = (type == VQDB_DB_MySQL || type == VQDB_DB_MARIADB || type == VQDB_DB_INGRES ||
                 type == VQDB_DB_SingleStoreDB)
                    ? "`"
                    : "\"";
    } else if (rc < 0) {
        return unchanged;
    } else {
        std::vector<char> buffer(length + 1, '\0');
        std::size_t copied = 0;
        if (source->get_IdentifierQuoteChar(buffer.data(), buffer.size(), &copied) < 0)
            return unchanged;
        quote = buffer.data();
    }

    long quotedCase = 0;
    rc = source->get_QuotedIdentifierCase(&quotedCase);
    if (rc == -3)
        quotedCase = VQDBGetQuotedIdentifierCaseGuess(sourceVersion);
    else if (rc < 0)
        return unchanged;

    return NormalizeIdentifier(name ? name : "", sourceVersion, targetVersion,
                               static_cast<std::uint16_t>(identifierCase), quote.c_str(),
                               static_cast<std::uint16_t>(quotedCase));
}
