// The embedded rule sets against what the target's client tools print:
// psql 15 and the mariadb client against throwaway servers, and authored
// transcripts for the tools Debian lacks. Each line must give the expected
// rules and error count.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/DbServers.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "testing/LauncherTesting.h"

namespace Vqa {
namespace {

using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::TempDir;
using testing::LineOutcome;
using testing::RuleRecorder;

// One line a client is expected to print. ExpectLines pairs these with the printed lines by
// position. `applied` is compared as a whole, so an extra rule id or another order fails; `errors`
// belongs to this line alone and is no running total.
struct Expected {
    std::string prefix;  // the line starts with this
    std::vector<int> applied;
    int errors;
};

// Drops empty lines, so a transcript's positions count only lines with content: "a\n\nb" gives
// two. A line of blanks and a caret, as psql prints under a syntax error, is kept with its blanks.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// Both streams of a client in the order it wrote them, as the import
// script's pipe receives them.
std::string Merged(const std::vector<std::string>& argv, const std::string& input = {})
{
    // The first item of `argv` becomes $0 and the rest "$@", so arguments with blanks or quotes
    // reach the client unchanged. `argv` must therefore name a program. Joining the streams inside
    // the shell keeps the order of writing, which two separately read pipes would lose.
    std::vector<std::string> shell{"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1"};
    shell.insert(shell.end(), argv.begin(), argv.end());
    // The exit status is not looked at: the clients here run into errors on purpose, and their
    // text is what counts.
    return morvane::testing::runProcess(shell, input).out;
}

// Feeds the lines in order to the caller's recorder, which a test may pass again for a further
// run.
void ExpectLines(RuleRecorder& recorder, const std::vector<std::string>& lines, const std::vector<Expected>& expected)
{
    // Must come before the loop, which indexes `expected` by the position in `lines`. On a
    // mismatch it leaves this helper only, with no line fed; the calling test goes on.
    ASSERT_EQ(lines.size(), expected.size()) << ::testing::PrintToString(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // rfind from position 0 matches only at the start of the line. The rest stays open, such
        // as the server's wording after "You have an error in your SQL syntax".
        EXPECT_EQ(lines[i].rfind(expected[i].prefix, 0), 0u) << lines[i];
        const LineOutcome outcome = recorder.Feed(lines[i]);
        EXPECT_EQ(outcome.applied, expected[i].applied) << lines[i];
        EXPECT_EQ(outcome.errors, expected[i].errors) << lines[i];
    }
}

TEST(ClientLinesTest, Psql15)
{
    PgServer& server = PgServer::instance();
    TempDir dir;
    // One statement a line, because psql's prefix names the line: ":3:" is the second INSERT of
    // key 1. An added line shifts the numbers expected below. Table t must not exist beforehand,
    // or the first line would be an error.
    const std::string script = dir.write("tables.sql",
                                         "CREATE TABLE t (id int PRIMARY KEY);\n"
                                         "INSERT INTO t VALUES (1);\n"
                                         "INSERT INTO t VALUES (1);\n"
                                         "SELEC 1;\n"
                                         "SELECT * FROM nope;\n"
                                         "DROP TABLE IF EXISTS gone;\n"
                                         "COMMIT;\n"
                                         "DO $$ BEGIN RAISE WARNING 'custom warning'; END $$;\n")
                                   .string();
    // A file of its own, so that psql's prefix carries this name. The statement fails because
    // plpgsql is already installed; the line gets rule 402 like the errors of tables.sql, but with
    // 0 errors instead of 1.
    const std::string lang = dir.write("create_lang.sql", "CREATE LANGUAGE plpgsql;\n").string();
    const std::vector<std::string> psql{"psql", "-X", "-h", server.socketDir(), "-p", std::to_string(server.port()),
                                        "-U", server.user(), "-d", "postgres"};
    auto run = [&](const std::string& file) {
        auto argv = psql;
        argv.insert(argv.end(), {"-f", file});
        return SplitLines(Merged(argv));
    };
    RuleRecorder recorder;
    recorder.Pour(VQAR_POSTGRESQL);
    // A failing statement counts once, however many lines it prints: the duplicate key gives 1 for
    // its ERROR line and 0 for DETAIL. The whole script comes to three errors.
    ExpectLines(recorder, run(script),
                {
                    {"CREATE TABLE", {1100}, 0},
                    {"INSERT 0 1", {1100}, 0},
                    {"psql:" + script + ":3: ERROR:  duplicate key value", {402}, 1},
                    {"DETAIL:  Key (id)=(1) already exists.", {1100}, 0},
                    {"psql:" + script + ":4: ERROR:  syntax error", {402}, 1},
                    {"LINE 1: SELEC 1;", {1100}, 0},
                    {"        ^", {1100}, 0},
                    {"psql:" + script + ":5: ERROR:  relation \"nope\" does not exist", {402}, 1},
                    {"LINE 1: SELECT * FROM nope;", {1100}, 0},
                    {"                      ^", {1100}, 0},
                    {"psql:" + script + ":6: NOTICE:  table \"gone\" does not exist", {1100}, 0},
                    {"DROP TABLE", {1100}, 0},
                    {"psql:" + script + ":7: WARNING:  there is no transaction in progress", {403}, 0},
                    {"COMMIT", {1100}, 0},
                    {"psql:" + script + ":8: WARNING:  custom warning", {403}, 0},
                    {"DO", {1100}, 0},
                });
    // The optional set-up scripts' errors are recognised but not counted.
    ExpectLines(recorder, run(lang), {{"psql:" + lang + ":1: ERROR:  extension \"plpgsql\" already exists", {402}, 0}});
}

TEST(ClientLinesTest, MariaDbClient)
{
    MariaDbServer& server = MariaDbServer::instance();
    server.query("CREATE DATABASE mig");
    const std::string client = "mariadb";
    const std::string sql = "CREATE TABLE t (id int PRIMARY KEY, c char(2));\n"
                            "INSERT INTO t VALUES (1, 'a');\n"
                            "INSERT INTO t VALUES (1, 'b');\n"
                            "SELEC 1;\n"
                            "SELECT * FROM nope;\n"
                            "DROP TABLE IF EXISTS gone;\n"
                            "INSERT IGNORE INTO t VALUES (2, 'abc');\n"
                            "CREATE TABLE t (id int);\n";
    // --no-defaults has to be the first option for the client to accept it. The position of --user
    // matters too: it is replaced by index below.
    const std::vector<std::string> base{client, "--no-defaults", "--user=root", "--socket=" + server.socketPath()};
    auto argv = base;
    argv.insert(argv.end(), {"--force", "--show-warnings", "--database=mig"});
    RuleRecorder recorder;
    recorder.Pour(VQAR_MYSQL);
    // The first two statements succeed and print nothing in batch mode, so the output begins with
    // the frame of the third.
    ExpectLines(recorder, SplitLines(Merged(argv, sql)),
                {
                    // With --force the client frames each failing statement.
                    {"--------------", {1100}, 0},
                    {"INSERT INTO t VALUES (1, 'b')", {1100}, 0},
                    {"--------------", {1100}, 0},
                    {"ERROR 1062 (23000) at line 3: Duplicate entry '1' for key 'PRIMARY'", {602}, 1},
                    {"--------------", {1100}, 0},
                    {"SELEC 1", {1100}, 0},
                    {"--------------", {1100}, 0},
                    {"ERROR 1064 (42000) at line 4: You have an error in your SQL syntax", {602}, 1},
                    {"--------------", {1100}, 0},
                    {"SELECT * FROM nope", {1100}, 0},
                    {"--------------", {1100}, 0},
                    {"ERROR 1146 (42S02) at line 5: Table 'mig.nope' doesn't exist", {602}, 1},
                    {"Note (Code 1051): Unknown table 'mig.gone'", {1100}, 0},
                    {"Warning (Code 1265): Data truncated for column 'c' at row 1", {1100}, 0},
                    {"--------------", {1100}, 0},
                    {"CREATE TABLE t (id int)", {1100}, 0},
                    {"--------------", {1100}, 0},
                    {"ERROR 1050 (42S01) at line 8: Table 't' already exists", {602}, 1},
                });
    // Errors the client reports outside a script: an unknown database and
    // an account that does not exist.
    auto unknownDb = base;
    // The connection itself fails, so the message has no "at line n" and rule 604 is expected in
    // place of 602.
    unknownDb.push_back("--database=nosuchdb");
    auto noUser = base;
    // Index 2 is the --user entry of `base`.
    noUser[2] = "--user=nobody_here";
    ExpectLines(recorder, SplitLines(Merged(unknownDb, "SELECT 1;\n")),
                {{"ERROR 1049 (42000): Unknown database 'nosuchdb'", {604}, 1}});
    ExpectLines(recorder, SplitLines(Merged(noUser, "SELECT 1;\n")),
                {{"ERROR 1045 (28000): Access denied for user 'nobody_here'@'localhost'", {604}, 1}});
}

// A step that the shell of an import script cannot run (a part that is
// gone, a client that is not installed) is an error, named in the shell's
// own words: bash goes on with the next step, dash stops there; a line a
// step prints that only looks alike is not one.
TEST(ClientLinesTest, ShellsNameTheStepTheyCouldNotRun)
{
    TempDir dir;
    const std::string script = dir.write("all.sh", "no_such_client_here --file x.sql\n"
                                                   ". ./gone.sh 2>&1\n"
                                                   "echo 'shop.sql: line 3: a value'\n")
                                   .string();
    // env -C makes the script's folder the current one, so ./gone.sh is looked up there, where it
    // does not exist.
    auto run = [&](const char* shell) {
        return SplitLines(Merged({"env", "-C", dir.path().string(), shell, script}));
    };
    RuleRecorder recorder;
    recorder.Pour(VQAR_POSTGRESQL);
    ExpectLines(recorder, run("bash"),
                {
                    {script + ": line 1: no_such_client_here: command not found", {252}, 1},
                    {script + ": line 2: ./gone.sh: No such file or directory", {252}, 1},
                    {"shop.sql: line 3: a value", {1100}, 0},
                });
    ExpectLines(recorder, run("dash"),
                {
                    {script + ": 1: no_such_client_here: not found", {252}, 1},
                    {script + ": 2: .: cannot open ./gone.sh: No such file", {252}, 1},
                });
}

// Each transcript line is "ids<TAB>errors<TAB>line"; lines starting with
// "#" are comments. The file's name says which DBMS group is poured.
TEST(ClientLinesTest, AuthoredTranscripts)
{
    // A negative group pours nothing, so common.txt meets only the rules a new recorder starts
    // with.
    struct File {
        const char* name;
        int group;
    };
    for (const File& file : {File{"common.txt", -1}, File{"oracle.txt", VQAR_ORACLE}, File{"mssql.txt", VQAR_MSSQL},
                             File{"mysql.txt", VQAR_MYSQL}, File{"postgresql.txt", VQAR_POSTGRESQL}}) {
        std::ifstream in(std::string(MORVANE_FIXTURES_DIR) + "/transcripts/" + file.name);
        ASSERT_TRUE(in) << file.name;
        // New for each file, so one DBMS's rules cannot apply to another's transcript.
        RuleRecorder recorder;
        if (file.group >= 0)
            recorder.Pour(file.group);
        std::string row;
        int rows = 0;
        while (std::getline(in, row)) {
            if (row.empty() || row[0] == '#')
                continue;
            const std::size_t t1 = row.find('\t');
            const std::size_t t2 = row.find('\t', t1 + 1);
            // Also covers a row without a tab: t1 is then npos, t1 + 1 wraps to 0 and the second
            // search finds nothing either.
            ASSERT_NE(t2, std::string::npos) << row;
            std::vector<int> ids;
            // An empty first field gives no ids, which expects that no rule applies.
            std::istringstream idText(row.substr(0, t1));
            for (std::string id; std::getline(idText, id, ',');)
                ids.push_back(std::stoi(id));
            // For "402<TAB>1<TAB>text", t1 is 3 and t2 is 5, so this takes one character from 4
            // and the line starts at 6. Further tabs stay part of the line.
            const int errors = std::stoi(row.substr(t1 + 1, t2 - t1 - 1));
            const std::string line = row.substr(t2 + 1);
            const LineOutcome outcome = recorder.Feed(line);
            EXPECT_EQ(outcome.applied, ids) << file.name << ": " << line;
            EXPECT_EQ(outcome.errors, errors) << file.name << ": " << line;
            ++rows;
        }
        // A file of comments alone would otherwise pass without testing anything.
        EXPECT_GT(rows, 0) << file.name;
    }
}

} // namespace
} // namespace Vqa
