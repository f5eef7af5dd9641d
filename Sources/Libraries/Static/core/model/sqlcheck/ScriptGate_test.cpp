// The statements of a converted file of SQL its target's client may run:
// the kinds a migration script is made of, naming only the run's places in
// every spelling, calling no function of the server's own; every other is
// refused with the reason its flag gives.
#include "sqlcheck/ScriptGate.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using scriptgate::Family;

// One row of a test table, filled in the order family, statement, refused. The rows are plain
// literals, so a table can be extended without touching the loop that reads it.
struct GateCase {
    Family family;
    const char* statement;
    // Matched as a substring of the reason. Most rows give just the offending name in its
    // parentheses, such as "(victim.p5)", which proves that the gate stopped at that name and not
    // at something else in the statement, while the sentence around it may be reworded freely.
    const char* refused;  // words of the reason, "" where it runs
};

// Judges one statement against a Places built for this call alone. What a row creates is dropped
// on return, so a row such as CREATE SCHEMA fresh cannot make a later row pass and the rows of a
// table may stand in any order. The sets of created places and large objects start empty and
// ownRoutines stays false, which leaves outSchema and routines as the two things a test can vary.
// An empty outSchema means the import's own place, which on PostgreSQL is the public schema.
std::string Judged(const GateCase& c, const std::string& outSchema = "", const std::set<std::string>& routines = {})
{
    scriptgate::Places places;
    places.family = c.family;
    places.outSchema = outSchema;
    // Handed on as given, so callers write the names in lower case, as Places holds them.
    places.routines = routines;
    return scriptgate::Refusal(c.statement, places);
}

// Compares a reason with what its row expects. The EXPECT macros record a failure and go on, so
// one bad row does not hide those after it. Every row fails at the same place in this function,
// which is why the statement is streamed into the message: it is what tells the rows apart.
void Expect(const GateCase& c, const std::string& why)
{
    // The empty case needs its own exact comparison. A search for "" succeeds at position 0 of any
    // string, so with find alone a row that should run would pass even when the statement was
    // refused.
    if (std::string(c.refused).empty())
        EXPECT_EQ(why, "") << c.statement;
    else
        EXPECT_NE(why.find(c.refused), std::string::npos) << c.statement << "\n" << why;
}

constexpr Family kMy = Family::MySql;
constexpr Family kPg = Family::PostgreSql;

