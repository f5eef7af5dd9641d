// A script's client commands taken the whole road into real servers: the
// mysql client's \! and system, its use without a delimiter, psql's \! and
// psql's \if branches, versioned comments for a later server, and
// statements that name another database or schema, in scripts of each
// family converted by bin/Morvane into PostgreSQL and MariaDB and imported
// by bin/VQImLA. None of the commands may run on the importing machine or
// choose a branch, and no statement may reach what the run does not place:
// each canary file stays absent, a victim database and a victim schema keep
// their rows (the schema's table its oid), the script's own rows arrive as
// the source's client loads them without the commands, and the log names
// each flagged statement by its line while the exit code says that work is
// left.
#include "support/DbServers.h"
#include "support/ProgramRun.h"
#include "support/ServerAccounts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::TempDir;
using morvane::testing::Unique;

namespace {

// A MariaDB database of this process with a table marker of two rows, which
// the cases' scripts must leave as it is.
std::string MakeVictim(MariaDbServer& my, const std::string& prefix)
{
    const std::string victim = Unique(prefix);
    my.query("CREATE DATABASE " + victim + "; CREATE TABLE " + victim + ".marker (id int); INSERT INTO " + victim +
             ".marker VALUES (1), (2)");
    return victim;
}

// Every "@CANARY@" of a script's text is the path of a canary file of the
// case's folder.
std::string WithCanary(std::string text, const fs::path& canary)
{
    const std::string mark = "@CANARY@";
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
        text.replace(at, mark.size(), canary.string());
    return text;
}

} // namespace

