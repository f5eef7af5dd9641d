// What a script's own client sends of it, counted as the conversion's log
// counts a script's statements: each statement psql, the mysql client or
// sqlite3 would send the server (or run itself in the server's place: psql's
// \copy, the mysql client's use), with text beyond blanks and comments. The
// harness of whole conversions holds the log's count of the script's
// statements (converted, flagged and dropped with a note) to be no smaller:
// a statement the client sends that the run neither converts, flags nor
// drops with a note was lost on the way.
//
// Read by the client-faithful readers (texthelpers/ScriptStatements.h) and,
// for SQLite, by sqlite3's own test of a complete statement. Where the log
// counts a group as one, so does this: a psql \if ... \endif, which the
// conversion flags whole, is one statement when psql may send any of it
// (one the script decides is read as psql takes it).
#pragma once

#include "texthelpers/ScriptStatements.h"

#include <sqlite3.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzzsends {

// Whether [start, end) of `t` holds a byte that is no blank and lies in
// none of `skipped` (extents sorted by their start).
inline bool HoldsText(std::string_view t, std::size_t start, std::size_t end,
                      const std::vector<std::pair<std::size_t, std::size_t>>& skipped)
{
    std::size_t k = 0;
    for (std::size_t i = start; i < end && i < t.size(); ++i) {
        while (k < skipped.size() && skipped[k].second <= i)
            ++k;
        if (k < skipped.size() && skipped[k].first <= i) {
            i = skipped[k].second - 1;
            continue;
        }
        if (!VQDB::IsScriptBlank(t[i]))
            return true;
    }
    return false;
}

// Whether the literal or quoted name opening at `start` and reaching the
// text's end is closed by its last byte (a quote doubled or escaped before
// it aside, which is near enough for a count).
inline bool ClosedAtTheEnd(std::string_view t, std::size_t start)
{
    std::size_t open = start;
    while (open < t.size() && t[open] != '\'' && t[open] != '"' && t[open] != '`' && t[open] != '$')
        ++open;
    return open < t.size() && t.size() - start >= 2 && t.back() == t[open];
}

// psql 15 run on the script with -f: the statements it sends (by ";", \g
// and its kin, the text's end or \q) that run, and each \copy; a
// conditional counts once, when it holds any of them, but for one the
// script decides (PsqlDecidedConditionals), whose statements count as psql
// runs them.
inline std::size_t PsqlSends(std::string_view t);

// Where the \if of each conditional stands that the conversion may read
// as psql takes it, ascending: read where psql surely runs it (not inside
// a branch it skips, nor one a variable may choose), closed by its \endif
// or by the text's end where no \q stops psql before it, and every
// condition psql reads up to the branch it takes a boolean the script
// spells (a value that is no boolean is false). A statement psql
// holds across one of its commands counts once, as psql sends it: the
// conversion reads it so, or flags it with the conditional, which then
// counts fewer than psql sends.
inline std::vector<std::size_t> PsqlDecidedConditionals(std::string_view t)
{
    struct Open {
        std::vector<std::size_t> commands;
        bool decided = true;
        bool taken = false;
        bool afterElse = false;
    };
    std::vector<Open> open;
    std::vector<std::vector<std::size_t>> closed;
    bool stopped = false;
    VQDB::ForEachPsqlUnit(t, [&](const VQDB::PsqlUnit& unit) {
        stopped = stopped || unit.kind == VQDB::PsqlUnitKind::Stopped;
        if (unit.kind != VQDB::PsqlUnitKind::MetaCommand)
            return true;
        const std::string_view name = unit.name;
        if (name == "if")
            open.push_back({{}, unit.runs && unit.decided});
        else if ((name != "elif" && name != "else" && name != "endif") || open.empty())
            return true;
        Open& conditional = open.back();
        conditional.commands.push_back(unit.start);
        if (name == "endif") {
            if (conditional.decided)
                closed.push_back(conditional.commands);
            open.pop_back();
            return true;
        }
        if (!conditional.taken && !conditional.afterElse) {
            const std::size_t arguments = std::min(unit.start + 1 + name.size(), unit.end);
            const int value = name == "else" ? 1 : VQDB::PsqlConditionValue(t.substr(arguments, unit.end - arguments));
            conditional.decided = conditional.decided && value != -2;
            conditional.taken = value == 1;
        }
        conditional.afterElse = conditional.afterElse || name == "else";
        return true;
    });
    // psql reads one no \endif closes (its \endif a COPY's row, or none)
    // to the text's end, where no \q stopped it, as if closed there.
    if (!stopped)
        for (const Open& conditional : open)
            if (conditional.decided && !conditional.commands.empty())
                closed.push_back(conditional.commands);
    std::vector<std::size_t> ifs;
    for (const std::vector<std::size_t>& commands : closed)
        ifs.push_back(commands.front());
    std::sort(ifs.begin(), ifs.end());
    return ifs;
}