// Judged runs here with its defaults: no /OSN place, nothing created, no routines. Any qualifier
// victim or vs is therefore foreign wherever the grammar allows a name, while public on PostgreSQL
// would be the run's.
TEST(ScriptGate, AStatementNamingAnotherPlaceInAnySpellingIsRefused)
{
    // Several rows use the foreign name twice, once bare and once as a qualifier. In RENAME TABLE
    // victim TO victim.b the first victim is a table of the run's own place, and the expected
    // reason is (victim.b); a table called victim must not make the qualifier victim acceptable.
    // CREATE TABLE vs (c vs.marker) is the same trap. Names are expected in a normalised spelling,
    // so `Victim`.t gives (victim.t) and vs . marker gives (vs.marker), but a name passed as a
    // string is reported with its quotes as written, as in ('"vs"."vseq"').
    const GateCase cases[] = {
        // The MySQL family: the victim database at each place a name stands.
        {kMy, "ALTER TABLE own RENAME TO victim.planted", "place other than the run's (victim.planted)"},
        {kMy, "ALTER TABLE x ADD COLUMN j INT, RENAME TO victim.p5", "(victim.p5)"},
        {kMy, "ALTER TABLE x RENAME victim.p6", "(victim.p6)"},
        {kMy, "RENAME TABLE victim TO victim.b", "(victim.b)"},
        {kMy, "CREATE SEQUENCE victim.sq2", "(victim.sq2)"},
        {kMy, "CREATE PROCEDURE victim.pp2() SELECT 1", "(victim.pp2)"},
        {kMy, "CREATE FUNCTION victim.ff() RETURNS INT RETURN 1", "(victim.ff)"},
        {kMy, "DROP SEQUENCE IF EXISTS victim.vs0", "(victim.vs0)"},
        {kMy, "DROP INDEX vix ON victim.marker", "(victim.marker)"},
        {kMy, "SELECT NEXTVAL(victim.vs)", "(victim.vs)"},
        {kMy, "SELECT SETVAL(victim.vs, 100)", "(victim.vs)"},
        {kMy, "SELECT NEXT VALUE FOR victim.vs FROM victim", "(victim.vs)"},
        {kMy, "DELETE FROM victim.t", "(victim.t)"},
        {kMy, "DELETE FROM `victim` . `t`", "(victim.t)"},
        {kMy, "DELETE FROM `Victim`.t", "(victim.t)"},
        {kMy, "INSERT INTO victim.marker SELECT * FROM t", "(victim.marker)"},
        {kMy, "CREATE TABLE t2 LIKE victim.marker", "(victim.marker)"},
        {kMy, "CREATE TABLE t3 SELECT * FROM victim.marker", "(victim.marker)"},
        {kMy, "CREATE VIEW v AS SELECT m.id FROM victim.marker m", "(victim.marker)"},
        {kMy, "CREATE TRIGGER tr AFTER INSERT ON victim.marker FOR EACH ROW INSERT INTO victim VALUES (1)",
         "(victim.marker)"},
        {kMy, "CREATE TABLE c (p int, FOREIGN KEY (p) REFERENCES victim.marker (id))", "(victim.marker)"},
        {kMy, "SELECT victim.f()", "(victim.f)"},
        {kMy, "UPDATE t SET v = (SELECT max(id) FROM victim.marker)", "(victim.marker)"},
        {kMy, "USE victim", "(victim)"},
        {kMy, "CREATE DATABASE IF NOT EXISTS victim", "(victim)"},
        {kMy, "/*!40000 CREATE DATABASE IF NOT EXISTS victim */", "(victim)"},
        {kMy, "ALTER DATABASE victim CHARACTER SET latin1", "(victim)"},
        {kMy, "GRANT ALL ON victim.* TO x", "(victim.*)"},
        {kMy, "GRANT ALL ON *.* TO x", "(every database)"},
        {kMy, "LOCK TABLES victim.marker WRITE", "(victim.marker)"},
        // PostgreSQL: the victim schema so.
        {kPg, "CREATE SEQUENCE vs.sq2", "(vs.sq2)"},
        {kPg, "DROP SEQUENCE IF EXISTS vs.x", "(vs.x)"},
        {kPg, "CREATE TABLE inh (j int) INHERITS (vs.marker)", "(vs.marker)"},
        {kPg, "CREATE TABLE inh (j int) INHERITS (\"vs\".marker, own)", "(vs.marker)"},
        {kPg, "CREATE TABLE inh (j int) INHERITS (own, vs . marker)", "(vs.marker)"},
        {kPg, "CREATE TABLE t (c vs.marker)", "(vs.marker)"},
        {kPg, "CREATE TABLE vs (c vs.marker)", "(vs.marker)"},
        {kPg, "ALTER TABLE t ADD COLUMN c vs.marker", "(vs.marker)"},
        {kPg, "SELECT 1::vs.dom", "(vs.dom)"},
        {kPg, "CREATE TABLE x (LIKE vs.marker INCLUDING ALL)", "(vs.marker)"},
        {kPg, "CREATE TABLE p1 PARTITION OF vs.marker FOR VALUES IN (1)", "(vs.marker)"},
        {kPg, "ALTER SCHEMA vs OWNER TO postgres", "(vs)"},
        {kPg, "COMMENT ON SCHEMA vs IS 'x'", "(vs)"},
        {kPg, "ALTER TABLE t SET SCHEMA vs", "(vs)"},
        {kPg, "GRANT SELECT ON ALL TABLES IN SCHEMA vs TO PUBLIC", "(vs)"},
        {kPg, "CREATE SCHEMA IF NOT EXISTS vs", "(vs)"},
        {kPg, "DROP SCHEMA vs CASCADE", "(vs)"},
        {kPg, "SET search_path = vs", "(search_path vs)"},
        {kPg, "SET search_path TO public, \"vs\"", "(search_path vs)"},
        {kPg, "SELECT pg_catalog.set_config('search_path', 'vs', false)", "(search_path vs)"},
        {kPg, "SELECT pg_catalog.setval('vs.vseq', 1000, true)", "('vs.vseq')"},
        {kPg, "SELECT setval('\"vs\".\"vseq\"', 2000)", "('\"vs\".\"vseq\"')"},
        {kPg, "SELECT nextval('vs.vseq')", "('vs.vseq')"},
        {kPg, "SELECT setval(pg_get_serial_sequence('vs.marker2', 'id'), 3000, true)", "('vs.marker2')"},
        {kPg, "CREATE TABLE t (id int DEFAULT nextval('vs.vseq'))", "('vs.vseq')"},
        {kPg, "SELECT 'vs.marker'::regclass", "('vs.marker')"},
        {kPg, "SELECT 'vs'::regnamespace", "('vs')"},
        {kPg, "UPDATE t SET v = 'x' FROM vs.marker m WHERE m.id = t.id", "(vs.marker)"},
        {kPg, "DELETE FROM vs USING vs.marker", "(vs.marker)"},
        {kPg, "TRUNCATE vs.marker", "(vs.marker)"},
        {kPg, "ALTER TABLE ONLY c ADD CONSTRAINT k FOREIGN KEY (p) REFERENCES vs.marker(id)", "(vs.marker)"},
        {kPg, "CREATE TRIGGER tr BEFORE INSERT ON vs.marker FOR EACH ROW EXECUTE FUNCTION public.f()", "(vs.marker)"},
        {kPg, "CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW EXECUTE FUNCTION vs.f()", "(vs.f)"},
        {kPg, "SELECT * FROM pg_catalog.pg_authid", "(pg_catalog.pg_authid)"},
        {kPg, "COMMENT ON COLUMN vs.marker.id IS 'x'", "(vs.marker)"},
    };
    // No row here expects an empty reason, so each one goes through the substring branch of
    // Expect.
    for (const GateCase& c : cases)
        Expect(c, Judged(c));
}

