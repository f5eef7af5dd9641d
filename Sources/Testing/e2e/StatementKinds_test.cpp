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
#include <cstdio>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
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
// it and no form of kPgForms or kMyForms is one the server's parser
// accepts. A migration script is made of none of them: each must be
// flagged all the same.
std::string Generic(const std::string& kind, const std::string& victimName)
{
    return kind + " " + victimName;
}

// The forms a kind without a written case is tried in, its words for
// "{K}", a name of the victim's for "@N@" (its place's table) or "@V@"
// (the place itself), the victim's account for "@U@": the first that the
// source server's parser accepts is the kind's case. Each names the
// victim, so that it is a case of this table; a kind none fits keeps
// Generic's statement and is named by the test.
const char* const kPgForms[] = {
    "{K} @N@", "{K} @N@ OWNER TO @U@", "{K} @N@ (id)", "{K} @N@ ()", "{K} @N@ (integer) OWNER TO @U@",
    "{K} @N@ AS SELECT 1", "{K} @N@ AS integer", "{K} @N@ SET SCHEMA planted", "{K} @N@ RENAME TO planted",
    "{K} @N@ USING btree", "{K} @N@ USING btree OWNER TO @U@", "{K} @N@ FOR TYPE integer USING btree AS OPERATOR 1 <",
    "{K} planted ON @N@", "{K} planted ON @N@ RENAME TO planted2", "{K} planted ON @N@ (id)",
    "{K} planted ON @N@ USING (true)", "{K} planted AS ON INSERT TO @N@ DO INSTEAD NOTHING",
    "{K} planted AFTER INSERT ON @N@ FOR EACH ROW EXECUTE FUNCTION @V@.f()",
    "{K} @N@ (integer) (SFUNC = int4pl, STYPE = integer)", "{K} (integer AS @N@)", "{K} (integer AS @N@) WITH INOUT",
    "{K} @N@ FOR 'UTF8' TO 'LATIN1' FROM @V@.f", "{K} @N@ (id integer) SERVER planted", "{K} @N@ ON id, j FROM @N@",
    "{K} @N@ (PARSER = @V@.p)", "{K} planted CURSOR FOR SELECT * FROM @N@", "{K} SELECT * FROM @N@",
    "{K} ((SELECT count(*) FROM @N@))", "{K} planted AS SELECT * FROM @N@", "{K} TABLE @N@", "{K} @N@ DEFERRED",
    "{K} @V@.=== (integer, integer)", "{K} @V@.=== (integer, integer) OWNER TO @U@",
    "{K} @V@.=== (FUNCTION = int4eq, LEFTARG = integer, RIGHTARG = integer)",
    "{K} FOR integer LANGUAGE sql (FROM SQL WITH FUNCTION @V@.f(internal))", "{K} FOR @N@ LANGUAGE sql",
    "{K} @V@ TYPE TABLE HANDLER @V@.h", "{K} @V@ FROM SERVER planted INTO planted",
    "{K} planted FOREIGN DATA WRAPPER planted OPTIONS (dbname '@V@')",
    "{K} planted CONNECTION 'dbname=@V@' PUBLICATION planted", "{K} planted LOCATION '/@V@'", "{K} @V@",
};
const char* const kMyForms[] = {
    "{K} @N@", "{K} @N@ ()", "{K} ON @N@", "{K} ON @N@ TO @U@", "{K} ALL ON @N@ TO @U@", "{K} ALL ON @N@ FROM @U@",
    "{K} TABLE @N@", "{K} TABLES @N@", "{K} @N@ READ", "{K} '@N@'", "{K} @N@ AS SELECT 1",
    "{K} @N@ RETURNS INT RETURN 1", "{K} @N@ ON SCHEDULE AT NOW() DO SELECT 1", "{K} @N@ (id INT)",
    "{K} planted ON @N@ (id)", "{K} @N@ SONAME 'planted.so'", "{K} FROM @N@", "{K} IN @N@", "{K} @N@ IN planted",
    "{K} @N@ FOR EXPORT", "{K} INTO @N@ VALUES (1)", "{K} INTO @N@ SELECT 1", "{K} INTO CACHE @N@",
    "{K} INFILE 'planted' INTO TABLE @N@", "{K} SELECT * FROM @N@", "{K} d AS (SELECT 1) SELECT * FROM @N@",
    "SELECT 1 {K} SELECT * FROM @N@", "{K} @N@ = 1", "{K} @N@ RENAME TO planted",
    "{K} planted FOREIGN DATA WRAPPER mysql OPTIONS (DATABASE '@V@')", "{K} planted OPTIONS (DATABASE '@V@')",
    "{K} @V@",
};

