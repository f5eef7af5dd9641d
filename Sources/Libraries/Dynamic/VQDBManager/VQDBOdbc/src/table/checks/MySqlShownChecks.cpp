#include "table/checks/MySqlShownChecks.h"

#include "dbms/IdentifierRules.h"

#include <cctype>

namespace VQDBTable {

namespace {

// The position after the quoted text that opens at `at` (a literal in ' or
// ", a name in `), the quote doubled or after a backslash inside a literal
// standing for itself; npos where it does not close.
std::size_t AfterQuoted(const std::string& text, std::size_t at)
{
    const char quote = text[at];
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\' && quote != '`') {
            ++i;
            continue;
        }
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

// The expression of the CHECK whose "(" stands at `open`, up to the
// parenthesis that closes it; "" where none does.
std::string Parenthesised(const std::string& text, std::size_t open)
{
    int depth = 0;
    for (std::size_t i = open; i < text.size();) {
        const char c = text[i];
        if (c == '\'' || c == '"' || c == '`') {
            i = AfterQuoted(text, i);
            if (i == std::string::npos)
                return {};
            continue;
        }
        if (c == '(')
            ++depth;
        else if (c == ')' && --depth == 0)
            return text.substr(open + 1, i - open - 1);
        ++i;
    }
    return {};
}

// The position of the first "CHECK (" at or after `from` outside quotes and
// before the line's end, or npos.
std::size_t CheckOnLine(const std::string& text, std::size_t from)
{
    for (std::size_t i = from; i < text.size() && text[i] != '\n';) {
        const char c = text[i];
        if (c == '\'' || c == '"' || c == '`') {
            i = AfterQuoted(text, i);
            if (i == std::string::npos)
                return std::string::npos;
            continue;
        }
        if (text.compare(i, 7, "CHECK (") == 0 && (i == 0 || text[i - 1] == ' '))
            return i + 6;
        ++i;
    }
    return std::string::npos;
}

} // namespace

std::string MySqlShownCheck(const std::string& createTable, const std::string& name)
{
    const std::string quoted = MySqlQuotedName(name);
    const std::string tableCheck = "\n  CONSTRAINT " + quoted + " CHECK (";
    const std::size_t table = createTable.find(tableCheck);
    if (table != std::string::npos)
        return Parenthesised(createTable, table + tableCheck.size() - 1);
    const std::string column = "\n  " + quoted + " ";
    const std::size_t line = createTable.find(column);
    if (line == std::string::npos)
        return {};
    const std::size_t open = CheckOnLine(createTable, line + column.size());
    return open == std::string::npos ? std::string() : Parenthesised(createTable, open);
}

bool MySqlColumnCheck(const std::string& createTable, const std::string& name)
{
    const std::string quoted = MySqlQuotedName(name);
    if (createTable.find("\n  CONSTRAINT " + quoted + " CHECK (") != std::string::npos)
        return false;
    const std::string column = "\n  " + quoted + " ";
    const std::size_t line = createTable.find(column);
    return line != std::string::npos && CheckOnLine(createTable, line + column.size()) != std::string::npos;
}

} // namespace VQDBTable
