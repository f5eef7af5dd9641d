// A MySQL-family script's versioned comments that its source server skips,
// made plain comments.
#include "reading/scripts/VersionComments.h"

#include "reading/scripts/MySqlText.h"
#include "texthelpers/ScriptStatements.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstddef>
#include <utility>
#include <vector>

namespace reading {

namespace {

// The newest releases the conversion knows, as the servers number them
// (major * 10000 + minor * 100 + patch): a script without a header is read
// as the newest server of its family would read it.
constexpr long kNewestMariaDb = 11 * 10000 + 8 * 100 + 99;
constexpr long kNewestMySql = 9 * 10000 + 4 * 100 + 99;
// The first MySQL release that reads a versioned comment's sixth digit as
// its version's.
constexpr long kMySqlSixDigitVersions = 8 * 10000 + 1 * 100;

// The release "major.minor[.patch]" at `i` of `s` (major * 10000 + minor
// * 100 + patch), `i` left after it; -1 where fewer than two parts stand.
long ReleaseAt(const std::string& s, std::size_t& i)
{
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
    return read < 2 ? -1 : parts[0] * 10000 + parts[1] * 100 + parts[2];
}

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
    long release = ReleaseAt(s, i);
    if (release < 0)
        return false;
    const std::size_t lineEnd = s.find('\n', at);
    const std::string line = s.substr(at, lineEnd == std::string::npos ? std::string::npos : lineEnd - at);
    mariaDb = line.find("MariaDB") != std::string::npos;
    // A MariaDB server before 11 gives clients of the MySQL protocol its
    // release behind "5.5.5-", which MySQL's dump tool writes as it is
    // ("5.5.5-10.11.6-MariaDB-log"): the server that runs the dump's
    // versioned comments is the release after it, not MySQL 5.5.5.
    if (mariaDb && release == 50505 && i + 1 < s.size() && s[i] == '-' &&
        std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
        std::size_t after = i + 1;
        const long behind = ReleaseAt(s, after);
        if (behind >= 0)
            release = behind;
    }
    version = release;
    return true;
}

// The client sends the text from a statement whose quote no quote closes
// to the script's end as that one statement, which the server refuses (an
// open string); the grammar's scanner, which takes such a quote for a
// token of its own, would read statements in it, and write them and the
// notes of those it flags where the client reads one string. The quote
// closed at the end and a "$" after it, which the grammar knows no token
// by: the grammar reads the text as that one statement and flags it whole.
// (The quote is read as a string's to the end, the line end the client
// reads as one of its text.)
void ClosedForTheGrammar(std::string& s, std::size_t open)
{
    if (open == std::string::npos)
        return;
    // Before the last line's end, so that every line keeps its number.
    std::size_t at = s.size();
    if (at > open + 1 && s[at - 1] == '\n')
        --at;
    if (at > open + 1 && s[at - 1] == '\r')
        --at;
    const char quote[] = {s[open], '$', '\0'};
    s.insert(at, quote);
}

// Where the server ends a versioned comment it skips, whose text begins at
// `from`: at the first "*/", past one comment opened inside it (the server
// allows one, not nested deeper); npos where nothing closes it.
std::size_t SkippedCommentClose(const std::string& s, std::size_t from)
{
    bool nested = false;
    for (std::size_t i = from; i + 1 < s.size(); ++i) {
        if (!nested && s[i] == '/' && s[i + 1] == '*') {
            nested = true;
            ++i;
        } else if (s[i] == '*' && s[i + 1] == '/') {
            if (!nested)
                return i;
            nested = false;
            ++i;
        }
    }
    return std::string::npos;
}

// Whether the client, which reads a versioned comment's text as the
// script's own whatever its version, reads the close `close` of the one at
// `at`, where the server ends it, outside a string. Where a quote in the
// text is open there, the client reads on in the string past the close
// and sends other statements than a plain comment would leave:
// "/*!99999 it's */;" takes the lines after it into one string, up to the
// next quote, and their statements never run. So with a "--" or a "#"
// comment holding the close (the client drops the rest of that line,
// close and delimiter with it, and reads on in the versioned comment it
// left open: "/*!99999 -- x */;" and the INSERT on the next line are sent
// as one statement at the INSERT's ";", which the server refuses, its row
// lost), and with a plain comment inside that holds it.
// Where `runs` (a "/*M!" comment the server runs), only such a command
// counts: the rest is read as any running comment is.
bool ClientEndsItThere(const std::string& s, std::size_t at, std::size_t close, const std::string& delimiter,
                       SqlModeQuoting mode, bool runs = false)
{
    std::string text;
    if (delimiter != ";")
        text = "DELIMITER " + delimiter + "\n";
    const std::size_t offset = text.size();
    text.append(s, at, close + 2 - at);
    const std::size_t closeAt = offset + (close - at);
    VQDB::MySqlClientReader reader(text);
    reader.SetQuoting(mode.noBackslashEscapes, mode.ansiQuotes);
    bool heldElsewhere = false;
    reader.SetMarks([&](const VQDB::MySqlClientMark& mark) {
        if ((mark.kind == VQDB::MySqlMarkKind::Quoted || mark.kind == VQDB::MySqlMarkKind::Comment) &&
            mark.start < closeAt && mark.end > closeAt)
            heldElsewhere = true;
    });
    // The client's delimiter, `\g` and its commands act inside the comment
    // as outside it: where one ends a statement or takes the close into
    // its argument, the client sends the comment cut there, which the
    // server refuses, and glues the rest of it to the next statement
    // ("/*!99999 SELECT 1; */" then "DROP TABLE k;" sends "/*!99999 SELECT
    // 1" and " */ DROP TABLE k", both refused). A command of an argument
    // takes the rest of its line, close and delimiter with it: after one
    // in "/*!" the client closes the comment it holds itself ("/*!999999 x
    // \. f */;" sends "/*!999999 x */"), but not in MariaDB's "/*M!"
    // ("/*M!999999 \! cmd */;" runs cmd with "*/;" and sends the next line
    // inside the open comment; tried on the mariadb client 10.11).
    const bool mariaDbForm = s.compare(at, 4, "/*M!") == 0;
    bool cut = false;
    VQDB::MySqlClientUnit unit;
    while (reader.Next(unit)) {
        if (unit.end <= offset)
            continue;
        if (runs) {
            cut = cut || (mariaDbForm && unit.kind == VQDB::MySqlUnitKind::Command && unit.argumentEnd > unit.argumentStart);
            continue;
        }
        switch (unit.kind) {
        case VQDB::MySqlUnitKind::Statement:
            cut = cut || (unit.sentBy != 0 && unit.end <= closeAt);
            break;
        case VQDB::MySqlUnitKind::Command:
            cut = cut || unit.end > closeAt || unit.command == 'c' ||
                  (mariaDbForm && unit.argumentEnd > unit.argumentStart);
            break;
        default:
            cut = true;
            break;
        }
    }
    return runs ? !cut : !heldElsewhere && !cut;
}

// A byte after "--" that makes a comment to the server but not to the
// client: the server takes any control character there, the client only
// a blank (tried on MariaDB 10.11 and its client: "SELECT 1 --\x01 ;
// INSERT ..." runs both statements, which the client sends apart).
bool ServerOnlyCommentByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return ((u >= 0x01 && u < 0x20) || u == 0x7f) && !VQDB::IsScriptBlank(c);
}

