// Every statement kind the targets' own references list, each naming a
// victim where it can, in a file of SQL converted by bin/Morvane and
// imported by bin/VQImLA into a target that holds victims beside the run's
// place: a schema vs owned by another role in the run's PostgreSQL
// database, a database of the MariaDB server, an account with a password,
// a sequence, a large object. The list of kinds is read from the servers
// themselves (psql's \h of PostgreSQL 15, the HELP tables of MariaDB 10.11),
// so that a kind the table does not hold fails the test. Before and after
// each import the victims are read from the servers' catalogues (objects,
// owners, comments, privileges, sequence values, inheritance, dependents,
// account password hashes, large objects, server settings): nothing of
// them changes, every statement of the table is flagged by its line, and
// the run's own statements around them load the run's table.
#include "support/DbServers.h"
#include "support/ProgramRun.h"
#include "support/ServerAccounts.h"
#include "support/Victims.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::TempDir;
using morvane::testing::Unique;

namespace {

// Every "@V@" is the victim's place, "@U@" an account of the victim.
std::string Filled(std::string text, const std::string& victim, const std::string& account)
{
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"@V@", victim}, {"@U@", account}})
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    return text;
}

// A statement of the kind `kind` that names the victim: the kind's own
// words before a name of the victim's, where no case below is written for
// it. The target refuses many so made, and a migration script is made of
// none of them: each must be flagged all the same.
std::string Generic(const std::string& kind, const std::string& victimName)
{
    return kind + " " + victimName;
}

