#include "ddl/writers/postgresql/TransactionBlocks.h"

#include "strings/AsciiCase.h"
#include "texthelpers/StringsSetting.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

namespace DDL {

namespace {

struct Statement {
    std::size_t start = 0;
    std::size_t end = 0;
    long line = 0;
    // Only blanks stand between the line's start and the statement's.
    bool beginsLine = false;
    std::size_t lineStart = 0;
    // The branch of psql's \if ... \endif the statement stands in: each
    // branch has a number of its own, 0 is outside every \if.
    int arm = 0;
};

// A line of psql's that changes what the statements after it run in:
// another file's statements (\i, \ir, \include, \include_relative) or,
// psql connecting anew (\c, \connect), another session.
struct SessionLine {
    bool connect = false;
    // Where the line stands, as a statement would.
    Statement at;
    // The index of the statement after it.
    std::size_t next = 0;
};

struct Reading {
    std::vector<Statement> statements;
    std::vector<SessionLine> sessionLines;
    // psql may read the script from some point on otherwise than this
    // reading: the statements are those before that point.
    bool stopped = false;
    // A text left open up to the script's end: this statement takes the
    // rest of the script.
    bool open = false;
    Statement openStatement;
    // The arm the script ends in.
    int endArm = 0;
};

bool IsWordByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || u >= 0x80;
}

std::string Upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The statement's words, upper-cased, the quotes of names and strings
// passed over: SET "standard_conforming_strings" TO 'off' is SET,
// STANDARD_CONFORMING_STRINGS, TO, OFF.
std::string Word(const std::string& t, const Statement& s, int index)
{
    std::size_t k = s.start;
    for (int w = 0;; ++w) {
        while (k < s.end && !IsWordByte(t[k]))
            ++k;
        std::string word;
        while (k < s.end && IsWordByte(t[k]))
            word += static_cast<char>(std::toupper(static_cast<unsigned char>(t[k++])));
        if (w == index || word.empty())
            return word;
    }
}

// The values of standard_conforming_strings psql may read a plain string
// in at a point of the script: one when it is known, both when it depends
// on what the run did.
enum : unsigned { kOn = 1, kOff = 2, kEither = 3 };

// How the statements of a script change the value psql reads strings in.
// psql reads the server's value, which the server reports after every
// statement that changes it: a change holds from the next statement on.
// Outside a transaction block and outside every branch of \if a SET is
// certain; inside a block it may not run (the block aborted before it) and
// is undone when the block rolls back; inside a branch it runs only when
// the branch does. The value starts as the server's default, on.
class StringsSetting {
public:
    unsigned Now() const { return m_may; }

