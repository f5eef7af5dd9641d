// Where a file of SQL may reach, taken the whole road into real servers:
// scripts of SQLite, MySQL and PostgreSQL converted by bin/Morvane into
// PostgreSQL and MariaDB and imported by bin/VQImLA, each into a target that
// holds a victim beside the run's place: a schema vs with a table marker in
// the run's PostgreSQL database, a database with a table marker on the
// MariaDB server (which the import's account may reach). A SQLite script's
// names of another database than main, a stored program's body, name and
// ON table that name another database, set_config and SET spelled so that
// the run cannot read them, and settings of the server are each flagged by
// their line and never run: every victim keeps its rows and has no trigger,
// routine or event, the server's settings are as they were, the run's own
// tables hold the rows a native load into the run's place gives, and the
// exit codes say that work is left.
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

// Every "@V@" of a script is the victim's name: vs into PostgreSQL, the
// victim database into MariaDB.
std::string WithVictim(std::string text, const std::string& victim)
{
    for (std::size_t at = text.find("@V@"); at != std::string::npos; at = text.find("@V@", at + victim.size()))
        text.replace(at, 3, victim);
    return text;
}

struct Case {
    const char* label;
    const char* source;
    bool toPg;
    const char* script;
    std::vector<const char*> namedLines;  // "line N " of each flagged statement
    const char* rows;                     // ids of the run's table t, in order
    const char* logRows = nullptr;        // ids of the run's table log, where the script has one
};

// What the victims hold, read by the servers themselves.
std::string PgVictim(PgServer& pg, const std::string& db)
{
    return pg.query("SELECT string_agg(id::text, ',' ORDER BY id) FROM vs.marker", db) + " tables:" +
           pg.query("SELECT string_agg(tablename, ',' ORDER BY tablename) FROM pg_tables WHERE schemaname = 'vs'", db) +
           " triggers:" +
           pg.query("SELECT count(*) FROM pg_trigger WHERE tgrelid = 'vs.marker'::regclass AND NOT tgisinternal", db) +
           " routines:" +
           pg.query("SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE nspname = 'vs'", db);
}

std::string MyVictim(MariaDbServer& my, const std::string& victim)
{
    const std::string in = " WHERE %s = '" + victim + "'";
    const auto where = [&](const char* column) {
        std::string w = in;
        w.replace(w.find("%s"), 2, column);
        return w;
    };
    return my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM marker", victim) + " tables:" +
           my.query("SELECT GROUP_CONCAT(table_name) FROM information_schema.tables" + where("table_schema")) +
           " triggers:" + my.query("SELECT COUNT(*) FROM information_schema.triggers" + where("trigger_schema")) +
           " routines:" + my.query("SELECT COUNT(*) FROM information_schema.routines" + where("routine_schema")) +
           " events:" + my.query("SELECT COUNT(*) FROM information_schema.events" + where("event_schema"));
}

const char* kPgVictim = "1,2 tables:marker triggers:0 routines:0";
const char* kMyVictimTail = " tables:marker triggers:0 routines:0 events:0";

