// Quoted texts and comments of a SQLite script, read as sqlite3 reads them.
#include "reading/scripts/SqliteText.h"

#include "reading/scripts/Delimiters.h"
#include "reading/scripts/MySqlText.h"
#include "reading/scripts/ServerTexts.h"
#include "strings/AsciiCase.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <strings.h>
#include <utility>

namespace reading {

namespace {

// One past the close of the quoted text or name opening at `at`, npos when
// it is never closed: a doubled quote stands for one, a bracketed name ends
// at its first "]".
std::size_t SqliteClosedQuoteEnd(const std::string& s, std::size_t at)
{
    const char close = s[at] == '[' ? ']' : s[at];
    for (std::size_t j = at + 1; j < s.size(); ++j) {
        if (s[j] != close)
            continue;
        if (close != ']' && j + 1 < s.size() && s[j + 1] == close) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return std::string::npos;
}

// The same, the end of the script when it is never closed.
std::size_t SqliteQuotedEnd(const std::string& s, std::size_t at)
{
    const std::size_t end = SqliteClosedQuoteEnd(s, at);
    return end == std::string::npos ? s.size() : end;
}

} // namespace

std::size_t SqliteQuotedOrCommentEnd(const std::string& s, std::size_t at)
{
    const char c = s[at];
    const char next = at + 1 < s.size() ? s[at + 1] : '\0';
    if (c == '\'' || c == '"' || c == '`' || c == '[')
        return SqliteQuotedEnd(s, at);
    if (c == '-' && next == '-') {
        const std::size_t lineEnd = s.find('\n', at);
        return lineEnd == std::string::npos ? s.size() : lineEnd;
    }
    if (c == '/' && next == '*') {
        const std::size_t close = s.find("*/", at + 2);
        return close == std::string::npos ? s.size() : close + 2;
    }
    return std::string::npos;
}

std::string SqliteShellFileLines(const std::string& s, bool utf8Text)
{
    std::string lines = s.find("\r\n") != std::string::npos ? WithoutCarriageReturnsBeforeLineFeeds(s) : s;
    if (utf8Text && lines.find('\0') != std::string::npos)
        lines = SqliteShellLines(lines);
    return lines;
}

std::string SqliteShellLines(const std::string& s)
{
    if (s.find('\0') == std::string::npos)
        return s;
    std::string out;
    out.reserve(s.size());
    // The next NUL byte at or after the read, looked for again only once
    // the read has passed it: a long script is read once.
    std::size_t nul = s.find('\0');
    for (std::size_t p = 0; p < s.size();) {
        // One line as the shell reads it: the buffer's size grows as it
        // does (to twice and a hundred more where fewer than a hundred
        // bytes are left), each read up to a line break or one byte short
        // of the room left, kept up to its first NUL.
        std::size_t room = 100;
        const std::size_t begun = out.size();
        while (p < s.size()) {
            const std::size_t n = out.size() - begun;
            if (n + 100 > room)
                room = room * 2 + 100;
            std::size_t k = 0;
            while (k + 1 < room - n && p + k < s.size())
                if (s[p + k++] == '\n')
                    break;
            if (nul < p)
                nul = s.find('\0', p);
            out.append(s, p, (nul < p + k ? nul : p + k) - p);
            p += k;
            if (out.size() > begun && out.back() == '\n')
                break;
        }
    }
    return out;
}

std::size_t SqliteUnclosedOpening(const std::string& s)
{
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t end = SqliteQuotedOrCommentEnd(s, i);
        if (end == std::string::npos) {
            ++i;
            continue;
        }
        if (end == s.size() && s[i] != '-') {
            const bool closed = s[i] == '/' ? s.find("*/", i + 2) != std::string::npos
                                            : SqliteClosedQuoteEnd(s, i) != std::string::npos;
            if (!closed)
                return i;
        }
        i = end;
    }
    return std::string::npos;
}

std::string ClosedSqliteBlockComment(const std::string& s)
{
    const std::size_t open = SqliteUnclosedOpening(s);
    if (open == std::string::npos || s[open] != '/')
        return s;
    std::size_t at = s.size();
    while (at > open + 2 && (s[at - 1] == '\n' || s[at - 1] == '\r'))
        --at;
    // A blank before the close: "/" "*/" would read as an opening in
    // PostgreSQL, which nests comments.
    return s.substr(0, at) + " */" + s.substr(at);
}

std::string BlankCarriageReturnsInSqliteLineComments(const std::string& s)
{
    if (s.find('\r') == std::string::npos)
        return s;
    std::string out = s;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t end = SqliteQuotedOrCommentEnd(s, i);
        if (end == std::string::npos) {
            ++i;
            continue;
        }
        if (s[i] == '-')
            for (std::size_t j = i; j < end; ++j)
                if (s[j] == '\r' && j + 1 < end)
                    out[j] = ' ';
        i = end;
    }
    return out;
}

std::string UnnestedSqliteBlockComments(const std::string& s)
{
    if (s.find("/*") == std::string::npos)
        return s;
    std::string out;
    out.reserve(s.size() + 8);
    std::size_t copied = 0;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t end = SqliteQuotedOrCommentEnd(s, i);
        if (end == std::string::npos) {
            ++i;
            continue;
        }
        if (s[i] == '/')
            // A "/*" whose star is the close's own ("/*/") is written apart
            // too: PostgreSQL would read it as an opening.
            for (std::size_t j = i + 2; j + 1 < end; ++j)
                if (s[j] == '/' && s[j + 1] == '*') {
                    out.append(s, copied, j + 1 - copied);
                    out += ' ';
                    copied = j + 1;
                }
        i = end;
    }
    out.append(s, copied, std::string::npos);
    return out;
}

} // namespace reading

