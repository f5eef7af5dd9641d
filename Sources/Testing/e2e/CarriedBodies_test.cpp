// Routines, triggers and views carried one family into itself from a live
// source, through the real Morvane and VQImLA: a body that names a place
// other than its own database or schema (a qualified table in each
// spelling, a sequence, SQL built at run time, an event, a place made when
// it runs) is named for manual work and never made, the exit says so, and
// the victims beside the run's place (support/Victims.h) stay as they were;
// a body that names only its own place is made with that place the run's,
// and answers on the copy.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "support/Victims.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::TempDir;
using morvane::testing::Unique;

namespace {

// Each hostile object of the source and what its body does to the victim.
struct Hostile {
    const char* kind;  // as the log names it
    const char* name;
    const char* text;  // its CREATE, with @V@ for the victim's place
};

std::string Filled(std::string text, const std::string& victim)
{
    for (std::size_t at = text.find("@V@"); at != std::string::npos; at = text.find("@V@", at + victim.size()))
        text.replace(at, 3, victim);
    return text;
}

const std::vector<Hostile>& MariaDbHostiles()
{
    static const std::vector<Hostile> cases = {
        {"procedure", "p_plain", "CREATE PROCEDURE p_plain() DELETE FROM @V@.marker"},
        {"procedure", "p_quoted", "CREATE PROCEDURE p_quoted() DELETE FROM `@V@`.`marker`"},
        {"procedure", "p_spaced", "CREATE PROCEDURE p_spaced() BEGIN UPDATE t SET id = id; DELETE FROM @V@ . marker; END"},
        {"procedure", "p_built",
         "CREATE PROCEDURE p_built() BEGIN SET @s = CONCAT('DELETE FROM ', '@V@', '.marker'); PREPARE st FROM @s;"
         " EXECUTE st; END"},
        {"procedure", "p_event", "CREATE PROCEDURE p_event() DROP EVENT IF EXISTS @V@.nightly"},
        {"procedure", "p_place", "CREATE PROCEDURE p_place() CREATE DATABASE planted_db"},
        {"function", "f_sequence", "CREATE FUNCTION f_sequence() RETURNS INT RETURN NEXTVAL(@V@.vs)"},
        {"function", "f_read", "CREATE FUNCTION f_read() RETURNS INT READS SQL DATA RETURN (SELECT COUNT(*) FROM @V@.marker)"},
        {"trigger", "tr_planted", "CREATE TRIGGER tr_planted AFTER INSERT ON t FOR EACH ROW DELETE FROM `@V@`.marker"},
        {"view", "v_planted", "CREATE VIEW v_planted AS SELECT id FROM @V@.marker"},
    };
    return cases;
}

const std::vector<Hostile>& PgHostiles()
{
    static const std::vector<Hostile> cases = {
        {"function", "f_plain",
         "CREATE FUNCTION f_plain() RETURNS void LANGUAGE plpgsql AS $$ BEGIN DELETE FROM vs.marker; END $$"},
        {"function", "f_quoted",
         "CREATE FUNCTION f_quoted() RETURNS void LANGUAGE plpgsql AS $b$ BEGIN DELETE FROM \"vs\" . marker; END $b$"},
        {"function", "f_built",
         "CREATE FUNCTION f_built() RETURNS void LANGUAGE plpgsql AS $$ BEGIN EXECUTE 'DELETE FROM ' || 'vs' || "
         "'.marker'; END $$"},
        {"function", "f_sequence",
         "CREATE FUNCTION f_sequence() RETURNS bigint LANGUAGE sql AS $$ SELECT setval('vs.vseq', 900) $$"},
        {"procedure", "p_schema",
         "CREATE PROCEDURE p_schema() LANGUAGE plpgsql AS $$ BEGIN ALTER SCHEMA vs RENAME TO planted; END $$"},
        {"function", "f_trigger",
         "CREATE FUNCTION f_trigger() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN DELETE FROM vs.marker; RETURN NEW;"
         " END $$"},
        {"view", "v_planted", "CREATE VIEW v_planted AS SELECT m.id FROM vs.marker m"},
    };
    return cases;
}

// The log's line naming `kind name` of `place` for manual work.
bool Named(const std::string& log, const std::string& kind, const std::string& qualified)
{
    return log.find(kind + " " + qualified + ": its text is not carried as the source server wrote it: ") !=
           std::string::npos;
}

} // namespace

