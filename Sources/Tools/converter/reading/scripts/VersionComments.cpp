// A MySQL-family script's versioned comments that its source server skips,
// made plain comments.
#include "reading/scripts/VersionComments.h"

#include "reading/scripts/MySqlText.h"

#include <cctype>
#include <cstddef>
#include <string_view>

namespace reading {

namespace {

// The newest releases the conversion knows, as the servers number them
// (major * 10000 + minor * 100 + patch): a script without a header is read
// as the newest server of its family would read it.
constexpr long kNewestMariaDb = 11 * 10000 + 8 * 100 + 99;
constexpr long kNewestMySql = 9 * 10000 + 4 * 100 + 99;

// The server a dump's header names: "-- Server version<TAB>10.11.6-MariaDB-...",
// in the header's first lines. False where none is named.
bool HeaderServer(const std::string& s, long& version, bool& mariaDb)
{
    constexpr std::string_view mark = "-- Server version";
    const std::size_t at = s.substr(0, 4096).find(mark);
    if (at == std::string::npos)
        return false;
    std::size_t i = at + mark.size();
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    long parts[3] = {0, 0, 0};
    int read = 0;
    while (read < 3 && i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        long value = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && value < 1000)
            value = value * 10 + (s[i++] - '0');
        parts[read++] = value;
        if (i < s.size() && s[i] == '.')
            ++i;
        else
            break;
    }
    if (read < 2)
        return false;
    const std::size_t lineEnd = s.find('\n', at);
    const std::string line = s.substr(at, lineEnd == std::string::npos ? std::string::npos : lineEnd - at);
    mariaDb = line.find("MariaDB") != std::string::npos;
    version = parts[0] * 10000 + parts[1] * 100 + parts[2];
    return true;
}

// Whether the statement `body` (a versioned comment's text, up to its end)
// is one that leaves or replaces the run's database.
bool LeavesTheDatabase(std::string_view body)
{
    // The next word, lower-cased, and whether a name may follow it (a
    // blank or a quote after it, or the end).
    std::size_t i = 0;
    const auto word = [&](std::string& w) {
        w.clear();
        while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i])))
            ++i;
        while (i < body.size() && std::isalpha(static_cast<unsigned char>(body[i])))
            w += static_cast<char>(std::tolower(static_cast<unsigned char>(body[i++])));
        return i == body.size() || std::isspace(static_cast<unsigned char>(body[i])) || body[i] == '`';
    };
    std::string first;
    std::string second;
    if (!word(first))
        return false;
    if (first == "use")
        return true;
    return (first == "create" || first == "drop") && word(second) && (second == "database" || second == "schema");
}

} // namespace

std::string VersionCommentsOfTheSource(const std::string& script, bool mariaDb, bool intoMySqlFamily)
{
    if (script.find("/*!") == std::string::npos)
        return script;
    long server = mariaDb ? kNewestMariaDb : kNewestMySql;
    bool mariaDbServer = mariaDb;
    HeaderServer(script, server, mariaDbServer);
    std::string s = script;
    const std::size_t n = s.size();
    SqlModeQuoting mode;
    // Whether a statement has begun since the last ";".
    bool begun = false;
    std::size_t i = 0;
    while (i < n) {
        const char c = s[i];
        if (c == ';') {
            begun = false;
            ++i;
            continue;
        }
        if (c == '\'' || c == '"' || c == '`') {
            begun = true;
            i = QuotedEnd(s, i, mode);
            continue;
        }
        if (c == '/' && s.compare(i, 3, "/*!") == 0) {
            std::size_t d = i + 3;
            long version = 0;
            int digits = 0;
            // The server reads five digits (six for MariaDB's own versions).
            while (d < n && digits < 6 && std::isdigit(static_cast<unsigned char>(s[d]))) {
                version = version * 10 + (s[d] - '0');
                ++digits;
                ++d;
            }
            if (digits == 6 && !mariaDbServer) {
                version /= 10;
                digits = 5;
            }
            const bool runs =
                digits == 0 || (version <= server && (!mariaDbServer || version < 50700 || version > 99999));
            if (!runs) {
                s[i + 2] = ' ';
                i = CommentEnd(s, i);
                // The ";" after it, where no statement has begun, ends a
                // statement of nothing, which the client never sends: a
                // blank too.
                std::size_t j = i;
                while (j < n && (s[j] == ' ' || s[j] == '\t'))
                    ++j;
                if (!begun && j < n && s[j] == ';' && (j + 1 == n || s[j + 1] != ';'))
                    s[j] = ' ';
                continue;
            }
            if (intoMySqlFamily && !begun) {
                const std::size_t close = s.find("*/", d);
                const std::size_t end = close == std::string::npos ? n : close + 2;
                std::size_t j = end;
                while (j < n && (s[j] == ' ' || s[j] == '\t'))
                    ++j;
                const std::string_view body(s.data() + d, end >= d + 2 ? end - 2 - d : 0);
                if (end >= d + 2 && s.compare(end - 2, 2, "*/") == 0 && j < n && s[j] == ';' &&
                    body.find(';') == std::string_view::npos && LeavesTheDatabase(body)) {
                    for (std::size_t k = i; k < d; ++k)
                        s[k] = ' ';
                    s[end - 2] = ' ';
                    s[end - 1] = ' ';
                    i = d;
                    continue;
                }
            }
            // Its text is the script's own: the reading goes on inside it,
            // where a quote may open a text.
            i += 3;
            continue;
        }
        if (const std::size_t end = CommentEnd(s, i); end != i) {
            i = end;
            continue;
        }
        if (const SqlModeAssignment set = AssignmentOfSqlMode(s, i, mode); set.valueAt != std::string::npos) {
            i = set.valueAt;
            mode = set.after;
            begun = true;
            continue;
        }
        if (!std::isspace(static_cast<unsigned char>(c)))
            begun = true;
        ++i;
    }
    return s;
}

} // namespace reading
