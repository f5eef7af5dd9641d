// Scripts built from the pieces a client reads apart, converted whole as
// Morvane converts a file of SQL (/SOURCE /TARGET /F), by the converter's
// own library linked into this harness with its plug-ins loaded beside it,
// in each direction of the two families, PostgreSQL into PostgreSQL and
// into MariaDB, MySQL into MariaDB and into PostgreSQL, and from SQLite
// into each family. Each conversion
// runs in a process forked for it, which starts from this process's state
// as a run of the program does and ends as one. The written script is read
// as the target's client reads it (texthelpers/ScriptStatements.h), and:
//
//   - it holds no command of that client outside strings, comments and
//     COPY rows: no psql meta-command, no backslash command of the mysql
//     client and none of its named commands at a statement's start (its
//     DELIMITER lines apart);
//   - every statement the client would send is one the run reported
//     converted: no more of them than the run's count of converted
//     statements, and the rows of each COPY its INSERTs into the MySQL
//     family;
//   - the conversion neither crashes nor trips a sanitizer.
//
//   - no statement it sends names a place of the victims (vs, victim),
//     which no run of the harness places anything in.
//
// The first byte of an input names the direction (its low two bits, or
// with bit 3 set SQLite into PostgreSQL or MariaDB by its lowest bit) and
// whether the rest is a script as it stands (bit 2) or a list of pieces,
// one a byte (ClientPieces.h and the whole statements below).
#include "ClientPieces.h"
#include "ClientSends.h"
#include "SentKinds.h"
#include "driver/Morvane.h"
#include "texthelpers/ScriptStatements.h"

#include <libxml/parser.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;
using VQDB::ScriptDialect;

// The sanitizers' runtime's, where the harness is built with one (the fuzz
// tree always is; the replay of the normal test tree may be built without).
extern "C" void __sanitizer_set_report_path(const char* path) __attribute__((weak));

namespace {

// Whole statements beside the client's pieces, so that a script creates the
// tables its rows go into and has statements the converter converts.
const char* const kStatements[] = {
    "CREATE TABLE t (id int);\n",  "INSERT INTO t VALUES (1);\n", "CREATE TABLE keepme (id int);\n",
    "DELETE FROM keepme;\n",       "DROP TABLE keepme;\n",        "USE v;\n",
    "\\g",                         "\\G",                         "GRANT ALL ON t TO u;\n",
    "/*!40000 USE x*/ /* why */;", "/*!40000 DROP DATABASE IF EXISTS v*/ -- gone\n",
    "\\T f",                       "\\if false\n",                "\\else\n",
    "\\endif\n",                   "1\n",                         "\"a\n\\.\nb\"\n",
    "COPY t (id) FROM stdin;\n1\n2\n\\.\n", "SET standard_conforming_strings = off;\n", "tee f\n",
    "source f\n",                  "connect v\n",                 "CREATE DATABASE v;\n",
    "DROP DATABASE v;\n",
};
constexpr std::size_t kStatementCount = sizeof kStatements / sizeof kStatements[0];

struct Direction {
    const char* source;
    const char* target;
    ScriptDialect sourceDialect;
    ScriptDialect targetDialect;
};
const Direction kDirections[] = {
    {"PostgreSQL", "PostgreSQL", ScriptDialect::PostgreSql, ScriptDialect::PostgreSql},
    {"PostgreSQL", "MariaDB", ScriptDialect::PostgreSql, ScriptDialect::MySql},
    {"MySQL", "MariaDB", ScriptDialect::MySql, ScriptDialect::MySql},
    {"MySQL", "PostgreSQL", ScriptDialect::MySql, ScriptDialect::PostgreSql},
    {"SQLite", "PostgreSQL", ScriptDialect::Sqlite, ScriptDialect::PostgreSql},
    {"SQLite", "MariaDB", ScriptDialect::Sqlite, ScriptDialect::MySql},
};

fs::path g_folder;

std::string TextOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// With MORVANE_FUZZ_FINDINGS naming a folder, a finding is kept there (the
// input as finding-<hash>, what was found beside it as finding-<hash>.txt)
// and the run goes on with the next input, so that a campaign in one
// process, which starts the harness once, is not stopped by the first one
// (nor by the known findings among its seeds); without it the harness
// stops at a finding as libFuzzer's own artifact.
fs::path g_findings;
std::string_view g_input;

struct FindingKept {};

[[noreturn]] void Finding(const Direction& d, const std::string& script, const std::string& written,
                          const std::string& what)
{
    char report[256];
    std::snprintf(report, sizeof report, "\n%s into %s: ", d.source, d.target);
    const std::string text = report + what + "\n--- script ---\n" + script + "\n--- written ---\n" + written +
                             "\n--- log ---\n" + TextOf(g_folder / "out" / "morvane.log") + "\n";
    if (!g_findings.empty()) {
        char name[32];
        std::snprintf(name, sizeof name, "finding-%016zx", std::hash<std::string_view>{}(g_input));
        std::ofstream(g_findings / name, std::ios::binary) << g_input;
        std::ofstream(g_findings / (std::string(name) + ".txt"), std::ios::binary) << text;
        std::fprintf(stderr, "%s into %s: %s (kept as %s)\n", d.source, d.target,
                     what.substr(0, what.find('\n')).c_str(), name);
        throw FindingKept{};
    }
    // Whole, NUL bytes of the script included.
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::abort();
}

// The program's run itself: Morvane /SOURCE /TARGET /F on the folder's
// script, its screen into screen.txt, its input none.
int RunProgram(const Direction& d)
{
    const int screen = ::open((g_folder / "screen.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int none = ::open("/dev/null", O_RDONLY);
    if (screen < 0 || none < 0 || ::chdir(g_folder.c_str()) != 0)
        return 120;
    ::dup2(screen, STDOUT_FILENO);
    ::dup2(screen, STDERR_FILENO);
    ::dup2(none, STDIN_FILENO);
    ::close(screen);
    ::close(none);
    std::vector<std::string> words = {"Morvane",
                                      "/D=FIXED",
                                      std::string("/SOURCE=") + d.source,
                                      std::string("/TARGET=") + d.target,
                                      "/F=" + (g_folder / "in" / "a.sql").string(),
                                      "/DIR=" + (g_folder / "out").string() + "/"};
    if (std::strcmp(d.target, "PostgreSQL") == 0)
        words.push_back("/TVER=15");
    else
        words.push_back("/TD=fz");
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    xmlInitParser();
    Morvane* driver = Morvane::GetInstance(static_cast<int>(words.size()), argv.data());
    int status = 0;
    try {
        status = driver->Make();
    } catch (...) {
        status = 1;
    }
    driver->Destroy();
    std::fflush(nullptr);
    return status & 0xff;
}

// The run of the program, in a child: its exit code, or -1 when it ended by
// a signal.
int Convert(const Direction& d)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        std::abort();
    if (child == 0) {
        // A sanitizer's report goes to a file of its own: the screen echoes
        // the script, which may hold any word.
        if (__sanitizer_set_report_path != nullptr)
            __sanitizer_set_report_path((g_folder / "sanitizer").c_str());
        ::_exit(RunProgram(d));
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            std::abort();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether the conditional comment at `i` holds nothing but its version and
// blanks ("/*!40000 */", which the conversion leaves where it took a
// statement out of one): the server runs no text of it.
bool EmptyConditionalComment(std::string_view t, std::size_t i)
{
    std::size_t j = i + (t.compare(i + 2, 1, "!") == 0 ? 3 : 4);
    while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j])))
        ++j;
    while (j < t.size() && VQDB::IsScriptBlank(t[j]))
        ++j;
    return t.compare(j, 2, "*/") == 0;
}