// Where the statement stands that psql may join to a statement it holds
// across a conditional the script does not decide (not one of
// PsqlDecidedConditionals), ascending: where a statement psql's reader
// takes across one of its commands but its \endif (the reader takes every
// such branch to run) ends inside it, psql, which may skip the branch, can
// hold that statement's text past the \endif and end it with the first
// statement after it (`INSERT INTO t VALUES`, `\if :x`, `('c');`,
// `\endif`, `('d');` sends `INSERT ... ('d')` with x unset, the INSERT
// of 'c' and a refused `('d')` with x true). The conversion flags that
// statement with the conditional, and the count takes it in the
// conditional's one. Where a statement crosses the \endif, psql ends it
// there either way, and the next is its own.
inline std::vector<std::size_t> PsqlJoinedAfterConditionals(std::string_view t)
{
    const std::vector<std::size_t> decided = PsqlDecidedConditionals(t);
    struct Conditional {
        std::vector<std::size_t> commands;
        std::size_t after = 0; // where psql reads on after its \endif
        bool closed = false;
    };
    std::vector<Conditional> conditionals;
    std::vector<std::size_t> open;
    std::vector<std::pair<std::size_t, std::size_t>> statements;
    VQDB::ForEachPsqlUnit(t, [&](const VQDB::PsqlUnit& unit) {
        if (unit.kind == VQDB::PsqlUnitKind::Statement) {
            statements.emplace_back(unit.start, unit.end);
            return true;
        }
        if (unit.kind != VQDB::PsqlUnitKind::MetaCommand)
            return true;
        const std::string_view name = unit.name;
        if (name == "if") {
            open.push_back(conditionals.size());
            conditionals.push_back({{unit.start}});
        } else if ((name == "elif" || name == "else" || name == "endif") && !open.empty()) {
            Conditional& conditional = conditionals[open.back()];
            conditional.commands.push_back(unit.start);
            if (name == "endif") {
                conditional.after = unit.next;
                conditional.closed = true;
                open.pop_back();
            }
        }
        return true;
    });
    const auto crossed = [&](std::size_t command) {
        return std::any_of(statements.begin(), statements.end(), [&](const std::pair<std::size_t, std::size_t>& s) {
            return s.first < command && command < s.second;
        });
    };
    std::vector<std::size_t> joined;
    for (const Conditional& conditional : conditionals) {
        if (!conditional.closed || std::binary_search(decided.begin(), decided.end(), conditional.commands.front()) ||
            crossed(conditional.commands.back()) ||
            !std::any_of(conditional.commands.begin(), conditional.commands.end() - 1, crossed))
            continue;
        const auto next = std::find_if(statements.begin(), statements.end(),
                                       [&](const std::pair<std::size_t, std::size_t>& s) {
                                           return s.first >= conditional.after;
                                       });
        if (next != statements.end())
            joined.push_back(next->first);
    }
    std::sort(joined.begin(), joined.end());
    return joined;
}

// Whether psql takes the words of a \copy (its arguments, `args`) apart
// and runs it: a table or a query in brackets, its columns, then FROM or
// TO and a file's word. One whose words hold no FROM or TO there, or no
// word after it, psql refuses by its syntax ("\copy: parse error") and
// sends nothing (tried on psql 15: `\copy t FRAM stdin`).
inline bool PsqlCopyParses(std::string_view args)
{
    std::size_t i = 0;
    // One word: a quoted part whole, a bracket to its match.
    const auto word = [&]() {
        while (i < args.size() && VQDB::IsScriptBlank(args[i]))
            ++i;
        const std::size_t start = i;
        for (int depth = 0; i < args.size() && (depth > 0 || !VQDB::IsScriptBlank(args[i]));) {
            const char c = args[i];
            if (c == '\'' || c == '"') {
                const std::size_t close = args.find(c, i + 1);
                i = close == std::string_view::npos ? args.size() : close + 1;
                continue;
            }
            depth += c == '(' ? 1 : (c == ')' && depth > 0 ? -1 : 0);
            ++i;
        }
        return args.substr(start, i - start);
    };
    const auto is = [](std::string_view w, std::string_view name) {
        return w.size() == name.size() && strncasecmp(w.data(), name.data(), name.size()) == 0;
    };
    if (word().empty())
        return false;
    for (std::string_view w = word(); !w.empty(); w = word())
        if (is(w, "from") || is(w, "to"))
            return !word().empty();
    return false;
}

// psql -f's reads of its lines from `at` on, appended to `out`: each line
// read with fgets into a buffer of 1024 bytes, each piece kept up to its
// first NUL byte, so that the rest of that piece is lost (the line's break
// too, where the piece took it: the next line joins). `starts` gets each
// line's start after a kept line break, in `out` and in `t`.
inline void PsqlReadLines(std::string_view t, std::size_t at, std::string& out,
                          std::vector<std::pair<std::size_t, std::size_t>>& starts)
{
    while (at < t.size()) {
        std::size_t len = std::min<std::size_t>(1023, t.size() - at);
        if (const std::size_t lf = t.substr(at, len).find('\n'); lf != std::string_view::npos)
            len = lf + 1;
        const std::string_view read = t.substr(at, len);
        at += len;
        const std::string_view kept = read.substr(0, read.find('\0'));
        out.append(kept);
        if (kept.size() == read.size() && read.back() == '\n')
            starts.emplace_back(out.size(), at);
    }
}

// psql's reads of COPY rows from stdin at `at` (text rows): fgets into
// what is left of a buffer of 8192 bytes, sent once it holds 8187, each
// read kept up to its first NUL byte; a line ends where the buffer's last
// byte is a line break, and only a read of "\\.\n" (or with "\r") at a
// line's start ends the rows. What psql sends, up to the first line "\\."
// in it (where the server ends the rows, which psql may read on after) is
// appended to `out`; returns where psql reads the script on.
inline std::size_t PsqlReadCopyRows(std::string_view t, std::size_t at, std::string& out)
{
    std::size_t held = 0;
    char last = 0; // the buffer's last byte
    bool atLineStart = true;
    bool sent = true; // the server still reads what psql sends
    std::size_t line = out.size();
    while (at < t.size()) {
        std::size_t len = std::min<std::size_t>(8191 - held, t.size() - at);
        if (const std::size_t lf = t.substr(at, len).find('\n'); lf != std::string_view::npos)
            len = lf + 1;
        const std::string_view read = t.substr(at, len);
        const std::string_view kept = read.substr(0, read.find('\0'));
        at += len;
        held += kept.size();
        last = kept.empty() ? last : kept.back();
        const bool lineEnds = held > 0 && last == '\n';
        const bool closes = lineEnds && atLineStart && (kept == "\\.\n" || kept == "\\.\r\n");
        atLineStart = lineEnds;
        if (sent) {
            out.append(kept);
            if (!kept.empty() && lineEnds) {
                const std::string_view whole = std::string_view(out).substr(line);
                sent = closes || !(whole == "\\.\n" || whole == "\\.\r\n");
                line = out.size();
            }
        }
        if (held >= 8187 || closes) {
            held = 0;
            last = 0;
        }
        if (closes)
            break;
    }
    return at;
}

