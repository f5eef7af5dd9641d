#include "database/SqlLiteral.h"

#include <string>

Vqe::U8CString VQDBEscapeSqlLiteral(const Vqe::U8CString& text, const DB_VERSION_INFO& version)
{
    const auto type = version.dbmsType;
    const bool backslashes = type == VQDB_DB_MySQL || type == VQDB_DB_MARIADB || type == VQDB_DB_SingleStoreDB;
    std::string out;
    for (const char c : std::string(text.c_str())) {
        if (c == '\'' || (backslashes && c == '\\'))
            out += c;
        out += c;
    }
    return Vqe::U8CString(out.c_str());
}
