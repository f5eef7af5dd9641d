// The objects of a PostgreSQL source that the run does not convert: the
// catalogue query on a real PostgreSQL 15, the result document read back,
// and the log text; the MariaDB columns of a collation of their own, by
// their query on a real MariaDB 10.11.
#include "reading/structure/NotConverted.h"

#include "support/DbServers.h"

#include <gtest/gtest.h>

namespace {

using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using reading::NotConvertedObject;

TEST(NotConverted, TheQueryFindsEveryKindAndLeavesOutExtensionsAndConvertedObjects)
{
    auto& pg = PgServer::instance();
    pg.query("CREATE DATABASE not_converted");
    pg.query("CREATE SCHEMA shop;"
             "CREATE AGGREGATE shop.group_concat(text) (SFUNC = textcat, STYPE = text);"
             "CREATE TABLE shop.parent (id int); CREATE TABLE shop.child (extra int) INHERITS (shop.parent);"
             "CREATE TABLE shop.meas (d date, v int) PARTITION BY RANGE (d);"
             "CREATE TABLE shop.meas_2024 PARTITION OF shop.meas FOR VALUES FROM ('2024-01-01') TO ('2025-01-01');"
             "CREATE TYPE shop.mood AS ENUM ('sad', 'o''k', 'happy'); CREATE TYPE shop.pair AS (a int, b text);"
             "CREATE TYPE shop.span AS RANGE (subtype = int4);"
             "CREATE RULE no_delete AS ON DELETE TO shop.parent DO INSTEAD NOTHING;"
             "CREATE POLICY own_rows ON shop.parent USING (id > 0);"
             "CREATE MATERIALIZED VIEW shop.totals AS SELECT count(*) AS n FROM shop.parent;"
             "CREATE COLLATION shop.ci (provider = icu, locale = 'und-u-ks-level2', deterministic = false);"
             "CREATE TABLE shop.words (w text COLLATE shop.ci, c text COLLATE \"C\", d text);"
             // Converted or brought by an extension: not listed (a
             // collation of pg_catalog is every server's own).
             "CREATE VIEW shop.v AS SELECT 1 AS x; CREATE DOMAIN shop.d AS int CHECK (VALUE > 0);"
             "CREATE FUNCTION shop.f() RETURNS int LANGUAGE sql AS 'SELECT 1';"
             "CREATE EXTENSION citext;",
             "not_converted");
    EXPECT_EQ(pg.query(reading::PostgresNotConvertedQuery(), "not_converted"),
              "aggregate|shop|group_concat(text)|\n"
              "column collation|shop|words.w|of shop.ci, which the target has not: the column takes its table's\n"
              "composite type|shop|pair|\n"
              "enum type|shop|mood|'sad', 'o''k', 'happy'\n"
              "materialized view|shop|totals|arrives as a plain view: its rows are computed at each read, its "
              "indexes are left out\n"
              "partition|shop|meas_2024|of shop.meas\n"
              "range type|shop|span|\n"
              "row security policy|shop|parent.own_rows|\n"
              "rule|shop|parent.no_delete|\n"
              "table inheritance|shop|child|inherits shop.parent");
}

TEST(NotConverted, ResultRowsAndTheLogText)
{
    const auto objects = reading::ParseNotConverted(
        "<Result><Row kind=\"aggregate\" schema_name=\"public\" object_name=\"group_concat(text)\" note=\"\" />"
        "<Row kind=\"enum type\" schema_name=\"a&amp;b\" object_name=\"m&quot;o&lt;od\" note=\"&apos;x&apos;\" />"
        "<Row kind=\"rule\" schema_name=\"other\" object_name=\"t.r\" note=\"\" />"
        "<Row kind=\"\" schema_name=\"public\" object_name=\"nothing\" note=\"\" /></Result>");
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[1].schema, "a&b");
    EXPECT_EQ(objects[1].name, "m\"o<od");
    EXPECT_EQ(objects[1].note, "'x'");

