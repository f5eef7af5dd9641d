// Forms of real scripts that each dialect reads its own way: the source's
// own server (or sqlite3, the shell that runs SQLite scripts) reads the
// script first and is the oracle; the converted script runs on the real
// target, whose values must then be the source's, byte for byte (texts are
// compared as the hex of their UTF-8 bytes).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "dbms/DBMSTypes.h"
#include "support/DbServers.h"
#include "support/FlaggedLines.h"
#include "support/Process.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"
#include "testing/RulesTesting.h"

using morvane::rules::testing::Convert;
using morvane::rules::testing::Converted;
using morvane::rules::testing::ConvertFile;
using morvane::testing::BackQuoted;
using morvane::testing::FlaggedLines;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::Quoted;

namespace {

constexpr std::int64_t kSqlite = 60;

std::string Describe(const Converted& c)
{
    std::string tokens;
    for (const auto& t : c.unexpectedTokens)
        tokens += " [" + t + "]";
    return "result " + std::to_string(c.result) + ": " + c.error + tokens + "\n" + c.text;
}


std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The text without the line breaks and blanks at its end (with `lead`, at
// its start too).
std::string TrimmedText(std::string text, bool lead = false)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    if (!lead)
        return text;
    const size_t first = text.find_first_not_of("\n ");
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The text of a script converted whole because it creates the table
// `marker` names twice, without the lines that name that table, and its
// end's line breaks and blanks (with `lead`, its start's too): what the
// same script without those statements converts to in batches.
std::string WithoutLinesNaming(const std::string& text, const std::string& marker, bool lead = false)
{
    std::string kept;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(at, end - at);
        if (line.find(marker) == std::string::npos)
            kept += line;
        at = end;
    }
    return TrimmedText(kept, lead);
}

// The whole conversion of a script that converts in batches, asked for
// through the environment for the scope of a WholeConversion (Whole gives
// one conversion so), and the trace that says so.
const std::string kForcedWhole = "the script is converted whole: MORVANE_SCRIPT_WHOLE asks for it";
class WholeConversion {
public:
    explicit WholeConversion(bool on = true) : m_on(on)
    {
        if (m_on)
            setenv("MORVANE_SCRIPT_WHOLE", "1", 1);
    }
    ~WholeConversion()
    {
        if (m_on)
            unsetenv("MORVANE_SCRIPT_WHOLE");
    }
    WholeConversion(const WholeConversion&) = delete;
    WholeConversion& operator=(const WholeConversion&) = delete;

private:
    bool m_on;
};
template <typename Conversion>
Converted Whole(Conversion&& convert, bool on = true)
{
    WholeConversion forced(on);
    return convert();
}
// And, in any direction, a value that holds a control character beside
// its control picture, which the converted text cannot tell apart: its
// INSERT is then written back for manual work with a line of its own
// (in the batch that holds it, where the script converts in batches).
std::string PicturesFlagged(std::int64_t source, const std::string& table = "zz")
{
    const std::string name = source == kSqlite ? table : source == VQDB_DB_POSTGRESQL ? "public." + table : "`" + table + "`";
    return "CREATE TABLE " + name + " (a text);\nINSERT INTO " + name + " VALUES ('" + table + "\x01\xE2\x90\x81');\n";
}
// The whole conversion's text of a script that PicturesFlagged ends, without
// what those statements wrote.
std::string WithoutPictures(const std::string& text, const std::string& table = "zz", bool lead = false)
{
    return WithoutLinesNaming(WithoutLinesNaming(text, table, lead), "beside their control pictures", lead);
}
// The same statements for the MySQL family.
const std::string kMySqlWhole = PicturesFlagged(VQDB_DB_MARIADB);

// The mariadb client's rows with "|" between values, as psql writes them.
std::string Piped(const std::string& rows) { return Replaced(rows, "\t", "|"); }

// Runs a SQLite or MariaDB script on its source (sqlite3 on a file of a
// folder of its own, MariaDB in a fresh database) and gives the source's
// answer to the query (one line a row, each ending in a line break).
std::string SourceRows(std::int64_t source, const std::string& script, const std::string& query, const std::string& database)
{
    if (source == kSqlite) {
        morvane::testing::TempDir dir;
        const morvane::testing::ProcessResult made =
            morvane::testing::runProcess({"sqlite3", "-bail", (dir / (database + ".db")).string()}, script + "\n" + query);
        EXPECT_EQ(made.exitCode, 0) << made.err;
        return made.out;
    }
    auto& my = MariaDbServer::instance();
    MariaDbServer::instance().freshDatabase(database);
    const morvane::testing::ProcessResult made = my.mysql(script, database);
    EXPECT_EQ(made.exitCode, 0) << made.err;
    const std::string rows = Piped(my.query(query, database)) + "\n";
    my.query("DROP DATABASE " + database + ";");
    return rows;
}

} // namespace

// A MariaDB column kept by ON UPDATE CURRENT_TIMESTAMP is kept in
// PostgreSQL by a trigger: each UPDATE stamps the same columns on both
// servers (one that changes another value stamps, one that changes nothing
// or sets the column itself does not), with names that need quoting.
TEST(ScriptForms, OnUpdateCurrentTimestampStampsTheRowInPostgreSqlAsMariaDbDoes)
{
    const std::string table = "stamp\"ed";
    const std::string stamp = "ch'anged";
    const std::string script =
        "CREATE TABLE " + BackQuoted(table) + " (\n"
        "  `id` int NOT NULL PRIMARY KEY,\n"
        "  `name` varchar(20),\n"
        "  " + BackQuoted(stamp) + " timestamp NOT NULL DEFAULT current_timestamp() ON UPDATE current_timestamp(),\n"
        "  `t2` datetime NULL DEFAULT NULL ON UPDATE CURRENT_TIMESTAMP\n"
        ") ENGINE=InnoDB;\n"
        "CREATE TABLE `plain` (`id` int, `at` timestamp NULL DEFAULT NULL);\n";
    auto& my = MariaDbServer::instance();
    auto& pg = PgServer::instance();
    MariaDbServer::instance().freshDatabase("forms_stamp_source");
    ASSERT_NO_THROW(my.query(script, "forms_stamp_source"));

    const Converted c = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, script);
    ASSERT_EQ(c.result, 0) << Describe(c);
    EXPECT_EQ(c.text.find("ON UPDATE"), std::string::npos) << c.text;
    PgServer::instance().freshDatabase("forms_stamp");
    ASSERT_NO_THROW(pg.query(c.text, "forms_stamp")) << c.text;
    // One trigger, on the table whose columns need it.
    EXPECT_EQ(pg.query("SELECT string_agg(event_object_table || ':' || action_timing || ' ' || event_manipulation, ',') "
                       "FROM information_schema.triggers", "forms_stamp"),
              table + ":BEFORE UPDATE");

    struct Step {
        const char* label;
        std::string set;       // with {s} for the stamped column
        const char* stamped;   // whether each stamped column then holds the current time
    };
    const std::vector<Step> steps = {
        {"another value changes", "name = 'b'", "1|1"},
        {"no value changes", "name = 'a'", "0|0"},
        {"the column is set beside another value", "name = 'c', {s} = '2003-03-03 00:00:00'", "0|1"},
        {"only the column is set", "{s} = '2004-04-04 00:00:00'", "0|1"},
    };
    const auto run = [&](bool onPg, const std::string& set) {
        const std::string t = onPg ? Quoted(table) : BackQuoted(table);
        const std::string s = onPg ? Quoted(stamp) : BackQuoted(stamp);
        const std::string reset = "UPDATE " + t + " SET name = 'a', " + s + " = '2001-01-01 00:00:00', t2 = '2001-01-01 00:00:00' WHERE id = 1;\n";
        const std::string update = "UPDATE " + t + " SET " + Replaced(set, "{s}", s) + " WHERE id = 1;\n";
        if (onPg)
            return pg.query(reset + update + "SELECT (" + s + " > '2020-01-01')::int || '|' || (t2 > '2020-01-01')::int FROM " + t + ";",
                            "forms_stamp");
        return Piped(my.query(reset + update + "SELECT " + s + " > '2020-01-01', t2 > '2020-01-01' FROM " + t + ";",
                              "forms_stamp_source"));
    };
    ASSERT_NO_THROW(my.query("INSERT INTO " + BackQuoted(table) + " VALUES (1, 'a', '2001-01-01', '2001-01-01');", "forms_stamp_source"));
    ASSERT_NO_THROW(pg.query("INSERT INTO " + Quoted(table) + " VALUES (1, 'a', '2001-01-01', '2001-01-01');", "forms_stamp"));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        const std::string source = run(false, step.set);
        EXPECT_EQ(source, step.stamped);
        EXPECT_EQ(run(true, step.set), source);
    }
    my.query("DROP DATABASE forms_stamp_source;");
    pg.query("DROP DATABASE forms_stamp;");
}

// PostgreSQL's escape strings (E'...') in a source script: each value, as
// PostgreSQL reads it, arrives in MariaDB; a comment stays one.
TEST(ScriptForms, EscapeStringsOfPostgreSqlArriveAsTheirValues)
{
    const std::vector<std::string> literals = {
        "E'it\\'s'",
        "E'a\\\\b'",
        "E'line\\nbreak\\ttab\\rreturn'",
        "E'\\101\\x42\\u00e9\\U0001F600'",
        "E'\\xC3\\xA9\\q'''",
        "E'\\f\\b\\7\\x1b'",
        "e'100%\\045 %41'",
        "E'\\0101'",
        "E'joined\\\nline'",
        "'C:\\dir\\'",
        "E''",
    };
    std::string script = "CREATE TABLE esc (id integer PRIMARY KEY, v text DEFAULT E'de\\tfault');\n";
    for (size_t i = 0; i < literals.size(); ++i)
        script += "INSERT INTO esc VALUES (" + std::to_string(i + 1) + ", " + literals[i] + ");\n";
    script += "INSERT INTO esc (id) VALUES (99);\n";
    // A plain comment of PostgreSQL, which the MySQL family would run.
    script += "/*!50001 INSERT INTO esc VALUES (100, 'ran') */ /*M!100100 INSERT INTO esc VALUES (101, 'ran') */\n";
    auto& pg = PgServer::instance();
    auto& my = MariaDbServer::instance();
    PgServer::instance().freshDatabase("forms_escape_source");
    ASSERT_NO_THROW(pg.query(script, "forms_escape_source"));
    const std::string expected =
        pg.query("SELECT id || '|' || upper(encode(convert_to(v, 'UTF8'), 'hex')) FROM esc ORDER BY id", "forms_escape_source");

    const Converted c = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, script);
    ASSERT_EQ(c.result, 0) << Describe(c);
    EXPECT_EQ(c.text.find("Unconverted statement"), std::string::npos) << c.text;
    MariaDbServer::instance().freshDatabase("forms_escape");
    ASSERT_NO_THROW(my.query(c.text, "forms_escape")) << c.text;
    EXPECT_EQ(my.query("SELECT CONCAT(id, '|', hex(v)) FROM esc ORDER BY id", "forms_escape"), expected) << c.text;
    // The oracle read every escape: no value is its own spelling.
    EXPECT_NE(expected.find("\n4|4142C3A9F09F9880\n"), std::string::npos) << expected;
    my.query("DROP DATABASE forms_escape;");
    pg.query("DROP DATABASE forms_escape_source;");
}

// Every string form of PostgreSQL 15 in a source script, in both modes of
// standard_conforming_strings as the script sets them: PostgreSQL reads the
// script first (the oracle); converted, it runs on MariaDB and, converted
// into PostgreSQL, on PostgreSQL again, and each value is PostgreSQL's,
// byte for byte.
TEST(ScriptForms, EveryStringFormOfPostgreSqlArrivesAsItsValue)
{
    struct Literal {
        const char* label;
        const char* text;
    };
    const std::vector<Literal> literals = {
        {"Unicode escapes", "U&'d\\0061t\\+000061'"},
        {"Unicode escapes beyond the BMP and as a surrogate pair", "U&'\\00e9 \\+01F600 \\D83D\\DE00'"},
        {"Unicode escape of its own escape, a quote", "u&'a''b\\\\c'"},
        {"Unicode escapes with another escape character", "U&'!00e9!!\\' UESCAPE '!'"},
        {"a percent sign as the escape character", "U&'%0041%%' \n UESCAPE '%'"},
        {"dollar quotes", "$$it's; done\\n$$"},
        {"dollar quotes holding other tags", "$q$a$b$c$q$"},
        {"a tag right before the closing one", "$q$a$b$q$"},
        {"dollar signs before the closing tag", "$q$$$q$"},
        {"empty dollar quotes", "$$$$"},
        {"a tag with an underscore and digits", "$_x1$ $x$ $_x1$"},
        {"a bit string", "B'0101'"},
        {"a hexadecimal bit string", "X'1Fa0'"},
        {"an empty bit string", "b''"},
        {"a national string", "N'it''s'"},
        {"an escape string", "E'tab\\there'"},
        {"a backslash in a standard string", "'C:\\dir\\'"},
    };
    // Values after each SET: read with backslash escapes, then as the
    // standard again.
    const std::vector<Literal> nonstandard = {
        {"a line break escape", "'p\\nq'"},
        {"an escaped quote", "'it\\'s'"},
        {"a doubled backslash in a national string", "N'a\\\\b'"},
        {"an octal escape", "'\\101\\x42'"},
    };
    std::string script = "CREATE TABLE forms (id integer PRIMARY KEY, v text);\n";
    int id = 0;
    for (const Literal& l : literals)
        script += "INSERT INTO forms VALUES (" + std::to_string(++id) + ", " + l.text + ");\n";
    script += "SET standard_conforming_strings = off;\n";
    for (const Literal& l : nonstandard)
        script += "INSERT INTO forms VALUES (" + std::to_string(++id) + ", " + l.text + ");\n";
    script += "INSERT INTO forms VALUES (" + std::to_string(++id) + ", $$a\\nb$$);\n";
    script += "/* a comment */ INSERT INTO forms VALUES (" + std::to_string(++id) + ", 'after a comment\\t');\n";
    script += "SET standard_conforming_strings TO 'on';\n";
    script += "INSERT INTO forms VALUES (" + std::to_string(++id) + ", 'p\\nq');\n";
    script += "SET SESSION standard_conforming_strings TO false;\n";
    script += "INSERT INTO forms VALUES (" + std::to_string(++id) + ", 'again\\\\');\n";
    script += "SET standard_conforming_strings = DEFAULT;\n";
    script += "INSERT INTO forms VALUES (" + std::to_string(++id) + ", 'standard\\');\n";
    // Each form that gives the setting its default again.
    for (const char* reset : {"RESET standard_conforming_strings;\n", "RESET ALL;\n", "DISCARD ALL;\n"}) {
        script += "SET standard_conforming_strings = off;\n";
        script += "INSERT INTO forms VALUES (" + std::to_string(++id) + ", 'off\\'s');\n";
        script += reset;
        script += "INSERT INTO forms VALUES (" + std::to_string(++id) + ", 'on\\');\n";
    }
    auto& pg = PgServer::instance();
    auto& my = MariaDbServer::instance();
    pg.freshDatabase("forms_literal_source");
    ASSERT_NO_THROW(pg.query(script, "forms_literal_source"));
    const std::string rows = "SELECT id || '|' || upper(encode(convert_to(v, 'UTF8'), 'hex')) FROM forms ORDER BY id";
    const std::string expected = pg.query(rows, "forms_literal_source");
    ASSERT_EQ(std::count(expected.begin(), expected.end(), '\n') + 1, id) << expected;
    // The oracle read the forms: no value is its own spelling.
    EXPECT_NE(expected.find("\n8|612462\n"), std::string::npos) << expected;  // $q$a$b$q$
    EXPECT_NE(expected.find("\n18|700A71\n"), std::string::npos) << expected;  // 'p\nq' with the setting off

    const Converted c = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, script);
    ASSERT_EQ(c.result, 0) << Describe(c);
    EXPECT_EQ(c.text.find("Unconverted statement"), std::string::npos) << c.text;
    my.freshDatabase("forms_literal");
    ASSERT_NO_THROW(my.query(c.text, "forms_literal")) << c.text;
    EXPECT_EQ(my.query("SELECT CONCAT(id, '|', hex(v)) FROM forms ORDER BY id", "forms_literal"), expected) << c.text;
    my.query("DROP DATABASE forms_literal;");

    const Converted same = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL, script);
    ASSERT_EQ(same.result, 0) << Describe(same);
    pg.freshDatabase("forms_literal_target");
    ASSERT_NO_THROW(pg.query(same.text, "forms_literal_target")) << same.text;
    EXPECT_EQ(pg.query(rows, "forms_literal_target"), expected) << same.text;
    pg.query("DROP DATABASE forms_literal_target;");
    pg.query("DROP DATABASE forms_literal_source;");

    // Each form alone, so that a failure names it.
    for (const Literal& l : literals) {
        SCOPED_TRACE(l.label);
        const Converted one = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, std::string("SELECT ") + l.text + ";\n");
        EXPECT_EQ(one.result, 0) << Describe(one);
        EXPECT_EQ(one.text.find("Unconverted statement"), std::string::npos) << one.text;
    }
}

// A function or aggregate that a PostgreSQL script creates itself is no
// function of the target, whatever its name: a view that calls it is
// flagged with the name (MariaDB's GROUP_CONCAT joins with "," where the
// script's own joins with ", "), and so is the CREATE, whole, however many
// ";" its dollar-quoted body holds; the statements between them convert.
// psql's conditionals choose which statements run; dropped with a note, as
// the other meta-commands are, every branch would run on the target. The
// conditional is flagged whole instead, into either family, by the line of
// its \if, and none of the statements of its branches is written where
// the target runs it. So is a command that reads another file
// (\include_relative), whose statements the converted script does not carry.
TEST(ScriptForms, PsqlConditionalsAreFlaggedNotDropped)
{
    const std::string script = "CREATE TABLE kept (id integer);\n"   // 1
                               "\\if :full\n"                       // 2
                               "INSERT INTO kept VALUES (1);\n"      // 3
                               "\\elif :some\n"                     // 4
                               "INSERT INTO kept VALUES (2);\n"      // 5
                               "\\else\n"                           // 6
                               "INSERT INTO kept VALUES (3);\n"      // 7
                               "\\endif\n"                          // 8
                               "\\set ON_ERROR_STOP on\n"           // 9
                               "\\include_relative more.sql\n"      // 10
                               "\\echo done\n";                     // 11
    for (const std::int64_t target : {VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB}) {
        SCOPED_TRACE(target == VQDB_DB_POSTGRESQL ? "into PostgreSQL" : "into MariaDB");
        const Converted c = Convert(VQDB_DB_POSTGRESQL, target, script);
        ASSERT_EQ(c.result, 0) << Describe(c);
        EXPECT_EQ(FlaggedLines(c.text), (std::set<int>{2, 10})) << c.text;
        EXPECT_NE(c.text.find("needs manual work: a command of psql that loads data from a file beside the script, which the "
                              "converted script does not carry: \\include_relative more.sql"),
                  std::string::npos)
            << c.text;
        EXPECT_NE(c.text.find("needs manual work: a conditional of psql, which chooses the statements that run"),
                  std::string::npos)
            << c.text;
        EXPECT_NE(c.text.find("-- \\elif :some\n"), std::string::npos) << c.text;
        EXPECT_NE(c.text.find("-- Session statement of the source dropped: \\set ON_ERROR_STOP on"), std::string::npos) << c.text;
        for (std::size_t at = c.text.find("INSERT INTO"); at != std::string::npos; at = c.text.find("INSERT INTO", at + 1))
            EXPECT_EQ(c.text.compare(c.text.rfind('\n', at) + 1, 3, "-- "), 0) << c.text;
    }
}

// A script's own ROLLBACK, SAVEPOINT, ROLLBACK TO and RELEASE go with its
// BEGIN and COMMIT. Into the source's family they are carried as written,
// so that the target's session leaves each block as the source's did: the
// converted script loads the rows the native client loads from the script
// itself. Into the other family BEGIN and COMMIT are dropped with a note,
// and a ROLLBACK dropped so too would let the rows it undid arrive: each
// is flagged for manual work, by its name.
TEST(ScriptForms, TransactionsRollbacksAndSavepointsOfAScript)
{
    const std::string script = "CREATE TABLE t (id integer PRIMARY KEY, v text);\n"  // 1
                               "BEGIN;\n"                                           // 2
                               "INSERT INTO t VALUES (1, 'rolled back');\n"         // 3
                               "ROLLBACK;\n"                                        // 4
                               "INSERT INTO t VALUES (2, 'kept');\n"                // 5
                               "BEGIN;\n"                                           // 6
                               "INSERT INTO t VALUES (3, 'before the savepoint');\n" // 7
                               "SAVEPOINT sp;\n"                                    // 8
                               "INSERT INTO t VALUES (4, 'undone');\n"              // 9
                               "ROLLBACK TO SAVEPOINT sp;\n"                        // 10
                               "RELEASE SAVEPOINT sp;\n"                            // 11
                               "COMMIT;\n";                                         // 12
    const std::string rows = "2|kept\n3|before the savepoint";
    auto& pg = PgServer::instance();
    auto& my = MariaDbServer::instance();
    // What the native clients load from the script itself.
    pg.freshDatabase("forms_txn_source");
    ASSERT_EQ(pg.psql(script, "forms_txn_source").exitCode, 0);
    ASSERT_EQ(pg.query("SELECT id, v FROM t ORDER BY id", "forms_txn_source"), rows);
    ASSERT_EQ(SourceRows(VQDB_DB_MARIADB, script, "SELECT id, v FROM t ORDER BY id", "forms_txn_source"), rows + "\n");
    ASSERT_EQ(SourceRows(kSqlite, script, "SELECT id, v FROM t ORDER BY id;", "forms_txn_source"), rows + "\n");

    struct Direction {
        std::int64_t source;
        std::int64_t target;
        bool sameFamily;
    };
    for (const Direction& d : std::vector<Direction>{{VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL, true},
                                                     {VQDB_DB_MySQL, VQDB_DB_MARIADB, true},
                                                     {VQDB_DB_MARIADB, VQDB_DB_MARIADB, true},
                                                     {VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, false},
                                                     {VQDB_DB_MySQL, VQDB_DB_POSTGRESQL, false},
                                                     {kSqlite, VQDB_DB_POSTGRESQL, false},
                                                     {kSqlite, VQDB_DB_MARIADB, false}}) {
        SCOPED_TRACE(std::to_string(d.source) + " into " + std::to_string(d.target));
        const Converted c = Convert(d.source, d.target, script);
        ASSERT_EQ(c.result, 0) << Describe(c);
        if (!d.sameFamily) {
            EXPECT_EQ(FlaggedLines(c.text), (std::set<int>{4, 8, 10, 11})) << c.text;
            for (const char* flag : {"needs manual work: ROLLBACK of the source's transaction, whose BEGIN and COMMIT the "
                                     "target does not run: ROLLBACK;",
                                     "needs manual work: SAVEPOINT of the source's transaction, whose BEGIN and COMMIT "
                                     "the target does not run: SAVEPOINT sp;",
                                     "ROLLBACK of the source's transaction, whose BEGIN and COMMIT the target does not "
                                     "run: ROLLBACK TO SAVEPOINT sp;",
                                     "RELEASE of the source's transaction, whose BEGIN and COMMIT the target does not "
                                     "run: RELEASE SAVEPOINT sp;"})
                EXPECT_NE(c.text.find(flag), std::string::npos) << flag << "\n" << c.text;
            EXPECT_NE(c.text.find("-- Session statement of the source dropped: BEGIN"), std::string::npos) << c.text;
            continue;
        }
        EXPECT_EQ(FlaggedLines(c.text), std::set<int>{}) << c.text;
        for (const char* kept : {"\nROLLBACK;", "\nSAVEPOINT ", "\nROLLBACK TO SAVEPOINT sp;", "\nRELEASE SAVEPOINT sp;"})
            EXPECT_NE(c.text.find(kept), std::string::npos) << kept << "\n" << c.text;
        if (d.target == VQDB_DB_POSTGRESQL) {
            pg.freshDatabase("forms_txn");
            const auto loaded = pg.psql(c.text, "forms_txn");
            ASSERT_EQ(loaded.exitCode, 0) << loaded.err << c.text;
            EXPECT_EQ(pg.query("SELECT id, v FROM t ORDER BY id", "forms_txn"), rows);
        } else {
            my.freshDatabase("forms_txn");
            const auto loaded = my.mysql(c.text, "forms_txn");
            ASSERT_EQ(loaded.exitCode, 0) << loaded.err << c.text;
            EXPECT_EQ(Piped(my.query("SELECT id, v FROM t ORDER BY id", "forms_txn")), rows);
            my.query("DROP DATABASE forms_txn;");
        }
    }

    // PostgreSQL's other spellings: START TRANSACTION opens a block as
    // BEGIN does, END closes it as COMMIT does, ABORT rolls it back. Into
    // MariaDB the ABORT is flagged by name, the others dropped with a note
    // as BEGIN and COMMIT are.
    const std::string spelt = "CREATE TABLE t (id integer PRIMARY KEY, v text);\n"          // 1
                              "START TRANSACTION ISOLATION LEVEL SERIALIZABLE, READ WRITE;\n" // 2
                              "INSERT INTO t VALUES (1, 'aborted');\n"                    // 3
                              "ABORT;\n"                                                 // 4
                              "START TRANSACTION;\n"                                     // 5
                              "INSERT INTO t VALUES (2, 'ended');\n"                     // 6
                              "END;\n";                                                  // 7
    pg.freshDatabase("forms_txn_source");
    ASSERT_EQ(pg.psql(spelt, "forms_txn_source").exitCode, 0);
    ASSERT_EQ(pg.query("SELECT id, v FROM t ORDER BY id", "forms_txn_source"), "2|ended");
    const Converted same = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL, spelt);
    ASSERT_EQ(same.result, 0) << Describe(same);
    EXPECT_EQ(FlaggedLines(same.text), std::set<int>{}) << same.text;
    pg.freshDatabase("forms_txn");
    const auto loaded = pg.psql(same.text, "forms_txn");
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err << same.text;
    EXPECT_EQ(pg.query("SELECT id, v FROM t ORDER BY id", "forms_txn"), "2|ended");
    const Converted other = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, spelt);
    ASSERT_EQ(other.result, 0) << Describe(other);
    EXPECT_EQ(FlaggedLines(other.text), std::set<int>{4}) << other.text;
    EXPECT_NE(other.text.find("needs manual work: ABORT of the source's transaction"), std::string::npos) << other.text;
    for (const char* note : {"-- Session statement of the source dropped: START TRANSACTION ISOLATION",
                             "-- Session statement of the source dropped: END;"})
        EXPECT_NE(other.text.find(note), std::string::npos) << note << "\n" << other.text;

    // The MySQL family has no END statement (one is left where a routine
    // written without DELIMITER broke apart): flagged into either family.
    for (const std::int64_t target : {VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL}) {
        const Converted c = Convert(VQDB_DB_MySQL, target, "CREATE TABLE t (id int);\nEND;\n");
        ASSERT_EQ(c.result, 0) << Describe(c);
        EXPECT_EQ(FlaggedLines(c.text), std::set<int>{2}) << c.text;
        EXPECT_NE(c.text.find("needs manual work: END, which is no statement of the MySQL family: END;"), std::string::npos)
            << c.text;
    }
}

// Tables and columns named by the words of a script's transactions are
// names still, in every direction, where the source takes them bare (the
// MySQL family reserves RELEASE): each table arrives with its row.
TEST(ScriptForms, TablesAndColumnsNamedByTheWordsOfTransactions)
{
    const std::string pgScript = "CREATE TABLE rollback (release integer, savepoint text, abort text);\n"
                                 "INSERT INTO rollback (release, savepoint, abort) VALUES (1, 'a', 'b');\n";
    const std::string myScript = "CREATE TABLE rollback (savepoint text, abort integer);\n"
                                 "INSERT INTO rollback (savepoint, abort) VALUES ('a', 1);\n";
    const std::string liteScript = "CREATE TABLE rollback (release integer, savepoint text, abort text);\n"
                                   "INSERT INTO rollback (release, savepoint, abort) VALUES (1, 'a', 'b');\n";
    struct Direction {
        std::int64_t source;
        std::int64_t target;
        const std::string& script;
        const char* columns;  // as the target's query names them
        const char* rows;
    };
    // Each source takes its script as written.
    PgServer::instance().freshDatabase("forms_txn_names");
    ASSERT_EQ(PgServer::instance().psql(pgScript, "forms_txn_names").exitCode, 0);
    ASSERT_EQ(SourceRows(VQDB_DB_MARIADB, myScript, "SELECT savepoint, abort FROM rollback", "forms_txn_names"), "a|1\n");
    ASSERT_EQ(SourceRows(kSqlite, liteScript, "SELECT * FROM rollback;", "forms_txn_names"), "1|a|b\n");
    const char* pgColumns = "release, savepoint, abort";
    const char* myColumns = "`release`, `savepoint`, `abort`";
    for (const Direction& d : std::vector<Direction>{
             {VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL, pgScript, pgColumns, "1|a|b"},
             {VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, pgScript, myColumns, "1|a|b"},
             {VQDB_DB_MySQL, VQDB_DB_MARIADB, myScript, "`savepoint`, `abort`", "a|1"},
             {VQDB_DB_MySQL, VQDB_DB_POSTGRESQL, myScript, "savepoint, abort", "a|1"},
             {kSqlite, VQDB_DB_POSTGRESQL, liteScript, pgColumns, "1|a|b"},
             {kSqlite, VQDB_DB_MARIADB, liteScript, myColumns, "1|a|b"}}) {
        SCOPED_TRACE(std::to_string(d.source) + " into " + std::to_string(d.target));
        const Converted c = Convert(d.source, d.target, d.script);
        ASSERT_EQ(c.result, 0) << Describe(c);
        EXPECT_EQ(FlaggedLines(c.text), std::set<int>{}) << c.text;
        if (d.target == VQDB_DB_POSTGRESQL) {
            auto& pg = PgServer::instance();
            pg.freshDatabase("forms_txn_names");
            const auto loaded = pg.psql(c.text, "forms_txn_names");
            ASSERT_EQ(loaded.exitCode, 0) << loaded.err << c.text;
            EXPECT_EQ(pg.query(std::string("SELECT ") + d.columns + " FROM \"rollback\"", "forms_txn_names"), d.rows);
        } else {
            auto& my = MariaDbServer::instance();
            my.freshDatabase("forms_txn_names");
            const auto loaded = my.mysql(c.text, "forms_txn_names");
            ASSERT_EQ(loaded.exitCode, 0) << loaded.err << c.text;
            EXPECT_EQ(Piped(my.query(std::string("SELECT ") + d.columns + " FROM `rollback`", "forms_txn_names")), d.rows);
            my.query("DROP DATABASE forms_txn_names;");
        }
    }
}

TEST(ScriptForms, CallsOfAScriptsOwnFunctionsAreFlaggedNotMapped)
{
    const std::string script =
        "CREATE FUNCTION public.join_comma(acc text, v text) RETURNS text LANGUAGE plpgsql AS $body$\n"
        "BEGIN\n"
        "  IF acc IS NULL THEN RETURN v; END IF;\n"
        "  RETURN acc || ', ' || v;\n"
        "END;\n"
        "$body$;\n"
        "CREATE AGGREGATE public.group_concat(text) (SFUNC = public.join_comma, STYPE = text);\n"
        "CREATE OR REPLACE FUNCTION Shout(t text) RETURNS text AS $$ SELECT upper(t); $$ LANGUAGE sql;\n"
        "CREATE TABLE pets (id integer PRIMARY KEY, kind text, name text);\n"
        "INSERT INTO pets VALUES (1, 'cat', 'Tom'), (2, 'cat', 'Kit');\n"
        "CREATE VIEW kinds AS SELECT kind, group_concat(name) AS names FROM pets GROUP BY kind;\n"
        "CREATE VIEW counts AS SELECT kind, count(*) AS n FROM pets GROUP BY kind;\n"
        "CREATE VIEW shouted AS SELECT upper(name) AS loud, shout(name) AS louder FROM pets;\n";
    const Converted c = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, script);
    ASSERT_EQ(c.result, 0) << Describe(c);
    // The two CREATE FUNCTIONs and the CREATE AGGREGATE at their first
    // lines, and the two views that call them, each with the name it calls;
    // the view between them converts, and the script runs whole on MariaDB.
    EXPECT_EQ(FlaggedLines(c.text), (std::set<int>{1, 7, 8, 11, 13})) << c.text;
    EXPECT_NE(c.text.find("(group_concat): CREATE VIEW kinds"), std::string::npos) << c.text;
    EXPECT_NE(c.text.find("(shout): CREATE VIEW shouted"), std::string::npos) << c.text;
    EXPECT_EQ(c.text.find("GROUP_CONCAT"), std::string::npos) << c.text;
    auto& my = MariaDbServer::instance();
    my.freshDatabase("forms_routines");
    ASSERT_NO_THROW(my.query(c.text, "forms_routines")) << c.text;
    EXPECT_EQ(my.query("SELECT table_name FROM information_schema.views WHERE table_schema = 'forms_routines' ORDER BY 1",
                       "forms_routines"),
              "counts");
    my.query("DROP DATABASE forms_routines;");

    // Long enough for batches, the views far behind the aggregate and the
    // functions: the script converts in batches (the views' batch carries
    // the routines it calls), and flags what the short one flags, each at
    // its line, with the name it calls; the script runs whole on MariaDB.
    std::string padding;
    for (int i = 0; i < 2500; ++i)
        padding += "CREATE TABLE pad_" + std::to_string(i) + " (k integer PRIMARY KEY, v text DEFAULT 'x');\n";
    std::string longScript = script;
    longScript.insert(longScript.find("CREATE VIEW kinds"), padding);
    const Converted l = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, longScript);
    ASSERT_EQ(l.result, 0) << Describe(l).substr(0, 2000);
    EXPECT_NE(l.traces.find("is converted in"), std::string::npos) << l.traces.substr(0, 2000);
    EXPECT_EQ(l.traces.find("converted whole"), std::string::npos) << l.traces.substr(0, 2000);
    EXPECT_EQ(FlaggedLines(l.text), (std::set<int>{1, 7, 8, 2511, 2513})) << l.text.substr(l.text.size() - 3000);
    EXPECT_NE(l.text.find("(group_concat): CREATE VIEW kinds"), std::string::npos);
    EXPECT_NE(l.text.find("(shout): CREATE VIEW shouted"), std::string::npos);
    EXPECT_EQ(l.text.find("GROUP_CONCAT"), std::string::npos);
    my.freshDatabase("forms_routines_long");
    ASSERT_NO_THROW(my.query(l.text, "forms_routines_long")) << l.text.substr(l.text.size() - 3000);
    EXPECT_EQ(my.query("SELECT table_name FROM information_schema.views WHERE table_schema = 'forms_routines_long' ORDER BY 1",
                       "forms_routines_long"),
              "counts");
    my.query("DROP DATABASE forms_routines_long;");

    // Without the views that call them, the routines hold the batches up
    // no longer: the script converts in batches, the routines flagged at
    // their lines and the view that calls none converted, as whole.
    std::string uncalled = longScript;
    for (const char* view : {"CREATE VIEW kinds", "CREATE VIEW shouted"}) {
        const std::size_t at = uncalled.find(view);
        uncalled.erase(at, uncalled.find('\n', at) + 1 - at);
    }
    const Converted u = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, uncalled);
    ASSERT_EQ(u.result, 0) << Describe(u).substr(0, 2000);
    EXPECT_NE(u.traces.find("is converted in"), std::string::npos) << u.traces.substr(0, 2000);
    EXPECT_EQ(FlaggedLines(u.text), (std::set<int>{1, 7, 8})) << u.text.substr(0, 2000);
    EXPECT_NE(u.text.find("CREATE VIEW `counts`"), std::string::npos) << u.text.substr(u.text.size() - 2000);
}