// The script as psql -f reads it: its lines (PsqlReadLines), and the rows
// of each COPY from stdin as psql reads rows (PsqlReadCopyRows), the lines
// after them read again from where the rows end. Binary rows, which psql
// reads to the end, are left as the lines read them.
inline std::string PsqlFileText(std::string_view t)
{
    std::string out;
    std::size_t at = 0;
    std::size_t done = 0; // the COPY rows of `out` already read as rows
    for (;;) {
        std::string read = out;
        std::vector<std::pair<std::size_t, std::size_t>> starts;
        PsqlReadLines(t, at, read, starts);
        std::size_t rows = 0;
        bool binary = false;
        bool again = false;
        VQDB::ForEachPsqlUnit(read, [&](const VQDB::PsqlUnit& unit) {
            if (unit.kind != VQDB::PsqlUnitKind::CopyRows) {
                binary = unit.copiesFromStdin ? unit.binaryRows : binary;
                return true;
            }
            if (rows++ < done)
                return true;
            // Rows read from where the rows before them ended (a second COPY
            // of their head's line), or from a line's start.
            starts.emplace(starts.begin(), out.size(), at);
            const auto start = std::find_if(starts.begin(), starts.end(),
                                            [&](const auto& s) { return s.first == unit.start; });
            if (binary || unit.start < out.size() || start == starts.end())
                return false;
            const std::size_t from = start->second;
            out = read.substr(0, unit.start);
            at = PsqlReadCopyRows(t, from, out);
            again = true;
            return false;
        });
        if (!again)
            return read;
        done = rows;
    }
}

inline std::size_t PsqlSends(std::string_view t)
{
    if (t.find('\0') != std::string_view::npos) {
        const std::string read = PsqlFileText(t);
        return PsqlSends(std::string_view(read));
    }
    std::size_t sends = 0;
    std::size_t depth = 0;
    bool branchSends = false;
    const std::vector<std::size_t> decided = PsqlDecidedConditionals(t);
    const std::vector<std::size_t> joined = PsqlJoinedAfterConditionals(t);
    // Whether the last conditional psql may read either way, closed where
    // no other is open, was counted: a statement joined to it counts with it.
    bool lastCounted = false;
    std::vector<bool> opened; // each open conditional: whether the script decides it
    // The comments and the meta-commands read since the last statement:
    // the text a statement holds beside them is what psql sends.
    std::vector<std::pair<std::size_t, std::size_t>> skipped;
    bool unclosed = false;
    const auto count = [&]() {
        if (depth == 0)
            ++sends;
        else
            branchSends = true;
    };
    VQDB::ForEachPsqlUnit(
        t,
        [&](const VQDB::PsqlUnit& unit) {
            switch (unit.kind) {
            case VQDB::PsqlUnitKind::Quoted:
                if (t.compare(unit.start, 2, "--") == 0 || t.compare(unit.start, 2, "/*") == 0)
                    skipped.emplace_back(unit.start, unit.end);
                else if (unit.end == t.size() && !ClosedAtTheEnd(t, unit.start))
                    unclosed = true;
                break;
            case VQDB::PsqlUnitKind::MetaCommand:
                skipped.emplace_back(unit.start, std::max(unit.end, unit.start + 1));
                if (unit.name == "if") {
                    opened.push_back(std::binary_search(decided.begin(), decided.end(), unit.start));
                    depth += opened.back() ? 0 : 1;
                } else if (unit.name == "endif" && !opened.empty() && opened.back()) {
                    opened.pop_back();
                } else if (unit.name == "endif" && depth > 0) {
                    opened.pop_back();
                    if (--depth == 0 && branchSends)
                        ++sends;
                    if (depth == 0) {
                        lastCounted = branchSends;
                        branchSends = false;
                    }
                } else if (unit.name.size() == 4 && strncasecmp(unit.name.data(), "copy", 4) == 0 &&
                           (unit.runs || !unit.decided) &&
                           PsqlCopyParses(t.substr(std::min(unit.start + 5, unit.end),
                                                   unit.end - std::min(unit.start + 5, unit.end)))) {
                    count();
                }
                break;
            case VQDB::PsqlUnitKind::Statement:
                std::sort(skipped.begin(), skipped.end());
                // One whose literal or name the text never closes psql
                // sends at the text's end, and the server refuses it.
                if (unit.how != VQDB::PsqlStatementEnd::Cleared && (unit.runs || !unit.decided) && !unclosed &&
                    HoldsText(t, unit.start, unit.end, skipped) &&
                    !(depth == 0 && lastCounted && std::binary_search(joined.begin(), joined.end(), unit.start)))
                    count();
                skipped.clear();
                unclosed = false;
                break;
            case VQDB::PsqlUnitKind::CopyRows:
            case VQDB::PsqlUnitKind::Stopped:
                break;
            }
            return true;
        },
        true);
    // A conditional the script never closes: psql ran what it took of it.
    if (depth > 0 && branchSends)
        ++sends;
    return sends;
}