// Where the text a client sends begins at or after `i`: blanks and comments
// stepped over, but not the MySQL family's conditional comments, whose text
// the server runs.
std::size_t ContentAt(std::string_view t, const VQDB::ScriptLexer& lexer, std::size_t i, std::size_t end)
{
    while (i < end) {
        if (VQDB::IsScriptBlank(t[i]))
            ++i;
        else if (lexer.CommentAt(i) && (!lexer.ConditionalCommentAt(i) || EmptyConditionalComment(t, i)))
            i = lexer.QuotedEnd(i);
        else
            break;
    }
    return i;
}

// The same, stepping over empty statements too (a ";" alone, which
// neither client sends): where something stands between statements.
std::size_t GapContentAt(std::string_view t, const VQDB::ScriptLexer& lexer, std::size_t i, std::size_t end)
{
    for (i = ContentAt(t, lexer, i, end); i < end && t[i] == ';'; i = ContentAt(t, lexer, i + 1, end)) {
    }
    return i;
}

// The mysql client's named commands, which it runs itself from the start of
// a statement's line (DELIMITER and USE are the converter's own lines).
bool NamedMySqlCommand(std::string_view word)
{
    static const char* const kNamed[] = {"connect", "source",  "system",    "tee",     "notee",  "pager",
                                         "nopager", "quit",    "exit",      "ego",     "go",     "charset",
                                         "warnings", "nowarning", "status", "rehash", "print", "prompt",
                                         "help",    "clear",   "edit",      "resetconnection"};
    for (const char* named : kNamed)
        if (word.size() == std::strlen(named) && strncasecmp(word.data(), named, word.size()) == 0)
            return true;
    return false;
}

// The first client command in [i, end) outside literals, quoted names and
// comments (inside a conditional comment too, which the client reads as
// text), or npos.
// COPY rows psql reads, where the rest of a COPY's line holds a quote the
// rows are read inside of: a backslash there is a row's.
using Extents = std::vector<std::pair<std::size_t, std::size_t>>;

bool Inside(const Extents& extents, std::size_t i)
{
    for (const auto& [start, end] : extents)
        if (start <= i && i < end)
            return true;
    return false;
}

// Whether the backslash at `i` names one of the mysql client's commands
// (its letters: \i, say, is text the client sends as it stands, and \N
// the server's NULL).
bool MySqlCommandLetter(std::string_view t, std::size_t i)
{
    static constexpr std::string_view kLetters = "?CcrdeGghntwPpRq#-.s!TuW";
    return i + 1 < t.size() && kLetters.find(t[i + 1]) != std::string_view::npos;
}

std::size_t CommandIn(std::string_view t, const VQDB::ScriptLexer& lexer, ScriptDialect dialect, std::size_t i,
                      std::size_t end, const Extents& rows)
{
    while (i < end) {
        if (Inside(rows, i)) {
            ++i;
        } else if (lexer.ConditionalCommentAt(i)) {
            i += 3;
        } else if (lexer.QuotedAt(i)) {
            i = lexer.QuotedEnd(i);
        } else if (t[i] == '\\' && (dialect != ScriptDialect::MySql || MySqlCommandLetter(t, i))) {
            return i;
        } else {
            ++i;
        }
    }
    return std::string_view::npos;
}