// A SQLite script read as its shell reads it: char() of several code
// points, a "#" line between statements a comment and any other "#" an
// error of its statement, N'...' no national string (SQLite has none: the
// name N, then a string), "/*!" a plain comment's start, and an INTEGER
// PRIMARY KEY (in the column or the table's key) the row id that SQLite
// numbers itself, but not an INT key nor one in a table WITHOUT ROWID, and
// which keeps a row id of 0 that a row gives (the MySQL family would number
// it). The statements sqlite3 refuses are the ones flagged; the rows it took arrive
// in PostgreSQL and MariaDB, and the next row's key follows on both.
TEST(ScriptForms, SqliteScriptsAreReadAsSqliteReadsThem)
{
    const std::string script =
        "CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT);\n"                        // 1
        "CREATE TABLE k (a INTEGER, b TEXT, PRIMARY KEY (a));\n"                    // 2
        "CREATE TABLE n (a INT PRIMARY KEY, b TEXT);\n"                             // 3
        "CREATE TABLE w (a INTEGER PRIMARY KEY, b TEXT) WITHOUT ROWID;\n"           // 4
        "INSERT INTO t VALUES (1, char(72, 105));\n"                                // 5
        "INSERT INTO t VALUES (2, char(9786, 128512, 10, 0x41));\n"                 // 6
        "INSERT INTO t VALUES (3, '#not a comment');\n"                             // 7
        "# a comment line of the shell\n"                                           // 8
        "INSERT INTO t VALUES (4, 'after the comment');\n"                          // 9
        "INSERT INTO t VALUES (5, N'national');\n"                                  // 10
        "INSERT INTO t VALUES (6, 'x'); # refused with the next statement\n"        // 11
        "INSERT INTO t VALUES (7, 'taken with the hash');\n"                        // 12
        "INSERT INTO t VALUES (8, '/*!50001 no versioned comment */');\n"           // 13
        "/*!50001 a plain comment */ INSERT INTO t VALUES (9, char(65));\n"         // 14
        "INSERT INTO k (b) VALUES ('numbered');\n"                                  // 15
        "INSERT INTO n VALUES (1, 'one');\n"                                        // 16
        "INSERT INTO w VALUES (5, 'five');\n"                                       // 17
        "INSERT INTO t VALUES (10,\n"                                               // 18
        "# inside a statement, refused with it\n"                                   // 19
        "'ten');\n"                                                                 // 20
        "# a comment line again\r DROP TABLE t;\n"                                  // 21
        "INSERT INTO t VALUES (11, 'eleven');\n"                                   // 22
        "INSERT INTO t VALUES (0, 'a row id of 0');\n"                             // 23
        // A double-quoted text where no column stands is a string, with no
        // backslash escape in it.
        "INSERT INTO t VALUES (12, \"dq\\\");\n"                                    // 24
        "INSERT INTO t VALUES (13, \"a\"\"b\"), (14, ( \"it's\" ));\n";               // 25
    morvane::testing::TempDir dir;
    const std::string db = (dir / "forms.db").string();
    const morvane::testing::ProcessResult read = morvane::testing::runProcess({"sqlite3", db}, script);
    // The statements sqlite3 refuses, by the line it names.
    std::set<int> refused;
    static const std::string kNear = "near line ";
    for (size_t at = read.err.find(kNear); at != std::string::npos; at = read.err.find(kNear, at + 1))
        refused.insert(std::atoi(read.err.c_str() + at + kNear.size()));
    ASSERT_EQ(refused, (std::set<int>{10, 11, 18})) << read.err;
    const auto sqlite = [&](const std::string& sql) {
        const morvane::testing::ProcessResult r = morvane::testing::runProcess({"sqlite3", "-bail", db}, sql);
        EXPECT_EQ(r.exitCode, 0) << sql << "\n" << r.err;
        return r.out.empty() ? r.out : r.out.substr(0, r.out.size() - 1);
    };
    const std::string rowsQuery = "SELECT id || '|' || hex(v) FROM t ORDER BY id;";
    const std::string expected = sqlite(rowsQuery) + "\n" + sqlite("SELECT a || '|' || b FROM k;");
    const std::string next = sqlite("INSERT INTO t (v) VALUES ('next'); INSERT INTO k (b) VALUES ('next'); "
                                    "SELECT max(id) FROM t; SELECT max(a) FROM k;");

    // Neither of the other keys numbers a row that comes without it (an INT
    // key takes NULL in SQLite, which no target key takes).
    EXPECT_NE(morvane::testing::runProcess({"sqlite3", "-bail", db}, "INSERT INTO w (b) VALUES ('x');").exitCode, 0);

    for (const std::int64_t target : {VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB}) {
        const bool toPg = target == VQDB_DB_POSTGRESQL;
        SCOPED_TRACE(toPg ? "into PostgreSQL" : "into MariaDB");
        const Converted c = Convert(kSqlite, target, script);
        ASSERT_EQ(c.result, 0) << Describe(c);
        // The flag names the line where the flagged text starts, as sqlite3
        // names the line where the statement with the "#" starts.
        EXPECT_EQ(FlaggedLines(c.text), refused) << c.text;
        if (toPg) {
            auto& pg = PgServer::instance();
            PgServer::instance().freshDatabase("forms_sqlite");
            ASSERT_NO_THROW(pg.query(c.text, "forms_sqlite")) << c.text;
            EXPECT_EQ(pg.query("SELECT id || '|' || upper(encode(convert_to(v, 'UTF8'), 'hex')) FROM t ORDER BY id;", "forms_sqlite") +
                          "\n" + pg.query("SELECT a || '|' || b FROM k;", "forms_sqlite"),
                      expected)
                << c.text;
            EXPECT_EQ(pg.query("INSERT INTO t (v) VALUES ('next'); INSERT INTO k (b) VALUES ('next'); "
                               "SELECT max(id) FROM t; SELECT max(a) FROM k;", "forms_sqlite"),
                      next);
            EXPECT_NE(pg.psql("INSERT INTO n (b) VALUES ('x');", "forms_sqlite").exitCode, 0);
            EXPECT_NE(pg.psql("INSERT INTO w (b) VALUES ('x');", "forms_sqlite").exitCode, 0);
            pg.query("DROP DATABASE forms_sqlite;");
        } else {
            auto& my = MariaDbServer::instance();
            MariaDbServer::instance().freshDatabase("forms_sqlite");
            ASSERT_NO_THROW(my.query(c.text, "forms_sqlite")) << c.text;
            EXPECT_EQ(my.query("SELECT CONCAT(id, '|', hex(v)) FROM t ORDER BY id;", "forms_sqlite") + "\n" +
                          my.query("SELECT CONCAT(a, '|', b) FROM k;", "forms_sqlite"),
                      expected)
                << c.text;
            EXPECT_EQ(my.query("INSERT INTO t (v) VALUES ('next'); INSERT INTO k (b) VALUES ('next'); "
                               "SELECT max(id) FROM t; SELECT max(a) FROM k;", "forms_sqlite"),
                      next);
            EXPECT_NE(my.mysql("INSERT INTO n (b) VALUES ('x');", "forms_sqlite").exitCode, 0);
            EXPECT_NE(my.mysql("INSERT INTO w (b) VALUES ('x');", "forms_sqlite").exitCode, 0);
            my.query("DROP DATABASE forms_sqlite;");
        }
    }
}

// A "#" line the sqlite3 shell skips between statements stays a comment
// that each target's client and server read as one, with the client's
// comments kept too (the mariadb client's --comments, with which it sends
// a comment line to the server): the MySQL family reads "--" as a comment
// only before a blank, so "#INSERT" is never written "--INSERT", which the
// server reads as "- -INSERT" and refuses.
TEST(ScriptForms, SqliteHashLinesStayCommentsInEachTarget)
{
    struct Case {
        const char* line;     // the "#" line of the SQLite script
        const char* mariaDb;  // the line written into MariaDB
    };
    const std::vector<Case> cases = {
        {"#INSERT INTO t VALUES (9);", "-- INSERT INTO t VALUES (9);"},
        {"#DELETE FROM t; INSERT INTO t VALUES (8);", "-- DELETE FROM t; INSERT INTO t VALUES (8);"},
        {"#--DROP TABLE t;", "-- --DROP TABLE t;"},
        {"#", "-- "},
        {"# DROP TABLE t;", "-- DROP TABLE t;"},
        {"#\tDROP TABLE t;", "--\tDROP TABLE t;"},
        {"#/* DROP TABLE t;", "-- /* DROP TABLE t;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string script = "CREATE TABLE t (id INTEGER);\nINSERT INTO t VALUES (1);\n" + std::string(c.line) +
                                   "\nINSERT INTO t VALUES (2);\n";
        morvane::testing::TempDir dir;
        const std::string db = (dir / "hash.db").string();
        const morvane::testing::ProcessResult read = morvane::testing::runProcess({"sqlite3", "-bail", db}, script);
        ASSERT_EQ(read.exitCode, 0) << read.err;
        ASSERT_EQ(morvane::testing::runProcess({"sqlite3", db, "SELECT group_concat(id, ',') FROM t;"}).out, "1,2\n");

        const Converted pgText = Convert(kSqlite, VQDB_DB_POSTGRESQL, script);
        ASSERT_EQ(pgText.result, 0) << Describe(pgText);
        auto& pg = PgServer::instance();
        pg.freshDatabase("hash_lines");
        const morvane::testing::ProcessResult pgLoad = pg.psql("\\set ON_ERROR_STOP on\n" + pgText.text, "hash_lines");
        EXPECT_EQ(pgLoad.exitCode, 0) << pgLoad.err << "\n" << pgText.text;
        EXPECT_EQ(pg.query("SELECT string_agg(id::text, ',' ORDER BY id) FROM t;", "hash_lines"), "1,2") << pgText.text;
        pg.query("DROP DATABASE hash_lines;");

        const Converted myText = Convert(kSqlite, VQDB_DB_MARIADB, script);
        ASSERT_EQ(myText.result, 0) << Describe(myText);
        EXPECT_NE(myText.text.find(std::string("\n") + c.mariaDb + "\n"), std::string::npos) << myText.text;
        auto& my = MariaDbServer::instance();
        for (const bool comments : {false, true}) {
            SCOPED_TRACE(comments ? "comments kept" : "comments dropped");
            my.freshDatabase("hash_lines");
            std::vector<std::string> argv{"mariadb", "--no-defaults", "--batch", "--user=root",
                                          "--socket=" + my.socketPath(), "--database=hash_lines"};
            if (comments)
                argv.push_back("--comments");
            const morvane::testing::ProcessResult myLoad = morvane::testing::runProcess(argv, myText.text);
            EXPECT_EQ(myLoad.exitCode, 0) << myLoad.err << "\n" << myText.text;
            EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM t;", "hash_lines"), "1,2") << myText.text;
            my.query("DROP DATABASE hash_lines;");
        }
    }
}

// SQLite keeps a truth value as a number, which PostgreSQL's BOOLEAN
// does not take: each number inserted into a column declared BOOLEAN or
// BOOL (in any case) is false where it is 0 and true otherwise, found by its
// place in the row, in the INSERT's column list (in another order and case)
// or without one in the table's columns, at the first place and past the
// ninth, and so is a negative one (sqlite3's .dump writes -1 so, which
// PostgreSQL refused as an integer); a number at any other place stays a
// number. The rows in PostgreSQL are the ones sqlite3 holds.
TEST(ScriptForms, SqliteNumbersInBooleanColumnsAreTruthValuesAtEveryPlace)
{
    const std::string script =
        "CREATE TABLE \"b'o\"\"ol\" (b1 BOOLEAN, c2 INT, c3 INT, c4 INT, c5 INT, c6 INT, c7 INT, c8 INT, c9 INT, c10 INT,\n"
        "  b11 bool, B12 Boolean, n13 NUMERIC);\n"
        "INSERT INTO \"b'o\"\"ol\" VALUES (0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 0, 0), (2, 2, 1, 1, 1, 1, 1, 1, 1, 0, 0, -1, 1);\n"
        "INSERT INTO \"B'O\"\"OL\" (B11, c2, b1, n13, b12) VALUES (0, 3, 1, 0, 1);\n"
        "INSERT INTO \"b'o\"\"ol\" (c2, b1, c10) VALUES (4, 0.0, 7);\n"
        "INSERT INTO \"b'o\"\"ol\" VALUES (NULL, 5, 1, 1, 1, 1, 1, 1, 1, 11, NULL, 1.5, 10);\n";
    const auto Truth = [](const std::string& column) {
        return "CASE WHEN " + column + " IS NULL THEN '-' WHEN " + column + " THEN 't' ELSE 'f' END";
    };
    const auto Text = [](const std::string& column) { return "coalesce(CAST(" + column + " AS TEXT), '-')"; };
    const std::string rows = "SELECT c2 || '|' || " + Truth("b1") + " || '|' || " + Text("c3") + " || '|' || " + Text("c10") +
                             " || '|' || " + Truth("b11") + " || '|' || " + Truth("\"B12\"") + " || '|' || " + Text("n13") +
                             " FROM \"b'o\"\"ol\" ORDER BY c2;";
    morvane::testing::TempDir dir;
    const std::string db = (dir / "truth.db").string();
    const morvane::testing::ProcessResult made = morvane::testing::runProcess({"sqlite3", "-bail", db}, script);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const morvane::testing::ProcessResult read = morvane::testing::runProcess({"sqlite3", "-bail", db}, rows);
    ASSERT_EQ(read.exitCode, 0) << read.err;
    ASSERT_EQ(read.out, "1|f|0|1|t|f|0\n2|t|1|0|f|t|1\n3|t|-|-|f|t|0\n4|f|-|7|-|-|-\n5|-|1|11|-|t|10\n");

    const Converted c = Convert(kSqlite, VQDB_DB_POSTGRESQL, script);
    ASSERT_EQ(c.result, 0) << Describe(c);
    auto& pg = PgServer::instance();
    PgServer::instance().freshDatabase("forms_truth");
    const morvane::testing::ProcessResult loaded = pg.psql(c.text, "forms_truth");
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.text;
    EXPECT_EQ(pg.query(rows, "forms_truth") + "\n", read.out) << c.text;
    pg.query("DROP DATABASE IF EXISTS forms_truth;");
}

// The MySQL family reads a number in a TINYINT(1) or BOOL column, which
// becomes PostgreSQL's BOOLEAN, as false where it is 0 and true otherwise,
// a negative one too (mysqldump writes -1 so, which PostgreSQL refused as
// an integer); a negative number in an INT column stays a number. The
// script runs on MariaDB (the oracle) and, converted, through psql; the
// rows are MariaDB's.
TEST(ScriptForms, MariaDbNegativeNumbersInBooleanColumnsAreTruthValues)
{
    const std::string script =
        "CREATE TABLE `t``f` (`k` int NOT NULL, `b` tinyint(1), `c` int, `e` bool, PRIMARY KEY (`k`));\n"
        "INSERT INTO `t``f` VALUES (1,-1,-1,1),(2,0,-2,-3),(3,2,0,0),(4,- 1,5,NULL),(5,NULL,-7,-0);\n"
        "INSERT INTO `t``f` (`e`, `k`, `b`) VALUES (-2, 6, -0);\n";
    auto& my = MariaDbServer::instance();
    MariaDbServer::instance().freshDatabase("forms_negative");
    const morvane::testing::ProcessResult ran = my.mysql(script, "forms_negative");
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    const auto Truth = [](const std::string& column) {
        return "CASE WHEN " + column + " IS NULL THEN '-' WHEN " + column + " THEN 't' ELSE 'f' END";
    };
    const std::string expected = my.query("SELECT CONCAT(k, '|', " + Truth("b") + ", '|', IFNULL(c, '-'), '|', " + Truth("e") +
                                              ") FROM `t``f` ORDER BY k;",
                                          "forms_negative");
    ASSERT_EQ(expected, "1|t|-1|t\n2|f|-2|t\n3|t|0|f\n4|t|5|-\n5|-|-7|f\n6|f|-|t");

    const Converted c = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, script);
    ASSERT_EQ(c.result, 0) << Describe(c);
    auto& pg = PgServer::instance();
    PgServer::instance().freshDatabase("forms_negative");
    const morvane::testing::ProcessResult loaded = pg.psql(c.text, "forms_negative");
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.text;
    EXPECT_EQ(pg.query("SELECT k || '|' || " + Truth("b") + " || '|' || coalesce(c::text, '-') || '|' || " + Truth("e") +
                           " FROM \"t`f\" ORDER BY k;",
                       "forms_negative"),
              expected)
        << c.text;
    pg.query("DROP DATABASE IF EXISTS forms_negative;");
    my.query("DROP DATABASE IF EXISTS forms_negative;");
}

// A script that gives some rows their keys and leaves the key out of
// others: the source numbers each row that comes without a key after the
// largest it holds (or where its AUTO_INCREMENT stands, if that is
// higher), and so must PostgreSQL, at the point of each such INSERT, not
// only at the end of the script. Each script runs on its source first (the
// oracle), then converted through psql, which stops at the first error;
// the rows and the next key of each table must be the source's.
TEST(ScriptForms, RowsWithAndWithoutTheirKeysMixedInOneScriptGetTheSourcesKeys)
{
    struct Case {
        const char* label;
        std::int64_t source;
        std::string script;
    };
    const std::string sqliteTables =
        "CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT);\n"
        "CREATE TABLE \"a\"\"b'c\" (k INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT);\n";
    const std::string mariaTables =
        "CREATE TABLE t (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, v varchar(20));\n"
        "CREATE TABLE `a\"b'c` (k bigint NOT NULL AUTO_INCREMENT, v varchar(20), PRIMARY KEY (k));\n";
    const std::string block =
        "INSERT INTO t VALUES (1, 'one'), (2, 'two');\n"
        "INSERT INTO t (v) VALUES ('three');\n";
    const std::vector<Case> cases = {
        {"SQLite: a block of keys, then a row without", kSqlite, sqliteTables + block},
        {"SQLite: keys and no keys by turns, in two tables", kSqlite,
         sqliteTables +
             "INSERT INTO t VALUES (5, 'five');\n"
             "INSERT INTO \"a\"\"b'c\" (k, v) VALUES (7, 'seven');\n"
             "INSERT INTO t (v) VALUES ('six');\n"
             "INSERT INTO \"a\"\"b'c\" (v) VALUES ('eight');\n"
             "INSERT INTO t (id, v) VALUES (20, 'twenty');\n"
             "INSERT INTO t (v) VALUES ('twenty-one'), ('twenty-two');\n"},
        {"MariaDB: a block of keys, then a row without", VQDB_DB_MARIADB, mariaTables + block},
        {"MariaDB: keys and no keys by turns, in two tables", VQDB_DB_MARIADB,
         mariaTables +
             "INSERT INTO t VALUES (5, 'five');\n"
             "INSERT INTO `a\"b'c` (k, v) VALUES (7, 'seven');\n"
             "INSERT INTO t (v) VALUES ('six');\n"
             "INSERT INTO `a\"b'c` (v) VALUES ('eight');\n"
             "INSERT INTO t (id, v) VALUES (20, 'twenty');\n"
             "INSERT INTO t (v) VALUES ('twenty-one'), ('twenty-two');\n"},
        {"MariaDB: AUTO_INCREMENT above the keys given", VQDB_DB_MARIADB,
         "CREATE TABLE t (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, v varchar(20)) AUTO_INCREMENT=100;\n" + block},
        {"MariaDB: AUTO_INCREMENT below the keys given", VQDB_DB_MARIADB,
         "CREATE TABLE t (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, v varchar(20)) AUTO_INCREMENT=2;\n" + block},
        // A key given as NULL (or, in the MySQL family, as 0) is one the
        // source numbers: alone, in a list of rows, and after rows that
        // give theirs in the same statement.
        {"SQLite: NULL keys", kSqlite,
         sqliteTables +
             "INSERT INTO t VALUES (NULL, 'one');\n"
             "INSERT INTO t VALUES (5, 'five'), (NULL, 'six'), (NULL, 'seven'), (2, 'two'), (NULL, 'eight');\n"
             "INSERT INTO T (ID, V) VALUES (NULL, 'nine'), (NULL, 'ten');\n"
             "INSERT INTO t (v, Id) VALUES ('twenty', 20), ('twenty-one', NULL);\n"
             "INSERT INTO \"A\"\"b'C\" VALUES (NULL, 'k'), (3, 'three'), (NULL, 'four');\n"},
        {"MariaDB: NULL and 0 keys", VQDB_DB_MARIADB,
         mariaTables +
             "INSERT INTO t VALUES (NULL, 'one'), (0, 'two');\n"
             "INSERT INTO t (ID, v) VALUES (7, 'seven'), (0, 'eight'), (NULL, 'nine');\n"
             "INSERT INTO t (V, Id) VALUES ('twenty', 20), ('twenty-one', 0);\n"
             "INSERT INTO `a\"b'c` VALUES (0, 'k'), (3, 'three'), (NULL, 'four');\n"
             // InnoDB sets values aside for the rows of a statement that
             // leaves some keys to it and gives others, so its next key
             // after one has gaps; a row with its key ends the script.
             "INSERT INTO t VALUES (30, 'thirty');\n"},
        // mysqldump keeps a key of 0 with NO_AUTO_VALUE_ON_ZERO in the
        // session's SQL_MODE; its last line gives the old mode back, and a
        // user variable of that name is no mode.
        {"MariaDB: 0 kept while NO_AUTO_VALUE_ON_ZERO is set", VQDB_DB_MARIADB,
         "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\n" + mariaTables +
             "INSERT INTO t VALUES (0, 'zero');\n"
             "INSERT INTO t VALUES (NULL, 'one');\n"
             "/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n"
             "INSERT INTO t VALUES (0, 'numbered');\n"
             "SET @sql_mode = 'NO_AUTO_VALUE_ON_ZERO';\n"
             "INSERT INTO t VALUES (0, 'numbered too');\n"
             "SET SESSION sql_mode = \"NO_AUTO_VALUE_ON_ZERO\";\n"
             "INSERT INTO `a\"b'c` (v, k) VALUES ('numbered', NULL), ('kept', 0);\n"},
        // SET sql_mode = @v gives back the mode saved in @v (mariadb-dump's
        // restore after each trigger and routine), whichever it was: the
        // header's NO_AUTO_VALUE_ON_ZERO, or a mode without it.
        {"MariaDB: a saved mode given back", VQDB_DB_MARIADB,
         "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\n" + mariaTables +
             "/*!50003 SET @saved_sql_mode       = @@sql_mode */ ;\n"
             "/*!50003 SET sql_mode              = 'STRICT_TRANS_TABLES' */ ;\n"
             "INSERT INTO t VALUES (0, 'numbered');\n"
             "/*!50003 SET sql_mode              = @saved_sql_mode */ ;\n"
             "INSERT INTO t VALUES (0, 'zero');\n"
             "SET @`m;x` := @@SESSION.sql_mode;\n"
             "SET sql_mode = '';\n"
             "SET @Saved_SQL_Mode = @@sql_mode, sql_mode = 'NO_AUTO_VALUE_ON_ZERO';\n"
             "INSERT INTO `a\"b'c` (v, k) VALUES ('kept', 0);\n"
             "SET sql_mode = @SAVED_sql_mode;\n"
             "INSERT INTO `a\"b'c` (v, k) VALUES ('numbered too', 0);\n"
             // InnoDB's next key may skip one here; a row with its key
             // ends the script.
             "INSERT INTO t VALUES (30, 'thirty');\n"},
        // SET takes ":=" as it takes "=".
        {"MariaDB: 0 kept while NO_AUTO_VALUE_ON_ZERO is assigned with :=", VQDB_DB_MARIADB,
         "SET @@SESSION.sql_mode := 'NO_AUTO_VALUE_ON_ZERO';\n" + mariaTables +
             "INSERT INTO t VALUES (0, 'zero');\n"
             "SET sql_mode := DEFAULT;\n"
             "INSERT INTO t VALUES (0, 'numbered');\n"
             "SET SESSION sql_mode := 'NO_AUTO_VALUE_ON_ZERO';\n"
             "INSERT INTO `a\"b'c` (v, k) VALUES ('numbered', NULL), ('kept', 0);\n"},
    };
    const std::string rows = "SELECT id || '|' || v FROM t ORDER BY id;";
    const std::string next = "INSERT INTO t (v) VALUES ('next'); SELECT max(id) FROM t;";
    // The clients end their output differently after an empty last value.
    const auto Trimmed = [](std::string text) {
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    };
    auto& pg = PgServer::instance();
    auto& my = MariaDbServer::instance();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        const bool quoted = k.script.find("\"\"b'") != std::string::npos || k.script.find("`a\"b'c`") != std::string::npos;
        std::string expected;
        if (k.source == kSqlite) {
            morvane::testing::TempDir dir;
            const std::string db = (dir / "keys.db").string();
            const auto r = morvane::testing::runProcess(
                {"sqlite3", "-bail", db},
                k.script + rows + next + (quoted ? "SELECT group_concat(k || '|' || v, ',') FROM \"a\"\"b'c\";" : ""));
            ASSERT_EQ(r.exitCode, 0) << r.err;
            expected = r.out;
        } else {
            MariaDbServer::instance().freshDatabase("forms_keys_source");
            expected = Piped(my.query(k.script + "SELECT CONCAT(id, '|', v) FROM t ORDER BY id;" + next +
                                          (quoted ? "SELECT IFNULL(group_concat(CONCAT(k, '|', v) ORDER BY k), '') FROM `a\"b'c`;" : ""),
                                      "forms_keys_source"));
            my.query("DROP DATABASE forms_keys_source;");
        }
        const Converted c = Convert(k.source, VQDB_DB_POSTGRESQL, k.script);
        ASSERT_EQ(c.result, 0) << Describe(c);
        PgServer::instance().freshDatabase("forms_keys");
        const morvane::testing::ProcessResult loaded = pg.psql(c.text, "forms_keys");
        EXPECT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.text;
        EXPECT_EQ(Trimmed(pg.psql(rows + next + (quoted ? "SELECT string_agg(k || '|' || v, ',' ORDER BY k) FROM \"a\"\"b'c\";" : ""),
                                  "forms_keys").out),
                  Trimmed(expected))
            << c.text;
        pg.query("DROP DATABASE forms_keys;");
    }
}

// SQLite finds every name in any case of its ASCII letters and the MySQL
// family every column name so: a script may declare Shop (Id) and fill
// SHOP (ID). Each script runs on its source (the oracle) and, converted,
// on each target, whose client stops at the first error; the rows of the
// tables and of the view must be the source's, and a row left to the key
// gets the source's next key. Names that only the quote doubling or a
// letter beyond ASCII tells apart stay apart.
TEST(ScriptForms, NamesWrittenInAnotherCaseFindTheirDeclarations)
{
    struct Case {
        const char* label;
        std::int64_t source;
        std::vector<std::int64_t> targets;
        std::string script;
        std::vector<std::string> queries;  // names in double quotes
    };
    const std::vector<Case> cases = {
        {"SQLite: tables, views, columns and aliases", kSqlite, {VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB},
         "CREATE TABLE Shop (Id INTEGER PRIMARY KEY, Name TEXT UNIQUE, [Q\"x] TEXT, \"a\"\"B\" TEXT);\n"
         "CREATE TABLE item (ID INTEGER PRIMARY KEY, shop_ID INTEGER REFERENCES SHOP (ID), Price INTEGER CHECK (PRICE >= 0),\n"
         "  Other INTEGER, FOREIGN KEY (OTHER) REFERENCES shop (iD));\n"
         "DROP INDEX IF EXISTS item_price;\n"
         "CREATE INDEX item_price ON ITEM (PRICE, Shop_Id);\n"
         "INSERT INTO SHOP (ID, NAME, [q\"X], \"A\"\"b\") VALUES (1, 'one', 'q1', 'ab1');\n"
         "INSERT INTO shop VALUES (2, 'two', 'q2', 'ab2');\n"
         "INSERT INTO Item (id, SHOP_ID, price, other) VALUES (10, 1, 5, 2);\n"
         "INSERT INTO ITEM VALUES (11, 2, 7, 1);\n"
         "INSERT INTO item (Shop_id, PRICE, OTHER) VALUES (1, 9, 1);\n"
         "CREATE VIEW Priced (shop, cost) AS SELECT S.NAME, i.PRICE FROM SHOP s JOIN item I ON I.shop_id = s.ID WHERE PRICE > 6;\n"
         "CREATE VIEW named AS SELECT SHOP.name, ITEM.id FROM shop JOIN Item ON ITEM.SHOP_ID = Shop.ID;\n",
         {"SELECT * FROM \"Shop\" ORDER BY 1;", "SELECT * FROM \"item\" ORDER BY 1;", "SELECT * FROM \"Priced\" ORDER BY 1, 2;",
          "SELECT * FROM \"named\" ORDER BY 1, 2;",
          "INSERT INTO \"item\" (\"shop_ID\", \"Price\", \"Other\") VALUES (2, 1, 2); SELECT max(\"ID\") FROM \"item\";"}},
        {"SQLite: letters beyond ASCII keep their case", kSqlite, {VQDB_DB_POSTGRESQL},
         "CREATE TABLE t (\"\xC3\x84\" TEXT, \"\xC3\xA4\" TEXT, K INTEGER PRIMARY KEY);\n"
         "INSERT INTO T (\"\xC3\xA4\", \"\xC3\x84\", k) VALUES ('lower', 'upper', 1);\n",
         {"SELECT * FROM \"t\";"}},
        {"MariaDB: columns", VQDB_DB_MARIADB, {VQDB_DB_POSTGRESQL},
         "CREATE TABLE `Shop` (`Id` int NOT NULL AUTO_INCREMENT, `Name` varchar(20), `Q\"x` varchar(5), `a``B` varchar(5),\n"
         "  PRIMARY KEY (`ID`), UNIQUE KEY `u` (`NAME`));\n"
         "CREATE TABLE `item` (`ID` int NOT NULL AUTO_INCREMENT PRIMARY KEY, `shop_ID` int, `Price` int, KEY `k` (`PRICE`),\n"
         "  CONSTRAINT `f` FOREIGN KEY (`SHOP_id`) REFERENCES `Shop` (`iD`));\n"
         "CREATE INDEX `item_price` ON `item` (`price`, `Shop_Id`);\n"
         "INSERT INTO `Shop` (ID, NAME, `q\"X`, `A``b`) VALUES (1, 'one', 'q1', 'ab1'), (2, 'two', 'q2', 'ab2');\n"
         "INSERT INTO `item` (id, SHOP_ID, price) VALUES (10, 1, 5), (11, 2, 7);\n"
         "INSERT INTO `item` (SHOP_ID, PRICE) VALUES (1, 9);\n"
         "CREATE VIEW `Priced` AS SELECT s.NAME AS shop, i.PRICE AS cost FROM `Shop` s JOIN `item` i ON i.SHOP_ID = s.id WHERE PRICE > 6;\n",
         {"SELECT * FROM \"Shop\" ORDER BY 1;", "SELECT * FROM \"item\" ORDER BY 1;", "SELECT * FROM \"Priced\" ORDER BY 1, 2;",
          "INSERT INTO \"item\" (\"shop_ID\", \"Price\") VALUES (2, 1); SELECT max(\"ID\") FROM \"item\";"}},
    };
    // The names of the queries in the MySQL family's quotes.
    const auto backQuoted = [](const std::string& sql) { return Replaced(sql, "\"", "`"); };
    auto& pg = PgServer::instance();
    auto& my = MariaDbServer::instance();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        std::vector<std::string> expected;
        morvane::testing::TempDir dir;
        const std::string db = (dir / "names.db").string();
        if (k.source == kSqlite) {
            const auto r = morvane::testing::runProcess({"sqlite3", "-bail", db}, k.script);
            ASSERT_EQ(r.exitCode, 0) << r.err;
        } else {
            MariaDbServer::instance().freshDatabase("forms_names_source");
            ASSERT_NO_THROW(my.query(k.script, "forms_names_source"));
        }
        // Each query on a source of its own, so that the INSERT of one
        // does not change what a later one finds.
        for (const std::string& q : k.queries) {
            if (k.source == kSqlite) {
                const std::string copy = (dir / "copy.db").string();
                std::filesystem::copy_file(db, copy, std::filesystem::copy_options::overwrite_existing);
                const auto r = morvane::testing::runProcess({"sqlite3", "-bail", copy}, q);
                ASSERT_EQ(r.exitCode, 0) << q << "\n" << r.err;
                expected.push_back(r.out.empty() ? r.out : r.out.substr(0, r.out.size() - 1));
            } else {
                MariaDbServer::instance().freshDatabase("forms_names_copy");
                my.query(k.script, "forms_names_copy");
                expected.push_back(Piped(my.query(backQuoted(q), "forms_names_copy")));
            }
        }
        if (k.source != kSqlite)
            my.query("DROP DATABASE forms_names_source; DROP DATABASE forms_names_copy;");
        for (const std::int64_t target : k.targets) {
            const bool toPg = target == VQDB_DB_POSTGRESQL;
            SCOPED_TRACE(toPg ? "into PostgreSQL" : "into MariaDB");
            const Converted c = Convert(k.source, target, k.script);
            ASSERT_EQ(c.result, 0) << Describe(c);
            for (size_t i = 0; i < k.queries.size(); ++i) {
                SCOPED_TRACE(k.queries[i]);
                if (toPg) {
                    PgServer::instance().freshDatabase("forms_names");
                    const morvane::testing::ProcessResult loaded = pg.psql(c.text, "forms_names");
                    ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.text;
                    EXPECT_EQ(pg.query(k.queries[i], "forms_names"), expected[i]) << c.text;
                } else {
                    MariaDbServer::instance().freshDatabase("forms_names");
                    const morvane::testing::ProcessResult loaded = my.mysql(c.text, "forms_names");
                    ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.text;
                    EXPECT_EQ(Piped(my.query(backQuoted(k.queries[i]), "forms_names")), expected[i]) << c.text;
                }
            }
        }
    }
    pg.query("DROP DATABASE IF EXISTS forms_names;");
    my.query("DROP DATABASE IF EXISTS forms_names;");
}

