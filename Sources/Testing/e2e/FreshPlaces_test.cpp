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