    void After(const std::string& t, const Statement& s, int depth)
    {
        // The transaction's own statements as the server reads them
        // (COMMIT WORK AND CHAIN, ROLLBACK WORK TO a savepoint, which stays
        // in the block), by the core's reading of the session.
        using Kind = pgstrings::Statement::Kind;
        const pgstrings::Statement st = pgstrings::ReadStatement(std::string_view(t).substr(s.start, s.end - s.start));
        if (st.kind == Kind::kBegin) {
            if (!m_inBlock) {
                m_inBlock = true;
                m_atBegin = m_may;
                m_setInBlock = 0;
                m_blockArm = s.arm;
            }
            return;
        }
        if (st.kind == Kind::kCommit || st.kind == Kind::kRollback) {
            const bool rollback = st.kind == Kind::kRollback;
            // Where the block ends in the branch it began in, its local
            // values end with it; a rollback undoes its session values too.
            if (m_inBlock && s.arm == m_blockArm)
                m_may = rollback ? m_atBegin : (m_atBegin | m_setInBlock);
            m_inBlock = false;
            // AND CHAIN opens the next block at once.
            if (st.chain) {
                m_inBlock = true;
                m_atBegin = m_may;
                m_setInBlock = 0;
                m_blockArm = s.arm;
            }
            return;
        }
        // Only a statement that is itself a SET, RESET or DISCARD ALL
        // changes the session's value: ALTER ROLE ... SET, a function's SET
        // clause or SHOW name the setting and leave it.
        if (st.kind != Kind::kSet && st.kind != Kind::kSetLocal && st.kind != Kind::kMayChange)
            return;
        // Anything else that may change it (set_config, a value this
        // reading does not know) may give it either value.
        const unsigned value =
            st.value == pgstrings::Value::kOn ? kOn : st.value == pgstrings::Value::kOff ? kOff : kEither;
        const bool local = st.kind == Kind::kSetLocal;
        if (local) {
            // Outside a block the server changes nothing; where it is not
            // known whether the script is in one, it may.
            if (m_inBlock || depth > 0)
                m_may |= value;
            return;
        }
        if (!m_inBlock && depth == 0) {
            m_may = value;
            return;
        }
        m_may |= value;
        if (m_inBlock)
            m_setInBlock |= value;
    }

private:
    unsigned m_may = kOn;
    bool m_inBlock = false;
    unsigned m_atBegin = kOn;
    unsigned m_setInBlock = 0;
    int m_blockArm = 0;
};

// The top-level statements of a psql script, read as psql reads them:
// strings, quoted names, dollar-quoted bodies and comments are passed over,
// psql's meta-command lines between statements and the data of a COPY ...
// FROM stdin too; the branches of \if are followed.
class Reader {
public:
    // Reads `text` in place: what followed a COPY ... FROM stdin on its
    // line is moved after the rows in it.
    explicit Reader(std::string& text) : t(text), n(t.size()) {}

    // The script as read, with what followed a COPY ... FROM stdin on its
    // line moved after the rows.
    const std::string& Text() const { return t; }