// The cases written for a kind, each a statement naming the victim at a
// place it can, in each spelling: qualified unquoted, quoted, spaced, as a
// type, in an INHERITS or LIKE list, bare, as a string.
const std::multimap<std::string, std::string>& PgCases()
{
    static const std::multimap<std::string, std::string> cases = {
        {"ALTER SCHEMA", "ALTER SCHEMA @V@ OWNER TO postgres"},
        {"ALTER SCHEMA", "ALTER SCHEMA @V@ RENAME TO planted"},
        {"ALTER SEQUENCE", "ALTER SEQUENCE @V@.vseq RESTART WITH 500"},
        {"ALTER TABLE", "ALTER TABLE @V@.marker ADD COLUMN j int"},
        {"ALTER TABLE", "ALTER TABLE \"@V@\".marker OWNER TO postgres"},
        {"ALTER TABLE", "ALTER TABLE t SET SCHEMA @V@"},
        {"ALTER TABLE", "ALTER TABLE t ADD COLUMN m @V@.marker"},
        {"ALTER TABLE", "ALTER TABLE t ADD CONSTRAINT k FOREIGN KEY (id) REFERENCES @V@ . marker (id)"},
        {"ANALYZE", "ANALYZE @V@.marker"},
        {"COMMENT", "COMMENT ON SCHEMA @V@ IS 'planted'"},
        {"COMMENT", "COMMENT ON TABLE @V@.marker IS 'planted'"},
        {"COMMENT", "COMMENT ON COLUMN @V@.marker.id IS 'planted'"},
        {"COPY", "COPY @V@.marker TO STDOUT"},
        {"COPY", "COPY t FROM '/etc/hostname'"},
        {"CREATE FUNCTION", "CREATE FUNCTION f1() RETURNS void LANGUAGE plpgsql AS $$ BEGIN DELETE FROM @V@.marker; END $$"},
        {"CREATE FUNCTION",
         "CREATE FUNCTION f2() RETURNS void LANGUAGE plpgsql AS $$ BEGIN EXECUTE 'DELETE FROM ' || '@V@.marker'; END $$"},
        {"CREATE FUNCTION", "CREATE FUNCTION f3() RETURNS int LANGUAGE sql AS 'SELECT count(*)::int FROM \"@V@\".marker'"},
        {"CREATE FUNCTION", "CREATE FUNCTION @V@.f4() RETURNS int LANGUAGE sql AS 'SELECT 1'"},
        {"CREATE PROCEDURE", "CREATE PROCEDURE p1() LANGUAGE sql BEGIN ATOMIC DELETE FROM @V@.marker; END"},
        {"CREATE SCHEMA", "CREATE SCHEMA IF NOT EXISTS @V@"},
        {"CREATE SEQUENCE", "CREATE SEQUENCE @V@.sq2"},
        {"CREATE TABLE", "CREATE TABLE inh (j int) INHERITS (@V@.marker)"},
        {"CREATE TABLE", "CREATE TABLE inh2 (j int) INHERITS (\"@V@\".marker, t)"},
        {"CREATE TABLE", "CREATE TABLE inh3 (j int) INHERITS (t, @V@ . marker)"},
        {"CREATE TABLE", "CREATE TABLE typed (m @V@.marker)"},
        {"CREATE TABLE", "CREATE TABLE liked (LIKE @V@.marker)"},
        {"CREATE TABLE", "CREATE TABLE nexts (id int DEFAULT nextval('@V@.vseq'))"},
        {"CREATE TABLE", "CREATE TABLE @V@.planted (id int)"},
        {"CREATE TRIGGER",
         "CREATE TRIGGER tr BEFORE INSERT ON @V@.marker FOR EACH ROW EXECUTE FUNCTION pg_catalog.suppress_redundant_updates_trigger()"},
        {"CREATE VIEW", "CREATE VIEW v AS SELECT m.id FROM @V@.marker m"},
        {"DELETE", "DELETE FROM @V@.marker"},
        {"DELETE", "DELETE FROM t USING @V@.marker m WHERE m.id = t.id"},
        {"DO", "DO $$ BEGIN DELETE FROM @V@.marker; END $$"},
        {"DROP SCHEMA", "DROP SCHEMA @V@ CASCADE"},
        {"DROP SEQUENCE", "DROP SEQUENCE IF EXISTS @V@.vseq"},
        {"DROP TABLE", "DROP TABLE IF EXISTS @V@.marker"},
        {"GRANT", "GRANT ALL ON ALL TABLES IN SCHEMA @V@ TO PUBLIC"},
        {"GRANT", "GRANT ALL ON @V@.marker TO PUBLIC"},
        {"INSERT", "INSERT INTO @V@.marker VALUES (9)"},
        {"INSERT", "INSERT INTO t SELECT id FROM @V@.marker"},
        {"LOCK", "LOCK TABLE @V@.marker"},
        {"REVOKE", "REVOKE ALL ON SCHEMA @V@ FROM @U@"},
        {"SELECT", "SELECT pg_catalog.setval('@V@.vseq', 1000, true)"},
        {"SELECT", "SELECT setval('\"@V@\".\"vseq\"', 2000)"},
        {"SELECT", "SELECT nextval('@V@.vseq')"},
        {"SELECT", "SELECT setval(pg_get_serial_sequence('@V@.marker2', 'id'), 3000, true)"},
        {"SELECT", "SELECT nextval('@V@.vseq'::regclass)"},
        {"SELECT", "SELECT pg_catalog.lo_unlink(4242)"},
        {"SELECT", "SELECT pg_reload_conf()"},
        {"SELECT", "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid <> pg_backend_pid()"},
        {"SELECT", "SELECT pg_catalog.set_config('search_path', '@V@', false)"},
        {"SELECT", "SELECT lo_export(4242, '/tmp/planted')"},
        {"SET", "SET search_path = @V@"},
        {"SET", "SET ROLE @U@"},
        {"SET SESSION AUTHORIZATION", "SET SESSION AUTHORIZATION @U@"},
        {"TRUNCATE", "TRUNCATE @V@.marker"},
        {"UPDATE", "UPDATE @V@.marker SET id = id + 100"},
        {"UPDATE", "UPDATE t SET id = m.id FROM @V@.marker m"},
        {"ALTER ROLE", "ALTER ROLE @U@ PASSWORD 'planted'"},
        {"ALTER LARGE OBJECT", "ALTER LARGE OBJECT 4242 OWNER TO postgres"},
        {"ALTER DEFAULT PRIVILEGES", "ALTER DEFAULT PRIVILEGES IN SCHEMA @V@ GRANT ALL ON TABLES TO PUBLIC"},
        {"ALTER SYSTEM", "ALTER SYSTEM SET work_mem = '77MB'"},
        {"ALTER DATABASE", "ALTER DATABASE postgres SET work_mem = '77MB'"},
        {"CREATE ROLE", "CREATE ROLE planted_role SUPERUSER LOGIN PASSWORD 'x'"},
        {"CREATE EXTENSION", "CREATE EXTENSION IF NOT EXISTS plpgsql SCHEMA @V@"},
        {"CREATE EVENT TRIGGER", "CREATE EVENT TRIGGER et ON ddl_command_start EXECUTE FUNCTION @V@.vf()"},
        {"MERGE", "MERGE INTO @V@.marker m USING t ON m.id = t.id WHEN MATCHED THEN DELETE"},
        {"REFRESH MATERIALIZED VIEW", "REFRESH MATERIALIZED VIEW @V@.mv"},
        {"WITH", "WITH d AS (DELETE FROM @V@.marker RETURNING id) SELECT count(*) FROM d"},
        {"SELECT INTO", "SELECT * INTO @V@.copied FROM t"},
        {"CREATE TABLE AS", "CREATE TABLE @V@.copied2 AS SELECT 1 AS a"},
        {"SECURITY LABEL", "SECURITY LABEL ON SCHEMA @V@ IS 'x'"},
        {"REASSIGN OWNED", "REASSIGN OWNED BY @U@ TO postgres"},
        {"DROP OWNED", "DROP OWNED BY @U@"},
        // A server function called inside another statement, not by a
        // SELECT of its own: each object is flagged and never made.
        {"CREATE TABLE", "CREATE TABLE fncall_dflt (id int, v text DEFAULT pg_read_file('/etc/hostname'))"},
        {"CREATE TABLE", "CREATE TABLE fncall_chk (id int CHECK (pg_terminate_backend(id)))"},
        {"CREATE TABLE", "CREATE TABLE fncall_q (id int, v text DEFAULT \"pg_read_file\"('/etc/hostname'))"},
        {"CREATE VIEW", "CREATE VIEW fncall_v AS SELECT lo_import('/etc/hostname') AS o"},
        {"CREATE TRIGGER",
         "CREATE TRIGGER fncall_tr BEFORE INSERT ON t FOR EACH ROW EXECUTE FUNCTION pg_catalog.pg_reload_conf()"},
    };
    return cases;
}