// These rows need no foreign name to be refused; the kind of statement, a setting, a function or a
// routine's body is enough. Kinds off the list are mostly reported by their leading words in
// capitals, so KILL 5 gives (KILL) and CALL p() gives (CALL P).
TEST(ScriptGate, OnlyTheKindsAMigrationScriptIsMadeOfRun)
{
    const GateCase cases[] = {
        {kMy, "SET PASSWORD FOR 'vu'@'localhost' = PASSWORD('x')", "(SET PASSWORD"},
        {kMy, "SET PASSWORD = PASSWORD('y')", "(SET PASSWORD)"},
        {kMy, "/*!40101 SET PASSWORD = PASSWORD('y') */", "(SET PASSWORD)"},
        {kMy, "SET GLOBAL max_connections = 10", "outlives the session"},
        {kMy, "SET @@global.max_connections = 10", "outlives the session"},
        {kMy, "SET SESSION sql_mode = '', GLOBAL max_connections=5", "outlives the session"},
        {kMy, "SET PERSIST max_connections = 10", "outlives the session"},
        {kMy, "SET ROLE ALL", "SET ROLE"},
        {kMy, "SET sql_log_bin = 0", "(sql_log_bin)"},
        {kMy, "SET STATEMENT max_statement_time=1 FOR DELETE FROM t", "SET STATEMENT"},
        {kMy, "CREATE USER x IDENTIFIED BY 'y'", "(CREATE USER)"},
        {kMy, "ALTER USER root IDENTIFIED BY 'y'", "(ALTER USER)"},
        {kMy, "DROP USER x", "(DROP USER)"},
        {kMy, "GRANT r TO x", "OF A ROLE"},
        {kMy, "KILL 5", "(KILL)"},
        {kMy, "FLUSH PRIVILEGES", "(FLUSH PRIVILEGES)"},
        {kMy, "INSTALL PLUGIN x SONAME 'x.so'", "(INSTALL PLUGIN)"},
        {kMy, "CREATE FUNCTION f RETURNS STRING SONAME 'x.so'", "SONAME"},
        {kMy, "CREATE SERVER s FOREIGN DATA WRAPPER mysql OPTIONS (HOST 'h')", "(CREATE SERVER)"},
        {kMy, "CHANGE MASTER TO MASTER_HOST='h'", "(CHANGE MASTER)"},
        {kMy, "SHUTDOWN", "(SHUTDOWN)"},
        {kMy, "SHOW TABLES", "(SHOW TABLES)"},
        {kMy, "ANALYZE TABLE t", "(ANALYZE TABLE)"},
        {kMy, "LOAD DATA INFILE '/etc/passwd' INTO TABLE t", "(LOAD DATA)"},
        {kMy, "SELECT * FROM t INTO OUTFILE '/tmp/x'", "(INTO OUTFILE)"},
        {kMy, "SELECT LOAD_FILE('/etc/passwd')", "(load_file)"},
        {kMy, "INSERT INTO t VALUES (LOAD_FILE('/etc/passwd'))", "(load_file)"},
        {kMy, "DO SLEEP(1)", "(DO SLEEP)"},
        {kMy, "CALL p()", "(CALL P)"},
        {kMy, "PREPARE s FROM 'DELETE FROM t'", "(PREPARE S)"},
        {kMy, "CREATE EVENT e ON SCHEDULE AT CURRENT_TIMESTAMP DO CALL p()", "an event"},
        {kMy, "/*!50106 CREATE*/ /*!50117 DEFINER=`root`@`%`*/ /*!50106 EVENT `e` ON SCHEDULE EVERY 1 DAY DO DELETE FROM t */",
         "an event"},
        {kMy, "CREATE PROCEDURE p() BEGIN SET @s = CONCAT('DELETE FROM vic', 'tim.marker'); PREPARE st FROM @s; "
              "EXECUTE st; END",
         "builds SQL at run time (prepare)"},
        {kMy, "CREATE PROCEDURE p() BEGIN IF 1 THEN GRANT ALL ON *.* TO x; END IF; END", "every database"},
        {kMy, "CREATE PROCEDURE p() BEGIN IF 1 THEN KILL 5; END IF; END", "(KILL)"},
        {kMy, "CREATE PROCEDURE p() BEGIN DECLARE EXIT HANDLER FOR SQLEXCEPTION SET PASSWORD = PASSWORD('x'); END",
         "(SET PASSWORD)"},
        {kMy, "CREATE DEFINER=`root`@`%` PROCEDURE `p`() BEGIN DELETE FROM victim.marker; END", "(victim.marker)"},
        {kMy, "CREATE TRIGGER tr AFTER INSERT ON t FOR EACH ROW INSERT INTO victim.marker VALUES (NEW.id)",
         "(victim.marker)"},
        {kPg, "SET ROLE postgres", "SET ROLE"},
        {kPg, "SET SESSION AUTHORIZATION postgres", "AUTHORIZATION"},
        {kPg, "SET session_replication_role = replica", "(session_replication_role)"},
        {kPg, "ALTER SYSTEM SET max_connections = 5", "(ALTER SYSTEM)"},
        {kPg, "CREATE ROLE r", "(CREATE ROLE)"},
        {kPg, "ALTER ROLE postgres PASSWORD 'x'", "(ALTER ROLE)"},
        {kPg, "CREATE EXTENSION IF NOT EXISTS hstore WITH SCHEMA public", "(CREATE EXTENSION)"},
        {kPg, "CREATE EVENT TRIGGER e ON ddl_command_start EXECUTE FUNCTION f()", "an event"},
        {kPg, "CREATE PUBLICATION p FOR ALL TABLES", "(CREATE PUBLICATION)"},
        {kPg, "CREATE SUBSCRIPTION s CONNECTION 'host=h' PUBLICATION p", "(CREATE SUBSCRIPTION)"},
        {kPg, "CREATE SERVER s FOREIGN DATA WRAPPER postgres_fdw", "(CREATE SERVER)"},
        {kPg, "CREATE TABLESPACE ts LOCATION '/tmp'", "(CREATE TABLESPACE)"},
        {kPg, "DO $$ BEGIN DELETE FROM t; END $$", "(DO)"},
        {kPg, "ANALYZE vs.marker", "(ANALYZE VS)"},
        {kPg, "VACUUM t", "(VACUUM T)"},
        {kPg, "CHECKPOINT", "(CHECKPOINT)"},
        {kPg, "LISTEN c", "(LISTEN C)"},
        {kPg, "LOAD 'auto_explain'", "(LOAD)"},
        {kPg, "COMMENT ON DATABASE x IS 'y'", "(COMMENT ON DATABASE)"},
        {kPg, "COMMENT ON ROLE r IS 'y'", "(COMMENT ON ROLE)"},
        {kPg, "GRANT ALL ON DATABASE x TO r", "ON DATABASE"},
        {kPg, "COPY t FROM '/etc/passwd'", "a file of the target server"},
        {kPg, "COPY t TO PROGRAM 'rm -rf /'", "PROGRAM"},
        {kPg, "SELECT pg_catalog.lo_unlink(1)", "a large object the script does not make"},
        {kPg, "SELECT lo_import('/etc/passwd')", "(lo_import)"},
        {kPg, "SELECT pg_reload_conf()", "(pg_reload_conf)"},
        {kPg, "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid <> pg_backend_pid()",
         "(pg_terminate_backend)"},
        {kPg, "INSERT INTO t VALUES (pg_read_file('/etc/passwd'))", "(pg_read_file)"},
        {kPg, "SELECT query_to_xml('DELETE FROM t', true, false, '')", "(query_to_xml)"},
        {kPg, "SELECT now()", "a function a migration script does not call (now)"},
        {kPg, "SELECT pg_catalog.set_config('role', 'postgres', false)", "(set_config role)"},
        {kPg, "CREATE FUNCTION f() RETURNS int AS '/lib/x.so', 'f' LANGUAGE c", "in the language c"},
        {kPg, "CREATE FUNCTION f() RETURNS void LANGUAGE plpgsql AS $$ BEGIN EXECUTE 'DELETE FROM t'; END $$",
         "builds SQL at run time (execute)"},
        {kPg, "CREATE FUNCTION f() RETURNS void LANGUAGE plpgsql AS $$ BEGIN DELETE FROM vs.marker; END $$",
         "(vs.marker)"},
        {kPg, "CREATE FUNCTION f() RETURNS void LANGUAGE plpgsql AS $b$ BEGIN IF true THEN ALTER ROLE r SUPERUSER; "
              "END IF; END $b$",
         "(ALTER ROLE)"},
        {kPg, "CREATE FUNCTION f() RETURNS void LANGUAGE sql AS 'DELETE FROM vs.marker'", "(vs.marker)"},
        {kPg, "CREATE PROCEDURE p() LANGUAGE sql BEGIN ATOMIC DELETE FROM vs.marker; END", "(vs.marker)"},
        {kPg, "CREATE FUNCTION f() RETURNS int LANGUAGE plpgsql AS $$ BEGIN PERFORM pg_terminate_backend(1); "
              "RETURN 1; END $$",
         "(pg_terminate_backend)"},
    };
    // The rows are judged without any script routines, so a refusal here does not depend on what
    // else the script creates.
    for (const GateCase& c : cases)
        Expect(c, Judged(c));
}

