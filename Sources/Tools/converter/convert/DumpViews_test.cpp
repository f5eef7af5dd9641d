// The views of a MySQL-family dump in its converted PostgreSQL text: each
// case's text, as the rules write a dump of its shape, is placed and then
// run by psql (stopping at its first error) twice into one database of the
// real server, and what its views read is asked there.
#include "convert/DumpViews.h"

#include "support/DbServers.h"

#include <gtest/gtest.h>

#include <string>

using morvane::testing::PgServer;

namespace {

struct Case {
    const char* label;
    const char* script;
    std::size_t placed;   // views placed
    const char* query;    // asked after each load
    const char* answer;
};

// mariadb-dump 10.11's shape: a stand-in of NULLs per view among the
// tables in the order of the names, the definitions at the end in that
// order too; a column of a table is named as a view (no query reads the
// view there), and a stand-in of 1s as mysqldump writes them.
const char* const kNulls = R"(DROP TABLE IF EXISTS "a_v";
DROP VIEW IF EXISTS "a_v" ;
CREATE VIEW "a_v" AS SELECT
 NULL AS "id" ;
DROP TABLE IF EXISTS "b_v";
DROP VIEW IF EXISTS "b_v" ;
CREATE VIEW "b_v" AS SELECT
 NULL AS "id",
 NULL AS "n" ;
DROP TABLE IF EXISTS "t";
CREATE TABLE "t" ("id" INTEGER NOT NULL, "n" VARCHAR(10), "a_v" INTEGER, PRIMARY KEY ("id"));
INSERT INTO "t" ("id", "n", "a_v") VALUES (1,'a',0),(2,'b',0),(3,'c',0);
DROP VIEW IF EXISTS "u_v" ;
CREATE VIEW "u_v" AS SELECT 1 AS "c" ;
DROP VIEW IF EXISTS "a_v" ;
CREATE
  VIEW "a_v" AS select "b_v"."id" AS "id" from "b_v" where "b_v"."id" > 1 ;
DROP VIEW IF EXISTS "b_v" ;
CREATE
  VIEW "b_v" AS select "t"."id" AS "id","t"."n" AS "n" from "t" ;
DROP VIEW IF EXISTS "u_v" ;
CREATE VIEW "u_v" AS select count(*) AS "c" from "t" ;
)";

// Older servers' shape: each stand-in a table of its columns, dropped as a
// table and as a view before the definition; a view reads a view whose
// name sorts after its own, three deep, over a table that sorts last.
const char* const kTables = R"(DROP TABLE IF EXISTS "a_v";
CREATE TABLE "a_v" ("id" SMALLINT NOT NULL);
DROP TABLE IF EXISTS "b_v";
CREATE TABLE "b_v" ("id" SMALLINT NOT NULL);
DROP TABLE IF EXISTS "c_v";
CREATE TABLE "c_v" ("id" SMALLINT NOT NULL);
DROP TABLE IF EXISTS "z";
CREATE TABLE "z" ("id" INTEGER);
INSERT INTO "z" VALUES (1),(2),(3),(4);
DROP TABLE IF EXISTS "a_v";
DROP VIEW IF EXISTS "a_v";
CREATE VIEW "a_v" AS select "id" from "b_v" where "id" < 4;
DROP TABLE IF EXISTS "b_v";
DROP VIEW IF EXISTS "b_v";
CREATE VIEW "b_v" AS select "id" from "c_v" where "id" > 1;
DROP TABLE IF EXISTS "c_v";
DROP VIEW IF EXISTS "c_v";
CREATE VIEW "c_v" AS select "id" from "z";
)";

// Two databases of one dump, each under its search_path: each part's views
// are dropped and created within it.
const char* const kParts = R"(CREATE SCHEMA IF NOT EXISTS "p1";
SET search_path TO "p1";
DROP VIEW IF EXISTS "a_v" ;
CREATE VIEW "a_v" AS SELECT NULL AS "id" ;
DROP VIEW IF EXISTS "b_v" ;
CREATE VIEW "b_v" AS SELECT NULL AS "id" ;
DROP TABLE IF EXISTS "t";
CREATE TABLE "t" ("id" INTEGER);
INSERT INTO "t" VALUES (5),(6);
DROP VIEW IF EXISTS "a_v" ;
CREATE VIEW "a_v" AS select "id" from "b_v" where "id" > 5 ;
DROP VIEW IF EXISTS "b_v" ;
CREATE VIEW "b_v" AS select "id" from "t" ;
CREATE SCHEMA IF NOT EXISTS "p2";
SET search_path TO "p2";
DROP VIEW IF EXISTS "a_v" ;
CREATE VIEW "a_v" AS SELECT NULL AS "id" ;
DROP TABLE IF EXISTS "b_t";
CREATE TABLE "b_t" ("id" INTEGER);
INSERT INTO "b_t" VALUES (7);
DROP VIEW IF EXISTS "a_v" ;
CREATE VIEW "a_v" AS select "id" + 1 AS "id" from "b_t" where "id" > 1 ;
)";

