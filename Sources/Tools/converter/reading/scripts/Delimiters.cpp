// The client's DELIMITER lines of a MySQL-family script, rewritten to the
// ends the scanner knows.
#include "reading/scripts/Delimiters.h"

#include "reading/scripts/MySqlText.h"
#include "texthelpers/ScriptStatements.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <strings.h>
#include <vector>

namespace reading {

namespace {

// A character that continues a word of the scanner ("$" included).
bool WordCharacter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || u >= 0x80;
}

bool KnownEnd(const std::string& delimiter)
{
    return delimiter == ";" || delimiter == ";;" || delimiter == "$$" || delimiter == "//";
}

// Whether the client never finds the delimiter: one that holds a line
// break (it looks for its delimiter in each line it reads, without the
// line's break).
bool NeverFound(std::string_view delimiter) { return delimiter.find('\n') != std::string_view::npos; }

// Whether the client sends the statement `unit` as the one text it holds
// under a delimiter it never finds (tried on the mariadb client 10.11 with
// its server's general log): at the script's end, at a \g or a \G, after
// which it reads on under that delimiter, or at a \q, after which it stops.
bool SentWholeWhereNoDelimiterIsFound(const std::string& s, const VQDB::MySqlClientUnit& unit)
{
    if (!NeverFound(unit.delimiter))
        return false;
    return unit.sentBy == 'g' || unit.sentBy == 'G' ||
           (unit.sentBy == 0 && (unit.next == s.size() || s.compare(unit.end, 2, "\\q") == 0));
}

// Whether the client's command `unit` stands alone on its line: blanks
// before it, nothing but blanks after it.
bool AloneOnItsLine(const std::string& s, const VQDB::MySqlClientUnit& unit)
{
    std::size_t before = unit.start;
    while (before > 0 && (s[before - 1] == ' ' || s[before - 1] == '\t'))
        --before;
    std::size_t after = unit.next;
    while (after < s.size() && (s[after] == ' ' || s[after] == '\t' || s[after] == '\r'))
        ++after;
    return (before == 0 || s[before - 1] == '\n') && (after == s.size() || s[after] == '\n');
}

// Whether the statement `unit` is a quit or an exit alone, which the
// client sends and after which it stops.
bool QuitsTheClient(const std::string& s, const VQDB::MySqlClientUnit& unit)
{
    std::size_t length = unit.end - unit.start;
    while (length > 4 && std::isspace(static_cast<unsigned char>(s[unit.start + length - 1])))
        --length;
    return (length == 4 &&
            (strncasecmp(s.data() + unit.start, "quit", 4) == 0 || strncasecmp(s.data() + unit.start, "exit", 4) == 0));
}

// Whether the word CREATE at `at` begins a stored program (CREATE, then the
// words of its head: OR REPLACE, DEFINER = a user, SQL SECURITY ...,
// AGGREGATE, then PROCEDURE, FUNCTION, TRIGGER or EVENT). Any other word
// before the kind (an unquoted user, IF NOT EXISTS) answers no.
bool BeginsAStoredProgram(const std::string& s, std::size_t at, std::size_t to)
{
    static constexpr const char* kHead[] = {"OR", "REPLACE", "DEFINER", "SQL", "SECURITY", "INVOKER", "AGGREGATE",
                                            "CURRENT_USER"};
    static constexpr const char* kKinds[] = {"PROCEDURE", "FUNCTION", "TRIGGER", "EVENT"};
    const auto is = [&](std::size_t i, std::size_t j, const char* word) {
        return std::strlen(word) == j - i && strncasecmp(s.data() + i, word, j - i) == 0;
    };
    std::size_t i = at + 6;
    while (i < to) {
        const char c = s[i];
        if (VQDB::IsScriptBlank(c) || c == '=' || c == '@' || c == '(' || c == ')') {
            ++i;
        } else if (c == '\'' || c == '"' || c == '`') {
            const std::size_t close = s.find(c, i + 1);
            if (close == std::string::npos || close >= to)
                return false;
            i = close + 1;
        } else if (WordCharacter(c)) {
            std::size_t j = i;
            while (j < to && WordCharacter(s[j]))
                ++j;
            for (const char* kind : kKinds)
                if (is(i, j, kind))
                    return true;
            if (std::none_of(std::begin(kHead), std::end(kHead), [&](const char* word) { return is(i, j, word); }))
                return false;
            i = j;
        } else {
            return false;
        }
    }
    return false;
}

// Whether only blanks stand before `at` on its line.
bool AtALinesStart(const std::string& s, std::size_t at)
{
    while (at > 0 && (s[at - 1] == ' ' || s[at - 1] == '\t'))
        --at;
    return at == 0 || s[at - 1] == '\n';
}

// Whether [from, to) holds text of a statement: anything but blanks,
// ";" and the comments the client drops ("-- " and "#" to the line's end,
// "/* */").
bool StatementTextAfter(const std::string& s, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i) {
        const char c = s[i];
        if (VQDB::IsScriptBlank(c) || c == ';')
            continue;
        if (c == '#' || (c == '-' && i + 2 < to && s[i + 1] == '-' && static_cast<unsigned char>(s[i + 2]) <= ' ')) {
            const std::size_t lineEnd = s.find('\n', i);
            if (lineEnd == std::string::npos || lineEnd >= to)
                return false;
            i = lineEnd;
            continue;
        }
        if (c == '/' && i + 2 < to && s[i + 1] == '*' && s[i + 2] != '!' && s[i + 2] != 'M') {
            const std::size_t close = s.find("*/", i + 2);
            if (close == std::string::npos || close + 2 > to)
                return false;
            i = close + 1;
            continue;
        }
        return true;
    }
    return false;
}

// A ";" of a text the client sends whole at a delimiter other than ";",
// after which the server (to which the client sends several statements at
// once) runs the next statement of that text, and where that next
// statement's text begins.
struct ServerStatementEnd {
    std::size_t end;
    std::size_t next;
};