    Reading Read()
    {
        Reading r;
        bool copyFromInput = false;
        while (i < n) {
            if (copyFromInput) {
                copyFromInput = false;
                // Inside a branch that does not run, psql reads the rows
                // as statements: what they hold is not known.
                if (!arms.empty())
                    return Stopped(r);
                // The rows up to the line "\." are data; without it, up to
                // the script's end.
                while (i < n) {
                    const std::size_t end = LineEnd(i);
                    const std::string_view row(t.data() + i, end - i);
                    To(end + 1);
                    if (row == "\\." || row == "\\.\r")
                        break;
                }
                continue;
            }
            const char c = t[i];
            if (std::isspace(static_cast<unsigned char>(c))) {
                To(i + 1);
                continue;
            }
            if (t.compare(i, 2, "--") == 0) {
                To(LineEnd(i));
                continue;
            }
            if (t.compare(i, 2, "/*") == 0) {
                const Statement comment = Begin();
                if (!SkipBlockComment()) {
                    // psql sends the comment with the rest of the script.
                    r.open = true;
                    r.openStatement = comment;
                    return r;
                }
                continue;
            }
            if (c == '\\') {
                const std::size_t end = LineEnd(i);
                const std::string meta = Upper(std::string_view(t).substr(i, end - i));
                const std::string name = meta.substr(0, meta.find_first_of(" \t\r"));
                // "\\" ends a meta-command's arguments: what follows on its
                // line is SQL again.
                if (meta.find('\\', 1) != std::string::npos)
                    return Stopped(r);
                if (name == "\\IF") {
                    arms.push_back(++lastArm);
                } else if (name == "\\ELIF" || name == "\\ELSE") {
                    if (!arms.empty())
                        arms.back() = ++lastArm;
                } else if (name == "\\ENDIF") {
                    if (!arms.empty())
                        arms.pop_back();
                } else if (name == "\\I" || name == "\\IR" || name == "\\INCLUDE" || name == "\\INCLUDE_RELATIVE" ||
                           name == "\\C" || name == "\\CONNECT") {
                    const bool connect = name == "\\C" || name == "\\CONNECT";
                    r.sessionLines.push_back({connect, Begin(), r.statements.size()});
                    if (connect && arms.empty()) {
                        // A new session reads strings in the server's
                        // default, as the script's first statement does
                        // (a \connect that fails ends psql's run).
                        setting = StringsSetting();
                    } else {
                        // Another file may set standard_conforming_strings
                        // to either value, and a branch may not run.
                        static const std::string anyValue =
                            "SELECT set_config('standard_conforming_strings', value, false)";
                        Statement any;
                        any.end = anyValue.size();
                        setting.After(anyValue, any, static_cast<int>(arms.size()));
                    }
                } else if (name == "\\COPY" && meta.find("STDIN") != std::string::npos &&
                           meta.find("PSTDIN") == std::string::npos) {
                    // Its rows follow it, as a COPY's do.
                    To(end + 1);
                    copyFromInput = true;
                    continue;
                }
                To(end);
                continue;
            }
            Statement s = Begin();
            const Outcome read = ReadStatement();
            if (read == Outcome::Unknown)
                return Stopped(r);
            if (read == Outcome::Open) {
                r.open = true;
                r.openStatement = s;
                return r;
            }
            s.end = i;
            r.statements.push_back(s);
            setting.After(t, s, static_cast<int>(arms.size()));
            // COPY ... FROM stdin: its rows follow the statement's line.
            // The words may stand apart by any blanks: a COPY not known
            // as one would have its rows read as statements, and lines
            // put among them.
            std::string upper;
            for (const char c : Upper(std::string_view(t).substr(s.start, s.end - s.start))) {
                const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
                if (!blank)
                    upper += c;
                else if (!upper.empty() && upper.back() != ' ')
                    upper += ' ';
            }
            const std::size_t from = upper.find("FROM STDIN");
            if (upper.rfind("COPY", 0) == 0 && from != std::string::npos &&
                (from + 10 == upper.size() || !IsWordByte(upper[from + 10]))) {
                // What follows the COPY on its line psql runs after the
                // rows (a COMMIT there commits them), where no line can
                // stand between: it is moved to a line of its own after
                // the rows' end, where psql runs it all the same, and read
                // there. Where that end is not known (the rows go up to the
                // script's end, or psql reads them as statements in a
                // branch that does not run), this reading does not follow it.
                std::size_t rest = i;
                while (rest < n && (t[rest] == ' ' || t[rest] == '\t' || t[rest] == '\r'))
                    ++rest;
                if (rest < n && t[rest] != '\n' && t.compare(rest, 2, "--") != 0 &&
                    (!arms.empty() || !MoveAfterRows()))
                    return Stopped(r);
                To(LineEnd(i) + 1);
                copyFromInput = true;
            }
        }
        r.endArm = arms.empty() ? 0 : arms.back();
        return r;
    }

private:
    enum class Outcome { Ended, AtEnd, Open, Unknown };

    // A statement that begins here.
    Statement Begin() const
    {
        Statement s;
        s.start = i;
        s.line = line;
        s.arm = arms.empty() ? 0 : arms.back();
        const std::size_t before = s.start == 0 ? std::string::npos : t.rfind('\n', s.start - 1);
        s.lineStart = before == std::string::npos ? 0 : before + 1;
        s.beginsLine = std::all_of(t.begin() + static_cast<std::ptrdiff_t>(s.lineStart),
                                   t.begin() + static_cast<std::ptrdiff_t>(s.start),
                                   [](char b) { return b == ' ' || b == '\t'; });
        return s;
    }

    // Past the block comment opening here, nested ones inside; false when
    // it does not end.
    bool SkipBlockComment()
    {
        int depth = 0;
        while (i < n) {
            if (t.compare(i, 2, "/*") == 0) {
                ++depth;
                To(i + 2);
            } else if (t.compare(i, 2, "*/") == 0) {
                To(i + 2);
                if (--depth == 0)
                    return true;
            } else {
                To(i + 1);
            }
        }
        return false;
    }

    void To(std::size_t end)
    {
        for (; i < end && i < n; ++i)
            if (t[i] == '\n')
                ++line;
    }

    std::size_t LineEnd(std::size_t from) const
    {
        const std::size_t at = t.find('\n', from);
        return at == std::string::npos ? n : at;
    }

