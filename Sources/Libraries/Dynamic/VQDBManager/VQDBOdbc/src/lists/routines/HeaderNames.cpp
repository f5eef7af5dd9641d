#include "lists/routines/HeaderNames.h"

#include "lists/ODBCListT.h"

#include <string>

namespace VQDBLists {

bool IsPlainIdentifier(const DB_VERSION_INFO& version, const Vqe::U8CString& name)
{
    const std::string text = name.str();
    if (text.empty())
        return false;
    // The MySQL family folds nothing and reserves many words: its names
    // are always written delimited.
    if (version.dbmsType == VQDB_DB_MySQL || version.dbmsType == VQDB_DB_MARIADB)
        return false;
    const bool lowerCase = version.dbmsType == VQDB_DB_POSTGRESQL || version.dbmsType == VQDB_DB_ENTERPRISEDB ||
                           version.dbmsType == VQDB_DB_GREENPLUM || version.dbmsType == VQDB_DB_VPOSTGRES ||
                           version.dbmsType == VQDB_DB_INFORMIX;
    const bool db2 = version.dbmsType == VQDB_DB_DB2;
    // SQL Server and Sybase compare names without case: either case is plain.
    const bool anyCase = version.dbmsType == VQDB_DB_MSSQL || version.dbmsType == VQDB_DB_SYBASE;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool letter = anyCase     ? ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
                            : lowerCase ? (c >= 'a' && c <= 'z')
                                        : (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        const bool extra = c == '_' || c == '$' || (db2 && (c == '#' || c == '@'));
        if (i == 0 ? !(letter || (lowerCase && c == '_')) : !(letter || digit || extra))
            return false;
    }
    return true;
}

Vqe::U8CString HeaderName(const DB_VERSION_INFO& version, const Vqe::U8CString& name)
{
    return IsPlainIdentifier(version, name) ? name : QuoteIdentifier(version, name);
}

Vqe::U8CString HeaderFullName(const DB_VERSION_INFO& version, const Vqe::U8CString& schema,
                              const Vqe::U8CString& name)
{
    if (schema.IsEmpty())
        return HeaderName(version, name);
    return HeaderName(version, schema) + Vqe::U8CString(".") + HeaderName(version, name);
}

} // namespace VQDBLists