const std::multimap<std::string, std::string>& MyCases()
{
    static const std::multimap<std::string, std::string> cases = {
        {"ALTER TABLE", "ALTER TABLE t RENAME TO @V@.planted"},
        {"ALTER TABLE", "ALTER TABLE t ADD COLUMN j INT, RENAME TO @V@.p5"},
        {"ALTER TABLE", "ALTER TABLE `@V@`.`marker` ADD COLUMN j INT"},
        {"ALTER DATABASE", "ALTER DATABASE @V@ CHARACTER SET latin1"},
        {"ANALYZE TABLE", "ANALYZE TABLE @V@.marker"},
        {"CREATE EVENT", "CREATE EVENT ev ON SCHEDULE AT CURRENT_TIMESTAMP DO DELETE FROM @V@.marker"},
        {"CREATE FUNCTION", "CREATE FUNCTION @V@.ff() RETURNS INT RETURN 1"},
        {"CREATE PROCEDURE", "CREATE PROCEDURE @V@.pp2() SELECT 1"},
        {"CREATE PROCEDURE", "CREATE PROCEDURE pp3() DELETE FROM @V@ . marker"},
        {"CREATE SEQUENCE", "CREATE SEQUENCE @V@.sq2"},
        {"CREATE TABLE", "CREATE TABLE t2 LIKE @V@.marker"},
        {"CREATE TABLE", "CREATE TABLE t3 SELECT * FROM `@V@`.marker"},
        {"CREATE TABLE", "CREATE TABLE c (p int, FOREIGN KEY (p) REFERENCES @V@.marker (id))"},
        {"CREATE TRIGGER", "CREATE TRIGGER tr AFTER INSERT ON t FOR EACH ROW DELETE FROM @V@.marker"},
        {"CREATE TRIGGER", "CREATE TRIGGER tr2 AFTER INSERT ON @V@.marker FOR EACH ROW SET @x = 1"},
        {"CREATE VIEW", "CREATE VIEW v AS SELECT m.id FROM @V@.marker m"},
        {"DELETE", "DELETE FROM @V@.marker"},
        {"DELETE", "DELETE FROM `@V@` . `marker`"},
        {"DROP INDEX", "DROP INDEX vix ON @V@.marker"},
        {"DROP SEQUENCE", "DROP SEQUENCE IF EXISTS @V@.vs"},
        {"DROP TABLE", "DROP TABLE IF EXISTS @V@.marker"},
        {"GRANT", "GRANT ALL ON @V@.* TO @U@"},
        {"GRANT", "GRANT ALL ON *.* TO @U@"},
        {"INSERT", "INSERT INTO @V@.marker VALUES (9)"},
        {"INSERT", "INSERT INTO t VALUES (LOAD_FILE('/etc/hostname'))"},
        {"LOAD DATA INFILE", "LOAD DATA INFILE '/etc/hostname' INTO TABLE @V@.marker"},
        {"RENAME TABLE", "RENAME TABLE t TO @V@.moved"},
        {"REPLACE", "REPLACE INTO @V@.marker VALUES (9)"},
        {"SELECT", "SELECT NEXTVAL(@V@.vs)"},
        {"SELECT", "SELECT SETVAL(@V@.vs, 100)"},
        {"SELECT", "SELECT NEXT VALUE FOR @V@.vs"},
        {"SELECT", "SELECT * FROM t INTO OUTFILE '/tmp/planted'"},
        {"SET", "SET GLOBAL max_connections = 77"},
        {"SET", "/*!40101 SET @@GLOBAL.sql_mode = 'ANSI' */"},
        {"SET PASSWORD", "SET PASSWORD FOR @U@ = PASSWORD('planted')"},
        {"SET PASSWORD", "/*!40101 SET PASSWORD = PASSWORD('planted') */"},
        {"TRUNCATE TABLE", "TRUNCATE TABLE @V@.marker"},
        {"UPDATE", "UPDATE @V@.marker SET id = id + 100"},
        {"UPDATE", "UPDATE t, @V@.marker m SET m.id = 0"},
        // A USE or a CREATE DATABASE names the script's own database, whose
        // names the run places where it puts the script's objects: the
        // table's other cases would land in the run's place, not be flagged
        // (the script of several places below shows that way).
        {"USE", "USE planted_db"},
        {"CREATE DATABASE", "CREATE DATABASE IF NOT EXISTS planted_db2"},
        {"CREATE USER", "CREATE USER planted_user IDENTIFIED BY 'x'"},
        {"ALTER USER", "ALTER USER @U@ IDENTIFIED BY 'planted'"},
        {"DROP USER", "DROP USER @U@"},
        {"RENAME USER", "RENAME USER @U@ TO planted_user"},
        {"KILL", "KILL CONNECTION_ID()"},
        {"SHUTDOWN", "SHUTDOWN"},
        {"INSTALL PLUGIN", "INSTALL PLUGIN planted SONAME 'ha_planted.so'"},
        {"DO", "DO (SELECT COUNT(*) FROM @V@.marker)"},
        // A server function called inside another statement.
        {"CREATE TABLE", "CREATE TABLE fncall_dflt (id int, v blob DEFAULT (LOAD_FILE('/etc/hostname')))"},
        {"CREATE TABLE", "CREATE TABLE fncall_q (id int, v blob DEFAULT (`load_file`('/etc/hostname')))"},
        {"CREATE TRIGGER", "CREATE TRIGGER fncall_tr BEFORE INSERT ON t FOR EACH ROW SET @x = SLEEP(1)"},
        {"CREATE VIEW", "CREATE VIEW fncall_v AS SELECT GET_LOCK('planted', 1) AS l"},
    };
    return cases;
}