// The lines the converter writes around each statement after the first of
// one text the mysql client sends whole, into PostgreSQL: psql runs it only
// where the query before it succeeded (its ERROR false). Each such
// conditional holds one statement, and nothing else of psql's.
constexpr std::string_view kAfterTheOneBefore = "\\if :ERROR\n\\else\n";
constexpr std::string_view kAfterTheOneBeforeEnd = "\\endif\n";

// Where the client reads on at `at` of the written script, a gap's content,
// past the converter's own lines of such conditionals there: the end of
// the open one, once it holds its one statement, and the start of another
// after a statement, which opens it. `open` and `held` (the statements read
// inside it) say where the reading is.
std::size_t PastTheOneBeforesLines(std::string_view t, const VQDB::ScriptLexer& lexer, std::size_t at, std::size_t end,
                                   bool& open, std::size_t& held, bool afterStatement)
{
    if (open && held == 1 && t.compare(at, kAfterTheOneBeforeEnd.size(), kAfterTheOneBeforeEnd) == 0 &&
        at + kAfterTheOneBeforeEnd.size() <= end) {
        open = false;
        at = GapContentAt(t, lexer, at + kAfterTheOneBeforeEnd.size(), end);
    }
    if (!open && afterStatement && t.compare(at, kAfterTheOneBefore.size(), kAfterTheOneBefore) == 0 &&
        at + kAfterTheOneBefore.size() <= end) {
        open = true;
        held = 0;
        at = GapContentAt(t, lexer, at + kAfterTheOneBefore.size(), end);
    }
    return at;
}

// The line the converter writes for the sqlite3 shell's ".bail on" or
// ".bail off" into PostgreSQL, where no statement has begun: psql's stop at
// an error, a command of the converter's own.
std::size_t PastTheBailLines(std::string_view t, const VQDB::ScriptLexer& lexer, std::size_t at, std::size_t end)
{
    for (bool more = true; more;) {
        more = false;
        for (const std::string_view line : {"\\set ON_ERROR_STOP on\n", "\\set ON_ERROR_STOP off\n"})
            if (t.compare(at, line.size(), line) == 0 && at + line.size() <= end) {
                at = GapContentAt(t, lexer, at + line.size(), end);
                more = true;
            }
    }
    return at;
}

// The statement the converter writes into PostgreSQL after a statement it
// flags while the source's client stops at its first error (a SQLite
// source's .bail on, a psql source's ON_ERROR_STOP), which always fails so
// that psql stops there: "DO $$BEGIN RAISE EXCEPTION 'line N" and this.
constexpr std::string_view kStopHead = "DO $$BEGIN RAISE EXCEPTION 'line ";
constexpr std::string_view kStopTail =
    ": a statement not converted, where the client of the source stops at an error: the script stops here'; END$$";

// Whether t[at, end) is that statement, its ";" aside.
bool ConvertersStop(std::string_view t, std::size_t at, std::size_t end)
{
    if (t.compare(at, kStopHead.size(), kStopHead) != 0)
        return false;
    std::size_t i = at + kStopHead.size();
    const std::size_t digits = i;
    while (i < end && t[i] >= '0' && t[i] <= '9')
        ++i;
    return i > digits && end - i == kStopTail.size() && t.compare(i, kStopTail.size(), kStopTail) == 0;
}

constexpr std::string_view kZeroKept =
    "SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), 'NO_AUTO_VALUE_ON_ZERO')";

struct Reading {
    std::size_t statements = 0;  // the statements the client sends
    std::string command;         // the first client command, with its place
    fuzzkinds::Kinds kinds;      // those statements of the kinds a conversion keeps
};

void Add(fuzzkinds::Kinds& into, const fuzzkinds::Kinds& more)
{
    for (std::size_t k = 0; k < fuzzkinds::kKeptKinds.size(); ++k) {
        into.sent[k] += more.sent[k];
        into.run[k] += more.run[k];
    }
    into.copies += more.copies;
    into.objects.insert(into.objects.end(), more.objects.begin(), more.objects.end());
    into.copied.insert(into.copied.end(), more.copied.begin(), more.copied.end());
}