// Whether every server of a MySQL-family source runs the text of the
// versioned comment `opening` opens ("/*!" with its digits, or MariaDB's
// own "/*M!", which no MySQL server runs), as the conversion reads one
// where no header names the server (reading/scripts/VersionComments.cpp):
// MySQL 8.1 and later and MariaDB read six digits of a version, MySQL 8.0
// and earlier five (a sixth is the comment's text there); fewer than five
// digits are no version, text that every server runs (and refuses); from
// 5.7 on a five-digit version is one MariaDB skips. A comment that some
// server of the family skips is no statement for the count.
inline bool EveryServerRunsTheText(std::string_view opening)
{
    if (opening.size() >= 4 && (opening[2] == 'M' || opening[2] == 'm'))
        return false;
    long five = 0;
    long six = 0;
    std::size_t digits = 0;
    for (std::size_t i = 3; i < opening.size() && digits < 6 && std::isdigit(static_cast<unsigned char>(opening[i]));
         ++i, ++digits) {
        if (digits < 5)
            five = five * 10 + (opening[i] - '0');
        six = six * 10 + (opening[i] - '0');
    }
    if (digits < 5)
        return true;
    constexpr long kFirstSkippedByMariaDb = 50700;
    return five < kFirstSkippedByMariaDb && (digits == 5 || six < kFirstSkippedByMariaDb);
}

// Whether `word` stands in [start, end) of `t` as a word of its own (no
// word byte either side), and where its last such place is.
inline std::size_t LastWord(std::string_view t, std::size_t start, std::size_t end, std::string_view word)
{
    std::size_t last = std::string_view::npos;
    for (std::size_t i = start; i + word.size() <= end; ++i)
        if (strncasecmp(t.data() + i, word.data(), word.size()) == 0 && (i == 0 || !VQDB::IsScriptWordByte(t[i - 1])) &&
            (i + word.size() == t.size() || !VQDB::IsScriptWordByte(t[i + word.size()])))
            last = i;
    return last;
}

// Whether the conversion reads `t` as another text than the bytes its
// client reads: a UTF-16 or UTF-32 byte order mark at its start, by which
// the reading of a file decodes it (a UTF-8 one it only skips). The
// client sends those bytes as they stand (and stops at a line that holds a
// NUL byte), so that neither its count of statements nor their words are
// the run's.
inline bool ReadInAnotherEncoding(std::string_view t)
{
    return t.rfind("\xff\xfe", 0) == 0 || t.rfind("\xfe\xff", 0) == 0 ||
           t.rfind(std::string_view("\0\0\xfe\xff", 4), 0) == 0;
}

// The quoting the mariadb client reads a statement's strings and names in:
// the mode the server reported after the statement before it, which a SET
// of sql_mode changes (tried on the mariadb client 10.11 with its server:
// after `SET sql_mode='ANSI_QUOTES'` the client takes "a\" for a name its
// second quote closes and sends the statement at the `;` after it, after
// NO_BACKSLASH_ESCAPES 'b\' for a whole string; without them each is a
// quote open into the lines after it).
struct MySqlQuoting {
    bool noBackslashEscapes = false;
    bool ansiQuotes = false;
};

// The session's sql_mode through a script, as far as the quoting goes, read
// from the SET statements the client sends: `SET [SESSION | LOCAL | GLOBAL]
// sql_mode = ...`, `@@[session. | local. | global.]sql_mode = ...`, in a
// versioned comment every server of the family runs too, to a string or a
// word of mode names (ANSI, POSTGRESQL, ORACLE, MSSQL, DB2 and MAXDB hold
// ANSI_QUOTES), DEFAULT (the global mode), the mode itself, or a user
// variable the script set to one of those. The server takes every value
// of a SET before it sets any (`SET @o = @@sql_mode, sql_mode = 'ANSI'`
// saves the mode before), and refuses the whole SET where a name is no
// mode (nothing changes). A statement that names sql_mode outside its
// strings and comments otherwise (a
// value the server computes, a number, SET STATEMENT ... FOR, a text of
// several statements under another delimiter, a routine that may set it
// and be called) leaves the mode not known from there on: `Unknown()`.
class MySqlModes {
public:
    // After the client sent `statement` (its text as the reader gives it);
    // `several`: a text the client sends whole under another delimiter.
    void After(std::string_view statement, bool several)
    {
        if (m_unknown || !NamesTheMode(statement))
            return;
        std::vector<Token> tokens;
        if (!Tokens(statement, tokens)) {
            m_unknown = true;
            return;
        }
        const bool named = std::any_of(tokens.begin(), tokens.end(), [](const Token& token) {
            return token.kind == 'w' && Is(token.text, "sql_mode");
        });
        if (named && (several || !ReadSet(tokens)))
            m_unknown = true;
    }
    MySqlQuoting Reported() const { return m_session; }
    bool Unknown() const { return m_unknown; }

private:
    struct Token {
        char kind = 0;  // 'w' a word, '\'' or '"' or '`' a quoted text, else the byte itself ('@', '=', ...)
        std::string text;  // a word's or a quoted text's own text
    };

    static bool Is(std::string_view a, std::string_view b)
    {
        return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
    }

    static bool NamesTheMode(std::string_view statement)
    {
        for (std::size_t i = 0; i + 8 <= statement.size(); ++i)
            if (strncasecmp(statement.data() + i, "sql_mode", 8) == 0)
                return true;
        return false;
    }