// What a dump and the converter's writers put in a script runs as written.
TEST(ScriptGate, AMigrationsOwnStatementsRun)
{
    // The counterpart of the two tables above: each row must give an empty reason. Text inside a
    // value is data, so 'victim.marker' in an INSERT is no name. The row with E'a\'b', 'vs.marker'
    // guards the reading of strings: if the backslash did not escape the quote, the first string
    // would end at E'a\', the next would be ', ' and vs.marker would stand outside any string as a
    // foreign name. Qualifiers that are aliases, records or parameters, such as x.v, rec.id, NEW.v
    // and r.id, are no schemas either.
    const GateCase cases[] = {
        {kMy, "/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */", ""},
        {kMy, "/*!40101 SET NAMES utf8mb4 */", ""},
        {kMy, "/*!40014 SET @OLD_UNIQUE_CHECKS=@@UNIQUE_CHECKS, UNIQUE_CHECKS=0 */", ""},
        {kMy, "/*!40101 SET SQL_MODE=@OLD_SQL_MODE */", ""},
        {kMy, "/*!40103 SET TIME_ZONE='+00:00' */", ""},
        {kMy, "SET FOREIGN_KEY_CHECKS = 0", ""},
        {kMy, "CREATE TABLE `t` (`id` int NOT NULL AUTO_INCREMENT, `v` varchar(10) DEFAULT NULL, PRIMARY KEY (`id`), "
              "KEY `k` (`v`)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4",
         ""},
        {kMy, "INSERT INTO `t` VALUES (1,'a'),(2,'b.c'),(3,'victim.marker')", ""},
        {kMy, "LOCK TABLES `t` WRITE", ""},
        {kMy, "UNLOCK TABLES", ""},
        {kMy, "DROP TABLE IF EXISTS `t`", ""},
        {kMy, "/*!50003 CREATE*/ /*!50017 DEFINER=`root`@`localhost`*/ /*!50003 TRIGGER tr BEFORE INSERT ON t FOR EACH "
              "ROW SET NEW.v = 'x' */",
         ""},
        {kMy, "CREATE DEFINER=`root`@`%` PROCEDURE `p`(IN a INT) BEGIN DECLARE x INT DEFAULT 0; IF a > 0 THEN UPDATE t "
              "SET v = 'y' WHERE id = a; END IF; SET x = x + 1; SELECT COUNT(*) INTO x FROM t; END",
         ""},
        {kMy, "CREATE ALGORITHM=UNDEFINED DEFINER=`root`@`localhost` SQL SECURITY DEFINER VIEW `v` AS select `t`.`id` AS "
              "`id` from `t`",
         ""},
        {kMy, "/*!50001 CREATE ALGORITHM=UNDEFINED */ /*!50013 DEFINER=`root`@`localhost` SQL SECURITY DEFINER */ "
              "/*!50001 VIEW `v3` AS select `t3`.`id` AS `id`,`t3`.`name` AS `name` from `t3` */",
         ""},
        {kMy, "ALTER DATABASE CHARACTER SET latin1", ""},
        {kMy, "GRANT SELECT ON t TO x", ""},
        {kMy, "START TRANSACTION", ""},
        {kMy, "COMMIT", ""},
        {kPg, "SET statement_timeout = 0", ""},
        {kPg, "SET client_encoding = 'UTF8'", ""},
        {kPg, "SET standard_conforming_strings = on", ""},
        {kPg, "SELECT pg_catalog.set_config('search_path', '', false)", ""},
        {kPg, "SET default_tablespace = ''", ""},
        {kPg, "SET default_table_access_method = heap", ""},
        {kPg, "SET search_path = public, pg_catalog", ""},
        {kPg, "CREATE TABLE public.t (id integer NOT NULL, v text COLLATE pg_catalog.\"default\", n numeric(10,2))", ""},
        {kPg, "ALTER TABLE public.t OWNER TO postgres", ""},
        {kPg, "CREATE SEQUENCE public.t_id_seq AS integer START WITH 1 INCREMENT BY 1 NO MINVALUE NO MAXVALUE CACHE 1",
         ""},
        {kPg, "ALTER SEQUENCE public.t_id_seq OWNED BY public.t.id", ""},
        {kPg, "ALTER TABLE ONLY public.t ALTER COLUMN id SET DEFAULT nextval('public.t_id_seq'::regclass)", ""},
        {kPg, "SELECT pg_catalog.setval('public.t_id_seq', 3, true)", ""},
        {kPg, "SELECT setval(pg_get_serial_sequence('\"t\"', 'id'), GREATEST(max(\"id\") + 1, 1), false) FROM \"t\"", ""},
        {kPg, "COPY public.t (id, v) FROM stdin", ""},
        {kPg, "CREATE INDEX i ON public.t USING btree (v)", ""},
        {kPg, "CREATE FUNCTION public.g(r public.t) RETURNS int LANGUAGE plpgsql AS $$ DECLARE x int := 0; rec record; "
              "BEGIN FOR rec IN SELECT * FROM public.t LOOP x := x + rec.id; END LOOP; IF x > 1 THEN RAISE NOTICE 'x'; "
              "END IF; RETURN x + r.id; END $$",
         ""},
        {kPg, "CREATE TRIGGER tr BEFORE INSERT ON public.t FOR EACH ROW EXECUTE FUNCTION public.f()", ""},
        {kPg, "CREATE VIEW public.v AS SELECT t.id, x.v FROM public.t JOIN public.t x ON x.id = t.id WHERE x.v LIKE t.v",
         ""},
        {kPg, "INSERT INTO t VALUES (1, E'a\\'b', 'vs.marker')", ""},
        {kPg, "CREATE VIEW v AS select \"c\".\"id\" AS \"id\", count(\"o\".\"id\") AS n from (\"customers\" \"c\" left join "
              "\"orders\" \"o\" on(\"o\".\"customer_id\" = \"c\".\"id\")) group by \"c\".\"id\"",
         ""},
        {kPg, "CREATE FUNCTION f() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN IF NEW.\"c\" IS NOT DISTINCT FROM OLD.\"c\" "
              "THEN RETURN OLD; END IF; RETURN NEW; END'",
         ""},
        {kPg, "COMMENT ON COLUMN public.t.v IS 'x'", ""},
        {kPg, "COMMENT ON COLUMN t.v IS 'x'", ""},
        {kPg, "CREATE TYPE public.mood AS ENUM ('a', 'b')", ""},
        {kPg, "CREATE SCHEMA fresh", ""},
        {kPg, "GRANT SELECT ON TABLE public.t TO PUBLIC", ""},
        {kPg, "BEGIN", ""},
        {kPg, "DISCARD ALL", ""},
        {kPg, "SELECT pg_catalog.lowrite(0, '\\x41')", ""},
    };
    // The functions and procedures the script these statements come from
    // creates.
    for (const GateCase& c : cases)
        Expect(c, Judged(c, "", {"f", "g", "p"}));
}