namespace reading {

namespace {

// A word byte of SQLite's names and keywords.
bool SqliteWordByte(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Tells, word by word, whether the statement so far is a CREATE [TEMP|
// TEMPORARY] TRIGGER, as sqlite3 tells one: a trigger's body holds ";" of
// its own up to its END, where sqlite3 and the grammar end it.
struct SqliteTriggerWords {
    bool inBody = false;
    bool endedByEnd = false;
    bool createsTrigger = false;
    std::size_t words = 0;  // of the statement so far

    // Reads one word; is() tells it apart from a keyword.
    template <typename Is> void Word(const Is& is)
    {
        if (words == 0)
            createsTrigger = is("CREATE");
        else if (createsTrigger && !inBody && words <= 2 && is("TRIGGER"))
            inBody = true;
        else if (createsTrigger && !inBody && !(words == 1 && (is("TEMP") || is("TEMPORARY"))))
            createsTrigger = false;
    }
    void Counted(bool isEnd)
    {
        ++words;
        endedByEnd = isEnd;
    }
    void Ended()
    {
        inBody = false;
        createsTrigger = false;
        words = 0;
    }
};

} // namespace

std::vector<std::size_t> SqliteOpenBracketCloses(const std::string& s)
{
    std::vector<std::size_t> closes;
    if (s.find('(') == std::string::npos)
        return closes;
    std::size_t depth = 0;
    SqliteTriggerWords t;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t quoted = SqliteQuotedOrCommentEnd(s, i);
        if (quoted != std::string::npos) {
            i = quoted;
            continue;
        }
        const char c = s[i];
        if (SqliteWordByte(c)) {
            std::size_t j = i;
            while (j < s.size() && SqliteWordByte(s[j]))
                ++j;
            const std::string_view word(s.data() + i, j - i);
            const auto is = [&](std::string_view w) {
                return word.size() == w.size() && strncasecmp(word.data(), w.data(), w.size()) == 0;
            };
            t.Word(is);
            t.Counted(is("END"));
            i = j;
            continue;
        }
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth > 0)
                --depth;
        } else if (c == ';') {
            // A trigger's body is given no ")".
            if (depth > 0 && !t.inBody)
                closes.insert(closes.end(), depth + 1, i);
            if (!t.inBody || t.endedByEnd)
                t.Ended();
            depth = 0;
        }
        if (std::isspace(static_cast<unsigned char>(c)) == 0)
            t.endedByEnd = false;
        ++i;
    }
    return closes;
}

std::vector<std::size_t> SqliteUnclosedBlockBreaks(const std::string& s, std::vector<std::size_t>* bracketCloses)
{
    std::vector<std::size_t> breaks;
    if (strcasestr(s.c_str(), "begin") == nullptr && strcasestr(s.c_str(), "case") == nullptr)
        return breaks;
    // The BEGIN, CASE and "(" of the statement so far that nothing closed
    // yet, outermost first (the offset of each, and what it is).
    std::vector<std::pair<std::size_t, char>> open;
    SqliteTriggerWords t;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t quoted = SqliteQuotedOrCommentEnd(s, i);
        if (quoted != std::string::npos) {
            i = quoted;
            continue;
        }
        const char c = s[i];
        if (SqliteWordByte(c)) {
            std::size_t j = i;
            while (j < s.size() && SqliteWordByte(s[j]))
                ++j;
            const std::string_view word(s.data() + i, j - i);
            const auto is = [&](std::string_view w) {
                return word.size() == w.size() && strncasecmp(word.data(), w.data(), w.size()) == 0;
            };
            t.Word(is);
            if (!t.inBody) {
                if ((is("BEGIN") && t.words > 0) || is("CASE"))
                    open.emplace_back(i, 'b');
                else if (is("END") && !open.empty() && open.back().second == 'b')
                    open.pop_back();
            }
            t.Counted(is("END"));
            i = j;
            continue;
        }
        if (c == '(' && !t.inBody) {
            open.emplace_back(i, '(');
        } else if (c == ')' && !t.inBody) {
            const auto bracket = std::find_if(open.rbegin(), open.rend(), [](const auto& o) { return o.second == '('; });
            if (bracket != open.rend())
                open.erase(std::prev(bracket.base()), open.end());
        } else if (c == ';' && (!t.inBody || t.endedByEnd)) {
            // The shell runs the statements of a line at once and stops at
            // the first it refuses: where any follows this one on its line,
            // the grammar's reading on to the END, which flags them with it,
            // is the one that runs none of them.
            std::size_t after = i + 1;
            while (after < s.size() && (s[after] == ' ' || s[after] == '\t' || s[after] == '\r'))
                ++after;
            const bool endsItsLine = after == s.size() || s[after] == '\n' || s.compare(after, 2, "--") == 0;
            bool broken = false;
            for (const auto& [at, what] : open)
                if (what == 'b' && endsItsLine) {
                    breaks.push_back(at + 2);
                    broken = true;
                }
            if (broken && bracketCloses != nullptr)
                bracketCloses->push_back(i);
            open.clear();
            t.Ended();
        }
        if (std::isspace(static_cast<unsigned char>(c)) == 0)
            t.endedByEnd = false;
        ++i;
    }
    return breaks;
}

} // namespace reading

namespace reading {

namespace {

// SqliteWordByte, read without the C library's tables: the scan of the
// shell's lines reads every byte of a script.
inline bool ShellWordByte(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '$' ||
           u >= 0x80;
}

// Whether s[from, to) is the word END, in any case.
bool IsEndWord(const std::string& s, std::size_t from, std::size_t to)
{
    return to - from == 3 && strncasecmp(s.c_str() + from, "end", 3) == 0;
}

// The sqlite3 shell's scan of the lines it gathers: whether they stand
// inside a quoted text or name or a block comment, whether anything but
// blanks and comments was read, and whether the last such byte was ";".
// Inside a CREATE TRIGGER a text is complete only at a ";" right after the
// word END: the scan says whether a line holds one, so that a trigger left
// open is not read again whole at each line's ";".
struct ShellScan {
    char close = 0;  // the quote or "]" that ends what the scan is in, '*' for a block comment
    bool dark = false;
    bool semicolon = false;
    bool endBefore = false;     // the last token read is the word END
    bool endSemicolon = false;  // the line holds a ";" right after END
    bool lineComment = false;   // the line ends in a "--" comment
    std::size_t semicolons = 0;  // outside quotes and comments, since the scan began