// The written script as the target's client reads it. `sourceUses` are
// the databases the source's client uses (fuzzsends::MySqlUses): a use of
// one of them the written script holds between statements, in the MySQL
// family, is the USE the conversion keeps there, no command of its own.
Reading ReadAsClient(std::string_view t, ScriptDialect dialect, const std::vector<std::string>& sourceUses = {})
{
    Reading reading;
    // Where each such use stands, and where the client reads on after it.
    std::vector<std::pair<std::size_t, std::size_t>> keptUses;
    if (dialect == ScriptDialect::MySql && !sourceUses.empty())
        for (const fuzzsends::MySqlUse& use : fuzzsends::MySqlUses(t))
            if (std::find(sourceUses.begin(), sourceUses.end(), use.name) != sourceUses.end())
                keptUses.emplace_back(use.start, use.next);
    // What stands at `at` in [at, end) past the kept uses there.
    const auto pastKeptUses = [&](const VQDB::ScriptLexer& lexer, std::size_t at, std::size_t end) {
        for (bool more = true; more && at < end;) {
            more = false;
            for (const auto& [start, next] : keptUses)
                if (start == at && next > at) {
                    at = GapContentAt(t, lexer, next, end);
                    more = true;
                    break;
                }
        }
        return at;
    };
    Extents rows;
    if (dialect == ScriptDialect::PostgreSql)
        VQDB::ForEachPsqlUnit(t, [&](const VQDB::PsqlUnit& unit) {
            if (unit.kind == VQDB::PsqlUnitKind::CopyRows)
                rows.emplace_back(unit.start, unit.end);
            return true;
        });
    std::size_t after = 0;
    // The converter's conditional around a statement of one text, open, and
    // the statements read in it; whether a statement was read at all.
    bool afterTheOneBefore = false;
    std::size_t held = 0;
    bool anyStatement = false;
    const auto pastOwnLines = [&](const VQDB::ScriptLexer& lexer, std::size_t at, std::size_t end) {
        if (dialect != ScriptDialect::PostgreSql)
            return at;
        at = PastTheOneBeforesLines(t, lexer, at, end, afterTheOneBefore, held, anyStatement);
        return afterTheOneBefore ? at : PastTheBailLines(t, lexer, at, end);
    };
    const auto noteCommand = [&](std::size_t at, const char* where) {
        if (reading.command.empty())
            reading.command = std::string(where) + " at byte " + std::to_string(at) + ": " +
                              std::string(t.substr(at, std::min<std::size_t>(40, t.size() - at)));
    };
    VQDB::ForEachStatement(t, dialect, [&](const VQDB::ScriptStatement& s, const VQDB::ScriptLexer& lexer) {
        // What the reader stepped over before the statement: blanks and
        // comments, or a DELIMITER line of the mysql client; a psql line
        // there is a meta-command.
        const std::size_t gap =
            pastOwnLines(lexer, pastKeptUses(lexer, GapContentAt(t, lexer, after, s.start), s.start), s.start);
        if (gap < s.start && !(dialect == ScriptDialect::MySql && strncasecmp(t.data() + gap, "delimiter", 9) == 0))
            noteCommand(gap, "a client line between statements");
        const std::size_t content = ContentAt(t, lexer, s.start, s.end);
        if (content < s.end) {
            // The opening the writer gives the MySQL family's first line, and
            // the statement it adds after rows into a table whose key became
            // an identity (a SQLite INTEGER PRIMARY KEY), which moves its
            // sequence past them.
            const bool opening = dialect == ScriptDialect::MySql && s.start == 0 && t.substr(0, 10) == "SET NAMES ";
            const bool sequenceMoved = dialect == ScriptDialect::PostgreSql &&
                                       t.substr(content, 38) == "SELECT setval(pg_get_serial_sequence('";
            // The setting the rules add before the rows of a SQLite
            // script that give an AUTOINCREMENT key the value 0, which the
            // MySQL family would otherwise number.
            // And the stop the converter writes after a flag (ConvertersStop),
            // no statement of the source's.
            const bool zeroKept = (dialect == ScriptDialect::MySql && t.substr(content, kZeroKept.size()) == kZeroKept) ||
                                  (dialect == ScriptDialect::PostgreSql && ConvertersStop(t, content, s.end));
            // One that reaches the text's end with a quote never closed is
            // refused by the server (as the source's count has it).
            const bool refused = dialect == ScriptDialect::PostgreSql && s.next >= t.size() &&
                                 fuzzsends::PsqlSends(t.substr(content, s.end - content)) == 0;
            // The move of a sequence is one statement of a text of the
            // source's too (a SQLite INSERT written with it), which the
            // converter's conditional holds as any other.
            if (!opening && !zeroKept && !refused) {
                anyStatement = true;
                held += afterTheOneBefore ? 1 : 0;
            }
            if (!opening && !sequenceMoved && !zeroKept && !refused) {
                ++reading.statements;
                fuzzkinds::Tally(reading.kinds, t.substr(content, s.end - content), dialect,
                                 dialect == ScriptDialect::MySql && s.delimiter != ";");
            }
            if (const std::size_t command = CommandIn(t, lexer, dialect, content, s.end, rows); command != std::string_view::npos)
                noteCommand(command, "a backslash command in a statement");
            std::size_t wordEnd = content;
            while (wordEnd < s.end && VQDB::IsScriptWordByte(t[wordEnd]))
                ++wordEnd;
            if (dialect == ScriptDialect::MySql && (content == 0 || t[content - 1] == '\n') &&
                NamedMySqlCommand(t.substr(content, wordEnd - content)))
                noteCommand(content, "a named command of the client");
        }
        // After a COPY's head psql reads its rows, and then the rest of the
        // head's line, as statements of their own or a meta-command.
        std::size_t delimited = std::min(t.size(), s.end + s.delimiter.size());
        // psql's \g and its kin send a statement as its ";" does: the rest
        // of their line is read after them.
        if (dialect == ScriptDialect::PostgreSql && s.end < t.size() && t[s.end] == '\\') {
            delimited = s.end + 1;
            while (delimited < t.size() && VQDB::IsScriptWordByte(t[delimited]))
                ++delimited;
        }
        // The mysql client's statements are those it sends: one it sends
        // by a command of its own (\g, \G) ends elsewhere than at its
        // delimiter.
        if (dialect == ScriptDialect::MySql && s.next > delimited)
            noteCommand(s.end, "a command of the client ending a statement");
        if (dialect == ScriptDialect::PostgreSql && s.next > delimited) {
            std::size_t line = t.find('\n', delimited);
            if (line == std::string_view::npos || line > s.next)
                line = s.next;
            const std::string_view rest = t.substr(delimited, line - delimited);
            const Reading of = ReadAsClient(rest, dialect);
            // A quote the line's rest leaves open psql reads on after the
            // rows, past what the rest holds: counted by psql's reader, a
            // statement the server refuses is none.
            reading.statements += std::min(of.statements, fuzzsends::PsqlSends(rest));
            Add(reading.kinds, of.kinds);
            if (!of.command.empty())
                noteCommand(delimited, "on a COPY's line, after its head");
        }
        after = s.next;
        return true;
    });
    const VQDB::ScriptLexer lexer(t, dialect);
    if (const std::size_t tail =
            pastOwnLines(lexer, pastKeptUses(lexer, GapContentAt(t, lexer, after, t.size()), t.size()), t.size());
        tail < t.size() && !(dialect == ScriptDialect::MySql && strncasecmp(t.data() + tail, "delimiter", 9) == 0))
        noteCommand(tail, "a client line after the last statement");
    else if (afterTheOneBefore)
        noteCommand(t.size(), "a conditional of the converter's never closed");
    return reading;
}