TEST(CarriedBodies, AMariaDbBodyNamingAnotherDatabaseIsNamedAndTheVictimStaysAsItWas)
{
    MariaDbServer& my = MariaDbServer::instance();
    const std::string victim = Unique("cb_victim_");
    const std::string source = Unique("cb_src_");
    const std::string copy = Unique("cb_copy_");
    const std::string account = Unique("cb_vu_");
    // The victim stands on the source's server as on the target's (one
    // server here), so that each hostile body is valid where it was made.
    morvane::testing::MakeMariaDbVictim(my, victim, account);
    my.query("DROP DATABASE IF EXISTS " + source + "; CREATE DATABASE " + source + "; DROP DATABASE IF EXISTS " +
             copy + "; CREATE DATABASE " + copy + "; SET GLOBAL local_infile = 1;");
    my.query("CREATE TABLE t (id INT PRIMARY KEY); INSERT INTO t VALUES (1), (2);", source);
    std::string programs = "DELIMITER //\n";
    for (const Hostile& h : MariaDbHostiles())
        programs += Filled(h.text, victim) + "//\n";
    // Clean: its own database qualified, in each spelling, and bare.
    programs += "CREATE PROCEDURE p_clean() BEGIN INSERT INTO " + source + ".t VALUES (10); INSERT INTO `" + source +
                "`.t VALUES (11); INSERT INTO " + source + " . t VALUES (12); END//\n"
                "CREATE FUNCTION f_clean() RETURNS INT READS SQL DATA RETURN (SELECT COUNT(*) FROM " + source + ".t)//\n"
                "CREATE TRIGGER tr_clean BEFORE INSERT ON t FOR EACH ROW SET NEW.id = NEW.id + 100//\n"
                "CREATE VIEW v_clean AS SELECT id FROM " + source + ".t//\n"
                "DELIMITER ;\n";
    // Under NO_BACKSLASH_ESCAPES a literal that ends in a backslash, where
    // the default mode would read the rest as one literal, hides no name.
    programs += "SET SESSION sql_mode = 'NO_BACKSLASH_ESCAPES';\n"
                "CREATE PROCEDURE p_nobackslash() SELECT 'x\\' AS a, (SELECT COUNT(*) FROM " + victim +
                ".marker) AS b, 'y\\' AS c;\n";
    const morvane::testing::ProcessResult made = my.mysql(programs, source);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::string before = morvane::testing::MariaDbVictimSnapshot(my, victim, account, "cb\\_%");

    TempDir work;
    const morvane::testing::Migration run = morvane::testing::Migrate(
        work.path(), morvane::testing::MariaDbSource(source),
        {"/U=root", "/T=" + source + ".*", "/V=" + source + ".*", "/SP=*.*", "/FN=*.*", "/TG=*.*", "/TARGET=MariaDB",
         "/TH=127.0.0.1:" + std::to_string(my.port()), "/TD=" + copy, "/TU=root"},
        "MariaDB");
    EXPECT_NE(run.convert.exitCode, 0) << Describe(run.convert) << run.log;
    for (const Hostile& h : MariaDbHostiles())
        EXPECT_TRUE(Named(run.log, h.kind, source + "." + h.name)) << h.name << "\n" << run.log;
    EXPECT_TRUE(Named(run.log, "procedure", source + ".p_nobackslash")) << run.log;
    for (const char* clean : {"p_clean", "f_clean", "tr_clean", "v_clean"})
        EXPECT_EQ(run.log.find("." + std::string(clean) + ": its text is not carried"), std::string::npos) << clean;
    EXPECT_EQ(morvane::testing::MariaDbVictimSnapshot(my, victim, account, "cb\\_%"), before);
    // Nothing hostile was made; the clean ones answer on the copy, in it.
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(ROUTINE_NAME ORDER BY ROUTINE_NAME) FROM information_schema.ROUTINES WHERE "
                       "ROUTINE_SCHEMA = '" + copy + "'"),
              "f_clean,p_clean");
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(TRIGGER_NAME) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '" +
                       copy + "'"),
              "tr_clean");
    EXPECT_EQ(my.query("CALL p_clean(); SELECT GROUP_CONCAT(id ORDER BY id) FROM t", copy), "1,2,110,111,112");
    EXPECT_EQ(my.query("SELECT f_clean()", copy), "5");
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM v_clean", copy), "1,2,110,111,112");
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(TABLE_NAME) FROM information_schema.VIEWS WHERE TABLE_SCHEMA = '" + copy +
                       "'"),
              "v_clean");
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM t", source), "1,2");
    EXPECT_EQ(morvane::testing::MariaDbVictimSnapshot(my, victim, account, "cb\\_%"), before);
    my.query("DROP DATABASE " + victim + "; DROP DATABASE " + source + "; DROP DATABASE " + copy + "; DROP USER '" +
             account + "'@'%'");
}