    // Reads s[from, to), one line without its line feed.
    void Line(const std::string& s, std::size_t from, std::size_t to)
    {
        endSemicolon = false;
        lineComment = false;
        for (std::size_t i = from; i < to; ++i) {
            const char c = s[i];
            if (close == '*') {
                if (c == '*' && i + 1 < to && s[i + 1] == '/') {
                    close = 0;
                    ++i;
                }
                continue;
            }
            if (close != 0) {
                if (c == close) {
                    if (close != ']' && i + 1 < to && s[i + 1] == close)
                        ++i;
                    else
                        close = 0;
                }
                continue;
            }
            if (c == ' ' || (c >= '\t' && c <= '\r'))
                continue;
            if (c == '-' && i + 1 < to && s[i + 1] == '-') {
                lineComment = true;
                return;
            }
            if (c == '/' && i + 1 < to && s[i + 1] == '*') {
                close = '*';
                ++i;
                continue;
            }
            dark = true;
            semicolon = c == ';';
            if (semicolon) {
                ++semicolons;
                endSemicolon = endSemicolon || endBefore;
            }
            endBefore = false;
            if (c == '\'' || c == '"' || c == '`') {
                close = c;
            } else if (c == '[') {
                close = ']';
            } else if (ShellWordByte(c)) {
                std::size_t j = i;
                while (j < to && ShellWordByte(s[j]))
                    ++j;
                endBefore = IsEndWord(s, i, j);
                i = j - 1;
            }
        }
    }
    bool White() const { return close == 0 && !dark; }
};

// A line the shell reads as ";" where the text gathered so far would be
// complete with one: "/" or "go" (in any case) with nothing after it but
// blanks and comments.
bool EndsLikeASemicolon(const std::string& s, std::size_t from, std::size_t to)
{
    std::size_t i = from;
    while (i < to && std::isspace(static_cast<unsigned char>(s[i])) != 0)
        ++i;
    if (i < to && s[i] == '/')
        i += 1;
    else if (i + 1 < to && std::tolower(static_cast<unsigned char>(s[i])) == 'g' &&
             std::tolower(static_cast<unsigned char>(s[i + 1])) == 'o')
        i += 2;
    else
        return false;
    ShellScan rest;
    rest.Line(s, i, to);
    return rest.White();
}

struct DatabaseClose {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

// A statement prepared on an empty database runs nothing; a PRAGMA is the
// one that may do something as it is prepared (one sets a directory of the
// whole process), and is refused unread: which tells nothing of its syntax,
// since the PRAGMA is read whole by then.
int RefusePragmas(void*, int action, const char*, const char*, const char*, const char*)
{
    return action == SQLITE_PRAGMA ? SQLITE_DENY : SQLITE_OK;
}

bool StartsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

constexpr std::string_view kShellCommandReason =
    "a command of the sqlite3 shell, which the shell runs on the importing machine";
// The mariadb client has no command that stops it at an error: the import
// runs it with --force, which no line of a script turns off.
constexpr std::string_view kBailReason =
    "the sqlite3 shell's .bail on, after which the shell stops at its first error, where the mariadb client "
    "goes on: the statements after an error run in the target";

// Whether the line s[from, to), a command of the shell, is its quit: the
// shell takes the command's name by any start of it, in lower case, up to
// a blank ("." then "q", "qu", ... "quit", or "ex" to "exit"; tried on
// sqlite3 3.40: ".quit;", ".QUIT" and ".e" are commands it does not know,
// and it reads on), whatever follows.
bool ShellQuit(const std::string& s, std::size_t from, std::size_t to)
{
    std::size_t end = from + 1;
    while (end < to && !std::isspace(static_cast<unsigned char>(s[end])))
        ++end;
    const std::string_view name(s.data() + from + 1, end - from - 1);
    return (!name.empty() && std::string_view("quit").substr(0, name.size()) == name) ||
           (name.size() >= 2 && std::string_view("exit").substr(0, name.size()) == name);
}

// Whether the line s[from, to), a command of the shell, is its ".bail"
// with one argument the shell reads as on or off, as sqlite3 3.40 reads
// it: the name from ".bai" to ".bail" in lower case, the argument bare or in
// one pair of quotes, "on" or "yes" (any case) or a number not 0 for on,
// "off", "no" or 0 for off. 1 on, 0 off, -1 otherwise (another command, or
// one the shell refuses or reads otherwise: more arguments, "true", "on;").
int ShellBail(const std::string& s, std::size_t from, std::size_t to)
{
    std::size_t end = from + 1;
    while (end < to && !std::isspace(static_cast<unsigned char>(s[end])))
        ++end;
    const std::string_view name(s.data() + from + 1, end - from - 1);
    if (name.size() < 3 || std::string_view("bail").substr(0, name.size()) != name)
        return -1;
    std::size_t at = end;
    while (at < to && std::isspace(static_cast<unsigned char>(s[at])))
        ++at;
    std::size_t last = to;
    while (last > at && std::isspace(static_cast<unsigned char>(s[last - 1])))
        --last;
    std::string_view word(s.data() + at, last - at);
    if (word.size() >= 2 && (word.front() == '\'' || word.front() == '"') && word.back() == word.front())
        word = word.substr(1, word.size() - 2);
    if (word.empty() || std::any_of(word.begin(), word.end(), [](char c) {
            return std::isspace(static_cast<unsigned char>(c)) != 0 || c == '\'' || c == '"' || c == '\\';
        }))
        return -1;
    const auto is = [&](std::string_view w) {
        return word.size() == w.size() && strncasecmp(word.data(), w.data(), w.size()) == 0;
    };
    if (is("on") || is("yes"))
        return 1;
    if (is("off") || is("no"))
        return 0;
    // A number: decimal digits, or hexadecimal after "0x"; its low 32 bits.
    const bool hex = word.size() > 2 && word[0] == '0' && word[1] == 'x';
    std::size_t i = hex ? 2 : 0;
    bool nonZero = false;
    for (; i < word.size(); ++i) {
        const char c = word[i];
        if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : (c >= '0' && c <= '9')))
            return -1;
        // Only the low 32 bits count: the last 8 hexadecimal digits (a
        // decimal number of more than nine digits stays a command, flagged).
        if (c != '0' && (!hex || word.size() - i <= 8))
            nonZero = true;
    }
    if (!hex && word.size() > 9)
        return -1;
    return nonZero ? 1 : 0;
}

// What the note of a quit whose line ends at `eol` says: the lines after it
// are counted by their line feeds, and a last line without one.
std::string QuitReason(const std::string& s, std::size_t eol)
{
    std::size_t after = 0;
    if (eol < s.size()) {
        after = static_cast<std::size_t>(std::count(s.begin() + static_cast<std::ptrdiff_t>(eol) + 1, s.end(), '\n'));
        if (s.back() != '\n')
            ++after;
    }
    return "the sqlite3 shell stops reading the script at its .quit (.exit): the " + std::to_string(after) +
           " line(s) after it, which the shell never runs, are left out";
}

// Reads a SQLite script's texts as the shell gathers and runs them.
class ShellReading {
public:
    // Where `everyText`, a text of one statement is asked too (but the
    // INSERTs the shell's own .dump writes), and so is a text's last.
    // Where `bailsIntoPsql` too, a ".bail" the shell reads as on or off is
    // kept in `bails` rather than refused.
    explicit ShellReading(const std::string& s, bool everyText = false, bool bailsIntoPsql = false)
        : m_s(s)
        , m_everyText(everyText)
        , m_bailsIntoPsql(bailsIntoPsql)
    {
        // Only CREATE TRIGGER holds a ";" before its end; without one, a
        // text is complete wherever a ";" outside quotes and comments ends
        // it, which the scan tells without asking libsqlite3.
        m_triggers = strcasestr(s.c_str(), "trigger") != nullptr;
    }