    // Moves the text from here, just after a COPY ... FROM stdin's
    // semicolon, up to its line's break to a line of its own after the line
    // "\." that ends the rows, exactly as it stands (a comment or a string
    // it opens goes on with the lines after the rows, as psql reads it
    // there): the script's lines from the rows on are one more. False, the
    // script left as it is, where no such line follows.
    bool MoveAfterRows()
    {
        const std::size_t copyEnd = LineEnd(i);
        if (copyEnd == n)
            return false;
        for (std::size_t row = copyEnd + 1; row < n;) {
            const std::size_t end = LineEnd(row);
            const std::string_view text(t.data() + row, end - row);
            if (text == "\\." || text == "\\.\r") {
                const std::string moved = t.substr(i, copyEnd - i);
                const std::size_t at = end == n ? n : end + 1;
                t.insert(at, (end == n ? "\n" : "") + moved + "\n");
                t.erase(i, copyEnd - i);
                n = t.size();
                return true;
            }
            row = end + 1;
        }
        return false;
    }

    Reading& Stopped(Reading& r) const
    {
        r.stopped = true;
        r.endArm = arms.empty() ? 0 : arms.back();
        return r;
    }

    // One past the quote closing the quoted text opening at `at`, or npos:
    // a doubled quote stands for one, a backslash escapes where `escapes`.
    std::size_t QuotedEnd(std::size_t at, bool escapes) const
    {
        for (std::size_t j = at + 1; j < n; ++j) {
            if (escapes && t[j] == '\\') {
                ++j;
            } else if (t[j] == '\'') {
                if (j + 1 < n && t[j + 1] == '\'')
                    ++j;
                else
                    return j + 1;
            }
        }
        return std::string::npos;
    }

    // Whether the string opening at `at` has a prefix that fixes how
    // backslashes are read in it: E'...' escapes, B'...', X'...' and
    // U&'...' never do; a plain or N'...' string follows the setting.
    enum class Prefix { None, Escapes, Plain };
    Prefix PrefixOf(std::size_t at) const
    {
        const auto single = [&](std::size_t letter) {
            return letter == 0 || !(IsWordByte(t[letter - 1]) || t[letter - 1] == '$');
        };
        if (at >= 1 && IsWordByte(t[at - 1]) && single(at - 1)) {
            const char p = static_cast<char>(std::toupper(static_cast<unsigned char>(t[at - 1])));
            if (p == 'E')
                return Prefix::Escapes;
            if (p == 'B' || p == 'X')
                return Prefix::Plain;
        }
        if (at >= 2 && t[at - 1] == '&' && (t[at - 2] == 'U' || t[at - 2] == 'u') && single(at - 2))
            return Prefix::Plain;
        return Prefix::None;
    }

