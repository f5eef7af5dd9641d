// The client's DELIMITER lines of a MySQL-family script, rewritten to the
// ends the scanner knows.
#include "reading/scripts/Delimiters.h"

#include "reading/scripts/MySqlText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstddef>
#include <strings.h>

namespace reading {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A character that continues a word of the scanner ("$" included).
bool WordCharacter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || u >= 0x80;
}

bool MentionsDelimiter(const std::string& text)
{
    for (std::size_t at = 0; at + 9 <= text.size(); ++at)
        if ((text[at] == 'D' || text[at] == 'd') && strncasecmp(text.data() + at, "DELIMITER", 9) == 0)
            return true;
    return false;
}

// The commands the mysql and mariadb clients take by their name as the
// first word of a statement's first line, and whether each takes words
// after it (one that does not is a command only alone on its line).
struct NamedCommand {
    const char* name;
    bool takesWords;
};
constexpr NamedCommand kNamedCommands[] = {
    {"?", true},         {"charset", true},  {"clear", false},   {"connect", true}, {"edit", false},
    {"ego", false},      {"exit", false},    {"go", false},      {"help", true},    {"nopager", false},
    {"notee", false},    {"nowarning", false}, {"pager", true},  {"print", false},  {"prompt", true},
    {"quit", false},     {"rehash", false},  {"source", true},   {"status", false}, {"system", true},
    {"tee", true},       {"use", true},      {"warnings", false}, {"sandbox", false},
};

// Whether the line from `at` to `end` is one the client runs as a named
// command where no statement has begun: its first word names one, and the
// line holds no delimiter of the client (a line that does is a statement
// the client sends to the server).
bool NamedClientCommand(const std::string& s, std::size_t at, std::size_t end, const std::string& delimiter)
{
    std::size_t word = at;
    while (word < end && !std::isspace(static_cast<unsigned char>(s[word])))
        ++word;
    if (word == at || word - at > 9)
        return false;
    if (s.substr(at, end - at).find(delimiter) != std::string::npos)
        return false;
    std::size_t rest = word;
    while (rest < end && std::isspace(static_cast<unsigned char>(s[rest])))
        ++rest;
    for (const NamedCommand& command : kNamedCommands) {
        const std::size_t length = std::char_traits<char>::length(command.name);
        if (length == word - at && strncasecmp(s.data() + at, command.name, length) == 0)
            return command.takesWords || rest == end;
    }
    return false;
}

// Whether some line of the text begins with a word that names a command of
// the client: the text then takes the whole reading below.
bool MentionsNamedCommand(const std::string& s)
{
    std::size_t at = 0;
    while (at < s.size()) {
        while (at < s.size() && (s[at] == ' ' || s[at] == '\t'))
            ++at;
        const std::size_t end = std::min(s.find('\n', at), s.size());
        // No line holds a line break: the first word alone decides.
        if (NamedClientCommand(s, at, end, "\n"))
            return true;
        at = end + 1;
    }
    return false;
}

bool KnownEnd(const std::string& delimiter)
{
    return delimiter == ";" || delimiter == ";;" || delimiter == "$$" || delimiter == "//";
}

} // namespace

std::size_t DelimiterCommandAt(const std::string& s, std::size_t j, std::size_t& end)
{
    const std::size_t n = s.size();
    if (j > n || n - j <= 9 || strncasecmp(s.data() + j, "DELIMITER", 9) != 0 || (s[j + 9] != ' ' && s[j + 9] != '\t'))
        return std::string::npos;
    std::size_t k = j + 9;
    while (k < n && (s[k] == ' ' || s[k] == '\t'))
        ++k;
    std::size_t e = k;
    while (e < n && !std::isspace(static_cast<unsigned char>(s[e])))
        ++e;
    if (e == k)
        return std::string::npos;
    end = e;
    return k;
}