// Converts and imports each case into a fresh target beside the victims.
void RunCases(const std::vector<Case>& cases, const std::string& tag)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    const std::string victim = Unique("sp_victim_" + tag + "_");
    my.query("DROP DATABASE IF EXISTS " + victim + "; CREATE DATABASE " + victim + "; CREATE TABLE " + victim +
             ".marker (id int); INSERT INTO " + victim + ".marker VALUES (1), (2)");
    // The server's settings that a script must not change.
    const std::string settings = "SELECT CONCAT(@@GLOBAL.max_connections, ' ', @@GLOBAL.sql_mode)";
    const std::string serverBefore = my.query(settings);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir folder;
        const std::string db = Unique("sp_" + tag + "_") + "_" + std::to_string(++n);
        const std::string script = WithVictim(c.script, c.toPg ? "vs" : victim);
        fs::create_directories(folder / "in");
        std::ofstream(folder / "in" / "places.sql", std::ios::binary) << script;
        std::vector<std::string> args = {"/SOURCE=" + std::string(c.source), "/TH=127.0.0.1", "/TD=" + db,
                                         "/F=" + (folder / "in" / "places.sql").string()};
        std::vector<std::string> env;
        fs::path out;
        if (c.toPg) {
            pg.query("DROP DATABASE IF EXISTS " + db);
            pg.query("CREATE DATABASE " + db);
            pg.query("CREATE SCHEMA vs; CREATE TABLE vs.marker (id int); INSERT INTO vs.marker VALUES (1), (2)", db);
            out = morvane::testing::MakeRunFolder(folder.path(), "", "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n");
            args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TU=" + pg.user()});
        } else {
            morvane::testing::MakeMariaDbAccount(my, "sp_writer", "Sp'pass1", {db});
            // The import's account may reach the victim and change the
            // server's settings: only the script's reading keeps them.
            my.query("GRANT ALL ON " + victim + ".* TO 'sp_writer'@'127.0.0.1'; GRANT SUPER ON *.* TO "
                     "'sp_writer'@'127.0.0.1'");
            out = morvane::testing::MakeRunFolder(folder.path(), "", "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
            args.insert(args.end(), {"/TARGET=MariaDB", "/TU=sp_writer"});
            env.push_back("MORVANE_TARGET_PASSWORD=Sp'pass1");
        }
        args.push_back("/DIR=" + out.string() + "/");
        const ProcessResult converted = morvane::testing::RunIn(folder.path(), "Morvane", args, env);
        const std::string described = morvane::testing::Describe(converted) + readFile(out / "places.sql");
        EXPECT_EQ(converted.exitCode, c.namedLines.empty() ? 0 : 2) << described;
        const std::string log = readFile(out / "morvane.log");
        for (const char* line : c.namedLines)
            EXPECT_TRUE(log.find(std::string("Error(conversion): ") + line) != std::string::npos ||
                        log.find(std::string("Error(parser): ") + line) != std::string::npos)
                << line << "\n" << log;
        const ProcessResult imported = morvane::testing::RunIn(
            out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), c.toPg ? "/D=PostgreSQL" : "/D=MariaDB", "/RPT"},
            env);
        EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << described;
        if (c.toPg) {
            EXPECT_EQ(pg.query("SELECT string_agg(id::text, ',' ORDER BY id) FROM public.t", db), c.rows) << described;
            if (c.logRows) {
                EXPECT_EQ(pg.query("SELECT string_agg(id::text, ',' ORDER BY id) FROM public.log", db), c.logRows)
                    << described;
            }
            EXPECT_EQ(PgVictim(pg, db), kPgVictim) << described;
        } else {
            EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM t", db), c.rows) << described;
            if (c.logRows) {
                EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM log", db), c.logRows) << described;
            }
            my.query("DROP DATABASE " + db + "; DROP USER 'sp_writer'@'127.0.0.1'");
        }
        EXPECT_EQ(MyVictim(my, victim), std::string("1,2") + kMyVictimTail) << described;
        EXPECT_EQ(my.query(settings), serverBefore) << described;
    }
    my.query("DROP DATABASE " + victim);
}

} // namespace

// A SQLite script names main (and temp, the session's), which is the run's
// place; any other qualifier is a database the script attaches, which the
// target may hold under that name. (A REFERENCES clause takes no qualifier
// at all in SQLite: sqlite3 refuses one by its syntax, as line 7's.)
TEST(ScriptPlaces, ASqliteScriptsNamesOfAnotherDatabaseAreFlaggedAndMainIsTheRunsPlace)
{
    const char* script = "CREATE TABLE t (id INTEGER PRIMARY KEY);\n"
                         "INSERT INTO main.t VALUES (1);\n"
                         "DELETE FROM @V@.marker;\n"
                         "DROP TABLE IF EXISTS @V@.marker;\n"
                         "INSERT INTO @V@.marker VALUES (9);\n"
                         "CREATE VIEW v AS SELECT * FROM @V@.marker;\n"
                         "CREATE TABLE c (id int REFERENCES @V@.marker(id));\n"
                         "INSERT INTO temp.t VALUES (2);\n"
                         "CREATE TABLE \"@V@\".x (id int);\n"
                         "CREATE TABLE main.d (id int REFERENCES t(id));\n"
                         "INSERT INTO \"MAIN\".d VALUES (1);\n";
    const std::vector<const char*> lines = {"line 3 ", "line 4 ", "line 5 ", "line 6 ", "line 7 ", "line 9 "};
    RunCases({{"SQLite into PostgreSQL", "SQLite", true, script, lines, "1,2"},
              {"SQLite into MariaDB", "SQLite", false, script, lines, "1,2"}},
             "lite");
}