// The ";" of such a text: none where the text is not plainly statements,
// one after another. The server steps over a comment ("-- " and "#" to the
// line's end, "/* */"); a word of a compound statement (whose body holds
// its own ";"), a versioned comment, a "--" that is no comment, a backslash
// outside a string, a statement of nothing or a quote left open, which the
// server reads by its grammar, leaves the text one statement, flagged as
// it was. A stored program's CREATE after the text's first statement is
// read by the server to the text's end, its body's ";" included: the
// text's last statement begins there.
std::vector<ServerStatementEnd> ServerStatementEnds(const std::string& s, std::size_t from, std::size_t to,
                                                    const SqlModeQuoting& mode)
{
    static constexpr const char* kCompound[] = {"BEGIN",     "END",      "IF",      "LOOP",    "WHILE",
                                                "REPEAT",    "CASE",     "DECLARE", "HANDLER", "PROCEDURE",
                                                "FUNCTION",  "TRIGGER",  "EVENT",   "DELIMITER"};
    std::vector<ServerStatementEnd> ends;
    bool partHoldsText = false;
    // The next statement's start is the first text after an end.
    const auto begins = [&](std::size_t i) {
        if (!partHoldsText && !ends.empty() && ends.back().next == std::string::npos)
            ends.back().next = i;
        partHoldsText = true;
    };
    for (std::size_t i = from; i < to; ++i) {
        const char c = s[i];
        if (c == '\'' || c == '"' || c == '`') {
            const bool escapes = !mode.noBackslashEscapes && c != '`' && !(c == '"' && mode.ansiQuotes);
            std::size_t j = i + 1;
            while (j < to && s[j] != c) {
                if (escapes && s[j] == '\\')
                    ++j;
                ++j;
            }
            if (j >= to)
                return {};
            begins(i);
            i = j;
            continue;
        }
        const bool lineComment =
            c == '#' || (c == '-' && i + 1 < to && s[i + 1] == '-' &&
                         (i + 2 >= to || static_cast<unsigned char>(s[i + 2]) <= ' '));
        if (lineComment) {
            const std::size_t lineEnd = s.find('\n', i);
            if (lineEnd == std::string::npos || lineEnd >= to)
                return {};
            i = lineEnd;
            continue;
        }
        if (c == '/' && i + 1 < to && s[i + 1] == '*') {
            const std::size_t close = s.find("*/", i + 2);
            if (i + 2 < to && (s[i + 2] == '!' || s[i + 2] == 'M'))
                return {};
            if (close == std::string::npos || close + 2 > to)
                return {};
            i = close + 1;
            continue;
        }
        if (c == '\\' || (c == '-' && i + 1 < to && s[i + 1] == '-'))
            return {};
        if (c == ';') {
            // A statement of nothing with statement text after it: the
            // server refuses the text from there (tried on the mariadb
            // client 10.11 with its server: "INSERT ...; ; INSERT ..." runs
            // the first INSERT only, "; INSERT ..." none), so the text's
            // last statement begins there (DelimiterWordsInStatements has
            // the scanner flag it); at the text's start the text stays one
            // statement, flagged. One with nothing after it the server
            // takes, and the text stays one statement, flagged as it was.
            if (!partHoldsText) {
                if (ends.empty() || !StatementTextAfter(s, i + 1, to))
                    return {};
                begins(i);
                return ends;
            }
            ends.push_back({i, std::string::npos});
            partHoldsText = false;
            continue;
        }
        if (WordCharacter(c)) {
            std::size_t j = i;
            while (j < to && WordCharacter(s[j]))
                ++j;
            if (!partHoldsText && !ends.empty() && j - i == 6 && strncasecmp(s.data() + i, "CREATE", 6) == 0 &&
                BeginsAStoredProgram(s, i, to)) {
                begins(i);
                return ends;
            }
            // A DELIMITER line after the text's first statement, text to
            // the client there (the scanner's word is broken): the server
            // refuses the statement it begins and runs none after it, so
            // the text's last statement begins there.
            if (!partHoldsText && !ends.empty() && j - i == 9 && strncasecmp(s.data() + i, "DELIMITER", 9) == 0 &&
                AtALinesStart(s, i)) {
                begins(i);
                return ends;
            }
            for (const char* word : kCompound)
                if (std::strlen(word) == j - i && strncasecmp(s.data() + i, word, j - i) == 0)
                    return {};
            begins(i);
            i = j - 1;
            continue;
        }
        if (!VQDB::IsScriptBlank(c))
            begins(i);
    }
    // A ";" before the delimiter with nothing after it ends the last
    // statement only.
    if (!ends.empty() && !partHoldsText)
        ends.pop_back();
    return ends;
}

// The scanner reads ";;", "$$" and "//" each as the end of a statement in
// DELIMITER blocks, whichever the DELIMITER line set. The client sends a
// statement under a delimiter of its own ("|", "%%", ...) at that one
// only, whatever it holds: `CREATE PROCEDURE p() BEGIN SELECT 1;; DELETE
// FROM keepme $$ SELECT 6 // 2; END|` is one text the server refuses. Of
// the ends the scanner knows, the one a DELIMITER line of another string
// becomes is one that none of the block's statements holds outside its
// strings, names and comments, so that no statement is cut there, and the
// DELIMITER line written into the MySQL family is one the target's client
// ends none of them at either. Where every one of the three stands in the
// block, each statement that holds one is flagged whole.
struct HeldEnds {
    // By the start of each DELIMITER unit setting a delimiter the scanner
    // does not know: which of ";;", "$$" and "//" its block holds (bits 1,
    // 2, 4).
    std::vector<std::pair<std::size_t, unsigned>> blocks;
    // By the start of each statement of such a block: where each of those
    // ends stands in it.
    std::vector<std::pair<std::size_t, std::vector<std::size_t>>> statements;
};

constexpr const char* kScannerEnds[] = {";;", "$$", "//"};