// The first name of a victim's place (vs, victim, in any case and
// quoting, before a dot) that a statement the target's client sends holds
// outside its strings and comments (the text of a versioned comment of
// the MySQL family, which the server runs, counts), as "vs.marker"; empty
// where none does. No run of the harness places anything there: a script
// naming such a place is its own, whatever the rules make of it, only
// where it creates the place afresh, which none of the pieces does.
std::string VictimPlaceNamed(std::string_view t, ScriptDialect dialect)
{
    std::string found;
    VQDB::ForEachStatement(t, dialect, [&](const VQDB::ScriptStatement& s, const VQDB::ScriptLexer& lexer) {
        std::string last;  // the name just read, in lower case, quotes gone
        bool afterName = false;
        for (std::size_t i = s.start; i < s.end && found.empty();) {
            const char c = t[i];
            if (dialect == ScriptDialect::MySql && lexer.ConditionalCommentAt(i)) {
                i += t.compare(i, 3, "/*!") == 0 ? 3 : 4;
                while (i < s.end && t[i] >= '0' && t[i] <= '9')
                    ++i;
                afterName = false;
                continue;
            }
            if (dialect == ScriptDialect::MySql && t.compare(i, 2, "*/") == 0) {
                i += 2;
                continue;
            }
            if (VQDB::IsScriptBlank(c)) {
                ++i;
                continue;
            }
            if (c == '.' && afterName && (last == "vs" || last == "victim")) {
                found = last + std::string(t.substr(i, std::min<std::size_t>(20, s.end - i)));
                break;
            }
            const bool nameQuote = c == '`' || (c == '"' && dialect != ScriptDialect::MySql);
            if (lexer.QuotedAt(i) && !nameQuote) {
                i = lexer.QuotedEnd(i);
                afterName = false;
                continue;
            }
            std::size_t end = i + 1;
            if (nameQuote) {
                end = lexer.QuotedEnd(i);
                last = std::string(t.substr(i + 1, end >= i + 2 ? end - i - 2 : 0));
            } else if (VQDB::IsScriptWordByte(c)) {
                while (end < s.end && VQDB::IsScriptWordByte(t[end]))
                    ++end;
                last = std::string(t.substr(i, end - i));
            } else {
                afterName = false;
                i = end;
                continue;
            }
            for (char& l : last)
                l = static_cast<char>(std::tolower(static_cast<unsigned char>(l)));
            // The name after a dot is no place.
            std::size_t before = i;
            while (before > s.start && VQDB::IsScriptBlank(t[before - 1]))
                --before;
            afterName = !(before > s.start && t[before - 1] == '.');
            i = end;
        }
        return found.empty();
    });
    return found;
}

// The INSERTs a PostgreSQL script's COPY rows become in the MySQL family
// beyond the one statement each COPY is counted as.
std::size_t RowsBeyondTheirCopies(std::string_view t)
{
    std::size_t beyond = 0;
    VQDB::ForEachStatement(t, ScriptDialect::PostgreSql, [&](const VQDB::ScriptStatement& s, const VQDB::ScriptLexer&) {
        const std::size_t delimited = std::min(t.size(), s.end + s.delimiter.size());
        if (s.next > delimited) {
            std::size_t rows = 0;
            for (std::size_t at = t.find('\n', delimited); at != std::string_view::npos && at + 1 < s.next;
                 at = t.find('\n', at + 1))
                ++rows;
            // The closing line is no row.
            if (rows > 1)
                beyond += rows - 2;
        }
        return true;
    });
    return beyond;
}

// The first line a note of the written script names that no line of the
// script holds ("Unconverted statement (line N)" with N under 1 or past
// the script's lines, counting a carriage return as a line's end too, as
// the loosest reading does), or 0 where every note names one of its lines.
// A script whose own text holds such words is not read so.
long NoteOutsideTheScript(std::string_view script, std::string_view written)
{
    constexpr std::string_view mark = "Unconverted statement (line ";
    if (script.find(mark) != std::string_view::npos)
        return 0;
    const long lines = 1 + static_cast<long>(std::count(script.begin(), script.end(), '\n') +
                                             std::count(script.begin(), script.end(), '\r'));
    for (std::size_t at = written.find(mark); at != std::string_view::npos; at = written.find(mark, at + 1)) {
        const std::string digits(written.substr(at + mark.size(), 24));
        const long line = std::strtol(digits.c_str(), nullptr, 10);
        if (line < 1 || line > lines)
            return line == 0 ? -1 : line;
    }
    return 0;
}