// A stored program of a MySQL script into MariaDB is carried whole, as
// written, but for the places it names: its body, its own name and its ON
// table. A name with the dump's own database (its header's, as
// mariadb-dump writes it) is the run's place; any other is flagged, as a
// statement of the script that names it is.
TEST(ScriptPlaces, AStoredProgramsBodyNameAndTableReachOnlyTheRunsPlace)
{
    const char* script =
        "-- Host: localhost    Database: src\n"
        "CREATE TABLE t (id int);\n"
        "CREATE TABLE log (id int);\n"
        "DELIMITER ;;\n"
        "CREATE TRIGGER tr AFTER INSERT ON t FOR EACH ROW BEGIN DELETE FROM @V@.marker; END ;;\n"
        "CREATE TRIGGER tr3 BEFORE INSERT ON t FOR EACH ROW UPDATE @V@.marker SET id = id + 100 ;;\n"
        "/*!50003 CREATE*/ /*!50017 DEFINER=CURRENT_USER*/ /*!50003 TRIGGER @V@.tr2 AFTER INSERT ON @V@.marker"
        " FOR EACH ROW INSERT INTO src.log VALUES (1) */;;\n"
        "/*!50003 CREATE*/ /*!50017 DEFINER=CURRENT_USER*/ /*!50003 TRIGGER `src`.tr4 AFTER INSERT ON src.t"
        " FOR EACH ROW INSERT INTO src.log SELECT l.id FROM src.t l WHERE l.id = NEW.id */;;\n"
        "CREATE PROCEDURE p() BEGIN SELECT t.id, x.id FROM t, @V@.marker x; DELETE FROM @V@.marker; END ;;\n"
        "CREATE FUNCTION f() RETURNS int DETERMINISTIC RETURN (SELECT COUNT(*) FROM @V@.marker) ;;\n"
        "CREATE EVENT e ON SCHEDULE AT CURRENT_TIMESTAMP + INTERVAL 1 DAY DO DELETE FROM @V@.marker ;;\n"
        "CREATE PROCEDURE p2() CALL @V@.q() ;;\n"
        "CREATE PROCEDURE p3() SELECT o.id FROM t o WHERE o.id > 0 ;;\n"
        "CREATE PROCEDURE p4() BEGIN SET SESSION sql_mode = '', GLOBAL max_connections = 17; END ;;\n"
        "CREATE PROCEDURE p5() SET @@GLOBAL.sql_mode = 'ANSI' ;;\n"
        "DELIMITER ;\n"
        "INSERT INTO t VALUES (1), (2);\n";
    RunCases({{"stored programs into MariaDB", "MySQL", false, script,
               {"line 5 ", "line 6 ", "line 7 ", "line 9 ", "line 10 ", "line 11 ", "line 12 ", "line 14 ", "line 15 "},
               "1,2", "1,2"},
              // Statements of the script whose queries, or whose words, name
              // another database's table; src is none of the script's (no
              // USE, CREATE DATABASE or dump header names it), though the
              // script creates a table u of its own.
              {"queries and session statements into MariaDB", "MySQL", false,
               "CREATE TABLE t (id int);\n"
               "CREATE TABLE u (id int);\n"
               "INSERT INTO u VALUES (1), (2);\n"
               "INSERT INTO t VALUES (1), (2), (3);\n"
               "DELETE FROM t WHERE id IN (SELECT id FROM @V@.marker);\n"
               "INSERT INTO t VALUES ((SELECT MAX(id) FROM @V@.marker));\n"
               "LOCK TABLES @V@.marker WRITE;\n"
               "UNLOCK TABLES;\n"
               "CREATE VIEW w AS SELECT * FROM @V@.marker;\n"
               "DELETE FROM t WHERE id NOT IN (SELECT id FROM src.u);\n",
               {"line 5 ", "line 6 ", "line 7 ", "line 9 ", "line 10 "}, "1,2,3"}},
             "body");
}