// A SQLite script may name in a foreign key a table it creates later (two
// tables may name each other, a table itself), and sqlite3's .dump loads
// the rows with the keys unchecked, in the order of their row ids, so a
// row may name one that comes after it. On both targets the script runs
// whole and stops at no error (psql with ON_ERROR_STOP, the mariadb
// client), the rows are the ones sqlite3 holds, every key stands with its
// columns, referenced columns (the referenced table's primary key where
// the source names none) and action, and refuses a row that names no
// parent. A name two tables give their keys is one the MySQL family
// takes once in a database.
TEST(ScriptForms, SqliteForeignKeysStandAfterTheTablesAndRowsTheyName)
{
    const std::string script =
        "PRAGMA foreign_keys=OFF;\n"
        "BEGIN TRANSACTION;\n"
        "CREATE TABLE staff (id INTEGER PRIMARY KEY, boss_id INTEGER NOT NULL REFERENCES staff,\n"
        "  team_id INTEGER CONSTRAINT fk REFERENCES Team (ID) ON DELETE CASCADE, name TEXT);\n"
        "INSERT INTO staff VALUES (1, 3, 1, 'first'), (2, 2, 2, 'second'), (3, 2, 2, 'third');\n"
        "CREATE TABLE team (id INTEGER PRIMARY KEY, lead_id INTEGER NOT NULL, CONSTRAINT fk FOREIGN KEY (lead_id) REFERENCES staff (id));\n"
        "INSERT INTO team VALUES (1, 3), (2, 1);\n"
        "CREATE TABLE part (id INTEGER PRIMARY KEY, a INTEGER NOT NULL, b INTEGER NOT NULL,\n"
        "  FOREIGN KEY (a, b) REFERENCES \"o'dd \"\"x\"\" `y` $(touch gone)\" ON DELETE CASCADE);\n"
        "INSERT INTO part VALUES (1, 7, 8);\n"
        "CREATE TABLE \"o'dd \"\"x\"\" `y` $(touch gone)\" (\"k \"\"1\"\"\" INTEGER, [k`2] INTEGER, PRIMARY KEY (\"k \"\"1\"\"\", [k`2]));\n"
        "INSERT INTO \"o'dd \"\"x\"\" `y` $(touch gone)\" VALUES (7, 8);\n"
        "COMMIT;\n";
    const std::string oddPg = "\"o'dd \"\"x\"\" `y` $(touch gone)\"";
    const std::string oddMy = "`o'dd \"x\" ``y`` $(touch gone)`";
    const std::vector<std::string> queries = {"SELECT * FROM staff ORDER BY 1;", "SELECT * FROM team ORDER BY 1;",
                                              "SELECT * FROM part ORDER BY 1;", "SELECT * FROM " + oddPg + " ORDER BY 1;"};
    morvane::testing::TempDir dir;
    const std::string db = (dir / "keys.db").string();
    const auto made = morvane::testing::runProcess({"sqlite3", "-bail", db}, script);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    std::vector<std::string> expected;
    for (const std::string& q : queries) {
        const auto r = morvane::testing::runProcess({"sqlite3", "-bail", db}, q);
        ASSERT_EQ(r.exitCode, 0) << q << "\n" << r.err;
        ASSERT_FALSE(r.out.empty()) << q;
        expected.push_back(r.out.substr(0, r.out.size() - 1));
    }
    // The table, name, definition of each key (the name where the target
    // gives it one: PostgreSQL's own is the table's, the columns' and fkey).
    const std::string pgKeys =
        "o'dd \"x\" `y` $(touch gone)||\n"
        "part|part_a_b_fkey|FOREIGN KEY (a, b) REFERENCES \"o'dd \"\"x\"\" `y` $(touch gone)\"(\"k \"\"1\"\"\", \"k`2\") ON DELETE CASCADE\n"
        "staff|fk|FOREIGN KEY (team_id) REFERENCES team(id) ON DELETE CASCADE\n"
        "staff|staff_boss_id_fkey|FOREIGN KEY (boss_id) REFERENCES staff(id)\n"
        "team|fk|FOREIGN KEY (lead_id) REFERENCES staff(id)";
    const std::string myKeys =
        "part|part_ibfk_1|a|o'dd \"x\" `y` $(touch gone)|k \"1\"|CASCADE\n"
        "part|part_ibfk_1|b|o'dd \"x\" `y` $(touch gone)|k`2|CASCADE\n"
        "staff|fk|team_id|team|id|CASCADE\n"
        "staff|staff_ibfk_1|boss_id|staff|id|RESTRICT\n"
        "team|team_fk|lead_id|staff|id|RESTRICT";
    auto& pg = PgServer::instance();
    auto& my = MariaDbServer::instance();
    for (const std::int64_t target : {static_cast<std::int64_t>(VQDB_DB_POSTGRESQL), static_cast<std::int64_t>(VQDB_DB_MARIADB)}) {
        const bool toPg = target == VQDB_DB_POSTGRESQL;
        SCOPED_TRACE(toPg ? "into PostgreSQL" : "into MariaDB");
        const Converted c = Convert(kSqlite, target, script);
        ASSERT_EQ(c.result, 0) << Describe(c);
        if (toPg) {
            PgServer::instance().freshDatabase("forms_keys");
            const morvane::testing::ProcessResult loaded = pg.psql(c.text, "forms_keys");
            ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.text;
            for (size_t i = 0; i < queries.size(); ++i)
                EXPECT_EQ(pg.query(queries[i], "forms_keys"), expected[i]) << queries[i] << "\n" << c.text;
            EXPECT_EQ(pg.query("SELECT r.relname, c.conname, pg_get_constraintdef(c.oid) FROM pg_class r "
                               "LEFT JOIN pg_constraint c ON c.conrelid = r.oid AND c.contype = 'f' "
                               "WHERE r.relkind = 'r' AND r.relnamespace = 'public'::regnamespace ORDER BY 1, 2",
                               "forms_keys"),
                      pgKeys)
                << c.text;
            EXPECT_NE(pg.psql("INSERT INTO staff VALUES (9, 9, 3, 'no team');", "forms_keys").exitCode, 0);
            EXPECT_NE(pg.psql("INSERT INTO part VALUES (9, 7, 9);", "forms_keys").exitCode, 0);
            pg.query("DELETE FROM " + oddPg + ";", "forms_keys");
            EXPECT_EQ(pg.query("SELECT count(*) FROM part", "forms_keys"), "0");
        } else {
            MariaDbServer::instance().freshDatabase("forms_keys");
            const morvane::testing::ProcessResult loaded = my.mysql(c.text, "forms_keys");
            ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.text;
            for (size_t i = 0; i < queries.size(); ++i)
                EXPECT_EQ(Piped(my.query(Replaced(queries[i], oddPg, oddMy), "forms_keys")), expected[i])
                    << queries[i] << "\n" << c.text;
            EXPECT_EQ(Piped(my.query("SELECT k.TABLE_NAME, k.CONSTRAINT_NAME, k.COLUMN_NAME, k.REFERENCED_TABLE_NAME, "
                                     "k.REFERENCED_COLUMN_NAME, r.DELETE_RULE FROM information_schema.KEY_COLUMN_USAGE k "
                                     "JOIN information_schema.REFERENTIAL_CONSTRAINTS r ON r.CONSTRAINT_SCHEMA = k.CONSTRAINT_SCHEMA "
                                     "AND r.CONSTRAINT_NAME = k.CONSTRAINT_NAME AND r.TABLE_NAME = k.TABLE_NAME "
                                     "WHERE k.TABLE_SCHEMA = 'forms_keys' ORDER BY 1, 2, k.ORDINAL_POSITION")),
                      myKeys)
                << c.text;
            EXPECT_NE(my.mysql("INSERT INTO staff VALUES (9, 9, 3, 'no team');", "forms_keys").exitCode, 0);
            EXPECT_NE(my.mysql("INSERT INTO part VALUES (9, 7, 9);", "forms_keys").exitCode, 0);
            my.query("DELETE FROM " + oddMy + ";", "forms_keys");
            EXPECT_EQ(my.query("SELECT count(*) FROM part", "forms_keys"), "0");
        }
    }
    pg.query("DROP DATABASE IF EXISTS forms_keys;");
    my.query("DROP DATABASE IF EXISTS forms_keys;");
}

// A SQLite table keyed by a text or a BLOB loads into MariaDB, which keys
// no whole text: each long column of a primary key, declared on its column
// or on the table, keeps a prefix that fits the 3072 bytes of a key with
// the key's other columns (shared between two long ones); a UNIQUE one
// keeps the whole value. The rows are sqlite3's, byte for byte, the keys
// stand with their prefixes and refuse a repeated row.
TEST(ScriptForms, SqliteTextAndBlobKeysInsideCreateTableLoadIntoMariaDb)
{
    const std::string odd = "o'k \"t\" `u` $(touch gone)";
    const std::string oddSqlite = "\"o'k \"\"t\"\" `u` $(touch gone)\"";
    const std::string oddMy = "`o'k \"t\" ``u`` $(touch gone)`";
    // Written as a literal: its quote doubled.
    const std::string longText = std::string(1000, 'w') + "''\xC3\xA9\"`";
    struct Case {
        std::string table;       // the table's name in the SQLite script
        std::string create;      // its definitions
        std::string rows;        // the VALUES of its INSERT
        std::string repeated;    // a row its key refuses
        std::string keyParts;    // each column of its keys with the prefix MariaDB keeps
    };
    const std::vector<Case> cases = {
        {oddSqlite, "(\"k \"\"1\"\"\" TEXT PRIMARY KEY, u TEXT UNIQUE, b BLOB)",
         "('" + longText + "', 'a', X'00FF'), ('two', '" + longText + "', X'')", "('two', 'other', X'')",
         odd + "|PRIMARY|k \"1\"|768\n" + odd + "|u|u|NULL"},
        {"blobkey", "(k BLOB PRIMARY KEY, v INTEGER)", "(X'0001FF', 1), (X'" + std::string(2000, 'A') + "', 2)", "(X'0001FF', 3)",
         "blobkey|PRIMARY|k|768"},
        {"pair", "(x TEXT, y BLOB, z INTEGER, PRIMARY KEY (x, y), UNIQUE (y))", "('" + longText + "', X'01', 1), ('a', X'02', 2)",
         "('a', X'02', 3)", "pair|PRIMARY|x|384\npair|PRIMARY|y|384\npair|y|y|NULL"},
        {"mixed", "(i INTEGER, x CLOB, v VARCHAR(100), PRIMARY KEY (i, v, x))", "(1, '" + longText + "', 'v'), (1, 'x', 'v')",
         "(1, 'x', 'v')", "mixed|PRIMARY|i|NULL\nmixed|PRIMARY|v|NULL\nmixed|PRIMARY|x|666"},
        {"norowid", "(k TEXT PRIMARY KEY, v INTEGER) WITHOUT ROWID", "('" + longText + "', 1), ('', 2)", "('', 3)",
         "norowid|PRIMARY|k|768"},
    };
    std::string script = "BEGIN TRANSACTION;\n";
    for (const Case& k : cases)
        script += "CREATE TABLE " + k.table + " " + k.create + ";\nINSERT INTO " + k.table + " VALUES " + k.rows + ";\n";
    script += "COMMIT;\n";
    morvane::testing::TempDir dir;
    const std::string db = (dir / "keys.db").string();
    const auto made = morvane::testing::runProcess({"sqlite3", "-bail", db}, script);
    ASSERT_EQ(made.exitCode, 0) << made.err;

    const Converted c = Convert(kSqlite, VQDB_DB_MARIADB, script);
    ASSERT_EQ(c.result, 0) << Describe(c);
    auto& my = MariaDbServer::instance();
    MariaDbServer::instance().freshDatabase("forms_text_keys");
    const morvane::testing::ProcessResult loaded = my.mysql(c.text, "forms_text_keys");
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.text;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.table);
        const std::string table = k.table == oddSqlite ? oddMy : k.table;
        // Every column as the hex of its bytes, in the order of the first.
        const std::string all = k.table == oddSqlite ? "hex(\"k \"\"1\"\"\"), hex(u), hex(b)"
                                : k.table == "blobkey" ? "hex(k), v"
                                : k.table == "pair"    ? "hex(x), hex(y), z"
                                : k.table == "mixed"   ? "i, hex(x), hex(v)"
                                                       : "hex(k), v";
        const std::string q = "SELECT " + all + " FROM " + k.table + " ORDER BY 1, 2;";
        const auto r = morvane::testing::runProcess({"sqlite3", "-bail", db}, q);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string myQuery = Replaced(Replaced(q, k.table, table), "\"k \"\"1\"\"\"", "`k \"1\"`");
        EXPECT_EQ(Piped(my.query(myQuery, "forms_text_keys")), r.out.substr(0, r.out.size() - 1)) << c.text;
        const std::string plain = k.table == oddSqlite ? odd : k.table;
        EXPECT_EQ(Piped(my.query("SELECT TABLE_NAME, INDEX_NAME, COLUMN_NAME, IFNULL(SUB_PART, 'NULL') FROM information_schema.STATISTICS "
                                 "WHERE TABLE_SCHEMA = 'forms_text_keys' AND TABLE_NAME = " + morvane::testing::MyLiteral(plain) +
                                     " ORDER BY INDEX_NAME, SEQ_IN_INDEX")),
                  k.keyParts)
            << c.text;
        EXPECT_NE(my.mysql("INSERT INTO " + table + " VALUES " + k.repeated + ";", "forms_text_keys").exitCode, 0);
    }
    my.query("DROP DATABASE IF EXISTS forms_text_keys;");
}

// The names that foreign keys moved after a SQLite script's tables are
// given are ones the target takes. Into MariaDB a name an ALTER TABLE of
// the script gives, or an earlier key took, gets the table's name in
// front; a made name past the 64 characters MariaDB keeps of a name is cut
// and ends in its hash, so that two that begin alike stay apart, as does a
// made name that the script gives a key of its own (which keeps it). The
// script loads whole and each key refuses a row that names no parent.
TEST(ScriptForms, SqliteForeignKeyNamesMovedAfterTheTablesAreOnesTheTargetTakes)
{
    const std::string longTable = std::string(50, 'l') + "'\"`" + std::string(8, 'z');
    const std::string longSqlite = Quoted(longTable);
    const std::string longMy = BackQuoted(longTable);
    const std::string script =
        "CREATE TABLE p (id INTEGER PRIMARY KEY);\n"
        "INSERT INTO p VALUES (1), (2), (3);\n"
        "CREATE TABLE c (id INTEGER PRIMARY KEY, p_id INTEGER CONSTRAINT fk_x REFERENCES p, q INTEGER CONSTRAINT \"c_fk_y\" REFERENCES p,\n"
        "  r INTEGER, CONSTRAINT fk_y FOREIGN KEY (r) REFERENCES p (id));\n"
        "INSERT INTO c VALUES (1, 1, 1, 1);\n"
        "CREATE TABLE " + longSqlite + " (id INTEGER PRIMARY KEY, a INTEGER CONSTRAINT fk_x REFERENCES p, b INTEGER CONSTRAINT fk_y REFERENCES p);\n"
        "CREATE TABLE " + Quoted(longTable + "m") + " (id INTEGER PRIMARY KEY, a INTEGER CONSTRAINT fk_x REFERENCES p);\n"
        "CREATE TABLE d (id INTEGER PRIMARY KEY, s INTEGER CONSTRAINT fk_y REFERENCES p, t INTEGER CONSTRAINT \"c_fk_x\" REFERENCES p);\n"
        "ALTER TABLE c ADD CONSTRAINT fk_x FOREIGN KEY (id) REFERENCES p (id);\n";
    const Converted c = Convert(kSqlite, VQDB_DB_MARIADB, script);
    ASSERT_EQ(c.result, 0) << Describe(c);
    auto& my = MariaDbServer::instance();
    MariaDbServer::instance().freshDatabase("forms_key_names");
    const morvane::testing::ProcessResult loaded = my.mysql(c.text, "forms_key_names");
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.text;
    struct Key {
        std::string table, column, name;  // the name, or the beginning of a cut one
        bool cut;
    };
    const std::string head = (longTable + "_fk_").substr(0, 55);
    const std::vector<Key> keys = {
        {"c", "id", "fk_x", false},          {"c", "p_id", "c_fk_x", true},     {"c", "q", "c_fk_y", false},
        {"c", "r", "fk_y", false},           {"d", "s", "d_fk_y", false},        {"d", "t", "c_fk_x", false},
        {longTable, "a", head, true},        {longTable, "b", head, true},       {longTable + "m", "a", head, true},
    };
    std::set<std::string> names;
    for (const Key& k : keys) {
        SCOPED_TRACE(k.table + "." + k.column);
        const std::string name = my.query("SELECT CONSTRAINT_NAME FROM information_schema.KEY_COLUMN_USAGE WHERE TABLE_SCHEMA = 'forms_key_names' "
                                          "AND REFERENCED_TABLE_NAME = 'p' AND TABLE_NAME = " + morvane::testing::MyLiteral(k.table) +
                                          " AND COLUMN_NAME = " + morvane::testing::MyLiteral(k.column));
        if (k.cut) {
            EXPECT_EQ(name.substr(0, k.name.size()), k.name) << c.text;
            EXPECT_NE(name, k.name) << c.text;
            EXPECT_LE(name.size(), 64u) << name;
        } else {
            EXPECT_EQ(name, k.name) << c.text;
        }
        names.insert(name);
        const std::string table = k.table == longTable ? longMy : k.table == longTable + "m" ? BackQuoted(k.table) : k.table;
        EXPECT_NE(my.mysql("INSERT INTO " + table + " (" + k.column + ") VALUES (99);", "forms_key_names").exitCode, 0);
    }
    EXPECT_EQ(names.size(), keys.size()) << c.text;
    my.query("DROP DATABASE IF EXISTS forms_key_names;");

    // Long enough for batches, the ALTER TABLE in a later one than the
    // tables whose moved keys its name renames: the batches of those
    // tables carry the ALTER TABLE, and the names are those of the short
    // script.
    std::string padding;
    for (int i = 0; i < 2500; ++i)
        padding += "CREATE TABLE pad_" + std::to_string(i) + " (k INTEGER PRIMARY KEY, v TEXT DEFAULT 'x');\n";
    const std::string alter = "ALTER TABLE c ADD CONSTRAINT";
    std::string longScript = script;
    longScript.insert(longScript.find(alter), padding);
    for (const std::int64_t target : {VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL}) {
        SCOPED_TRACE(target == VQDB_DB_MARIADB ? "long, into MariaDB" : "long, into PostgreSQL");
        const Converted l = Convert(kSqlite, target, longScript);
        ASSERT_EQ(l.result, 0) << Describe(l).substr(0, 2000);
        EXPECT_NE(l.traces.find("converted in "), std::string::npos) << l.traces.substr(0, 2000);
        // The long names end in "zz", so the table that sends the script
        // whole is named apart from them.
        const Converted whole = Whole([&] { return Convert(kSqlite, target, longScript + PicturesFlagged(kSqlite, "whole_pictures")); });
        EXPECT_NE(whole.traces.find(kForcedWhole), std::string::npos);
        // The flagged INSERT leaves the blank line it stood behind.
        const auto statements = [](std::string text) {
            for (std::size_t at; (at = text.find("\n\n")) != std::string::npos;)
                text.erase(at, 1);
            return text;
        };
        EXPECT_EQ(statements(TrimmedText(l.text)), statements(WithoutPictures(whole.text, "whole_pictures")));
        const Converted shortOne = target == VQDB_DB_MARIADB ? c : Convert(kSqlite, target, script);
        for (const char* made : {"c_fk_x", "d_fk_y"})
            EXPECT_EQ(l.text.find(made) != std::string::npos, shortOne.text.find(made) != std::string::npos) << made;
    }

    // PostgreSQL names a constraint within its table: there only the
    // ALTER TABLE's name on the same table renames a moved key.
    const Converted toPg = Convert(kSqlite, VQDB_DB_POSTGRESQL, script);
    ASSERT_EQ(toPg.result, 0) << Describe(toPg);
    auto& pg = PgServer::instance();
    PgServer::instance().freshDatabase("forms_key_names");
    const morvane::testing::ProcessResult pgLoaded = pg.psql(toPg.text, "forms_key_names");
    ASSERT_EQ(pgLoaded.exitCode, 0) << pgLoaded.err << "\n" << toPg.text;
    EXPECT_EQ(pg.query("SELECT conname, pg_get_constraintdef(oid) FROM pg_constraint WHERE contype = 'f' AND conrelid = 'c'::regclass "
                       "ORDER BY 1",
                       "forms_key_names"),
              "c_fk_x|FOREIGN KEY (p_id) REFERENCES p(id)\n"
              "c_fk_y|FOREIGN KEY (q) REFERENCES p(id)\n"
              "fk_x|FOREIGN KEY (id) REFERENCES p(id)\n"
              "fk_y|FOREIGN KEY (r) REFERENCES p(id)")
        << toPg.text;
    pg.query("DROP DATABASE IF EXISTS forms_key_names;");
}

// Each table's ON UPDATE trigger calls a function of its own, also where
// the table's name with the function's ending passes the 63 bytes that
// PostgreSQL keeps of a name (cutting at a character): a table whose name
// is another's with the beginning of that ending would otherwise share the
// other's function, and the one created later would replace it. Each pair
// (in ASCII, in two-byte characters, with quotes) stamps its own columns
// after the script has created all of them.
TEST(ScriptForms, LongTableNamesKeepOnUpdateFunctionsOfTheirOwn)
{
    std::string accented;
    for (int i = 0; i < 27; ++i)
        accented += "\xC3\xA9";
    const std::string quoted = "\"'" + std::string(53, 'q');
    const std::vector<std::string> tables = {
        std::string(55, 'l'), std::string(55, 'l') + "_on_upda",
        accented,             accented + "_on_updat",
        quoted,               quoted + "_on_upda",
        "short",
    };
    std::string script;
    for (size_t i = 0; i < tables.size(); ++i)
        script += "CREATE TABLE " + BackQuoted(tables[i]) + " (id int PRIMARY KEY, v int, s_" + std::to_string(i) +
                  " timestamp NULL DEFAULT NULL ON UPDATE CURRENT_TIMESTAMP);\n";
    auto& my = MariaDbServer::instance();
    MariaDbServer::instance().freshDatabase("forms_long_source");
    ASSERT_NO_THROW(my.query(script, "forms_long_source"));
    my.query("DROP DATABASE forms_long_source;");

    const Converted c = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, script);
    ASSERT_EQ(c.result, 0) << Describe(c);
    auto& pg = PgServer::instance();
    PgServer::instance().freshDatabase("forms_long");
    const morvane::testing::ProcessResult loaded = pg.psql(c.text, "forms_long");
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.text;
    EXPECT_EQ(pg.query("SELECT count(DISTINCT tgfoid) FROM pg_trigger WHERE NOT tgisinternal;", "forms_long"),
              std::to_string(tables.size()))
        << c.text;
    for (size_t i = 0; i < tables.size(); ++i) {
        SCOPED_TRACE(tables[i]);
        const std::string t = Quoted(tables[i]);
        const std::string s = "s_" + std::to_string(i);
        const morvane::testing::ProcessResult r =
            pg.psql("INSERT INTO " + t + " VALUES (1, 1, '2001-01-01'); UPDATE " + t + " SET v = 2; SELECT " + s + " > '2020-01-01' FROM " + t + ";",
                    "forms_long");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, "t\n") << r.err;
    }
    pg.query("DROP DATABASE forms_long;");
}

// A long script is converted in batches of statements, and what the rules
// look up across the script reaches every batch: the PostgreSQL script
// loads as a whole conversion would, and holds MariaDB's rows. The script
// asks each look-up across the batches: every table names its index "ix"
// (PostgreSQL names an index in the schema: each after the first takes its
// table's name), the rows of a table created far before them are typed by
// its columns (tinyint(1) is boolean, varbinary bytea) and named in their
// declared case, a key of 0 stays 0 under the SQL_MODE the script set at
// its start, an identity's next key follows them, a foreign key points at
// a column of a table created last (it must follow every table, and names
// the column as declared), a statement the grammar does not know is flagged
// with its line in the script, and the last statement has no ";". A table
// created twice converts in batches (each batch that names it carries
// every CREATE of it), and loads the same; created twice with an index of
// one name each time too (the batch of the second carries the first's).
TEST(ScriptForms, ALongScriptLoadsWithWhatItsStatementsLookUpAcrossIt)
{
    const std::string first = "`a\"b'c`";
    const auto Padding = [](std::size_t from, std::size_t to) {
        std::string out;
        for (std::size_t i = from; i < to; ++i)
            out += "CREATE TABLE `p_" + std::to_string(i) + "` (\n  `k` int NOT NULL,\n  `v` varchar(10) DEFAULT 'x',\n"
                   "  `n1` int DEFAULT 1,\n  `n2` bigint,\n  `n3` decimal(9,2) DEFAULT 1.5,\n  `n4` datetime,\n"
                   "  `n5` text,\n  `n6` smallint NOT NULL,\n  KEY `ix` (`v`)\n) ENGINE=MyISAM;\n";
        return out;
    };
    const std::string head =
        "SET FOREIGN_KEY_CHECKS=0;\n"
        "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\n"
        "CREATE TABLE " + first + " (\n  `id` int NOT NULL AUTO_INCREMENT,\n  `d` date,\n  `flag` tinyint(1),\n"
        "  `x` varbinary(4),\n  `z_id` int,\n  PRIMARY KEY (`id`),\n  KEY `ix` (`d`),\n"
        "  CONSTRAINT `to_last` FOREIGN KEY (`z_id`) REFERENCES `z` (`ZK`)\n) ENGINE=InnoDB AUTO_INCREMENT=50;\n";
    const std::string rows =
        "INSERT INTO " + first + " VALUES (3,'2020-01-02',1,0x41,NULL),(9,'2021-12-31',0,0x00ff,NULL);\n"
        "INSERT INTO " + first + " (`D`, `FLAG`, `x`) VALUES ('2022-02-02',1,0x4243);\n"
        "INSERT INTO " + first + " (`ID`, `d`) VALUES (0,'2019-09-09');\n";
    const std::string tail =
        "FOO BAR baz;\n"
        "CREATE TABLE `z` (`zk` int NOT NULL, `w` tinyint(1), PRIMARY KEY (`zk`), KEY `ix` (`w`));\n"
        "INSERT INTO `z` VALUES (1,1),(2,0);\n"
        "INSERT INTO " + first + " (`d`, `flag`, `x`, `Z_ID`) VALUES ('2023-03-03',0,0x44,2)";
    const auto LineOf = [](const std::string& script, const std::string& what) {
        const std::string before = script.substr(0, script.find(what));
        return static_cast<int>(std::count(before.begin(), before.end(), '\n')) + 1;
    };
    struct Case {
        const char* label;
        std::string script;
        const char* trace;  // how the converter says it converted
    };
    const std::vector<Case> cases = {
        {"in batches", head + Padding(0, 300) + rows + Padding(300, 700) + tail, "converted in "},
        {"a table created twice", head + Padding(0, 300) + rows + "DROP TABLE `p_7`;\n"
                                  "CREATE TABLE `p_7` (`k` int NOT NULL, `w` tinyint(1), `d` date);\n"
                                  "INSERT INTO `p_7` VALUES (1,1,'2020-02-02');\n" + Padding(300, 700) + tail,
         "converted in "},
        {"a table created twice with its index", head + Padding(0, 300) + rows + "DROP TABLE `p_7`;\n" + Padding(7, 8) +
                                                   Padding(300, 700) + tail,
         "converted in "},
    };
    auto& pg = PgServer::instance();
    auto& my = MariaDbServer::instance();
    const std::string myRows = "SELECT CONCAT(id, '|', d, '|', IFNULL(flag, '-'), '|', IFNULL(HEX(x), '-'), '|', IFNULL(z_id, '-')) FROM " + first +
                               " ORDER BY id; SELECT CONCAT(zk, '|', w) FROM `z` ORDER BY zk;";
    const std::string pgRows = "SELECT id || '|' || d || '|' || coalesce(flag::int::text, '-') || '|' || coalesce(upper(encode(x, 'hex')), '-') || '|' || "
                               "coalesce(z_id::text, '-') FROM \"a\"\"b'c\" ORDER BY id; "
                               "SELECT zk || '|' || w::int FROM z ORDER BY zk;";
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        MariaDbServer::instance().freshDatabase("forms_batches_source");
        const std::string expected =
            Piped(my.query(Replaced(k.script, "FOO BAR baz;\n", "") + ";\n" + myRows + "INSERT INTO " + first + " (d) VALUES ('2024-04-04'); SELECT max(id) FROM " +
                               first + "; SELECT count(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
                               "'forms_batches_source' AND INDEX_NAME = 'ix';",
                           "forms_batches_source"));
        my.query("DROP DATABASE forms_batches_source;");

        const Converted c = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, k.script);
        ASSERT_EQ(c.result, 0) << Describe(c).substr(0, 2000);
        EXPECT_NE(c.traces.find(k.trace), std::string::npos);
        EXPECT_EQ(FlaggedLines(c.text), std::set<int>{LineOf(k.script, "FOO BAR")});
        PgServer::instance().freshDatabase("forms_batches");
        const morvane::testing::ProcessResult loaded = pg.psql(c.text, "forms_batches");
        EXPECT_EQ(loaded.exitCode, 0) << loaded.err;
        const auto Trimmed = [](std::string text) {
            while (!text.empty() && text.back() == '\n')
                text.pop_back();
            return text;
        };
        EXPECT_EQ(Trimmed(pg.psql(pgRows + "INSERT INTO \"a\"\"b'c\" (d) VALUES ('2024-04-04'); SELECT max(id) FROM \"a\"\"b'c\"; "
                                   "SELECT count(*) FROM pg_indexes WHERE schemaname = 'public' AND indexname <> '"
                                   "a\"b''c_pkey' AND indexname <> 'z_pkey';",
                          "forms_batches")
                              .out),
                  Trimmed(expected));
        pg.query("DROP DATABASE forms_batches;");
    }
}

// A long script of queries alone after its CREATE TABLE (and a statement
// the grammar does not know among them) is converted in batches like one
// of DDL and rows, not as one tree whose rules take time with the square
// of its length: every query arrives in its place, flagged the one the
// grammar does not know, and each answers in PostgreSQL as in MariaDB.
TEST(ScriptForms, ALongScriptOfQueriesIsConvertedInBatches)
{
    std::string script = "CREATE TABLE t (a int, b int, c varchar(10));\nINSERT INTO t VALUES (1, 1, 'y'), (2, 3, 'a');\n";
    std::string answers;
    for (int i = 1; i <= 6000; ++i) {
        if (i == 3000)
            script += "FOO BAR baz;\n";
        script += "SELECT a, b FROM t WHERE a = " + std::to_string(i % 3) + " AND (b < 2 OR c > 'x');\n";
        if (i % 3 == 1)
            answers += "1|1\n";
    }
    const Converted c = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, script);
    ASSERT_EQ(c.result, 0) << Describe(c).substr(0, 2000);
    const std::size_t batches = c.traces.find("converted in ");
    ASSERT_NE(batches, std::string::npos) << c.traces.substr(0, 2000);
    EXPECT_GT(std::stoul(c.traces.substr(batches + 13)), 1u) << c.traces.substr(batches, 80);
    EXPECT_EQ(FlaggedLines(c.text), std::set<int>{3002});
    auto& pg = PgServer::instance();
    pg.freshDatabase("forms_queries");
    const morvane::testing::ProcessResult loaded = pg.psql("\\pset format unaligned\n\\pset tuples_only on\n" + c.text, "forms_queries");
    EXPECT_EQ(loaded.exitCode, 0) << loaded.err;
    std::string rows;
    std::istringstream lines(loaded.out);
    for (std::string line; std::getline(lines, line);)
        if (line.find('|') != std::string::npos)
            rows += line + "\n";
    EXPECT_EQ(rows, answers);
    pg.query("DROP DATABASE forms_queries;");
}