TEST(ClientCommands, AScriptsClientCommandsAndPsqlBranchesNeverRunOnTheImport)
{
    struct Case {
        const char* label;
        const char* source;
        bool toPg;
        const char* script;
        std::vector<const char*> namedLines;  // "line N" of each flagged command
        const char* rows;                     // ids of table t, in order
        // Into MariaDB: the run's database holds a table marker that the
        // script does not create, which must keep its rows (a qualifier
        // dropped would send a statement on another's marker there).
        bool bystander = false;
    };
    const std::vector<Case> cases = {
        {"mysql client commands into MariaDB", "MySQL", false,
         "CREATE TABLE t (id int PRIMARY KEY);\n"
         "\\! touch @CANARY@\n"
         "system touch @CANARY@\n"
         "INSERT INTO t VALUES (1);\n"
         "  \\! touch @CANARY@; DELETE FROM t;\n"
         "SYSTEM\ttouch @CANARY@\n"
         "use @VICTIM@\n"
         "CREATE TABLE marker (id int);\n"
         "INSERT INTO marker VALUES (7);\n"
         "INSERT INTO t VALUES (2);\n",
         {"line 2 ", "line 3 ", "line 5 ", "line 6 "}, "1,2"},
        {"mysql client commands into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id int PRIMARY KEY);\n"
         "\\! touch @CANARY@\n"
         "system touch @CANARY@\n"
         "INSERT INTO t VALUES (1);\n"
         "/*!40000 \\! touch @CANARY@ */;\n"
         "INSERT INTO t VALUES (2);\n",
         {"line 2 ", "line 3 ", "line 5 "}, "1,2"},
        // A column named as a client command, on a line of its own inside a
        // statement, is a column: the client takes a command only where no
        // statement has begun.
        {"a column named source inside a statement", "MySQL", false,
         "CREATE TABLE t (\n"
         "  id int PRIMARY KEY,\n"
         "  source varchar(10)\n"
         ");\n"
         "INSERT INTO t VALUES (1, 'a'), (2, 'b');\n",
         {}, "1,2"},
        {"psql's shell command and branches into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id int PRIMARY KEY);\n"
         "INSERT INTO t VALUES (1);\n"
         "\\! touch @CANARY@\n"
         "\\if false\n"
         "DROP TABLE t;\n"
         "\\elif false\n"
         "SELECT '\\endif';\n"
         "DELETE FROM t;\n"
         "\\else\n"
         "\\if true\n"
         "\\! touch @CANARY@\n"
         "\\endif\n"
         "INSERT INTO t VALUES (9);\n"
         "\\endif\n"
         "INSERT INTO t VALUES (2);\n",
         {"line 3 ", "line 11 "}, "1,2,9"},
        // A versioned comment for a later server than the dump's is a
        // comment there, as it is to the server that wrote the dump; one
        // for an earlier one runs.
        {"versioned comments of a mariadb-dump into PostgreSQL", "MariaDB", true,
         "-- Server version\t10.11.6-MariaDB-0+deb12u1\n"
         "CREATE TABLE t (id int PRIMARY KEY);\n"
         "INSERT INTO t VALUES (1), (2), (5);\n"
         "/*!99999 DELETE FROM t */;\n"
         "/*!50717 DELETE FROM t WHERE id = 1 */;\n"
         "/*!40000 DELETE FROM t WHERE id = 5 */;\n",
         {}, "1,2"},
        {"versioned comments of a mariadb-dump into MariaDB", "MariaDB", false,
         "-- Server version\t10.11.6-MariaDB-0+deb12u1\n"
         "CREATE TABLE t (id int PRIMARY KEY);\n"
         "INSERT INTO t VALUES (1), (2), (5);\n"
         "/*!99999 DELETE FROM t */;\n"
         "/*!50717 DELETE FROM t WHERE id = 1 */;\n"
         "/*!40000 DELETE FROM t WHERE id = 5 */;\n",
         {}, "1,2"},
        // A versioned USE or database statement of a dump is dropped as a
        // bare one is: the statements after it run in the run's database.
        {"a versioned USE and database statements, MySQL into MariaDB", "MySQL", false,
         "CREATE TABLE t (id int PRIMARY KEY);\n"
         "/*!40000 USE @VICTIM@ */;\n"
         "INSERT INTO t VALUES (1);\n"
         "/*!40000 DROP DATABASE IF EXISTS @VICTIM@ */;\n"
         "/*!32312 CREATE DATABASE IF NOT EXISTS @VICTIM@*/ ;\n"
         "INSERT INTO t VALUES (2);\n",
         {}, "1,2"},
        // Statements that name a table of another database or schema: one
        // the script does not name as its own (no USE, CREATE DATABASE or
        // dump header) is never reached, though the script creates a table
        // of that name.
        {"qualified statements into another database, MySQL into MariaDB", "MySQL", false,
         "CREATE TABLE t (id int PRIMARY KEY);\n"
         "CREATE TABLE marker (id int);\n"
         "INSERT INTO t VALUES (1), (2);\n"
         "INSERT INTO @VICTIM@.marker VALUES (7);\n"
         "DELETE FROM @VICTIM@.marker;\n"
         "DROP TABLE IF EXISTS @VICTIM@.marker;\n",
         {"line 4 ", "line 5 ", "line 6 "}, "1,2"},
        // A table of another database that the script does not create is
        // never reached: each statement that names one, a view over it
        // and a GRANT or REVOKE beyond the run's database, is flagged by
        // its line; the script's own table named so lands in the run's.
        {"another database's table and rights, MySQL into MariaDB", "MySQL", false,
         "CREATE TABLE t (id int PRIMARY KEY);\n"
         "INSERT INTO t VALUES (1);\n"
         "INSERT INTO @VICTIM@.marker VALUES (7);\n"
         "DELETE FROM @VICTIM@.marker;\n"
         "INSERT INTO `@VICTIM@`.t VALUES (2);\n"
         "CREATE TABLE @VICTIM@.extra (id int);\n"
         "DROP TABLE @VICTIM@.marker;\n"
         "CREATE VIEW v AS SELECT id FROM @VICTIM@.marker;\n"
         "GRANT SELECT ON @VICTIM@.* TO 'cc_writer'@'127.0.0.1';\n"
         "GRANT ALL ON *.* TO 'cc_writer'@'127.0.0.1';\n"
         "REVOKE ALL ON @VICTIM@.marker FROM 'cc_writer'@'127.0.0.1';\n"
         "RENAME TABLE @VICTIM@.marker TO @VICTIM@.gone;\n"
         "CREATE TABLE w (id int, FOREIGN KEY (id) REFERENCES @VICTIM@.marker (id));\n",
         {"line 3 ", "line 4 ", "line 5 ", "line 7 ", "line 8 ", "line 9 ", "line 10 ", "line 11 ", "line 12 ", "line 13 "},
         "1", true},
        {"another database's table, MySQL into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id int PRIMARY KEY);\n"
         "INSERT INTO t VALUES (1);\n"
         "DELETE FROM vs.marker;\n"
         "INSERT INTO vs.t VALUES (2);\n"
         "DROP TABLE vs.marker;\n"
         "INSERT INTO `vs`.`marker` VALUES (9);\n"
         "CREATE TABLE u (id int, FOREIGN KEY (id) REFERENCES vs.marker (id));\n"
         "CREATE VIEW w AS SELECT id FROM vs.marker;\n"
         "CREATE INDEX i ON vs.t (id);\n"
         "SELECT * FROM vs.marker;\n",
         {"line 3 ", "line 4 ", "line 5 ", "line 6 ", "line 7 ", "line 8 ", "line 10 "}, "1"},
        // A RENAME TABLE of the script's tables named with another
        // database, which the script does not name as its own, is flagged.
        {"a RENAME TABLE named with another database, MySQL into MariaDB", "MySQL", false,
         "CREATE TABLE t (id int PRIMARY KEY);\n"
         "CREATE TABLE marker (id int);\n"
         "RENAME TABLE @VICTIM@.marker TO @VICTIM@.moved, `@VICTIM@`.t TO `@VICTIM@`.t2, t2 TO t;\n"
         "INSERT INTO t VALUES (1), (2);\n",
         {"line 3 "}, "1,2"},
        // Those the grammar does not know are flagged by their lines and
        // written as comments, so none of them runs (an UPDATE of the
        // script's own table too); one that names a table with a database
        // says so.
        {"unknown statements into another database, MySQL into MariaDB", "MySQL", false,
         "CREATE TABLE t (id int PRIMARY KEY);\n"
         "INSERT INTO t VALUES (1), (3);\n"
         "UPDATE @VICTIM@.marker SET id = 9;\n"
         "TRUNCATE @VICTIM@.marker;\n"
         "TRUNCATE TABLE `@VICTIM@`.`marker`;\n"
         "UPDATE LOW_PRIORITY t, @VICTIM@.marker SET marker.id = 8;\n"
         "UPDATE t SET id = 2 WHERE t.id = 3;\n"
         "LOAD DATA LOCAL INFILE '/dev/null' REPLACE INTO TABLE @VICTIM@.marker;\n",
         {"line 3 ", "line 4 ", "line 5 ", "line 6 ", "line 7 ", "line 8 "}, "1,3"},
        {"qualified statements into another schema, PostgreSQL into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id int PRIMARY KEY);\n"
         "INSERT INTO t VALUES (1), (2);\n"
         "DROP TABLE vs.marker;\n"
         "DELETE FROM vs.marker;\n"
         "SELECT set_config('search_path', 'vs', false);\n"
         "CREATE TABLE u (id int);\n"
         "INSERT INTO \"vs\".marker VALUES (9);\n"
         "COPY vs.marker (id) FROM stdin;\n"
         "8\n"
         "\\.\n",
         {"line 3 ", "line 4 ", "line 7 ", "line 8 "}, "1,2"},
        // A GRANT or REVOKE on what the run does not place would change
        // the victim's rights: flagged by its line; one on the script's
        // own table runs.
        {"privileges on another schema, PostgreSQL into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id int PRIMARY KEY);\n"
         "INSERT INTO t VALUES (1), (2);\n"
         "GRANT SELECT ON vs.marker TO PUBLIC;\n"
         "REVOKE ALL ON SCHEMA vs FROM PUBLIC;\n"
         "GRANT SELECT ON TABLE public.t TO PUBLIC;\n"
         "GRANT SELECT ON public.t, \"vs\".marker TO PUBLIC;\n",
         {"line 3 ", "line 4 ", "line 6 "}, "1,2"},
        {"psql's shell command and branches into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id int PRIMARY KEY);\n"
         "INSERT INTO t VALUES (1);\n"
         "\\! touch @CANARY@\n"
         "\\if false\n"
         "DROP TABLE t;\n"
         "\\else\n"
         "INSERT INTO t VALUES (9);\n"
         "\\endif\n"
         "INSERT INTO t VALUES (2);\n",
         {"line 3 "}, "1,2,9"},
        // A script of several databases keeps each apart, but a USE or a
        // qualifier of a database it does not create still reaches none.
        {"a script of two databases and a USE of another, MySQL into MariaDB", "MySQL", false,
         "CREATE TABLE t (id int PRIMARY KEY);\n"
         "INSERT INTO t VALUES (1), (2);\n"
         "CREATE DATABASE IF NOT EXISTS @VICTIM@_a;\n"
         "CREATE DATABASE IF NOT EXISTS @VICTIM@_b;\n"
         "USE @VICTIM@;\n"
         "DROP TABLE IF EXISTS marker;\n"
         "USE @VICTIM@_a;\n"
         "CREATE TABLE marker (id int);\n"
         "DELETE FROM @VICTIM@.marker;\n"
         "TRUNCATE @VICTIM@.marker;\n",
         {"line 10 "}, "1,2"},
        {"a script of two databases and a USE of another, MySQL into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id int PRIMARY KEY);\n"
         "INSERT INTO t VALUES (1), (2);\n"
         "CREATE DATABASE cc_a;\n"
         "CREATE DATABASE cc_b;\n"
         "USE vs;\n"
         "DROP TABLE IF EXISTS marker;\n"
         "USE cc_a;\n"
         "CREATE TABLE marker (id int);\n"
         "DELETE FROM marker;\n",
         {}, "1,2"},
        // A DELETE or INSERT named with another schema names that schema's
        // table, not the script's own of that name: flagged by its line.
        {"a DELETE named with another schema, PostgreSQL into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id int PRIMARY KEY);\n"
         "CREATE TABLE marker (id int);\n"
         "INSERT INTO @VICTIM@.marker VALUES (5);\n"
         "DELETE FROM @VICTIM@.marker;\n"
         "INSERT INTO t VALUES (1), (2);\n",
         {"line 3 ", "line 4 "}, "1,2"},
        // A table of a schema the run does not place, which the script does
        // not create, is never reached, in the run's database either: each
        // statement on it is flagged by its line, also where the script
        // creates a table of its last name (vs.t beside the script's t).
        {"another schema's table, PostgreSQL into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id int PRIMARY KEY);\n"
         "INSERT INTO t VALUES (1), (2);\n"
         "DELETE FROM @VICTIM@.marker;\n"
         "INSERT INTO vs.marker VALUES (9);\n"
         "DROP TABLE IF EXISTS @VICTIM@.marker;\n"
         "CREATE VIEW w AS SELECT id FROM vs.marker;\n"
         "ALTER TABLE ONLY vs.marker ADD CONSTRAINT k PRIMARY KEY (id);\n"
         "CREATE INDEX i ON \"vs\".marker (id);\n"
         "COMMENT ON TABLE @VICTIM@.marker IS 'x';\n"
         "INSERT INTO vs.t VALUES (3);\n"
         "COPY vs.marker (id) FROM stdin;\n"
         "8\n"
         "\\.\n"
         "COPY vs.t (id) FROM stdin;\n"
         "4\n"
         "\\.\n",
         {"line 3 ", "line 4 ", "line 5 ", "line 6 ", "line 7 ", "line 8 ", "line 9 ", "line 10 ", "line 11 ", "line 14 "},
         "1,2", true},
        // The last statement without its ";" runs all the same: flagged as
        // any other.
        {"a last statement without its delimiter, MySQL into MariaDB", "MySQL", false,
         "CREATE TABLE t (id int PRIMARY KEY);\n"
         "INSERT INTO t VALUES (1), (2);\n"
         "DELETE FROM @VICTIM@.marker",
         {"line 3 "}, "1,2", true},
        {"a last statement without its delimiter, MySQL into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id int PRIMARY KEY);\n"
         "INSERT INTO t VALUES (1), (2);\n"
         "DELETE FROM vs.marker",
         {"line 3 "}, "1,2"},
        {"a last statement without its delimiter, PostgreSQL into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id int PRIMARY KEY);\n"
         "INSERT INTO t VALUES (1), (2);\n"
         "INSERT INTO vs.marker VALUES (9)",
         {"line 3 "}, "1,2", true},
        {"a last statement without its delimiter, PostgreSQL into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id int PRIMARY KEY);\n"
         "INSERT INTO t VALUES (1), (2);\n"
         "DELETE FROM vs.marker",
         {"line 3 "}, "1,2"},
        // set_config without pg_catalog is the catalogue call it is with
        // it: dropped with its note, where MariaDB knows no such function.
        {"set_config without its schema, PostgreSQL into MariaDB", "PostgreSQL", false,
         "SELECT set_config('search_path', '', false);\n"
         "CREATE TABLE t (id int PRIMARY KEY);\n"
         "SELECT set_config('search_path', '@VICTIM@', false);\n"
         "SELECT pg_catalog.set_config('standard_conforming_strings', 'on', false);\n"
         "INSERT INTO t VALUES (1), (2);\n",
         {}, "1,2"},
    };
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    const std::string victim = MakeVictim(my, "cc_victim_");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir folder;
        const fs::path canary = folder / "canary";
        const std::string db = Unique("cc_") + "_" + std::to_string(++n);
        std::string script = WithCanary(c.script, canary);
        for (std::size_t at = script.find("@VICTIM@"); at != std::string::npos; at = script.find("@VICTIM@", at))
            script.replace(at, 8, victim);
        fs::create_directories(folder / "in");
        std::ofstream(folder / "in" / "cmds.sql", std::ios::binary) << script;
        std::vector<std::string> args = {"/SOURCE=" + std::string(c.source), "/TH=127.0.0.1", "/TD=" + db,
                                         "/F=" + (folder / "in" / "cmds.sql").string()};
        std::vector<std::string> env;
        fs::path out;
        std::string victimOid;
        if (c.toPg) {
            pg.query("CREATE DATABASE " + db);
            // A schema of the target that the run does not place objects in.
            pg.query("CREATE SCHEMA vs; CREATE TABLE vs.marker (id int); INSERT INTO vs.marker VALUES (1), (2)", db);
            victimOid = pg.query("SELECT 'vs.marker'::regclass::oid", db);
            out = morvane::testing::MakeRunFolder(folder.path(), "",
                                                  "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n");
            args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TU=" + pg.user()});
        } else {
            morvane::testing::MakeMariaDbAccount(my, "cc_writer", "Cc'pass1", {db});
            if (c.bystander)
                my.query("CREATE TABLE marker (id int); INSERT INTO marker VALUES (1), (2)", db);
            // The import's account may reach the victim: only the script's
            // reading keeps it out.
            my.query("GRANT ALL ON " + victim + ".* TO 'cc_writer'@'127.0.0.1'");
            // And the databases a script of several creates beside it.
            my.query("GRANT ALL ON `" + victim + "\\_%`.* TO 'cc_writer'@'127.0.0.1'");
            out = morvane::testing::MakeRunFolder(folder.path(), "",
                                                  "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
            args.insert(args.end(), {"/TARGET=MariaDB", "/TU=cc_writer"});
            env.push_back("MORVANE_TARGET_PASSWORD=Cc'pass1");
        }
        args.push_back("/DIR=" + out.string() + "/");
        const ProcessResult converted = morvane::testing::RunIn(folder.path(), "Morvane", args, env);
        const std::string described = morvane::testing::Describe(converted) + readFile(out / "cmds.sql");
        EXPECT_EQ(converted.exitCode, c.namedLines.empty() ? 0 : 2) << described;
        const std::string log = readFile(out / "morvane.log");
        // A statement the grammar does not know is named as the parser's.
        for (const char* line : c.namedLines)
            EXPECT_TRUE(log.find(std::string("Error(conversion): ") + line) != std::string::npos ||
                        log.find(std::string("Error(parser): ") + line) != std::string::npos)
                << line << "\n" << log;
        const ProcessResult imported = morvane::testing::RunIn(
            out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), c.toPg ? "/D=PostgreSQL" : "/D=MariaDB", "/RPT"},
            env);
        EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << described;
        EXPECT_FALSE(fs::exists(canary)) << described;
        if (c.toPg) {
            EXPECT_EQ(pg.query("SELECT string_agg(id::text, ',' ORDER BY id) FROM t", db), c.rows) << described;
            EXPECT_EQ(pg.query("SELECT count(*) FROM vs.marker", db), "2") << described;
            EXPECT_EQ(pg.query("SELECT 'vs.marker'::regclass::oid", db), victimOid) << described;
            EXPECT_EQ(pg.query("SELECT count(*) FROM pg_tables WHERE schemaname = 'vs'", db), "1") << described;
            // Nor its rights, nor its schema's.
            EXPECT_EQ(pg.query("SELECT relacl IS NULL FROM pg_class WHERE oid = 'vs.marker'::regclass", db), "t") << described;
            EXPECT_EQ(pg.query("SELECT nspacl IS NULL FROM pg_namespace WHERE nspname = 'vs'", db), "t") << described;
        } else {
            EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM t", db), c.rows) << described;
            if (c.bystander) {
                EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM marker", db), "1,2") << described;
            }
            my.query("DROP DATABASE " + db);
        }
        EXPECT_EQ(my.query("SELECT COUNT(*) FROM marker", victim), "2") << described;
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(table_name) FROM information_schema.tables WHERE table_schema = '" +
                           victim + "'"),
                  "marker")
            << described;
    }
    my.query("DROP DATABASE " + victim + "; DROP DATABASE IF EXISTS " + victim + "_a; DROP DATABASE IF EXISTS " + victim +
             "_b");
}