// A "--" before such a byte in the statement [from, to) the client sends:
// the server reads a comment to the line's end, the client reads on in the
// line, where it may end the statement, open a string or a comment, or run
// a command. Where the client ends the statement on that line with
// nothing else read otherwise, the comment up to there becomes blanks, so
// that the grammar, which reads the comment as the server does, ends the
// statement there too and reads what follows as the next one; where
// anything else stands in the rest of the line (a quote, a comment's
// opening or close, a backslash), the byte after "--" becomes a "$", which
// the grammar knows no token by, and the statement is flagged whole, as
// the client cuts it. Where nothing but text stands up to the line's end,
// both read the same and nothing changes. `literal` holds the quoted texts
// and comments the client read in it.
void ServerOnlyComments(std::string& s, std::size_t from, std::size_t to,
                        const std::vector<std::pair<std::size_t, std::size_t>>& literal)
{
    const auto inLiteral = [&](std::size_t at) {
        for (const auto& [start, end] : literal)
            if (at >= start && at < end)
                return true;
        return false;
    };
    for (std::size_t k = from; k + 2 < to; ++k) {
        if (s[k] != '-' || s[k + 1] != '-' || !ServerOnlyCommentByte(s[k + 2]) || inLiteral(k))
            continue;
        const std::size_t lineEnd = std::min(s.find('\n', k), s.size());
        std::size_t j = k + 3;
        bool readOtherwise = false;
        for (; j < lineEnd && j < to; ++j) {
            const char c = s[j];
            if (c == '#' || (c == '-' && j + 2 < s.size() && s[j + 1] == '-' && VQDB::IsScriptBlank(s[j + 2])))
                break; // a comment to the line's end for both
            if (c == '\'' || c == '"' || c == '`' || c == '\\' ||
                ((c == '/' || c == '*') && j + 1 < s.size() && (s[j + 1] == '*' || s[j + 1] == '/'))) {
                readOtherwise = true;
                break;
            }
        }
        if (readOtherwise) {
            s[k + 2] = '$';
            return;
        }
        if (j == to && to < lineEnd)
            for (std::size_t b = k; b < to; ++b)
                s[b] = ' ';
        k = std::max(k, std::min(lineEnd, to));
    }
}