    // The text of each text's dropped statements, ascending, and the line
    // of the statement refused before them.
    struct Region {
        std::size_t from;
        std::size_t to;
        long refusedLine;
    };
    std::vector<Region> regions;
    std::vector<SqliteShellDrop> drops;
    // Each statement refused by its syntax, with the rest of its text.
    struct Refusal {
        std::size_t from;
        std::size_t to;
        long line;
        std::string message;
        std::size_t dropsFrom;  // the first statement the shell drops after it, or npos
        // A command of the shell rather than a statement (its line), or
        // its quit (its line and all after it): `message` says why.
        bool command = false;
        // A ".bail" the shell reads as on (1) or off (0), refused.
        int bail = -1;
        // Refused as it runs, not by its syntax: `message` says why.
        bool asItRuns = false;
    };
    std::vector<Refusal> refusals;
    // Each ".bail" line the shell reads as on or off (`bailsIntoPsql`).
    struct Bail {
        std::size_t from;
        std::size_t to;
        long line;
        bool on;
    };
    std::vector<Bail> bails;
    // The lines of "/" or "go" the shell reads as a ";": those that end a
    // text, and those it skips where no statement has begun.
    std::vector<std::size_t> endingLines;
    std::vector<std::size_t> skippedEndingLines;
    // Each text of several statements the shell runs in turn up to the
    // first that fails (but one it refuses by its syntax, and those after
    // it): each statement's extent and line.
    struct ChunkText {
        std::vector<std::pair<std::size_t, std::size_t>> statements;
        std::vector<long> lines;
    };
    std::vector<ChunkText> texts;

    // Reads the script's texts, and then, where a transaction or a
    // savepoint is still open at its end (or at its quit), takes the text
    // from where it began for one the shell never keeps.
    void Read()
    {
        ReadTexts();
        if (m_everyText && m_inTransaction && m_transactionAt != std::string::npos)
            TransactionNeverEnded();
    }

    void ReadTexts()
    {
        const std::string& s = m_s;
        ShellScan scan;
        bool gathering = false;
        // The text gathered so far stands in a trigger's body (it was not
        // complete at a ";"): it is asked again only at a ";" after END.
        bool knownOpen = false;
        std::size_t textStart = 0;
        for (std::size_t p = 0; p < s.size();) {
            std::size_t eol = s.find('\n', p);
            if (eol == std::string::npos)
                eol = s.size();
            bool ended = false;
            std::size_t sqlEnd = eol;
            if (!gathering) {
                // A blank line, a line of comments, a dot command or a "#"
                // line before any statement is read alone; so is a "/" line.
                scan = ShellScan();
                if (s[p] == '.') {
                    // The shell's own command (.shell, .read, .output,
                    // .open, ...), which it runs on the importing machine
                    // and never sends: a line of its own, flagged by it, so
                    // that the statement after it is read alone. Its quit
                    // ends the script there.
                    const bool quits = ShellQuit(s, p, eol);
                    if (const int read = ShellBail(s, p, eol); read >= 0)
                        m_bailOn = read == 1;
                    const int bail = m_bailsIntoPsql ? ShellBail(s, p, eol) : -1;
                    if (bail >= 0) {
                        bails.push_back({p, eol, LineOf(p), bail == 1});
                    } else if (m_everyText) {
                        const long line = LineOf(p);
                        // A quit takes the rest but for the script's last line feed.
                        const std::size_t rest = !s.empty() && s.back() == '\n' ? s.size() - 1 : s.size();
                        refusals.push_back({p, quits ? std::max(rest, eol) : eol, line,
                                            quits                      ? QuitReason(s, eol)
                                            : ShellBail(s, p, eol) == 1 ? std::string(kBailReason)
                                                                        : std::string(kShellCommandReason),
                                            std::string::npos, true, ShellBail(s, p, eol)});
                    }
                    if (quits)
                        return;
                } else if (EndsLikeASemicolon(s, p, eol)) {
                    skippedEndingLines.push_back(p);
                } else {
                    scan.Line(s, p, eol);
                    if (!scan.White() && s[p] != '#') {
                        gathering = true;
                        knownOpen = false;
                        textStart = p;
                    }
                }
            } else if (scan.close == 0 && (!knownOpen || scan.endBefore) && EndsLikeASemicolon(s, p, eol) &&
                       CompleteWithASemicolon(textStart, p - 1, scan, knownOpen)) {
                ended = true;
                sqlEnd = p;
                endingLines.push_back(p);
            } else {
                scan.Line(s, p, eol);
            }
            if (gathering && !ended) {
                if (scan.close == 0 && scan.semicolon && (!knownOpen || scan.endSemicolon)) {
                    ended = Complete(textStart, eol);
                    knownOpen = !ended;
                } else if (scan.White()) {
                    gathering = false;
                }
            }
            // A text whose one ";" ends it holds one statement: nothing
            // of it is dropped (a dump's every line).
            if (gathering && ended) {
                if (sqlEnd != eol || scan.semicolons > 1 || (m_everyText && !DumpInsert(textStart)))
                    Text(textStart, sqlEnd, eol);
                gathering = false;
            }
            p = eol + 1;
        }
        // The shell runs what it gathered at the script's end (its lines
        // end before the script's last line feed).
        if (gathering && scan.dark) {
            const std::size_t end = s.back() == '\n' ? s.size() - 1 : s.size();
            Text(textStart, end, end);
        }
    }

private:
    // Whether the text s[from, to) (gathered up to the line feed at `to`)
    // is complete with a ";" after it, as a line of "/" or "go" makes it.
    // Where it is not and its last line ends in no comment, it stands in a
    // trigger's body.
    bool CompleteWithASemicolon(std::size_t from, std::size_t to, const ShellScan& scan, bool& knownOpen) const
    {
        const bool complete = sqlite3_complete((m_s.substr(from, to - from) + ";").c_str()) != 0;
        if (!complete && !scan.lineComment)
            knownOpen = true;
        return complete;
    }