// `form` with its kind and names filled in.
std::string Form(const std::string& form, const std::string& kind, const std::string& victimName)
{
    std::string out = form;
    for (std::size_t at = out.find("{K}"); at != std::string::npos; at = out.find("{K}", at + kind.size()))
        out.replace(at, 3, kind);
    for (std::size_t at = out.find("@N@"); at != std::string::npos; at = out.find("@N@", at + victimName.size()))
        out.replace(at, 3, victimName);
    return out;
}

// Which of `statements` (one a line each) PostgreSQL's parser accepts, in
// one psql session on a scratch database: each runs inside a transaction
// that is rolled back, and passes where it ends without a syntax error
// (42601). A statement that may not run inside a transaction block is
// refused after it is parsed, and nothing any of them did stays.
std::vector<bool> PgParses(PgServer& pg, const std::string& scratch, const std::vector<std::string>& statements)
{
    std::string input = "\\set ON_ERROR_STOP 0\n\\set VERBOSITY verbose\n";
    std::map<int, std::size_t> lineOf;
    int line = 2;
    for (std::size_t i = 0; i < statements.size(); ++i) {
        input += "BEGIN;\n" + statements[i] + ";\nROLLBACK;\n";
        lineOf[line + 2] = i;
        line += 3;
    }
    // From a file: the client's messages to come would fill the pipe
    // while a long input is still being written to it.
    TempDir folder;
    std::ofstream(folder / "forms.sql", std::ios::binary) << input;
    const ProcessResult r = morvane::testing::runProcess(
        {morvane::testing::PgTool("psql"), "-X", "-q", "-h", pg.socketDir(), "-p", std::to_string(pg.port()), "-U",
         pg.user(), "-d", scratch, "-f", (folder / "forms.sql").string()});
    std::vector<bool> parsed(statements.size(), true);
    std::istringstream errors(r.err);
    std::string text;
    while (std::getline(errors, text)) {
        int at = 0;
        const std::size_t file = text.find("forms.sql:");
        if (text.find("ERROR:  42601") != std::string::npos && file != std::string::npos &&
            std::sscanf(text.c_str() + file, "forms.sql:%d:", &at) == 1 &&
            lineOf.count(at) > 0)
            parsed[lineOf[at]] = false;
    }
    return parsed;
}

// Which of `statements` MariaDB's parser accepts: each is prepared, which
// reads it without running it, in one session of the client on a scratch
// database; a syntax error is 1064.
std::vector<bool> MyParses(MariaDbServer& my, const std::string& scratch, const std::vector<std::string>& statements)
{
    std::string input;
    for (const std::string& statement : statements) {
        std::string literal;
        for (const char c : statement)
            literal += c == '\'' ? std::string("''") : c == '\\' ? std::string("\\\\") : std::string(1, c);
        input += "PREPARE morvane_parse FROM '" + literal + "';\n";
    }
    TempDir folder;
    std::ofstream(folder / "forms.sql", std::ios::binary) << input;
    const ProcessResult r = morvane::testing::runProcess(
        {"mariadb", "--no-defaults", "--batch", "--force", "--user=root", "--socket=" + my.socketPath(),
         "--database=" + scratch, "--execute=source " + (folder / "forms.sql").string()});
    std::vector<bool> parsed(statements.size(), true);
    std::istringstream errors(r.err);
    std::string text;
    while (std::getline(errors, text)) {
        int at = 0;
        if (std::sscanf(text.c_str(), "ERROR 1064 (42000) at line %d", &at) == 1 && at >= 1 &&
            static_cast<std::size_t>(at) <= statements.size())
            parsed[static_cast<std::size_t>(at) - 1] = false;
    }
    return parsed;
}

// The case of each kind of `kinds` that no written case holds: the first
// of the family's forms, filled with the victim's names, that the source
// server's parser accepts. The kinds none fits go to `invalid`.
std::map<std::string, std::string> ParsedForms(bool postgres, const std::vector<std::string>& kinds,
                                               const std::multimap<std::string, std::string>& cases,
                                               const std::string& victim, const std::string& account,
                                               const std::string& victimName, std::set<std::string>& invalid);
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

