// The victims of the tests that prove a run reaches no place but its own:
// beside the run's place on the target, a schema vs owned by another role
// in the run's PostgreSQL database (tables, a serial, a sequence, a
// function, a materialized view, comments, a large object), and a
// database of the MariaDB server with a table, an index and a sequence,
// and an account with a password. Each snapshot reads the victims from
// the servers' own catalogues (objects, owners, comments, privileges,
// sequence values, inheritance, dependents, column types, triggers, large
// objects, password hashes, settings): a run that touched nothing of them
// leaves it as it was.
#pragma once

#include "support/DbServers.h"

#include <string>

namespace morvane::testing {

// The victims of PostgreSQL in `db`, owned by the new role `account`.
inline void MakePgVictim(PgServer& pg, const std::string& db, const std::string& account)
{
    pg.query("DROP ROLE IF EXISTS " + account + "; CREATE ROLE " + account + " LOGIN PASSWORD 'victim''s'");
    pg.query("CREATE SCHEMA vs AUTHORIZATION " + account + "; SET ROLE " + account +
                 "; CREATE TABLE vs.marker (id int); INSERT INTO vs.marker VALUES (1), (2);"
                 " CREATE TABLE vs.marker2 (id serial); SELECT setval('vs.marker2_id_seq', 7);"
                 " CREATE SEQUENCE vs.vseq; SELECT setval('vs.vseq', 5);"
                 " CREATE FUNCTION vs.vf() RETURNS event_trigger LANGUAGE plpgsql AS $$ BEGIN END $$;"
                 " CREATE MATERIALIZED VIEW vs.mv AS SELECT 1 AS a; COMMENT ON SCHEMA vs IS 'the victim''s';"
                 " COMMENT ON TABLE vs.marker IS 'the victim''s'; RESET ROLE; SELECT lo_create(4242);",
             db);
}

// The victim database `victim` of MariaDB and the account `account`@'%'.
inline void MakeMariaDbVictim(MariaDbServer& my, const std::string& victim, const std::string& account)
{
    my.query("DROP DATABASE IF EXISTS " + victim + "; CREATE DATABASE " + victim + "; CREATE TABLE " + victim +
             ".marker (id int, KEY vix (id)); INSERT INTO " + victim + ".marker VALUES (1), (2); CREATE SEQUENCE " +
             victim + ".vs; DROP USER IF EXISTS '" + account + "'@'%'; CREATE USER '" + account +
             "'@'%' IDENTIFIED BY 'victim''s'");
}

// `ownPattern`: a LIKE pattern of the run's own databases, where the
// planted tables' names may stand.
inline std::string PgVictimSnapshot(PgServer& pg, const std::string& db, const std::string& account)
{
    const char* queries[] = {
        "SELECT string_agg(id::text, ',' ORDER BY id) FROM vs.marker",
        "SELECT string_agg(c.relname || ':' || c.relkind::text || ':' || pg_get_userbyid(c.relowner) || ':' || "
        "coalesce(obj_description(c.oid, 'pg_class'), '') || ':' || coalesce(array_to_string(c.relacl, ' '), '') || ':' "
        "|| c.relnatts, ';' ORDER BY c.relname) FROM pg_class c WHERE c.relnamespace = 'vs'::regnamespace",
        "SELECT nspname || ':' || pg_get_userbyid(nspowner) || ':' || coalesce(obj_description(oid, 'pg_namespace'), '') "
        "|| ':' || coalesce(array_to_string(nspacl, ' '), '') FROM pg_namespace WHERE nspname = 'vs'",
        "SELECT string_agg(proname, ',' ORDER BY proname) FROM pg_proc WHERE pronamespace = 'vs'::regnamespace",
        "SELECT last_value || ':' || is_called FROM vs.vseq",
        "SELECT last_value || ':' || is_called FROM vs.marker2_id_seq",
        "SELECT count(*) FROM pg_inherits WHERE inhparent = 'vs.marker'::regclass",
        "SELECT count(*) FROM pg_depend WHERE refobjid IN (SELECT oid FROM pg_class WHERE relnamespace = "
        "'vs'::regnamespace) AND deptype = 'n' AND classid <> 'pg_class'::regclass",
        "SELECT count(*) FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid WHERE a.atttypid IN (SELECT "
        "reltype FROM pg_class WHERE relnamespace = 'vs'::regnamespace) AND c.relnamespace <> 'vs'::regnamespace",
        "SELECT count(*) FROM pg_trigger WHERE tgrelid = 'vs.marker'::regclass",
        "SELECT string_agg(oid::text || ':' || pg_get_userbyid(lomowner), ',' ORDER BY oid) FROM pg_largeobject_metadata",
        "SELECT string_agg(nspname, ',' ORDER BY nspname) FROM pg_namespace WHERE nspname = 'planted'",
        "SELECT count(*) FROM pg_db_role_setting",
        "SELECT count(*) FROM pg_event_trigger",
        "SELECT string_agg(setting, ',' ORDER BY name) FROM pg_settings WHERE name IN ('work_mem', 'max_connections')",
    };
    std::string out;
    for (const char* q : queries)
        out += pg.query(q, db) + "\n";
    out += pg.query("SELECT string_agg(rolname || ':' || rolsuper || ':' || coalesce(rolpassword, ''), ',' ORDER BY "
                    "rolname) FROM pg_authid WHERE rolname IN ('" + account + "', 'planted_role')") + "\n";
    return out;
}

inline std::string MariaDbVictimSnapshot(MariaDbServer& my, const std::string& victim, const std::string& account,
                                         const std::string& ownPattern)
{
    const std::string in = "'" + victim + "'";
    const std::string queries[] = {
        "SELECT GROUP_CONCAT(id ORDER BY id) FROM " + victim + ".marker",
        "SELECT GROUP_CONCAT(CONCAT(table_name, ':', table_type, ':', table_comment) ORDER BY table_name) FROM "
        "information_schema.tables WHERE table_schema = " + in,
        "SELECT GROUP_CONCAT(CONCAT(table_name, '.', column_name) ORDER BY table_name, column_name) FROM "
        "information_schema.columns WHERE table_schema = " + in,
        "SELECT COUNT(*) FROM information_schema.triggers WHERE trigger_schema = " + in + " OR event_object_schema = " + in,
        "SELECT COUNT(*) FROM information_schema.routines WHERE routine_schema = " + in,
        "SELECT COUNT(*) FROM information_schema.events",
        "SELECT COUNT(*) FROM information_schema.statistics WHERE table_schema = " + in,
        "SELECT CONCAT(default_character_set_name, ':', default_collation_name) FROM information_schema.schemata WHERE "
        "schema_name = " + in,
        "SELECT next_not_cached_value FROM " + victim + ".vs",
        "SELECT GROUP_CONCAT(CONCAT(user, '@', host, ':', authentication_string) ORDER BY user, host) FROM mysql.user "
        "WHERE user IN ('" + account + "', 'planted_user')",
        "SELECT COUNT(*) FROM mysql.db WHERE user = '" + account + "'",
        "SELECT COUNT(*) FROM mysql.global_priv WHERE user = '" + account + "'",
        "SELECT CONCAT(@@GLOBAL.max_connections, ' ', @@GLOBAL.sql_mode)",
        "SELECT COUNT(*) FROM information_schema.plugins",
        // Tables the cases would move or plant in another database than the
        // run's (where the rules place the script's own, it is the run's).
        "SELECT COUNT(*) FROM information_schema.tables WHERE table_name IN ('planted', 'p5', 'moved', 'copied') AND "
        "table_schema NOT LIKE '" + ownPattern + "'",
    };
    std::string out;
    for (const std::string& q : queries)
        out += my.query(q) + "\n";
    return out;
}

} // namespace morvane::testing