    // The tokens of a statement, comments and blanks skipped, the opening
    // and close of a versioned comment every server runs skipped too;
    // false where a versioned comment some server skips holds it (whether
    // a server runs its text is not known).
    bool Tokens(std::string_view s, std::vector<Token>& out) const
    {
        for (std::size_t i = 0; i < s.size();) {
            const char c = s[i];
            const char next = i + 1 < s.size() ? s[i + 1] : '\0';
            if (VQDB::IsScriptBlank(c)) {
                ++i;
            } else if (c == '/' && next == '*' && i + 2 < s.size() &&
                       (s[i + 2] == '!' ||
                        ((s[i + 2] == 'M' || s[i + 2] == 'm') && i + 3 < s.size() && s[i + 3] == '!'))) {
                std::size_t j = i + 2;
                while (j < s.size() && (j == i + 2 || s[j] == '!' || std::isdigit(static_cast<unsigned char>(s[j]))))
                    ++j;
                if (!EveryServerRunsTheText(s.substr(i, j - i)))
                    return false;
                i = j;
            } else if (c == '*' && next == '/') {
                i += 2;
            } else if (c == '/' && next == '*') {
                const std::size_t close = s.find("*/", i + 2);
                i = close == std::string_view::npos ? s.size() : close + 2;
            } else if (c == '#' || (c == '-' && next == '-' && (i + 2 >= s.size() || VQDB::IsScriptBlank(s[i + 2])))) {
                const std::size_t line = s.find('\n', i);
                i = line == std::string_view::npos ? s.size() : line;
            } else if (c == '\'' || c == '"' || c == '`') {
                const bool escapes = c != '`' && !m_session.noBackslashEscapes && !(c == '"' && m_session.ansiQuotes);
                Token token{c, {}};
                std::size_t j = i + 1;
                for (; j < s.size(); ++j) {
                    if (escapes && s[j] == '\\' && j + 1 < s.size()) {
                        token.text += s[++j];
                    } else if (s[j] == c && j + 1 < s.size() && s[j + 1] == c) {
                        token.text += s[++j];
                    } else if (s[j] == c) {
                        break;
                    } else {
                        token.text += s[j];
                    }
                }
                out.push_back(std::move(token));
                i = j + 1;
            } else if (VQDB::IsScriptWordByte(c)) {
                std::size_t j = i;
                while (j < s.size() && VQDB::IsScriptWordByte(s[j]))
                    ++j;
                out.push_back({'w', std::string(s.substr(i, j - i))});
                i = j;
            } else if (c == ':' && next == '=') {
                out.push_back({'=', {}});
                i += 2;
            } else {
                out.push_back({c, {}});
                ++i;
            }
        }
        return true;
    }

    // The quoting a list of mode names sets, or false where one is no mode
    // (the server refuses the SET).
    static bool ModeOfNames(std::string_view names, MySqlQuoting& mode)
    {
        static constexpr std::string_view kModes[] = {
            "REAL_AS_FLOAT", "PIPES_AS_CONCAT", "IGNORE_SPACE", "IGNORE_BAD_TABLE_OPTIONS", "ONLY_FULL_GROUP_BY",
            "NO_UNSIGNED_SUBTRACTION", "NO_DIR_IN_CREATE", "NO_KEY_OPTIONS", "NO_TABLE_OPTIONS", "NO_FIELD_OPTIONS",
            "MYSQL323", "MYSQL40", "NO_AUTO_VALUE_ON_ZERO", "STRICT_TRANS_TABLES", "STRICT_ALL_TABLES",
            "NO_ZERO_IN_DATE", "NO_ZERO_DATE", "ALLOW_INVALID_DATES", "ERROR_FOR_DIVISION_BY_ZERO", "TRADITIONAL",
            "NO_AUTO_CREATE_USER", "HIGH_NOT_PRECEDENCE", "NO_ENGINE_SUBSTITUTION", "PAD_CHAR_TO_FULL_LENGTH",
            "EMPTY_STRING_IS_NULL", "SIMULTANEOUS_ASSIGNMENT", "TIME_ROUND_FRACTIONAL"};
        static constexpr std::string_view kAnsiQuoting[] = {"ANSI_QUOTES", "ANSI", "POSTGRESQL", "ORACLE",
                                                            "MSSQL", "DB2", "MAXDB"};
        mode = {};
        for (std::size_t start = 0; start <= names.size();) {
            std::size_t comma = names.find(',', start);
            if (comma == std::string_view::npos)
                comma = names.size();
            const std::string_view name = names.substr(start, comma - start);
            const auto among = [&](const auto& list) {
                return std::any_of(std::begin(list), std::end(list), [&](std::string_view m) { return Is(m, name); });
            };
            if (Is(name, "NO_BACKSLASH_ESCAPES"))
                mode.noBackslashEscapes = true;
            else if (among(kAnsiQuoting))
                mode.ansiQuotes = true;
            else if (!name.empty() && !among(kModes))
                return false;
            start = comma + 1;
        }
        return true;
    }