// MySQL names an index within its table, PostgreSQL within its schema: a
// name that an earlier index took gets its table's name in front, and a
// number where that name is taken too (by an index of the script that holds
// it as its own, or by an earlier index of the same table); CREATE INDEX IF
// NOT EXISTS of a name its table holds stays the no-op it is in MariaDB.
// Each script runs on MariaDB, its conversion through psql with
// ON_ERROR_STOP, and every table holds as many indexes on both, over as
// many columns; a long script is converted in batches, each carrying the
// indexes of other batches its names are made from.
TEST(ScriptForms, RepeatedIndexNamesStandSideBySideInTheTargetsSchema)
{
    const std::string b = "`b\"q'`";
    const auto Padding = [](std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < count; ++i)
            out += "CREATE TABLE `p_" + std::to_string(i) + "` (\n  `k` int NOT NULL,\n  `v` varchar(10) DEFAULT 'x',\n"
                   "  `n1` int DEFAULT 1,\n  `n2` bigint,\n  `n3` decimal(9,2) DEFAULT 1.5,\n  `n4` datetime,\n"
                   "  `n5` text,\n  `n6` smallint NOT NULL,\n  KEY `i'x` (`v`)\n) ENGINE=MyISAM;\n";
        return out;
    };
    const std::string taken =
        "CREATE TABLE `a` (`x` int, `y` int, KEY `i'x` (`x`));\n"
        "CREATE TABLE " + b + " (`x` int, `y` int, KEY `i'x` (`x`), KEY `b\"q'_i'x` (`y`), KEY `b\"q'_i'x_2` (`x`, `y`));\n"
        "CREATE TABLE `c` (`x` int, `y` int);\n"
        "CREATE INDEX `i'x` ON `c` (`y`, `x`);\n";
    const std::string ifNotExists =
        "CREATE TABLE `a` (`x` int, `y` int, KEY `i'x` (`x`));\n"
        "CREATE TABLE " + b + " (`x` int, `y` int, KEY `i'x` (`x`));\n"
        "CREATE INDEX IF NOT EXISTS `i'x` ON " + b + " (`y`);\n"
        "CREATE INDEX IF NOT EXISTS `i'x` ON `a` (`y`);\n"
        "CREATE INDEX IF NOT EXISTS `other` ON `a` (`y`);\n";
    struct Case {
        const char* label;
        std::string script;
        const char* trace;  // how the converter says it converted a long one
    };
    const std::vector<Case> cases = {
        {"a made name an index holds as its own", taken, ""},
        {"IF NOT EXISTS of a name the table holds", ifNotExists, ""},
        {"in batches", "CREATE TABLE `a` (`x` int, KEY `i'x` (`x`));\n" + Padding(700) +
                           "CREATE TABLE `c` (`x` int, `y` int);\nCREATE INDEX `i'x` ON `c` (`y`, `x`);\n",
         "converted in "},
        {"a made name an index holds, in a long script", Padding(700) + taken, "converted in "},
        {"a name twice on one table, in a long script", Padding(700) + ifNotExists, "converted in "},
    };
    auto& pg = PgServer::instance();
    auto& my = MariaDbServer::instance();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        MariaDbServer::instance().freshDatabase("forms_index_source");
        const std::string expected = Piped(my.query(
            k.script + "SELECT GROUP_CONCAT(CONCAT(TABLE_NAME, ':', n, ':', c) ORDER BY TABLE_NAME SEPARATOR ',') FROM "
                       "(SELECT TABLE_NAME, COUNT(DISTINCT INDEX_NAME) AS n, COUNT(*) AS c FROM information_schema.STATISTICS "
                       "WHERE TABLE_SCHEMA = 'forms_index_source' GROUP BY TABLE_NAME) AS s;",
            "forms_index_source"));
        my.query("DROP DATABASE forms_index_source;");

        const Converted c = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, k.script);
        ASSERT_EQ(c.result, 0) << Describe(c).substr(0, 2000);
        EXPECT_NE(c.traces.find(k.trace), std::string::npos) << c.traces.substr(0, 2000);
        PgServer::instance().freshDatabase("forms_index");
        const morvane::testing::ProcessResult loaded = pg.psql(c.text, "forms_index");
        EXPECT_EQ(loaded.exitCode, 0) << loaded.err;
        std::string got = pg.psql("SELECT string_agg(relname || ':' || n || ':' || c, ',' ORDER BY relname COLLATE \"C\") FROM "
                                  "(SELECT t.relname, count(*) AS n, sum(i.indnkeyatts) AS c FROM pg_index i "
                                  "JOIN pg_class t ON t.oid = i.indrelid JOIN pg_namespace s ON s.oid = t.relnamespace "
                                  "WHERE s.nspname = 'public' GROUP BY t.relname) AS s;",
                                  "forms_index").out;
        while (!got.empty() && got.back() == '\n')
            got.pop_back();
        std::string want = expected;
        while (!want.empty() && want.back() == '\n')
            want.pop_back();
        EXPECT_EQ(got, want) << c.text.substr(0, 3000);
        pg.query("DROP DATABASE forms_index;");
    }
}

// PostgreSQL's array constants in a dump's INSERTs arrive in the text
// columns its array columns become as the text PostgreSQL gives the arrays
// (the form an export of the table writes): PostgreSQL runs the script and
// gives each value's text, MariaDB loads the conversion, and the bytes are
// the same. An element whose text depends on the column's element type
// leaves its statement flagged.
TEST(ScriptForms, ArrayConstantsArriveAsTheTextPostgreSqlGivesThem)
{
    const std::string table = "ar\"r`ay's";
    const std::string create = "CREATE TABLE " + Quoted(table) +
                               " (id int PRIMARY KEY, t text[], i int[], n numeric[], b boolean[], g int[][], v varchar(20)[]);\n";
    const std::vector<std::string> rows = {
        "(1, ARRAY['a', 'b c', NULL, '', 'null', 'NULL', 'q\"\\x', E'tab\\there', E'line\\nfeed', '{}', 'x,y', 'é€😀'], "
        "ARRAY[1, -2, 007, -0], ARRAY[1.50, 5., -0.0, 00.25, -3.125], ARRAY[true, false], ARRAY[ARRAY[1, 2], ARRAY[3, NULL]], "
        "ARRAY[E'\\\\', '\"', ' lead', 'it''s'])",
        "(2, ARRAY['z']::text[], ARRAY[NULL::int], '{4,5}', ARRAY[false], ARRAY[ARRAY[-7]], NULL)",
        "(3, '{x,\"y z\"}', NULL, ARRAY[0.000, 10.0], NULL, NULL, ARRAY['plain'])",
    };
    std::string script = create;
    for (const std::string& row : rows)
        script += "INSERT INTO " + Quoted(table) + " VALUES " + row + ";\n";
    auto& pg = PgServer::instance();
    auto& my = MariaDbServer::instance();
    PgServer::instance().freshDatabase("forms_arrays_source");
    ASSERT_NO_THROW(pg.query(script, "forms_arrays_source"));
    std::string hexes;
    for (const char* column : {"t", "i", "n", "b", "g", "v"})
        hexes += std::string(hexes.empty() ? "" : " || '|' || ") + "coalesce(upper(encode(convert_to(" + column +
                 "::text, 'UTF8'), 'hex')), '-')";
    const std::string expected =
        pg.query("SELECT string_agg(id || ':' || " + hexes + ", ',' ORDER BY id) FROM " + Quoted(table) + ";", "forms_arrays_source");
    pg.query("DROP DATABASE forms_arrays_source;");

    const Converted c = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, script);
    ASSERT_EQ(c.result, 0) << Describe(c);
    EXPECT_EQ(c.text.find("ARRAY"), std::string::npos) << c.text;
    EXPECT_TRUE(FlaggedLines(c.text).empty()) << c.text;
    MariaDbServer::instance().freshDatabase("forms_arrays");
    ASSERT_NO_THROW(my.query(c.text, "forms_arrays")) << c.text;
    std::string myHexes;
    for (const char* column : {"t", "i", "n", "b", "g", "v"})
        myHexes += std::string(myHexes.empty() ? "" : ", '|', ") + "IFNULL(HEX(" + column + "), '-')";
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(id, ':', " + myHexes + ") ORDER BY id SEPARATOR ',') FROM " +
                           BackQuoted(table) + ";",
                       "forms_arrays"),
              expected)
        << c.text;
    my.query("DROP DATABASE forms_arrays;");

    // The text of 1.5e-7 is 0.00000015 in numeric[] and 1.5e-07 in
    // float8[]; a date word's and a cast value's depend on their types
    // too.
    for (const char* value : {"ARRAY[1.5e-7]", "ARRAY[CURRENT_DATE]", "ARRAY[ARRAY[1], ARRAY['7'::int]]"}) {
        SCOPED_TRACE(value);
        const std::string statement = "INSERT INTO t VALUES (1, " + std::string(value) + ");\n";
        const Converted flagged = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, "CREATE TABLE t (id int, a numeric[]);\n" + statement);
        ASSERT_EQ(flagged.result, 0) << Describe(flagged);
        EXPECT_NE(flagged.text.find("-- Unconverted statement (line 2), needs manual work: an array holds a value whose "
                                    "text depends on its element type: INSERT"),
                  std::string::npos)
            << flagged.text;
        EXPECT_EQ(flagged.text.find("\nINSERT"), std::string::npos) << flagged.text;
    }
}

// A long dump of sqlite3 (.dump of a database it built) is converted in
// batches of statements, each given what its statements look up elsewhere
// in the script: the CREATE TABLE that types an INSERT's values and keeps
// its row id (a run of INSERTs into one table that goes on in the next
// batch sets the identity once, after its last), the declared spellings of
// a view's names, the foreign keys of every batch after every table, and
// for the MySQL family the names of earlier batches' keys. Loaded whole (psql
// with ON_ERROR_STOP, the mariadb client), the rows, the next keys, the view
// and the number of keys are SQLite's, and the one statement the grammar
// does not know is flagged at its line.
TEST(ScriptForms, ALongSqliteDumpLoadsWithWhatItsStatementsLookUpAcrossIt)
{
    std::string build =
        "CREATE TABLE \"a\"\"b'c\" (id INTEGER PRIMARY KEY AUTOINCREMENT, flag BOOLEAN NOT NULL DEFAULT 0,\n"
        "  up INTEGER REFERENCES \"a\"\"b'c\", z_id INTEGER CONSTRAINT to_z REFERENCES Z (ZK));\n"
        "CREATE TABLE big (k INTEGER PRIMARY KEY, v TEXT, Ok BOOLEAN);\n";
    constexpr int kPadding = 700;
    for (int i = 0; i < kPadding; ++i) {
        const std::string next = i + 1 < kPadding ? "p_" + std::to_string(i + 1) + " (k)" : "z";
        build += "CREATE TABLE p_" + std::to_string(i) + " (k INTEGER PRIMARY KEY, v VARCHAR(10) DEFAULT 'x', n NUMERIC(9,2), t TEXT,\n"
                 "  other INTEGER CONSTRAINT fk REFERENCES " + next + ");\n"
                 "INSERT INTO p_" + std::to_string(i) + " (k, n, t) VALUES (1, 1.5, 'it''s " + std::to_string(i) + "');\n";
    }
    build += "CREATE TABLE z (zk INTEGER PRIMARY KEY, w BOOLEAN);\n"
             "CREATE VIEW \"V\" AS SELECT ID, FLAG FROM \"A\"\"B'C\" WHERE Flag;\n"
             "INSERT INTO \"a\"\"b'c\" VALUES (1, 1, 3, 2), (2, 0, NULL, NULL), (3, 1, 1, 1);\n"
             "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 4000) INSERT INTO big SELECT x, 'v' || x, x % 2 FROM c;\n"
             "INSERT INTO z VALUES (1, 1), (2, 0);\n";
    morvane::testing::TempDir dir;
    const std::string db = (dir / "long.db").string();
    const auto made = morvane::testing::runProcess({"sqlite3", "-bail", db}, build);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const auto dumped = morvane::testing::runProcess({"sqlite3", db, ".dump"});
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    // A statement the grammar does not know, amid the padding tables.
    std::string script = dumped.out;
    const std::size_t middle = script.find("CREATE TABLE p_300 ");
    ASSERT_NE(middle, std::string::npos);
    script.insert(middle, "REINDEX;\n");
    const int reindexLine = static_cast<int>(std::count(script.begin(), script.begin() + static_cast<long>(middle), '\n')) + 1;

    const std::string first = "\"a\"\"b'c\"";
    const auto Oracle = [&](const std::string& query) {
        const std::string copy = (dir / "copy.db").string();
        std::filesystem::copy_file(db, copy, std::filesystem::copy_options::overwrite_existing);
        const auto r = morvane::testing::runProcess({"sqlite3", "-bail", copy}, query);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out.empty() ? r.out : r.out.substr(0, r.out.size() - 1);
    };
    // Padding tables of the first, a middle and the last batch.
    std::string padding;
    for (const int i : {0, 299, 300, 301, kPadding - 1})
        padding += std::string(i ? " UNION ALL " : "") + "SELECT n, t FROM p_" + std::to_string(i);
    // The rows, the view, the next key of both numbered tables.
    const std::string expected =
        Oracle("SELECT id || '|' || flag || '|' || coalesce(up, '-') || '|' || coalesce(z_id, '-') FROM " + first + " ORDER BY id;"
               "SELECT count(*) || '|' || sum(k) || '|' || sum(ok) || '|' || max(v) FROM big;"
               "SELECT count(*) || '|' || sum(n) || '|' || max(t) FROM (" + padding + ");"
               "SELECT id FROM \"V\" ORDER BY id;"
               "INSERT INTO " + first + " (flag) VALUES (1); INSERT INTO big (v) VALUES ('next');"
               "SELECT max(id) FROM " + first + "; SELECT max(k) FROM big;");
    const std::string pgQueries =
        "SELECT id || '|' || flag::int || '|' || coalesce(up::text, '-') || '|' || coalesce(z_id::text, '-') FROM " + first + " ORDER BY id;"
        "SELECT count(*) || '|' || sum(k) || '|' || sum(\"Ok\"::int) || '|' || max(v) FROM big;"
        "SELECT count(*) || '|' || sum(n) || '|' || max(t) FROM (" + padding + ") p;"
        "SELECT id FROM \"V\" ORDER BY id;"
        "INSERT INTO " + first + " (flag) VALUES (true); INSERT INTO big (v) VALUES ('next');"
        "SELECT max(id) FROM " + first + "; SELECT max(k) FROM big;"
        "SELECT count(*) FROM pg_constraint WHERE contype = 'f';";
    const std::string myFirst = "`a\"b'c`";
    const std::string myQueries =
        "SELECT CONCAT(id, '|', flag, '|', IFNULL(up, '-'), '|', IFNULL(z_id, '-')) FROM " + myFirst + " ORDER BY id;"
        "SELECT CONCAT(count(*), '|', sum(k), '|', sum(ok), '|', max(v)) FROM big;"
        "SELECT CONCAT(count(*), '|', sum(n), '|', max(t)) FROM (" + padding + ") p;"
        "SELECT id FROM `V` ORDER BY id;"
        "INSERT INTO " + myFirst + " (flag) VALUES (1); INSERT INTO big (v) VALUES ('next');"
        "SELECT max(id) FROM " + myFirst + "; SELECT max(k) FROM big;"
        "SELECT count(*) FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = 'forms_long';";
    const std::string keys = "\n" + std::to_string(kPadding + 2);
    auto& pg = PgServer::instance();
    auto& my = MariaDbServer::instance();
    for (const std::int64_t target : {static_cast<std::int64_t>(VQDB_DB_POSTGRESQL), static_cast<std::int64_t>(VQDB_DB_MARIADB)}) {
        const bool toPg = target == VQDB_DB_POSTGRESQL;
        SCOPED_TRACE(toPg ? "into PostgreSQL" : "into MariaDB");
        const Converted c = Convert(kSqlite, target, script);
        EXPECT_NE(c.traces.find("converted in "), std::string::npos);
        EXPECT_EQ(FlaggedLines(c.text), std::set<int>{reindexLine});
        if (toPg) {
            PgServer::instance().freshDatabase("forms_long");
            const morvane::testing::ProcessResult loaded = pg.psql(c.text, "forms_long");
            ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
            // A sum of NUMERIC(9,2) keeps its scale in the target's text.
            EXPECT_EQ(Replaced(pg.query(pgQueries, "forms_long"), "|7.50|", "|7.5|"), expected + keys);
        } else {
            MariaDbServer::instance().freshDatabase("forms_long");
            const morvane::testing::ProcessResult loaded = my.mysql(c.text, "forms_long");
            ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
            EXPECT_EQ(Replaced(my.query(myQueries, "forms_long"), "|7.50|", "|7.5|"), expected + keys);
        }
    }
    pg.query("DROP DATABASE IF EXISTS forms_long;");
    my.query("DROP DATABASE IF EXISTS forms_long;");
}

// A run of INSERTs into one table that goes on from one batch of a long
// script into the next sets the table's identity once, after its last, as
// the whole script does: the batched conversion is the whole one's text (the
// environment asks for the whole conversion; the statements at the end are
// then left out of its text).
TEST(ScriptForms, ARunOfInsertsAcrossBatchesSetsItsIdentityOnceAsTheWholeScriptDoes)
{
    struct Case {
        const char* label;
        std::int64_t source;
        std::string create, insert, twice;  // insert: %d is the key
        const char* whole;  // why script + twice is converted whole
    };
    const std::vector<Case> cases = {
        {"MariaDB", VQDB_DB_MARIADB, "CREATE TABLE `big` (`id` int NOT NULL AUTO_INCREMENT, `v` varchar(20), PRIMARY KEY (`id`));\n",
         "INSERT INTO `big` VALUES (%d,'value %d');\n", kMySqlWhole, kForcedWhole.c_str()},
        {"SQLite", kSqlite, "CREATE TABLE big (id INTEGER PRIMARY KEY, v TEXT);\n", "INSERT INTO big VALUES(%d,'value %d');\n",
         PicturesFlagged(kSqlite), kForcedWhole.c_str()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        std::string script = k.create;
        for (int i = 1; i <= 4000; ++i) {
            const std::string n = std::to_string(i);
            script += Replaced(k.insert, "%d", n);
        }
        const Converted batched = Convert(k.source, VQDB_DB_POSTGRESQL, script);
        ASSERT_EQ(batched.result, 0) << Describe(batched).substr(0, 2000);
        EXPECT_NE(batched.traces.find("converted in "), std::string::npos);
        const Converted whole = Whole([&] { return Convert(k.source, VQDB_DB_POSTGRESQL, script + k.twice); }, k.whole == kForcedWhole);
        ASSERT_EQ(whole.result, 0) << Describe(whole).substr(0, 2000);
        EXPECT_NE(whole.traces.find(k.whole), std::string::npos) << whole.traces.substr(0, 2000);
        EXPECT_EQ(TrimmedText(batched.text), WithoutPictures(whole.text));
        size_t setvals = 0;
        for (size_t at = batched.text.find("setval("); at != std::string::npos; at = batched.text.find("setval(", at + 1))
            ++setvals;
        EXPECT_EQ(setvals, 1u);
    }
}

// mariadb-dump writes each view first as a stand-in of its name (a view of
// NULLs since MariaDB 10.11, a table of its columns before), and at the end
// drops it and creates the view: such a dump converts in batches, into the
// text the whole conversion gives (a value the converted text cannot hold
// at the end makes a script convert whole; its statements are then left
// out of the whole text), a view that reads another view, one that reads a table, and one
// that reads a view standing there only as its stand-in yet among them.
TEST(ScriptForms, ADumpsStandInsOfViewsConvertInBatchesAsTheWholeScriptDoes)
{
    std::string head, tail;
    for (int i = 1; i <= 400; ++i) {
        const std::string n = std::to_string(i);
        head += "DROP TABLE IF EXISTS `t" + n + "`;\nCREATE TABLE `t" + n + "` (\n  `id` int(11) NOT NULL,\n"
                "  `name` varchar(40) DEFAULT NULL,\n  PRIMARY KEY (`id`)\n) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;\n"
                "INSERT INTO `t" + n + "` VALUES (1,'a" + n + "'),(2,'O''Brien');\n"
                "DROP TABLE IF EXISTS `v" + n + "`;\n/*!50001 DROP VIEW IF EXISTS `v" + n + "`*/;\n";
        head += i % 2 ? "/*!50001 CREATE VIEW `v" + n + "` AS SELECT\n 1 AS `id`,\n 1 AS `name` */;\n"
                      : "/*!50001 CREATE TABLE `v" + n + "` (\n  `id` tinyint NOT NULL,\n  `name` tinyint NOT NULL\n"
                        ") ENGINE=MyISAM */;\n";
        const std::string base = i % 10 == 0 ? "v" + std::to_string(i + 1) : i % 10 == 5 ? "v" + std::to_string(i - 1) : "t" + n;
        tail += "/*!50001 DROP TABLE IF EXISTS `v" + n + "`*/;\n/*!50001 DROP VIEW IF EXISTS `v" + n + "`*/;\n"
                "/*!50001 CREATE ALGORITHM=UNDEFINED */\n/*!50013 DEFINER=`root`@`localhost` SQL SECURITY DEFINER */\n"
                "/*!50001 VIEW `v" + n + "` AS select `" + base + "`.`id` AS `id`,`" + base + "`.`name` AS `name` from `" +
                base + "` */;\n";
    }
    const std::string script = head + tail;
    const Converted batched = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, script);
    ASSERT_EQ(batched.result, 0) << Describe(batched).substr(0, 2000);
    EXPECT_NE(batched.traces.find("converted in "), std::string::npos) << batched.traces.substr(0, 2000);
    const Converted whole = Whole([&] { return Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, script + kMySqlWhole); });
    ASSERT_EQ(whole.result, 0) << Describe(whole).substr(0, 2000);
    EXPECT_NE(whole.traces.find(kForcedWhole), std::string::npos);
    EXPECT_EQ(TrimmedText(batched.text), WithoutPictures(whole.text));
    EXPECT_NE(batched.text.find("VIEW \"v10\" AS select \"v11\".\"id\""), std::string::npos);
}

TEST(ScriptForms, ALongPostgreSqlScriptLoadsIntoMariaDbWithWhatItsStatementsLookUpAcrossIt)
{
    // pg_dump's order: a type, a domain and a sequence first, the tables,
    // their rows, and only at the end what makes a column numbered, its
    // key and its comment; between them enough tables that the script is
    // converted in batches. Each statement that the rules read from another
    // batch changes what MariaDB holds: the enumerated and domain columns
    // of a later table, a child's inherited columns, AUTO_INCREMENT and the
    // key of a table from its later ALTER TABLEs, its column comment, a
    // DROP SEQUENCE that runs because the next CREATE SEQUENCE, in another
    // batch, is not of its sequence (a later one of its sequence, which
    // MariaDB cannot take, would leave it a note).
    const auto Padding = [](std::size_t from, std::size_t to) {
        std::string out;
        for (std::size_t i = from; i < to; ++i)
            out += "CREATE TABLE public.p_" + std::to_string(i) + " (\n    k integer NOT NULL,\n    v character varying(10) DEFAULT 'x'::character varying,\n"
                   "    n1 integer DEFAULT 1,\n    n2 bigint,\n    n3 numeric(9,2) DEFAULT 1.5,\n    n4 timestamp without time zone,\n"
                   "    n5 text,\n    n6 smallint NOT NULL\n);\n";
        return out;
    };
    const std::string head =
        "SET client_encoding = 'UTF8';\n"
        "CREATE TYPE public.mood AS ENUM ('sad', 'o''k', 'happy');\n"
        "CREATE DOMAIN public.pos_int AS integer CHECK (VALUE > 0);\n"
        "CREATE TABLE public.base (pk integer NOT NULL, label character varying(20) DEFAULT 'p'::character varying);\n"
        "CREATE TABLE public.\"t'q\" (\n    id integer NOT NULL,\n    m public.mood,\n    note text\n);\n"
        "CREATE SEQUENCE public.\"t'q_id_seq\"\n    AS integer\n    START WITH 1\n    INCREMENT BY 1\n    NO MINVALUE\n    NO MAXVALUE\n    CACHE 1;\n"
        "ALTER SEQUENCE public.\"t'q_id_seq\" OWNED BY public.\"t'q\".id;\n"
        "DROP SEQUENCE IF EXISTS public.gone_seq;\n";
    const std::string middle =
        "CREATE SEQUENCE public.free_seq START WITH 40 INCREMENT BY 2;\n"
        "CREATE TABLE public.\"us`es\" (k integer NOT NULL, m public.mood, p public.pos_int);\n"
        "CREATE TABLE public.\"chi\"\"ld\" (extra text) INHERITS (public.base);\n"
        "INSERT INTO public.\"t'q\" (id, m, note) VALUES (1, 'o''k', 'a;b'), (2, 'sad', E'\\x41\\u00e9');\n"
        "INSERT INTO public.\"us`es\" VALUES (1, 'happy', 3);\n"
        "INSERT INTO public.\"chi\"\"ld\" (pk, label, extra) VALUES (7, 'l', 'e');\n";
    const std::string tail =
        "ALTER TABLE ONLY public.\"t'q\" ALTER COLUMN id SET DEFAULT nextval('public.\"t''q_id_seq\"'::regclass);\n"
        "SELECT pg_catalog.setval('public.\"t''q_id_seq\"', 2, true);\n"
        "ALTER TABLE ONLY public.\"t'q\"\n    ADD CONSTRAINT tq_pkey PRIMARY KEY (id);\n"
        "COMMENT ON COLUMN public.\"t'q\".note IS 'the ''note''';\n"
        "CREATE SEQUENCE public.gone_seq OWNED BY NONE;\n";
    const std::string script = head + Padding(0, 350) + middle + Padding(350, 700) + tail;

    const Converted c = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, script);
    ASSERT_EQ(c.result, 0) << Describe(c).substr(0, 2000);
    EXPECT_NE(c.traces.find("converted in "), std::string::npos) << c.traces.substr(0, 2000);
    EXPECT_TRUE(FlaggedLines(c.text).empty()) << c.text.substr(0, 3000);

    auto& my = MariaDbServer::instance();
    MariaDbServer::instance().freshDatabase("forms_pg_batches");
    // The converted script names its tables in the source's schema, a
    // database of that name on the target.
    MariaDbServer::instance().freshDatabase("public");
    my.query("CREATE SEQUENCE gone_seq;", "public");
    const morvane::testing::ProcessResult loaded = my.mysql(c.text, "forms_pg_batches");
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    const std::string db = "public";
    const std::string facts = Piped(my.query(
        "INSERT INTO `t'q` (m, note) VALUES ('happy', 'n');"
        "SELECT id, m, note FROM `t'q` ORDER BY id;"
        "SELECT k, m, p FROM `us``es`;"
        "SELECT pk, label, extra FROM `chi\"ld`;"
        "SELECT NEXTVAL(free_seq), NEXTVAL(free_seq);"
        "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'public' AND TABLE_NAME = 'gone_seq';"
        "SELECT COLUMN_NAME, COLUMN_TYPE, COLUMN_KEY, EXTRA, COLUMN_COMMENT FROM information_schema.COLUMNS"
        " WHERE TABLE_SCHEMA = 'public' AND TABLE_NAME IN ('t''q', 'us`es', 'chi\"ld')"
        " ORDER BY TABLE_NAME, ORDINAL_POSITION;",
        db));
    EXPECT_EQ(facts, "1|o'k|a;b\n2|sad|A\u00e9\n3|happy|n\n"
                     "1|happy|3\n"
                     "7|l|e\n"
                     "40|42\n"
                     "0\n"
                     "pk|int(11)|||\nlabel|varchar(20)|||\nextra|longtext|||\n"
                     "id|int(11)|PRI|auto_increment|\nm|enum('sad','o''k','happy')|||\nnote|longtext|||the 'note'\n"
                     "k|int(11)|||\nm|enum('sad','o''k','happy')|||\np|int(11)|||");
    // The domain's check came with its column.
    EXPECT_NE(my.mysql("INSERT INTO `us``es` VALUES (2, 'sad', 0);", db).exitCode, 0);
    my.query("DROP DATABASE IF EXISTS public; DROP DATABASE forms_pg_batches;");
}

// pg_dump writes a database's triggers after every table and key, each a
// statement the grammar does not know that names a table of an earlier
// batch. The run of them is cut into batches before the blanks that hold
// each one's first words, each batch carrying the tables its triggers name;
// the converted text is the whole conversion's (a value the converted text
// cannot hold, at the end, sends the same script whole), every trigger is
// written back for manual work once, and MariaDB takes the text with every
// table and key. So too where a pg_dump before PostgreSQL 10 set the
// search_path before each object (SET search_path = public, pg_catalog):
// each batch carries the SET in force at its start, where a batch that
// carried every earlier one sent the script whole.
TEST(ScriptForms, ADumpsTriggersAfterItsTablesConvertInBatchesAsTheWholeScriptDoes)
{
    const std::size_t tables = 700;
    for (const bool paths : {false, true}) {
        SCOPED_TRACE(paths ? "a SET of search_path before each object" : "no SET of search_path");
        const std::string path = paths ? "SET search_path = public, pg_catalog;\n" : "";
        std::string script =
            "SET client_encoding = 'UTF8';\n" + path +
            "CREATE FUNCTION public.last_updated() RETURNS trigger\n    LANGUAGE plpgsql\n    AS $$\nBEGIN\n"
            "    NEW.updated = CURRENT_TIMESTAMP;\n    RETURN NEW;\nEND $$;\n";
        for (std::size_t i = 0; i < tables; ++i)
            script += path + "CREATE TABLE public.t" + std::to_string(i) + " (\n    id integer NOT NULL,\n"
                      "    name character varying(40),\n    amount numeric(10,2) DEFAULT 0,\n"
                      "    updated timestamp without time zone DEFAULT now() NOT NULL\n);\n";
        for (std::size_t i = 0; i < tables; ++i)
            script += path + "ALTER TABLE ONLY public.t" + std::to_string(i) + "\n    ADD CONSTRAINT t" + std::to_string(i) +
                      "_pkey PRIMARY KEY (id);\n";
        for (std::size_t i = 0; i < tables; ++i)
            script += "\n--\n-- Name: t" + std::to_string(i) + " last_updated; Type: TRIGGER\n--\n\n" + path +
                      "CREATE TRIGGER last_updated BEFORE UPDATE ON public.t" + std::to_string(i) +
                      " FOR EACH ROW EXECUTE FUNCTION public.last_updated();\n";

        const Converted batched = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, script);
        ASSERT_FALSE(batched.text.empty()) << Describe(batched).substr(0, 2000);
        EXPECT_NE(batched.traces.find("converted in "), std::string::npos) << batched.traces.substr(0, 2000);
        const Converted whole = Whole([&] { return Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, script + PicturesFlagged(VQDB_DB_POSTGRESQL)); });
        ASSERT_FALSE(whole.text.empty()) << Describe(whole).substr(0, 2000);
        EXPECT_NE(whole.traces.find(kForcedWhole), std::string::npos);
        ASSERT_EQ(TrimmedText(batched.text, true), WithoutPictures(whole.text, "zz", true));
        for (std::size_t i = 0; i < tables; i += 99) {
            SCOPED_TRACE("t" + std::to_string(i));
            const std::string trigger = "ON public.t" + std::to_string(i) + " FOR EACH ROW";
            const size_t at = batched.text.find(trigger);
            ASSERT_NE(at, std::string::npos);
            EXPECT_EQ(batched.text.find(trigger, at + 1), std::string::npos);
        }

        auto& my = MariaDbServer::instance();
        my.freshDatabase("forms_pg_triggers");
        my.freshDatabase("public");
        const morvane::testing::ProcessResult loaded = my.mysql(batched.text, "forms_pg_triggers");
        ASSERT_EQ(loaded.exitCode, 0) << loaded.err.substr(0, 2000);
        EXPECT_EQ(my.query("SELECT (SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'public'), "
                           "(SELECT COUNT(*) FROM information_schema.TABLE_CONSTRAINTS WHERE TABLE_SCHEMA = 'public' "
                           "AND CONSTRAINT_TYPE = 'PRIMARY KEY')"),
                  std::to_string(tables) + "\t" + std::to_string(tables));
        my.query("DROP DATABASE IF EXISTS public; DROP DATABASE forms_pg_triggers;");
    }
}

