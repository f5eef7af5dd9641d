#include "lists/routines/ShownRoutine.h"

#include "lists/ExecuteQuery.h"

#include "bodies/ObjectBody.h"
#include "dbms/IdentifierRules.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "strings/AsciiCase.h"
#include "xml/XmlEntities.h"

#include <cctype>
#include <vector>

namespace {

// A name of the MySQL family in its back quotes, its back quotes doubled.
// The end of one part of an account name at `at` (`...`, '...', "..." with
// their quote doubled, or a bare word), or npos.
std::size_t AccountPartEnd(const std::string& text, std::size_t at)
{
    if (at >= text.size())
        return std::string::npos;
    const char quote = text[at];
    if (quote == '`' || quote == '\'' || quote == '"') {
        for (std::size_t i = at + 1; i < text.size(); ++i) {
            if (text[i] != quote)
                continue;
            if (i + 1 < text.size() && text[i + 1] == quote) {
                ++i;
                continue;
            }
            return i + 1;
        }
        return std::string::npos;
    }
    std::size_t i = at;
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_' || text[i] == '$' ||
                               text[i] == '.' || text[i] == '%' || text[i] == '-' || text[i] == '(' || text[i] == ')'))
        ++i;
    return i == at ? std::string::npos : i;
}

} // namespace

namespace VQDBLists {

std::string WithoutDefiner(const std::string& text)
{
    const std::string head = "CREATE ";
    if (Vqe::AsciiLower(text.substr(0, head.size())) != "create ")
        return {};
    const std::string clause = "definer=";
    std::size_t at = head.size();
    if (Vqe::AsciiLower(text.substr(at, clause.size())) != clause)
        return text;
    std::size_t end = AccountPartEnd(text, at + clause.size());
    if (end != std::string::npos && end < text.size() && text[end] == '@')
        end = AccountPartEnd(text, end + 1);
    if (end == std::string::npos || end >= text.size() || text[end] != ' ')
        return {};
    return head + text.substr(end + 1);
}

std::string ShownMySqlProgram(const std::shared_ptr<CODBCDatabaseSession>& session, const char* kind,
                              const std::string& schema, const std::string& name, std::string& sqlMode)
{
    sqlMode.clear();
    std::vector<QueryResultSet> sets;
    const std::string program = (schema.empty() ? std::string() : MySqlQuotedName(schema) + ".") + MySqlQuotedName(name);
    try {
        CODBCExecuteDatabaseQuery query(session, false);
        if (query.Load(Vqe::U8CString(std::string("SHOW CREATE ") + kind + " " + program)) == 0 &&
            query.GetResult() != "<Error/>")
            sets = query.GetResultVect();
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
    }
    // The statement is the third column (Create Procedure, Create Function,
    // SQL Original Statement), after the name and the sql_mode.
    if (sets.empty() || sets.front().rows.empty() || sets.front().rows.front().values.size() < 3)
        return {};
    const std::string shown = WithoutDefiner(VQDBUnescapeXML(sets.front().rows.front().values[2].second).str());
    if (!shown.empty())
        sqlMode = VQDBUnescapeXML(sets.front().rows.front().values[1].second).str();
    return shown;
}

} // namespace VQDBLists