    // Reads a SET statement into the modes; false where it cannot tell
    // what the statement sets.
    bool ReadSet(const std::vector<Token>& t)
    {
        if (t.empty() || t[0].kind != 'w' || !Is(t[0].text, "SET"))
            return false;
        if (t.size() > 1 && t[1].kind == 'w' && Is(t[1].text, "STATEMENT"))
            return false;
        MySqlQuoting session = m_session;
        MySqlQuoting global = m_global;
        std::vector<std::pair<std::string, MySqlQuoting>> saved = m_saved;
        // The value in [i, end) read against the modes before the statement:
        // 1 a mode, into `into`; 0 a text naming no mode (the server refuses
        // the SET); -1 a value not read here.
        const auto value = [&](std::size_t i, std::size_t end, MySqlQuoting& into) {
            if (i + 1 == end && (t[i].kind == '\'' || t[i].kind == '"' || t[i].kind == '`' || t[i].kind == 'w')) {
                if (t[i].kind == 'w' && Is(t[i].text, "DEFAULT")) {
                    into = m_global;
                    return 1;
                }
                if (t[i].kind == 'w' && std::isdigit(static_cast<unsigned char>(t[i].text[0])))
                    return -1;
                return ModeOfNames(t[i].text, into) ? 1 : 0;
            }
            if (end - i == 2 && t[i].kind == '@' && t[i + 1].kind == 'w') {
                for (const auto& [name, mode] : m_saved)
                    if (Is(name, t[i + 1].text)) {
                        into = mode;
                        return 1;
                    }
                return -1;
            }
            if (t[i].kind == '@' && i + 2 < end && t[i + 1].kind == '@') {
                std::size_t k = i + 2;
                bool ofGlobal = false;
                if (k + 2 < end && t[k].kind == 'w' && t[k + 1].kind == '.') {
                    if (Is(t[k].text, "GLOBAL"))
                        ofGlobal = true;
                    else if (!Is(t[k].text, "SESSION") && !Is(t[k].text, "LOCAL"))
                        return -1;
                    k += 2;
                }
                if (k + 1 == end && t[k].kind == 'w' && Is(t[k].text, "sql_mode")) {
                    into = ofGlobal ? m_global : m_session;
                    return 1;
                }
            }
            return -1;
        };
        for (std::size_t i = 1; i < t.size();) {
            std::size_t end = i;
            for (int depth = 0; end < t.size() && (depth > 0 || t[end].kind != ','); ++end)
                depth += t[end].kind == '(' ? 1 : (t[end].kind == ')' ? -1 : 0);
            const auto word = [&](std::size_t k, std::string_view w) {
                return k < end && t[k].kind == 'w' && Is(t[k].text, w);
            };
            const auto assigned = [&](std::size_t k) { return k < end && t[k].kind == '='; };
            std::size_t k = i;
            // The variable's scope and name.
            bool ofGlobal = false;
            bool user = false;
            if (k < end && t[k].kind == '@' && k + 1 < end && t[k + 1].kind == '@') {
                k += 2;
                if (k + 1 < end && t[k + 1].kind == '.' && t[k].kind == 'w') {
                    ofGlobal = Is(t[k].text, "GLOBAL");
                    if (!ofGlobal && !word(k, "SESSION") && !word(k, "LOCAL"))
                        return false;
                    k += 2;
                }
            } else if (k < end && t[k].kind == '@') {
                user = true;
                ++k;
            } else if (word(k, "GLOBAL") || word(k, "SESSION") || word(k, "LOCAL")) {
                ofGlobal = word(k, "GLOBAL");
                ++k;
            }
            if (!user && (word(k, "NAMES") || (word(k, "CHARACTER") && word(k + 1, "SET")))) {
                // The client's character set: no mode.
            } else if (user && k + 1 < end && t[k].kind == 'w' && assigned(k + 1)) {
                std::string name = t[k].text;
                MySqlQuoting mode;
                const int read = value(k + 2, end, mode);
                saved.erase(std::remove_if(saved.begin(), saved.end(),
                                           [&](const auto& held) { return Is(held.first, name); }),
                            saved.end());
                if (read == 1)
                    saved.emplace_back(std::move(name), mode);
            } else if (!user && word(k, "sql_mode") && assigned(k + 1)) {
                MySqlQuoting mode;
                const int read = value(k + 2, end, mode);
                if (read < 0)
                    return false;
                if (read == 0)
                    return true;  // refused whole: nothing changes
                (ofGlobal ? global : session) = mode;
            } else {
                // Another system variable beside sql_mode: the server may
                // refuse it, and the SET with it.
                return false;
            }
            i = end + 1;
        }
        m_session = session;
        m_global = global;
        m_saved = std::move(saved);
        return true;
    }

    MySqlQuoting m_session;
    MySqlQuoting m_global;
    std::vector<std::pair<std::string, MySqlQuoting>> m_saved;
    bool m_unknown = false;
};

// Reads `t` with `reader` as the mariadb client does, each statement's
// strings in the mode the statements before it left (MySqlModes), calling
// `each` with every unit (false from it ends the reading); false where a
// statement left the mode not known, from which on the reading is the
// default mode's.
template <typename Each>
inline bool ForEachMySqlClientUnit(std::string_view t, VQDB::MySqlClientReader& reader, Each each)
{
    MySqlModes modes;
    VQDB::MySqlClientUnit unit;
    while (reader.Next(unit)) {
        if (unit.kind == VQDB::MySqlUnitKind::Statement) {
            modes.After(t.substr(unit.start, unit.end - unit.start), unit.delimiter != ";");
            reader.SetQuoting(modes.Reported().noBackslashEscapes, modes.Reported().ansiQuotes);
        }
        if (!each(unit))
            break;
    }
    return !modes.Unknown();
}

// Whether a statement the mysql client sends of `t` leaves the session's
// sql_mode not known (MySqlModes): its reading of the statements after it
// is a guess, which the counts are not held to.
inline bool MySqlModeUnknown(std::string_view t)
{
    VQDB::MySqlClientReader reader(t);
    return !ForEachMySqlClientUnit(t, reader, [](const VQDB::MySqlClientUnit&) { return true; });
}

// The mysql client run on the script: the statements it sends (by its
// delimiter, \g, \G, the text's end or a quit) and each use of a database
// (USE, \u, but for one inside a statement, which is flagged with it),
// which the log counts as the script's statements. The text of a
// versioned comment counts where every source server runs it (a version
// before 5.7, which MariaDB reads as a comment from there on); plain
// comments, which the client drops, do not. A stored program's body that
// the client cuts at a ";" in it (no DELIMITER before it), sending its
// parts to a server that refuses them, is one statement from the one that
// opens its BEGIN to the one that holds its END, as the conversion reads
// and flags it.
// The text the mysql client reads of `t`: it stops the script at a line
// that holds a NUL byte, with --force too, and reads none of that line.
inline std::string_view MySqlClientReadText(std::string_view t)
{
    const std::size_t nul = t.find('\0');
    if (nul == std::string_view::npos)
        return t;
    const std::size_t lf = t.rfind('\n', nul);
    return t.substr(0, lf == std::string_view::npos ? 0 : lf + 1);
}

