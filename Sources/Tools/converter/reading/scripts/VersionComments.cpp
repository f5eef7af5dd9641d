// A MySQL-family script's versioned comments that its source server skips,
// made plain comments.
#include "reading/scripts/VersionComments.h"

#include "reading/scripts/MySqlText.h"

#include <cctype>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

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

} // namespace

std::string VersionCommentsOfTheSource(const std::string& script, bool mariaDb, bool intoMySqlFamily)
{
    if (script.find("/*!") == std::string::npos && script.find("/*M!") == std::string::npos)
        return script;
    long server = mariaDb ? kNewestMariaDb : kNewestMySql;
    bool mariaDbServer = mariaDb;
    HeaderServer(script, server, mariaDbServer);
    std::string s = script;
    const std::size_t n = s.size();
    SqlModeQuoting mode;
    // Whether a statement has begun since the last ";".
    bool begun = false;
    // The ";" after a versioned comment the server does not run, where no
    // statement has begun, ends a statement of nothing, which the client
    // never sends: a blank too.
    const auto blankEmptyStatementAt = [&](std::size_t at) {
        while (at < n && (s[at] == ' ' || s[at] == '\t'))
            ++at;
        if (!begun && at < n && s[at] == ';' && (at + 1 == n || s[at + 1] != ';'))
            s[at] = ' ';
    };
    // The versioned comment opening at `at`, as the source's server reads
    // it: where its text begins and whether the server runs it. False
    // where none opens there.
    struct Versioned {
        std::size_t text = 0;
        bool runs = false;
    };
    const auto versionedAt = [&](std::size_t at, Versioned& found) {
        std::size_t d = 0;
        if (s.compare(at, 4, "/*M!") == 0) {
            d = at + 4;
            long version = 0;
            while (d < n && d < at + 10 && std::isdigit(static_cast<unsigned char>(s[d])))
                version = version * 10 + (s[d++] - '0');
            found = {d, mariaDbServer && version <= server};
            return true;
        }
        if (s.compare(at, 3, "/*!") != 0)
            return false;
        d = at + 3;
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
        found = {d, digits == 0 || (version <= server && (!mariaDbServer || version < 50700 || version > 99999))};
        return true;
    };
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
        // MariaDB's own versioned comment, which a MySQL server reads as a
        // plain one: where the source's server runs it, the common form,
        // so that its text is read as the script's own; a plain comment
        // where it does not.
        Versioned here;
        if (c == '/' && s.compare(i, 4, "/*M!") == 0 && versionedAt(i, here)) {
            if (here.runs) {
                s.replace(i, 4, " /*!");
                ++i;
            } else {
                s[i + 2] = ' ';
                s[i + 3] = ' ';
                i = CommentEnd(s, i);
                blankEmptyStatementAt(i);
                continue;
            }
        }
        if (c == '/' && s.compare(i, 3, "/*!") == 0 && versionedAt(i, here)) {
            const std::size_t d = here.text;
            if (!here.runs) {
                s[i + 2] = ' ';
                i = CommentEnd(s, i);
                blankEmptyStatementAt(i);
                continue;
            }
            // A whole statement in a versioned comment that runs, its ";"
            // after it (behind blanks or comments): the statement the server
            // runs, without the marks. A note the conversion writes in its
            // place (a line comment) then never holds the comment's close
            // and the ";", which would leave the next statement inside an
            // open comment; a statement that leaves the run's database is
            // dropped as a bare one is. Into another family the marks are
            // blanks all the same.
            // So too, into the family, a statement made of such comments
            // one after another, behind blanks or comments (mariadb-dump
            // writes a view's and a trigger's head so: CREATE, DEFINER and
            // the rest each in a comment of its own), where the server runs
            // every one.
            if (!begun) {
                // The marks of each comment: its opening, its text's start.
                std::vector<std::pair<std::size_t, std::size_t>> marks;
                std::size_t open = i;
                Versioned at{d, true};
                std::size_t j = n;
                bool whole = true;
                while (whole) {
                    const std::size_t close = s.find("*/", at.text);
                    if (close == std::string::npos) {
                        whole = false;
                        break;
                    }
                    const std::string_view body(s.data() + at.text, close - at.text);
                    if (body.find(';') != std::string_view::npos || body.find("/*") != std::string_view::npos) {
                        whole = false;
                        break;
                    }
                    marks.emplace_back(open, at.text);
                    j = close + 2;
                    for (std::size_t past = j; j < n; j = past) {
                        while (j < n && std::isspace(static_cast<unsigned char>(s[j])))
                            ++j;
                        past = CommentEnd(s, j);
                        if (past == j || s.compare(j, 3, "/*!") == 0 || s.compare(j, 4, "/*M!") == 0)
                            break;
                    }
                    Versioned next;
                    if (j < n && versionedAt(j, next)) {
                        // Into PostgreSQL the scanner reads the marks as
                        // blanks and a note is a line comment of psql's:
                        // a flagged statement shows them as written.
                        if (!next.runs || !intoMySqlFamily) {
                            whole = false;
                            break;
                        }
                        open = j;
                        at = next;
                        continue;
                    }
                    break;
                }
                if (whole && j < n && s[j] == ';') {
                    for (const auto& [from, text] : marks) {
                        for (std::size_t k = from; k < text; ++k)
                            s[k] = ' ';
                        const std::size_t close = s.find("*/", text);
                        s[close] = ' ';
                        s[close + 1] = ' ';
                    }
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