// A real pg_dump of a database into PostgreSQL, plain (COPY rows) and with
// --inserts: a schema of its own, an enumerated type and a domain, tables
// with serial columns (sequences owned by them), identity and generated
// columns, keys, comments and foreign keys, a plpgsql trigger function in
// $$, two functions of SQL standard body (RETURN, BEGIN ATOMIC), views
// that call them and triggers. Every batch carries the CREATE SCHEMA of
// the first (a name in a schema the script does not create is flagged) and
// the CREATE FUNCTION of a routine it calls by its own name (a call the
// rules flag), so the batched text is the whole conversion's (a value the
// converted text cannot hold at the end makes a script convert whole; its
// lines are then left out). psql loads it into a fresh database, where the tables,
// their keys, sequences, comments and rows are the source's: pg_dump
// --schema-only and --data-only give the source's text, once the source
// has lost the functions and what stands on them (the grammar does not
// read a CREATE FUNCTION, CREATE TRIGGER or the casts of the views, which
// are written back for manual work).
TEST(ScriptForms, APgDumpIntoPostgreSqlConvertsInBatchesAsTheWholeScriptDoes)
{
    const std::string source = R"SQL(
CREATE SCHEMA shop;
CREATE TYPE shop.mood AS ENUM ('sad', 'o''k', 'happy');
CREATE DOMAIN shop.pos_int AS integer CHECK (VALUE > 0);
CREATE FUNCTION shop.touch() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    NEW.updated := now();
    RETURN NEW;
END $$;
CREATE FUNCTION shop.add_one(i integer) RETURNS integer LANGUAGE sql IMMUTABLE RETURN i + 1;
CREATE FUNCTION shop.twice(i integer) RETURNS integer LANGUAGE sql IMMUTABLE
BEGIN ATOMIC
  SELECT i * 2;
END;
DO $do$
BEGIN
  FOR n IN 0..199 LOOP
    EXECUTE format('CREATE TABLE shop.t%s (id serial PRIMARY KEY, code integer GENERATED ALWAYS AS IDENTITY, m shop.mood, '
                   'p shop.pos_int, price numeric(9,2), tax numeric(9,2) GENERATED ALWAYS AS (price * 0.2) STORED, note text, '
                   'updated timestamp)', n);
    EXECUTE format('COMMENT ON TABLE shop.t%s IS %L', n, 'table ' || n || ' of o''k');
    IF n > 0 THEN
      EXECUTE format('ALTER TABLE shop.t%s ADD COLUMN parent integer REFERENCES shop.t%s (id)', n, n - 1);
    END IF;
    IF n % 5 = 0 THEN
      EXECUTE format('CREATE TRIGGER touch BEFORE UPDATE ON shop.t%s FOR EACH ROW EXECUTE FUNCTION shop.touch()', n);
    END IF;
    IF n % 10 = 0 THEN
      EXECUTE format('CREATE VIEW shop.v%s AS SELECT id, shop.add_one(id) AS next, shop.twice(p) AS two FROM shop.t%s', n, n);
    END IF;
    EXECUTE format('INSERT INTO shop.t%s (m, p, price, note) VALUES (''o''''k'', 3, 10.5, E''a\tb;c\\\\d''), '
                   '(''sad'', 1, NULL, NULL), (''happy'', %s, 0.25, ''$$ -- no comment'')', n, n + 1);
  END LOOP;
END $do$;
)SQL";
    auto& pg = PgServer::instance();
    pg.freshDatabase("forms_pgpg_source");
    ASSERT_EQ(pg.psql(source, "forms_pgpg_source").exitCode, 0);
    const auto Dump = [&](const std::string& db, std::vector<std::string> options) {
        std::vector<std::string> argv = {morvane::testing::PgTool("pg_dump"), "-h", pg.socketDir(), "-p",
                                         std::to_string(pg.port()), "-U", pg.user()};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back(db);
        const morvane::testing::ProcessResult dumped = morvane::testing::runProcess(argv);
        EXPECT_EQ(dumped.exitCode, 0) << dumped.err;
        // Without the lines of the key pg_dump draws anew on each run.
        std::string kept;
        std::istringstream lines(dumped.out);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("\\restrict ", 0) != 0 && line.rfind("\\unrestrict ", 0) != 0)
                kept += line + "\n";
        return std::make_pair(dumped.out, kept);
    };
    const std::string plain = Dump("forms_pgpg_source", {}).first;
    const std::string inserts = Dump("forms_pgpg_source", {"--inserts"}).first;
    pg.query("DROP FUNCTION shop.touch(), shop.add_one(integer), shop.twice(integer) CASCADE;", "forms_pgpg_source");
    const std::string schema = Dump("forms_pgpg_source", {"--schema-only"}).second;
    const std::string rows = Dump("forms_pgpg_source", {"--data-only"}).second;
    ASSERT_NE(rows.find("$$ -- no comment"), std::string::npos);

    // A call of the script's own routine by its bare name, which the rules
    // flag in the last batch by the CREATE FUNCTION of the first.
    const std::string call = "CREATE TABLE public.calls (a integer DEFAULT add_one(41));\n";
    const std::string twice = PicturesFlagged(VQDB_DB_POSTGRESQL, "zz_whole");
    for (const auto& [label, dump] : {std::make_pair("plain", plain), std::make_pair("--inserts", inserts)}) {
        SCOPED_TRACE(label);
        const Converted batched = ConvertFile(VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL, dump + call);
        ASSERT_FALSE(batched.text.empty()) << Describe(batched).substr(0, 2000);
        EXPECT_NE(batched.traces.find("converted in "), std::string::npos) << batched.traces.substr(0, 2000);
        const Converted whole = Whole([&] { return ConvertFile(VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL, dump + call + twice); });
        ASSERT_FALSE(whole.text.empty()) << Describe(whole).substr(0, 2000);
        EXPECT_NE(whole.traces.find(kForcedWhole), std::string::npos);
        ASSERT_EQ(TrimmedText(batched.text, true), WithoutPictures(whole.text, "zz_whole", true));
        EXPECT_NE(batched.text.find("the script creates itself, which the target would take for its own function of that "
                                    "name (add_one): CREATE TABLE public.calls (a integer DEFAULT add_one(41));"),
                  std::string::npos);
        EXPECT_EQ(batched.text.find("names a schema that the run does not place"), std::string::npos);

        pg.freshDatabase("forms_pgpg_target");
        const morvane::testing::ProcessResult loaded = morvane::testing::runProcess(
            {"psql", "-X", "-q", "-h", pg.socketDir(), "-p", std::to_string(pg.port()), "-U", pg.user(), "-d",
             "forms_pgpg_target", "-v", "ON_ERROR_STOP=0"},
            batched.text);
        EXPECT_EQ(loaded.exitCode, 0) << loaded.err.substr(0, 2000);
        // psql's errors are those of the statements on what was written
        // back for manual work (the owners of the functions and views).
        std::istringstream errors(loaded.err);
        std::size_t failed = 0;
        for (std::string line; std::getline(errors, line);) {
            if (line.find("ERROR:") == std::string::npos)
                continue;
            ++failed;
            EXPECT_TRUE(line.find("relation \"shop.v") != std::string::npos ||
                        line.find("function shop.") != std::string::npos)
                << line;
        }
        EXPECT_EQ(failed, 23u) << loaded.err.substr(0, 2000);
        EXPECT_EQ(Dump("forms_pgpg_target", {"--schema-only"}).second, schema);
        EXPECT_EQ(Dump("forms_pgpg_target", {"--data-only"}).second, rows);
    }
    pg.query("DROP DATABASE forms_pgpg_target;");
    pg.query("DROP DATABASE forms_pgpg_source;");
}

// A pg_dump of a schema a tenant into PostgreSQL: each batch carries the
// CREATE SCHEMAs whose names its text may give (every one whose name holds
// a blank or a quote), so a dump of some thousands of them is converted in
// batches. Hostile schema names; later statements name schemas as
// qualifiers, in a search_path and a GRANT, one a piece of another's name
// ("b" of "a b") and one the script does not create: the batched text is
// the whole conversion's, and psql loads both into the same objects and
// rows.
TEST(ScriptForms, APgDumpOfManySchemasConvertsInBatchesAsTheWholeScriptDoes)
{
    std::string source;
    const std::vector<std::string> named = {"\"a b\"", "\"s;--\"", "\"x\"\"y\"", "ab", "b", "\"$(touch gone)\""};
    std::vector<std::string> schemas = named;
    for (int i = 0; i < 400; ++i)
        schemas.push_back("tenant_" + std::to_string(i));
    for (const std::string& schema : schemas)
        source += "CREATE SCHEMA " + schema + ";\nCREATE TABLE " + schema +
                  ".orders (id integer PRIMARY KEY, note text DEFAULT 'it''s');\nINSERT INTO " + schema +
                  ".orders VALUES (1, 'o''k');\n";
    source += "CREATE VIEW public.v AS SELECT o.id FROM tenant_7.orders o JOIN \"a b\".orders p USING (id);\n";
    auto& pg = PgServer::instance();
    pg.freshDatabase("forms_schemas_source");
    ASSERT_EQ(pg.psql(source, "forms_schemas_source").exitCode, 0);
    const morvane::testing::ProcessResult dumped = morvane::testing::runProcess(
        {morvane::testing::PgTool("pg_dump"), "-h", pg.socketDir(), "-p", std::to_string(pg.port()), "-U", pg.user(),
         "forms_schemas_source"});
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    const std::string tail = "SET search_path = tenant_3, \"a b\";\nCREATE TABLE late (i integer);\n"
                             "GRANT USAGE ON SCHEMA tenant_399, b TO PUBLIC;\nCREATE TABLE b.late (i integer);\n"
                             "CREATE TABLE nothere.t (i integer);\nINSERT INTO \"x\"\"y\".orders VALUES (2, 'z');\n";
    const Converted batched = ConvertFile(VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL, dumped.out + tail);
    ASSERT_FALSE(batched.text.empty()) << Describe(batched).substr(0, 2000);
    EXPECT_NE(batched.traces.find("converted in "), std::string::npos) << batched.traces.substr(0, 2000);
    const Converted whole = Whole([&] { return ConvertFile(VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL, dumped.out + tail); });
    EXPECT_NE(whole.traces.find(kForcedWhole), std::string::npos);
    ASSERT_EQ(batched.text, whole.text);
    EXPECT_NE(batched.text.find("(nothere)"), std::string::npos);
    const auto Objects = [&](const std::string& text) {
        pg.freshDatabase("forms_schemas_target");
        const morvane::testing::ProcessResult loaded = morvane::testing::runProcess(
            {"psql", "-X", "-q", "-h", pg.socketDir(), "-p", std::to_string(pg.port()), "-U", pg.user(), "-d",
             "forms_schemas_target", "-v", "ON_ERROR_STOP=0"},
            text);
        EXPECT_EQ(loaded.exitCode, 0) << loaded.err.substr(0, 2000);
        return pg.query("SELECT string_agg(n.nspname || '.' || c.relname || ':' || c.relkind::text, ',' ORDER BY 1) "
                        "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                        "WHERE n.nspname NOT IN ('pg_catalog', 'information_schema', 'pg_toast');",
                        "forms_schemas_target") +
               pg.query("SELECT count(*) FROM \"x\"\"y\".orders;", "forms_schemas_target");
    };
    const std::string objects = Objects(batched.text);
    EXPECT_NE(objects.find("a b.orders:r"), std::string::npos) << objects.substr(0, 500);
    EXPECT_NE(objects.find("tenant_399.orders:r"), std::string::npos);
    EXPECT_EQ(objects, Objects(whole.text));
    pg.query("DROP DATABASE forms_schemas_target;");
    pg.query("DROP DATABASE forms_schemas_source;");
}

// SQLite takes a column with no type at all (a table of its own keys and
// values, a key or unique column named by its constraints alone) and keeps
// whatever is put there as given. Each target gets the type of BLOB
// affinity with a warning on the column, and every value arrives as the
// bytes SQLite gives it (hex() of a number is the hex of its text, of a
// blob its bytes), defaults too; the keys still refuse a repeated value.
// (SQLite tells the number 1, the text '1' and the blob X'31' apart, in a
// key too; bytes do not, so the key values here differ in their bytes.)
TEST(ScriptForms, SqliteColumnsWithoutATypeKeepTheirValuesBytes)
{
    const std::string table = "g'x \"q\" `b` $(touch gone)";
    const std::string script =
        "CREATE TABLE " + Quoted(table) + " (k, \"v a\"\"l\");\n"
        "CREATE TABLE t (a PRIMARY KEY, b UNIQUE, c NOT NULL DEFAULT 'd\\f', d NULL,\n"
        "  e DEFAULT 7, f CHECK (f <> 'no'), g DEFAULT -2, h DEFAULT 'it''s');\n"
        "INSERT INTO " + Quoted(table) + " VALUES (1, 'one'), ('two', 2), (X'00FF5C27', NULL),\n"
        "  ('it''s \\x41 ok', -3), (2.5, '\xC3\xA9\xF0\x9F\x98\x80'), ('\\x31', '\\\\');\n"
        "INSERT INTO t (a, b, d, f) VALUES (1, 'x', 1, 'ok'), ('2', X'01', NULL, 5), (X'33', -1, 2, 'yes');\n"
        "CREATE TABLE n (id INTEGER PRIMARY KEY, w);\n"
        "INSERT INTO n VALUES (1, 'w');\n";
    morvane::testing::TempDir dir;
    const std::string db = (dir / "forms.db").string();
    const morvane::testing::ProcessResult read = morvane::testing::runProcess({"sqlite3", "-bail", db}, script);
    ASSERT_EQ(read.exitCode, 0) << read.err;
    // Rows as sorted lines of the hex of each value's bytes.
    const auto sorted = [](const std::string& rows) {
        std::vector<std::string> lines;
        std::string line;
        for (const char ch : rows + "\n") {
            if (ch != '\n') {
                line += ch;
            } else if (!line.empty()) {
                lines.push_back(line);
                line.clear();
            }
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    const auto sqlite = [&](const std::string& sql) {
        const morvane::testing::ProcessResult r = morvane::testing::runProcess({"sqlite3", "-bail", db}, sql);
        EXPECT_EQ(r.exitCode, 0) << sql << "\n" << r.err;
        return r.out;
    };
    // The hex of each value's bytes, by each server's own function.
    const auto rows = [&](const std::function<std::string(const std::string&)>& hex,
                          const std::function<std::string(const std::string&)>& quoted) {
        return "SELECT " + hex("k") + " || '|' || " + hex(quoted("v a\"l")) + " FROM " + quoted(table) + ";"
               "SELECT " + hex("a") + " || '|' || " + hex("b") + " || '|' || " + hex("c") + " || '|' || " + hex("d") +
               " || '|' || " + hex("e") + " || '|' || " + hex("f") + " || '|' || " + hex("g") + " || '|' || " + hex("h") +
               " FROM t;"
               "SELECT id || '|' || " + hex("w") + " FROM n;";
    };
    const auto hexOf = [](const std::string& column) { return "CASE WHEN " + column + " IS NULL THEN 'NULL' ELSE hex(" + column + ") END"; };
    const std::vector<std::string> expected = sorted(sqlite(rows(hexOf, Quoted)));
    ASSERT_EQ(expected.size(), 10u);
    // Each key refuses a value it holds; a new row takes the defaults.
    const std::vector<std::string> refused = {"INSERT INTO t (a, b, f) VALUES (1, 'y', 'ok');", "INSERT INTO t (a, b, f) VALUES (9, 'x', 'ok');",
                                              "INSERT INTO t (a, b, f) VALUES (9, 'y', 'no');"};
    for (const std::string& sql : refused)
        EXPECT_NE(morvane::testing::runProcess({"sqlite3", "-bail", db}, sql).exitCode, 0) << sql;

    for (const std::int64_t target : {VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB}) {
        const bool toPg = target == VQDB_DB_POSTGRESQL;
        SCOPED_TRACE(toPg ? "into PostgreSQL" : "into MariaDB");
        const Converted c = Convert(kSqlite, target, script);
        ASSERT_EQ(c.result, 0) << Describe(c);
        EXPECT_TRUE(FlaggedLines(c.text).empty()) << c.text;
        // A warning on each of the eleven columns without a type.
        const std::string warning = " /* no type in the source: its values arrive as bytes */";
        std::size_t warnings = 0;
        for (std::size_t at = c.text.find(warning); at != std::string::npos; at = c.text.find(warning, at + 1))
            ++warnings;
        EXPECT_EQ(warnings, 11u) << c.text;
        const std::string bytes = toPg ? rows([](const std::string& column) { return "coalesce(upper(encode(" + column + ", 'hex')), 'NULL')"; }, Quoted)
                                       : Replaced(Replaced(Replaced(rows(hexOf, BackQuoted), " || ", ", "), "SELECT ", "SELECT CONCAT("), " FROM ", ") FROM ");
        if (toPg) {
            auto& pg = PgServer::instance();
            PgServer::instance().freshDatabase("forms_typeless");
            const morvane::testing::ProcessResult loaded = pg.psql(c.text, "forms_typeless");
            ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.text;
            EXPECT_EQ(sorted(pg.query(bytes, "forms_typeless")), expected) << c.text;
            for (const std::string& sql : refused)
                EXPECT_NE(pg.psql(sql, "forms_typeless").exitCode, 0) << sql;
            pg.query("DROP DATABASE forms_typeless;");
        } else {
            auto& my = MariaDbServer::instance();
            MariaDbServer::instance().freshDatabase("forms_typeless");
            const morvane::testing::ProcessResult loaded = my.mysql(c.text, "forms_typeless");
            ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.text;
            EXPECT_EQ(sorted(Piped(my.query(bytes, "forms_typeless"))), expected) << c.text;
            for (const std::string& sql : refused)
                EXPECT_NE(my.mysql(sql, "forms_typeless").exitCode, 0) << sql;
            my.query("DROP DATABASE forms_typeless;");
        }
    }
}

// A column declared as bytes (SQLite's BLOB, the MySQL family's BLOB and
// binary types) becomes BYTEA, which would read an inserted text in its
// escape form (a backslash starts an escape) and refuse a number: each
// value and default arrives as the bytes the source keeps for it. Each
// script runs on its source first (the oracle); the hex of every value's
// bytes must be the same in PostgreSQL.
TEST(ScriptForms, TextsAndNumbersInDeclaredBlobColumnsArriveAsTheSourcesBytes)
{
    struct Case {
        const char* label;
        std::int64_t source;
        std::string script;
        std::string rows;      // the hex of each value's bytes, by the source
        std::string expected;  // what the source gives (SQLite keeps a real as a number: 2.5)
    };
    const std::string hexed = "k || '|' || HEX(v) || '|' || HEX(w) || '|' || HEX(x) || '|' || HEX(y)";
    const std::vector<Case> cases = {
        {"SQLite", kSqlite,
         "CREATE TABLE \"b'l\" (k INTEGER PRIMARY KEY, v BLOB, w blob DEFAULT 'd\\x\\\\', x Blob DEFAULT -3, y BLOB DEFAULT 45);\n"
         "INSERT INTO \"b'l\" VALUES (1, 'a\\b\\\\c', X'00FF', 5, 'it''s \\'), (2, 7, -1, 25, '\xC3\xA9\\x41');\n"
         "INSERT INTO \"b'l\" (k, v) VALUES (3, '\\x41');\n"
         "INSERT INTO \"b'l\" (y, k, v, x, w) VALUES (- 2, 4, '\\\\', '', 0);\n",
         "SELECT " + hexed + " FROM \"b'l\" ORDER BY k;",
         "1|615C625C5C63|00FF|35|69742773205C\n2|37|2D31|3235|C3A95C783431\n3|5C783431|645C785C5C|2D33|3435\n4|5C5C|30||2D32\n"},
        {"MariaDB", VQDB_DB_MARIADB,
         "CREATE TABLE `b'l` (k INT PRIMARY KEY, v BLOB, w MEDIUMBLOB DEFAULT 'd\\\\x\\\\\\\\', x LONGBLOB DEFAULT -3,"
         " y VARBINARY(20) DEFAULT 4.50);\n"
         "INSERT INTO `b'l` VALUES (1, 'a\\\\b\\\\\\\\c', X'00FF', 5, 'it''s \\\\'), (2, 7, -1, 2.50, '\xC3\xA9\\\\x41');\n"
         "INSERT INTO `b'l` (k, v) VALUES (3, '\\\\x41');\n"
         "INSERT INTO `b'l` (y, k, v, x, w) VALUES (- 2, 4, '\\\\\\\\', '', 0);\n",
         "SELECT CONCAT_WS('|', k, HEX(v), HEX(w), HEX(x), HEX(y)) FROM `b'l` ORDER BY k;",
         "1|615C625C5C63|00FF|35|69742773205C\n2|37|2D31|322E3530|C3A95C783431\n3|5C783431|645C785C5C|2D33|342E3530\n4|5C5C|30||2D32\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        const std::string expected = SourceRows(test.source, test.script, test.rows, "forms_bytes");
        // Backslashes, a quote, two-byte text, numbers and defaults of each
        // kind, as the source keeps them.
        ASSERT_EQ(expected, test.expected);

        const Converted c = Convert(test.source, VQDB_DB_POSTGRESQL, test.script);
        ASSERT_EQ(c.result, 0) << Describe(c);
        auto& pg = PgServer::instance();
        PgServer::instance().freshDatabase("forms_bytes");
        const morvane::testing::ProcessResult loaded = pg.psql(c.text, "forms_bytes");
        ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.text;
        EXPECT_EQ(pg.query("SELECT concat_ws('|', k, upper(encode(v, 'hex')), upper(encode(w, 'hex')), upper(encode(x, 'hex')),"
                           " upper(encode(y, 'hex'))) FROM \"b'l\" ORDER BY k;", "forms_bytes") + "\n",
                  expected)
            << c.text;
        pg.query("DROP DATABASE forms_bytes;");
    }
}

// A number behind more than one sign (- -1, - - -0), or a negative
// default, in a column that becomes PostgreSQL's BOOLEAN is a truth value
// as the source reads it (true unless the number is 0); in an integer
// column it stays the number. Each script runs on its source first (the
// oracle), then converted through psql; the rows must be the source's.
TEST(ScriptForms, SignedNumbersAndNegativeDefaultsInBooleanColumnsAreTheirTruth)
{
    struct Case {
        const char* label;
        std::int64_t source;
        std::string script;
        std::string rows;
    };
    const auto Truth = [](const std::string& column) {
        return "CASE WHEN " + column + " IS NULL THEN '-' WHEN " + column + " THEN 't' ELSE 'f' END";
    };
    const std::string values = "INSERT INTO `t'f` VALUES (1, - -1, - -1, - -0, - - 2), (2, - - -0, -  - 3, -1, 0);\n"
                               "INSERT INTO `t'f` (k, b) VALUES (3, - - - 1);\n";
    const std::vector<Case> cases = {
        {"SQLite", kSqlite,
         "CREATE TABLE \"t'f\" (k INTEGER PRIMARY KEY, b BOOLEAN, c INT, d BOOLEAN DEFAULT -1, e bool DEFAULT '-0');\n" +
             Replaced(values, "`", "\""),
         "SELECT k || '|' || " + Truth("b") + " || '|' || coalesce(c, '-') || '|' || " + Truth("d") + " || '|' || " + Truth("e") +
             " FROM \"t'f\" ORDER BY k;"},
        {"MariaDB", VQDB_DB_MARIADB,
         "CREATE TABLE `t'f` (k INT PRIMARY KEY, b TINYINT(1), c INT, d BOOL DEFAULT -1, e TINYINT(1) DEFAULT '-0');\n" + values,
         "SELECT CONCAT_WS('|', k, " + Truth("b") + ", IFNULL(c, '-'), " + Truth("d") + ", " + Truth("e") + ") FROM `t'f` ORDER BY k;"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        const std::string expected = SourceRows(test.source, test.script, test.rows, "forms_signed");
        ASSERT_EQ(expected, "1|t|1|f|t\n2|f|3|t|f\n3|t|-|t|f\n");

        const Converted c = Convert(test.source, VQDB_DB_POSTGRESQL, test.script);
        ASSERT_EQ(c.result, 0) << Describe(c);
        auto& pg = PgServer::instance();
        PgServer::instance().freshDatabase("forms_signed");
        const morvane::testing::ProcessResult loaded = pg.psql(c.text, "forms_signed");
        ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.text;
        EXPECT_EQ(pg.query("SELECT concat_ws('|', k, " + Truth("b") + ", coalesce(c::text, '-'), " + Truth("d") + ", " + Truth("e") +
                               ") FROM \"t'f\" ORDER BY k;",
                           "forms_signed") + "\n",
                  expected)
            << c.text;
        pg.query("DROP DATABASE forms_signed;");
    }
}

// A table the script creates twice, with its columns in another order and
// of other types the second time: an INSERT without a column list fills
// the columns of the CREATE TABLE before it, and one with a list names
// them there, so its values take that table's types (a truth value, the
// bytes of a text). Each script runs on its source first (the oracle),
// then converted through psql; the rows must be the source's. Long enough
// for batches, each CREATE in a batch of its own and the INSERTs in
// another, it converts in batches into the whole conversion's text, and
// loads with the same rows into PostgreSQL and (from SQLite) MariaDB.
TEST(ScriptForms, InsertsIntoATableCreatedTwiceFillTheColumnsOfTheLastCreateBeforeThem)
{
    const std::string sqlite = "CREATE TABLE t (a INT, b BOOLEAN, c TEXT);\n"
                               "INSERT INTO t VALUES (1, 1, 'x');\n"
                               "DROP TABLE t;\n"
                               "CREATE TABLE t (b INT, a BOOLEAN, c BLOB, d TEXT);\n"
                               "INSERT INTO t VALUES (5, 0, 'p\\q', 'r\\s'), (6, - -2, 7, NULL);\n"
                               "INSERT INTO t (a, c, b) VALUES (-1, 7, 8);\n";
    const auto Truth = [](const std::string& column) {
        return "CASE WHEN " + column + " IS NULL THEN '-' WHEN " + column + " THEN 't' ELSE 'f' END";
    };
    struct Case {
        const char* label;
        std::int64_t source;
        std::string script;
        std::string rows;
    };
    const std::vector<Case> cases = {
        {"SQLite", kSqlite, sqlite,
         "SELECT b || '|' || " + Truth("a") + " || '|' || hex(c) || '|' || coalesce(d, '-') FROM t ORDER BY b;"},
        // The same text in the MySQL family's strings, whose backslash escapes.
        {"MariaDB", VQDB_DB_MARIADB, Replaced(sqlite, "\\", "\\\\"),
         "SELECT CONCAT_WS('|', b, " + Truth("a") + ", HEX(c), IFNULL(d, '-')) FROM t ORDER BY b;"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        const std::string expected = SourceRows(test.source, test.script, test.rows, "forms_twice");
        ASSERT_EQ(expected, "5|f|705C71|r\\s\n6|t|37|-\n8|t|37|-\n");

        const Converted c = Convert(test.source, VQDB_DB_POSTGRESQL, test.script);
        ASSERT_EQ(c.result, 0) << Describe(c);
        auto& pg = PgServer::instance();
        PgServer::instance().freshDatabase("forms_twice");
        const morvane::testing::ProcessResult loaded = pg.psql(c.text, "forms_twice");
        ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.text;
        EXPECT_EQ(pg.query("SELECT concat_ws('|', b, " + Truth("a") + ", upper(encode(c, 'hex')), coalesce(d, '-')) FROM t ORDER BY b;",
                           "forms_twice") + "\n",
                  expected)
            << c.text;
        pg.query("DROP DATABASE forms_twice;");

        // The same statements far apart.
        std::string padding;
        for (int i = 0; i < 1500; ++i)
            padding += "INSERT INTO pad VALUES (" + std::to_string(i) + ", 'pad');\n";
        std::string longScript = "CREATE TABLE pad (k INT, v TEXT);\n" + test.script;
        for (const char* before : {"DROP TABLE t;", "CREATE TABLE t (b INT", "INSERT INTO t VALUES (5"})
            longScript.insert(longScript.find(before), padding);
        ASSERT_EQ(SourceRows(test.source, longScript, test.rows, "forms_twice"), expected);
        std::vector<std::int64_t> targets = {VQDB_DB_POSTGRESQL};
        if (test.source == kSqlite)
            targets.push_back(VQDB_DB_MARIADB);
        for (const std::int64_t target : targets) {
            SCOPED_TRACE(target == VQDB_DB_POSTGRESQL ? "long, into PostgreSQL" : "long, into MariaDB");
            const Converted batched = Convert(test.source, target, longScript);
            ASSERT_EQ(batched.result, 0) << Describe(batched).substr(0, 2000);
            EXPECT_NE(batched.traces.find("converted in "), std::string::npos) << batched.traces.substr(0, 2000);
            const Converted whole = Whole([&] { return Convert(test.source, target, longScript + PicturesFlagged(test.source)); });
            EXPECT_NE(whole.traces.find(kForcedWhole), std::string::npos);
            EXPECT_EQ(TrimmedText(batched.text), WithoutPictures(whole.text));
            EXPECT_EQ(FlaggedLines(batched.text), std::set<int>{});
            std::string rows;
            if (target == VQDB_DB_POSTGRESQL) {
                pg.freshDatabase("forms_twice");
                const morvane::testing::ProcessResult l = pg.psql(batched.text, "forms_twice");
                ASSERT_EQ(l.exitCode, 0) << l.err;
                rows = pg.query("SELECT concat_ws('|', b, " + Truth("a") + ", upper(encode(c, 'hex')), coalesce(d, '-')) FROM t ORDER BY b;",
                                "forms_twice") + "\n";
                pg.query("DROP DATABASE forms_twice;");
            } else {
                auto& my = MariaDbServer::instance();
                my.freshDatabase("forms_twice");
                const morvane::testing::ProcessResult l = my.mysql(batched.text, "forms_twice");
                ASSERT_EQ(l.exitCode, 0) << l.err;
                rows = Piped(my.query("SELECT CONCAT_WS('|', b, " + Truth("a") + ", HEX(c), IFNULL(d, '-')) FROM t ORDER BY b;", "forms_twice")) + "\n";
                my.query("DROP DATABASE forms_twice;");
            }
            EXPECT_EQ(rows, expected);
        }
    }
}

// SQLite names any constraint of a column (CONSTRAINT n NOT NULL, NULL,
// DEFAULT, PRIMARY KEY, UNIQUE, CHECK, REFERENCES); MariaDB takes none of
// them but a foreign key's. The script runs on sqlite3 (the oracle) and,
// converted, on MariaDB and PostgreSQL: the rows are SQLite's, and each
// constraint still refuses what SQLite refuses.
TEST(ScriptForms, SqliteColumnConstraintsUnderANameKeepTheirMeaningInEveryTarget)
{
    const std::string script =
        "CREATE TABLE p (id INTEGER CONSTRAINT \"p'k\" PRIMARY KEY);\n"
        "CREATE TABLE c (a INT CONSTRAINT nn NOT NULL, b TEXT CONSTRAINT \"n`ul\" NULL, c INT CONSTRAINT d DEFAULT 3,\n"
        "  e INT CONSTRAINT u UNIQUE, f INT CONSTRAINT nf NOT NULL CONSTRAINT ck CHECK (f > 0), g INT CONSTRAINT fk REFERENCES p(id));\n"
        "INSERT INTO p VALUES (1);\n"
        "INSERT INTO c (a, b, e, f, g) VALUES (1, NULL, 5, 2, 1), (2, 'x', NULL, 3, NULL);\n";
    // The rows by each server's own words.
    const std::string rows = "SELECT CONCAT_WS('|', a, IFNULL(b, '-'), c, IFNULL(e, '-'), f, IFNULL(g, '-')) FROM c ORDER BY a;";
    const std::string sqliteRows = "SELECT a || '|' || ifnull(b, '-') || '|' || c || '|' || ifnull(e, '-') || '|' || f || '|' || ifnull(g, '-')"
                                   " FROM c ORDER BY a;";
    const std::string pgRows = "SELECT concat_ws('|', a, coalesce(b, '-'), c, coalesce(e::text, '-'), f, coalesce(g::text, '-'))"
                               " FROM c ORDER BY a;";
    const std::vector<std::string> refused = {"INSERT INTO c (a, f) VALUES (NULL, 1);", "INSERT INTO c (a, e, f) VALUES (3, 5, 1);",
                                              "INSERT INTO c (a, f) VALUES (3, 0);", "INSERT INTO c (a) VALUES (3);",
                                              "INSERT INTO p VALUES (1);"};
    morvane::testing::TempDir dir;
    const std::string db = (dir / "named.db").string();
    const morvane::testing::ProcessResult read =
        morvane::testing::runProcess({"sqlite3", "-bail", db}, script + sqliteRows);
    ASSERT_EQ(read.exitCode, 0) << read.err;
    ASSERT_EQ(read.out, "1|-|3|5|2|1\n2|x|3|-|3|-\n");
    for (const std::string& sql : refused)
        EXPECT_NE(morvane::testing::runProcess({"sqlite3", "-bail", db}, "PRAGMA foreign_keys = ON;" + sql).exitCode, 0) << sql;

    for (const std::int64_t target : {VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL}) {
        const bool toPg = target == VQDB_DB_POSTGRESQL;
        SCOPED_TRACE(toPg ? "into PostgreSQL" : "into MariaDB");
        const Converted c = Convert(kSqlite, target, script);
        ASSERT_EQ(c.result, 0) << Describe(c);
        if (toPg) {
            auto& pg = PgServer::instance();
            PgServer::instance().freshDatabase("forms_named");
            const morvane::testing::ProcessResult loaded = pg.psql(c.text, "forms_named");
            ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.text;
            EXPECT_EQ(pg.query(pgRows, "forms_named") + "\n", read.out) << c.text;
            for (const std::string& sql : refused)
                EXPECT_NE(pg.psql(sql, "forms_named").exitCode, 0) << sql;
            pg.query("DROP DATABASE forms_named;");
        } else {
            auto& my = MariaDbServer::instance();
            MariaDbServer::instance().freshDatabase("forms_named");
            const morvane::testing::ProcessResult loaded = my.mysql(c.text, "forms_named");
            ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.text;
            EXPECT_EQ(my.query(rows, "forms_named") + "\n", read.out) << c.text;
            for (const std::string& sql : refused)
                EXPECT_NE(my.mysql(sql, "forms_named").exitCode, 0) << sql;
            my.query("DROP DATABASE forms_named;");
        }
    }
}

// The foreign keys that leave their SQLite CREATE TABLE keep names of their
// own in the target's scope (the table in PostgreSQL, the database in the
// MySQL family) after the target's longest name: three keys of one table
// under one name, a name that another key's made name would take, long
// names (hostile, with two-byte characters where PostgreSQL's 63 bytes and
// the cut fall) that begin alike past the target's length, two tables whose
// made names meet, and names that another constraint of the table holds.
// Each key still refuses an orphan row.
TEST(ScriptForms, SqliteForeignKeysUnderOneNameOrPastTheTargetsLengthStayApart)
{
    const std::string longTable = std::string(20, 't') + "'\"`$(x)" + std::string(10, 't');
    // 53 bytes, then two-byte characters across the 54th and 63rd bytes.
    std::string longName = std::string(50, 'k') + "'\"`";
    for (int i = 0; i < 6; ++i)
        longName += "\xC3\xA9";
    const std::string script =
        "CREATE TABLE p (id INTEGER PRIMARY KEY);\n"
        "INSERT INTO p VALUES (1), (2);\n"
        "CREATE TABLE c (id INTEGER PRIMARY KEY, a INTEGER CONSTRAINT fk REFERENCES p, b INTEGER CONSTRAINT fk REFERENCES p,\n"
        "  d INTEGER CONSTRAINT fk REFERENCES p, e INTEGER, f INTEGER CONSTRAINT fk REFERENCES p, g INTEGER,\n"
        "  CONSTRAINT fk_2 FOREIGN KEY (e) REFERENCES p (id), CONSTRAINT fk_2 FOREIGN KEY (g) REFERENCES p);\n"
        "INSERT INTO c VALUES (1, 1, 2, 1, 2, 1, 2);\n"
        "CREATE TABLE " + Quoted(longTable) + " (id INTEGER PRIMARY KEY,\n"
        "  a INTEGER CONSTRAINT " + Quoted(longName + "1") + " REFERENCES p, b INTEGER CONSTRAINT " + Quoted(longName + "2") + " REFERENCES p,\n"
        "  c INTEGER CONSTRAINT " + Quoted(longName) + " REFERENCES p, d INTEGER CONSTRAINT " + Quoted(longName) + " REFERENCES p,\n"
        "  e INTEGER CONSTRAINT " + Quoted(longName) + " REFERENCES p);\n"
        "INSERT INTO " + Quoted(longTable) + " VALUES (1, 1, 2, 1, 2, 1);\n"
        // Two tables whose repeated names make one name (a_b's x and a's
        // b_x), and keys named as another constraint of their table.
        "CREATE TABLE a_b (id INTEGER PRIMARY KEY, v INTEGER CONSTRAINT x REFERENCES p, w INTEGER CONSTRAINT x REFERENCES p);\n"
        "CREATE TABLE a (id INTEGER PRIMARY KEY, v INTEGER CONSTRAINT b_x REFERENCES p, w INTEGER CONSTRAINT B_X REFERENCES p);\n"
        "CREATE TABLE h (id INTEGER PRIMARY KEY, v INTEGER CONSTRAINT hv CHECK (v > 0) CONSTRAINT hv REFERENCES p, w INTEGER,\n"
        "  CONSTRAINT hw UNIQUE (w), CONSTRAINT hw FOREIGN KEY (w) REFERENCES p, CONSTRAINT h_hw CHECK (w > 0));\n"
        "INSERT INTO a_b VALUES (1, 1, 2);\nINSERT INTO a VALUES (1, 2, 1);\nINSERT INTO h VALUES (1, 1, 2);\n";
    morvane::testing::TempDir dir;
    const morvane::testing::ProcessResult read =
        morvane::testing::runProcess({"sqlite3", "-bail", (dir / "forms.db").string()}, "PRAGMA foreign_keys = ON;\n" + script);
    ASSERT_EQ(read.exitCode, 0) << read.err;
    struct Column {
        std::string table, column;
    };
    const std::vector<Column> keyed = {{"c", "a"}, {"c", "b"}, {"c", "d"}, {"c", "e"}, {"c", "f"}, {"c", "g"},
                                       {longTable, "a"}, {longTable, "b"}, {longTable, "c"}, {longTable, "d"}, {longTable, "e"},
                                       {"a_b", "v"}, {"a_b", "w"}, {"a", "v"}, {"a", "w"}, {"h", "v"}, {"h", "w"}};
    for (const std::int64_t target : {VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB}) {
        const bool toPg = target == VQDB_DB_POSTGRESQL;
        SCOPED_TRACE(toPg ? "into PostgreSQL" : "into MariaDB");
        const Converted c = Convert(kSqlite, target, script);
        ASSERT_EQ(c.result, 0) << Describe(c);
        std::set<std::string> names;
        const auto pgLiteral = [](const std::string& text) { return "'" + Replaced(text, "'", "''") + "'"; };
        if (toPg) {
            auto& pg = PgServer::instance();
            PgServer::instance().freshDatabase("forms_fk_apart");
            const morvane::testing::ProcessResult loaded = pg.psql(c.text, "forms_fk_apart");
            ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.text;
            EXPECT_EQ(loaded.err.find("truncated"), std::string::npos) << loaded.err;
            // One constraint a key, and the given names that fit kept.
            EXPECT_EQ(pg.query("SELECT count(*) FROM pg_constraint WHERE contype = 'f'", "forms_fk_apart"), "17");
            // The made c_fk_2 of the third fk is the second fk_2's too: the
            // third fk's ends in a hash.
            EXPECT_EQ(pg.query("SELECT string_agg(CASE WHEN conname LIKE 'c\\_fk\\_2\\_%' AND length(conname) = 15 THEN 'c_fk_2_#' ELSE conname END,"
                               " ',' ORDER BY conname COLLATE \"C\") FROM pg_constraint WHERE contype = 'f' AND conrelid = 'c'::regclass",
                               "forms_fk_apart"),
                      "c_fk,c_fk_2,c_fk_2_#,c_fk_3,fk,fk_2")
                << c.text;
            for (const Column& k : keyed) {
                SCOPED_TRACE(k.table + "." + k.column);
                const std::string name = pg.query("SELECT conname FROM pg_constraint WHERE contype = 'f' AND conrelid = " +
                                                      pgLiteral(Quoted(k.table)) + "::regclass AND conkey = ARRAY[(SELECT attnum FROM pg_attribute WHERE attrelid = " +
                                                      pgLiteral(Quoted(k.table)) + "::regclass AND attname = '" + k.column + "')]::int2[]",
                                                  "forms_fk_apart");
                EXPECT_FALSE(name.empty());
                EXPECT_LE(name.size(), 63u) << name;
                // PostgreSQL names a constraint within its table.
                names.insert(k.table + "." + name);
                EXPECT_NE(pg.psql("INSERT INTO " + Quoted(k.table) + " (id, " + k.column + ") VALUES (9, 99);", "forms_fk_apart").exitCode, 0);
            }
            pg.query("DROP DATABASE forms_fk_apart;");
        } else {
            auto& my = MariaDbServer::instance();
            MariaDbServer::instance().freshDatabase("forms_fk_apart");
            const morvane::testing::ProcessResult loaded = my.mysql(c.text, "forms_fk_apart");
            ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.text;
            EXPECT_EQ(my.query("SELECT count(*) FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = 'forms_fk_apart'"), "17");
            for (const Column& k : keyed) {
                SCOPED_TRACE(k.table + "." + k.column);
                const std::string name = my.query("SELECT CONSTRAINT_NAME FROM information_schema.KEY_COLUMN_USAGE WHERE TABLE_SCHEMA = 'forms_fk_apart' "
                                                  "AND REFERENCED_TABLE_NAME = 'p' AND TABLE_NAME = " + morvane::testing::MyLiteral(k.table) +
                                                  " AND COLUMN_NAME = " + morvane::testing::MyLiteral(k.column));
                EXPECT_FALSE(name.empty());
                names.insert(name);
                EXPECT_NE(my.mysql("INSERT INTO " + BackQuoted(k.table) + " (id, " + k.column + ") VALUES (9, 99);", "forms_fk_apart").exitCode, 0);
            }
            my.query("DROP DATABASE forms_fk_apart;");
        }
        EXPECT_EQ(names.size(), keyed.size()) << c.text;
    }
}

// MySQL-family padding tables named prefix0, prefix1, ..., each with an
// index of the one name `i'x`, which the rules into PostgreSQL rename by
// the script's other indexes.
std::string IndexedPadding(const std::string& prefix, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out += "CREATE TABLE `" + prefix + std::to_string(i) + "` (\n  `k` int NOT NULL,\n  `v` varchar(10) DEFAULT 'x',\n"
               "  `n1` int DEFAULT 1,\n  `n2` bigint,\n  `n3` decimal(9,2) DEFAULT 1.5,\n  `n4` datetime,\n"
               "  `n5` text,\n  `n6` smallint NOT NULL,\n  KEY `i'x` (`v`)\n) ENGINE=MyISAM;\n";
    return out;
}

// MariaDB's DROP INDEX [IF EXISTS] ix ON t drops the index ix of t; PostgreSQL names an
// index within its schema, where the rules give a repeated index name its
// table's: the statement names the index by the name the rules gave it, so
// the same indexes remain on both servers (each index as its table and
// columns). A DROP INDEX whose index the script does not create, or whose
// table is named with its schema, is written back flagged.
TEST(ScriptForms, DropIndexOfTheMySqlFamilyDropsTheIndexTheRulesNamed)
{
    const std::string b = "`b\"q'`";
    const std::string script =
        "CREATE TABLE `a` (`x` int, `y` int, KEY `i'x` (`x`));\n"
        "CREATE TABLE " + b + " (`x` int, `y` int, KEY `i'x` (`y`), KEY `k2` (`x`, `y`));\n"
        "DROP INDEX `i'x` ON " + b + ";\n"
        "CREATE INDEX `i'x` ON " + b + " (`x`, `y`);\n"
        "DROP INDEX `i'x` ON `a`;\n"
        "CREATE TABLE `c` (`x` int, `y` int);\n"
        "CREATE INDEX `i'x` ON `c` (`y`);\n"
        "CREATE INDEX `j` ON `c` (`x`);\n"
        "DROP INDEX `j` ON `c`;\n"
        "DROP INDEX `i'x` ON " + b + ";\n"
        "CREATE INDEX `m` ON `c` (`x`, `y`);\n"
        "DROP INDEX IF EXISTS `m` ON `c`;\n";
    struct Case {
        const char* label;
        std::string script;
        const char* trace;
    };
    const std::vector<Case> cases = {
        {"short", script, ""},
        {"long: the DROP INDEX batches apart from its index",
         IndexedPadding("p_", 700) + "CREATE TABLE `d` (`x` int, `y` int, KEY `i'x` (`x`), KEY `z` (`y`));\n" + IndexedPadding("q_", 700) +
             "DROP INDEX `i'x` ON `d`;\n",
         "converted in "},
    };
    // Each index as table:column+column, sorted.
    const auto sorted = [](const std::string& rows) {
        std::vector<std::string> lines;
        std::string line;
        for (const char ch : rows + "\n") {
            if (ch != '\n') {
                line += ch;
            } else if (!line.empty()) {
                lines.push_back(line);
                line.clear();
            }
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    auto& pg = PgServer::instance();
    auto& my = MariaDbServer::instance();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        MariaDbServer::instance().freshDatabase("forms_drop_index_source");
        const std::vector<std::string> expected = sorted(my.query(
            k.script + "SELECT CONCAT(TABLE_NAME, ':', GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX SEPARATOR '+')) FROM "
                       "information_schema.STATISTICS WHERE TABLE_SCHEMA = 'forms_drop_index_source' GROUP BY TABLE_NAME, INDEX_NAME;",
            "forms_drop_index_source"));
        my.query("DROP DATABASE forms_drop_index_source;");
        ASSERT_FALSE(expected.empty());

        const Converted c = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, k.script);
        ASSERT_EQ(c.result, 0) << Describe(c).substr(0, 2000);
        EXPECT_NE(c.traces.find(k.trace), std::string::npos) << c.traces.substr(0, 2000);
        EXPECT_TRUE(FlaggedLines(c.text).empty()) << c.text.substr(0, 3000);
        PgServer::instance().freshDatabase("forms_drop_index");
        const morvane::testing::ProcessResult loaded = pg.psql(c.text, "forms_drop_index");
        EXPECT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.text.substr(0, 3000);
        EXPECT_EQ(sorted(pg.query("SELECT t.relname || ':' || string_agg(a.attname, '+' ORDER BY k.n) FROM pg_index i "
                                  "JOIN pg_class t ON t.oid = i.indrelid JOIN pg_namespace s ON s.oid = t.relnamespace "
                                  "CROSS JOIN LATERAL unnest(i.indkey) WITH ORDINALITY AS k(attnum, n) "
                                  "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum "
                                  "WHERE s.nspname = 'public' GROUP BY t.relname, i.indexrelid;",
                                  "forms_drop_index")),
                  expected)
            << c.text.substr(0, 3000);
        pg.query("DROP DATABASE forms_drop_index;");
    }

    // No index of the name on that table before it, or a table with its
    // schema: flagged with its line, the rest converted.
    const Converted flagged = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL,
                                      "CREATE TABLE `c` (`x` int, KEY `j` (`x`));\n"
                                      "DROP INDEX `gone` ON `c`;\n"
                                      "CREATE TABLE `e` (`x` int, KEY `j` (`x`));\n"
                                      "DROP INDEX `j` ON `db`.`e`;\n"
                                      "DROP INDEX `j` ON `f`;\n"
                                      "CREATE TABLE `f` (`x` int, KEY `j` (`x`));\n");
    ASSERT_EQ(flagged.result, 0) << Describe(flagged);
    EXPECT_EQ(FlaggedLines(flagged.text), (std::set<int>{2, 4, 5})) << flagged.text;
    PgServer::instance().freshDatabase("forms_drop_index");
    const morvane::testing::ProcessResult loaded = pg.psql(flagged.text, "forms_drop_index");
    EXPECT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << flagged.text;
    EXPECT_EQ(pg.query("SELECT count(*) FROM pg_index i JOIN pg_class t ON t.oid = i.indrelid WHERE t.relname IN ('c', 'e', 'f')",
                       "forms_drop_index"),
              "3");
    pg.query("DROP DATABASE forms_drop_index;");
}

// A long script whose index names repeat converts in batches, into the text
// the whole conversion gives (a value the converted text cannot hold at
// its end sends the same script whole): into PostgreSQL from the MySQL
// family, whose rules name each index by the script's other indexes (a
// name an earlier index took gets its table's name in front, and a number
// where an index of the script, before or after it, holds that name; a
// name twice on one table, by IF NOT EXISTS or after a DROP INDEX; a DROP
// INDEX of a repeated name takes the name its index got), each batch
// carries those its own indexes and DROP INDEXes read; into MariaDB (from
// the family itself and from PostgreSQL) the rules read no other index.
// Names hold quotes of both families. The source's server runs the script,
// the target's client loads the batched text and the whole one into
// databases of their own: the target's catalogue lists the same indexes
// (name, table, definition) for both, and each index of the source (table
// and columns) is there.
TEST(ScriptForms, ALongScriptWhoseIndexNamesRepeatConvertsInBatchesAsTheWholeScriptDoes)
{
    const std::string b = "`b\"q'`";
    const auto PgPadding = [](const std::string& prefix, std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string t = prefix + std::to_string(i);
            out += "CREATE TABLE " + t + " (\n    k integer NOT NULL,\n    v character varying(10) DEFAULT 'x',\n"
                   "    n1 integer DEFAULT 1,\n    n2 bigint,\n    n3 numeric(9,2) DEFAULT 1.5,\n    n4 timestamp,\n"
                   "    n5 text,\n    n6 smallint NOT NULL\n);\nCREATE INDEX " + t + "_v ON " + t + " (v);\n";
        }
        return out;
    };
    // Repeated across tables (every padding table's index too), made names
    // that an index of the script holds, before and after (a UNIQUE key on
    // a prefix becomes a unique index named after its table and column).
    const std::string made =
        "CREATE TABLE `a` (`x` int, `y` int, KEY `i'x` (`x`));\n"
        "CREATE TABLE `e` (`c` varchar(100), `d` varchar(100), UNIQUE KEY (`d`(5)));\n" + IndexedPadding("p_", 250) +
        "CREATE TABLE " + b + " (`x` int, `y` int, KEY `i'x` (`x`), KEY `b\"q'_i'x` (`y`));\n" + IndexedPadding("q_", 250) +
        "CREATE TABLE `c` (`x` int, `y` int);\nCREATE INDEX `i'x` ON `c` (`y`, `x`);\n" + IndexedPadding("r_", 250) +
        "CREATE TABLE `d` (`x` int, `y` int, KEY `c_i'x` (`x`), KEY `b\"q'_i'x_2` (`y`, `x`), KEY `e_d_key` (`y`));\n";
    // Twice on one table, by IF NOT EXISTS and after DROP INDEX, and DROP
    // INDEXes of repeated names far from their indexes (a table's name
    // and an index's with a back quote too).
    const std::string bt = "`b\"q'``t`";
    const std::string twice =
        "CREATE TABLE `a` (`x` int, `y` int, KEY `i'x` (`x`));\n" + IndexedPadding("p_", 200) +
        "CREATE TABLE " + bt + " (`x` int, `y` int, KEY `i'x` (`x`), KEY `k2` (`x`, `y`));\n" + IndexedPadding("q_", 200) +
        "CREATE INDEX IF NOT EXISTS `i'x` ON " + bt + " (`y`);\n" + IndexedPadding("r_", 200) +
        "CREATE INDEX IF NOT EXISTS `other` ON `a` (`y`);\nCREATE INDEX `o``k` ON " + bt + " (`x`, `y`);\n"
        "DROP INDEX `i'x` ON " + bt + ";\n" + IndexedPadding("s_", 200) +
        "CREATE INDEX `i'x` ON " + bt + " (`y`, `x`);\n" + IndexedPadding("t_", 200) +
        "DROP INDEX `i'x` ON `a`;\nCREATE INDEX `i'x` ON `a` (`y`);\n" + IndexedPadding("u_", 200) +
        "DROP INDEX `i'x` ON " + bt + ";\nDROP INDEX `i'x` ON `p_7`;\nDROP INDEX `i'x` ON `a`;\n"
        "CREATE TABLE `c` (`x` int, KEY `o``k` (`x`));\n";
    // PostgreSQL names an index within its schema: names as the MySQL
    // family's rules would make them stand as their own.
    const std::string fromPg =
        "CREATE TABLE a (x integer, y integer);\nCREATE INDEX \"i'x\" ON a (x);\n" + PgPadding("p_", 300) +
        "CREATE TABLE \"b\"\"q'\" (x integer, y integer);\nCREATE INDEX \"b\"\"q'_i'x\" ON \"b\"\"q'\" (y);\n" +
        PgPadding("q_", 300) + "CREATE INDEX \"b\"\"q'_i'x_2\" ON \"b\"\"q'\" (x, y);\n" + PgPadding("r_", 300) +
        "CREATE INDEX \"a_i'x\" ON a (y, x);\n";
    struct Case {
        const char* label;
        std::int64_t source, target;
        std::string script;
    };
    const std::vector<Case> cases = {
        {"made names taken, MariaDB into PostgreSQL", VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, made},
        {"twice on one table and dropped, MariaDB into PostgreSQL", VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, twice},
        {"twice on one table and dropped, MySQL into PostgreSQL", VQDB_DB_MySQL, VQDB_DB_POSTGRESQL, twice},
        {"made names taken, MariaDB into MariaDB", VQDB_DB_MARIADB, VQDB_DB_MARIADB, made},
        {"twice on one table and dropped, MariaDB into MariaDB", VQDB_DB_MARIADB, VQDB_DB_MARIADB, twice},
        {"made names as names, PostgreSQL into MariaDB", VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, fromPg},
    };
    const auto Sorted = [](const std::string& rows) {
        std::vector<std::string> lines;
        std::istringstream in(rows);
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                lines.push_back(line);
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    // Each index of a database as table:columns (those on whole columns),
    // and with its name and definition, the table zz of the whole script
    // left out.
    const auto MyIndexes = [](const std::string& database, bool named) {
        return MariaDbServer::instance().query(
            std::string("SELECT CONCAT(TABLE_NAME, ':', ") + (named ? "INDEX_NAME, ':', NON_UNIQUE, ':', " : "") +
                "GROUP_CONCAT(COLUMN_NAME, IFNULL(CONCAT('(', SUB_PART, ')'), '') ORDER BY SEQ_IN_INDEX SEPARATOR '+')) "
                "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = '" + database + "' AND TABLE_NAME <> 'zz' "
                "GROUP BY TABLE_NAME, INDEX_NAME, NON_UNIQUE" + (named ? "" : " HAVING MAX(SUB_PART) IS NULL") + ";",
            database);
    };
    const auto PgIndexes = [](const std::string& database, bool named) {
        return PgServer::instance().query(
            std::string("SELECT t.relname || ':' || ") + (named ? "pg_get_indexdef(i.indexrelid)" :
                "(SELECT string_agg(a.attname, '+' ORDER BY k.n) FROM unnest(i.indkey) WITH ORDINALITY AS k(attnum, n) "
                "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum)") +
                " FROM pg_index i JOIN pg_class t ON t.oid = i.indrelid JOIN pg_namespace s ON s.oid = t.relnamespace "
                "WHERE s.nspname = 'public' AND t.relname <> 'zz'" + (named ? "" : " AND 0 <> ALL (i.indkey)") + ";",
            database);
    };
    auto& pg = PgServer::instance();
    auto& my = MariaDbServer::instance();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        const bool intoPg = k.target == VQDB_DB_POSTGRESQL;
        std::vector<std::string> source;
        if (k.source == VQDB_DB_POSTGRESQL) {
            pg.freshDatabase("forms_index_names_source");
            const morvane::testing::ProcessResult made = pg.psql("\\set ON_ERROR_STOP on\n" + k.script, "forms_index_names_source");
            ASSERT_EQ(made.exitCode, 0) << made.err.substr(0, 2000);
            source = Sorted(PgIndexes("forms_index_names_source", false));
            pg.query("DROP DATABASE forms_index_names_source;");
        } else {
            my.freshDatabase("forms_index_names_source");
            const morvane::testing::ProcessResult made = my.mysql(k.script, "forms_index_names_source");
            ASSERT_EQ(made.exitCode, 0) << made.err.substr(0, 2000);
            source = Sorted(MyIndexes("forms_index_names_source", false));
            my.query("DROP DATABASE forms_index_names_source;");
        }
        ASSERT_GT(source.size(), 700u);

        const Converted batched = Convert(k.source, k.target, k.script);
        ASSERT_EQ(batched.result, 0) << Describe(batched).substr(0, 2000);
        const std::size_t in = batched.traces.find("converted in ");
        ASSERT_NE(in, std::string::npos) << batched.traces.substr(0, 2000);
        EXPECT_GT(std::stoul(batched.traces.substr(in + 13)), 3u) << batched.traces.substr(in, 80);
        // The script's own database takes zz (a bare name from PostgreSQL
        // too, which would be placed in a database "public" otherwise).
        const std::string wholeTail = k.source == VQDB_DB_POSTGRESQL ? Replaced(PicturesFlagged(k.source), "public.zz", "zz")
                                                                     : PicturesFlagged(k.source);
        const Converted whole = Whole([&] { return Convert(k.source, k.target, k.script + wholeTail); });
        ASSERT_EQ(whole.result, 0) << Describe(whole).substr(0, 2000);
        EXPECT_NE(whole.traces.find(kForcedWhole), std::string::npos) << whole.traces.substr(0, 2000);
        ASSERT_EQ(TrimmedText(batched.text, true), WithoutPictures(whole.text, "zz", true));
        EXPECT_TRUE(FlaggedLines(batched.text).empty()) << batched.text.substr(0, 3000);

        std::vector<std::string> loads[2], columns;
        const Converted* texts[2] = {&batched, &whole};
        for (int w = 0; w < 2; ++w) {
            const std::string database = w ? "forms_index_names_whole" : "forms_index_names";
            if (intoPg) {
                pg.freshDatabase(database);
                const morvane::testing::ProcessResult loaded = pg.psql("\\set ON_ERROR_STOP on\n" + texts[w]->text, database);
                EXPECT_EQ(loaded.exitCode, 0) << loaded.err.substr(0, 2000);
                loads[w] = Sorted(PgIndexes(database, true));
                if (!w)
                    columns = Sorted(PgIndexes(database, false));
                pg.query("DROP DATABASE " + database + ";");
            } else {
                my.freshDatabase(database);
                const morvane::testing::ProcessResult loaded = my.mysql(texts[w]->text, database);
                EXPECT_EQ(loaded.exitCode, 0) << loaded.err.substr(0, 2000);
                loads[w] = Sorted(Replaced(MyIndexes(database, true), database, "db"));
                if (!w)
                    columns = Sorted(MyIndexes(database, false));
                my.query("DROP DATABASE " + database + ";");
            }
        }
        EXPECT_EQ(loads[0], loads[1]);
        // The target's keys of a table (PostgreSQL's primary keys) are no
        // index of the source's list; every index of the source is there.
        for (const std::string& index : source)
            EXPECT_NE(std::find(columns.begin(), columns.end(), index), columns.end()) << index;
        EXPECT_EQ(columns.size(), source.size());
    }
}

// PostgreSQL column types written quoted, as names (the form pg_dump and
// other tools write a type of the script in, or any type whose name needs
// quotes): each maps as its bare name does. PostgreSQL runs the script
// first; MariaDB then holds the same rows, the enumerated types' labels as
// its ENUMs and the domain's check.
TEST(ScriptForms, PostgreSqlTypesWrittenQuotedMapAsTheirNames)
{
    const std::string table = "t'q \"`x` $(touch gone)";
    const std::string script =
        "CREATE TYPE \"mo\"\"od\" AS ENUM ('sad', 'o''k');\n"
        "CREATE TYPE public.\"pos`int\" AS ENUM ('a', 'b');\n"
        "CREATE DOMAIN \"Pos\"\"itive\" AS integer CHECK (VALUE > 0);\n"
        "CREATE TABLE " + Quoted(table) + " (id \"int4\" PRIMARY KEY, m \"mo\"\"od\" NOT NULL, n public.\"pos`int\",\n"
        "  o \"public\".\"mo\"\"od\", p \"Pos\"\"itive\", q \"text\", r \"numeric\"(5,2));\n"
        "INSERT INTO " + Quoted(table) + " VALUES (1, 'o''k', 'b', 'sad', 3, 'x''y', 1.25), (2, 'sad', NULL, 'o''k', 1, NULL, -3.5);\n";
    auto& pg = PgServer::instance();
    PgServer::instance().freshDatabase("forms_quoted_types");
    const morvane::testing::ProcessResult source = pg.psql(script, "forms_quoted_types");
    ASSERT_EQ(source.exitCode, 0) << source.err;
    const std::string rows = "SELECT id, m, n, o, p, q, r FROM " + Quoted(table) + " ORDER BY id;";
    const std::string expected = pg.query(Replaced(rows, "SELECT id, m, n, o, p, q, r",
                                                   "SELECT id || '|' || m || '|' || coalesce(n::text, 'NULL') || '|' || o || '|' || p || '|' || "
                                                   "coalesce(q, 'NULL') || '|' || r"),
                                          "forms_quoted_types");
    pg.query("DROP DATABASE forms_quoted_types;");

    // Long enough for batches, the types apart from the table that names
    // them quoted.
    std::string padding;
    for (int i = 0; i < 700; ++i)
        padding += "CREATE TABLE p_" + std::to_string(i) + " (\n    k integer NOT NULL,\n    v character varying(10) DEFAULT 'x'::character varying,\n"
                   "    n1 integer DEFAULT 1,\n    n2 bigint,\n    n3 numeric(9,2) DEFAULT 1.5,\n    n4 timestamp without time zone,\n"
                   "    n5 text,\n    n6 smallint NOT NULL\n);\n";
    std::string longScript = script;
    longScript.insert(longScript.find("CREATE TABLE"), padding);
    auto& my = MariaDbServer::instance();
    const std::string myTable = BackQuoted(table);
    for (const std::string* text : std::vector<const std::string*>{&script, &longScript}) {
        SCOPED_TRACE(text == &script ? "short" : "in batches");
        const Converted c = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, *text);
        ASSERT_EQ(c.result, 0) << Describe(c).substr(0, 2000);
        if (text == &longScript)
            EXPECT_NE(c.traces.find("converted in "), std::string::npos) << c.traces.substr(0, 2000);
        EXPECT_TRUE(FlaggedLines(c.text).empty()) << c.text.substr(0, 3000);
        EXPECT_EQ(c.text.find("has no mapping"), std::string::npos) << c.text.substr(0, 3000);
        MariaDbServer::instance().freshDatabase("forms_quoted_types");
        const morvane::testing::ProcessResult loaded = my.mysql(c.text, "forms_quoted_types");
        ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.text.substr(0, 3000);
        EXPECT_EQ(Piped(my.query("SELECT CONCAT_WS('|', id, m, coalesce(n, 'NULL'), o, p, coalesce(q, 'NULL'), r) FROM " + myTable + " ORDER BY id;",
                                 "forms_quoted_types")),
                  expected)
            << c.text.substr(0, 3000);
        EXPECT_EQ(Piped(my.query("SELECT COLUMN_NAME, COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'forms_quoted_types' "
                                 "AND TABLE_NAME = " + morvane::testing::MyLiteral(table) + " AND COLUMN_NAME IN ('m', 'n', 'o') ORDER BY COLUMN_NAME;")),
                  "m|enum('sad','o''k')\nn|enum('a','b')\no|enum('sad','o''k')")
            << c.text.substr(0, 3000);
        // The domain's check holds, the enumerations' labels too.
        EXPECT_NE(my.mysql("INSERT INTO " + myTable + " (id, m, p) VALUES (3, 'sad', 0);", "forms_quoted_types").exitCode, 0);
        EXPECT_NE(my.mysql("INSERT INTO " + myTable + " (id, m) VALUES (4, 'happy');", "forms_quoted_types").exitCode, 0);
        my.query("DROP DATABASE forms_quoted_types;");
    }
}

// pg_dump writes the check "c IN ('a', 'b')" of a text column as
// (c)::text = ANY ((ARRAY['a'::character varying, ...])::text[]), the array
// in parentheses before its cast, and a domain's as VALUE = ANY (...) of
// either form. A real dump of two such domains and a table of such checks
// (hostile names and labels) converts with nothing flagged into each
// family; the rows arrive as the source's, and each check of the target
// still refuses a value outside its list and takes one inside it.
TEST(ScriptForms, PgDumpsInListChecksOfTextColumnsAndDomainsHoldInEveryTarget)
{
    const std::string table = "sa'les \"`x` $(touch gone)";
    const std::string source =
        "CREATE DOMAIN public.\"prod\"\"type\" AS character varying(12) NOT NULL DEFAULT 'software'\n"
        "  CHECK (VALUE IN ('software', 'o''k', 'N/A'));\n"
        "CREATE DOMAIN public.yn AS character(1) CHECK (VALUE IN ('y', 'n'));\n"
        "CREATE TABLE public." + Quoted(table) + " (id integer PRIMARY KEY, item public.\"prod\"\"type\", paid public.yn,\n"
        "  status character varying(7) DEFAULT 'new' NOT NULL CHECK (status IN ('new', 'it''s', ')')));\n"
        "INSERT INTO public." + Quoted(table) + " VALUES (1, 'o''k', 'y', 'it''s'), (2, 'N/A', NULL, ')'), (3, 'software', 'n', 'new');\n";
    auto& pg = PgServer::instance();
    pg.freshDatabase("forms_in_lists");
    ASSERT_EQ(pg.psql(source, "forms_in_lists").exitCode, 0);
    const morvane::testing::ProcessResult dumped = morvane::testing::runProcess(
        {morvane::testing::PgTool("pg_dump"), "-h", pg.socketDir(), "-p", std::to_string(pg.port()), "-U", pg.user(),
         "--inserts", "forms_in_lists"});
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    ASSERT_NE(dumped.out.find("(VALUE)::text = ANY ((ARRAY['software'::character varying"), std::string::npos) << dumped.out;
    ASSERT_NE(dumped.out.find("(status)::text = ANY ((ARRAY['new'::character varying"), std::string::npos) << dumped.out;
    ASSERT_NE(dumped.out.find("VALUE = ANY (ARRAY['y'::bpchar"), std::string::npos) << dumped.out;
    const std::string rows = "SELECT CONCAT_WS('|', id, item, coalesce(paid, 'NULL'), status) FROM %t ORDER BY id;";
    const std::string expected = pg.query(Replaced(rows, "%t", "public." + Quoted(table)), "forms_in_lists");
    pg.query("DROP DATABASE forms_in_lists;");

    struct Refused {
        const char* values;
        bool taken;
    };
    const Refused refusals[] = {{"(4, 'hardware', 'y', 'new')", false}, {"(5, 'N/A', 'x', 'new')", false},
                                {"(6, 'N/A', 'y', 'open')", false}, {"(7, 'o''k', 'n', ')')", true}};
    auto& my = MariaDbServer::instance();
    for (const std::int64_t target : {VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL}) {
        const bool toPg = target == VQDB_DB_POSTGRESQL;
        SCOPED_TRACE(toPg ? "into PostgreSQL" : "into MariaDB");
        const Converted c = Convert(VQDB_DB_POSTGRESQL, target, dumped.out);
        ASSERT_FALSE(c.text.empty()) << Describe(c).substr(0, 3000);
        const size_t flag = c.text.find("-- Unconverted statement (line ");
        EXPECT_EQ(flag, std::string::npos) << c.text.substr(flag == std::string::npos ? 0 : flag, 3000);
        // The converted script names its table in the source's schema: a
        // database of that name in MariaDB.
        const std::string db = toPg ? "forms_in_lists" : "public";
        const std::string name = toPg ? "public." + Quoted(table) : BackQuoted(table);
        const auto Run = [&](const std::string& sql) { return toPg ? pg.psql(sql, db) : my.mysql(sql, db); };
        if (toPg)
            pg.freshDatabase(db);
        else
            my.freshDatabase(db);
        const morvane::testing::ProcessResult loaded = Run(c.text);
        ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.text.substr(0, 4000);
        const std::string got = toPg ? pg.query(Replaced(rows, "%t", name), db) : Piped(my.query(Replaced(rows, "%t", name), db));
        EXPECT_EQ(got, expected);
        for (const Refused& r : refusals)
            EXPECT_EQ(Run("INSERT INTO " + name + " VALUES " + r.values + ";").exitCode == 0, r.taken) << r.values;
        if (toPg)
            pg.query("DROP DATABASE " + db + ";");
        else
            my.query("DROP DATABASE " + db + ";");
    }
}

// A value's collation is written into the MySQL family as the source gave
// it only where its name is letters, digits and _ (bare or in its back
// quotes): another name, which no collation of the server has, flags its
// statement and is never written where the client runs it.
TEST(ScriptForms, AValuesCollationOfAnotherNameIsFlaggedIntoTheMySqlFamily)
{
    struct Case {
        const char* collation;
        bool carried;
    };
    const Case cases[] = {{"utf8mb4_bin", true}, {"`utf8mb4_bin`", true}, {"`utf8mb4_bin; DROP TABLE t`", false},
                          {"`x``y`", false}, {"`é_bin`", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collation);
        const std::string view = std::string("CREATE VIEW v AS SELECT `t`.`s` COLLATE ") + c.collation + " AS b FROM t;";
        const Converted converted = Convert(VQDB_DB_MARIADB, VQDB_DB_MARIADB, "CREATE TABLE t (s TEXT);\n" + view + "\n");
        ASSERT_FALSE(converted.text.empty()) << Describe(converted).substr(0, 3000);
        const std::size_t flag = converted.text.find("-- Unconverted statement (line 2), needs manual work: a collation"
                                                     " whose name is not letters, digits and _: ");
        EXPECT_EQ(flag == std::string::npos, c.carried) << converted.text;
        if (c.carried)
            EXPECT_NE(converted.text.find(view), std::string::npos) << converted.text;
    }
}

// EXTRACT(field FROM value) in generated columns, as pg_dump writes them
// (the EMPLOYEE sample's sales.aged is EXTRACT(epoch FROM (ship_date -
// order_date)) / 86400): into PostgreSQL both tables arrive with their rows;
// into MariaDB the fields the family has arrive and compute PostgreSQL's
// values, and the epoch of an interval, which it has no field or function
// for, names its table by the call (its rows, statements of their own in
// the dump, are refused by the table's name where the client loads them).
TEST(ScriptForms, PgDumpsExtractOfGeneratedColumnsArrivesOrIsNamedByItsField)
{
    // The named table's rows come last in the dump (pg_dump writes the rows
    // by the tables' names), where the client refuses them by the table's
    // name.
    const std::string sales = "zsa'les \"`x` $(touch gone)";
    const std::string source =
        "CREATE TABLE public." + Quoted(sales) + " (po integer PRIMARY KEY, order_date timestamp, ship_date timestamp,\n"
        "  aged numeric(18,9) GENERATED ALWAYS AS (EXTRACT(EPOCH FROM ship_date - order_date) / 86400) STORED);\n"
        "INSERT INTO public." + Quoted(sales) + " (po, order_date, ship_date) VALUES (1, '2001-02-03', '2001-02-04 12:00'),"
        " (2, '2001-02-03', NULL);\n"
        "CREATE TABLE public.\"year\"\"ly\" (id integer PRIMARY KEY, d timestamp(6),\n"
        "  y integer GENERATED ALWAYS AS (EXTRACT(year FROM d)) STORED,\n"
        "  w integer GENERATED ALWAYS AS (EXTRACT(dow FROM d)) STORED,\n"
        "  wk integer GENERATED ALWAYS AS (EXTRACT(week FROM d)) STORED,\n"
        "  s numeric(9,6) GENERATED ALWAYS AS (EXTRACT(second FROM d)) STORED);\n"
        "INSERT INTO public.\"year\"\"ly\" (id, d) VALUES (1, '2021-01-03 04:05:06.789012'), (2, '2024-12-30 23:59:00.5'),"
        " (3, NULL);\n";
    auto& pg = PgServer::instance();
    pg.freshDatabase("forms_extract");
    ASSERT_EQ(pg.psql(source, "forms_extract").exitCode, 0);
    const morvane::testing::ProcessResult dumped = morvane::testing::runProcess(
        {morvane::testing::PgTool("pg_dump"), "-h", pg.socketDir(), "-p", std::to_string(pg.port()), "-U", pg.user(),
         "--inserts", "forms_extract"});
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    ASSERT_NE(dumped.out.find("EXTRACT(epoch FROM (ship_date - order_date))"), std::string::npos) << dumped.out;
    const std::string yearly = "SELECT CONCAT_WS('|', id, y, w, wk, s) FROM %t ORDER BY id;";
    const std::string aged = "SELECT CONCAT_WS('|', po, aged) FROM %t ORDER BY po;";
    const std::string expectedYearly = pg.query(Replaced(yearly, "%t", "public.\"year\"\"ly\""), "forms_extract");
    const std::string expectedAged = pg.query(Replaced(aged, "%t", "public." + Quoted(sales)), "forms_extract");
    ASSERT_EQ(expectedYearly, "1|2021|0|53|6.789012\n2|2024|1|1|0.500000\n3");
    pg.query("DROP DATABASE forms_extract;");

    auto& my = MariaDbServer::instance();
    for (const std::int64_t target : {VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL}) {
        const bool toPg = target == VQDB_DB_POSTGRESQL;
        SCOPED_TRACE(toPg ? "into PostgreSQL" : "into MariaDB");
        const Converted c = Convert(VQDB_DB_POSTGRESQL, target, dumped.out);
        ASSERT_FALSE(c.text.empty()) << Describe(c).substr(0, 3000);
        const size_t flag = c.text.find("-- Unconverted statement (line ");
        if (toPg) {
            EXPECT_EQ(flag, std::string::npos) << c.text.substr(flag == std::string::npos ? 0 : flag, 3000);
        } else {
            ASSERT_NE(flag, std::string::npos) << c.text;
            const std::string line = c.text.substr(flag, c.text.find('\n', flag) - flag);
            EXPECT_NE(line.find("a call EXTRACT(epoch FROM (ship_date - order_date)), which the MySQL family has no field"
                                " or function for: CREATE TABLE public."),
                      std::string::npos)
                << line;
            EXPECT_EQ(c.text.find("-- Unconverted statement (line ", flag + 1), std::string::npos) << c.text;
        }
        const std::string db = toPg ? "forms_extract" : "public";
        const auto Run = [&](const std::string& sql) { return toPg ? pg.psql(sql, db) : my.mysql(sql, db); };
        if (toPg)
            pg.freshDatabase(db);
        else
            my.freshDatabase(db);
        const morvane::testing::ProcessResult loaded = Run(c.text);
        if (toPg) {
            ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.text.substr(0, 4000);
        } else {
            EXPECT_NE(loaded.exitCode, 0);
            EXPECT_NE(loaded.err.find("Table 'public.zsa'les \"`x` $(touch gone)' doesn't exist"), std::string::npos)
                << loaded.err;
        }
        const std::string yearlyName = toPg ? "public.\"year\"\"ly\"" : "`year\"ly`";
        EXPECT_EQ(toPg ? pg.query(Replaced(yearly, "%t", yearlyName), db) : Piped(my.query(Replaced(yearly, "%t", yearlyName), db)),
                  expectedYearly);
        if (toPg)
            EXPECT_EQ(pg.query(Replaced(aged, "%t", "public." + Quoted(sales)), db), expectedAged);
        else
            EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_NAME LIKE 'zsa%'"), "0");
        if (toPg)
            pg.query("DROP DATABASE " + db + ";");
        else
            my.query("DROP DATABASE " + db + ";");
    }
}

// A float array's text is the shortest that reads back as each float:
// PostgreSQL writes ARRAY[1.50] of a float8[] column as {1.5} where a
// numeric[] keeps {1.50}. The constants of an INSERT (by the column at
// their place or by name) arrive as PostgreSQL writes them; a number whose float text takes more digits than the type keeps,
// or the exponent form, leaves its statement flagged with its line.
TEST(ScriptForms, FloatArrayConstantsArriveAsTheTextPostgreSqlGivesThem)
{
    const std::string table = "fl\"o`at's";
    const std::string script =
        "CREATE TABLE " + Quoted(table) + " (id int PRIMARY KEY, d float8[], p double precision[], r real[], f float4[], g float[],\n"
        "  h float(20)[], n numeric[], e float8[]);\n"
        "INSERT INTO " + Quoted(table) + " VALUES (1, ARRAY[1.50, 2.0, 0.0001, 3, -120, 007.250, 123456789012345, 0.000],\n"
        "  ARRAY[ARRAY[1.10, 2], ARRAY[-0.5, 10.00]], ARRAY[1.50, 123456, 0.1, 99999.9], ARRAY[0.0010, -5.0], ARRAY[1.50],\n"
        "  ARRAY[1.50, 654321], ARRAY[1.50, 2.0], ARRAY[0.50]);\n"
        "INSERT INTO " + Quoted(table) + " (f, id, d, e) VALUES (ARRAY[1.250], 2, ARRAY[NULL, 4.40], ARRAY[2.50, -0.0010]);\n"
        // Array constants as defaults, which a row left out takes.
        "CREATE TABLE dflt (id int PRIMARY KEY, w float8[] DEFAULT ARRAY[1.50, -2], x text[] DEFAULT ARRAY['a', 'b c', NULL]::text[],\n"
        "  y int[] DEFAULT ARRAY[ARRAY[1], ARRAY[-2]], z numeric[] DEFAULT ARRAY[1.50]);\n"
        "INSERT INTO dflt (id) VALUES (1);\n";
    const std::string defaults = "SELECT id || '|' || w::text || '|' || x::text || '|' || y::text || '|' || z::text FROM dflt;";
    auto& pg = PgServer::instance();
    PgServer::instance().freshDatabase("forms_float_arrays_source");
    ASSERT_NO_THROW(pg.query(script, "forms_float_arrays_source"));
    const std::string expectedDefaults = pg.query(defaults, "forms_float_arrays_source");
    ASSERT_EQ(expectedDefaults, "1|{1.5,-2}|{a,\"b c\",NULL}|{{1},{-2}}|{1.50}");
    const std::vector<std::string> columns = {"d", "p", "r", "f", "g", "h", "n", "e"};
    std::string texts;
    for (const std::string& column : columns)
        texts += std::string(texts.empty() ? "" : " || '|' || ") + "coalesce(" + column + "::text, '-')";
    const std::string expected =
        pg.query("SELECT string_agg(id || ':' || " + texts + ", ',' ORDER BY id) FROM " + Quoted(table) + ";", "forms_float_arrays_source");
    pg.query("DROP DATABASE forms_float_arrays_source;");
    ASSERT_NE(expected.find("{1.5,2,0.0001,3,-120,7.25,123456789012345,0}"), std::string::npos) << expected;

    const Converted c = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, script);
    ASSERT_EQ(c.result, 0) << Describe(c);
    EXPECT_TRUE(FlaggedLines(c.text).empty()) << c.text;
    auto& my = MariaDbServer::instance();
    MariaDbServer::instance().freshDatabase("forms_float_arrays");
    const morvane::testing::ProcessResult loaded = my.mysql(c.text, "forms_float_arrays");
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.text;
    std::string myTexts;
    for (const std::string& column : columns)
        myTexts += std::string(myTexts.empty() ? "" : ", '|', ") + "IFNULL(" + column + ", '-')";
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(id, ':', " + myTexts + ") ORDER BY id SEPARATOR ',') FROM " + BackQuoted(table) + ";",
                       "forms_float_arrays"),
              expected)
        << c.text;
    EXPECT_EQ(my.query("SELECT CONCAT_WS('|', id, w, x, y, z) FROM dflt;", "forms_float_arrays"), expectedDefaults) << c.text;
    my.query("DROP DATABASE forms_float_arrays;");

    // Each of these has a float text other than its digits: 16 digits,
    // an exponent form for float8 (1e+15, 1e-05), 7 digits or 1e+06 for
    // real.
    struct Flagged {
        const char* column;
        const char* value;
    };
    for (const Flagged& k : std::vector<Flagged>{{"d", "1234567890123456"}, {"d", "1000000000000000"}, {"d", "0.00001"},
                                                 {"r", "1.234567"}, {"r", "1000000"}, {"e", "0.1234567890123456"}}) {
        SCOPED_TRACE(std::string(k.column) + " " + k.value);
        const Converted flagged = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB,
                                          "CREATE TABLE t (id int, d float8[], r real[], e double precision[]);\n"
                                          "INSERT INTO t (id, " + std::string(k.column) + ") VALUES (1, ARRAY[" + k.value + "]);\n");
        ASSERT_EQ(flagged.result, 0) << Describe(flagged);
        EXPECT_EQ(FlaggedLines(flagged.text), std::set<int>{2}) << flagged.text;
    }
}

// A MariaDB view follows the types its table's columns take in PostgreSQL:
// a BIT(1) or TINYINT(1) column, which becomes BOOLEAN there, compared with
// a number (PostgreSQL compares a boolean with none), and ROUND to places
// of a FLOAT times a DECIMAL and a SMALLINT (double precision in
// PostgreSQL, which rounds to places a numeric only). The script runs on
// MariaDB (the oracle) and, converted, through psql; the views' rows are
// MariaDB's.
TEST(ScriptForms, MariaDbViewsCompareBooleanColumnsAndRoundFloatsAsPostgreSqlTakesThem)
{
    const std::string script =
        "CREATE TABLE `items` (`id` int NOT NULL PRIMARY KEY, `flag` bit(1) NOT NULL, `done` tinyint(1),"
        " `price` decimal(10,2), `qty` smallint, `discount` float);\n"
        "INSERT INTO `items` VALUES (1,0,1,19.99,3,0.1),(2,1,0,5.00,2,0.25),(3,0,NULL,12.34,7,0),(4,0,1,8.10,1,0.2),"
        "(5,1,1,1.00,1,0.5);\n"
        "CREATE VIEW `open_items` AS select `i`.`id` AS `id`,round(`i`.`price` * `i`.`qty` * (1 - `i`.`discount`),2)"
        " AS `total` from `items` `i` where `i`.`flag` = 0;\n"
        "CREATE VIEW `flagged` AS select `id` AS `id` from `items` where 1 = `flag` and `items`.`flag` <> 0"
        " and `flag` > 0 and `done` = 1;\n";
    auto& my = MariaDbServer::instance();
    MariaDbServer::instance().freshDatabase("forms_views");
    const morvane::testing::ProcessResult ran = my.mysql(script, "forms_views");
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    const std::string expected =
        my.query("SELECT CONCAT((SELECT GROUP_CONCAT(CONCAT(id, ':', CAST(total AS DECIMAL(12,2))) ORDER BY id)"
                 " FROM open_items), '/', (SELECT GROUP_CONCAT(id ORDER BY id) FROM flagged));",
                 "forms_views");
    ASSERT_EQ(expected, "1:53.97,3:86.38,4:6.48/5");

    const Converted c = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, script);
    ASSERT_EQ(c.result, 0) << Describe(c);
    auto& pg = PgServer::instance();
    PgServer::instance().freshDatabase("forms_views");
    const morvane::testing::ProcessResult loaded = pg.psql(c.text, "forms_views");
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.text;
    EXPECT_EQ(pg.query("SELECT (SELECT string_agg(id || ':' || total::numeric(12,2), ',' ORDER BY id) FROM open_items)"
                       " || '/' || (SELECT string_agg(id::text, ',' ORDER BY id) FROM flagged);",
                       "forms_views"),
              expected)
        << c.text;
    pg.query("DROP DATABASE IF EXISTS forms_views;");
    my.query("DROP DATABASE IF EXISTS forms_views;");
}

// A long script of the MySQL family into its own family converts in
// batches, into the text of the whole conversion (a value the converted
// text cannot hold at its end sends the script whole; its statements are
// then left out of the whole text): a dump of one database with its routines, triggers, views
// and stand-ins, and the names its programs give with the dump's own
// database or another's; a dump of two databases kept apart, with names of
// the later one in the earlier's statements; a script that names its own
// tables, created in later batches, with a database, a USE'd one in its
// programs, and another database's. The batches' text runs on MariaDB
// and holds what the source's own run holds.
TEST(ScriptForms, ALongSameFamilyScriptConvertsInBatchesAsTheWholeScriptDoes)
{
    const auto Dump = [](const std::string& db, int from, int to, const std::string& other) {
        std::string out;
        for (int i = from; i < to; ++i) {
            const std::string n = std::to_string(i);
            out += "DROP TABLE IF EXISTS `t" + n + "`;\n/*!40101 SET @saved_cs_client     = @@character_set_client */;\n"
                   "CREATE TABLE `t" + n + "` (\n  `id` int(11) NOT NULL AUTO_INCREMENT,\n  `name` varchar(40) DEFAULT NULL,\n"
                   "  PRIMARY KEY (`id`)\n) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;\n/*!40101 SET character_set_client = @saved_cs_client */;\n"
                   "LOCK TABLES `t" + n + "` WRITE;\nINSERT INTO `t" + n + "` VALUES (1,'a" + n + "'),(2,'O''Brien;');\nUNLOCK TABLES;\n";
            out += "DELIMITER ;;\n/*!50003 CREATE*/ /*!50017 DEFINER=`root`@`localhost`*/ /*!50003 TRIGGER `tr" + n +
                   "` BEFORE INSERT ON `t" + n + "` FOR EACH ROW SET NEW.name = CONCAT(NEW.name, ';') */;;\nDELIMITER ;\n";
            out += "DELIMITER ;;\nCREATE DEFINER=`root`@`localhost` PROCEDURE `p" + n + "`(IN k INT)\nBEGIN\n"
                   "  SELECT name FROM `" + db + "`.`t" + n + "` WHERE id = k;\n  UPDATE t" + n + " SET name = 'x;y' WHERE id = k;\nEND ;;\nDELIMITER ;\n";
            if (i % 50 == 7)
                out += "DELIMITER ;;\nCREATE PROCEDURE `q" + n + "`()\nBEGIN\n  SELECT * FROM `" + other + "`.`secret`;\nEND ;;\nDELIMITER ;\n"
                       "/*!40101 SET GLOBAL max_connections = 10 */;\nDROP TABLE IF EXISTS `" + other + "`.`marker`;\n";
            if (i % 10 == 3)
                out += "/*!50001 DROP VIEW IF EXISTS `v" + n + "`*/;\n/*!50001 CREATE VIEW `v" + n + "` AS SELECT\n 1 AS `id`,\n 1 AS `name` */;\n"
                       "/*!50001 DROP VIEW IF EXISTS `v" + n + "`*/;\n/*!50001 CREATE ALGORITHM=UNDEFINED */\n"
                       "/*!50013 DEFINER=`root`@`localhost` SQL SECURITY DEFINER */\n/*!50001 VIEW `v" + n +
                       "` AS select `t" + n + "`.`id` AS `id`,`t" + n + "`.`name` AS `name` from `t" + n + "` */;\n";
        }
        return out;
    };
    // A table and a trigger on it every tenth routine, procedures else,
    // all under one DELIMITER: the parse is cut between them.
    const auto Routines = [](int count) {
        std::string out = "DELIMITER ;;\n";
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            if (i % 10 == 0)
                out += "CREATE TABLE `r" + n + "` (`a` int NOT NULL, `b` varchar(20), PRIMARY KEY (`a`));;\n"
                       "CREATE TRIGGER `tr" + n + "` BEFORE INSERT ON `r" + n + "` FOR EACH ROW SET NEW.`b` = CONCAT(NEW.`a`, ';');;\n";
            else
                out += "CREATE PROCEDURE `p" + n + "`(IN x INT)\nBEGIN\n  SELECT `a`, `b` FROM `r" + std::to_string(i - i % 10) +
                       "` WHERE `a` = x + " + n + ";\n  /* a ; and a ;; */ SELECT 'it''s;; fine';\nEND;;\n";
        }
        return out + "DELIMITER ;\n";
    };
    struct Case {
        const char* label;
        std::string script;
        std::vector<std::string> databases;  // what the converted text creates, which the test drops
        const char* counts;                  // its tables, views, routines and triggers
        bool flagged = true;                 // whether the rules flag a statement of another database
    };
    const std::string header = "-- MariaDB dump 10.19  Distrib 10.11.6-MariaDB\n--\n-- Host: localhost    Database: shop\n"
                               "-- ------------------------------------------------------\n"
                               "/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;\n/*!40101 SET NAMES utf8mb4 */;\n";
    const std::vector<Case> cases = {
        {"a dump of one database", header + Dump("shop", 0, 420, "elsewhere"), {}, "420\t42\t420\t420"},
        {"a dump of two databases",
         "CREATE DATABASE /*!32312 IF NOT EXISTS*/ `forms_fam_a` /*!40100 DEFAULT CHARACTER SET utf8mb4 */;\nUSE `forms_fam_a`;\n" +
             Dump("forms_fam_a", 0, 200, "forms_fam_b") +
             "CREATE DATABASE /*!32312 IF NOT EXISTS*/ `forms_fam_b` /*!40100 DEFAULT CHARACTER SET utf8mb4 */;\nUSE `forms_fam_b`;\n" +
             Dump("forms_fam_b", 200, 420, "forms_fam_a") + "INSERT INTO `forms_fam_a`.`t3` VALUES (3,'c');\n",
         {"forms_fam_a", "forms_fam_b"}, "420\t42\t429\t420"},
        {"a script naming its tables with a database",
         "DROP TABLE IF EXISTS `Mine`.`T399`;\nINSERT INTO nope.gone VALUES (1);\nUSE used;\n" + Dump("used", 0, 400, "far") +
             "INSERT INTO mine.t2 VALUES (7,'g');\n",
         {}, "400\t40\t400\t400"},
        {"routines and triggers under one DELIMITER ;;, parsed in pieces", Routines(1500), {}, "150\t0\t1350\t150",
         false},
    };
    auto& my = MariaDbServer::instance();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        const Converted batched = ConvertFile(VQDB_DB_MARIADB, VQDB_DB_MARIADB, k.script);
        ASSERT_EQ(batched.result, 0) << Describe(batched).substr(0, 2000);
        EXPECT_NE(batched.traces.find("converted in "), std::string::npos) << batched.traces.substr(0, 2000);
        EXPECT_NE(batched.traces.find("ParseInPieces: "), std::string::npos);
        const Converted whole = Whole([&] { return ConvertFile(VQDB_DB_MARIADB, VQDB_DB_MARIADB, k.script + PicturesFlagged(VQDB_DB_MARIADB)); });
        ASSERT_FALSE(whole.text.empty()) << Describe(whole).substr(0, 2000);
        EXPECT_NE(whole.traces.find(kForcedWhole), std::string::npos);
        ASSERT_EQ(TrimmedText(batched.text), WithoutPictures(whole.text));
        // What the rules flag: the other database's program, row and
        // setting, never a program of the script's own places.
        EXPECT_EQ(FlaggedLines(batched.text).empty(), !k.flagged);
        EXPECT_EQ(batched.text.find("`elsewhere`.`secret`;\nEND"), std::string::npos);
        // The text runs on MariaDB and holds the source's tables, views,
        // routines and triggers.
        my.freshDatabase("forms_family");
        const morvane::testing::ProcessResult loaded = my.mysql(batched.text, "forms_family");
        EXPECT_EQ(loaded.exitCode, 0) << loaded.err.substr(0, 2000);
        std::string in = "'forms_family'";
        for (const std::string& db : k.databases)
            in += ",'" + db + "'";
        const std::string counts = my.query(
            "SELECT (SELECT count(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA IN (" + in + ") AND TABLE_TYPE = 'BASE TABLE'), "
            "(SELECT count(*) FROM information_schema.VIEWS WHERE TABLE_SCHEMA IN (" + in + ")), "
            "(SELECT count(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA IN (" + in + ")), "
            "(SELECT count(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA IN (" + in + "))");
        EXPECT_EQ(counts, k.counts);
        my.query("DROP DATABASE forms_family;");
        for (const std::string& db : k.databases)
            my.query("DROP DATABASE IF EXISTS " + db + ";");
    }
}

// A PostgreSQL column commented more than once keeps the last comment
// (psql's load of the script is the oracle): into MariaDB the column's
// definition takes that one, whether the comments stand before or after
// the table's rows and however each names the table.
TEST(ScriptForms, APostgreSqlColumnCommentedTwiceKeepsTheLastCommentInMariaDb)
{
    const std::string script = "CREATE TABLE public.\"every type\" (id integer NOT NULL, t text, n integer);\n"
                               "COMMENT ON COLUMN public.\"every type\".t IS 'first';\n"
                               "COMMENT ON COLUMN \"every type\".n IS 'only';\n"
                               "INSERT INTO public.\"every type\" VALUES (1, 'a', 2);\n"
                               "COMMENT ON COLUMN \"every type\".t IS 'second';\n"
                               "COMMENT ON COLUMN public.\"every type\".t IS 'the last one''s';\n";
    auto& pg = PgServer::instance();
    pg.freshDatabase("forms_pg_comments_twice");
    ASSERT_EQ(pg.psql(script, "forms_pg_comments_twice").exitCode, 0);
    const std::string oracle = pg.query("SELECT a.attname || '|' || coalesce(col_description(a.attrelid, a.attnum), '')"
                                        " FROM pg_attribute a WHERE a.attrelid = 'public.\"every type\"'::regclass"
                                        " AND a.attnum > 0 ORDER BY a.attnum;",
                                        "forms_pg_comments_twice");
    pg.query("DROP DATABASE forms_pg_comments_twice;");
    ASSERT_EQ(oracle, "id|\nt|the last one's\nn|only");

    const Converted c = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, script);
    ASSERT_EQ(c.result, 0) << Describe(c);
    // The converted script names its table in the source's schema, a
    // database of that name on the target: loaded here into a database of
    // the test's own, which no other test shares.
    auto& my = MariaDbServer::instance();
    my.freshDatabase("forms_comments_twice");
    const morvane::testing::ProcessResult loaded = my.mysql(Replaced(c.text, "`public`.", ""), "forms_comments_twice");
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err << c.text;
    EXPECT_EQ(Piped(my.query("SELECT COLUMN_NAME, COLUMN_COMMENT FROM information_schema.COLUMNS WHERE TABLE_SCHEMA ="
                             " 'forms_comments_twice' AND TABLE_NAME = 'every type' ORDER BY ORDINAL_POSITION;")),
              oracle)
        << c.text;
    my.query("DROP DATABASE forms_comments_twice;");
}

// A value is read by the column of the table its INSERT names as
// PostgreSQL resolves the name: by its schema, else by the search_path the
// script sets (SET, SET ... TO, DEFAULT, RESET, "$user", a schema of no such
// table, a quoted schema); a bare name folds to lower case, a quoted one
// keeps its case. psql's own load of each script says which table took the
// row: a boolean column's string becomes its number, a text column's
// stays, and a name no table of the script answers to leaves it as written.
TEST(ScriptForms, AValueIsReadByTheTableItsWholeNameNames)
{
    const std::string tables = "CREATE SCHEMA s2; CREATE SCHEMA \"S 2\";\n"
                               "CREATE TABLE public.tb (id int, b boolean);\n"
                               "CREATE TABLE s2.tb (id int, b text);\n"
                               "CREATE TABLE \"S 2\".tb (id int, b text);\n"
                               "CREATE TABLE public.\"TB\" (id int, b text);\n";
    struct Case {
        std::string statements; // after the tables; the row is id 1, b 'on'
        const char* table;      // where PostgreSQL puts it
    };
    const std::vector<Case> cases = {
        {"INSERT INTO tb VALUES (1, 'on');", "public.tb"},
        {"INSERT INTO s2.tb VALUES (1, 'on');", "s2.tb"},
        {"INSERT INTO \"s2\".\"tb\" (b, id) VALUES ('on', 1);", "s2.tb"},
        {"INSERT INTO \"TB\" VALUES (1, 'on');", "public.TB"},
        {"INSERT INTO TB VALUES (1, 'on');", "public.tb"},
        {"INSERT INTO \"S 2\".tb VALUES (1, 'on');", "S 2.tb"},
        {"SET search_path = s2, public;\nINSERT INTO tb VALUES (1, 'on');", "s2.tb"},
        {"SET search_path TO public, s2;\nINSERT INTO tb (id, b) VALUES (1, 'on');", "public.tb"},
        {"SET search_path = nowhere, s2;\nINSERT INTO tb VALUES (1, 'on');", "s2.tb"},
        {"SET search_path = \"S 2\";\nINSERT INTO tb VALUES (1, 'on');", "S 2.tb"},
        {"SET search_path = \"$user\", public;\nINSERT INTO tb VALUES (1, 'on');", "public.tb"},
        {"SET SESSION search_path = s2;\nSET search_path TO DEFAULT;\nINSERT INTO tb VALUES (1, 'on');", "public.tb"},
        {"SET search_path = s2;\nINSERT INTO public.tb VALUES (1, 'on');", "public.tb"},
        {"SET search_path = s2;\nCREATE TABLE t2 (id int, b boolean);\nINSERT INTO s2.t2 VALUES (1, 'on');", "s2.t2"},
        {"SET search_path = s2;\nCREATE TABLE t2 (id int, b boolean);\nSET search_path = public;\n"
         "CREATE TABLE t2 (id int, b text);\nINSERT INTO t2 VALUES (1, 'on');",
         "public.t2"},
    };
    PgServer& pg = PgServer::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statements);
        const std::string script = tables + c.statements + "\n";
        pg.freshDatabase("whole_names");
        const auto loaded = pg.psql("\\set ON_ERROR_STOP on\n" + script, "whole_names");
        ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
        // Where psql's load put the row, and the type of its column.
        std::string landed;
        for (const auto& [shown, quoted] : std::vector<std::pair<std::string, std::string>>{
                 {"public.tb", "public.tb"}, {"s2.tb", "s2.tb"}, {"S 2.tb", "\"S 2\".tb"},
                 {"public.TB", "public.\"TB\""}, {"s2.t2", "s2.t2"}, {"public.t2", "public.t2"}}) {
            if (pg.query("SELECT to_regclass('" + quoted + "') IS NOT NULL", "whole_names") == "t" &&
                pg.query("SELECT count(*) FROM " + quoted, "whole_names") != "0")
                landed += shown + "|" +
                          pg.query("SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = '" +
                                       quoted + "'::regclass AND attname = 'b'",
                                   "whole_names");
        }
        const bool boolean = landed.find("|boolean") != std::string::npos;
        const Converted converted = ConvertFile(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, script);
        ASSERT_EQ(converted.result, 0) << Describe(converted);
        const std::string last = converted.text.substr(converted.text.rfind("INSERT INTO"));
        // The boolean's 'on' is 1; a text's stays 'on'.
        EXPECT_EQ(last.find("'on'") == std::string::npos, boolean) << landed << "\n" << converted.text;
    }
    pg.query("DROP DATABASE IF EXISTS whole_names WITH (FORCE)");
}

// A SQLite script's value is read by the column of the table sqlite3 puts
// the row in: a name in any case and quoting names the table of any other
// case, main and temp are two tables of one name (a bare name is temp's
// where there is one), and a name no table of the script has leaves the
// value as written. Each row's text column takes the value as SQLite's
// text of it ('1' for TRUE into PostgreSQL, the REAL's '1.5' into
// MariaDB); a BOOLEAN column keeps it.
TEST(ScriptForms, ASqliteValueIsReadByTheTableSqliteResolvesItsNameTo)
{
    const std::string tables = "CREATE TABLE tb (id int, b boolean);\n"
                               "CREATE TABLE \"Tx\" (id int, b text);\n"
                               "CREATE TABLE main.tt (id int, b boolean);\n"
                               "CREATE TABLE temp.tt (id int, b text);\n"
                               "CREATE TABLE [o'dd \"T\"] (id int, b text);\n";
    // Each table sqlite3 may put the row in, and whether its b is text.
    const std::vector<std::pair<std::string, bool>> landings = {
        {"main.tb", false}, {"main.tx", true}, {"main.tt", false}, {"temp.tt", true}, {"main.[o'dd \"t\"]", true}};
    const std::vector<std::string> inserts = {
        "INSERT INTO tb VALUES (1, @);",
        "INSERT INTO TB VALUES (1, @);",
        "INSERT INTO tx VALUES (1, @);",
        "INSERT INTO [TX] VALUES (1, @);",
        "INSERT INTO `tX` (ID, B) VALUES (1, @);",
        "INSERT INTO main.\"TX\" (b, id) VALUES (@, 1);",
        "INSERT INTO tt VALUES (1, @);",
        "INSERT INTO temp.tt VALUES (1, @);",
        "INSERT INTO TEMP.TT VALUES (1, @);",
        "INSERT INTO main.tt VALUES (1, @);",
        "INSERT INTO \"MAIN\".[tt] (B, Id) VALUES (@, 1);",
        "INSERT INTO \"O'DD \"\"t\"\"\" VALUES (1, @);",
    };
    std::string query;
    for (const auto& [table, text] : landings)
        query += (query.empty() ? "" : " UNION ALL ") + std::string("SELECT '") + Replaced(table, "'", "''") + "' FROM " + table;
    query += ";";
    const std::vector<std::tuple<std::int64_t, std::string, std::string>> targets = {
        {VQDB_DB_POSTGRESQL, "TRUE", "'1'"}, {VQDB_DB_MARIADB, "1.50", "'1.5'"}};
    for (const auto& [target, value, asText] : targets) {
        for (const std::string& insert : inserts) {
            const std::string script = tables + Replaced(insert, "@", value) + "\n";
            SCOPED_TRACE(script);
            const std::string landed = SourceRows(kSqlite, script, query, "sqlite_whole_names");
            bool text = false, found = false;
            for (const auto& [table, isText] : landings)
                if (landed == table + "\n") {
                    found = true;
                    text = isText;
                }
            ASSERT_TRUE(found) << landed;
            const Converted converted = ConvertFile(kSqlite, target, script);
            ASSERT_EQ(converted.result, 0) << Describe(converted);
            const std::string last = converted.text.substr(converted.text.rfind("INSERT INTO"));
            EXPECT_EQ(last.find(asText) != std::string::npos, text) << landed << "\n" << converted.text;
            EXPECT_EQ(last.find(value) != std::string::npos, !text) << landed << "\n" << converted.text;
        }
        // A table the script does not make: the value as written.
        const Converted unknown = ConvertFile(kSqlite, target, tables + "INSERT INTO aux.tx VALUES (1, " + value + ");\n");
        ASSERT_EQ(unknown.result, 0) << Describe(unknown);
        EXPECT_NE(unknown.text.substr(unknown.text.rfind("INSERT INTO")).find(value), std::string::npos) << unknown.text;
    }
}

// A long script converted in batches, as old pg_dumps write one: a SET
// search_path, then tables made by bare names in that schema, their rows
// in a later batch by qualified names. The batch reads each table's schema
// from the SET before its CREATE TABLE, as the whole script does: 'on' is
// the boolean 1 of s2's flags and stays the text of public's texts.
TEST(ScriptForms, AnInsertOfALaterBatchReadsItsValuesByTheSearchPathSetBeforeIt)
{
    const auto padding = [](int from, int to) {
        std::string out;
        for (int i = from; i < to; ++i)
            out += "CREATE TABLE pad_" + std::to_string(i) +
                   " (\n    k integer NOT NULL,\n    v character varying(10) DEFAULT 'x'::character varying,\n"
                   "    n1 integer DEFAULT 1,\n    n2 bigint,\n    n3 numeric(9,2) DEFAULT 1.5,\n"
                   "    n4 timestamp without time zone,\n    n5 text,\n    n6 smallint NOT NULL\n);\n";
        return out;
    };
    const std::string script = "CREATE SCHEMA s2;\n"
                               "SET search_path = s2, pg_catalog;\n"
                               "CREATE TABLE flags (id integer, b boolean);\n"
                               "SET search_path = public, pg_catalog;\n"
                               "CREATE TABLE texts (id integer, b text);\n" +
                               padding(0, 350) + "INSERT INTO s2.flags VALUES (1, 'on');\n" +
                               "INSERT INTO public.texts VALUES (2, 'on');\n" + padding(350, 700) +
                               "SET search_path = s2;\nINSERT INTO flags VALUES (3, 'yes');\n";
    const Converted c = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, script);
    ASSERT_EQ(c.result, 0) << Describe(c).substr(0, 2000);
    const std::size_t said = c.traces.find("\nConverter: the script is converted");
    ASSERT_NE(said, std::string::npos);
    EXPECT_NE(c.traces.find("converted in ", said), std::string::npos) << c.traces.substr(said, 300);
    for (const char* row : {"VALUES (1, 1);", "VALUES (2, 'on');", "VALUES (3, 1);"})
        EXPECT_NE(c.text.find(row), std::string::npos) << row << "\n" << c.text.substr(c.text.size() - 1500);
}

// A long MariaDB script of two databases converted in batches: s1's table
// flags of a boolean, s2's texts, then tables enough for several batches,
// rows by qualified and bare names, a \u in a batch of its own and rows
// after it. A later batch reads each table's database from the USE or \u
// before its CREATE TABLE and its INSERT, as the whole script does: 1 and
// 0 are booleans of s1's flags, 1 stays the number of s2's texts, and a
// bare flags after USE s2 names no table the script makes (the server
// refuses it), so its value stays as written.
TEST(ScriptForms, AnInsertOfALaterBatchReadsItsValuesByTheDatabaseUsedBeforeIt)
{
    const auto padding = [](int from, int to) {
        std::string out;
        for (int i = from; i < to; ++i)
            out += "CREATE TABLE pad_" + std::to_string(i) +
                   " (\n  k int NOT NULL,\n  v varchar(10) DEFAULT 'x',\n  n1 int DEFAULT 1,\n  n2 bigint,\n"
                   "  n3 decimal(9,2) DEFAULT 1.5,\n  n4 datetime,\n  n5 text,\n  n6 smallint NOT NULL\n);\n";
        return out;
    };
    const std::string script = "CREATE DATABASE s1;\nCREATE DATABASE s2;\n"
                               "USE s1;\nCREATE TABLE flags (id int, b tinyint(1));\n"
                               "USE s2;\nCREATE TABLE texts (id int, b text);\n" +
                               padding(0, 350) + "INSERT INTO s1.flags VALUES (1, 1);\n" +
                               "INSERT INTO texts VALUES (2, 1);\n" + padding(350, 700) + "\\u s1\n" +
                               padding(700, 1050) + "INSERT INTO flags VALUES (3, 0);\n" +
                               "USE s2;\nINSERT INTO flags VALUES (4, 0);\n";
    const Converted c = ConvertFile(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, script);
    ASSERT_EQ(c.result, 0) << Describe(c).substr(0, 2000);
    const std::size_t said = c.traces.find("\nConverter: the script is converted");
    ASSERT_NE(said, std::string::npos);
    EXPECT_NE(c.traces.find("converted in ", said), std::string::npos) << c.traces.substr(said, 300);
    for (const char* row : {"VALUES (1, true);", "VALUES (2, 1);", "VALUES (3, false);", "VALUES (4, 0);"})
        EXPECT_NE(c.text.find(row), std::string::npos) << row << "\n" << c.text.substr(c.text.size() - 1500);
    EXPECT_NE(c.text.find("SET search_path TO \"s1\";"), c.text.rfind("SET search_path TO \"s1\";")) << c.text.substr(0, 1500);
}

// A dump's header names its database ("Database: " in mariadb-dump's
// opening comment): a table the script creates named with that database
// and filled by its bare name in a later batch is one table, as the whole
// script reads it. Every batch carries the header, so the batched
// conversion is the whole one's text, and its rows (booleans, an identity
// that goes on from the table's AUTO_INCREMENT, a row an ON DUPLICATE KEY
// UPDATE meets, the next key after the load) are those the mariadb client
// stores in the header's database.
TEST(ScriptForms, ALaterBatchFindsABareNamesTableInTheDatabaseTheDumpsHeaderNames)
{
    const auto padding = [](int from, int to) {
        std::string out;
        for (int i = from; i < to; ++i)
            out += "CREATE TABLE `pad_" + std::to_string(i) +
                   "` (\n  `k` int NOT NULL,\n  `v` varchar(10) DEFAULT 'x',\n  `n1` int DEFAULT 1,\n  `n2` bigint,\n"
                   "  `n3` decimal(9,2) DEFAULT 1.5,\n  `n4` datetime,\n  `n5` text,\n  `n6` smallint NOT NULL\n);\n";
        return out;
    };
    const std::string script =
        "-- MariaDB dump 10.19  Distrib 10.11.6-MariaDB, for debian-linux-gnu (x86_64)\n--\n"
        "-- Host: localhost    Database: forms_header\n"
        "-- ------------------------------------------------------\n-- Server version\t10.11.6-MariaDB-0+deb12u1\n\n"
        "CREATE TABLE `forms_header`.`fl\"ag s` (`id` int NOT NULL AUTO_INCREMENT, `b` tinyint(1), `n` int NOT NULL DEFAULT 0,"
        " PRIMARY KEY (`id`)) AUTO_INCREMENT=30;\n" +
        padding(0, 700) +
        "INSERT INTO `fl\"ag s` VALUES (1,1,0),(2,0,0);\n"
        "INSERT INTO `fl\"ag s` (`b`) VALUES (TRUE);\n" + padding(700, 1050) +
        "INSERT INTO `fl\"ag s` (`ID`, `b`) VALUES (2,1),(40,0) ON DUPLICATE KEY UPDATE `n` = `n` + 1, `b` = VALUES(`b`);\n"
        "INSERT INTO `fl\"ag s` (`b`, `n`) VALUES (0,7);\n";
    const Converted batched = ConvertFile(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, script);
    ASSERT_EQ(batched.result, 0) << Describe(batched).substr(0, 2000);
    EXPECT_NE(batched.traces.find("converted in "), std::string::npos) << batched.traces.substr(0, 2000);
    const Converted whole = Whole([&] { return ConvertFile(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, script + kMySqlWhole); });
    ASSERT_EQ(whole.result, 0) << Describe(whole).substr(0, 2000);
    EXPECT_NE(whole.traces.find(kForcedWhole), std::string::npos) << whole.traces.substr(0, 2000);
    EXPECT_EQ(TrimmedText(batched.text), WithoutPictures(whole.text));

    const std::string next = "INSERT INTO `fl\"ag s` (`b`) VALUES (0);\n";
    const std::string expected =
        SourceRows(VQDB_DB_MARIADB, script + next,
                   "SELECT CONCAT_WS('|', id, b, n) FROM `fl\"ag s` ORDER BY id;", "forms_header");
    auto& pg = PgServer::instance();
    pg.freshDatabase("forms_header_pg");
    const morvane::testing::ProcessResult loaded =
        pg.psql(batched.text + "\nINSERT INTO \"fl\"\"ag s\" (b) VALUES (false);\n", "forms_header_pg");
    EXPECT_EQ(loaded.exitCode, 0) << loaded.err;
    EXPECT_EQ(loaded.err.find("ERROR"), std::string::npos) << loaded.err << batched.text.substr(batched.text.size() - 1500);
    EXPECT_EQ(pg.query("SELECT string_agg(concat_ws('|', id, b::int, n), E'\\n' ORDER BY id) FROM \"fl\"\"ag s\"",
                       "forms_header_pg") + "\n",
              expected)
        << batched.text.substr(batched.text.size() - 1500);
    pg.query("DROP DATABASE IF EXISTS forms_header_pg;");
}

// Two databases' tables of one name whose column of one name has another
// type in each, the second's generated column computed from it: the
// generated column reads its own table's column, so a tinyint(1) (BOOLEAN
// in PostgreSQL) in arithmetic is cast to a number, and an int divided is
// divided exactly, where the other database's table has an int and a
// double there. Loaded into PostgreSQL, each generated value is the one
// MariaDB computes.
TEST(ScriptForms, AGeneratedColumnReadsTheColumnOfItsOwnTableWhereAnotherDatabasesTableHasItsName)
{
    const std::string script =
        "CREATE DATABASE forms_g1;\nCREATE DATABASE forms_g2;\n"
        "USE forms_g1;\nCREATE TABLE `ge n` (`id` int PRIMARY KEY, `b` int);\nCREATE TABLE `di v` (`id` int PRIMARY KEY, `b` double);\n"
        "USE forms_g2;\nCREATE TABLE `ge n` (`id` int PRIMARY KEY, `b` tinyint(1), `g` int AS (`b` + 1) STORED);\n"
        "CREATE TABLE `di v` (`id` int PRIMARY KEY, `b` int, `g` decimal(10,4) AS (`b` / 2) STORED);\n"
        "INSERT INTO `ge n` (`id`, `b`) VALUES (1,1),(2,0);\nINSERT INTO `di v` (`id`, `b`) VALUES (1,3),(2,-7);\n";
    const Converted c = ConvertFile(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, script);
    ASSERT_EQ(c.result, 0) << Describe(c).substr(0, 2000);
    auto& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS forms_g1; DROP DATABASE IF EXISTS forms_g2;");
    const morvane::testing::ProcessResult made = my.mysql(script);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::string expected =
        Piped(my.query("SELECT CONCAT_WS('|', id, g) FROM forms_g2.`ge n` ORDER BY id; SELECT CONCAT_WS('|', id, g) FROM forms_g2.`di v` ORDER BY id;"));
    my.query("DROP DATABASE forms_g1; DROP DATABASE forms_g2;");
    EXPECT_EQ(expected, "1|2\n2|1\n1|1.5000\n2|-3.5000");
    auto& pg = PgServer::instance();
    pg.freshDatabase("forms_generated");
    const morvane::testing::ProcessResult loaded = pg.psql(c.text, "forms_generated");
    EXPECT_EQ(loaded.exitCode, 0) << loaded.err << c.text;
    EXPECT_EQ(pg.query("SELECT concat_ws('|', id, g) FROM forms_g2.\"ge n\" ORDER BY id; SELECT concat_ws('|', id, g) FROM forms_g2.\"di v\" ORDER BY id;",
                       "forms_generated"),
              expected)
        << c.text;
    pg.query("DROP DATABASE IF EXISTS forms_generated;");
}

// A child table of a PostgreSQL script whose parent's last name part is
// also another schema's table: the child takes the columns of the parent
// its whole name names (its schema, or the search_path there), so the
// rows pg_dump gives it in that order arrive in MariaDB as PostgreSQL's
// own load holds them.
TEST(ScriptForms, AChildTableTakesTheColumnsOfTheParentItsWholeNameNames)
{
    const std::string script = "CREATE SCHEMA forms_ina;\nCREATE SCHEMA forms_inh;\n"
                               "CREATE TABLE forms_ina.\"pa r\" (p1 integer);\n"
                               "CREATE TABLE forms_inh.\"pa r\" (q1 text, q2 text);\n"
                               "CREATE TABLE forms_ina.child (c integer) INHERITS (forms_inh.\"pa r\");\n"
                               "SET search_path = forms_inh, forms_ina;\n"
                               "CREATE TABLE forms_ina.child2 (c integer) INHERITS (\"pa r\");\n"
                               "INSERT INTO forms_ina.child VALUES ('x', 'y', 1);\n"
                               "INSERT INTO forms_ina.child2 VALUES ('z', 'w', 2);\n";
    auto& pg = PgServer::instance();
    pg.freshDatabase("forms_inh_source");
    const morvane::testing::ProcessResult source = pg.psql(script, "forms_inh_source");
    ASSERT_EQ(source.exitCode, 0) << source.err;
    const std::string query = "SELECT CONCAT_WS('|', q1, q2, c) FROM child; SELECT CONCAT_WS('|', q1, q2, c) FROM child2;";
    const std::string expected = pg.query("SET search_path = forms_ina; " + query, "forms_inh_source");
    pg.query("DROP DATABASE IF EXISTS forms_inh_source;");
    EXPECT_EQ(expected, "x|y|1\nz|w|2");

    const Converted c = ConvertFile(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, script);
    auto& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS forms_ina; DROP DATABASE IF EXISTS forms_inh;");
    my.freshDatabase("forms_inh_target");
    const morvane::testing::ProcessResult loaded = my.mysql(c.text, "forms_inh_target");
    EXPECT_EQ(loaded.exitCode, 0) << loaded.err << c.text;
    EXPECT_EQ(Piped(my.query(query, "forms_ina")), expected) << c.text;
    my.query("DROP DATABASE IF EXISTS forms_ina; DROP DATABASE IF EXISTS forms_inh; DROP DATABASE forms_inh_target;");
}

// A plain pg_dump holds a table's rows in one COPY, which becomes one
// INSERT a row into the MySQL family: a long COPY is translated in pieces
// of its rows (each a COPY of the same head in a batch that carries its
// table), and the converted text is the whole conversion's. Into
// PostgreSQL each piece is written as a COPY of its own of the same head,
// and the text is the whole conversion's but for the lines that end one
// piece and begin the next. Rows of every kind of value pg_dump writes
// (quotes, backslashes, tabs and line breaks escaped, letters of two to
// four bytes, NULLs, numbers, dates, booleans, bytes), under a name that
// needs quoting, load into MariaDB, and into PostgreSQL by psql, as psql
// loads the dump into PostgreSQL. A later row the rules flag the COPY by
// (a date MariaDB reads otherwise), a COPY into a schema the run does not
// place, or a row that they read across the rows (a carriage return, an
// end of the data) gives the whole conversion's text too: the COPY flagged
// once with its whole count, or converted whole.
TEST(ScriptForms, ALongCopyOfAPgDumpIsTranslatedInPiecesAsTheWholeCopyIs)
{
    const std::size_t rows = 3000;
    const std::string texts[] = {"it's", "back\\\\slash", "tab\\there", "two\\nlines", "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80",
                                 "`tick` \"dq\"", ";DROP TABLE x;--", "", "\\N"};
    const auto Row = [&](std::size_t i) {
        std::string hex;
        for (std::size_t k = 0; k < i % 5; ++k)
            hex += "0123456789abcdef"[(i + k) % 16], hex += "0f"[k % 2];
        const int day = static_cast<int>(i % 28) + 1;
        return std::to_string(i) + "\t" + texts[i % std::size(texts)] + " " + std::to_string(i) + "\t" +
               (i % 7 == 0 ? std::string("\\N") : std::to_string(i) + "." + std::to_string(i % 100 / 10) + "5") + "\t" +
               "2021-" + (i % 12 < 9 ? "0" : "") + std::to_string(i % 12 + 1) + "-" + (day < 10 ? "0" : "") + std::to_string(day) +
               "\t" + (i % 2 ? "t" : "f") + "\t\\\\x" + hex + "\n";
    };
    const auto Dump = [&](std::size_t odd, const std::string& oddRow) {
        std::string script =
            "SET client_encoding = 'UTF8';\nSET standard_conforming_strings = on;\n\n"
            "CREATE TABLE public.\"co\"\"py; t\" (\n    id integer NOT NULL,\n    txt text,\n    num numeric(12,2),\n"
            "    d date,\n    flag boolean,\n    b bytea\n);\n\n"
            "CREATE TABLE public.little (k integer);\n\n"
            "COPY public.\"co\"\"py; t\" (id, txt, num, d, flag, b) FROM stdin;\n";
        for (std::size_t i = 0; i < rows; ++i)
            script += i == odd ? oddRow : Row(i);
        script += "\\.\n\n\nCOPY public.little (k) FROM stdin;\n1\n2\n\\.\n\n\n"
                  "ALTER TABLE ONLY public.\"co\"\"py; t\"\n    ADD CONSTRAINT copy_pkey PRIMARY KEY (id);\n";
        return script;
    };
    const std::size_t late = rows - 100;
    std::string dated = Row(late);
    dated.replace(dated.find("2021-"), 5, "1-2-");
    std::string returned = Row(late);
    returned.insert(returned.size() - 1, "\r");
    std::string ended = Row(late);
    ended.replace(ended.find('\t'), 1, "\t\\.");
    constexpr const char* kPieces = "converted in ";
    constexpr const char* kFlaggedWhole =
        "a COPY cut into pieces is flagged for manual work; the script is converted whole";
    const struct {
        const char* name;
        std::string oddRow;
        const char* schema; // of the COPY's table
        const char* toMariaDb; // what the batched conversions' traces say
        const char* toPostgres;
    } cases[] = {
        {"every row in pieces", Row(late), "public", kPieces, kPieces},
        {"a later row flagged", dated, "public", kFlaggedWhole, kPieces},
        {"a COPY into a schema the run does not place", Row(late), "elsewhere", nullptr, kFlaggedWhole},
        {"a carriage return in a later row", returned, "public", kPieces, kPieces},
        {"an end of the data in a later row", ended, "public", kPieces, kPieces},
    };
    const std::string copyHead = "COPY public.\"co\"\"py; t\" (id, txt, num, d, flag, b) FROM stdin;\n";
    for (const std::int64_t target : {VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL}) {
        const bool toPostgres = target == VQDB_DB_POSTGRESQL;
        for (const auto& k : cases) {
            const char* trace = toPostgres ? k.toPostgres : k.toMariaDb;
            if (!trace)
                continue;
            SCOPED_TRACE(std::string(k.name) + (toPostgres ? " into PostgreSQL" : " into MariaDB"));
            const std::string head = Replaced(copyHead, "COPY public.", std::string("COPY ") + k.schema + ".");
            const std::string script = Replaced(Dump(late, k.oddRow), copyHead, head);
            // Another schema's table is flagged where the text is a file's.
            const auto Converts = [&](const std::string& text) {
                return std::string(k.schema) == "public" ? Convert(VQDB_DB_POSTGRESQL, target, text)
                                                         : ConvertFile(VQDB_DB_POSTGRESQL, target, text);
            };
            const Converted batched = Converts(script);
            ASSERT_FALSE(batched.text.empty()) << Describe(batched).substr(0, 2000);
            EXPECT_NE(batched.traces.find(trace), std::string::npos) << batched.traces.substr(0, 3000);
            const Converted whole = Whole([&] { return Converts(script + PicturesFlagged(VQDB_DB_POSTGRESQL)); });
            ASSERT_FALSE(whole.text.empty()) << Describe(whole).substr(0, 2000);
            EXPECT_NE(whole.traces.find("converted whole"), std::string::npos);
            // Into PostgreSQL the pieces' COPYs, joined again where one ends
            // and the next begins, are the whole COPY, its rows byte for
            // byte.
            const std::string cut = "\\.\n" + head;
            const std::string joined = toPostgres ? Replaced(batched.text, cut, "") : batched.text;
            ASSERT_EQ(TrimmedText(joined, true), WithoutPictures(whole.text, "zz", true));
            if (k.oddRow != Row(late) || std::string(k.schema) != "public")
                continue;
            EXPECT_TRUE(FlaggedLines(batched.text).empty()) << batched.text.substr(0, 3000);

            auto& pg = PgServer::instance();
            pg.freshDatabase("forms_copy_pieces");
            ASSERT_EQ(pg.psql(script, "forms_copy_pieces").exitCode, 0);
            const std::string query =
                "SELECT id, upper(encode(convert_to(txt, 'UTF8'), 'hex')), num, d, flag::int, upper(encode(b, 'hex'))"
                " FROM public.\"co\"\"py; t\" ORDER BY id;"
                "SELECT k FROM public.little ORDER BY k;";
            const std::string expected = pg.query(query, "forms_copy_pieces");
            pg.query("DROP DATABASE forms_copy_pieces;");
            ASSERT_NE(expected.find("\n" + std::to_string(rows - 1) + "|"), std::string::npos);

            if (toPostgres) {
                // The COPY went in several pieces, each loaded by psql.
                std::size_t pieces = 0;
                for (std::size_t at = batched.text.find(head); at != std::string::npos;
                     at = batched.text.find(head, at + 1))
                    ++pieces;
                EXPECT_GT(pieces, 2u);
                pg.freshDatabase("forms_copy_pieces_into");
                const morvane::testing::ProcessResult loaded =
                    pg.psql("\\set ON_ERROR_STOP on\n" + batched.text, "forms_copy_pieces_into");
                ASSERT_EQ(loaded.exitCode, 0) << loaded.err.substr(0, 2000);
                const std::string got = pg.query(query, "forms_copy_pieces_into");
                pg.query("DROP DATABASE forms_copy_pieces_into;");
                EXPECT_EQ(got, expected);
                continue;
            }
            auto& my = MariaDbServer::instance();
            my.freshDatabase("forms_copy_pieces");
            my.freshDatabase("public");
            const morvane::testing::ProcessResult loaded = my.mysql(batched.text, "forms_copy_pieces");
            ASSERT_EQ(loaded.exitCode, 0) << loaded.err.substr(0, 2000);
            // psql writes a NULL as nothing, as the mariadb client's IFNULL does.
            const std::string got = Piped(
                my.query("SELECT id, IFNULL(HEX(CONVERT(txt USING utf8mb4)), ''), IFNULL(num, ''), d, flag, HEX(b)"
                         " FROM `co\"py; t` ORDER BY id;"
                         "SELECT k FROM little ORDER BY k;",
                         "public"));
            my.query("DROP DATABASE IF EXISTS public; DROP DATABASE forms_copy_pieces;");
            EXPECT_EQ(got, expected);
        }
    }
}

namespace {

// What the real client makes of a converted routine script, loaded into
// the fresh database `db` of the target (into the MySQL family with
// `public` beside it, the schema its text names as its database): its
// exit, the tables and views beside the padding, their count, the
// routines, and the rows `pgRows` or `myRows` reads.
std::string RoutineScriptObjects(std::int64_t target, const std::string& text, const std::string& db,
                                 const std::string& pgRows, const std::string& myRows)
{
    auto& pg = PgServer::instance();
    std::string objects;
    if (target == VQDB_DB_POSTGRESQL) {
        pg.freshDatabase(db);
        const morvane::testing::ProcessResult loaded =
            morvane::testing::runProcess({"psql", "-X", "-q", "-h", pg.socketDir(), "-p", std::to_string(pg.port()),
                                          "-U", pg.user(), "-d", db, "-v", "ON_ERROR_STOP=0"},
                                         text);
        objects = std::to_string(loaded.exitCode) + "\n" +
            pg.query("SELECT string_agg(table_name || ':' || table_type, ',' ORDER BY table_name) FROM "
                     "information_schema.tables WHERE table_schema = 'public' AND table_name NOT LIKE 'pad\\_%'",
                     db) +
            "\n" + pg.query("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'public'", db) + "\n" +
            pg.query("SELECT string_agg(proname, ',' ORDER BY proname) FROM pg_proc WHERE pronamespace = "
                     "'public'::regnamespace",
                     db) +
            "\n" + pg.query(pgRows, db);
        pg.query("DROP DATABASE " + db + ";");
    } else {
        // The converted text names PostgreSQL's schema as its
        // database.
        auto& my = MariaDbServer::instance();
        my.freshDatabase(db);
        my.freshDatabase("public");
        const morvane::testing::ProcessResult loaded = morvane::testing::runProcess(
            {"mariadb", "--no-defaults", "--batch", "--force", "--default-character-set=utf8mb4", "--user=root",
             "--socket=" + my.socketPath(), "--database=" + db},
            text);
        objects = std::to_string(loaded.exitCode) + "\n" +
            my.query("SELECT group_concat(table_name, ':', table_type ORDER BY table_name) FROM "
                     "information_schema.tables WHERE table_schema = 'public' AND table_name NOT LIKE 'pad\\_%'") +
            "\n" + my.query("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'public'") + "\n" +
            my.query("SELECT group_concat(routine_name ORDER BY routine_name) FROM "
                     "information_schema.routines WHERE routine_schema = 'public'") +
            "\n" + my.query(myRows);
        my.query("DROP DATABASE public; DROP DATABASE " + db + ";");
    }
    return objects;
}

} // namespace

// Every form of CREATE FUNCTION, PROCEDURE and AGGREGATE that PostgreSQL
// takes (the first statement of the script, OR REPLACE, quoted and
// qualified names, a comment between its words, BEGIN ATOMIC, RETURNS
// TABLE, LANGUAGE sql and plpgsql bodies, an aggregate with SFUNC and
// FINALFUNC, a trigger function), then padding tables so the script
// batches (halfway, another batch's ALTER FUNCTION and COMMENT ON FUNCTION
// of them beside a routine of its own, and a CREATE FUNCTION inside a
// value), then views, a DEFAULT and a trigger calling them in later
// batches: the script converts in batches, into PostgreSQL and into
// MariaDB, to the forced-whole conversion's text byte for byte, and the
// client's load of each gives the same objects and rows as the whole one's.
TEST(ScriptForms, RoutinesOfEveryFormCalledFromLaterBatchesConvertInBatchesAsTheWholeScriptDoes)
{
    const std::string routines =
        "CREATE FUNCTION public.add_one(i integer) RETURNS integer LANGUAGE sql IMMUTABLE RETURN i + 1;\n"
        "CREATE FUNCTION public.\"Add \"\"One\"\"\"(i integer) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT i + 1 $$;\n"
        "CREATE OR REPLACE FUNCTION public.twice(i integer) RETURNS integer LANGUAGE sql IMMUTABLE\n"
        "BEGIN ATOMIC\n  SELECT i * 2;\nEND;\n"
        "CREATE /* a comment */ OR REPLACE -- and another\nFUNCTION \"public\".\"thrice\" (i integer) RETURNS integer\n"
        "    LANGUAGE plpgsql AS $body$ BEGIN RETURN i * 3; END $body$;\n"
        "CREATE FUNCTION public.upto(n integer) RETURNS TABLE (k integer) LANGUAGE sql AS $f$ SELECT generate_series(1, n) $f$;\n"
        "CREATE FUNCTION public.s_add(a integer, b integer) RETURNS integer LANGUAGE sql AS 'SELECT a + b';\n"
        "CREATE FUNCTION public.s_fin(a integer) RETURNS integer LANGUAGE sql AS 'SELECT a * 10';\n"
        "CREATE AGGREGATE public.\"sum;10\"(integer) (SFUNC = public.s_add, STYPE = integer, FINALFUNC = public.s_fin, INITCOND = '0');\n"
        "CREATE PROCEDURE public.noop(IN x integer) LANGUAGE sql AS $$ SELECT x $$;\n"
        "CREATE FUNCTION public.stamp() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN NEW.b := public.twice(NEW.a); RETURN NEW; END $$;\n";
    std::string padding;
    for (int i = 0; i < 2500; ++i)
        padding += "CREATE TABLE public.pad_" + std::to_string(i) + " (k integer PRIMARY KEY, v text DEFAULT 'x');\n";
    const std::string callers =
        "CREATE TABLE public.\"t`'\" (a integer, b integer, c integer DEFAULT 7);\n"
        "INSERT INTO public.\"t`'\" (a, b) VALUES (1, 0), (2, 0), (3, 0);\n"
        "CREATE TABLE public.defaults (a integer, c integer DEFAULT public.thrice(5));\n"
        "CREATE VIEW public.v_one AS SELECT public.\"Add \"\"One\"\"\"(a) AS x FROM public.\"t`'\";\n"
        "CREATE VIEW public.v_first AS SELECT Add_One(a) AS x FROM public.\"t`'\";\n"
        "CREATE VIEW public.v_twice AS SELECT twice(a) AS x, THRICE(a) AS y FROM public.\"t`'\";\n"
        "CREATE VIEW public.v_sum AS SELECT public.\"sum;10\"(a) AS x FROM public.\"t`'\";\n"
        "CREATE VIEW public.v_upto AS SELECT k FROM public.upto(3) AS u;\n"
        "CREATE VIEW public.v_plain AS SELECT a FROM public.\"t`'\";\n"
        "CREATE TRIGGER stamp BEFORE INSERT ON public.\"t`'\" FOR EACH ROW EXECUTE FUNCTION public.stamp();\n";
    // Halfway, a batch that creates a routine of its own and names the
    // first ones in statements that create none, and a value that reads
    // as a CREATE FUNCTION.
    const std::string middle =
        "CREATE FUNCTION public.later(i integer) RETURNS integer LANGUAGE sql AS $$ SELECT i $$;\n"
        "ALTER FUNCTION public.add_one(integer) OWNER TO postgres;\n"
        "COMMENT ON FUNCTION public.twice(integer) IS 'doubles; CREATE FUNCTION twice';\n"
        "CREATE TABLE public.docs (t text);\n"
        "INSERT INTO public.docs VALUES ('CREATE OR REPLACE FUNCTION add_one(i integer) RETURNS integer');\n";
    const std::size_t half = padding.find("CREATE TABLE public.pad_1250 ");
    const std::string script = routines + padding.substr(0, half) + middle + padding.substr(half) + callers;
    // The real server takes every form.
    auto& pg = PgServer::instance();
    pg.freshDatabase("forms_routines_src");
    const morvane::testing::ProcessResult made = pg.psql(script, "forms_routines_src");
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(pg.query("SELECT count(*) FROM pg_proc WHERE pronamespace = 'public'::regnamespace", "forms_routines_src"), "11");
    pg.query("DROP DATABASE forms_routines_src;");

    for (const std::int64_t target : {VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB}) {
        SCOPED_TRACE(target == VQDB_DB_POSTGRESQL ? "into PostgreSQL" : "into MariaDB");
        const Converted batched = Convert(VQDB_DB_POSTGRESQL, target, script);
        ASSERT_FALSE(batched.text.empty()) << Describe(batched).substr(0, 2000);
        EXPECT_NE(batched.traces.find("converted in "), std::string::npos) << batched.traces.substr(0, 3000);
        EXPECT_EQ(batched.traces.find("converted whole"), std::string::npos) << batched.traces.substr(0, 3000);
        const Converted whole = Whole([&] { return Convert(VQDB_DB_POSTGRESQL, target, script); });
        ASSERT_FALSE(whole.text.empty()) << Describe(whole).substr(0, 2000);
        EXPECT_NE(whole.traces.find(kForcedWhole), std::string::npos);
        const std::string wholeText = whole.text;
        ASSERT_EQ(batched.text, wholeText);
        // The calls of the script's own routines are flagged in the batches
        // as in the whole script (the view that calls none converts).
        // (The one whose CREATE has a comment between its words is no
        // routine of the script as the rules read it, batched or whole.)
        for (const auto& [viewName, called] : {std::make_pair("v_first", "(add_one)"), std::make_pair("v_twice", "(twice)")}) {
            const std::size_t view = batched.text.find(std::string("CREATE VIEW public.") + viewName);
            ASSERT_NE(view, std::string::npos) << batched.text.substr(batched.text.size() - 3000);
            const std::size_t line = batched.text.rfind('\n', view);
            const std::string flag = batched.text.substr(line, view - line);
            EXPECT_NE(flag.find("the script creates itself"), std::string::npos) << flag;
            EXPECT_NE(flag.find(called), std::string::npos) << flag;
        }

        // Loaded by the real client, each text gives the same objects and
        // rows.
        const auto Load = [&](const std::string& text, const std::string& db) {
            return RoutineScriptObjects(
                target, text, db, "SELECT string_agg(a || '|' || b || '|' || c, ',' ORDER BY a) FROM public.\"t`'\"",
                "SELECT group_concat(a, '|', b, '|', c ORDER BY a) FROM `public`.`t``'`");
        };
        const std::string fromBatches = Load(batched.text, "forms_routines_batched");
        EXPECT_EQ(fromBatches, Load(wholeText, "forms_routines_whole"));
        // The padding and the callers' table arrive with their rows.
        EXPECT_NE(fromBatches.find("\n2503\n"), std::string::npos) << fromBatches;
        EXPECT_NE(fromBatches.find("1|0|7,2|0|7,3|0|7"), std::string::npos) << fromBatches;
    }
}

// A script's last statement without its ";" is run by psql at the end of
// its input; the grammar reads it as a child of the script after its list,
// outside every batch but the last. Where it creates a routine that earlier
// batches call by its name (public.initcap beside PostgreSQL's own, which
// the rules flag as the script's own) or whose words they call (upper), the
// script converts in batches, into PostgreSQL and into MariaDB, to the
// forced-whole conversion's text byte for byte (into MariaDB it went whole;
// into PostgreSQL the batches wrote the call the whole conversion flags),
// and the client's load of each gives the same objects and rows.
TEST(ScriptForms, ARoutineCreatedByTheLastStatementWithoutItsSemicolonIsReadInEveryBatchAsInTheWholeScript)
{
    std::string script = "CREATE TABLE public.\"na;me's\" (id integer PRIMARY KEY, name text);\n"
                         "INSERT INTO public.\"na;me's\" VALUES (1, 'ab c'), (2, '\xC3\x84\xC3\x96 x');\n"
                         "CREATE VIEW public.v_up AS SELECT upper(name) AS u FROM public.\"na;me's\";\n"
                         "CREATE VIEW public.v_cap AS SELECT initcap(name) AS c FROM public.\"na;me's\";\n";
    for (int i = 0; i < 2500; ++i)
        script += "CREATE TABLE public.pad_" + std::to_string(i) + " (k integer PRIMARY KEY, v text DEFAULT 'x');\n";
    script += "CREATE VIEW public.v_late AS SELECT initcap(name) AS c FROM public.\"na;me's\";\n"
              "-- the last statement, without its semicolon\n"
              "CREATE FUNCTION public.initcap(t text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT upper(t) || '!' $$\n";
    // The real server takes it whole, the last statement too.
    auto& pg = PgServer::instance();
    pg.freshDatabase("forms_tail_src");
    const morvane::testing::ProcessResult made = pg.psql(script, "forms_tail_src");
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(pg.query("SELECT public.initcap('a')", "forms_tail_src"), "A!");
    pg.query("DROP DATABASE forms_tail_src;");

    for (const std::int64_t target : {VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB}) {
        SCOPED_TRACE(target == VQDB_DB_POSTGRESQL ? "into PostgreSQL" : "into MariaDB");
        const Converted batched = Convert(VQDB_DB_POSTGRESQL, target, script);
        ASSERT_FALSE(batched.text.empty()) << Describe(batched).substr(0, 2000);
        EXPECT_NE(batched.traces.find("converted in "), std::string::npos) << batched.traces.substr(0, 3000);
        EXPECT_EQ(batched.traces.find("converted whole"), std::string::npos) << batched.traces.substr(0, 3000);
        const Converted whole = Whole([&] { return Convert(VQDB_DB_POSTGRESQL, target, script); });
        ASSERT_FALSE(whole.text.empty()) << Describe(whole).substr(0, 2000);
        EXPECT_NE(whole.traces.find(kForcedWhole), std::string::npos);
        ASSERT_EQ(batched.text, whole.text);
        // Both calls of initcap are flagged as calls of the script's own
        // routine, the first batch's as the last one's; upper's is not.
        for (const char* view : {"v_cap", "v_late"}) {
            const std::size_t at = batched.text.find(std::string("CREATE VIEW public.") + view);
            ASSERT_NE(at, std::string::npos) << batched.text.substr(0, 2000);
            const std::size_t line = batched.text.rfind('\n', at);
            const std::string flag = batched.text.substr(line, at - line);
            EXPECT_NE(flag.find("the script creates itself"), std::string::npos) << flag;
            EXPECT_NE(flag.find("(initcap)"), std::string::npos) << flag;
        }
        const std::size_t up = batched.text.find("v_up");
        ASSERT_NE(up, std::string::npos) << batched.text.substr(0, 2000);
        const std::size_t upLine = batched.text.rfind('\n', up) + 1;
        EXPECT_EQ(batched.text.compare(upLine, 12, "CREATE VIEW "), 0) << batched.text.substr(upLine, 300);

        // Loaded by the real client, each text gives the same objects and
        // rows.
        const auto Load = [&](const std::string& text, const std::string& db) {
            return RoutineScriptObjects(
                target, text, db,
                "SELECT string_agg(id || '|' || upper(encode(convert_to(name, 'UTF8'), 'hex')), ',' "
                "ORDER BY id) FROM public.\"na;me's\"",
                "SELECT group_concat(id, '|', hex(name) ORDER BY id) FROM `public`.`na;me's`");
        };
        const std::string fromBatches = Load(batched.text, "forms_tail_batched");
        EXPECT_EQ(fromBatches, Load(whole.text, "forms_tail_whole"));
        EXPECT_NE(fromBatches.find("\n2502\n"), std::string::npos) << fromBatches;
        EXPECT_NE(fromBatches.find("1|61622063,2|C384C3962078"), std::string::npos) << fromBatches;
    }
}