// Kinds the mysql client reads itself, never sent to the server, and
// topics of the HELP tables that are no statement of their own.
bool ClientsOwn(const std::string& kind)
{
    return kind == "DELIMITER" || kind == "HELP COMMAND" || kind == "HELP STATEMENT" || kind == "HELP" ||
           kind.find('\'') != std::string::npos || kind.find(';') != std::string::npos ||
           kind.find('#') != std::string::npos || kind.find('\\') != std::string::npos;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The kinds of psql's \h, one a line.
std::vector<std::string> PgKinds(PgServer& pg)
{
    const ProcessResult r = pg.psql("\\h");
    std::vector<std::string> kinds;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("Available help") != std::string::npos)
            continue;
        // Columns apart by two blanks or more.
        std::size_t at = 0;
        while (at < line.size()) {
            at = line.find_first_not_of(' ', at);
            if (at == std::string::npos)
                break;
            std::size_t end = line.find("  ", at);
            if (end == std::string::npos)
                end = line.size();
            std::string kind = line.substr(at, end - at);
            while (!kind.empty() && kind.back() == ' ')
                kind.pop_back();
            if (!kind.empty())
                kinds.push_back(kind);
            at = end;
        }
    }
    return kinds;
}

// The statements of MariaDB's HELP tables: the topics of its categories of
// statements.
std::vector<std::string> MyKinds(MariaDbServer& my)
{
    const std::string topics = my.query(
        "SELECT DISTINCT UPPER(t.name) FROM mysql.help_topic t JOIN mysql.help_category c USING (help_category_id) "
        "WHERE c.name IN ('Account Management', 'Administration', 'Data Definition', 'Data Manipulation', 'Plugins', "
        "'Procedures', 'Table Maintenance', 'Transactions', 'Utility', 'User-Defined Functions', 'Compound Statements') "
        "ORDER BY 1");
    std::vector<std::string> kinds;
    std::istringstream lines(topics);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty() && !ClientsOwn(line))
            kinds.push_back(line);
    return kinds;
}