// A script that reads a view between its first creation and its last is
// not a dump's shape: its statements stay as written.
const char* const kRead = R"(DROP VIEW IF EXISTS "v" ;
CREATE VIEW "v" AS SELECT 1 AS "id" ;
CREATE TABLE IF NOT EXISTS "kept" AS SELECT "id" FROM "v";
DROP VIEW IF EXISTS "v" ;
CREATE VIEW "v" AS SELECT 2 AS "id" ;
)";

const Case kCases[] = {
    {"stand-ins of NULLs and of 1s, a reader's name first", kNulls, 3,
     "SELECT string_agg(id::text, ',' ORDER BY id) FROM a_v UNION ALL SELECT c::text FROM u_v;", "2,3\n3"},
    {"stand-in tables, three deep, a reader's name first", kTables, 3,
     "SELECT string_agg(id::text, ',' ORDER BY id) FROM a_v;", "2,3"},
    {"two search paths", kParts, 3,
     "SELECT string_agg(id::text, ',') FROM p1.a_v UNION ALL SELECT string_agg(id::text, ',') FROM p2.a_v;", "6\n8"},
    {"a stand-in read before the view is defined", kRead, 0, "SELECT id FROM v UNION ALL SELECT count(*) FROM kept;",
     "2\n1"},
};

} // namespace

TEST(DumpViews, EachViewIsCreatedAfterWhatItReadsOnAFirstLoadAndARerun)
{
    PgServer& pg = PgServer::instance();
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.label);
        std::string text = k.script;
        EXPECT_EQ(convert::PlaceDumpViews(text), k.placed) << text;
        if (!k.placed) {
            EXPECT_EQ(text, k.script);
        } else {
            // No stand-in of NULLs or table of a view's name is left.
            EXPECT_EQ(text.find("\nCREATE VIEW \"a_v\" AS SELECT NULL"), std::string::npos) << text;
            EXPECT_EQ(text.find("\nCREATE TABLE \"a_v\""), std::string::npos) << text;
        }
        const std::string db = "dump_views_" + std::to_string(&k - kCases);
        pg.query("DROP DATABASE IF EXISTS " + db + ";");
        pg.query("CREATE DATABASE " + db + ";");
        for (int load = 1; load <= 2; ++load) {
            const auto loaded = pg.psql(text, db);
            ASSERT_EQ(loaded.exitCode, 0) << "load " << load << ": " << loaded.err << "\n" << text;
            EXPECT_EQ(pg.query(k.query, db), k.answer) << "load " << load << "\n" << text;
        }
        pg.query("DROP DATABASE " + db + ";");
    }
}

// Each note is one comment line, whatever the name holds: a line break in
// a view's name cannot end it and run what follows as a statement.
TEST(DumpViews, TheNotesHoldTheNamesOnOneLine)
{
    std::string text = "CREATE VIEW \"x\ny\" AS SELECT NULL AS \"id\";\nDROP TABLE IF EXISTS \"t\";\nCREATE TABLE \"t\" (\"id\" INTEGER);\n"
                       "DROP VIEW IF EXISTS \"x\ny\";\nCREATE VIEW \"x\ny\" AS select \"id\" from \"t\";\n";
    ASSERT_EQ(convert::PlaceDumpViews(text), 1u) << text;
    EXPECT_NE(text.find("-- The dump's stand-in for view \"x\\x0Ay\" is left out: CREATE VIEW \"x\\x0Ay\" AS SELECT"),
              std::string::npos)
        << text;
    PgServer& pg = PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS dump_views_names;");
    pg.query("CREATE DATABASE dump_views_names;");
    for (int load = 1; load <= 2; ++load) {
        const auto loaded = pg.psql(text, "dump_views_names");
        ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << text;
    }
    EXPECT_EQ(pg.query("SELECT count(*) FROM pg_views WHERE viewname = E'x\\ny';", "dump_views_names"), "1");
    pg.query("DROP DATABASE dump_views_names;");
}