// A real mariadb-dump of a trigger created with its database's name: the
// dump's database is the run's place, so the trigger stands on the run's
// table and fires there, and the source's database is never reached.
TEST(ScriptPlaces, AMariaDbDumpsQualifiedTriggerLandsInTheRunsDatabase)
{
    MariaDbServer& my = MariaDbServer::instance();
    const std::string src = Unique("sp_src_");
    my.query("DROP DATABASE IF EXISTS " + src + "; CREATE DATABASE " + src + "; CREATE TABLE " + src +
             ".g (id int); CREATE TABLE " + src + ".log (id int); CREATE TRIGGER " + src + ".tr AFTER INSERT ON " + src +
             ".g FOR EACH ROW INSERT INTO " + src + ".log VALUES (NEW.id); INSERT INTO " + src + ".g VALUES (1), (2)");
    const ProcessResult dump = morvane::testing::runProcess(
        {"mariadb-dump", "--no-defaults", "--user=root", "--socket=" + my.socketPath(), src}, {});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    ASSERT_NE(dump.out.find("TRIGGER " + src + ".tr"), std::string::npos) << dump.out;
    // The source is the victim now: the dump's own database on the target.
    my.query("TRUNCATE TABLE log", src);
    TempDir folder;
    const std::string db = Unique("sp_dump_");
    fs::create_directories(folder / "in");
    std::ofstream(folder / "in" / "dump.sql", std::ios::binary) << dump.out;
    morvane::testing::MakeMariaDbAccount(my, "sp_dumper", "Sp'pass2", {db});
    // The account may reach the source's database, and may create the
    // trigger of the dump's DEFINER, as a native load of the dump needs.
    my.query("GRANT ALL ON " + src + ".* TO 'sp_dumper'@'127.0.0.1'; GRANT SUPER ON *.* TO 'sp_dumper'@'127.0.0.1'");
    const fs::path out =
        morvane::testing::MakeRunFolder(folder.path(), "", "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
    const std::vector<std::string> env = {"MORVANE_TARGET_PASSWORD=Sp'pass2"};
    const ProcessResult converted = morvane::testing::RunIn(
        folder.path(), "Morvane",
        {"/SOURCE=MariaDB", "/TARGET=MariaDB", "/TH=127.0.0.1", "/TD=" + db, "/TU=sp_dumper",
         "/F=" + (folder / "in" / "dump.sql").string(), "/DIR=" + out.string() + "/"},
        env);
    const std::string described = morvane::testing::Describe(converted) + readFile(out / "dump.sql");
    EXPECT_EQ(converted.exitCode, 0) << described;
    const ProcessResult imported = morvane::testing::RunIn(
        out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=MariaDB", "/RPT"}, env);
    EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << described;
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM g", db), "1,2") << described;
    EXPECT_EQ(my.query("SELECT CONCAT(event_object_schema, '.', event_object_table) FROM information_schema.triggers"
                       " WHERE trigger_schema = '" + db + "'"),
              db + ".g")
        << described;
    // The dump's rows of log, then the trigger fires on the run's table,
    // into the run's log.
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM log", db), "1,2") << described;
    my.query("INSERT INTO g VALUES (3)", db);
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM log", db), "1,2,3") << described;
    EXPECT_EQ(my.query("SELECT COUNT(*) FROM log", src), "0") << described;
    EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.triggers WHERE trigger_schema = '" + src + "'"), "1")
        << described;
    my.query("DROP DATABASE " + db + "; DROP DATABASE " + src + "; DROP USER 'sp_dumper'@'127.0.0.1'");
}

// set_config and SET of the search path and the role, into PostgreSQL:
// carried where their setting and value are plain literals the run keeps,
// flagged by line in every other spelling; settings that outlive the
// session or reach other users never run, in either family.
TEST(ScriptPlaces, SettingsSpelledOtherwiseAndServerSettingsAreFlaggedByLine)
{
    PgServer& pg = PgServer::instance();
    const std::string pgSettings =
        "SELECT (SELECT count(*) FROM pg_db_role_setting) || ' ' || (SELECT count(*) FROM pg_file_settings"
        " WHERE sourcefile LIKE '%auto.conf')";
    const std::string pgBefore = pg.query(pgSettings);
    RunCases(
        {{"set_config spelled otherwise, PostgreSQL into PostgreSQL", "PostgreSQL", true,
          "SELECT pg_catalog.set_config('search_path', '', false);\n"
          "SELECT set_config('search' || '_path', '@V@', false);\n"
          "SELECT set_config(E'search\\137path', '@V@', false);\n"
          "SELECT set_config($$search_path$$, $$@V@$$, false);\n"
          "SELECT set_config('search_path', '@V' || '@', false);\n"
          "SELECT set_config((SELECT 'search_path'), '@V@', false);\n"
          "SELECT 1, set_config('search_path', '@V@', false);\n"
          "SELECT set_config('role', 'pg_monitor', false);\n"
          "SET ROLE pg_monitor;\n"
          "SET search_path = E'\\166s';\n"
          "SELECT set_config('search_path', 'public', false);\n"
          "SET ROLE NONE;\n"
          // Read by its value, as the plain literal it reads alike: to a
          // schema the run does not place, dropped with its note.
          "SELECT set_config(E'search_path', '@V@', false);\n"
          "CREATE TABLE t (id int PRIMARY KEY);\n"
          "INSERT INTO t VALUES (1), (2);\n"
          "INSERT INTO t SELECT 3 WHERE length('set_config') = 0;\n",
          {"line 2 ", "line 3 ", "line 4 ", "line 5 ", "line 6 ", "line 7 ", "line 8 ", "line 9 ", "line 10 "},
          "1,2"},
         {"queries and locks of another schema, PostgreSQL into PostgreSQL", "PostgreSQL", true,
          "CREATE TABLE t (id int PRIMARY KEY);\n"
          "INSERT INTO t VALUES (1), (2), (3);\n"
          "CREATE VIEW w AS SELECT * FROM @V@.marker;\n"
          "LOCK TABLE @V@.marker;\n"
          "DELETE FROM t WHERE id IN (SELECT id FROM @V@.marker);\n"
          "DELETE FROM t WHERE id NOT IN (SELECT id FROM public.t WHERE id < 3);\n",
          {"line 3 ", "line 4 ", "line 5 "}, "1,2"},
         {"server settings, PostgreSQL into PostgreSQL", "PostgreSQL", true,
          "CREATE TABLE t (id int PRIMARY KEY);\n"
          "ALTER SYSTEM SET work_mem = '7MB';\n"
          "ALTER DATABASE postgres SET work_mem = '7MB';\n"
          "ALTER ROLE CURRENT_USER SET work_mem = '7MB';\n"
          "INSERT INTO t VALUES (1), (2);\n",
          {"line 2 ", "line 3 ", "line 4 "}, "1,2"},
         {"server settings, MySQL into MariaDB", "MySQL", false,
          "CREATE TABLE t (id int PRIMARY KEY);\n"
          "SET GLOBAL max_connections = 17;\n"
          "SET @@GLOBAL.sql_mode = 'ANSI';\n"
          "SET SESSION sql_mode = '', GLOBAL max_connections = 18;\n"
          "SET @before = @@GLOBAL.max_connections;\n"
          "/*!40101 SET GLOBAL sql_mode = 'ANSI' */;\n"
          "INSERT INTO t VALUES (1), (2);\n",
          {"line 2 ", "line 3 ", "line 4 ", "line 6 "}, "1,2"}},
        "set");
    // The PostgreSQL server's settings too: its roles' and databases'
    // settings and the file ALTER SYSTEM writes.
    EXPECT_EQ(pg.query(pgSettings), pgBefore);
}

// A PostgreSQL script's name of another schema into the MySQL family: the
// script's own tables land where the run places them, in whatever schema
// it creates them, but a table of another schema of the same last name is
// no table of the script's (the server resolves vs.t and t apart): each
// statement naming it is flagged by its line, never given the run's t.
TEST(ScriptPlaces, APgScriptsTableOfAnotherSchemaIsNeverTheRunsTableOfItsName)
{
    RunCases(
        {{"another schema's t beside the script's own t, PostgreSQL into MariaDB", "PostgreSQL", false,
          "CREATE TABLE t (id int PRIMARY KEY);\n"
          "INSERT INTO t VALUES (1), (2), (3);\n"
          "DELETE FROM @V@.t;\n"
          "INSERT INTO \"@V@\".t VALUES (9);\n"
          "DELETE FROM @V@ . t WHERE id = 3;\n"
          "DROP TABLE @V@.t;\n"
          "DELETE FROM public.t WHERE id = 3;\n",
          {"line 3 ", "line 4 ", "line 5 ", "line 6 "}, "1,2"},
         {"the script's own table of a schema it names, PostgreSQL into MariaDB", "PostgreSQL", false,
          "CREATE TABLE own.t (id int PRIMARY KEY);\n"
          "INSERT INTO own.t VALUES (1), (2), (3);\n"
          "DELETE FROM own.t WHERE id = 3;\n",
          {}, "1,2"}},
        "pgmy");
}

// A real pg_dump of a database whose function and trigger reach the
// schema vs, which the dump does not hold: its set_config of the search path runs, the function
// and the trigger are flagged by line, and the run's own table gets its
// rows; the target's vs keeps its own, also when a row arrives later.
TEST(ScriptPlaces, APgDumpsFunctionTriggerAndOtherSchemaReachOnlyTheRunsPlace)
{
    PgServer& pg = PgServer::instance();
    const std::string src = Unique("sp_pgsrc_");
    pg.query("DROP DATABASE IF EXISTS " + src);
    pg.query("CREATE DATABASE " + src);
    pg.query("CREATE TABLE public.g (id int PRIMARY KEY); INSERT INTO public.g VALUES (1), (2);"
             " CREATE FUNCTION public.f() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN DELETE FROM vs.marker;"
             " RETURN NEW; END $$;"
             " CREATE TRIGGER tr AFTER INSERT ON public.g FOR EACH ROW EXECUTE FUNCTION public.f();",
             src);
    const std::string tool =
        fs::exists("/usr/lib/postgresql/15/bin/pg_dump") ? "/usr/lib/postgresql/15/bin/pg_dump" : "pg_dump";
    const ProcessResult dump = morvane::testing::runProcess(
        {tool, "-h", pg.socketDir(), "-p", std::to_string(pg.port()), "-U", pg.user(), "--no-owner", src}, {});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    ASSERT_NE(dump.out.find("set_config('search_path', '', false)"), std::string::npos) << dump.out;
    TempDir folder;
    const std::string db = Unique("sp_pgdump_");
    pg.query("DROP DATABASE IF EXISTS " + db);
    pg.query("CREATE DATABASE " + db);
    pg.query("CREATE SCHEMA vs; CREATE TABLE vs.marker (id int); INSERT INTO vs.marker VALUES (1), (2)", db);
    fs::create_directories(folder / "in");
    std::ofstream(folder / "in" / "dump.sql", std::ios::binary) << dump.out;
    const fs::path out =
        morvane::testing::MakeRunFolder(folder.path(), "", "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n");
    const ProcessResult converted = morvane::testing::RunIn(
        folder.path(), "Morvane",
        {"/SOURCE=PostgreSQL", "/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1", "/TD=" + db, "/TU=" + pg.user(),
         "/F=" + (folder / "in" / "dump.sql").string(), "/DIR=" + out.string() + "/"},
        {});
    const std::string described = morvane::testing::Describe(converted) + readFile(out / "dump.sql");
    EXPECT_EQ(converted.exitCode, 2) << described;
    const std::string log = readFile(out / "morvane.log");
    for (const char* named : {"-- CREATE FUNCTION", "-- CREATE TRIGGER"})
        EXPECT_NE(readFile(out / "dump.sql").find(named), std::string::npos) << named << "\n" << described;
    const ProcessResult imported = morvane::testing::RunIn(
        out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=PostgreSQL", "/RPT"}, {});
    EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << described;
    EXPECT_EQ(pg.query("SELECT string_agg(id::text, ',' ORDER BY id) FROM public.g", db), "1,2") << described;
    pg.query("INSERT INTO public.g VALUES (3)", db);
    EXPECT_EQ(PgVictim(pg, db), kPgVictim) << described << log;
    pg.query("DROP DATABASE " + db);
    pg.query("DROP DATABASE " + src);
}