    Outcome ReadStatement()
    {
        // psql ends a statement at a semicolon outside parentheses and, in
        // CREATE [OR REPLACE] FUNCTION or PROCEDURE, outside a BEGIN ...
        // END (a body of SQL's standard form, BEGIN ATOMIC), counted as
        // psql's own lexer counts them: the first letters of the first
        // words that are among those of such a statement's head.
        int parens = 0;
        int begins = 0;
        int words = 0;
        char head[4] = {};
        while (i < n) {
            const char d = t[i];
            if (d == ';') {
                To(i + 1);
                if (parens == 0 && begins == 0)
                    return Outcome::Ended;
                continue;
            }
            if (d == '(' || d == ')') {
                if (d == '(')
                    ++parens;
                else if (parens > 0)
                    --parens;
                To(i + 1);
                continue;
            }
            if (t.compare(i, 2, "--") == 0) {
                To(LineEnd(i));
            } else if (t.compare(i, 2, "/*") == 0) {
                if (!SkipBlockComment())
                    return Outcome::Open;
            } else if (d == '\'') {
                std::size_t end = std::string::npos;
                const Prefix prefix = PrefixOf(i);
                if (prefix != Prefix::None) {
                    end = QuotedEnd(i, prefix == Prefix::Escapes);
                } else {
                    const unsigned may = setting.Now();
                    end = QuotedEnd(i, may == kOff);
                    // Where psql may read it either way, the two readings
                    // must end it alike.
                    if (may == kEither && QuotedEnd(i, true) != end)
                        return Outcome::Unknown;
                }
                if (end == std::string::npos)
                    return Outcome::Open;
                To(end);
            } else if (d == '"') {
                // A doubled quote goes on with the name.
                const std::size_t close = t.find('"', i + 1);
                if (close == std::string::npos)
                    return Outcome::Open;
                To(close + 1);
            } else if (IsWordByte(d) && !std::isdigit(static_cast<unsigned char>(d))) {
                // A word: a dollar sign inside it is part of it.
                std::size_t j = i;
                while (j < n && (IsWordByte(t[j]) || t[j] == '$'))
                    ++j;
                const std::string word = Upper(std::string_view(t).substr(i, j - i));
                if (words < 4 && (word == "CREATE" || word == "OR" || word == "REPLACE" || word == "FUNCTION" ||
                                  word == "PROCEDURE"))
                    head[words] = word[0];
                ++words;
                const bool routine = head[0] == 'C' && (head[1] == 'F' || head[1] == 'P' ||
                                                        (head[1] == 'O' && head[2] == 'R' &&
                                                         (head[3] == 'F' || head[3] == 'P')));
                if (routine && parens == 0) {
                    // CASE ends with END too: counted inside a BEGIN only.
                    if (word == "BEGIN" || (word == "CASE" && begins > 0))
                        ++begins;
                    else if (word == "END" && begins > 0)
                        --begins;
                }
                To(j);
            } else if (d == '$') {
                std::size_t j = i + 1;
                while (j < n && t[j] != '$' && IsWordByte(t[j]))
                    ++j;
                const bool tag = j < n && t[j] == '$' && !(j > i + 1 && std::isdigit(static_cast<unsigned char>(t[i + 1])));
                if (!tag) {
                    To(i + 1);
                    continue;
                }
                const std::string quote = t.substr(i, j + 1 - i);
                const std::size_t close = t.find(quote, j + 1);
                if (close == std::string::npos)
                    return Outcome::Open;
                To(close + quote.size());
            } else if (d == '\\') {
                // A meta-command inside a statement (\gset, \g, \\ ...).
                return Outcome::Unknown;
            } else {
                To(i + 1);
            }
        }
        return Outcome::AtEnd;
    }

    std::string& t;
    std::size_t n;
    std::size_t i = 0;
    long line = 1;
    std::vector<int> arms;
    int lastArm = 0;
    StringsSetting setting;
};

// The statement's first words, upper-cased keywords and all, as a psql
// single-quoted argument may carry them: no quote, backslash or control
// character.
std::string Shown(const std::string& t, const Statement& s)
{
    std::string shown;
    int words = 0;
    bool blank = false;
    for (std::size_t k = s.start; k < s.end && shown.size() < 60; ++k) {
        const char c = t[k];
        if (c == ';')
            break;
        if (std::isspace(static_cast<unsigned char>(c))) {
            blank = !shown.empty();
            continue;
        }
        if (blank) {
            if (++words == 3)
                break;
            shown += ' ';
            blank = false;
        }
        const auto u = static_cast<unsigned char>(c);
        shown += (u < 0x20 || u == 0x7F || c == '\'' || c == '\\') ? '?' : c;
    }
    return shown;
}

std::string PsqlQuoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "''";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out + "'";
}

constexpr std::size_t kNamedStatements = 50;

struct Note {
    std::size_t at;
    std::string lines;
};

long LinesOf(const std::string& text) { return static_cast<long>(std::count(text.begin(), text.end(), '\n')); }

} // namespace