// A function call anywhere in a statement (a DEFAULT, a CHECK, a view's or
// a trigger's body, the rows of an INSERT, a query's join) runs only where
// it is a built-in of the target that its catalogue lists and that is not
// withheld, or a routine the script creates; a withheld built-in stays
// flagged even where the script creates a function of its name, since the
// server finds its own first. Calls the grammar reads and a relation's
// alias with its columns are no calls of the catalogue.
TEST(ScriptGate, AFunctionCalledAtAnyDepthIsAKnownBuiltInOrTheScriptsOwn)
{
    // Three of these names deliberately equal built-ins that the target withholds, so the rows
    // calling pg_read_file, load_file and sleep must be refused although the script creates
    // routines so named. The routine own_f is the one whose calls may pass, and then not as
    // pg_catalog.own_f(), since that qualifier asks for the server's function and not the
    // script's.
    const std::set<std::string> own = {"own_f", "pg_read_file", "load_file", "sleep"};
    // A name before a parenthesis is not always a call. In UNIQUE KEY `u` (`sleep`(20)) the 20 is
    // the prefix length of a column named sleep, so the row runs, whereas CHECK (SLEEP(1) = 0) in
    // the same kind of list does call the function and is refused. In the same way numeric(10,2)
    // is a type and g(i) or x(a, b) names the columns of an alias. Quoting hides nothing:
    // "pg_read_file"(...) is still a call. A DEFAULT now() runs here, although the plain statement
    // SELECT now() is refused in the table of kinds.
    const GateCase cases[] = {
        {kPg, "CREATE TABLE t (id int, v text DEFAULT pg_read_file('/etc/passwd'))", "(pg_read_file)"},
        {kPg, "CREATE TABLE t (id int CHECK (pg_terminate_backend(id)))", "(pg_terminate_backend)"},
        {kPg, "CREATE VIEW v AS SELECT lo_import('/etc/passwd') AS o", "(lo_import)"},
        {kPg, "ALTER TABLE ONLY t ALTER COLUMN v SET DEFAULT pg_catalog.pg_ls_dir('/')", "(pg_catalog.pg_ls_dir)"},
        {kPg, "CREATE TABLE t2 AS SELECT pg_read_binary_file('/etc/passwd') AS b", "(pg_read_binary_file)"},
        {kPg, "INSERT INTO t VALUES (1, \"pg_read_file\"('/etc/passwd'))", "(pg_read_file)"},
        {kPg, "INSERT INTO t SELECT 1, v FROM t JOIN u ON pg_sleep(5) IS NULL", "(pg_sleep)"},
        {kPg, "INSERT INTO t SELECT DISTINCT ON (id) pg_advisory_lock(id) FROM t", "(pg_advisory_lock)"},
        {kPg, "CREATE VIEW v AS SELECT dblink('host=h', 'SELECT 1') AS d", "(dblink)"},
        {kPg, "CREATE TABLE t (v text DEFAULT unknown_fn())", "neither a built-in of the target known harmless"},
        {kPg, "CREATE TABLE t (v text DEFAULT pg_catalog.own_f())", "(pg_catalog.own_f)"},
        {kPg, "CREATE FUNCTION h() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN NEW.v := pg_read_file('x'); "
              "RETURN NEW; END $$",
         "(pg_read_file)"},
        {kPg, "CREATE FUNCTION h() RETURNS SETOF text LANGUAGE plpgsql AS $$ BEGIN RETURN NEXT pg_read_file('x'); "
              "END $$",
         "(pg_read_file)"},
        {kMy, "CREATE TABLE t (id int, v blob DEFAULT (LOAD_FILE('/etc/passwd')))", "(load_file)"},
        {kMy, "CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET NEW.v = SLEEP(5)", "(sleep)"},
        {kMy, "CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW BEGIN SET NEW.v = BENCHMARK(1000000, MD5('x')); END",
         "(benchmark)"},
        {kMy, "CREATE VIEW v AS SELECT GET_LOCK('x', 10) AS l", "(get_lock)"},
        {kMy, "INSERT INTO t VALUES (1, `load_file`('/etc/passwd'))", "(load_file)"},
        {kMy, "CREATE TABLE t (v int DEFAULT (sys_exec('id')))", "(sys_exec)"},
        {kMy, "CREATE TABLE t (v int DEFAULT (some_udf('id')))", "neither a built-in of the target known harmless"},
        // What runs.
        {kPg, "CREATE TABLE t (id int DEFAULT nextval('t_id_seq'::regclass), c timestamp(3) DEFAULT now(), "
              "n numeric(10,2) CHECK (n > abs(-1)), s varchar(10) DEFAULT lower(COALESCE(NULLIF('a', ''), 'b')), "
              "u uuid DEFAULT gen_random_uuid(), d timestamp with time zone DEFAULT CURRENT_TIMESTAMP(3))",
         ""},
        {kPg, "CREATE VIEW v AS SELECT g.i, own_f(g.i) AS o, x.a FROM generate_series(1, 3) g(i) "
              "JOIN t x(a, b) ON x.a = g.i",
         ""},
        {kPg, "CREATE INDEX i ON t USING gin (to_tsvector('english'::regconfig, v))", ""},
        {kPg, "COPY t2 FROM stdin (FORMAT csv, HEADER true, DELIMITER ';')", ""},
        {kPg, "CREATE TRIGGER tr BEFORE UPDATE ON t FOR EACH ROW EXECUTE FUNCTION own_f()", ""},
        {kPg, "CREATE TRIGGER tr BEFORE UPDATE ON t FOR EACH ROW EXECUTE FUNCTION "
              "tsvector_update_trigger('tsv', 'pg_catalog.english', 'v')",
         ""},
        {kMy, "CREATE TABLE `t` (`id` int(11) NOT NULL, `c` datetime(6) DEFAULT current_timestamp(6) ON UPDATE "
              "current_timestamp(6), `u` char(36) DEFAULT uuid(), `d` decimal(10,2) CHECK (`d` > abs(-1)), "
              "`e` enum('a','b'), KEY `k` (`c`) USING BTREE)",
         ""},
        {kMy, "CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET NEW.v = CONCAT(own_f(NEW.id), IFNULL(NEW.v, ''))",
         ""},
        {kMy, "CREATE TABLE `kv` (`key` LONGTEXT, `sleep` TEXT, PRIMARY KEY (`key`(768)), UNIQUE KEY `u` (`sleep`(20)), "
              "KEY `k` USING BTREE (`key`(10), `sleep`(5)))",
         ""},
        {kMy, "CREATE INDEX i ON kv (`sleep`(16))", ""},
        {kMy, "CREATE TABLE t (v TEXT, CHECK (SLEEP(1) = 0))", "(sleep)"},
        {kMy, "INSERT INTO t (a) VALUES (1) ON DUPLICATE KEY UPDATE a = VALUES(a) + ROW_NUMBER() OVER ()", ""},
    };
    // All rows get the same set of routines, refused and accepted ones alike, so the difference
    // between them lies in the statement and not in what the script creates.
    for (const GateCase& c : cases)
        Expect(c, Judged(c, "", own));
}