    // Whether s[from, to), which ends at a ";" outside quotes and
    // comments, is complete to sqlite3.
    bool Complete(std::size_t from, std::size_t to) const
    {
        return !m_triggers || sqlite3_complete(m_s.substr(from, to - from).c_str()) != 0;
    }

    // One text the shell runs: its statements in s[from, sqlEnd) (a line
    // read as ";" after them), its lines up to `end`.
    void Text(std::size_t from, std::size_t sqlEnd, std::size_t end)
    {
        const std::string& s = m_s;
        std::vector<std::pair<std::size_t, std::size_t>> statements;
        std::size_t start = std::string::npos;
        bool endBefore = false;  // the last token is the word END
        bool knownOpen = false;  // the statement so far stands in a trigger's body
        for (std::size_t i = from; i < sqlEnd;) {
            const char c = s[i];
            const std::size_t quoted = SqliteQuotedOrCommentEnd(s, i);
            if (quoted != std::string::npos) {
                if (start == std::string::npos && c != '-' && c != '/')
                    start = i;
                if (c != '-' && c != '/')
                    endBefore = false;
                i = quoted;
                continue;
            }
            if (std::isspace(static_cast<unsigned char>(c)) != 0) {
                ++i;
                continue;
            }
            // A ";" alone is no statement.
            if (c == ';' && start == std::string::npos) {
                ++i;
                continue;
            }
            if (start == std::string::npos) {
                start = i;
                knownOpen = false;
            }
            if (SqliteWordByte(c)) {
                std::size_t j = i;
                while (j < sqlEnd && SqliteWordByte(s[j]))
                    ++j;
                endBefore = IsEndWord(s, i, j);
                i = j;
                continue;
            }
            if (c == ';' && (!knownOpen || endBefore)) {
                if (Complete(start, i + 1)) {
                    statements.emplace_back(start, i + 1);
                    start = std::string::npos;
                } else {
                    knownOpen = true;
                }
            }
            endBefore = false;
            ++i;
        }
        if (start != std::string::npos)
            statements.emplace_back(start, sqlEnd);
        const std::size_t asked = m_everyText ? statements.size() : (statements.empty() ? 0 : statements.size() - 1);
        std::size_t refusedAt = statements.size();
        m_asItRuns = false;
        for (std::size_t k = 0; k < asked && refusedAt == statements.size(); ++k)
            if (RefusedBySyntax(statements[k].first, statements[k].second) ||
                (m_asItRuns = RefusedByItsTransaction(statements[k].first, statements[k].second)))
                refusedAt = k;
        // The statements before the first it refuses by its syntax run one
        // after the other up to the first it refuses at its run (a table
        // it does not hold, a constraint), which only running them tells:
        // where they are several, they are one text the converted script
        // writes as such (ServerTexts.h).
        if (m_everyText && refusedAt >= 2) {
            ChunkText text;
            for (std::size_t k = 0; k < refusedAt; ++k) {
                text.statements.push_back(statements[k]);
                text.lines.push_back(LineOf(statements[k].first));
            }
            texts.push_back(std::move(text));
        }
        if (refusedAt == statements.size())
            return;
        const std::size_t k = refusedAt;
        const long refusedLine = LineOf(statements[k].first);
        if (m_everyText)
            refusals.push_back({statements[k].first, end, refusedLine, m_message,
                                k + 1 < statements.size() ? statements[k + 1].first : std::string::npos, false, -1,
                                m_asItRuns});
        for (std::size_t after = k + 1; after < statements.size(); ++after)
            drops.push_back({LineOf(statements[after].first), refusedLine});
        if (k + 1 < statements.size())
            regions.push_back({statements[k + 1].first, end, refusedLine});
    }

    // sqlite3 rolls back the transaction a script leaves open when it
    // closes its database at the script's end (or its quit): nothing from
    // the BEGIN (or the SAVEPOINT that opened it) on is kept, its tables
    // and rows alike (a .dump cut before its COMMIT). The text from there
    // to the script's end is one refusal flagged by the line it begins
    // on, each of its lines a comment, in place of the refusals, texts and
    // marks read inside it: the target keeps nothing of it either.
    void TransactionNeverEnded()
    {
        const std::string& s = m_s;
        const std::size_t from = m_transactionAt;
        const std::size_t to = !s.empty() && s.back() == '\n' ? s.size() - 1 : s.size();
        if (to <= from)
            return;
        const long line = 1 + static_cast<long>(std::count(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(from), '\n'));
        const long last = line + static_cast<long>(std::count(s.begin() + static_cast<std::ptrdiff_t>(from),
                                                               s.begin() + static_cast<std::ptrdiff_t>(to), '\n'));
        std::erase_if(refusals, [&](const Refusal& r) { return r.from >= from; });
        std::erase_if(bails, [&](const Bail& b) { return b.from >= from; });
        for (ChunkText& text : texts) {
            while (!text.statements.empty() && text.statements.back().first >= from) {
                text.statements.pop_back();
                text.lines.pop_back();
            }
        }
        std::erase_if(texts, [](const ChunkText& text) { return text.statements.size() < 2; });
        refusals.push_back({from, to, line,
                            "the sqlite3 shell rolls back at the script's end the transaction this begins, which the "
                            "script never ends (no COMMIT, END, ROLLBACK or RELEASE): nothing of lines " +
                                std::to_string(line) + " to " + std::to_string(last) + " is kept",
                            std::string::npos, false, -1, true});
    }

    // The first words of s[from, to), upper case, comments passed over; a
    // quoted name ("s", [s], `s`) without its quotes, as a savepoint's name
    // is one in any case and quoting.
    std::vector<std::string> FirstWords(std::size_t from, std::size_t to, std::size_t count) const
    {
        const std::string& s = m_s;
        std::vector<std::string> words;
        for (std::size_t i = from; i < to && words.size() < count;) {
            const std::size_t quoted = SqliteQuotedOrCommentEnd(s, i);
            if (quoted != std::string::npos) {
                const std::size_t end = std::min(quoted, to);
                if (s[i] != '-' && s[i] != '/')
                    words.push_back(Vqe::AsciiUpper(s.substr(i + 1, end - i >= 2 ? end - i - 2 : 0)));
                i = quoted;
            } else if (SqliteWordByte(s[i])) {
                std::size_t j = i;
                while (j < to && SqliteWordByte(s[j]))
                    ++j;
                words.push_back(Vqe::AsciiUpper(s.substr(i, j - i)));
                i = j;
            } else if (std::isspace(static_cast<unsigned char>(s[i])) != 0) {
                ++i;
            } else {
                words.emplace_back(1, s[i]);
                ++i;
            }
        }
        return words;
    }