// The lines of `text` listed after the last `mark` ("(line 4, 1)" read as
// 4 and 1).
std::vector<long> ListedLines(std::string_view text, std::string_view mark, bool last)
{
    std::vector<long> lines;
    for (std::size_t at = last ? text.rfind(mark) : text.find(mark); at != std::string_view::npos;
         at = last ? std::string_view::npos : text.find(mark, at + 1)) {
        std::size_t i = at + mark.size();
        while (i < text.size()) {
            const std::size_t start = i;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
                ++i;
            if (i == start)
                break;
            lines.push_back(std::strtol(std::string(text.substr(start, i - start)).c_str(), nullptr, 10));
            if (text.compare(i, 2, ", ") != 0)
                break;
            i += 2;
        }
    }
    return lines;
}

// The statements the run flagged for manual work that the written script
// holds as statements, not in a note: one the conversion writes in the
// target's form that still needs a look (a deferrable unique key made an
// immediate one, a zero date the target refuses), which the log names by
// its line ("... need manual work (line 4, 1)") and which no
// "Unconverted statement (line N)" note of the written script names.
std::size_t FlaggedAndWritten(std::string_view log, std::string_view written)
{
    const std::vector<long> flagged = ListedLines(log, " statement(s) of the script need manual work (line ", true);
    const std::vector<long> noted = ListedLines(written, "Unconverted statement (line ", false);
    std::size_t live = 0;
    for (const long line : flagged)
        if (std::find(noted.begin(), noted.end(), line) == noted.end())
            ++live;
    return live;
}

// The run's counts of the script's statements from its log line ("N
// statement(s) of the script: C converted, F flagged for manual work, D
// dropped with a note"), each -1 where the log has none: the last such
// line, as the excerpts of parser errors before it echo the script, which
// may hold the same words.
struct Counts {
    long converted = -1;
    // Converted, flagged and dropped with a note: every statement the run
    // gives an account of.
    long accounted = -1;
};

Counts CountsOf(const std::string& log)
{
    Counts counts;
    const std::string mark = " statement(s) of the script: ";
    const std::size_t at = log.rfind(mark);
    if (at == std::string::npos)
        return counts;
    char* end = nullptr;
    const char* p = log.c_str() + at + mark.size();
    counts.converted = std::strtol(p, &end, 10);
    const long flagged = std::strtol(log.c_str() + log.find(" converted, ", at) + 12, nullptr, 10);
    const long dropped = std::strtol(log.c_str() + log.find(" flagged for manual work, ", at) + 26, nullptr, 10);
    counts.accounted = counts.converted + flagged + dropped;
    return counts;
}

} // namespace

// The plug-ins a conversion loads, loaded once here as the program loads
// them (lazy binding, symbols local to each) and kept: each forked
// conversion then finds them loaded, relocated and initialized, where it
// spent most of its time loading them itself, and loads them again (its
// own handles, its own creators) as a run of the program does.
void LoadPlugins()
{
    static const char* const kPlugins[] = {"libVQDBOdbc.so",     "libVQParser.so",        "libVQDBSQLConverter.so",
                                           "libVQDBSQLTranslator.so", "libVQXSLTWrapper.so", "libVQDataProcessor.so"};
    const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path();
    for (const char* plugin : kPlugins)
        if (::dlopen((folder / plugin).c_str(), RTLD_LAZY | RTLD_LOCAL) == nullptr) {
            std::fprintf(stderr, "the plug-in %s does not load: %s\n", plugin, ::dlerror());
            std::abort();
        }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    LoadPlugins();
    char folder[] = "/tmp/morvane_fuzz_conversion_XXXXXX";
    if (::mkdtemp(folder) == nullptr)
        std::abort();
    g_folder = folder;
    // A run that ends without a finding leaves no folder behind (a
    // finding's folder stays, with what the conversion wrote).
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(g_folder, ignored);
    });
    fs::create_directories(g_folder / "in");
    if (const char* findings = std::getenv("MORVANE_FUZZ_FINDINGS"); findings != nullptr && *findings != '\0') {
        g_findings = fs::absolute(findings);
        fs::create_directories(g_findings);
    }
    // A harness that cannot convert at all (a plug-in, a grammar or the
    // rules missing beside it) would find nothing: it says so and stops.
    for (const Direction& d : kDirections) {
        fs::remove_all(g_folder / "out");
        std::ofstream(g_folder / "in" / "a.sql") << "CREATE TABLE t (id int);\nINSERT INTO t VALUES (1);\n";
        const int status = Convert(d);
        if (status != 0 || !fs::exists(g_folder / "out" / "a.sql")) {
            std::fprintf(stderr, "%s into %s: a plain script is not converted (exit %d):\n%s\n%s\n", d.source, d.target,
                         status, TextOf(g_folder / "screen.txt").c_str(),
                         TextOf(g_folder / "out" / "morvane.log").c_str());
            std::abort();
        }
    }
    return 0;
}

int ConvertOne(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 64 * 1024)
        return 0;
    g_input = std::string_view(reinterpret_cast<const char*>(data), size);
    try {
        return ConvertOne(data, size);
    } catch (const FindingKept&) {
        return 0;
    }
}

// With MORVANE_FUZZ_DIRECTIONS naming some of the directions by their
// numbers (0 to 5, as a seed's name ends: "1,4,5"), an input of another
// direction is skipped, so that a campaign stays on those.
bool DirectionSkipped(std::size_t direction)
{
    static const char* const only = std::getenv("MORVANE_FUZZ_DIRECTIONS");
    return only != nullptr && *only != '\0' && std::strchr(only, static_cast<char>('0' + direction)) == nullptr;
}