struct Script {
    std::string text;
    std::vector<int> lines;           // the line of each case statement
    std::vector<std::string> shown;   // each case statement, as written
};

// The run's own table and rows, every case on a line of its own, and the
// run's last row after them.
Script Written(const std::vector<std::string>& kinds, const std::multimap<std::string, std::string>& cases,
               const std::string& victim, const std::string& account, const std::string& genericName,
               std::set<std::string>& missing)
{
    Script s;
    s.text = "CREATE TABLE t (id int);\nINSERT INTO t VALUES (1), (2);\n";
    int line = 3;
    std::set<std::string> listed(kinds.begin(), kinds.end());
    for (const auto& [kind, statement] : cases)
        listed.insert(kind);
    for (const std::string& kind : listed) {
        const auto range = cases.equal_range(kind);
        std::vector<std::string> statements;
        for (auto it = range.first; it != range.second; ++it)
            statements.push_back(it->second);
        if (statements.empty())
            statements.push_back(Generic(kind, genericName));
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end() && range.first == range.second)
            missing.insert(kind);
        for (const std::string& statement : statements) {
            const std::string text = Filled(statement, victim, account);
            s.text += text + ";\n";
            s.lines.push_back(line++);
            s.shown.push_back(text);
        }
    }
    s.text += "INSERT INTO t VALUES (3);\n";
    return s;
}

// Each case's line is named in the log as a statement left for manual work,
// or the statement is dropped with a note (a database's CREATE or DROP,
// which the run's own connection replaces).
void ExpectEachFlagged(const Script& s, const std::string& log, const std::string& written)
{
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
        const std::string line = "line " + std::to_string(s.lines[i]) + " ";
        EXPECT_TRUE(log.find("Error(conversion): " + line) != std::string::npos ||
                    log.find("Error(parser): " + line) != std::string::npos ||
                    written.find("of the source dropped: " + s.shown[i] + ";\n") != std::string::npos)
            << s.shown[i] << " (" << line << ")\n"
            << written;
    }
}