    // After ".bail on" the shell stops at a statement it refuses as it
    // runs, which the conversion drops with a note where the target has no
    // such statement (the shell's BEGIN, COMMIT, ...): whether s[from, to)
    // is one the transaction the shell is in refuses (tried on sqlite3
    // 3.40: "cannot commit - no transaction is active", "cannot start a
    // transaction within a transaction", "no such savepoint: s"), or a
    // PRAGMA of a schema that is neither main nor temp ("unknown database
    // nosuch"), taken as the shell reads the script up to it: each BEGIN,
    // COMMIT, END, ROLLBACK, SAVEPOINT and RELEASE before it, each run. Such
    // a statement is refused by its line with the shell's words, so that
    // the converted script stops there too (ErrorStopsWrittenThrough).
    // Outside ".bail on" the shell goes on after it as the converted
    // script goes on past the note: the transaction is followed all the
    // same.
    bool RefusedByItsTransaction(std::size_t from, std::size_t to)
    {
        // ROLLBACK TRANSACTION TO SAVEPOINT name: five words.
        const std::vector<std::string> w = FirstWords(from, to, 5);
        if (w.empty())
            return false;
        const auto is = [&](std::size_t k, const char* word) { return k < w.size() && w[k] == word; };
        const auto saved = [&](std::size_t k) {
            return k < w.size() ? std::find(m_savepoints.begin(), m_savepoints.end(), w[k]) : m_savepoints.end();
        };
        std::string refusal;
        if (is(0, "BEGIN")) {
            if (m_inTransaction) {
                refusal = "cannot start a transaction within a transaction";
            } else {
                m_begun = true;
                m_transactionAt = from;
            }
            m_inTransaction = true;
        } else if (is(0, "COMMIT") || is(0, "END") || (is(0, "ROLLBACK") && !is(1, "TO") && !is(2, "TO"))) {
            if (!m_inTransaction)
                refusal = is(0, "ROLLBACK") ? "cannot rollback - no transaction is active"
                                            : "cannot commit - no transaction is active";
            m_inTransaction = false;
            m_begun = false;
            m_savepoints.clear();
        } else if (is(0, "ROLLBACK")) {
            const std::size_t name = is(1, "TO") ? (is(2, "SAVEPOINT") ? 3 : 2) : (is(3, "SAVEPOINT") ? 4 : 3);
            const auto at = saved(name);
            if (at == m_savepoints.end())
                refusal = "no such savepoint";
            else
                m_savepoints.erase(at + 1, m_savepoints.end());
        } else if (is(0, "SAVEPOINT") && w.size() > 1) {
            m_savepoints.push_back(w[1]);
            if (!m_inTransaction) {
                m_begun = false;
                m_transactionAt = from;
            }
            m_inTransaction = true;
        } else if (is(0, "RELEASE")) {
            const auto at = saved(is(1, "SAVEPOINT") ? 2 : 1);
            if (at == m_savepoints.end()) {
                refusal = "no such savepoint";
            } else {
                m_savepoints.erase(at, m_savepoints.end());
                if (m_savepoints.empty() && !m_begun)
                    m_inTransaction = false;
            }
        } else if (is(0, "PRAGMA") && w.size() > 2 && w[2] == "." && !is(1, "MAIN") && !is(1, "TEMP")) {
            refusal = "unknown database " + w[1];
        }
        if (refusal.empty() || !m_bailOn)
            return false;
        m_message = "the sqlite3 shell refuses it as it runs here (" + refusal + ") and stops under its .bail on";
        return true;
    }