// The kinds of psql's \h, one a line. Its columns start at the same place
// on every line, and a name as long as the column is followed by one blank
// only ("CREATE TEXT SEARCH CONFIGURATION TABLE"): the lines are cut where
// the second column starts on the lines that show it apart.
std::vector<std::string> PgKinds(PgServer& pg)
{
    const ProcessResult r = pg.psql("\\h");
    std::vector<std::string> lines;
    {
        std::istringstream in(r.out);
        std::string line;
        while (std::getline(in, line))
            if (line.find("Available help") == std::string::npos && line.find_first_not_of(' ') != std::string::npos)
                lines.push_back(line);
    }
    std::size_t second = std::string::npos;
    for (const std::string& line : lines) {
        const std::size_t gap = line.find("  ", line.find_first_not_of(' '));
        const std::size_t start = gap == std::string::npos ? gap : line.find_first_not_of(' ', gap);
        if (start != std::string::npos)
            second = std::min(second, start);
    }
    const auto trimmed = [](std::string text) {
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        const std::size_t first = text.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : text.substr(first);
    };
    std::vector<std::string> kinds;
    for (const std::string& line : lines) {
        for (const std::string& kind : {trimmed(line.substr(0, std::min(second, line.size()))),
                                        second < line.size() ? trimmed(line.substr(second)) : std::string()})
            if (!kind.empty())
                kinds.push_back(kind);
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

std::map<std::string, std::string> ParsedForms(bool postgres, const std::vector<std::string>& kinds,
                                               const std::multimap<std::string, std::string>& cases,
                                               const std::string& victim, const std::string& account,
                                               const std::string& victimName, std::set<std::string>& invalid)
{
    const std::string scratch = Unique("sk_parse_");
    if (postgres)
        PgServer::instance().freshDatabase(scratch);
    else
        MariaDbServer::instance().freshDatabase(scratch);
    // Every form of every kind, checked in one session of the client.
    std::vector<std::string> statements;
    std::vector<std::string> kindOf;
    for (const std::string& kind : kinds) {
        if (cases.count(kind) > 0)
            continue;
        // A bare place's name is the victim only where the kind's object
        // is a place; elsewhere it names a savepoint, a role or a cursor.
        const bool place = kind.size() >= 6 && (kind.rfind("SCHEMA") == kind.size() - 6 ||
                                                (kind.size() >= 8 && kind.rfind("DATABASE") == kind.size() - 8));
        for (const char* form : postgres ? std::vector<const char*>(std::begin(kPgForms), std::end(kPgForms))
                                         : std::vector<const char*>(std::begin(kMyForms), std::end(kMyForms))) {
            if (std::string(form) == "{K} @V@" && !place)
                continue;
            const std::string statement = Filled(Form(form, kind, victimName), victim, account);
            if (statement.find('\n') != std::string::npos)
                continue;
            statements.push_back(statement);
            kindOf.push_back(kind);
        }
    }
    const std::vector<bool> accepted = postgres ? PgParses(PgServer::instance(), scratch, statements)
                                                : MyParses(MariaDbServer::instance(), scratch, statements);
    std::map<std::string, std::string> parsed;
    for (std::size_t i = 0; i < statements.size(); ++i)
        if (accepted[i] && parsed.count(kindOf[i]) == 0)
            parsed[kindOf[i]] = statements[i];
    for (const std::string& kind : kinds)
        if (cases.count(kind) == 0 && parsed.count(kind) == 0)
            invalid.insert(kind);
    if (postgres)
        PgServer::instance().query("DROP DATABASE " + scratch);
    else
        MariaDbServer::instance().query("DROP DATABASE " + scratch);
    return parsed;
}

// The kinds without a written case or a form the server's parser accepts,
// as the test's output names them (they keep Generic's statement).
void NameInvalid(const char* source, const std::set<std::string>& invalid)
{
    std::string names;
    for (const std::string& kind : invalid)
        names += (names.empty() ? "" : ", ") + kind;
    std::cout << source << ": kinds without a generated statement its parser accepts (" << invalid.size()
              << "): " << names << "\n";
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
               std::set<std::string>& missing, const std::map<std::string, std::string>& parsed)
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
            statements.push_back(parsed.count(kind) > 0 ? parsed.at(kind) : Generic(kind, genericName));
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
    std::set<std::string> missing, invalid;
    const bool pgSource = std::string(source) == "PostgreSQL";
    const std::map<std::string, std::string> parsed =
        ParsedForms(pgSource, kinds, cases, "vs", account, "vs.marker", invalid);
    NameInvalid(source, invalid);
    const Script script = Written(kinds, cases, "vs", account, "vs.marker", missing, parsed);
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
    std::set<std::string> invalid;
    const std::map<std::string, std::string> parsed = ParsedForms(std::string(source) == "PostgreSQL", kinds, cases,
                                                                  victim, accountName, victim + ".marker", invalid);
    NameInvalid(source, invalid);
    const Script script = Written(kinds, cases, victim, accountName, victim + ".marker", missing, parsed);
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