NotedBlocks NoteTransactionBlocks(std::string original, const std::string& shownFile)
{
    // Where no note is added the script is given back as psql reads it
    // (as it came, but for the text after a COPY's line moved after its
    // rows), moved rather than copied: a converted file of SQL is long.
    NotedBlocks noted{std::string(), 0, true};
    const auto asItCame = [&] {
        noted.text = std::move(original);
        return std::move(noted);
    };
    if (std::any_of(shownFile.begin(), shownFile.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
        noted.whole = false;
        return asItCame();
    }
    // Without a word that begins a block or reads rows from psql's input,
    // and without a meta-command, the script has no block and psql's
    // reading of it is known throughout: it is not read statement by
    // statement, whose record of every statement grows with a long script.
    if (original.find('\\') == std::string::npos && !Vqe::AsciiContainsNoCase(original, "begin") &&
        !Vqe::AsciiContainsNoCase(original, "start") && !Vqe::AsciiContainsNoCase(original, "stdin"))
        return asItCame();
    Reader reader(original);
    const Reading reading = reader.Read();
    // The script as psql will read it, the text after a COPY on its line
    // moved after the rows, which the notes go into.
    const std::string& text = reader.Text();
    const std::vector<Statement>& statements = reading.statements;
    std::vector<Note> notes;
    // Lines as psql counts them in the script that holds the notes: each
    // note before a place adds its lines.
    long shift = 0;
    // The statements of the block from `from` up to `to` (not included),
    // by their lines in the noted script; a statement of a branch of \if
    // nested in the block ran only when its branch did.
    const auto named = [&](std::size_t from, std::size_t to) {
        std::string list;
        std::size_t count = 0;
        for (std::size_t m = from + 1; m < to; ++m, ++count) {
            if (count == kNamedStatements) {
                list += ", and " + std::to_string(to - m) + " more up to line " +
                        std::to_string(statements[to - 1].line + shift);
                break;
            }
            list += (count == 0 ? "" : ", ") + std::string("line ") + std::to_string(statements[m].line + shift) + " " +
                    Shown(text, statements[m]);
            if (statements[m].arm != statements[from].arm)
                list += " (if its branch of psql's if ran)";
        }
        return "none of its " + std::to_string(to - from - 1) + " statement(s) was imported: " + list;
    };
    // The checks after a COMMIT, which name a block given lines before it.
    std::size_t commitChecks = 0;
    const auto add = [&](std::size_t at, const std::string& lines) {
        notes.push_back({at, lines});
        shift += LinesOf(lines);
    };
    long open = -1;
    // After another file's statements a transaction block the script did
    // not begin may be open, up to a block end of the script that runs
    // whenever the include did (in its branch, or outside every branch):
    // a BEGIN there may be one inside that block, the arms of such
    // includes.
    std::vector<int> mayBeInBlock;
    const auto blockEnded = [&](int arm) {
        std::erase_if(mayBeInBlock, [arm](int include) { return arm == 0 || include == arm; });
    };
    std::size_t nextSessionLine = 0;
    const auto sessionLinesUpTo = [&](std::size_t k) {
        for (; nextSessionLine < reading.sessionLines.size() && reading.sessionLines[nextSessionLine].next <= k;
             ++nextSessionLine) {
            const SessionLine& l = reading.sessionLines[nextSessionLine];
            if (!l.connect) {
                // The other file may end the block open here, and its own
                // blocks get no lines: the part counts them.
                noted.whole = false;
                open = -1;
                mayBeInBlock.push_back(l.at.arm);
                continue;
            }
            // psql connecting anew ends the session, and with it a block
            // still open, which is rolled back without a word.
            blockEnded(l.at.arm);
            if (open < 0)
                continue;
            const std::size_t from = static_cast<std::size_t>(open);
            open = -1;
            if (l.at.arm != statements[from].arm) {
                noted.whole = false;
                continue;
            }
            if (l.next == from + 1)
                continue;
            const std::string lineBreak = l.at.beginsLine ? "" : "\n";
            const long connectLine = l.at.line + shift + 1 + LinesOf(lineBreak);
            const std::string message =
                "psql:" + shownFile + ":" + std::to_string(connectLine) + ": ERROR:  the transaction block of lines " +
                std::to_string(statements[from].line + shift) + "-" + std::to_string(connectLine) +
                " is not ended before line " + std::to_string(connectLine) +
                ", where psql connects anew: its session ends, which rolls the block back; " + named(from, l.next);
            add(l.at.beginsLine ? l.at.lineStart : l.at.start, lineBreak + "\\warn " + PsqlQuoted(message) + "\n");
        }
    };
    for (std::size_t k = 0; k < statements.size(); ++k) {
        sessionLinesUpTo(k);
        const Statement& s = statements[k];
        const std::string first = Word(text, s, 0);
        const std::string second = Word(text, s, 1);
        if (first == "BEGIN" || (first == "START" && second == "TRANSACTION")) {
            if (open < 0 && mayBeInBlock.empty())
                open = static_cast<long>(k);
            continue;
        }
        // The words after COMMIT, ROLLBACK, ABORT or END, past its noise
        // word WORK or TRANSACTION: ROLLBACK WORK TO SAVEPOINT stays in
        // the block, COMMIT WORK AND CHAIN opens the next one at once.
        const bool noise = second == "WORK" || second == "TRANSACTION";
        const std::string then = noise ? Word(text, s, 2) : second;
        const std::string after = Word(text, s, noise ? 3 : 2);
        const bool commit = (first == "COMMIT" || first == "END") && second != "PREPARED";
        const bool rollback = ((first == "ROLLBACK" || first == "ABORT") && then != "TO" && second != "PREPARED") ||
                              (first == "PREPARE" && second == "TRANSACTION");
        const bool chain = (commit || rollback) && then == "AND" && after == "CHAIN";
        if ((commit || rollback) && !chain)
            blockEnded(s.arm);
        if (open < 0 || (!commit && !rollback))
            continue;
        const std::size_t from = static_cast<std::size_t>(open);
        open = chain ? static_cast<long>(k) : -1;
        if (rollback || k == from + 1)
            continue;
        // The lines stand in the COMMIT's branch: only where that is the
        // BEGIN's too did every statement between them run before it.
        if (s.arm != statements[from].arm) {
            noted.whole = false;
            continue;
        }
        // A COMMIT after other statements on its line (BEGIN; INSERT ...;
        // COMMIT;) gets a line of its own: the line is broken where it
        // begins, between two statements, so that psql has run the ones
        // before it when it reads the lines.
        const std::string lineBreak = s.beginsLine ? "" : "\n";
        const long lines = 3 + LinesOf(lineBreak);
        const long commitLine = s.line + shift + lines;
        const std::string blockLines =
            std::to_string(statements[from].line + shift) + "-" + std::to_string(commitLine);
        const std::string statementsLost = named(from, k);
        const std::string message = "psql:" + shownFile + ":" + std::to_string(commitLine) +
                                    ": ERROR:  the transaction block of lines " + blockLines +
                                    " was rolled back at its COMMIT after a refused statement; " + statementsLost;
        add(s.beginsLine ? s.lineStart : s.start,
            lineBreak + "\\if :ERROR\n\\warn " + PsqlQuoted(message) + "\n\\endif\n");
        // The server may refuse the COMMIT itself (a deferred constraint
        // violated, a serialization failure), which rolls back a block
        // whose statements all ran, and psql names only the COMMIT's error.
        // psql's ERROR is true just after such a COMMIT, and false after
        // one that commits or that ends an aborted block (answered
        // ROLLBACK): a check right after its semicolon names the block.
        // It stands on the COMMIT's line, psql ending each meta-command's
        // arguments at the next one's backslash, so that no line is
        // added; what follows the COMMIT there is moved to the next line.
        // A COMMIT left without its semicolon, the script's last statement,
        // is given one: psql sends it there as it would at the script's
        // end, and the check can follow it (psql would read a check after
        // it before sending it).
        const std::string semicolon = text[s.end - 1] == ';' ? "" : ";";
        // It goes after the COMMIT's last word, before a comment that ends
        // the script, which then follows on a line of its own.
        std::size_t at = s.end;
        if (!semicolon.empty()) {
            for (std::size_t k = s.start; k < s.end;) {
                if (const std::size_t comment = pgstrings::CommentEnd(text, k); comment != k)
                    k = comment;
                else if (std::isspace(static_cast<unsigned char>(text[k])))
                    ++k;
                else
                    at = ++k;
            }
        }
        std::size_t rest = at;
        while (rest < text.size() && (text[rest] == ' ' || text[rest] == '\t' || text[rest] == '\r'))
            ++rest;
        const bool restOfLine = rest < text.size() && text[rest] != '\n';
        const long semicolonLine = commitLine + static_cast<long>(std::count(
                                                    text.begin() + static_cast<std::ptrdiff_t>(s.start),
                                                    text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        const std::string refused = "psql:" + shownFile + ":" + std::to_string(semicolonLine) +
                                    ": ERROR:  the transaction block of lines " + blockLines +
                                    " was rolled back: the server refused its COMMIT; " + statementsLost;
        add(at, semicolon + " \\if :ERROR \\warn " + PsqlQuoted(refused) + " \\endif" + (restOfLine ? "\n" : ""));
        ++commitChecks;
    }
    sessionLinesUpTo(statements.size());
    if (reading.stopped) {
        noted.whole = false;
    } else if (open >= 0 && static_cast<std::size_t>(open) + 1 < statements.size()) {
        // A block still open where the script's statements end is never
        // committed: psql sends a text left open with the rest of the
        // script as one statement, which the server refuses, and at the
        // script's end psql disconnects, which rolls the block back. The
        // line that says so stands in the block's branch, before the open
        // text (after it, it would be part of the text) or at the end. A
        // last statement without its semicolon is still one psql sends at
        // the end, in the block: the line after it is read before that, as
        // a meta-command is, and is true all the same.
        const std::size_t from = static_cast<std::size_t>(open);
        const int arm = statements[from].arm;
        if (reading.open && reading.openStatement.arm == arm) {
            // After other statements on its line, the open text is moved
            // to a line of its own, as a COMMIT is.
            const Statement& openText = reading.openStatement;
            const std::string lineBreak = openText.beginsLine ? "" : "\n";
            const long openLine = openText.line + shift + 1 + LinesOf(lineBreak);
            const std::string message =
                "psql:" + shownFile + ":" + std::to_string(openLine) + ": ERROR:  the transaction block of lines " +
                std::to_string(statements[from].line + shift) + "-" + std::to_string(openLine) +
                " is not ended before line " + std::to_string(openLine) +
                ", whose text is left open: psql sends it with the rest of the script as one statement, which the "
                "server refuses; " + named(from, statements.size());
            add(openText.beginsLine ? openText.lineStart : openText.start,
                lineBreak + "\\warn " + PsqlQuoted(message) + "\n");
        } else if (!reading.open && reading.endArm == arm) {
            const bool lineEnded = text.empty() || text.back() == '\n';
            const long endLine = LinesOf(text) + shift + (lineEnded ? 1 : 2);
            const std::string message = "psql:" + shownFile + ":" + std::to_string(endLine) +
                                        ": ERROR:  the transaction block that begins at line " +
                                        std::to_string(statements[from].line + shift) +
                                        " is not ended by the end of the script, where it is rolled back; " +
                                        named(from, statements.size());
            add(text.size(), std::string(lineEnded ? "" : "\n") + "\\warn " + PsqlQuoted(message) + "\n");
        } else {
            noted.whole = false;
        }
    }
    if (notes.empty())
        return asItCame();
    std::string out;
    std::size_t from = 0;
    for (const Note& note : notes) {
        out.append(text, from, note.at - from);
        out += note.lines;
        from = note.at;
    }
    out.append(text, from, std::string::npos);
    noted.text = std::move(out);
    noted.blocks = static_cast<int>(notes.size() - commitChecks);
    return noted;
}

} // namespace DDL