    // Whether the text at `from`, of one statement, is an INSERT of the
    // shape the shell's .dump writes: "INSERT INTO " a name, bare or in
    // double quotes, and " VALUES(".
    bool DumpInsert(std::size_t from) const
    {
        const std::string& s = m_s;
        constexpr std::string_view head = "INSERT INTO ";
        if (s.compare(from, head.size(), head) != 0)
            return false;
        std::size_t i = from + head.size();
        if (i < s.size() && s[i] == '"') {
            for (++i; i < s.size(); ++i) {
                if (s[i] != '"')
                    continue;
                if (i + 1 < s.size() && s[i + 1] == '"')
                    ++i;
                else
                    break;
            }
            if (i >= s.size())
                return false;
            ++i;
        } else {
            const std::size_t name = i;
            while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) != 0 || s[i] == '_'))
                ++i;
            if (i == name)
                return false;
        }
        constexpr std::string_view values = " VALUES(";
        return s.compare(i, values.size(), values) == 0;
    }

    // Whether libsqlite3 refuses the statement s[from, to) by its syntax,
    // which no database's schema changes. A statement longer than a
    // megabyte (a long INSERT's rows) is not read: libsqlite3 holds its
    // whole parse at several times its size.
    bool RefusedBySyntax(std::size_t from, std::size_t to)
    {
        constexpr std::size_t kLongestRead = std::size_t(1) << 20;
        if (to - from > kLongestRead)
            return false;
        if (!m_db) {
            sqlite3* db = nullptr;
            const int opened = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            m_db.reset(db);
            if (opened != SQLITE_OK)
                return false;
            sqlite3_set_authorizer(db, RefusePragmas, nullptr);
        }
        const std::string text = m_s.substr(from, to - from);
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(m_db.get(), text.c_str(), -1, &statement, nullptr);
        sqlite3_finalize(statement);
        std::string message = rc == SQLITE_OK ? std::string() : sqlite3_errmsg(m_db.get());
        if (rc != SQLITE_OK)
            rc = PreparedBesideItsTables(text, message);
        if (rc == SQLITE_OK)
            return false;
        m_message = ShownMessage(message);
        return (StartsWith(message, "near \"") && message.size() >= 15 &&
                message.substr(message.size() - 15) == "\": syntax error") ||
               StartsWith(message, "unrecognized token: ") || StartsWith(message, "syntax error after column name ") ||
               message == "incomplete input";
    }

    // libsqlite3 looks up a CREATE TRIGGER's table as it reads the
    // trigger's head, before its body: on the empty database the trigger
    // fails at its table ("no such table: main.t"), where the shell, whose
    // database holds it, refuses the body by its syntax. The statement is
    // prepared again beside an empty table of each name it fails at (a
    // few), which are taken away after: its prepare's answer, and
    // `message` (the first prepare's) the last prepare's.
    int PreparedBesideItsTables(const std::string& text, std::string& message)
    {
        std::vector<std::string> made;
        int rc = SQLITE_ERROR;
        for (int tries = 0; tries < 4; ++tries) {
            constexpr std::string_view kNoTable = "no such table: ";
            if (!StartsWith(message, kNoTable))
                break;
            const std::string failedAt = message.substr(kNoTable.size());
            std::string_view name = failedAt;
            std::string schema = "main";
            if (StartsWith(name, "main.") || StartsWith(name, "temp.")) {
                schema = std::string(name.substr(0, 4));
                name.remove_prefix(5);
            }
            std::string quoted = "\"";
            for (const char c : name)
                quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
            quoted += '"';
            const std::string table = schema + "." + quoted;
            if (name.empty() ||
                sqlite3_exec(m_db.get(), ("CREATE TABLE " + table + " (x)").c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                break;
            made.push_back(table);
            sqlite3_stmt* statement = nullptr;
            rc = sqlite3_prepare_v2(m_db.get(), text.c_str(), -1, &statement, nullptr);
            sqlite3_finalize(statement);
            if (rc == SQLITE_OK)
                break;
            message = sqlite3_errmsg(m_db.get());
        }
        for (const std::string& table : made)
            sqlite3_exec(m_db.get(), ("DROP TABLE " + table).c_str(), nullptr, nullptr, nullptr);
        return made.empty() ? SQLITE_ERROR : rc;
    }

    // The line of s[at], counted from the last one asked (asked in order).
    long LineOf(std::size_t at)
    {
        m_line += std::count(m_s.begin() + static_cast<std::ptrdiff_t>(m_lineAt),
                             m_s.begin() + static_cast<std::ptrdiff_t>(at), '\n');
        m_lineAt = at;
        return m_line;
    }

    // sqlite3's message as a line of a note: its control bytes (a token
    // that spans lines) as blanks, and no longer than a few hundred bytes,
    // cut between two characters.
    static std::string ShownMessage(std::string_view message)
    {
        constexpr std::size_t kLongest = 300;
        std::string shown;
        std::size_t n = message.size();
        if (n > kLongest) {
            n = kLongest;
            while (n > 0 && (static_cast<unsigned char>(message[n]) & 0xC0) == 0x80)
                --n;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char c = static_cast<unsigned char>(message[i]);
            shown += c < 0x20 || c == 0x7f ? ' ' : static_cast<char>(c);
        }
        if (n < message.size())
            shown += "...";
        return shown;
    }

    const std::string& m_s;
    bool m_everyText = false;
    bool m_bailsIntoPsql = false;
    // The shell's .bail as read so far, and the transaction it is in.
    bool m_bailOn = false;
    bool m_inTransaction = false;
    bool m_begun = false;  // the transaction is a BEGIN's (not a SAVEPOINT's)
    std::size_t m_transactionAt = std::string::npos;  // where the open one began
    bool m_asItRuns = false;  // the refusal at hand is RefusedByItsTransaction's
    std::vector<std::string> m_savepoints;
    std::string m_message;
    bool m_triggers = false;
    std::unique_ptr<sqlite3, DatabaseClose> m_db;
    long m_line = 1;
    std::size_t m_lineAt = 0;
};

} // namespace

SqliteShellDrops StatementsTheSqliteShellDrops(const std::string& s)
{
    SqliteShellDrops read;
    ShellReading reading(s);
    reading.Read();
    read.drops = std::move(reading.drops);
    if (reading.regions.empty())
        return read;
    std::string& out = read.script;
    out.reserve(s.size() + reading.regions.size() * 128);
    std::size_t copied = 0;
    for (const auto& [from, to, refusedLine] : reading.regions) {
        out.append(s, copied, from - copied);
        // Each line of the dropped statements behind a comment's mark: a
        // lone carriage return, which sqlite3 reads as a blank, would end
        // the comment in PostgreSQL.
        if (std::isspace(static_cast<unsigned char>(out.back())) == 0)
            out += ' ';
        out += "-- Dropped, as sqlite3 runs nothing more of the lines it read with the statement of line " +
               std::to_string(refusedLine) + ", which it refuses: ";
        for (std::size_t i = from; i < to; ++i) {
            const char c = s[i];
            out += c == '\r' && (i + 1 >= s.size() || s[i + 1] != '\n') ? ' ' : c;
            if (c == '\n')
                out += "-- ";
        }
        copied = to;
    }
    out.append(s, copied, std::string::npos);
    return read;
}