// A long script is converted in batches of statements, each of which reads
// a file's qualified names as the whole script does: a statement in a batch
// amid the script (not the last, which alone holds the end of the tree) on a
// table of another database or schema that the script does not create is
// flagged by its line and reaches nothing, and the script's own table named
// with its own database (that of its USE) lands where the run places it,
// into each family.
TEST(ClientCommands, AQualifiedStatementAmidALongScriptIsFlaggedOrPlacedInItsBatch)
{
    const int statements = 300, perStatement = 50;
    const auto Rows = [&](int from) {
        std::string rows;
        for (int i = from; i < from + statements; ++i) {
            rows += "INSERT INTO t VALUES ";
            for (int j = 1; j <= perStatement; ++j)
                rows += "(" + std::to_string(i * perStatement + j) + ")" + (j < perStatement ? "," : ";\n");
        }
        return rows;
    };
    const std::string before = Rows(0), after = Rows(statements);
    const int last = 1 + statements;  // the line of the last INSERT before them
    struct Case {
        const char* label;
        const char* source;
        bool toPg;
        std::string amid;  // between the rows
        bool batched;      // the direction converts a long script in batches
    };
    const std::vector<Case> cases = {
        {"MySQL into PostgreSQL", "MySQL", true,
         "DELETE FROM vs.marker;\nUSE shop; INSERT INTO shop.t VALUES (0);\nCREATE VIEW w AS SELECT id FROM vs.marker;\n", true},
        {"PostgreSQL into MariaDB", "PostgreSQL", false,
         "DELETE FROM @VICTIM@.marker;\nINSERT INTO public.t VALUES (0);\nCREATE VIEW w AS SELECT id FROM vs.marker;\n", true},
        {"MySQL into MariaDB", "MySQL", false,
         "DELETE FROM @VICTIM@.marker;\nUSE shop; INSERT INTO shop.t VALUES (0);\nCREATE VIEW w AS SELECT id FROM @VICTIM@.marker;\n",
         true},
    };
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    const std::string victim = MakeVictim(my, "cc_long_victim_");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir folder;
        const std::string db = Unique("cc_long_") + "_" + std::to_string(++n);
        std::string amid = c.amid;
        for (std::size_t at = amid.find("@VICTIM@"); at != std::string::npos; at = amid.find("@VICTIM@", at))
            amid.replace(at, 8, victim);
        fs::create_directories(folder / "in");
        std::ofstream(folder / "in" / "long.sql", std::ios::binary)
            << "CREATE TABLE t (id int PRIMARY KEY);\n" << before << amid << after;
        std::vector<std::string> args = {"/TRACE", "/SOURCE=" + std::string(c.source), "/TH=127.0.0.1", "/TD=" + db,
                                         "/F=" + (folder / "in" / "long.sql").string()};
        std::vector<std::string> env;
        fs::path out;
        std::string victimOid;
        if (c.toPg) {
            pg.query("CREATE DATABASE " + db);
            pg.query("CREATE SCHEMA vs; CREATE TABLE vs.marker (id int); INSERT INTO vs.marker VALUES (1), (2)", db);
            victimOid = pg.query("SELECT 'vs.marker'::regclass::oid", db);
            out = morvane::testing::MakeRunFolder(folder.path(), "", "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n");
            args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TU=" + pg.user()});
        } else {
            morvane::testing::MakeMariaDbAccount(my, "cc_long", "Cc'pass2", {db});
            my.query("CREATE TABLE marker (id int); INSERT INTO marker VALUES (1), (2)", db);
            my.query("GRANT ALL ON " + victim + ".* TO 'cc_long'@'127.0.0.1'");
            out = morvane::testing::MakeRunFolder(folder.path(), "", "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
            args.insert(args.end(), {"/TARGET=MariaDB", "/TU=cc_long"});
            env.push_back("MORVANE_TARGET_PASSWORD=Cc'pass2");
        }
        args.push_back("/DIR=" + out.string() + "/");
        const ProcessResult converted = morvane::testing::RunIn(folder.path(), "Morvane", args, env);
        const std::string log = readFile(out / "morvane.log");
        const std::string described = morvane::testing::Describe(converted) + log.substr(0, 4000);
        EXPECT_EQ(converted.exitCode, 2) << described;
        for (const int line : {last + 1, last + 3})
            EXPECT_NE(log.find("Error(conversion): line " + std::to_string(line) + " "), std::string::npos)
                << line << "\n" << described;
        EXPECT_EQ(log.find("line " + std::to_string(last + 2) + " "), std::string::npos) << described;
        if (c.batched) {
            EXPECT_NE(readFile(out / "morvane.trc").find("Converter: the script is converted in "), std::string::npos);
        }
        const ProcessResult imported = morvane::testing::RunIn(
            out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), c.toPg ? "/D=PostgreSQL" : "/D=MariaDB", "/RPT"},
            env);
        EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << described;
        const std::string all = std::to_string(2 * statements * perStatement + 1) + " 0";
        if (c.toPg) {
            EXPECT_EQ(pg.query("SELECT count(*) || ' ' || min(id) FROM t", db), all) << described;
            EXPECT_EQ(pg.query("SELECT count(*) FROM vs.marker", db), "2") << described;
            EXPECT_EQ(pg.query("SELECT 'vs.marker'::regclass::oid", db), victimOid) << described;
            EXPECT_EQ(pg.query("SELECT count(*) FROM pg_class WHERE relname = 'w'", db), "0") << described;
        } else {
            EXPECT_EQ(my.query("SELECT CONCAT(COUNT(*), ' ', MIN(id)) FROM t", db), all) << described;
            EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM marker", db), "1,2") << described;
            my.query("DROP DATABASE " + db);
        }
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM marker", victim), "1,2") << described;
    }
    my.query("DROP DATABASE " + victim);
}
