#include "lists/TemplateList.h"

#include "lists/ODBCListT.h"

namespace VQDBLists {

std::vector<Vqe::U8CString> SplitTemplateNames(const char* names)
{
    std::vector<Vqe::U8CString> list;
    if (!names)
        return list;
    const std::string text(names);
    std::size_t start = 0;
    bool first = true;
    while (start <= text.size()) {
        std::size_t end = text.find('|', start);
        if (end == std::string::npos)
            end = text.size();
        Vqe::U8CString name(text.substr(start, end - start));
        if (!first)
            name.TrimLeft();
        first = false;
        if (!name.IsEmpty())
            list.push_back(name);
        start = end + 1;
    }
    return list;
}

bool HasSchemas(const DB_VERSION_INFO& version)
{
    switch (version.dbmsType) {
    case 60:                   // not recognised
    case VQDB_DB_MySQL:        // 5
    case 6:                    // Pervasive
    case 14:                   // Access
    case VQDB_DB_INTERBASE:    // 35
    case VQDB_DB_FIREBIRD:     // 36
    case 62:                   // Excel
    case 63:                   // FoxPro
    case 65:                   // Lotus Notes
        return false;
    default:
        return true;
    }
}

TemplateName ReadTemplateName(CODBCDatabaseSession& session, long kind, const Vqe::U8CString& text)
{
    TemplateName name;
    name.whole = text;
    if (SessionFlag(session, "OBJECT_NAME_IS_TEMPLATE", true)) {
        name.whole.Replace("*", "%");
        name.pattern = name.whole.Find("%") >= 0;
    }
    const DB_VERSION_INFO version = *session.get_DbmsVersion();
    const bool byParts = (kind == 6 && version.dbmsType == VQDB_DB_DB2 && version.dbmsSubType == 2) ||
                         (kind == 8 && version.dbmsType == VQDB_DB_SYBASE && version.dbmsSubType == 2);
    if (byParts) {
        // The DBMS alone decides how the name is cut.
        DB_VERSION_INFO dbmsOnly;
        dbmsOnly.dbmsType = version.dbmsType;
        const std::deque<Vqe::U8CString> parts = SplitObjectName(name.whole, dbmsOnly);
        if (parts.size() >= 1)
            name.schema = parts[0];
        if (parts.size() >= 2)
            name.object = parts[1];
        if (parts.size() >= 3)
            name.qualifier = parts[2];
    } else
        SplitTableName(name.whole, name.schema, name.object, version);

    if (version.dbmsType >= 0 && version.dbmsType <= 2) {
        const Vqe::U8CString open(std::string(1, GetDBMSEncloseOpenAsChar(version)));
        const Vqe::U8CString close(std::string(1, GetDBMSEncloseCloseAsChar(version)));
        for (Vqe::U8CString* part : {&name.schema, &name.object}) {
            part->TrimLeft(open.c_str());
            part->TrimRight(close.c_str());
        }
    }
    // A part written in backquotes is the name inside them, a doubled
    // backquote standing for one (`d``b 'x"` names the database d`b 'x").
    if (version.dbmsType == VQDB_DB_MySQL || version.dbmsType == VQDB_DB_MARIADB)
        for (Vqe::U8CString* part : {&name.schema, &name.object})
            if (part->GetLength() >= 2 && part->str().front() == '`' && part->str().back() == '`')
                *part = TrimDelimited(*part);
    return name;
}

} // namespace VQDBLists