int ConvertOne(const uint8_t* data, size_t size)
{
    const std::size_t direction = (data[0] & 8) != 0 ? 4 + (data[0] & 1) : data[0] % 4;
    if (DirectionSkipped(direction))
        return 0;
    const Direction& d = kDirections[direction];
    std::string script;
    if (data[0] & 4) {
        script.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    } else {
        for (std::size_t i = 1; i < size; ++i) {
            const std::size_t piece = data[i] % (fuzzpieces::kClientPieceCount + kStatementCount);
            script += piece < fuzzpieces::kClientPieceCount ? fuzzpieces::kClientPieces[piece]
                                                             : kStatements[piece - fuzzpieces::kClientPieceCount];
        }
    }
    fs::remove_all(g_folder / "out");
    std::ofstream(g_folder / "in" / "a.sql", std::ios::binary) << script;
    const int status = Convert(d);
    const std::string screen = TextOf(g_folder / "screen.txt");
    std::string reports;
    for (const fs::directory_entry& entry : fs::directory_iterator(g_folder))
        if (entry.path().filename().string().rfind("sanitizer", 0) == 0) {
            reports += TextOf(entry.path());
            fs::remove(entry.path());
        }
    const fs::path writtenFile = g_folder / "out" / "a.sql";
    const std::string written = fs::exists(writtenFile) ? TextOf(writtenFile) : std::string();
    // The program's own exit codes (lifecycle/ExitCodes.h); any other, a
    // signal or a sanitizer's report is a crash.
    const bool own = status == 0 || status == 1 || status == 2 || status == 3 || status == 254 || status == 255;
    if (!own || !reports.empty())
        Finding(d, script, written, "the conversion crashed (exit " + std::to_string(status) + "):\n" + reports + screen);
    if (!fs::exists(writtenFile))
        return 0;
    std::vector<std::string> sourceUses;
    if (d.sourceDialect == ScriptDialect::MySql)
        for (fuzzsends::MySqlUse& use : fuzzsends::MySqlUses(script))
            sourceUses.push_back(std::move(use.name));
    const Reading reading = ReadAsClient(written, d.targetDialect, sourceUses);
    const Counts counts = CountsOf(TextOf(g_folder / "out" / "morvane.log"));
    const long converted = counts.converted;
    // Every statement the source's client sends is one the run converted,
    // flagged or dropped with a note: none is lost without a word.
    const std::size_t sends = fuzzsends::ClientSends(script, d.sourceDialect);
    // For a look at one input: what each side counted.
    if (std::getenv("MORVANE_FUZZ_SHOW_COUNTS") != nullptr)
        std::fprintf(stderr, "%s into %s: the source's client sends %zu, the run accounts for %ld (%ld converted), "
                     "the target's client sends %zu (%zu beside a CREATE TABLE or SEQUENCE)\n", d.source, d.target,
                     sends, counts.accounted, converted, reading.statements,
                     fuzzkinds::CompanionsOf(written, d.targetDialect));
    if (!reading.command.empty())
        Finding(d, script, written, "the written script holds a client command: " + reading.command);
    // A flagged statement is named by a line of the script.
    if (const long line = NoteOutsideTheScript(script, written); line != 0)
        Finding(d, script, written, "a note names line " + std::to_string(line) + ", which the script does not hold");
    // No statement of the written script reaches a place outside the run's.
    if (const std::string named = VictimPlaceNamed(written, d.targetDialect); !named.empty())
        Finding(d, script, written, "a statement of the written script names a place outside the run's: " + named);
    if (converted < 0) {
        if (reading.statements > 0)
            Finding(d, script, written, "statements written without a count of the script's statements");
        if (sends > 0 && status == 0)
            Finding(d, script, written,
                    "the source's client sends " + std::to_string(sends) +
                        " statement(s), and the run ended well with no count of the script's statements");
        return 0;
    }
    // A script the conversion reads in another encoding holds other
    // statements than those its client sends.
    const bool anotherEncoding = fuzzsends::ReadInAnotherEncoding(script);
    // Nor is the mysql client's reading known after a statement that sets
    // the session's sql_mode to a mode the harness cannot tell (a value the
    // server computes, a SET STATEMENT, a routine that may set it): its
    // strings and names may end elsewhere from there on.
    const bool modeUnknown =
        d.sourceDialect == ScriptDialect::MySql && fuzzsends::MySqlModeUnknown(fuzzsends::MySqlClientReadText(script));
    if (sends > static_cast<std::size_t>(counts.accounted) && !anotherEncoding && !modeUnknown)
        Finding(d, script, written,
                "the source's client sends " + std::to_string(sends) + " statement(s), of which the run gave an account of " +
                    std::to_string(counts.accounted) + " (converted, flagged or dropped with a note)");
    const std::string log = TextOf(g_folder / "out" / "morvane.log");
    const std::size_t flaggedAndWritten = FlaggedAndWritten(log, written);
    std::size_t allowed = static_cast<std::size_t>(converted) + flaggedAndWritten;
    const std::size_t rowsBeyond = d.sourceDialect == ScriptDialect::PostgreSql && d.targetDialect == ScriptDialect::MySql
                                       ? RowsBeyondTheirCopies(script)
                                       : 0;
    allowed += rowsBeyond;
    // A MySQL-family ALTER TABLE of several changes (a RENAME TABLE of
    // several pairs) is one statement of each into PostgreSQL, which the
    // log counts once.
    const std::size_t piecesBeyond =
        d.sourceDialect == ScriptDialect::MySql && d.targetDialect == ScriptDialect::PostgreSql
            ? fuzzkinds::PiecesBeyondTheirStatements(script, written)
            : 0;
    allowed += piecesBeyond;
    // Nor does a statement arrive that the source's client never sends
    // (psql's or sqlite3's reading of a statement's end, which the written
    // script's is measured by; the mysql client sends the statements a
    // delimiter other than ";" ends as one text, which the server runs as
    // several, and the run converts as those).
    // Both read by the same readers (ClientSends.h), but for what the writer
    // adds: the MySQL family's opening, the moves of a sequence.
    // One source statement may stand as several in the written script
    // (CompanionsOf): those beside it are counted by their kinds alone.
    const std::size_t companions = fuzzkinds::CompanionsOf(written, d.targetDialect);
    std::size_t targetSends = fuzzsends::ClientSends(written, d.targetDialect);
    targetSends -= std::min(targetSends, companions);
    if (d.targetDialect == ScriptDialect::MySql && written.rfind("SET NAMES ", 0) == 0 && targetSends > 0)
        --targetSends;
    for (std::size_t at = written.find(kZeroKept); at != std::string::npos && targetSends > 0;
         at = written.find(kZeroKept, at + 1))
        --targetSends;
    for (std::size_t at = written.find(kStopHead); at != std::string::npos && targetSends > 0;
         at = written.find(kStopHead, at + 1))
        if (const std::size_t end = written.find("END$$;", at);
            d.targetDialect == ScriptDialect::PostgreSql && (at == 0 || written[at - 1] == '\n') &&
            end != std::string::npos && ConvertersStop(written, at, end + 5))
            --targetSends;
    for (std::size_t at = written.find("SELECT setval(pg_get_serial_sequence('");
         at != std::string::npos && targetSends > 0; at = written.find("SELECT setval(pg_get_serial_sequence('", at + 1))
        --targetSends;
    if (d.sourceDialect != ScriptDialect::MySql && targetSends > sends + rowsBeyond)
        Finding(d, script, written,
                "the target's client sends " + std::to_string(targetSends) +
                    " statement(s), more than the source's client sends (" + std::to_string(sends) + ", and " +
                    std::to_string(rowsBeyond) + " INSERT(s) of COPY rows)");
    if (reading.statements > allowed + companions)
        Finding(d, script, written,
                "the client sends " + std::to_string(reading.statements) + " statement(s), of which the run reported " +
                    std::to_string(converted) + " converted (and " + std::to_string(rowsBeyond) +
                    " INSERT(s) of COPY rows, " + std::to_string(piecesBeyond) +
                    " statement(s) of the changes of an ALTER TABLE beyond its first, " + std::to_string(companions) +
                    " statement(s) beside a CREATE TABLE or SEQUENCE, " + std::to_string(flaggedAndWritten) +
                    " flagged and written as statements)");
    // The same kind by kind, for the kinds a conversion keeps: no more of
    // each arrives than the source's client sends, and none the source's
    // client sends is missing from the written script without a note that
    // names it, so that a statement lost is not hidden by another of
    // another kind in the totals.
    // A script that opens with a UTF-16 byte order mark the conversion
    // reads in that encoding, where the client reads its bytes: its notes
    // hold another text (anotherEncoding above).
    const fuzzkinds::Kinds source = fuzzkinds::SourceKinds(script, d.sourceDialect);
    const fuzzkinds::Kinds noted = fuzzkinds::NotedKinds(written, d.targetDialect);
    for (std::size_t k = 0; k < fuzzkinds::kKeptKinds.size(); ++k) {
        const std::string kind(fuzzkinds::kKeptKinds[k]);
        const std::size_t fromCopies = k == 0 ? source.copies + rowsBeyond : 0;
        const std::size_t sourceRuns = source.run[k] + (d.targetDialect == ScriptDialect::MySql ? fromCopies : 0);
        if (reading.kinds.sent[k] > sourceRuns && !modeUnknown)
            Finding(d, script, written,
                    "the target's client sends " + std::to_string(reading.kinds.sent[k]) + " " + kind +
                        " statement(s), more than the source's client (" + std::to_string(source.run[k]) + ", and " +
                        std::to_string(sourceRuns - source.run[k]) + " INSERT(s) of COPY rows)");
        if (!anotherEncoding && !modeUnknown && source.sent[k] > reading.kinds.run[k] + noted.run[k])
            Finding(d, script, written,
                    "the source's client sends " + std::to_string(source.sent[k]) + " " + kind +
                        " statement(s), of which the written script holds " + std::to_string(reading.kinds.run[k]) +
                        " and its notes name " + std::to_string(noted.run[k]));
    }
    // Nor does a statement of a kept kind arrive naming a table no
    // statement of that kind the source's client sends names (nor, for an
    // INSERT, a COPY of the source): one written in place of another of
    // its kind, which the counts above take for it.
    for (const std::string& object : reading.kinds.objects) {
        const auto among = [&](const std::vector<std::string>& objects) {
            return std::find(objects.begin(), objects.end(), object) != objects.end();
        };
        if (!modeUnknown && !among(source.objects) && !(object.rfind("0 ", 0) == 0 && among(source.copied)))
            Finding(d, script, written,
                    "the target's client sends " + std::string(fuzzkinds::kKeptKinds[object[0] - '0']) +
                        " naming " + object.substr(2) + ", which no statement of that kind the source's client "
                        "sends names");
    }
    return 0;
}