HeldEnds EndsTheBlocksHold(const std::string& s)
{
    HeldEnds held;
    if (s.find(";;") == std::string::npos && s.find("$$") == std::string::npos && s.find("//") == std::string::npos)
        return held;
    std::vector<VQDB::MySqlQuoted> quoted;
    VQDB::MySqlClientReader reader(s);
    reader.SetReadsPastQuit(true);
    reader.KeepQuoted(&quoted);
    SqlModeQuoting mode;
    VQDB::MySqlClientUnit unit;
    bool inBlock = false;
    std::size_t q = 0;
    while (reader.Next(unit)) {
        if (unit.kind == VQDB::MySqlUnitKind::Delimiter) {
            inBlock = !KnownEnd(std::string(unit.delimiter)) && !NeverFound(unit.delimiter);
            if (inBlock)
                held.blocks.emplace_back(unit.start, 0u);
            continue;
        }
        if (unit.kind != VQDB::MySqlUnitKind::Statement)
            continue;
        if (inBlock && unit.sentBy == ';') {
            std::vector<std::size_t> ends;
            for (std::size_t i = unit.start; i + 1 < unit.end;) {
                while (q < quoted.size() && quoted[q].end <= i)
                    ++q;
                if (q < quoted.size() && quoted[q].start <= i && quoted[q].open != '!' && quoted[q].open != '*') {
                    i = std::max(quoted[q].end, i + 1);
                    continue;
                }
                unsigned bit = 1;
                for (const char* end : kScannerEnds) {
                    if (s.compare(i, 2, end) == 0)
                        break;
                    bit <<= 1;
                }
                if (bit > 4) {
                    ++i;
                    continue;
                }
                held.blocks.back().second |= bit;
                ends.push_back(i);
                i += 2;
            }
            // "/" before the delimiter would join the end "//" into "///".
            if (unit.end > unit.start && s[unit.end - 1] == '/')
                held.blocks.back().second |= 4;
            if (!ends.empty())
                held.statements.emplace_back(unit.start, std::move(ends));
        }
        mode = QuotingAfterStatement(s, unit.start, unit.end, mode);
        reader.SetQuoting(mode.noBackslashEscapes, mode.ansiQuotes);
    }
    return held;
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

const std::string& ServerTextMark()
{
    static const std::string mark = [] {
        std::random_device random;
        static const char hex[] = "0123456789abcdef";
        std::string drawn = "server_text_";
        for (int k = 0; k < 4; ++k)
            for (unsigned value = random(), n = 0; n < 8; ++n, value >>= 4)
                drawn += hex[value & 0xF];
        return drawn;
    }();
    return mark;
}

std::string ReadableDelimiters(const std::string& s, bool markServerTexts)
{
    // The line of an offset, counted on from the last one asked (they are
    // asked in order).
    std::size_t countedTo = 0;
    long countedLine = 1;
    const auto lineOf = [&](std::size_t at) {
        at = std::min(at, s.size());
        countedLine += static_cast<long>(std::count(s.begin() + static_cast<std::ptrdiff_t>(std::min(countedTo, at)),
                                                    s.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        countedTo = std::max(countedTo, at);
        return countedLine;
    };
    // The text as the client reads it (texthelpers' reader): only where it
    // acts otherwise than the scanner would read the text does it change.
    std::string out;
    std::size_t copied = 0;
    bool changed = false;
    const auto copyTo = [&](std::size_t to) {
        if (!changed)
            out.reserve(s.size() + 64);
        changed = true;
        out.append(s, copied, to - copied);
        copied = to;
    };
    // The end the scanner reads a statement by: the client's own where the
    // scanner knows it, ";;" for any other its DELIMITER lines set.
    std::string scannerEnd = ";";
    // The ends the blocks under a delimiter of another string hold, and
    // whether the one read now holds all three (its statements that hold
    // one are flagged whole).
    const HeldEnds held = EndsTheBlocksHold(s);
    bool flagHolders = false;
    SqlModeQuoting mode;
    VQDB::MySqlClientReader reader(s);
    // After a quit the client reads nothing; the conversion reads on, and
    // the scanner flags the quit.
    reader.SetReadsPastQuit(true);
    VQDB::MySqlClientUnit unit;
    const auto endStatementAt = [&](std::size_t at, std::size_t next) {
        // The client's delimiter where it is not the scanner's.
        const bool afterWord = scannerEnd == "$$" && at > 0 && WordCharacter(s[at - 1]);
        if (s.compare(at, next - at, scannerEnd) == 0 && !afterWord)
            return;
        copyTo(at);
        if (afterWord)
            out += ' ';
        // A ";" right before a delimiter written ";;" is that end's first
        // half (the client sends "INSERT ...;" whole, which the server runs
        // as the one statement): ";;;" would be read as an end and a stray
        // ";", which took the DELIMITER line and the statement after it
        // into one flagged statement.
        if (scannerEnd == ";;" && at > 0 && s[at - 1] == ';')
            out += ';';
        else
            out += scannerEnd;
        copied = next;
    };
    while (reader.Next(unit)) {
        switch (unit.kind) {
        case VQDB::MySqlUnitKind::Statement: {
            // Its strings read in the mode the statements before it set,
            // the next one's in the mode it sets.
            const SqlModeQuoting before = mode;
            mode = QuotingAfterStatement(s, unit.start, unit.end, mode);
            reader.SetQuoting(mode.noBackslashEscapes, mode.ansiQuotes);
            if (const auto holds = std::lower_bound(
                    held.statements.begin(), held.statements.end(), unit.start,
                    [](const std::pair<std::size_t, std::vector<std::size_t>>& h, std::size_t at) { return h.first < at; });
                flagHolders && unit.sentBy == ';' && holds != held.statements.end() && holds->first == unit.start &&
                copied <= unit.start) {
                // Whichever end the scanner is given, this statement holds
                // it: a "$" the grammar knows no token by before its first
                // word, and a blank inside each end in it ("; ;", "/ /"), so
                // that the scanner reads it whole, up to its delimiter, and
                // flags it (its flag shows those blanks).
                copyTo(unit.start);
                out += '$';
                for (const std::size_t at : holds->second) {
                    copyTo(at + 1);
                    out += ' ';
                }
                endStatementAt(unit.end, unit.next);
                break;
            }
            if (unit.sentBy == ';' && QuitsTheClient(s, unit)) {
                // The client sends a quit or an exit its delimiter ends,
                // then stops: the scanner reads the quit by the mark of a
                // client command on a line of its own, and what follows it
                // on its line (which the client never reads) is blanks.
                std::size_t lineEnd = s.find('\n', unit.end);
                if (lineEnd == std::string::npos)
                    lineEnd = s.size();
                copyTo(unit.start);
                out += "\\ ";
                out.append(s, unit.start, unit.end - unit.start);
                for (std::size_t k = unit.end; k < lineEnd; ++k)
                    out += s[k] == '\r' ? '\r' : ' ';
                copied = lineEnd;
            } else if (unit.sentBy == ';' || SentWholeWhereNoDelimiterIsFound(s, unit) ||
                       ((unit.sentBy == 'g' || unit.sentBy == 'G') && scannerEnd != ";")) {
                // Several statements the client sends as one text: the
                // end the scanner knows after each, so that each is read,
                // converted and counted as the server runs it. Under a
                // delimiter the client never finds, the rest of the script
                // is that text, which it sends at the script's end, or at
                // a \g, a \G or a \q before it: the end the scanner knows
                // is given after its last statement, in the \g's place. A
                // \g or a \G sends the text it holds under any delimiter.
                const bool atTheEnd = unit.sentBy == 0 && unit.next == s.size();
                const bool atACommand = unit.sentBy != ';' && !atTheEnd;
                const std::size_t textEnd =
                    atTheEnd ? s.find_last_not_of(" \t\r\n\f\v") + 1 : unit.end;
                const std::size_t textNext = atTheEnd ? textEnd : unit.next;
                const std::vector<ServerStatementEnd> ends =
                    scannerEnd != ";" ? ServerStatementEnds(s, unit.start, textEnd, before)
                                      : std::vector<ServerStatementEnd>();
                // A text sent at a command is marked whatever it holds: the
                // mark after its end stands for that command to the reading
                // of the scanner's ends (DelimiterWordsInStatements), which
                // reads this text, where the command is the scanner's end.
                const bool marked = markServerTexts && (!ends.empty() || atACommand) && copied <= unit.start;
                if (marked) {
                    copyTo(unit.start);
                    out += "/*" + ServerTextMark() + "<*/";
                }
                for (const ServerStatementEnd& end : ends) {
                    copyTo(end.end);
                    out += ' ' + scannerEnd;
                    if (marked)
                        out += "/*" + ServerTextMark() + ":" + std::to_string(lineOf(end.next)) + "*/";
                    copied = end.end + 1;
                }
                endStatementAt(textEnd, textNext);
                if (marked) {
                    copyTo(textNext);
                    out += "/*" + ServerTextMark() + ">*/";
                }
            } else if (unit.sentBy == 0 && s.compare(unit.end, 2, "\\q") == 0) {
                // The client sends the statement it holds at its \q, as at
                // the text's end, then stops: the end the scanner knows
                // before the \q ends the statement there, so that it
                // arrives, and the scanner flags the \q.
                copyTo(unit.end);
                out += scannerEnd;
            } else if (unit.sentBy == 'g' || unit.sentBy == 'G') {
                // The client's \g and \G send the statement as its
                // delimiter does, and it reads on after them: the end the
                // scanner knows in their place (as long as they are), so
                // that the statement ends there and the next one is read
                // whole.
                copyTo(unit.end);
                out += scannerEnd == ";" ? "; " : ";;";
                copied = unit.next;
            }
            break;
        }
        case VQDB::MySqlUnitKind::Delimiter:
            if (unit.sentBy == ';') {
                // The client's DELIMITER command read at its delimiter,
                // after a comment or a statement on its line: it takes the
                // text up to that delimiter as its argument and sends none
                // of it. The scanner reads that text as a statement
                // (DelimiterWordsInStatements breaks its word), which it
                // flags, and after its end a DELIMITER of its own, the end
                // the scanner knows for the one the client set (";;" for
                // one it never finds, a line break in it).
                const std::string delimiter(unit.delimiter);
                if (NeverFound(delimiter)) {
                    endStatementAt(unit.end, unit.next);
                    if (scannerEnd != ";;") {
                        copyTo(unit.next);
                        out += " DELIMITER ;; ";
                        scannerEnd = ";;";
                    }
                    flagHolders = false;
                    break;
                }
                // A delimiter found on the lines after it (a space after
                // the argument, or the old delimiter right after it): the
                // scanner's DELIMITER after the command's end, which a
                // reading of the text as the client reads it takes for a
                // DELIMITER the new delimiter (its argument) ends, one the
                // client refuses, sending nothing and keeping its
                // delimiter (DelimiterWordsInStatements leaves its word
                // whole). One the scanner does not
                // know, or one that would end the command's text where the
                // old one stands as the scanner's end ("|" read as ";;",
                // then "DELIMITER ;; " and the DROP after it), is written
                // as one it knows that does neither, in the command's text
                // too, where the client's reading finds it as its argument.
                const auto apart = [&](std::string_view end) {
                    return end.find(scannerEnd) == std::string_view::npos &&
                           std::string_view(scannerEnd).find(end) == std::string_view::npos;
                };
                std::string end = delimiter;
                if (!KnownEnd(delimiter) || !apart(delimiter))
                    for (const char* known : {"$$", "//", ";;"})
                        if (apart(known)) {
                            end = known;
                            break;
                        }
                std::size_t argumentEnd = unit.argumentStart;
                while (argumentEnd < unit.end && s[argumentEnd] != ' ')
                    ++argumentEnd;
                copyTo(unit.argumentStart);
                out += end;
                if (argumentEnd == unit.end)
                    out += ' ';
                copied = argumentEnd;
                endStatementAt(unit.end, unit.next);
                copyTo(unit.next);
                out += " DELIMITER " + end + " ";
                scannerEnd = end;
                flagHolders = false;
                break;
            }
            // A DELIMITER line: one the scanner does not know becomes
            // "DELIMITER ;;". The client's \d alone on its line is one too,
            // which the scanner reads only by its name. Elsewhere the
            // scanner reads a \d as a client command of its own, which it
            // flags, and the ends stay the scanner's.
            if (const std::string delimiter(unit.delimiter); unit.named || AloneOnItsLine(s, unit)) {
                // The word that set it (none where the line named none: the
                // client keeps its delimiter then).
                std::size_t word = unit.argumentStart;
                while (word < s.size() && (s[word] == ' ' || s[word] == '\t'))
                    ++word;
                // In quotes where the DELIMITER line wrote it so ('$').
                std::size_t wordEnd = word + delimiter.size();
                if (unit.named) {
                    const std::string_view line(s.data(), std::min(s.size(), unit.end));
                    if (VQDB::MySqlDelimiterArgument(line, word, wordEnd) != delimiter)
                        break;
                } else if (s.compare(word, delimiter.size(), delimiter) != 0) {
                    break;
                }
                scannerEnd = KnownEnd(delimiter) ? delimiter : std::string(";;");
                flagHolders = false;
                if (!KnownEnd(delimiter)) {
                    const auto block = std::find_if(held.blocks.begin(), held.blocks.end(),
                                                    [&](const auto& b) { return b.first == unit.start; });
                    const unsigned holds = block != held.blocks.end() ? block->second : 0u;
                    unsigned bit = 1;
                    const char* free = nullptr;
                    for (const char* end : kScannerEnds) {
                        if ((holds & bit) == 0) {
                            free = end;
                            break;
                        }
                        bit <<= 1;
                    }
                    if (free != nullptr)
                        scannerEnd = free;
                    else
                        flagHolders = true;
                }
                if (!unit.named || s.compare(word, wordEnd - word, scannerEnd) != 0) {
                    copyTo(unit.start);
                    out += "DELIMITER " + scannerEnd;
                    copied = wordEnd;
                }
            }
            break;
        case VQDB::MySqlUnitKind::Cleared:
            // The client's \c clears the statement read so far and reads
            // on right after it: the scanner flags what it cleared, and the
            // end it knows after it (the one in force: a ";;" under
            // DELIMITER // took the next statement into a flag of its own;
            // "$$" apart from the "c", as after a word) ends the statement
            // there. Where none has begun it clears nothing.
            copyTo(unit.end - 2);
            out += unit.start + 2 < unit.end ? "\\c" + std::string(scannerEnd == "$$" ? " " : "") + scannerEnd
                                             : std::string("  ");
            copied = unit.end;
            break;
        case VQDB::MySqlUnitKind::Command:
        case VQDB::MySqlUnitKind::Quit:
            // The client runs a line of a command by its name itself,
            // whatever it holds: it crosses whole, after the mark the
            // scanner reads a client command by. One at the start of a
            // statement the delimiter ends is that statement, which the
            // scanner flags. A backslash command (which the scanner reads
            // up to its line's end) crosses as it stands.
            if (unit.named && unit.sentBy == 0 && unit.end > unit.start) {
                copyTo(unit.start);
                out += "\\ ";
            } else if (unit.named && unit.sentBy == ';') {
                endStatementAt(unit.end, unit.next);
            }
            break;
        }
    }
    if (!changed)
        return s;
    copyTo(s.size());
    return out;
}

namespace {

// A token of a statement as the grammar's scanner reads it under a
// DELIMITER of its own (where ";" is no token): a word, "(", ")" or any
// other character.
struct BlockToken {
    enum Kind { Begin, Case, End, If, Word, Open, Close, Other } kind;
    std::size_t at;
};

// The tokens of [from, to), stepping over what the client reads as a
// literal, a quoted name or a comment (`quoted`, ascending; the marks of a
// versioned comment are blanks, its text is read) and over "--" to the
// line's end, which the scanner reads as a comment whatever follows it.
std::vector<BlockToken> BlockTokens(const std::string& s, std::size_t from, std::size_t to,
                                    const std::vector<VQDB::MySqlQuoted>& quoted)
{
    std::vector<BlockToken> tokens;
    auto extent = std::lower_bound(quoted.begin(), quoted.end(), from,
                                   [](const VQDB::MySqlQuoted& q, std::size_t at) { return q.start < at; });
    for (std::size_t i = from; i < to;) {
        while (extent != quoted.end() && extent->start < i)
            ++extent;
        if (extent != quoted.end() && extent->start == i) {
            i = std::max(extent->end, i + 1);
            continue;
        }
        const char c = s[i];
        if (VQDB::IsScriptBlank(c) || c == ';') {
            ++i;
        } else if (c == '-' && i + 1 < to && s[i + 1] == '-') {
            const std::size_t lineEnd = s.find('\n', i);
            i = lineEnd == std::string::npos ? to : lineEnd;
        } else if (VQDB::IsScriptWordByte(c)) {
            std::size_t j = i;
            while (j < to && VQDB::IsScriptWordByte(s[j]))
                ++j;
            const auto is = [&](const char* word) {
                return std::strlen(word) == j - i && strncasecmp(s.data() + i, word, j - i) == 0;
            };
            BlockToken::Kind kind = BlockToken::Word;
            if (is("BEGIN"))
                kind = BlockToken::Begin;
            else if (is("CASE"))
                kind = BlockToken::Case;
            else if (is("END"))
                kind = BlockToken::End;
            else if (is("IF"))
                kind = BlockToken::If;
            tokens.push_back({kind, i});
            i = j;
        } else {
            tokens.push_back({c == '(' ? BlockToken::Open : c == ')' ? BlockToken::Close : BlockToken::Other, i});
            ++i;
        }
    }
    return tokens;
}

// The BEGIN, CASE and "(" tokens the grammar's reading of a body leaves
// open at the statement's end, outermost first: BEGIN, CASE and "(" open; END closes the innermost
// BEGIN or CASE but for END IF, which ends a statement of the body, and
// END CASE closes a CASE; ")" closes the innermost "(" (a BEGIN or CASE
// inside it, left open, was a name there: CREATE TABLE t (begin int)).
std::vector<BlockToken> UnclosedBlocks(const std::vector<BlockToken>& tokens)
{
    std::vector<BlockToken> open;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const BlockToken& token = tokens[k];
        switch (token.kind) {
        case BlockToken::Begin:
            if (k > 0)
                open.push_back(token);
            break;
        case BlockToken::Case:
        case BlockToken::Open:
            open.push_back(token);
            break;
        case BlockToken::End: {
            if (open.empty() || open.back().kind == BlockToken::Open)
                break;
            const BlockToken::Kind next = k + 1 < tokens.size() ? tokens[k + 1].kind : BlockToken::Other;
            if (next == BlockToken::If)
                break;
            const bool closesCase = next == BlockToken::Case && open.back().kind == BlockToken::Case;
            open.pop_back();
            if (closesCase)
                ++k;
            break;
        }
        case BlockToken::Close: {
            const auto bracket = std::find_if(open.rbegin(), open.rend(),
                                              [](const BlockToken& o) { return o.kind == BlockToken::Open; });
            if (bracket != open.rend())
                open.erase(std::prev(bracket.base()), open.end());
            break;
        }
        default:
            break;
        }
    }
    return open;
}

// Whether the statement of `tokens` creates a stored program (CREATE, then
// the words of its head: OR REPLACE, DEFINER=..., SQL SECURITY ...,
// AGGREGATE, then PROCEDURE, FUNCTION, TRIGGER or EVENT), which the grammar
// never knows: it reads such a statement as words, whatever they hold.
bool CreatesAStoredProgram(const std::string& s, const std::vector<BlockToken>& tokens)
{
    const auto is = [&](const BlockToken& token, const char* word) {
        const std::size_t n = std::strlen(word);
        return token.kind == BlockToken::Word && strncasecmp(s.data() + token.at, word, n) == 0 &&
               (token.at + n == s.size() || !VQDB::IsScriptWordByte(s[token.at + n]));
    };
    if (tokens.empty() || !is(tokens.front(), "CREATE"))
        return false;
    for (std::size_t k = 1; k < tokens.size() && tokens[k].kind != BlockToken::Open; ++k)
        for (const char* word : {"PROCEDURE", "FUNCTION", "TRIGGER", "EVENT"})
            if (is(tokens[k], word))
                return true;
    return false;
}

// Whether the script holds a word that can open a block or begin a stored
// program (BEGIN, CASE, PROCEDURE, FUNCTION, TRIGGER, EVENT, in any case):
// where none stands, no statement is left open at its delimiter and the
// script need not be read for it (a long script of rows is the common one).
bool MayLeaveABlockOpen(const std::string& s)
{
    for (const char* word : {"begin", "case", "procedure", "function", "trigger", "event"}) {
        const std::size_t n = std::strlen(word);
        for (std::size_t at = 0; at + n <= s.size(); ++at)
            if ((s[at] | 0x20) == word[0] && strncasecmp(s.data() + at, word, n) == 0)
                return true;
    }
    return false;
}

// Gives each statement the mysql client sends at a ";" with its block words
// and brackets and the extents of the texts it quotes, read in the sql_mode
// the server reports after each statement before it. So is each text the
// client clears at its \c (up to the \c, which the reading of the script
// follows with the scanner's end): the client never sends it and reads the
// next statement right after the \c, where the grammar would read on past
// that end inside a bracket or block the text leaves open.
template <typename Each>
void ForEachStatementSentAtSemicolon(const std::string& s, Each each)
{
    SqlModeQuoting mode;
    VQDB::MySqlClientReader reader(s);
    reader.SetReadsPastQuit(true);
    // The text the versioned comments' reading marked: a comment whose close
    // the client took for a versioned comment's ends where the client ended
    // it, so that a routine sent at its ";;" is read as one that ends there.
    reader.SetReadsConversionMarks(true);
    std::vector<VQDB::MySqlQuoted> quoted;
    reader.KeepQuoted(&quoted);
    // The client's commands given since the last statement: one inside the
    // statement the client runs as it reads it, and the scanner reads as a
    // token of its own, up to its line's end where it takes an argument
    // (`BEGIN SELECT 0; \! touch x,END;;` and a line `R ;;`: the END is the
    // shell's, and the BEGIN is left open where the client sends the
    // routine). Its text is stepped over as a comment's.
    std::vector<VQDB::MySqlClientUnit> commands;
    std::vector<VQDB::MySqlQuoted> withCommands;
    VQDB::MySqlClientUnit unit;
    while (reader.Next(unit)) {
        if (unit.kind == VQDB::MySqlUnitKind::Command && !unit.named) {
            commands.push_back(unit);
            continue;
        }
        const bool cleared = unit.kind == VQDB::MySqlUnitKind::Cleared && unit.start + 2 < unit.end;
        if (cleared) {
            unit.end -= 2;
            unit.sentBy = ';';
        }
        if (unit.kind == VQDB::MySqlUnitKind::Statement || cleared) {
            const std::vector<VQDB::MySqlQuoted>* read = &quoted;
            const auto inside = [&](const VQDB::MySqlClientUnit& c) {
                return c.start > unit.start && c.start < unit.end;
            };
            if (std::any_of(commands.begin(), commands.end(), inside)) {
                withCommands = quoted;
                for (const VQDB::MySqlClientUnit& command : commands) {
                    if (!inside(command))
                        continue;
                    std::size_t end = command.start + 2;
                    if (std::strchr("?dhru.!CPRT", command.command) != nullptr) {
                        end = s.find('\n', command.start);
                        end = end == std::string::npos ? s.size() : end;
                    }
                    withCommands.push_back({command.start, end, '\\'});
                }
                std::stable_sort(
                    withCommands.begin(), withCommands.end(),
                    [](const VQDB::MySqlQuoted& a, const VQDB::MySqlQuoted& b) { return a.start < b.start; });
                read = &withCommands;
            }
            commands.clear();
            if (unit.sentBy == ';')
                each(unit, BlockTokens(s, unit.start, unit.end, *read), *read);
            if (!cleared) {
                mode = QuotingAfterStatement(s, unit.start, unit.end, mode);
                reader.SetQuoting(mode.noBackslashEscapes, mode.ansiQuotes);
            }
        }
        // What lies behind the reading is read no more (a command given
        // inside a statement comes before the statement that holds it).
        if (unit.kind != VQDB::MySqlUnitKind::Command)
            quoted.erase(quoted.begin(), std::find_if(quoted.begin(), quoted.end(), [&](const VQDB::MySqlQuoted& q) {
                         return q.start >= unit.next;
                     }));
    }
}

} // namespace

std::vector<std::size_t> UnclosedBlockBreaks(const std::string& s, std::vector<std::size_t>* bracketCloses)
{
    std::vector<std::size_t> breaks;
    if (!MayLeaveABlockOpen(s))
        return breaks;
    ForEachStatementSentAtSemicolon(
        s, [&](const VQDB::MySqlClientUnit& unit, const std::vector<BlockToken>& tokens,
               const std::vector<VQDB::MySqlQuoted>&) {
            const bool storedProgram = CreatesAStoredProgram(s, tokens);
            for (const BlockToken& open : UnclosedBlocks(tokens))
                if (open.kind != BlockToken::Open)
                    breaks.push_back(open.at + 2);
                else if (bracketCloses != nullptr && storedProgram)
                    bracketCloses->push_back(unit.end);
        });
    return breaks;
}

namespace {

// Each end the scanner reads in DELIMITER blocks (";;", "$$", "//") in
// [from, to) outside strings, names and comments, broken for it (a break
// inside a word or a "$$" leaves it one word), but for those `kept` names
// by their offset.
template <typename Kept>
void ScannerEndsIn(const std::string& s, std::size_t from, std::size_t to, const std::vector<VQDB::MySqlQuoted>& quoted,
                   Kept kept, std::vector<std::size_t>& breaks)
{
    auto extent = std::lower_bound(quoted.begin(), quoted.end(), from,
                                   [](const VQDB::MySqlQuoted& q, std::size_t at) { return q.start < at; });
    // One that begins before `from` may hold it.
    if (extent != quoted.begin())
        --extent;
    for (std::size_t i = from; i + 1 < to;) {
        while (extent != quoted.end() && extent->end <= i)
            ++extent;
        if (extent != quoted.end() && extent->start <= i && extent->open != '!' && extent->open != '*') {
            i = std::max(extent->end, i + 1);
            continue;
        }
        const bool end = s.compare(i, 2, ";;") == 0 || s.compare(i, 2, "$$") == 0 || s.compare(i, 2, "//") == 0;
        if (!end) {
            ++i;
            continue;
        }
        if (!kept(i))
            breaks.push_back(i + 1);
        i += 2;
    }
}

// The ends the scanner reads in DELIMITER blocks (";;", "$$", "//") inside
// a text the client sends at the script's end, under a delimiter it never
// finds (ReadableDelimiters): the client sends them as text, and the
// server reads its statements as its grammar does. Each is broken for the
// scanner (a break inside a word or a "$$" leaves it one word), outside
// strings, names and comments, but for the ends the reading gave the
// scanner: the DELIMITER before the text, an end a mark of the server's
// text follows, and the text's last.
void EndsInATextSentAtTheEnd(const std::string& s, const VQDB::MySqlClientUnit& unit,
                             const std::vector<VQDB::MySqlQuoted>& quoted, std::vector<std::size_t>& breaks)
{
    const std::string mark = "/*" + ServerTextMark();
    std::size_t last = s.find_last_not_of(" \t\r\n\f\v", unit.end == 0 ? 0 : unit.end - 1);
    if (last != std::string::npos && last + 1 >= mark.size() + 3 && s.compare(last - 1, 2, "*/") == 0) {
        const std::size_t open = s.rfind(mark, last);
        if (open != std::string::npos && s.compare(open + mark.size(), 3, ">*/") == 0 && open + mark.size() + 2 == last)
            last = open == 0 ? std::string::npos : s.find_last_not_of(" \t\r\n\f\v", open - 1);
    }
    // The DELIMITER the reading gave the scanner before the text.
    std::size_t from = unit.start;
    if (std::size_t argumentEnd = 0; DelimiterCommandAt(s, unit.start, argumentEnd) != std::string::npos)
        from = argumentEnd;
    ScannerEndsIn(
        s, from, unit.end, quoted,
        [&](std::size_t at) {
            return s.compare(at + 2, mark.size(), mark) == 0 || (last != std::string::npos && at + 1 == last);
        },
        breaks);
}

// The scanner's other ends in DELIMITER blocks ("$$" and "//" where the
// delimiter is ";;", the one of them the delimiter is not where it is the
// other) inside a text the client sends at its delimiter: text to the
// client, which sends them with the statements around them as one text
// the server refuses (tried on the mariadb client 10.11: under DELIMITER ;;
// "INSERT ... ('a')$$ DELETE FROM keepme;;" is refused whole, and so is
// "... ('c')// DELETE FROM keepme" under "delimiter //#x", whose delimiter
// is "//#x"). Each is broken for the scanner, which would end a statement
// there and read the one after it alone, outside strings, names and
// comments; a ";;" (a statement of nothing, read below) and an end a mark
// of the server's text follows (the reading's) stay.
void OtherEndsInAText(const std::string& s, const VQDB::MySqlClientUnit& unit,
                      const std::vector<VQDB::MySqlQuoted>& quoted, std::vector<std::size_t>& breaks)
{
    const std::string mark = "/*" + ServerTextMark();
    std::size_t from = unit.start;
    if (std::size_t argumentEnd = 0; DelimiterCommandAt(s, unit.start, argumentEnd) != std::string::npos)
        from = argumentEnd;
    ScannerEndsIn(
        s, from, unit.end, quoted,
        [&](std::size_t at) { return s.compare(at, 2, ";;") == 0 || s.compare(at + 2, mark.size(), mark) == 0; },
        breaks);
}

// In a text the client sends whole under a delimiter other than ";" (as
// ReadableDelimiters gives it), the offset inside the first word after a
// statement of nothing (a ";" at the text's start or right after another,
// blanks and comments between) that statement text follows; npos where
// none stands. The server refuses the text from there (ServerStatementEnds),
// and the grammar reads a ";" of nothing there as no statement, converting
// what follows it: broken, that word makes what follows one statement the
// grammar does not know, which it flags. The scanner's DELIMITER the reading
// writes before a text sent at the script's end, and the ends it gives the
// scanner (";;" and the mark after it), are not the text's.
std::size_t WordAfterAStatementOfNothing(const std::string& s, const VQDB::MySqlClientUnit& unit,
                                         const std::vector<VQDB::MySqlQuoted>& quoted)
{
    const std::string mark = "/*" + ServerTextMark();
    std::size_t from = unit.start;
    if (std::size_t argumentEnd = 0; DelimiterCommandAt(s, unit.start, argumentEnd) != std::string::npos)
        from = argumentEnd;
    auto extent = std::lower_bound(quoted.begin(), quoted.end(), from,
                                   [](const VQDB::MySqlQuoted& q, std::size_t at) { return q.start < at; });
    bool holdsText = false;
    bool afterNothing = false;
    for (std::size_t i = from; i < unit.end;) {
        while (extent != quoted.end() && extent->end <= i)
            ++extent;
        if (extent != quoted.end() && extent->start <= i) {
            // A string or a name is text; a comment the client drops is
            // none, nor are the marks of a versioned comment (whose text
            // is read).
            if (extent->open == '\'' || extent->open == '"' || extent->open == '`')
                holdsText = true;
            i = std::max(extent->end, i + 1);
            continue;
        }
        const char c = s[i];
        if (c == ';' && s.compare(i, 2, ";;") == 0 && s.compare(i + 2, mark.size(), mark) == 0) {
            holdsText = false;
            i += 2;
        } else if (c == ';') {
            afterNothing = afterNothing || !holdsText;
            holdsText = false;
            ++i;
        } else if (VQDB::IsScriptBlank(c)) {
            ++i;
        } else if (afterNothing && WordCharacter(c)) {
            return i + 1;
        } else {
            holdsText = true;
            ++i;
        }
    }
    return std::string::npos;
}

// The text ReadableDelimiters gave, read as the client reads the script
// it came from: under a delimiter the client never finds, a text it sends
// at a \g (or a \G, a \q) ends there, and it reads what follows anew (a
// command by its name on the next line, a DELIMITER line); there the
// reading wrote the scanner's end and the mark after a text, which is read
// as the \g it stands for (written over it, the text keeping its length).
// Elsewhere that mark follows the delimiter in force, after which a \g
// sends nothing.
std::string WithTheClientsEndsOfTexts(std::string_view script)
{
    std::string s(script);
    const std::string close = "/*" + ServerTextMark() + ">*/";
    for (std::size_t at = s.find(close); at != std::string::npos; at = s.find(close, at + close.size())) {
        s.replace(at, close.size(), close.size(), ' ');
        s.replace(at, 2, "\\g");
    }
    return s;
}

} // namespace

std::vector<std::size_t> DelimiterWordsInStatements(std::string_view script)
{
    std::vector<std::size_t> breaks;
    const std::string s = WithTheClientsEndsOfTexts(script);
    if (strcasestr(s.c_str(), "delimiter") == nullptr)
        return breaks;
    std::vector<VQDB::MySqlQuoted> quoted;
    VQDB::MySqlClientReader reader(s);
    reader.KeepQuoted(&quoted);
    VQDB::MySqlClientUnit unit;
    std::size_t q = 0;
    std::size_t scannersDelimiterAt = std::string::npos;
    std::string scannersDelimiter;
    while (reader.Next(unit)) {
        // The client's DELIMITER command read at its delimiter (after a
        // comment or a statement on its line), which takes the text up to
        // that delimiter and sends none of it: the scanner reads it as a
        // statement, which it flags.
        // The scanner's ends in its text (its argument) are broken too:
        // under a DELIMITER of the scanner's one of them would end the
        // statement there, and the text after it would be one of its own.
        if (unit.kind == VQDB::MySqlUnitKind::Delimiter && unit.sentBy == ';') {
            breaks.push_back(unit.start + 2);
            ScannerEndsIn(s, unit.start + 9, unit.end, quoted, [](std::size_t) { return false; }, breaks);
            // The scanner's DELIMITER the reading wrote after it (where the
            // client finds the delimiter it set), which the client would
            // refuse, reading its argument as that delimiter, and which
            // changes nothing to it.
            if (!NeverFound(unit.delimiter)) {
                scannersDelimiterAt = unit.next + 1;
                scannersDelimiter = std::string(unit.delimiter);
            }
            continue;
        }
        if (unit.kind != VQDB::MySqlUnitKind::Statement)
            continue;
        if (unit.start == scannersDelimiterAt && unit.end == unit.start + 10 &&
            s.compare(unit.start, 10, "DELIMITER ") == 0 &&
            s.compare(unit.end, scannersDelimiter.size(), scannersDelimiter) == 0)
            continue;
        // A stored program's text the grammar reads as words, ended by its
        // BEGIN's END, which no break may take.
        const bool storedProgram = unit.end - unit.start > 6 && strncasecmp(s.data() + unit.start, "CREATE", 6) == 0 &&
            BeginsAStoredProgram(s, unit.start, unit.end);
        if (NeverFound(unit.delimiter))
            EndsInATextSentAtTheEnd(s, unit, quoted, breaks);
        else if (unit.delimiter != ";" && !storedProgram)
            OtherEndsInAText(s, unit, quoted, breaks);
        if (unit.delimiter != ";" && !storedProgram)
            if (const std::size_t word = WordAfterAStatementOfNothing(s, unit, quoted); word != std::string::npos)
                breaks.push_back(word);
        // The other ends the scanner reads in every DELIMITER block (";;",
        // "$$", "//") inside a statement the client sends at its delimiter:
        // text of the statement to the client (`CREATE PROCEDURE p() BEGIN
        // INSERT ...;; END$$` is sent whole, and refused), ends to the
        // scanner, which would cut the routine there and leave its BEGIN
        // open to the next END, the statements after it taken into its
        // flag. Each is broken, but for one the reading gave the scanner
        // (a mark of the server's text follows it), in a stored program
        // only, whose text the grammar reads as words: in another
        // statement a broken "//" would read as two divisions.
        if (unit.sentBy == ';' && unit.delimiter != ";" && !NeverFound(unit.delimiter) && storedProgram) {
            const std::string mark = "/*" + ServerTextMark();
            ScannerEndsIn(
                s, unit.start, unit.end, quoted,
                [&](std::size_t at) { return s.compare(at + 2, mark.size(), mark) == 0; }, breaks);
        }
        // Each DELIMITER word of the statement's text the scanner would read
        // as a line of its own: at the start of a line the statement goes on
        // to, and after a comment or a statement on a line, where the
        // argument holds the client's delimiter (tried on the mariadb client
        // 10.11: "/* c */ DELIMITER ;;" and "SELECT 1; DELIMITER ;;" are
        // refused, "DELIMITER must be followed by ...", and the delimiter
        // stays). With another argument there the client's reading is its
        // own (it takes the next line with it); that case is left as it was.
        for (std::size_t word = unit.start; word < unit.end; ++word) {
            const auto before = static_cast<unsigned char>(word > 0 ? s[word - 1] : '\n');
            if (std::isalnum(before) || before == '_' || before == '$' || before == '@' || before == '.' || before >= 0x80)
                continue;
            std::size_t end = 0;
            const std::size_t argument = DelimiterCommandAt(s, word, end);
            if (argument == std::string::npos)
                continue;
            std::size_t lineStart = word;
            while (lineStart > 0 && (s[lineStart - 1] == ' ' || s[lineStart - 1] == '\t'))
                --lineStart;
            const bool startsALine = lineStart == 0 || s[lineStart - 1] == '\n';
            if (startsALine ? word == unit.start : !(unit.end >= argument && unit.end < end))
                continue;
            // Not inside a string, a name or a comment.
            while (q < quoted.size() && quoted[q].end <= word)
                ++q;
            if (q < quoted.size() && quoted[q].start < word && quoted[q].open != '!' && quoted[q].open != '*')
                continue;
            breaks.push_back(word + 2);
        }
    }
    std::sort(breaks.begin(), breaks.end());
    return breaks;
}

} // namespace reading

namespace reading {

std::vector<std::size_t> OpenBracketCloses(const std::string& s)
{
    std::vector<std::size_t> closes;
    if (s.find('(') == std::string::npos)
        return closes;
    ForEachStatementSentAtSemicolon(
        s, [&](const VQDB::MySqlClientUnit& unit, const std::vector<BlockToken>& tokens,
               const std::vector<VQDB::MySqlQuoted>& quoted) {
            const std::vector<BlockToken> open = UnclosedBlocks(tokens);
            // A stored program under another delimiter has its closes
            // already (UnclosedBlockBreaks); a BEGIN or CASE left open
            // is read by that reading too, which closes the brackets of a
            // stored program only: another statement's ("FOO ( BEGIN;")
            // are given here.
            const bool blocksOnly =
                std::all_of(open.begin(), open.end(), [](const BlockToken& o) { return o.kind == BlockToken::Open; });
            const bool storedProgram = CreatesAStoredProgram(s, tokens);
            const bool closedAlready = unit.delimiter != ";" && storedProgram;
            // The brackets as the server reads them: "--" is a comment
            // only before a blank or a control character ("1--1" is one
            // minus minus one).
            std::size_t depth = 0;
            auto extent = std::lower_bound(quoted.begin(), quoted.end(), unit.start,
                                           [](const VQDB::MySqlQuoted& q, std::size_t at) { return q.start < at; });
            for (std::size_t i = unit.start; i < unit.end;) {
                while (extent != quoted.end() && extent->start < i)
                    ++extent;
                const bool comment = extent != quoted.end() && extent->start == i &&
                                     (extent->open != '-' || i + 2 >= s.size() ||
                                      static_cast<unsigned char>(s[i + 2]) <= ' ');
                if (comment) {
                    i = std::max(extent->end, i + 1);
                    continue;
                }
                if (s[i] == '(')
                    ++depth;
                else if (s[i] == ')' && depth > 0)
                    --depth;
                ++i;
            }
            if (depth > 0 && (blocksOnly || !storedProgram) && !closedAlready)
                closes.insert(closes.end(), depth + 1, unit.end);
        });
    return closes;
}

} // namespace reading