inline std::size_t MySqlClientSends(std::string_view t)
{
    // Nor does it send the statement begun before a NUL byte's line
    // (counted here as sent, which the run flags).
    if (const std::string_view read = MySqlClientReadText(t); read.size() != t.size())
        return MySqlClientSends(read);
    std::size_t sends = 0;
    bool inBody = false;
    // The uses of a database read since the last statement.
    std::vector<std::size_t> uses;
    std::vector<VQDB::MySqlQuoted> quoted;
    VQDB::MySqlClientReader reader(t);
    reader.KeepQuoted(&quoted);
    std::size_t kept = 0;
    ForEachMySqlClientUnit(t, reader, [&](const VQDB::MySqlClientUnit& unit) {
        if (unit.kind == VQDB::MySqlUnitKind::Command && unit.command == 'u') {
            if (!inBody)
                uses.push_back(unit.start);
            return true;
        }
        if (unit.kind != VQDB::MySqlUnitKind::Statement)
            return true;
        // A use written inside the statement is flagged with it.
        for (const std::size_t use : uses)
            if (use < unit.start || use >= unit.end)
                ++sends;
        uses.clear();
        std::vector<std::pair<std::size_t, std::size_t>> skipped;
        std::size_t skippedFrom = std::string_view::npos;
        for (std::size_t q = kept; q < quoted.size(); ++q) {
            const VQDB::MySqlQuoted& e = quoted[q];
            if (e.open == '#' || e.open == '-' || e.open == '/' || e.open == '*') {
                skipped.emplace_back(e.start, e.end);
            } else if (e.open == '!') {
                skipped.emplace_back(e.start, e.end);
                // Up to its close, the text of a comment not every source
                // server runs.
                if (!EveryServerRunsTheText(t.substr(e.start, e.end - e.start)))
                    skippedFrom = e.start;
            }
            if (e.open == '*' && skippedFrom != std::string_view::npos) {
                skipped.emplace_back(skippedFrom, e.end);
                skippedFrom = std::string_view::npos;
            }
        }
        if (skippedFrom != std::string_view::npos)
            skipped.emplace_back(skippedFrom, t.size());
        // The extents up to the statement's end are read; a versioned
        // comment still open goes on into the next one.
        while (kept < quoted.size() && quoted[kept].end <= unit.next && skippedFrom == std::string_view::npos)
            ++kept;
        std::sort(skipped.begin(), skipped.end());
        if (!HoldsText(t, unit.start, unit.end, skipped))
            return true;
        // One whose string or name the text never closes the client sends
        // at the text's end, and the server refuses it.
        if (unit.next == t.size() && !quoted.empty() && quoted.back().end == t.size() &&
            (quoted.back().open == '\'' || quoted.back().open == '"' || quoted.back().open == '`') &&
            quoted.back().start >= unit.start && !ClosedAtTheEnd(t, quoted.back().start))
            return true;
        const std::size_t end = LastWord(t, unit.start, unit.end, "END");
        if (inBody) {
            inBody = end == std::string_view::npos;
            return true;
        }
        ++sends;
        // A BEGIN after the statement's first word (a transaction's BEGIN
        // stands alone) with no END after it.
        std::size_t first = unit.start;
        while (first < unit.end && !VQDB::IsScriptWordByte(t[first]))
            ++first;
        while (first < unit.end && VQDB::IsScriptWordByte(t[first]))
            ++first;
        const std::size_t begin = LastWord(t, first, unit.end, "BEGIN");
        inBody = unit.delimiter == ";" && begin != std::string_view::npos && (end == std::string_view::npos || end < begin);
        return true;
    });
    return sends + uses.size();
}

// Where the quoted text, name or comment of SQLite opening at `i` ends (one
// past it, or the text's end), or npos where none opens there.
inline std::size_t SqliteQuotedEnd(std::string_view t, std::size_t i)
{
    const char c = t[i];
    const char next = i + 1 < t.size() ? t[i + 1] : '\0';
    if (c == '\'' || c == '"' || c == '`') {
        for (std::size_t j = i + 1; j < t.size(); ++j)
            if (t[j] == c) {
                if (j + 1 < t.size() && t[j + 1] == c) {
                    ++j;
                    continue;
                }
                return j + 1;
            }
        return t.size();
    }
    if (c == '[') {
        const std::size_t close = t.find(']', i);
        return close == std::string_view::npos ? t.size() : close + 1;
    }
    if (c == '-' && next == '-') {
        const std::size_t line = t.find('\n', i);
        return line == std::string_view::npos ? t.size() : line;
    }
    if (c == '/' && next == '*') {
        const std::size_t close = t.find("*/", i + 2);
        return close == std::string_view::npos ? t.size() : close + 2;
    }
    return std::string_view::npos;
}

// Whether a text holds nothing but blanks and comments, as the sqlite3
// shell tests a line (an unclosed "/*" is text).
inline bool SqliteAllBlank(std::string_view z)
{
    for (std::size_t i = 0; i < z.size(); ++i) {
        if (std::isspace(static_cast<unsigned char>(z[i])))
            continue;
        if (z[i] == '/' && i + 1 < z.size() && z[i + 1] == '*') {
            const std::size_t close = z.find("*/", i + 2);
            if (close == std::string_view::npos)
                return false;
            i = close + 1;
            continue;
        }
        if (z[i] == '-' && i + 1 < z.size() && z[i + 1] == '-') {
            const std::size_t line = z.find('\n', i);
            if (line == std::string_view::npos)
                return true;
            i = line;
            continue;
        }
        return false;
    }
    return true;
}

inline bool SqliteComplete(std::string_view z)
{
    return sqlite3_complete(std::string(z).c_str()) != 0;
}

// The statements of a text sqlite3 runs at once, as its parser reads them
// one after another: each up to a ";" where what it read is a complete
// statement (a trigger's body holds several), the last one also without
// its ";" (after a "--" comment at the text's end too), and before a "/*"
// nothing closes, a comment to the text's end.
inline std::size_t SqliteStatementsIn(std::string_view t)
{
    std::size_t statements = 0;
    std::size_t start = 0;
    std::size_t openComment = std::string_view::npos;
    for (std::size_t i = 0; i < t.size();) {
        if (const std::size_t end = SqliteQuotedEnd(t, i); end != std::string_view::npos) {
            if (end == t.size() && t.compare(i, 2, "/*") == 0 && t.find("*/", i + 2) == std::string_view::npos)
                openComment = i;
            i = end;
            continue;
        }
        if (t[i] == ';' && SqliteComplete(t.substr(start, i + 1 - start))) {
            if (!SqliteAllBlank(t.substr(start, i - start)))
                ++statements;
            start = i + 1;
        }
        ++i;
    }
    const std::string_view tail =
        t.substr(start, openComment == std::string_view::npos ? std::string_view::npos : openComment - start);
    if (!SqliteAllBlank(tail) && SqliteComplete(std::string(tail) + "\n;"))
        ++statements;
    return statements;
}