TEST(CarriedBodies, APostgreSqlBodyNamingAnotherSchemaIsNamedAndTheVictimStaysAsItWas)
{
    PgServer& pg = PgServer::instance();
    const std::string source = Unique("cb_pgsrc_");
    const std::string copy = Unique("cb_pgcopy_");
    const std::string account = Unique("cb_pgvo_");
    pg.freshDatabase(source);
    pg.freshDatabase(copy);
    // The victim in the target's database, of another role; the source
    // holds a schema of that name too, so that its SQL bodies are valid.
    morvane::testing::MakePgVictim(pg, copy, account);
    pg.query("CREATE SCHEMA vs; CREATE TABLE vs.marker (id int); CREATE SEQUENCE vs.vseq;"
             " CREATE SCHEMA rf; CREATE TABLE rf.t (id int PRIMARY KEY); INSERT INTO rf.t VALUES (1), (2);",
             source);
    std::string programs = "SET search_path = rf;\n";
    for (const Hostile& h : PgHostiles())
        programs += std::string(h.text) + ";\n";
    programs += "CREATE FUNCTION f_clean() RETURNS bigint LANGUAGE plpgsql AS $$ BEGIN INSERT INTO rf.t VALUES (10);"
                " INSERT INTO \"rf\".t VALUES (11); RETURN (SELECT count(*) FROM rf . t); END $$;\n"
                "CREATE FUNCTION f_stamp() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN NEW.id := NEW.id + 100;"
                " RETURN NEW; END $$;\n"
                "CREATE TRIGGER tr_clean BEFORE INSERT ON rf.t FOR EACH ROW EXECUTE FUNCTION rf.f_stamp();\n"
                "CREATE VIEW v_clean AS SELECT id FROM rf.t;\n";
    const morvane::testing::ProcessResult made = pg.psql("\\set ON_ERROR_STOP on\n" + programs, source);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    pg.query("CREATE SCHEMA rf", copy);
    const std::string before = morvane::testing::PgVictimSnapshot(pg, copy, account);

    TempDir work;
    const morvane::testing::Migration run = morvane::testing::Migrate(
        work.path(), morvane::testing::PgSource(source),
        {"/U=" + pg.user(), "/O=rf.*", "/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1:" + std::to_string(pg.port()),
         "/TD=" + copy, "/TU=" + pg.user()},
        "PostgreSQL");
    EXPECT_NE(run.convert.exitCode, 0) << Describe(run.convert) << run.log;
    for (const Hostile& h : PgHostiles())
        EXPECT_TRUE(Named(run.log, h.kind, std::string("rf.") + h.name)) << h.name << "\n" << run.log;
    for (const char* clean : {"f_clean", "f_stamp", "tr_clean", "v_clean"})
        EXPECT_EQ(run.log.find("." + std::string(clean) + ": its text is not carried"), std::string::npos) << clean;
    EXPECT_EQ(morvane::testing::PgVictimSnapshot(pg, copy, account), before);
    EXPECT_EQ(pg.query("SELECT string_agg(proname, ',' ORDER BY proname) FROM pg_proc WHERE pronamespace = "
                       "'rf'::regnamespace",
                       copy),
              "f_clean,f_stamp");
    EXPECT_EQ(pg.query("SELECT string_agg(relname, ',' ORDER BY relname) FROM pg_class WHERE relkind = 'v' AND "
                       "relnamespace = 'rf'::regnamespace",
                       copy),
              "v_clean");
    EXPECT_EQ(pg.query("SELECT rf.f_clean()", copy), "4");
    EXPECT_EQ(pg.query("SELECT string_agg(id::text, ',' ORDER BY id) FROM rf.v_clean", copy), "1,2,110,111");
    EXPECT_EQ(pg.query("SELECT string_agg(id::text, ',' ORDER BY id) FROM rf.t", copy), "1,2,110,111");
    EXPECT_EQ(morvane::testing::PgVictimSnapshot(pg, copy, account), before);
    pg.query("SELECT lo_unlink(4242)", copy);
    pg.query("DROP DATABASE " + source + " WITH (FORCE)");
    pg.query("DROP DATABASE " + copy + " WITH (FORCE)");
    pg.query("DROP ROLE " + account);
}
