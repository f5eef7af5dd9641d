// A column of an INSERT statement into PostgreSQL, named as the table's DDL
// names it.
#pragma once

#include "dbms/IdentifierRules.h"
#include "interfaces/IMorvane.h"

#include <string>

namespace Export {

// The rules give a MySQL-family source's column in its own back quotes,
// which PostgreSQL does not read as a name: such a name is written in
// PostgreSQL's double quotes instead, as the table's DDL writes it.
inline std::string PgInsertColumnName(IMorvane& host, const char* column, const char* table)
{
    const std::string translated = host.GetTranslatedName(column, table, 17).str();
    if (translated.size() < 2 || translated.front() != '`' || translated.back() != '`')
        return translated;
    std::string name;
    for (std::size_t i = 1; i + 1 < translated.size(); ++i) {
        name += translated[i];
        if (translated[i] == '`' && i + 2 < translated.size() && translated[i + 1] == '`')
            ++i;
    }
    return QuoteIdentifier(host.GetOutTargetDB(), Vqe::U8CString(name)).str();
}

} // namespace Export
