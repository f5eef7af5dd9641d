// PostgreSQL indexes named by unreserved keywords (if, key), which the
// server's own index text writes unquoted, and a unique index over the rows
// whose key is not NULL, run as a user runs them: bin/Morvane reads the
// source, bin/VQImLA loads the scripts into a throwaway PostgreSQL or
// MariaDB. Each index arrives under its name on the columns it keys (the
// partial unique one as MariaDB's UNIQUE, which admits many NULLs as the
// predicate did), and both programs end with 0.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::Migration;
using morvane::testing::PgServer;
using morvane::testing::TempDir;

namespace {

enum class Target { PostgreSql, MariaDb };

void PrintTo(Target target, std::ostream* out) { *out << (target == Target::PostgreSql ? "PostgreSQL" : "MariaDB"); }

class PgIndexNames : public ::testing::TestWithParam<Target> {};

TEST_P(PgIndexNames, IndexesNamedByUnreservedKeywordsArrive)
{
    const Target target = GetParam();
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    TempDir work;
    pg.query("DROP DATABASE IF EXISTS pin_source WITH (FORCE)");
    pg.query("CREATE DATABASE pin_source");
    pg.query("CREATE SCHEMA pin; CREATE TABLE pin.t (id int PRIMARY KEY, a int, b varchar(20), s varchar(20));"
             "CREATE INDEX \"if\" ON pin.t (a); CREATE UNIQUE INDEX \"key\" ON pin.t (b);"
             "CREATE UNIQUE INDEX s_set ON pin.t (s) WHERE s IS NOT NULL;"
             "INSERT INTO pin.t VALUES (1, 10, 'x', NULL), (2, 20, 'y', NULL), (3, 30, 'z', 'only');",
             "pin_source");

    std::vector<std::string> args = {"/U=" + pg.user(), "/T=pin.*"};
    std::string launcher;
    if (target == Target::PostgreSql) {
        pg.query("DROP DATABASE IF EXISTS pin_target WITH (FORCE)");
        pg.query("CREATE DATABASE pin_target");
        pg.query("CREATE SCHEMA pin", "pin_target");
        args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1:" + std::to_string(pg.port()),
                                 "/TD=pin_target", "/TU=" + pg.user()});
        launcher = "PostgreSQL";
    } else {
        my.query("DROP DATABASE IF EXISTS pin_target; CREATE DATABASE pin_target CHARACTER SET utf8mb4;"
                 " SET GLOBAL local_infile = 1;");
        args.insert(args.end(),
                    {"/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()), "/TD=pin_target", "/TU=root"});
        launcher = "MariaDB";
    }
    const Migration run =
        morvane::testing::Migrate(work.path(), morvane::testing::PgSource("pin_source"), args, launcher);
    const std::string describe = Describe(run);
    EXPECT_EQ(run.convert.exitCode, 0) << describe;
    EXPECT_EQ(run.import.exitCode, 0) << describe;
    const std::string indexes =
        target == Target::PostgreSql
            ? pg.query("SELECT string_agg(indexname || ':' || regexp_replace(indexdef, '^.* USING ', ''), '|'"
                       " ORDER BY indexname) FROM pg_indexes WHERE schemaname = 'pin' AND indexname <> 't_pkey'",
                       "pin_target")
            : my.query("SELECT GROUP_CONCAT(CONCAT(INDEX_NAME, ':', NON_UNIQUE, ':', COLUMN_NAME) ORDER BY INDEX_NAME"
                       " SEPARATOR '|') FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = 'pin_target'"
                       " AND INDEX_NAME <> 'PRIMARY'");
    EXPECT_EQ(indexes, target == Target::PostgreSql ? "if:btree (a)|key:btree (b)|s_set:btree (s) WHERE (s IS NOT NULL)"
                                                    : "if:1:a|key:0:b|s_set:0:s")
        << describe;
    const std::string rows =
        target == Target::PostgreSql
            ? pg.query("SELECT string_agg(id || ':' || coalesce(s, '-'), ',' ORDER BY id) FROM pin.t", "pin_target")
            : my.query("SELECT GROUP_CONCAT(CONCAT(id, ':', COALESCE(s, '-')) ORDER BY id) FROM t", "pin_target");
    EXPECT_EQ(rows, "1:-,2:-,3:only") << describe;
}

// Columns and a table named by words PostgreSQL leaves unreserved and the
// converter's grammar reads as names (set, update, drop, by, view, if): the
// server's texts of the table, its index and its check name them bare, and
// they arrive under their names with their rows, quoted where the target
// reserves them.
TEST_P(PgIndexNames, ColumnsNamedByUnreservedKeywordsArrive)
{
    const Target target = GetParam();
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    TempDir work;
    pg.query("DROP DATABASE IF EXISTS pkw_source WITH (FORCE)");
    pg.query("CREATE DATABASE pkw_source");
    pg.query("CREATE SCHEMA pkw; CREATE TABLE pkw.set (id int PRIMARY KEY, set varchar(20), update date,"
             " drop int CHECK (drop >= 0), by varchar(20), view varchar(20), if int);"
             "CREATE INDEX set_update ON pkw.set (update, set);"
             "INSERT INTO pkw.set VALUES (1, 's', '2024-01-02', 3, 'b', 'v', 5), (2, NULL, NULL, 0, NULL, NULL, NULL);",
             "pkw_source");

    std::vector<std::string> args = {"/U=" + pg.user(), "/T=pkw.*"};
    std::string launcher;
    if (target == Target::PostgreSql) {
        pg.query("DROP DATABASE IF EXISTS pkw_target WITH (FORCE)");
        pg.query("CREATE DATABASE pkw_target");
        pg.query("CREATE SCHEMA pkw", "pkw_target");
        args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1:" + std::to_string(pg.port()),
                                 "/TD=pkw_target", "/TU=" + pg.user()});
        launcher = "PostgreSQL";
    } else {
        my.query("DROP DATABASE IF EXISTS pkw_target; CREATE DATABASE pkw_target CHARACTER SET utf8mb4;"
                 " SET GLOBAL local_infile = 1;");
        args.insert(args.end(),
                    {"/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()), "/TD=pkw_target", "/TU=root"});
        launcher = "MariaDB";
    }
    const Migration run =
        morvane::testing::Migrate(work.path(), morvane::testing::PgSource("pkw_source"), args, launcher);
    const std::string describe = Describe(run);
    EXPECT_EQ(run.convert.exitCode, 0) << describe;
    EXPECT_EQ(run.import.exitCode, 0) << describe;
    const std::string rows =
        target == Target::PostgreSql
            ? pg.query("SELECT string_agg(concat_ws(':', id, set, update, drop, by, view, if), ',' ORDER BY id)"
                       " FROM pkw.set", "pkw_target")
            : my.query("SELECT GROUP_CONCAT(CONCAT_WS(':', id, `set`, `update`, `drop`, `by`, `view`, `if`)"
                       " ORDER BY id) FROM `set`", "pkw_target");
    EXPECT_EQ(rows, "1:s:2024-01-02:3:b:v:5,2:0") << describe;
    const std::string index =
        target == Target::PostgreSql
            ? pg.query("SELECT regexp_replace(indexdef, '^.* USING ', '') FROM pg_indexes WHERE schemaname = 'pkw'"
                       " AND indexname = 'set_update'", "pkw_target")
            : my.query("SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM information_schema.STATISTICS"
                       " WHERE TABLE_SCHEMA = 'pkw_target' AND INDEX_NAME = 'set_update'");
    EXPECT_EQ(index, target == Target::PostgreSql ? "btree (update, set)" : "update,set") << describe;
    // The check arrived: the target refuses a row it refuses.
    if (target == Target::PostgreSql)
        EXPECT_NE(pg.psql("INSERT INTO pkw.set (id, drop) VALUES (3, -1)", "pkw_target").exitCode, 0);
    else
        EXPECT_NE(my.mysql("INSERT INTO `set` (id, `drop`) VALUES (3, -1)", "pkw_target").exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(BothTargets, PgIndexNames, ::testing::Values(Target::PostgreSql, Target::MariaDb),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             return std::string(info.param == Target::PostgreSql ? "IntoPostgreSql" : "IntoMariaDb");
                         });

} // namespace