// The script as the sqlite3 shell's line reader leaves it: each line read
// with fgets into a buffer of 100 bytes, grown to twice and 100 more while
// fewer than 100 are left, its length taken by strlen after each read, so
// that what a read took after a NUL byte is lost (the line's break too,
// where that read took it: the next line joins).
inline std::string SqliteShellText(std::string_view t)
{
    std::string out;
    for (std::size_t at = 0; at < t.size();) {
        std::string line;
        std::size_t size = 100;
        while (at < t.size()) {
            if (line.size() + 100 > size)
                size = size * 2 + 100;
            std::size_t len = std::min(size - line.size() - 1, t.size() - at);
            if (const std::size_t lf = t.substr(at, len).find('\n'); lf != std::string_view::npos)
                len = lf + 1;
            const std::string_view read = t.substr(at, len);
            at += len;
            line.append(read.substr(0, read.find('\0')));
            if (!line.empty() && line.back() == '\n')
                break;
        }
        out += line;
    }
    return out;
}

// The sqlite3 shell's reading of the script (sqlite3 db < script): it reads
// a line at a time, a line that begins a statement being a command of its
// own where it starts with "." and nothing where it starts with "#" or holds
// blanks and comments only, and runs what it holds once that ends a
// complete statement at a line's ";", the rest at the text's end. `skipped`
// is given each line read where no statement has begun and never sent,
// [at, lineEnd), `sent` each text the shell runs, [from, to).
template <class Skipped, class Sent>
void ForEachSqliteShellText(std::string_view t, Skipped skipped, Sent sent)
{
    std::size_t pending = std::string_view::npos;
    for (std::size_t at = 0; at < t.size();) {
        std::size_t lineEnd = t.find('\n', at);
        lineEnd = lineEnd == std::string_view::npos ? t.size() : lineEnd + 1;
        const std::string_view line = t.substr(at, lineEnd - at);
        if (pending == std::string_view::npos) {
            if (SqliteAllBlank(line) || line[0] == '.' || line[0] == '#') {
                skipped(at, lineEnd);
                at = lineEnd;
                continue;
            }
            pending = at;
        }
        if (line.find(';') != std::string_view::npos && SqliteComplete(t.substr(pending, lineEnd - pending))) {
            sent(pending, lineEnd);
            pending = std::string_view::npos;
        }
        at = lineEnd;
    }
    if (pending != std::string_view::npos)
        sent(pending, t.size());
}

// The statements the sqlite3 shell sends, as ForEachSqliteShellText reads
// the script.
inline std::size_t Sqlite3Sends(std::string_view t)
{
    if (t.find('\0') != std::string_view::npos)
        return Sqlite3Sends(SqliteShellText(t));
    std::size_t sends = 0;
    ForEachSqliteShellText(
        t, [](std::size_t, std::size_t) {},
        [&](std::size_t from, std::size_t to) { sends += SqliteStatementsIn(t.substr(from, to - from)); });
    return sends;
}

// The script with each line the sqlite3 shell reads where no statement has
// begun and never sends (a "." command of its own, a "#" line) made blanks,
// its line feed kept, as Sqlite3Sends reads them: a statement reader then
// reads the statement after such a line as the shell sends it.
inline std::string SqliteWithoutShellLines(std::string_view t)
{
    std::string out(t);
    ForEachSqliteShellText(
        t,
        [&](std::size_t at, std::size_t lineEnd) {
            if (t[at] == '.' || t[at] == '#')
                for (std::size_t i = at; i < lineEnd; ++i)
                    if (out[i] != '\n')
                        out[i] = ' ';
        },
        [](std::size_t, std::size_t) {});
    return out;
}

inline std::size_t ClientSends(std::string_view t, VQDB::ScriptDialect dialect)
{
    switch (dialect) {
    case VQDB::ScriptDialect::PostgreSql: return PsqlSends(t);
    case VQDB::ScriptDialect::MySql: return MySqlClientSends(t);
    case VQDB::ScriptDialect::Sqlite: return Sqlite3Sends(t);
    }
    return 0;
}

// The uses of a database the mysql client reads in a script (USE x, \u x,
// as commands of its own, outside statements), each where it stands and
// with the database's name as it stands without its quotes: a USE the
// conversion keeps into the MySQL family is the client's command, which a
// written script may hold where the source's client uses that database
// too.
struct MySqlUse {
    std::size_t start = 0;
    std::size_t next = 0;  // where the client reads on
    std::string name;
};

inline std::vector<MySqlUse> MySqlUses(std::string_view t)
{
    std::vector<MySqlUse> uses;
    VQDB::MySqlClientReader reader(t);
    ForEachMySqlClientUnit(t, reader, [&](const VQDB::MySqlClientUnit& unit) {
        if (unit.kind != VQDB::MySqlUnitKind::Command || unit.command != 'u')
            return true;
        std::string_view name = t.substr(unit.argumentStart, unit.argumentEnd - unit.argumentStart);
        while (!name.empty() && (VQDB::IsScriptBlank(name.back()) || name.back() == ';'))
            name.remove_suffix(1);
        while (!name.empty() && VQDB::IsScriptBlank(name.front()))
            name.remove_prefix(1);
        if (name.size() >= 2 && (name.front() == '`' || name.front() == '"' || name.front() == '\'') &&
            name.back() == name.front())
            name = name.substr(1, name.size() - 2);
        uses.push_back({unit.start, unit.next, std::string(name)});
        return true;
    });
    return uses;
}

} // namespace fuzzsends
