#include "lists/SearchPatterns.h"

#include <string>

namespace VQDBLists {

Vqe::U8CString LiteralPattern(const Vqe::U8CString& name, const Vqe::U8CString& escape)
{
    if (escape.IsEmpty())
        return name;
    const std::string esc(escape.bytes());
    const std::string text(name.bytes());
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, esc.size(), esc) == 0) {
            out += esc + esc;
            i += esc.size();
            continue;
        }
        if (text[i] == '_' || text[i] == '%')
            out += esc;
        out += text[i++];
    }
    return Vqe::U8CString(out.c_str());
}

Vqe::U8CString SearchPatternEscape(CODBCDatabaseSession& session)
{
    Vqe::U8CString escape;
    if (CDatabaseApi* api = session.GetCurrentDatabaseApi())
        if (api->SQLGetInfoW(session.GetHDBC(), 14 /* SQL_SEARCH_PATTERN_ESCAPE */, escape) < 0)
            escape = Vqe::U8CString();
    return escape;
}

} // namespace VQDBLists