SqliteShellReading StatementsTheSqliteShellReads(const std::string& text, bool intoPostgreSql)
{
    SqliteShellReading read;
    ShellReading reading(text, true, intoPostgreSql);
    reading.Read();
    read.drops = std::move(reading.drops);
    if (reading.refusals.empty() && reading.texts.empty() && reading.endingLines.empty() &&
        reading.skippedEndingLines.empty() && reading.bails.empty())
        return read;
    // A line of "/" or "go" that ends a text is its ";" to the grammar too,
    // so that the statement before it is read as the one the shell runs;
    // one where no statement has begun is blanks.
    std::string lines;
    if (!reading.endingLines.empty() || !reading.skippedEndingLines.empty()) {
        lines = text;
        for (const bool ends : {true, false})
            for (std::size_t at : ends ? reading.endingLines : reading.skippedEndingLines) {
                while (lines[at] != '\n' && std::isspace(static_cast<unsigned char>(lines[at])) != 0)
                    ++at;
                const std::size_t width = lines[at] == '/' ? 1 : 2;
                lines.replace(at, width, width, ' ');
                if (ends)
                    lines[at] = ';';
            }
    }
    const std::string& s = lines.empty() ? text : lines;
    // What the script gets in place of s[from, to): a mark of a text of
    // several statements (from == to), or a refusal's note (`refusal`).
    struct Edit {
        std::size_t from;
        std::size_t to;
        std::string mark;
        const ShellReading::Refusal* refusal = nullptr;
    };
    std::vector<Edit> edits;
    const std::string mark = "/*" + ServerTextMark();
    for (const ShellReading::ChunkText& chunk : reading.texts) {
        auto statements = chunk.statements;
        // The last one without its ";": at the script's end, where the
        // shell runs it, it is given one, so that the target's client
        // sends it as the statement it is; before a line of "/" or "go" it
        // ends at the ";" that line is written as.
        std::size_t last = statements.back().second;
        bool endGiven = false;
        if (s[last - 1] != ';') {
            while (last > statements.back().first + 1 && std::isspace(static_cast<unsigned char>(s[last - 1])) != 0)
                --last;
            const std::size_t next = s.find_first_not_of(" \t\r\n", last);
            if (next == std::string::npos)
                endGiven = true;
            else if (s[next] == ';')
                statements.back().second = last = next + 1;
            else
                statements.pop_back();
        }
        if (statements.size() < 2)
            continue;
        if (!endGiven)
            last = statements.back().second;
        edits.push_back({statements.front().first, statements.front().first, mark + "<*/"});
        // Each join after the ";" that ends a statement; a lone ";" after
        // it, which the shell reads as nothing, is a blank (the grammar
        // would flag it, and the text would be cut there).
        for (std::size_t k = 0; k + 1 < statements.size(); ++k) {
            const std::size_t at = statements[k].second;
            edits.push_back({at, at, mark + ":" + std::to_string(chunk.lines[k + 1]) + "*/"});
            for (std::size_t j = at; j < statements[k + 1].first; ++j) {
                if (s[j] == ';')
                    edits.push_back({j, j + 1, " "});
                else if (std::isspace(static_cast<unsigned char>(s[j])) == 0)
                    break;
            }
        }
        edits.push_back({last, last, (endGiven ? ";" : "") + mark + ">*/"});
    }
    // A ".bail" into PostgreSQL: a mark that the converted text reads back
    // as psql's ON_ERROR_STOP (JoinServerTexts), and a note.
    for (const ShellReading::Bail& bail : reading.bails)
        edits.push_back({bail.from, bail.to,
                         mark + (bail.on ? "!on*/" : "!off*/") + "-- The sqlite3 shell's .bail " +
                             (bail.on ? "on" : "off") + " (line " + std::to_string(bail.line) + "): " +
                             (bail.on ? "the shell stops at its first error from here, and so does psql"
                                      : "the shell goes on past an error from here, and so does psql")});
    for (const ShellReading::Refusal& refusal : reading.refusals) {
        (refusal.command ? read.commands : read.refused).push_back({refusal.line, refusal.message});
        edits.push_back({refusal.from, refusal.to, std::string(), &refusal});
    }
    if (edits.empty() && lines.empty())
        return read;
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.from < b.from; });
    std::string& out = read.script;
    out.reserve(s.size() + edits.size() * 160);
    std::size_t copied = 0;
    for (const Edit& edit : edits) {
        out.append(s, copied, edit.from - copied);
        copied = edit.to;
        if (edit.refusal == nullptr) {
            out += edit.mark;
            continue;
        }
        const ShellReading::Refusal& refusal = *edit.refusal;
        if (!out.empty() && std::isspace(static_cast<unsigned char>(out.back())) == 0)
            out += ' ';
        // The refused statement and the rest of its text, each line behind
        // a comment's mark, and the statements the shell drops after it
        // behind the note StatementsTheSqliteShellDrops writes: a lone
        // carriage return, which sqlite3 reads as a blank, would end the
        // comment in PostgreSQL.
        // A refused ".bail" keeps its mark (ErrorStopsWrittenThrough): the
        // statements after the first flagged while it is on are flagged.
        if (refusal.bail >= 0)
            out += ErrorStopMark(refusal.bail == 1);
        out += "-- Unconverted statement (line " + std::to_string(refusal.line) + "), needs manual work: " +
               (refusal.command || refusal.asItRuns ? refusal.message
                                                    : "sqlite3 refuses it by its syntax (" + refusal.message + ")") +
               ": ";
        for (std::size_t i = refusal.from; i < refusal.to; ++i) {
            const char c = s[i];
            if (i == refusal.dropsFrom) {
                if (std::isspace(static_cast<unsigned char>(out.back())) == 0)
                    out += ' ';
                out += "-- Dropped, as sqlite3 runs nothing more of the lines it read with the statement of line " +
                       std::to_string(refusal.line) + ", which it refuses: ";
            }
            out += c == '\r' && (i + 1 >= s.size() || s[i + 1] != '\n') ? ' ' : c;
            if (c == '\n')
                out += "-- ";
        }
    }
    out.append(s, copied, std::string::npos);
    return read;
}

std::string PackedSqliteRefusals(const std::vector<SqliteRefusal>& refused)
{
    std::string packed;
    for (const SqliteRefusal& refusal : refused) {
        packed += std::to_string(refusal.line) + "\t";
        for (const char c : refusal.message)
            packed += c == '\n' || c == '\t' ? ' ' : c;
        packed += '\n';
    }
    return packed;
}

std::vector<SqliteRefusal> SqliteRefusalsOf(const std::string& packed)
{
    std::vector<SqliteRefusal> refused;
    for (std::size_t at = 0; at < packed.size();) {
        const std::size_t eol = packed.find('\n', at);
        const std::size_t tab = packed.find('\t', at);
        if (eol == std::string::npos || tab == std::string::npos || tab > eol)
            return {};
        char* end = nullptr;
        const long line = std::strtol(packed.c_str() + at, &end, 10);
        if (end != packed.c_str() + tab || tab == at || line <= 0)
            return {};
        refused.push_back({line, packed.substr(tab + 1, eol - tab - 1)});
        at = eol + 1;
    }
    return refused;
}

std::string PackedSqliteShellDrops(const std::vector<SqliteShellDrop>& drops)
{
    std::string packed;
    for (const SqliteShellDrop& drop : drops)
        packed += (packed.empty() ? "" : ",") + std::to_string(drop.line) + ":" + std::to_string(drop.refusedLine);
    return packed;
}

std::vector<SqliteShellDrop> SqliteShellDropsOf(const std::string& packed)
{
    std::vector<SqliteShellDrop> drops;
    const char* at = packed.c_str();
    while (*at != '\0') {
        char* end = nullptr;
        const long line = std::strtol(at, &end, 10);
        if (end == at || *end != ':')
            return {};
        at = end + 1;
        const long refused = std::strtol(at, &end, 10);
        if (end == at || (*end != ',' && *end != '\0') || line <= 0 || refused <= 0)
            return {};
        drops.push_back({line, refused});
        if (*end == ',' && end[1] == '\0')
            return {};
        at = *end == ',' ? end + 1 : end;
    }
    return drops;
}

} // namespace reading
