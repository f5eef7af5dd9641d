// A file of SQL that creates a schema or database afresh, converted by the
// real Morvane and imported by VQImLA and by morvane_all.sh run by hand
// with the real clients, into a target that holds a place of that name
// already (a victim of another owner, support/Victims.h): the script's
// CREATE would fail by name while psql and the mysql client (--force) go
// on, and its later statements would reach the place the target holds.
// The import asks the target first and stops before any statement of the
// script runs, naming the place; the victim stays as it was. Where the
// place does not stand, the script imports as ever.
#include "support/DbServers.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/RunFiles.h"
#include "support/ServerAccounts.h"
#include "support/TempDir.h"
#include "support/Victims.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::TempDir;
using morvane::testing::Unique;

namespace {

// Every "@V@" is the victim's place (or, for the clean case, a fresh name).
std::string Filled(std::string text, const std::string& place)
{
    for (std::size_t at = text.find("@V@"); at != std::string::npos; at = text.find("@V@", at + place.size()))
        text.replace(at, 3, place);
    return text;
}

struct Imported {
    ProcessResult converted;
    ProcessResult launcher;  // VQImLA
    ProcessResult byHand;    // morvane_all.sh run by hand, after the launcher
    std::string log;
};

// Converts `script` and imports it twice: by VQImLA, then by morvane_all.sh
// run by hand in its folder.
Imported Import(const fs::path& folder, const std::string& script, const std::vector<std::string>& args,
                const std::string& options, const std::string& launcherTarget, const std::vector<std::string>& env)
{
    fs::create_directories(folder / "in");
    std::ofstream(folder / "in" / "places.sql", std::ios::binary) << script;
    const fs::path out = morvane::testing::MakeRunFolder(folder, "", options);
    std::vector<std::string> all = args;
    all.insert(all.end(), {"/F=" + (folder / "in" / "places.sql").string(), "/DIR=" + out.string() + "/"});
    Imported run;
    run.converted = morvane::testing::RunIn(folder, "Morvane", all, env);
    run.log = fs::exists(out / "morvane.log") ? readFile(out / "morvane.log") : std::string();
    run.launcher = morvane::testing::RunIn(
        out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=" + launcherTarget, "/RPT"}, env);
    run.byHand = morvane::testing::runProcess({"bash", "-c", "cd \"$1\" && ./morvane_all.sh", "bash", out.string()}, {},
                                              env);
    return run;
}

void ExpectStoppedByName(const Imported& run, const std::string& place)
{
    for (const ProcessResult* import : {&run.launcher, &run.byHand}) {
        const std::string said = Describe(*import);
        EXPECT_NE(import->exitCode, 0) << said;
        EXPECT_NE(said.find("Error: nothing of places.sql is imported, nor anything after it: it creates afresh "),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("standing: " + place), std::string::npos) << said;
    }
}

// A run of several files of SQL (read in the order of their names),
// converted once and imported by VQImLA, then by morvane_all.sh by hand.
Imported ImportFiles(const fs::path& folder, const std::vector<std::pair<std::string, std::string>>& files,
                     const std::vector<std::string>& args, const std::string& options, const std::string& launcherTarget,
                     const std::vector<std::string>& env)
{
    fs::create_directories(folder / "in");
    for (const auto& [name, text] : files)
        std::ofstream(folder / "in" / name, std::ios::binary) << text;
    const fs::path out = morvane::testing::MakeRunFolder(folder, "", options);
    std::vector<std::string> all = args;
    all.insert(all.end(), {"/F=" + (folder / "in").string() + "/*.sql", "/DIR=" + out.string() + "/"});
    Imported run;
    run.converted = morvane::testing::RunIn(folder, "Morvane", all, env);
    run.log = fs::exists(out / "morvane.log") ? readFile(out / "morvane.log") : std::string();
    run.launcher = morvane::testing::RunIn(
        out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=" + launcherTarget, "/RPT"}, env);
    run.byHand = morvane::testing::runProcess({"bash", "-c", "cd \"$1\" && ./morvane_all.sh", "bash", out.string()}, {},
                                              env);
    return run;
}

// A run of several files where a later one creates a place the target
// holds: refused before any file's part runs, by VQImLA and by hand alike;
// nothing of any file imported.
void ExpectRunRefused(const Imported& run, const std::string& file, const std::string& place)
{
    for (const ProcessResult* import : {&run.launcher, &run.byHand}) {
        const std::string said = Describe(*import);
        EXPECT_EQ(import->exitCode, 1) << said;
        EXPECT_NE(said.find("Error: nothing of " + file + " is imported, nor anything after it: it creates afresh "),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("standing: " + place), std::string::npos) << said;
        EXPECT_EQ(said.find("Starting import script"), std::string::npos) << said;
    }
}

} // namespace

TEST(FreshPlaces, AScriptCreatingASchemaThePostgreSqlTargetHoldsRunsNothing)
{
    PgServer& pg = PgServer::instance();
    const std::string db = Unique("fp_pg_");
    const std::string account = Unique("fp_pgvo_");
    pg.freshDatabase(db);
    morvane::testing::MakePgVictim(pg, db, account);
    // The victim's own statements follow its CREATE, as a pg_dump of a
    // schema of that name writes them.
    const std::string script = "CREATE TABLE t (id int);\n"
                               "INSERT INTO t VALUES (1);\n"
                               "CREATE SCHEMA @V@;\n"
                               "CREATE TABLE @V@.planted (id int);\n"
                               "DELETE FROM @V@.marker;\n"
                               "INSERT INTO @V@.marker VALUES (99);\n"
                               "COMMENT ON SCHEMA @V@ IS 'planted';\n";
    const std::vector<std::string> args = {"/SOURCE=PostgreSQL", "/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1",
                                           "/TD=" + db, "/TU=" + pg.user()};
    const std::string options = "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n";
    const std::string before = morvane::testing::PgVictimSnapshot(pg, db, account);
    {
        SCOPED_TRACE("the schema stands");
        TempDir folder;
        const Imported run = Import(folder.path(), Filled(script, "vs"), args, options, "PostgreSQL", {});
        EXPECT_EQ(run.converted.exitCode, 0) << Describe(run.converted) << run.log;
        ExpectStoppedByName(run, "vs");
        EXPECT_EQ(morvane::testing::PgVictimSnapshot(pg, db, account), before);
        EXPECT_EQ(pg.query("SELECT count(*) FROM pg_class WHERE relname = 't' AND relnamespace = 'public'::regnamespace",
                           db),
                  "0");
    }
    {
        SCOPED_TRACE("a schema the target does not hold");
        TempDir folder;
        const std::string fresh = Unique("fp_fresh_");
        std::string clean = Filled(script, fresh);
        clean.replace(clean.find("DELETE FROM " + fresh + ".marker;\n"), ("DELETE FROM " + fresh + ".marker;\n").size(),
                      "");
        clean.replace(clean.find("INSERT INTO " + fresh + ".marker VALUES (99);\n"),
                      ("INSERT INTO " + fresh + ".marker VALUES (99);\n").size(), "");
        const morvane::testing::ProcessResult launched = [&] {
            fs::create_directories(folder / "in");
            std::ofstream(folder / "in" / "places.sql", std::ios::binary) << clean;
            const fs::path out = morvane::testing::MakeRunFolder(folder.path(), "", options);
            std::vector<std::string> all = args;
            all.insert(all.end(), {"/F=" + (folder / "in" / "places.sql").string(), "/DIR=" + out.string() + "/"});
            const ProcessResult converted = morvane::testing::RunIn(folder.path(), "Morvane", all, {});
            EXPECT_EQ(converted.exitCode, 0) << Describe(converted);
            return morvane::testing::RunIn(out, "VQImLA",
                                           {"/BAT=" + (out / "morvane_all.sh").string(), "/D=PostgreSQL", "/RPT"}, {});
        }();
        EXPECT_EQ(launched.exitCode, 0) << Describe(launched);
        EXPECT_EQ(pg.query("SELECT obj_description('" + fresh + "'::regnamespace, 'pg_namespace') || ' ' || "
                           "(SELECT count(*) FROM pg_class WHERE relname = 'planted' AND relnamespace = '" + fresh +
                           "'::regnamespace) || ' ' || (SELECT string_agg(id::text, ',') FROM public.t)",
                           db),
                  "planted 1 1");
    }
    pg.query("SELECT lo_unlink(4242)", db);
    pg.query("DROP DATABASE " + db + " WITH (FORCE)");
    pg.query("DROP ROLE " + account);
}

TEST(FreshPlaces, AScriptCreatingADatabaseTheMariaDbTargetHoldsRunsNothing)
{
    MariaDbServer& my = MariaDbServer::instance();
    const std::string db = Unique("fp_my_");
    const std::string victim = Unique("fp_victim_");
    const std::string account = Unique("fp_vu_");
    morvane::testing::MakeMariaDbVictim(my, victim, account);
    morvane::testing::MakeMariaDbAccount(my, "fp_writer", "Fp'pass1", {db});
    // The importing account may do all the server allows: only the import's
    // check keeps the victim.
    my.query("GRANT ALL ON *.* TO 'fp_writer'@'127.0.0.1'");
    // Two databases, each kept apart as a database of its own of the
    // target (a script of one lands in the run's).
    const std::string own = Unique("fp_own_");
    const std::string script = "CREATE DATABASE " + own + ";\n"
                               "USE " + own + ";\n"
                               "CREATE TABLE t (id INT);\n"
                               "INSERT INTO t VALUES (1);\n"
                               "CREATE DATABASE @V@;\n"
                               "USE @V@;\n"
                               "CREATE TABLE planted (id INT);\n"
                               "DELETE FROM marker;\n"
                               "INSERT INTO marker VALUES (99);\n";
    const std::vector<std::string> args = {"/SOURCE=MySQL", "/TARGET=MariaDB", "/TH=127.0.0.1", "/TD=" + db,
                                           "/TU=fp_writer"};
    const std::string options = "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n";
    const std::vector<std::string> env = {"MORVANE_TARGET_PASSWORD=Fp'pass1"};
    const std::string before = morvane::testing::MariaDbVictimSnapshot(my, victim, account, "fp\\_%");
    TempDir folder;
    const Imported run = Import(folder.path(), Filled(script, victim), args, options, "MariaDB", env);
    EXPECT_EQ(run.converted.exitCode, 0) << Describe(run.converted) << run.log;
    ExpectStoppedByName(run, victim);
    EXPECT_EQ(morvane::testing::MariaDbVictimSnapshot(my, victim, account, "fp\\_%"), before);
    EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '" + own + "'"), "0");
    my.query("DROP DATABASE " + victim + "; DROP DATABASE IF EXISTS " + db + "; DROP DATABASE IF EXISTS " + own +
             "; DROP USER '" + account +
             "'@'%'; DROP USER 'fp_writer'@'127.0.0.1'");
}

namespace {

// The whole catalogue of the run's PostgreSQL database outside the
// server's own schemas: its schemas, relations with their kinds, and
// languages.
std::string PgCatalogue(PgServer& pg, const std::string& db)
{
    return pg.query("SELECT string_agg(nspname, ',' ORDER BY nspname) FROM pg_namespace", db) + "\n" +
           pg.query("SELECT string_agg(n.nspname || '.' || c.relname || ':' || c.relkind::text, ',' ORDER BY n.nspname, "
                    "c.relname) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname NOT IN "
                    "('pg_catalog', 'information_schema', 'pg_toast')",
                    db) +
           "\n" + pg.query("SELECT string_agg(lanname, ',' ORDER BY lanname) FROM pg_language", db);
}

} // namespace

// Three files of SQL into PostgreSQL; the second or the last creates
// afresh a schema the target holds (the victim `vs`, another role's), with
// later statements that would empty and fill it. The whole run is refused
// before the first file's part runs; with every place free, every file
// imports.
TEST(FreshPlaces, ARunOfSeveralFilesIntoPostgreSqlOneOfWhichCreatesASchemaTheTargetHoldsImportsNoFile)
{
    PgServer& pg = PgServer::instance();
    const std::string db = Unique("fp_pgs_");
    const std::string account = Unique("fp_pgsvo_");
    pg.freshDatabase(db);
    morvane::testing::MakePgVictim(pg, db, account);
    const std::vector<std::string> args = {"/SOURCE=PostgreSQL", "/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1",
                                           "/TD=" + db, "/TU=" + pg.user()};
    const std::string options = "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n";
    const std::string victimPart = "CREATE SCHEMA @V@;\n"
                                   "CREATE TABLE @V@.planted (id int);\n"
                                   "DELETE FROM @V@.marker;\n"
                                   "INSERT INTO @V@.marker VALUES (99);\n";
    // A quoted name of its own, which the check holds as data.
    const std::string hostile = "CREATE SCHEMA \"fp o'dd $(touch pwned)\";\n"
                                "CREATE TABLE \"fp o'dd $(touch pwned)\".h (id int);\n";
    const struct {
        const char* label;
        std::vector<std::pair<std::string, std::string>> files;
        const char* refused;  // the file that creates the victim, if any
    } cases[] = {
        {"the second of three",
         {{"a_first.sql", "CREATE TABLE t (id int);\nINSERT INTO t VALUES (1);\n"},
          {"b_second.sql", Filled(victimPart, "vs")},
          {"c_third.sql", "CREATE TABLE u (id int);\nINSERT INTO u VALUES (3);\n"}},
         "b_second.sql"},
        {"the last of three, the earlier ones creating places of their own",
         {{"a_first.sql", hostile}, {"b_second.sql", "CREATE SCHEMA fp_mid;\nCREATE TABLE fp_mid.m (id int);\n"},
          {"c_third.sql", Filled(victimPart, "vs")}},
         "c_third.sql"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string before = morvane::testing::PgVictimSnapshot(pg, db, account);
        const std::string catalogue = PgCatalogue(pg, db);
        TempDir folder;
        const Imported run = ImportFiles(folder.path(), c.files, args, options, "PostgreSQL", {});
        EXPECT_EQ(run.converted.exitCode, 0) << Describe(run.converted) << run.log;
        ExpectRunRefused(run, c.refused, "vs");
        EXPECT_EQ(morvane::testing::PgVictimSnapshot(pg, db, account), before);
        EXPECT_EQ(PgCatalogue(pg, db), catalogue);
        EXPECT_FALSE(fs::exists(folder.path() / "out" / "pwned"));
    }
    {
        SCOPED_TRACE("every place free");
        const std::string fresh = Unique("fp_free_");
        TempDir folder;
        const Imported run = ImportFiles(
            folder.path(),
            {{"a_first.sql", "CREATE TABLE t (id int);\nINSERT INTO t VALUES (1);\n"},
             {"b_second.sql", "CREATE SCHEMA " + fresh + ";\nCREATE TABLE " + fresh + ".planted (id int);\n"
                              "INSERT INTO " + fresh + ".planted VALUES (2);\n"},
             {"c_third.sql", hostile}},
            args, options, "PostgreSQL", {});
        EXPECT_EQ(run.converted.exitCode, 0) << Describe(run.converted) << run.log;
        EXPECT_EQ(run.launcher.exitCode, 0) << Describe(run.launcher);
        EXPECT_EQ(pg.query("SELECT (SELECT string_agg(id::text, ',') FROM public.t) || ' ' || (SELECT "
                           "string_agg(id::text, ',') FROM " + fresh + ".planted) || ' ' || (SELECT count(*) FROM "
                           "pg_class WHERE relname = 'h' AND relnamespace = '\"fp o''dd $(touch pwned)\"'::regnamespace)",
                           db),
                  "1 2 1");
    }
    pg.query("SELECT lo_unlink(4242)", db);
    pg.query("DROP DATABASE " + db + " WITH (FORCE)");
    pg.query("DROP ROLE " + account);
}

namespace {

// Every database of the MariaDB server and its tables, the server's own
// left out.
std::string MariaDbCatalogue(MariaDbServer& my)
{
    return my.query("SELECT GROUP_CONCAT(SCHEMA_NAME ORDER BY SCHEMA_NAME) FROM information_schema.SCHEMATA") + "\n" +
           my.query("SELECT GROUP_CONCAT(CONCAT(TABLE_SCHEMA, '.', TABLE_NAME, ':', TABLE_TYPE) ORDER BY TABLE_SCHEMA, "
                    "TABLE_NAME) FROM information_schema.TABLES WHERE TABLE_SCHEMA NOT IN ('mysql', "
                    "'information_schema', 'performance_schema', 'sys')");
}

} // namespace

// Three files of SQL into MariaDB, the importing account holding ALL ON
// *.*; the second or the last creates afresh a database the server holds
// (the victim), then empties and fills it. Nothing of any file imported;
// with every place free, every file imports.
TEST(FreshPlaces, ARunOfSeveralFilesIntoMariaDbOneOfWhichCreatesADatabaseTheServerHoldsImportsNoFile)
{
    MariaDbServer& my = MariaDbServer::instance();
    const std::string db = Unique("fp_mys_");
    const std::string victim = Unique("fp_victims_");
    const std::string account = Unique("fp_vus_");
    morvane::testing::MakeMariaDbVictim(my, victim, account);
    morvane::testing::MakeMariaDbAccount(my, "fp_writers", "Fp'pass2", {db});
    my.query("GRANT ALL ON *.* TO 'fp_writers'@'127.0.0.1'");
    const std::string own = Unique("fp_owns_");
    const std::vector<std::string> args = {"/SOURCE=MySQL", "/TARGET=MariaDB", "/TH=127.0.0.1", "/TD=" + db,
                                           "/TU=fp_writers"};
    const std::string options = "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n";
    const std::vector<std::string> env = {"MORVANE_TARGET_PASSWORD=Fp'pass2"};
    // A file naming one database is placed in the run's: the victim's file
    // names a database of its own before it, as a two-database dump does.
    const std::string victimPart = "CREATE DATABASE `" + own + "_v`;\n"
                                   "USE `" + own + "_v`;\n"
                                   "CREATE TABLE v (id INT);\n"
                                   "CREATE DATABASE @V@;\n"
                                   "USE @V@;\n"
                                   "CREATE TABLE planted (id INT);\n"
                                   "DELETE FROM marker;\n"
                                   "INSERT INTO marker VALUES (99);\n";
    const std::string ownPart = "CREATE DATABASE `" + own + "`;\nUSE `" + own + "`;\nCREATE TABLE t (id INT);\n"
                                "INSERT INTO t VALUES (1);\nCREATE DATABASE `" + own + "_w`;\nUSE `" + own + "_w`;\n"
                                "CREATE TABLE w (id INT);\nINSERT INTO w VALUES (4);\n";
    const struct {
        const char* label;
        std::vector<std::pair<std::string, std::string>> files;
        const char* refused;
    } cases[] = {
        {"the second of three",
         {{"a_first.sql", "CREATE TABLE t1 (id INT);\nINSERT INTO t1 VALUES (1);\n"},
          {"b_second.sql", Filled(victimPart, victim)},
          {"c_third.sql", "CREATE TABLE t3 (id INT);\nINSERT INTO t3 VALUES (3);\n"}},
         "b_second.sql"},
        {"the last of three, the first creating a database of its own",
         {{"a_first.sql", ownPart},
          {"b_second.sql", "CREATE TABLE t2 (id INT);\nINSERT INTO t2 VALUES (2);\n"},
          {"c_third.sql", Filled(victimPart, victim)}},
         "c_third.sql"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string before = morvane::testing::MariaDbVictimSnapshot(my, victim, account, "fp\\_%");
        const std::string catalogue = MariaDbCatalogue(my);
        TempDir folder;
        const Imported run = ImportFiles(folder.path(), c.files, args, options, "MariaDB", env);
        EXPECT_EQ(run.converted.exitCode, 0) << Describe(run.converted) << run.log;
        ExpectRunRefused(run, c.refused, victim);
        EXPECT_EQ(morvane::testing::MariaDbVictimSnapshot(my, victim, account, "fp\\_%"), before);
        EXPECT_EQ(MariaDbCatalogue(my), catalogue);
    }
    {
        SCOPED_TRACE("every place free");
        TempDir folder;
        const Imported run = ImportFiles(folder.path(),
                                         {{"a_first.sql", ownPart},
                                          {"b_second.sql", "CREATE TABLE t2 (id INT);\nINSERT INTO t2 VALUES (2);\n"}},
                                         args, options, "MariaDB", env);
        EXPECT_EQ(run.converted.exitCode, 0) << Describe(run.converted) << run.log;
        EXPECT_EQ(run.launcher.exitCode, 0) << Describe(run.launcher);
        EXPECT_EQ(my.query("SELECT CONCAT((SELECT GROUP_CONCAT(id) FROM `" + own + "`.t), ' ', (SELECT GROUP_CONCAT(id) "
                           "FROM `" + own + "_w`.w), ' ', (SELECT GROUP_CONCAT(id) FROM `" + db + "`.t2))"),
                  "1 4 2");
    }
    my.query("DROP DATABASE " + victim + "; DROP DATABASE IF EXISTS " + db + "; DROP DATABASE IF EXISTS " + own +
             "; DROP DATABASE IF EXISTS " + own + "_v; DROP DATABASE IF EXISTS " + own + "_w; DROP USER '" + account +
             "'@'%'; DROP USER 'fp_writers'@'127.0.0.1'");
}