// A "/*!" inside the plain comment [start, end) the client read: it marks
// it, and the first "*/" after it on its line clears that mark and ends
// nothing, so that the comment runs on to the next "*/" ("/* see /*!40000 x
// */ DELETE FROM t; */" is one comment, the DELETE never sent). The grammar,
// and the client of a written text, read both as marks of nothing: "/*$"
// and "*$", so that the comment ends where the source's client ends it.
void VersionedOpeningsInAComment(std::string& s, std::size_t start, std::size_t end)
{
    for (std::size_t k = start + 2; k + 3 <= end; ++k) {
        if (s.compare(k, 3, "/*!") != 0)
            continue;
        const std::size_t lineEnd = std::min(s.find('\n', k), s.size());
        const std::size_t close = s.find("*/", k + 3);
        if (close == std::string::npos || close + 2 >= end || close > lineEnd)
            continue;
        s[k + 2] = '$';
        s[close + 1] = '$';
        k = close + 1;
    }
}

} // namespace

std::string VersionCommentsOfTheSource(const std::string& script, bool mariaDb, bool intoMySqlFamily)
{
    // A script without versioned comments is read too: a quote nothing
    // closes takes the rest of it into one statement.
    long server = mariaDb ? kNewestMariaDb : kNewestMySql;
    bool mariaDbServer = mariaDb;
    const bool namedServer = HeaderServer(script, server, mariaDbServer);
    // The text is read by the client's own reader as it is rewritten: each
    // versioned comment the source's server skips becomes a plain comment
    // before the reader reads it, so that what stands inside it (a quote,
    // a delimiter, a command) is read as the client will read the written
    // text, a comment's, and what follows it as the script's own.
    std::string s = script;
    const std::size_t n = s.size();
    VQDB::MySqlClientReader reader(s);
    // A quit the conversion flags; the text after it is read all the same.
    reader.SetReadsPastQuit(true);
    SqlModeQuoting mode;
    // The marks of the statement being read, and the plain comments that
    // were versioned ones the server skips.
    std::vector<VQDB::MySqlClientMark> marks;
    // The opening of each versioned comment that runs: its "/*" to its
    // text's start, after the version's digits.
    std::vector<std::pair<std::size_t, std::size_t>> opens;
    std::vector<std::size_t> skipped;
    // The ";" after a versioned comment the server does not run, where no
    // statement has begun, ends a statement of nothing, which the client
    // never sends: a blank too.
    const auto blankEmptyStatementAt = [&](std::size_t at) {
        while (at < n && (s[at] == ' ' || s[at] == '\t'))
            ++at;
        if (at < n && s[at] == ';' && (at + 1 == n || s[at + 1] != ';'))
            s[at] = ' ';
    };
    // Only a statement that begins with a versioned comment may stand
    // bare: the marks of any other are kept for none, nor those of one in
    // which a text stands outside its versioned comments (a long INSERT
    // holds no more marks than it needs).
    bool inside = false;
    // What the server refuses of a statement the client sends: where the
    // last versioned comment opened in it begins its text (npos where none
    // opened), whether the client sends it with that comment still open
    // (the comment's close lay past a delimiter or a \g, behind a "--", or
    // in a plain comment inside it, which the client drops), and the close
    // of a versioned comment opened before the statement began.
    std::size_t openedText = std::string::npos;
    std::size_t lastClose = std::string::npos;
    bool closeDropped = false;
    std::size_t droppedClose = std::string::npos;
    bool startedInside = false;
    std::size_t strayClose = std::string::npos;
    // A quote the client reads on to the script's end, where none closes
    // it (one in a versioned comment's version, "/*!40'00", too: the
    // client reads the comment's text as the script's own).
    std::size_t openToTheEnd = std::string::npos;
    // The delimiter in force, and where the text of a versioned comment
    // begins that the server reads otherwise than the grammar would (one it
    // skips whose close the client reads elsewhere, one whose version is
    // no version to the server): the statement the client sends with it is
    // flagged whole, never run.
    std::string delimiter = ";";
    std::size_t refusedAt = std::string::npos;
    // Whether the client ends the skipped comment at `at`, whose text
    // begins at `text`, where the server does; where not, its statement is
    // refused and the comment's marks stay for the reader.
    // Inside a versioned comment the client still holds open (one a
    // statement before left open: "/*!40000 -- x */;" and the INSERT after
    // it), it reads the opening as a versioned one's, not a plain
    // comment's, and the first close ends both: the comment is read as it
    // stands, and its statement flagged.
    const auto skippedAsTheClientReadsIt = [&](std::size_t at, std::size_t text) {
        // A "/*M!" found refused is read again in the common form: it stays so.
        if (refusedAt == text)
            return false;
        // One that nothing closes is no comment to the client, which reads
        // its text as the script's own and sends it at the delimiter
        // ("SELECT 1 /*!99999 x;" is sent at its ";", the server refuses
        // it, and the INSERT on the next line runs): a plain comment there
        // would take the rest of the script into it. It is read on as the
        // client reads it, and its statement flagged.
        const std::size_t close = SkippedCommentClose(s, text);
        if (!inside && close != std::string::npos && ClientEndsItThere(s, at, close, delimiter, mode))
            return true;
        if (refusedAt == std::string::npos)
            refusedAt = text;
        return false;
    };
    const auto closesAtTheEnd = [&](std::size_t open) {
        if (n < open + 2 || s[n - 1] != s[open])
            return false;
        if (s[open] == '`' || mode.noBackslashEscapes)
            return true;
        std::size_t slashes = 0;
        while (n - 2 - slashes > open && s[n - 2 - slashes] == '\\')
            ++slashes;
        return slashes % 2 == 0;
    };
    // The strings and comments the client read in the statement being read.
    std::vector<std::pair<std::size_t, std::size_t>> literal;
    reader.SetMarks([&](const VQDB::MySqlClientMark& mark) {
        if (mark.kind == VQDB::MySqlMarkKind::Quoted || mark.kind == VQDB::MySqlMarkKind::Comment)
            literal.emplace_back(mark.start, mark.end);
        if (mark.kind == VQDB::MySqlMarkKind::Comment && mark.inStatement && lastClose != std::string::npos &&
            mark.start < lastClose && mark.end > lastClose) {
            closeDropped = true;
            droppedClose = lastClose;
        }
        if (mark.kind == VQDB::MySqlMarkKind::VersionedClose) {
            lastClose = mark.start;
            if (startedInside && openedText == std::string::npos && strayClose == std::string::npos)
                strayClose = mark.start;
        }
        if (mark.kind == VQDB::MySqlMarkKind::Comment) {
            if (s.compare(mark.start, 2, "/*") == 0)
                VersionedOpeningsInAComment(s, mark.start, mark.end);
            // A comment before a statement is none of its marks.
            if (!mark.inStatement) {
                // "--" with no blank after it, where no statement has
                // begun, is a comment to the client and arithmetic to the
                // grammar, which knows no statement's start: a "#" comment
                // of the same extent for both.
                if (s.compare(mark.start, 2, "--") == 0 && mark.start + 2 < n &&
                    !VQDB::IsScriptBlank(s[mark.start + 2]))
                    s[mark.start] = '#';
                if (!skipped.empty() && skipped.back() == mark.start)
                    blankEmptyStatementAt(mark.end);
                return;
            }
            if (!marks.empty())
                marks.push_back(mark);
            return;
        }
        if (mark.kind == VQDB::MySqlMarkKind::Quoted) {
            if (mark.end == n && !closesAtTheEnd(mark.start))
                openToTheEnd = mark.start;
            if (!inside)
                marks.clear();
            else if (!marks.empty())
                marks.push_back(mark);
            return;
        }
        if (mark.kind == VQDB::MySqlMarkKind::VersionedClose) {
            inside = false;
            if (!marks.empty())
                marks.push_back(mark);
            return;
        }
        const std::size_t at = mark.start;
        if (s.compare(at, 4, "/*M!") == 0) {
            // MariaDB's own versioned comment, which a MySQL server reads
            // as a plain one: where the source's server runs it, the
            // common form, so that its text is read as the script's own; a
            // plain comment where it does not.
            std::size_t d = at + 4;
            long version = 0;
            while (d < n && d < at + 10 && std::isdigit(static_cast<unsigned char>(s[d])))
                version = version * 10 + (s[d++] - '0');
            const std::size_t close = SkippedCommentClose(s, d);
            if (mariaDbServer && version <= server && !inside && close != std::string::npos &&
                !ClientEndsItThere(s, at, close, delimiter, mode, true)) {
                // One holding a command that takes its close, after which
                // the client sends the next line inside it (refused).
                if (refusedAt == std::string::npos)
                    refusedAt = d;
                s.replace(at, 4, "$/*!");
            } else if (mariaDbServer && version <= server) {
                s.replace(at, 4, " /*!");
            } else if (skippedAsTheClientReadsIt(at, d)) {
                s[at + 2] = ' ';
                s[at + 3] = ' ';
                skipped.push_back(at);
            } else {
                // Read on as the common form, after a mark the grammar
                // knows no token by: the statement is flagged whole.
                s.replace(at, 4, "$/*!");
            }
            return;
        }
        std::size_t d = at + 3;
        long version = 0;
        int digits = 0;
        // The server reads five digits, or six (MariaDB, and MySQL 8.1 and
        // later).
        while (d < n && digits < 6 && std::isdigit(static_cast<unsigned char>(s[d]))) {
            version = version * 10 + (s[d] - '0');
            ++digits;
            ++d;
        }
        // MySQL reads six digits from 8.1 on, five before (a sixth is the
        // comment's text there: "/*!100000 x" runs "0 x" on 8.0, which the
        // server refuses). Where no header names the release, six digits
        // are read as both would read them: a comment where both skip it,
        // and refused (the statement flagged whole) where either runs it.
        const bool sixDigits =
            namedServer ? server >= kMySqlSixDigitVersions : version / 10 >= kMySqlSixDigitVersions;
        if (digits == 6 && !mariaDbServer && !sixDigits) {
            version /= 10;
            digits = 5;
            --d;
        }
        const bool runs =
            digits == 0 || (version <= server && (!mariaDbServer || version < 50700 || version > 99999));
        if (!runs && skippedAsTheClientReadsIt(at, d)) {
            s[at + 2] = ' ';
            skipped.push_back(at);
            return;
        }
        // Fewer than five digits are no version to the server, which reads
        // them as the comment's text ("/*!4 DROP ..." is "4 DROP ..."), nor
        // is a digit after the version's ("/*!1000000" runs "0 ..."); the
        // grammar takes every digit for the version.
        if (runs && ((digits > 0 && digits < 5) || (d < n && std::isdigit(static_cast<unsigned char>(s[d])))) &&
            refusedAt == std::string::npos)
            refusedAt = d;
        inside = true;
        openedText = d;
        closeDropped = false;
        if (!mark.inStatement) {
            marks.clear();
            opens.clear();
        } else if (marks.empty()) {
            return;
        }
        opens.emplace_back(at, d);
        marks.push_back(mark);
    });
    // Whether [from, to) holds blanks only.
    const auto blanks = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k)
            if (!VQDB::IsScriptBlank(s[k]))
                return false;
        return true;
    };
    const auto textStart = [&](std::size_t open) {
        for (const auto& [from, text] : opens)
            if (from == open)
                return text;
        return open;
    };
    const auto wasSkipped = [&](std::size_t at) {
        return std::find(skipped.begin(), skipped.end(), at) != skipped.end();
    };
    // A statement the client sends that is whole in versioned comments the
    // server runs (blanks and plain comments may stand between and after
    // them, before its delimiter): the statement the server runs, without
    // the marks. A note the conversion writes in its place (a line
    // comment) then never holds the comment's close and the delimiter,
    // which would leave the next statement inside an open comment; a
    // statement that leaves the run's database is dropped as a bare one
    // is. Into another family only a statement of one such comment: the
    // scanner there reads the marks as blanks, and a flagged statement of
    // several shows them as written. Into the family a statement made of
    // several (mariadb-dump writes a view's and a trigger's head so:
    // CREATE, DEFINER and the rest each in a comment of its own). One that
    // holds a ";" outside its strings, or that stands beside one the
    // server skips, keeps its marks; so does one that holds a plain
    // comment: the client takes the comment's close for the versioned
    // one's and drops the comment, so that it sends the statement up to
    // the comment with its versioned comment left open, which the server
    // refuses, where the bare statement would run.
    const auto bareStatement = [&](const VQDB::MySqlClientUnit& unit) {
        if (refusedAt != std::string::npos && refusedAt < unit.end)
            return;
        if (unit.sentBy != ';' || marks.empty() || marks.front().kind != VQDB::MySqlMarkKind::VersionedOpen ||
            marks.front().start != unit.start)
            return;
        std::vector<std::pair<std::size_t, std::size_t>> stripped; // an opening, its close
        std::size_t k = 0;
        std::size_t after = unit.start;
        while (k < marks.size()) {
            const VQDB::MySqlClientMark& open = marks[k];
            if (open.kind != VQDB::MySqlMarkKind::VersionedOpen || !blanks(after, open.start) ||
                (!stripped.empty() && !intoMySqlFamily))
                return;
            std::size_t from = textStart(open.start);
            if (from == open.start)
                return;
            ++k;
            for (; k < marks.size() && marks[k].kind == VQDB::MySqlMarkKind::Quoted; ++k) {
                if (std::memchr(s.data() + from, ';', marks[k].start - from) != nullptr)
                    return;
                from = marks[k].end;
            }
            if (k == marks.size() || marks[k].kind != VQDB::MySqlMarkKind::VersionedClose ||
                marks[k].end > unit.end)
                return;
            const std::size_t close = marks[k].start;
            if (std::memchr(s.data() + from, ';', close - from) != nullptr)
                return;
            stripped.emplace_back(open.start, close);
            after = marks[k].end;
            for (++k; k < marks.size() && marks[k].kind == VQDB::MySqlMarkKind::Comment; ++k) {
                // A comment opened inside the versioned one closes after it.
                if (marks[k].start < after || !blanks(after, marks[k].start) || wasSkipped(marks[k].start))
                    return;
                after = marks[k].end;
            }
        }
        if (!blanks(after, unit.end))
            return;
        for (const auto& [open, close] : stripped) {
            for (std::size_t j = open, text = textStart(open); j < text; ++j)
                s[j] = ' ';
            s[close] = ' ';
            s[close + 1] = ' ';
        }
    };
    // A statement the client sends with its versioned comment left open,
    // or holding the close of one opened before it, the server refuses
    // ("/*!40000 DELETE " of "/*!40000 DELETE /* a */ FROM t */;", whose
    // inner comment the client drops with the close; " SELECT 2 */" of
    // "/*!40000 SELECT 1; SELECT 2 */;"), where the grammar, which reads
    // the marks as blanks, would read a statement that runs: a "$" in
    // place of the blank after the comment's version (or of the "*" of the
    // stray close), which the grammar knows no token by, so that the
    // statement is flagged whole, as the client cuts it, and never runs.
    // The close in a dropped comment loses its "/" too: the grammar then
    // reads the comment on to where the client ends it, and no statement
    // in what the client drops.
    const auto refusedStatement = [&](const VQDB::MySqlClientUnit& unit) {
        if (closeDropped && droppedClose != std::string::npos && droppedClose < unit.end)
            s[droppedClose + 1] = '$';
        if (refusedAt != std::string::npos && refusedAt < unit.end) {
            if (VQDB::IsScriptBlank(s[refusedAt]) && s[refusedAt] != '\n' && s[refusedAt] != '\r')
                s[refusedAt] = '$';
            else if (std::isdigit(static_cast<unsigned char>(s[refusedAt - 1])))
                s[refusedAt - 1] = '$';
        } else if (openedText != std::string::npos && openedText < unit.end && (inside || closeDropped)) {
            if (VQDB::IsScriptBlank(s[openedText]) && s[openedText] != '\n' && s[openedText] != '\r')
                s[openedText] = '$';
            else if (std::isdigit(static_cast<unsigned char>(s[openedText - 1])))
                s[openedText - 1] = '$';
        } else if (strayClose != std::string::npos && strayClose < unit.end) {
            s[strayClose] = '$';
        }
    };
    VQDB::MySqlClientUnit unit;
    while (reader.Next(unit)) {
        // The marks of a command written inside a statement belong to it.
        if (unit.kind == VQDB::MySqlUnitKind::Command)
            continue;
        if (unit.kind == VQDB::MySqlUnitKind::Statement) {
            refusedStatement(unit);
            bareStatement(unit);
            ServerOnlyComments(s, unit.start, unit.end, literal);
            // Its strings read in the mode the statements before it set,
            // the next one's in the mode it sets.
            mode = QuotingAfterStatement(s, unit.start, unit.end, mode);
            reader.SetQuoting(mode.noBackslashEscapes, mode.ansiQuotes);
        }
        if (unit.kind == VQDB::MySqlUnitKind::Delimiter)
            delimiter = std::string(unit.delimiter);
        marks.clear();
        opens.clear();
        skipped.clear();
        literal.clear();
        refusedAt = std::string::npos;
        openedText = lastClose = strayClose = droppedClose = std::string::npos;
        closeDropped = false;
        startedInside = inside;
    }
    ClosedForTheGrammar(s, openToTheEnd);
    return s;
}

} // namespace reading
