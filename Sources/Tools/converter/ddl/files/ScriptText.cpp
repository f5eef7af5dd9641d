#include "ddl/files/ScriptText.h"
#include "ddl/writers/conventions/WriterConventions.h"

namespace DDL {

std::string ShellQuote(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    out += "'";
    return out;
}

std::string BatchEchoEscape(const std::string& text)
{
    // Control characters first: a line break would end the echo line and
    // make the rest of the name a command of its own.
    std::string out;
    for (char c : ShownName(text)) {
        switch (c) {
        case '%':
            out += "%%";
            break;
        // A bare quote would switch cmd into quoted text, where a caret
        // is shown as it is; escaped, it is shown and switches nothing.
        case '"':
        case '&':
        case '|':
        case '<':
        case '>':
        case '^':
        case '(':
        case ')':
            out += '^';
            out += c;
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string BatchEchoLine(const std::string& line)
{
    if (line.find('!') == std::string::npos)
        return line + "\n";
    return "setlocal disabledelayedexpansion\n" + line + "\nendlocal\n";
}

} // namespace DDL