    struct Case {
        std::set<std::string> schemas;
        const char* text;
    } cases[] = {
        {{}, "\nWarning(conversion): objects of the source that this run does not convert (recreate them by hand on "
             "the target):\n  aggregate public.group_concat(text)\n  enum type a&b.m\"o<od: 'x'\n"
             "  rule other.t.r\nNot converted, by kind: aggregate 1, enum type 1, rule 1\n"},
        {{"public"}, "\nWarning(conversion): objects of the source that this run does not convert (recreate them by "
                     "hand on the target):\n  aggregate public.group_concat(text)\nNot converted, by kind: aggregate 1\n"},
        {{"none"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reading::NotConvertedText(objects, c.schemas), c.text);
    // A name with a line break cannot start a log line of its own.
    const std::string broken = reading::NotConvertedText({{"rule", "s", "a\nb", ""}}, {});
    EXPECT_EQ(broken.find("a\nb"), std::string::npos) << broken;
}

// Into the MySQL family a view's check option and security_invoker are
// clauses of its CREATE VIEW: its other options stay named, a note of
// another form as it is.
TEST(NotConverted, AViewsOptionsLeftOutAreThoseNoClauseCarries)
{
    const struct {
        const char* note;
        const char* left;
    } cases[] = {
        {"WITH (check_option=local) is not carried", ""},
        {"WITH (security_invoker=true, check_option=cascaded) is not carried", ""},
        {"WITH (security_barrier=true, check_option=local) is not carried", "WITH (security_barrier=true) is not carried"},
        {"WITH (check_option=local, security_barrier=false, security_invoker=on) is not carried",
         "WITH (security_barrier=false) is not carried"},
        {"WITH (security_barrier=true) is not carried", "WITH (security_barrier=true) is not carried"},
        {"is UNLOGGED: the target's table is logged", "is UNLOGGED: the target's table is logged"},
        {"WITH (check_option=local", "WITH (check_option=local"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reading::ViewOptionsLeftOut(c.note), c.left) << c.note;
}

} // namespace

namespace {

// Which exported tables leave which descendants' rows out: the nearest
// exported descendant's whole subtree, by oid, or ONLY when that is every
// table below; a row whose oid is not digits makes no condition.
TEST(NotConverted, InheritedRowFiltersLeaveOutWhatAnExportedDescendantReads)
{
    auto row = [](const char* parent, const char* child, const char* oid) {
        return std::string("<Row parent_schema=\"s\" parent_name=\"") + parent + "\" child_schema=\"s\" child_name=\"" +
               child + "\" child_oid=\"" + oid + "\" />";
    };
    const std::string rows = "<Result>" + row("p", "m", "11") + row("m", "g", "12") + row("g", "gg", "13") +
                             row("q", "a", "21") + row("q", "b", "22") + row("r", "x", "3;1") + row("r", "y", "32") +
                             "</Result>";
    using Name = std::pair<std::string, std::string>;
    struct Case {
        std::set<Name> exported;
        std::map<Name, std::string> filters;
    } cases[] = {
        // The middle is not read: the top keeps its rows, not the bottom's.
        {{{"s", "p"}, {"s", "g"}}, {{{"s", "p"}, "tableoid NOT IN (12, 13)"}}},
        {{{"s", "p"}, {"s", "m"}}, {{{"s", "p"}, "ONLY"}}},
        {{{"s", "p"}, {"s", "m"}, {"s", "g"}}, {{{"s", "p"}, "ONLY"}, {{"s", "m"}, "ONLY"}}},
        {{{"s", "p"}}, {}},
        {{{"s", "q"}, {"s", "a"}}, {{{"s", "q"}, "tableoid NOT IN (21)"}}},
        {{{"s", "q"}, {"s", "a"}, {"s", "b"}}, {{{"s", "q"}, "ONLY"}}},
        {{{"s", "r"}, {"s", "x"}}, {}},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const Name& name : c.exported)
            shown += name.second + " ";
        EXPECT_EQ(reading::InheritedRowFilters(rows, c.exported), c.filters) << shown;
    }
}

} // namespace

// A column of another collation than its table's is listed, however its
// name is written, once for each table and collation with its columns; a
// table of another collation than its database's is listed too; a column
// of its table's, a JSON column (longtext of utf8mb4_bin with its
// json_valid check) and a view's are not.
TEST(NotConverted, TheMariaDbColumnsOfACollationOfTheirOwn)
{
    MariaDbServer& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS nc_coll; CREATE DATABASE nc_coll CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci");
    my.query("CREATE TABLE t (id INT, b VARCHAR(5) COLLATE utf8mb4_bin, `o``dd` VARCHAR(5) CHARACTER SET latin1,"
             " same VARCHAR(5) COLLATE utf8mb4_general_ci, j JSON, `we``ird` JSON, `c'd` TEXT COLLATE utf8mb4_bin);"
             " CREATE TABLE u (v VARCHAR(5)) COLLATE utf8mb4_bin; CREATE VIEW w AS SELECT b FROM t",
             "nc_coll");
    const std::vector<NotConvertedObject> rows =
        reading::ParseNotConverted(my.query(std::string("SELECT CONCAT('<Result>', GROUP_CONCAT(CONCAT('<Row kind=\"',"
                                                        " kind, '\" schema_name=\"', schema_name, '\" object_name=\"',"
                                                        " object_name, '\" note=\"', note, '\" />') SEPARATOR ''),"
                                                        " '</Result>') FROM (") +
                                                reading::MySqlColumnCollationQuery() + ") q WHERE schema_name = 'nc_coll'"));
    std::string listed;
    for (const NotConvertedObject& row : rows)
        listed += row.kind + "|" + row.schema + "|" + row.name + "|" + row.note + "\n";
    EXPECT_EQ(listed, "column collation|nc_coll|t.b, c'd|of utf8mb4_bin, which PostgreSQL has not: the columns take "
                      "the database's\n"
                      "column collation|nc_coll|t.o`dd|of latin1_swedish_ci, which PostgreSQL has not: the column takes "
                      "the database's\n"
                      "table collation|nc_coll|u|of utf8mb4_bin, which PostgreSQL has not: its columns take the "
                      "database's\n");
    my.query("DROP DATABASE nc_coll");
}