std::string ReadableDelimiters(const std::string& s)
{
    if (!MentionsDelimiter(s) && !MentionsNamedCommand(s) && s.find('\\') == std::string::npos)
        return s;
    const std::size_t n = s.size();
    std::string out;
    out.reserve(n + 64);
    std::string delimiter = ";";
    SqlModeQuoting mode;
    // Only blanks since the last line break that no quoted text holds: a
    // DELIMITER command may begin here.
    bool lineStart = true;
    // Whether a statement has begun since the last delimiter: a named
    // command of the client stands only where none has.
    bool statementBegun = false;
    std::size_t i = 0;
    const auto toLineEnd = [&](std::size_t from) {
        const std::size_t end = s.find('\n', from);
        return end == std::string::npos ? n : end;
    };
    while (i < n) {
        const char c = s[i];
        if (lineStart) {
            std::size_t j = i;
            while (j < n && (s[j] == ' ' || s[j] == '\t'))
                ++j;
            std::size_t e = 0;
            // As the client reads it, a command only where no statement
            // has begun: a column named delimiter that begins a line of a
            // CREATE TABLE is the statement's.
            if (const std::size_t k = statementBegun ? std::string::npos : DelimiterCommandAt(s, j, e);
                k != std::string::npos) {
                const std::size_t end = toLineEnd(e);
                delimiter = s.substr(k, e - k);
                if (KnownEnd(delimiter)) {
                    out.append(s, i, end - i);
                } else {
                    out.append(s, i, j - i);
                    out += "DELIMITER ;;";
                    out.append(s, e, end - e);
                }
                i = end;
                lineStart = false;
                continue;
            }
            // The client runs such a line itself, whatever it holds: it
            // crosses whole, after the mark the scanner reads a client
            // command by.
            const std::size_t end = toLineEnd(j);
            if (!statementBegun && NamedClientCommand(s, j, end, delimiter)) {
                out.append(s, i, j - i);
                out += "\\ ";
                out.append(s, j, end - j);
                i = end;
                lineStart = false;
                continue;
            }
        }
        if (c == '\n') {
            out += c;
            ++i;
            lineStart = true;
            continue;
        }
        if (!Blank(c))
            lineStart = false;
        // A command of the client written with its backslash ("\!", "\."),
        // which the client runs up to the line's end and which begins no
        // statement: the letters the scanner reads as one, in either case
        // ("\N" is the server's NULL, "\n" the client's end of a pager).
        // Any other character after a backslash outside a quoted text the
        // client reports as a command it does not know and skips with the
        // backslash: "\'", "\"" and "\`" open no quoted text for it, nor
        // for the scanner, which reads the two as a command of their own.
        // The client's \g and \G send the statement as its delimiter does,
        // and it reads on after them: the delimiter the scanner knows in
        // their place (as long as they are), so that the statement ends
        // there and the next one is read whole.
        if (c == '\\' && i + 1 < n && (s[i + 1] == 'g' || s[i + 1] == 'G')) {
            out += delimiter == ";" ? "; " : ";;";
            i += 2;
            statementBegun = false;
            continue;
        }
        // The client's \c clears the statement read so far and reads on
        // right after it: the scanner flags what it cleared, and the
        // delimiter it knows after it ends the statement there. Where
        // none has begun it clears nothing.
        if (c == '\\' && i + 1 < n && s[i + 1] == 'c') {
            out += statementBegun ? (delimiter == ";" ? "\\c;" : "\\c;;") : "  ";
            i += 2;
            statementBegun = false;
            continue;
        }
        if (c == '\\' && i + 1 < n && s[i + 1] != '\0' && s[i + 1] != '\n' && s[i + 1] != '\r' &&
            std::tolower(static_cast<unsigned char>(s[i + 1])) != 'n' &&
            std::strchr(" ?cdeghpqrstuw#.!-", std::tolower(static_cast<unsigned char>(s[i + 1]))) == nullptr) {
            out.append(s, i, 2);
            i += 2;
            statementBegun = true;
            continue;
        }
        if (c == '\\' && i + 1 < n && s[i + 1] != '\0' &&
            std::strchr(" ?cdeghpqrstuw#.!-", std::tolower(static_cast<unsigned char>(s[i + 1]))) != nullptr) {
            const std::size_t end = toLineEnd(i);
            out.append(s, i, end - i);
            i = end;
            continue;
        }
        if (!Blank(c) && c != '\n' && CommentEnd(s, i) == i)
            statementBegun = true;
        // A quoted text or name, whole, and a comment, up to its end, as
        // the script's sql_mode reads them.
        if (c == '\'' || c == '"' || c == '`') {
            const std::size_t end = QuotedEnd(s, i, mode);
            out.append(s, i, end - i);
            i = end;
            continue;
        }
        if (const std::size_t end = CommentEnd(s, i); end != i) {
            out.append(s, i, end - i);
            i = end;
            continue;
        }
        if (const SqlModeAssignment set = AssignmentOfSqlMode(s, i, mode); set.valueAt != std::string::npos) {
            std::size_t end = set.valueAt;
            if (end < n && (s[end] == '\'' || s[end] == '"'))
                end = QuotedEnd(s, end, mode);
            out.append(s, i, end - i);
            i = end;
            mode = set.after;
            continue;
        }
        if (delimiter != ";" && s.compare(i, delimiter.size(), delimiter) == 0) {
            if (delimiter == "$$" && !out.empty() && WordCharacter(out.back()))
                out += ' ';
            out += KnownEnd(delimiter) ? delimiter : std::string(";;");
            i += delimiter.size();
            statementBegun = false;
            continue;
        }
        if (delimiter == ";" && c == ';') {
            out += c;
            ++i;
            statementBegun = false;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace reading