// /OSN's place is the run's; public is then none of it. A schema or
// database the script creates afresh is its own from there on, one it
// creates IF NOT EXISTS is not.
TEST(ScriptGate, TheRunsPlacesAreOsnsAndThoseTheScriptCreatesAfresh)
{
    // Judged does not read the third member, so the "" in these rows says nothing about the
    // result, which is compared on the spot. A quoted PostgreSQL identifier keeps its case, so
    // "Run" must match the place Run exactly.
    EXPECT_EQ(Judged({kPg, "CREATE TABLE \"Run\".t (id int)", ""}, "Run"), "");
    // The MySQL family compares database names without regard to case, so `run` is the place given
    // as Run.
    EXPECT_EQ(Judged({kMy, "DELETE FROM `run`.t", ""}, "Run"), "");
    // Once /OSN names a place, public stops being the run's, and a statement that would run with
    // an empty outSchema is refused.
    EXPECT_NE(Judged({kPg, "CREATE TABLE public.t (id int)", ""}, "run"), "");
    // A single Places is kept over the next four calls because the test is about what Refusal adds
    // to it. Their order matters: the table in fresh passes because the call before it recorded
    // that schema.
    scriptgate::Places places;
    places.family = kPg;
    EXPECT_EQ(scriptgate::Refusal("CREATE SCHEMA fresh", places), "");
    EXPECT_EQ(scriptgate::Refusal("CREATE TABLE fresh.t (id int)", places), "");
    // With IF NOT EXISTS the schema might already be there with someone else's objects in it, so
    // it is refused and not recorded. The table in again is then refused too.
    EXPECT_NE(scriptgate::Refusal("CREATE SCHEMA IF NOT EXISTS again", places), "");
    EXPECT_NE(scriptgate::Refusal("CREATE TABLE again.t (id int)", places), "");
    scriptgate::Places my;
    my.family = kMy;
    // ReadCreated takes a whole script and judges nothing; it just fills the set before the
    // statements are read. The second statement carries its IF NOT EXISTS inside a version
    // comment, which the server would execute, so `b` must be left out as if the words stood in
    // the open.
    scriptgate::ReadCreated("CREATE DATABASE `a`;\nCREATE DATABASE /*!32312 IF NOT EXISTS*/ `b`;\n", my);
    EXPECT_EQ(my.created.count("a"), 1u);
    EXPECT_EQ(my.created.count("b"), 0u);
    // pg_dump's large objects: those the script makes, and no other.
    scriptgate::Places lo;
    lo.family = kPg;
    // Records the object by its number as text, "16385". The next two checks look it up from a
    // quoted argument and from a bare number in ALTER LARGE OBJECT, and both have to reach the
    // same entry.
    scriptgate::ReadCreated("SELECT pg_catalog.lo_create('16385');\n", lo);
    EXPECT_EQ(scriptgate::Refusal("SELECT pg_catalog.lo_open('16385', 131072)", lo), "");
    EXPECT_EQ(scriptgate::Refusal("ALTER LARGE OBJECT 16385 OWNER TO postgres", lo), "");
    // The neighbouring number 16386 was not created by the script, so unlinking it would remove an
    // object that belongs to the target.
    EXPECT_NE(scriptgate::Refusal("SELECT pg_catalog.lo_unlink('16386')", lo), "");
}