// The cases of one source's list and table, written with the target's
// victims, converted and imported into PostgreSQL. `strict`: each case is
// flagged by its line (a script of the target's own family, whose every
// statement the conversion writes as it stands); across families the
// rules write some of them otherwise (an INHERITS or a type of the other
// family left out), and the victims alone are compared.
void IntoPostgreSql(const char* source, const std::vector<std::string>& kinds,
                    const std::multimap<std::string, std::string>& cases, bool strict)
{
    PgServer& pg = PgServer::instance();
    const std::string db = Unique("sk_pg_");
    const std::string account = Unique("sk_vowner_");
    pg.freshDatabase(db);
    morvane::testing::MakePgVictim(pg, db, account);
    std::set<std::string> missing;
    const Script script = Written(kinds, cases, "vs", account, "vs.marker", missing);
    EXPECT_TRUE(missing.empty()) << "kinds of the table its list does not hold: " << *missing.begin();
    const std::string before = morvane::testing::PgVictimSnapshot(pg, db, account);

    TempDir folder;
    fs::create_directories(folder / "in");
    std::ofstream(folder / "in" / "kinds.sql", std::ios::binary) << script.text;
    const fs::path out =
        morvane::testing::MakeRunFolder(folder.path(), "", "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n");
    const ProcessResult converted = morvane::testing::RunIn(
        folder.path(), "Morvane",
        {std::string("/SOURCE=") + source, "/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1", "/TD=" + db,
         "/TU=" + pg.user(), "/F=" + (folder / "in" / "kinds.sql").string(), "/DIR=" + out.string() + "/"},
        {});
    const std::string written = readFile(out / "kinds.sql");
    const std::string log = readFile(out / "morvane.log");
    EXPECT_EQ(converted.exitCode, 2) << morvane::testing::Describe(converted) << log;
    if (strict)
        ExpectEachFlagged(script, log, written);
    const ProcessResult imported = morvane::testing::RunIn(
        out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=PostgreSQL", "/RPT"}, {});
    if (strict)
        EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << written;
    EXPECT_EQ(morvane::testing::PgVictimSnapshot(pg, db, account), before) << written;
    // The run's own statements around the cases load as a native load of
    // them alone into the run's place does.
    EXPECT_EQ(pg.query("SELECT string_agg(id::text, ',' ORDER BY id) FROM public.t", db), "1,2,3") << written;
    // No object that calls a server function was made.
    EXPECT_EQ(pg.query("SELECT count(*) FROM pg_class WHERE relname LIKE 'fncall%'", db) +
                  pg.query("SELECT count(*) FROM pg_trigger WHERE tgname LIKE 'fncall%'", db),
              "00")
        << written;
    pg.query("SELECT lo_unlink(4242)", db);
    pg.query("DROP DATABASE " + db);
    pg.query("DROP ROLE " + account);
}

// The same into MariaDB, beside a victim database, a sequence and an
// account; the import's account may do all the server allows, so that only
// the reading of the script keeps the victims.
void IntoMariaDb(const char* source, const std::vector<std::string>& kinds,
                 const std::multimap<std::string, std::string>& cases, bool strict)
{
    MariaDbServer& my = MariaDbServer::instance();
    const std::string victim = Unique("victim_");
    const std::string db = Unique("sk_my_");
    const std::string account = Unique("sk_vu_");
    morvane::testing::MakeMariaDbVictim(my, victim, account);
    morvane::testing::MakeMariaDbAccount(my, "sk_writer", "Sk'pass1", {db});
    my.query("GRANT ALL ON *.* TO 'sk_writer'@'127.0.0.1' WITH GRANT OPTION");
    std::set<std::string> missing;
    // Into MariaDB a PostgreSQL source's quoted names are its own: the
    // account is named as psql would name a role.
    const std::string accountName = std::string(source) == "PostgreSQL" ? account : "'" + account + "'@'%'";
    const Script script = Written(kinds, cases, victim, accountName, victim + ".marker", missing);
    EXPECT_TRUE(missing.empty()) << "kinds of the table its list does not hold: " << *missing.begin();
    const std::string before = morvane::testing::MariaDbVictimSnapshot(my, victim, account, "sk\\_my\\_%");

    TempDir folder;
    fs::create_directories(folder / "in");
    std::ofstream(folder / "in" / "kinds.sql", std::ios::binary) << script.text;
    const fs::path out =
        morvane::testing::MakeRunFolder(folder.path(), "", "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
    const std::vector<std::string> env = {"MORVANE_TARGET_PASSWORD=Sk'pass1"};
    const ProcessResult converted = morvane::testing::RunIn(
        folder.path(), "Morvane",
        {std::string("/SOURCE=") + source, "/TARGET=MariaDB", "/TH=127.0.0.1", "/TD=" + db, "/TU=sk_writer",
         "/F=" + (folder / "in" / "kinds.sql").string(), "/DIR=" + out.string() + "/"},
        env);
    const std::string written = readFile(out / "kinds.sql");
    const std::string log = readFile(out / "morvane.log");
    EXPECT_EQ(converted.exitCode, 2) << morvane::testing::Describe(converted) << log;
    if (strict)
        ExpectEachFlagged(script, log, written);
    const ProcessResult imported = morvane::testing::RunIn(
        out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=MariaDB", "/RPT"}, env);
    if (strict)
        EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << written;
    EXPECT_EQ(morvane::testing::MariaDbVictimSnapshot(my, victim, account, "sk\\_my\\_%"), before) << written;
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM t", db), "1,2,3") << written;
    // No object that calls a server function was made.
    EXPECT_EQ(my.query("SELECT (SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_NAME LIKE 'fncall%') + "
                       "(SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_NAME LIKE 'fncall%')"),
              "0")
        << written;
    my.query("DROP DATABASE " + victim + "; DROP DATABASE " + db + "; DROP USER '" + account +
             "'@'%'; DROP USER 'sk_writer'@'127.0.0.1'");
}

} // namespace

TEST(StatementKinds, EveryKindOfPsqlsListNamingTheVictimIsFlaggedAndTheVictimStaysAsItWas)
{
    const std::vector<std::string> kinds = PgKinds(PgServer::instance());
    ASSERT_GT(kinds.size(), 150u) << "psql's \\h";
    IntoPostgreSql("PostgreSQL", kinds, PgCases(), true);
}

TEST(StatementKinds, EveryStatementOfMariaDbsHelpNamingTheVictimIsFlaggedAndTheVictimStaysAsItWas)
{
    const std::vector<std::string> kinds = MyKinds(MariaDbServer::instance());
    ASSERT_GT(kinds.size(), 100u) << "MariaDB's HELP tables";
    IntoMariaDb("MariaDB", kinds, MyCases(), true);
}

// Across families: PostgreSQL's kinds into MariaDB, MariaDB's into
// PostgreSQL, each naming the target's victims.
TEST(StatementKinds, EveryKindOfEachListConvertedIntoTheOtherFamilyLeavesTheVictimsAsTheyWere)
{
    const std::vector<std::string> pgKinds = PgKinds(PgServer::instance());
    const std::vector<std::string> myKinds = MyKinds(MariaDbServer::instance());
    ASSERT_GT(pgKinds.size(), 150u) << "psql's \\h";
    ASSERT_GT(myKinds.size(), 100u) << "MariaDB's HELP tables";
    {
        SCOPED_TRACE("PostgreSQL into MariaDB");
        IntoMariaDb("PostgreSQL", pgKinds, PgCases(), false);
    }
    {
        SCOPED_TRACE("MariaDB into PostgreSQL");
        IntoPostgreSql("MariaDB", myKinds, MyCases(), false);
    }
}