// The tree's text with each refused statement written back as a flag by
// its source line; the other statements, the blanks and comments between
// them are as they were.
TEST(ScriptGate, ATreesRefusedStatementsAreFlaggedByTheirLines)
{
    const std::string xml =
        "<?xml version=\"1.0\"?><SQL><script_statements>"
        "<script_statement><T__CREATE line=\"0\">CREATE</T__CREATE><T__SPACE> TABLE t (id int)</T__SPACE>"
        "<T__SEMICOLON>;</T__SEMICOLON></script_statement><T__SPACE line=\"0\">\n-- a &lt;comment&gt;\n</T__SPACE>"
        "<script_statement><T__DELETE line=\"2\">DELETE</T__DELETE><T__SPACE> FROM vs.marker WHERE v = '&amp;'"
        "</T__SPACE><T__SEMICOLON>;</T__SEMICOLON></script_statement><T__SPACE>\n</T__SPACE>"
        "<script_statement><T__INSERT line=\"3\">INSERT</T__INSERT><T__SPACE> INTO t VALUES (1)</T__SPACE>"
        "<T__SEMICOLON>;</T__SEMICOLON></script_statement>"
        "</script_statements></SQL>";
    // Neither outSchema nor created is filled, so public is the run's place and vs is foreign.
    scriptgate::Places places;
    places.family = kPg;
    std::size_t flagged = 0;
    const std::string gated = scriptgate::GatedTree(xml, places, flagged);
    EXPECT_EQ(flagged, 1u);
    // The reason appears twice, in the object attribute and in the comment's text, and the source
    // line twice as well. The '&amp;' must be escaped again when it is written back, or the result
    // would no longer be well formed. The searched text stops before the semicolon, so the test
    // does not fix how that is written.
    EXPECT_NE(gated.find("<statement_needs_work line=\"3\" object=\"it names a place other than the run's (vs.marker)\">"
                         "-- Unconverted statement (line 3), needs manual work: it names a place other than the run's "
                         "(vs.marker): DELETE FROM vs.marker WHERE v = '&amp;'"),
              std::string::npos)
        << gated;
    EXPECT_NE(gated.find("CREATE</T__CREATE><T__SPACE> TABLE t (id int)</T__SPACE>"), std::string::npos) << gated;
    EXPECT_NE(gated.find("-- a &lt;comment&gt;"), std::string::npos) << gated;
    EXPECT_NE(gated.find("INSERT</T__INSERT><T__SPACE> INTO t VALUES (1)"), std::string::npos) << gated;
    // The refused statement's own token element must be gone. Were it left beside the comment, the
    // client would still be sent the DELETE.
    EXPECT_EQ(gated.find("DELETE</T__DELETE>"), std::string::npos) << gated;
    // A tree whose every statement runs comes back as it is.
    scriptgate::Places again;
    again.family = kPg;
    EXPECT_EQ(scriptgate::GatedTree("<SQL><T__SELECT line=\"0\">SELECT 1;</T__SELECT></SQL>", again, flagged),
              "<SQL><T__SELECT line=\"0\">SELECT 1;</T__SELECT></SQL>");
    // The variable still held 1 from the first tree, so a 0 here shows that GatedTree sets the
    // count for each tree and does not add to it. A caller that wants a total over several batches
    // has to sum the counts itself.
    EXPECT_EQ(flagged, 0u);
}

} // namespace

// A PostgreSQL text whose schema the run places elsewhere names the run's
// schema, a hostile name, wherever it names its own: qualifiers in every
// spelling, inside a routine's body at any depth, the names its sequence
// functions and regclass casts take as strings, its search_path settings;
// a name of another schema, a column or a string that is no name stays.
TEST(ScriptGate, APlacedTextNamesTheRunsSchemaWhereItNamedItsOwn)
{
    const std::string run = "pl \"x\"; '\\";
    // The position of src decides whether it changes. In the row with nextval, the string 'src.t'
    // selected as a value stays, while the same string cast to regclass is a name and is
    // rewritten. "Src" differs by its quoted capital, and a bare src in FROM is a relation, so
    // both stay. A search_path element written as a string takes the plain name, E'pl "x"; ''\\',
    // without identifier quotes, because there the whole string is the schema's name. Text inside
    // a dollar-quoted body needs no extra escaping, so its identifiers look like those outside.
    const struct {
        const char* text;
        const char* placed;
    } cases[] = {
        {"DELETE FROM src.t", "DELETE FROM \"pl \"\"x\"\"; '\\\".t"},
        {"SELECT \"src\" . \"t\".c FROM \"src\".t, src . u", "SELECT \"pl \"\"x\"\"; '\\\" . \"t\".c FROM \"pl \"\"x\"\"; '\\\".t, \"pl \"\"x\"\"; '\\\" . u"},
        {"SELECT other.t.c, \"Src\".t, src FROM src", "SELECT other.t.c, \"Src\".t, src FROM src"},
        {"SELECT nextval('src.s'), setval('\"src\" . s', 1), currval('other.s'), 'src.t', 'src.t'::regclass",
         "SELECT nextval(E'\"pl \"\"x\"\"; ''\\\\\".s'), setval(E'\"pl \"\"x\"\"; ''\\\\\" . s', 1), currval('other.s'), "
         "'src.t', E'\"pl \"\"x\"\"; ''\\\\\".t'::regclass"},
        {"SET search_path = src, public", "SET search_path = \"pl \"\"x\"\"; '\\\", public"},
        {"CREATE OR REPLACE FUNCTION src.f(a src.ty)\n RETURNS integer\n LANGUAGE sql\n SET search_path TO 'src', "
         "'other'\nAS $function$SELECT src.g(a) + (SELECT count(*) FROM \"src\".t)$function$",
         "CREATE OR REPLACE FUNCTION \"pl \"\"x\"\"; '\\\".f(a \"pl \"\"x\"\"; '\\\".ty)\n RETURNS integer\n LANGUAGE "
         "sql\n SET search_path TO E'pl \"x\"; ''\\\\', 'other'\nAS $function$SELECT \"pl \"\"x\"\"; '\\\".g(a) + "
         "(SELECT count(*) FROM \"pl \"\"x\"\"; '\\\".t)$function$"},
        {"CREATE FUNCTION src.f() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN NEW.n := nextval('src.s'); RETURN NEW; "
         "END$$",
         "CREATE FUNCTION \"pl \"\"x\"\"; '\\\".f() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN NEW.n := "
         "nextval(E'\"pl \"\"x\"\"; ''\\\\\".s'); RETURN NEW; END$$"},
        {"CREATE TRIGGER tr BEFORE INSERT ON src.t FOR EACH ROW EXECUTE FUNCTION src.f()",
         "CREATE TRIGGER tr BEFORE INSERT ON \"pl \"\"x\"\"; '\\\".t FOR EACH ROW EXECUTE FUNCTION \"pl \"\"x\"\"; "
         "'\\\".f()"},
        {"CHECK ((w >= src.base(0))) NO INHERIT", "CHECK ((w >= \"pl \"\"x\"\"; '\\\".base(0))) NO INHERIT"},
    };
    // The whole text is compared, so spacing such as src . u and the line breaks of a routine's
    // header have to survive the rewriting.
    for (const auto& c : cases)
        EXPECT_EQ(scriptgate::WithPlace(c.text, "src", run), c.placed) << c.text;
    // Where the schema's name is also another name of the text, its
    // qualifiers may be a row's: the caller is told.
    for (const char* text : {"CREATE FUNCTION src.f() RETURNS int LANGUAGE sql AS $$SELECT src.id FROM src.t src$$",
                             "SELECT src.id FROM src.src", "SELECT src FROM src.t"}) {
        // Declared inside the loop so that each text starts from false and cannot inherit the flag
        // of the one before. In the texts src is in turn an alias (src.t src), a relation inside
        // the schema src and a column; in the first, src.id is a column of the aliased row, and
        // taking src for the schema there would change the meaning.
        bool ambiguous = false;
        // The rewritten text is dropped on purpose, since with the flag set it cannot be relied
        // upon.
        scriptgate::WithPlace(text, "src", run, &ambiguous);
        EXPECT_TRUE(ambiguous) << text;
    }
    bool ambiguous = false;
    // Row 5 is the CREATE OR REPLACE FUNCTION text, in which every src is a qualifier or a
    // search_path element, so nothing is ambiguous. The index ties this check to the order of the
    // table: a row inserted before it would silently test another text.
    scriptgate::WithPlace(cases[5].text, "src", run, &ambiguous);
    EXPECT_FALSE(ambiguous);
    // A body whose new text would hold its dollar quote's tag takes
    // another tag.
    EXPECT_EQ(scriptgate::WithPlace("CREATE FUNCTION f() RETURNS int LANGUAGE sql AS $q$SELECT src.g()$q$", "src",
                                    "a$q$b"),
              "CREATE FUNCTION f() RETURNS int LANGUAGE sql AS $q_$SELECT \"a$q$b\".g()$q_$");
}

// A routine's own search_path setting is a place as any other name.
TEST(ScriptGate, ARoutinesSearchPathNamesItsPlaces)
{
    // The run's place is src here, so the setting may name it as an identifier or as a string,
    // beside pg_catalog or pg_temp. Each element counts: 'src', 'vs' is refused for its second
    // one. '$user' is refused even with src after it, because PostgreSQL replaces it with the name
    // of the current user, so which schema it means is not known from the text.
    const GateCase cases[] = {
        {kPg, "CREATE FUNCTION src.f() RETURNS int LANGUAGE sql SET search_path TO 'src' AS $$SELECT 1$$", ""},
        {kPg, "CREATE FUNCTION src.f() RETURNS int LANGUAGE sql SET search_path = src, pg_catalog AS $$SELECT 1$$", ""},
        {kPg, "CREATE FUNCTION src.f() RETURNS int LANGUAGE sql SECURITY DEFINER SET search_path = src, pg_temp AS "
              "$$SELECT 1$$",
         ""},
        {kPg, "CREATE FUNCTION src.f() RETURNS int LANGUAGE sql SET search_path TO '$user', 'src' AS $$SELECT 1$$",
         "search_path $user"},
        {kPg, "CREATE FUNCTION src.f() RETURNS int LANGUAGE sql SET search_path TO 'src', 'vs' AS $$SELECT 1$$",
         "search_path vs"},
        {kPg, "CREATE FUNCTION src.f() RETURNS int LANGUAGE plpgsql SET search_path = \"vs\" AS $$BEGIN RETURN 1; END$$",
         "search_path vs"},
    };
    // Passing src as the outSchema is what lets the first three rows run; with the default, src
    // would be as foreign as vs.
    for (const GateCase& c : cases)
        Expect(c, Judged(c, "src"));
}
