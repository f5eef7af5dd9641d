// Views over views, run as a user runs them: bin/Morvane reads a live
// PostgreSQL 15, MariaDB or SQLite source, bin/VQImLA loads the scripts into
// a throwaway PostgreSQL or MariaDB. The views read each other in every
// order of their names (a chain whose names fall, one whose names rise, a
// view over two views, a PostgreSQL materialized view): each must be
// created after what it reads, arrive and return its rows, and the import
// end with 0; the converter ends with 0 unless it made a materialized view
// a plain one, which it names and counts. A PostgreSQL view's comment
// arrives in PostgreSQL, and is named as lost in MariaDB.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::Migration;
using morvane::testing::PgServer;
using morvane::testing::TempDir;

namespace {

struct View {
    const char* name;
    const char* select;  // "%s" stands for the schema's prefix
};

// z_base < m_mid < a_top read downwards by name, c_first < d_second
// upwards; b_both reads one of each chain, e_last reads the top of the
// falling one.
const View kViews[] = {
    {"z_base", "SELECT id, v FROM %st"},
    {"m_mid", "SELECT id, v FROM %sz_base"},
    {"a_top", "SELECT id, v FROM %sm_mid"},
    {"c_first", "SELECT id, v FROM %st"},
    {"d_second", "SELECT id, v FROM %sc_first"},
    {"b_both", "SELECT z.id, z.v FROM %sz_base z JOIN %sd_second d ON d.id = z.id"},
    {"e_last", "SELECT id, v FROM %sa_top"},
};
const char* kRows = "1:a|2:b|3:c";

std::string Prefixed(const char* text, const std::string& prefix)
{
    std::string out;
    for (const char* p = text; *p; ++p)
        if (p[0] == '%' && p[1] == 's') {
            out += prefix;
            ++p;
        } else {
            out += *p;
        }
    return out;
}

// The source's DDL: the table, then the views in an order each can be made.
std::string SourceSql(const std::string& prefix)
{
    std::string sql = "CREATE TABLE " + prefix + "t (id INT PRIMARY KEY, v VARCHAR(20));"
                      "INSERT INTO " + prefix + "t VALUES (1, 'a'), (2, 'b'), (3, 'c');";
    for (const View& view : kViews)
        sql += "CREATE VIEW " + prefix + view.name + " AS " + Prefixed(view.select, prefix) + ";";
    return sql;
}

enum class Source { PostgreSql, MariaDb, Sqlite };
enum class Target { PostgreSql, MariaDb };

struct Leg {
    Source source;
    Target target;
};

void PrintTo(const Leg& leg, std::ostream* out)
{
    const char* sources[] = {"PostgreSQL", "MariaDB", "SQLite"};
    *out << sources[static_cast<int>(leg.source)] << " into "
         << (leg.target == Target::PostgreSql ? "PostgreSQL" : "MariaDB");
}

class ViewOrder : public ::testing::TestWithParam<Leg> {};

TEST_P(ViewOrder, ViewsOverViewsInEveryNameOrderArriveAndWork)
{
    const Leg leg = GetParam();
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    TempDir work;

    std::string odbcIni;
    std::vector<std::string> args;
    std::string targetSchema;  // where the views stand on the target
    if (leg.source == Source::PostgreSql) {
        pg.query("DROP DATABASE IF EXISTS vo_source WITH (FORCE)");
        pg.query("CREATE DATABASE vo_source");
        // A materialized view over a view with a later name: it arrives as a
        // plain view, after what it reads, and is counted for manual work.
        // A commented view: PostgreSQL keeps its comment, MariaDB has no
        // view comments and names the view that loses it.
        pg.query("CREATE SCHEMA vo;" + SourceSql("vo.") +
                     "CREATE MATERIALIZED VIEW vo.b_mat AS SELECT id, v FROM vo.e_last;"
                     "COMMENT ON VIEW vo.a_top IS 'the top''s view';",
                 "vo_source");
        odbcIni = morvane::testing::PgSource("vo_source");
        args = {"/U=" + pg.user(), "/T=vo.*", "/V=vo.*"};
        targetSchema = "vo";
    } else if (leg.source == Source::MariaDb) {
        my.query("DROP DATABASE IF EXISTS vo; CREATE DATABASE vo CHARACTER SET utf8mb4; SET GLOBAL local_infile = 1;");
        my.query(SourceSql(""), "vo");
        odbcIni = morvane::testing::MariaDbSource("vo");
        args = {"/U=root", "/T=vo.*", "/V=vo.*"};
        targetSchema = "vo";
    } else {
        const fs::path db = work / "source.db";
        const auto made = morvane::testing::runProcess({"sqlite3", "-bail", db.string(), SourceSql("")});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        odbcIni = morvane::testing::SqliteSource(db);
        args = {"/T=*.*", "/V=*.*"};
        targetSchema = "public";
    }

    std::string launcher;
    if (leg.target == Target::PostgreSql) {
        pg.query("DROP DATABASE IF EXISTS vo_target WITH (FORCE)");
        pg.query("CREATE DATABASE vo_target");
        if (targetSchema != "public")
            pg.query("CREATE SCHEMA " + targetSchema, "vo_target");
        args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1:" + std::to_string(pg.port()),
                                 "/TD=vo_target", "/TU=" + pg.user()});
        launcher = "PostgreSQL";
    } else {
        my.query("DROP DATABASE IF EXISTS vo_target; CREATE DATABASE vo_target CHARACTER SET utf8mb4;"
                 " SET GLOBAL local_infile = 1;");
        args.insert(args.end(), {"/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()), "/TD=vo_target",
                                 "/TU=root"});
        launcher = "MariaDB";
    }

    const Migration run = morvane::testing::Migrate(work.path(), odbcIni, args, launcher);
    const std::string describe = Describe(run);
    // A run that converts no comments writes no COMMENT ON VIEW either.
    if (leg.source == Source::PostgreSql && leg.target == Target::PostgreSql) {
        morvane::testing::MigrationSetup noComments;
        noComments.options = "[DDL]\nCONVERT_COMMENTS=No\n";
        noComments.import = false;
        TempDir again;
        const Migration plain = morvane::testing::Migrate(again.path(), odbcIni, args, launcher, noComments);
        const fs::path view = plain.out / "vo_a_top.sql";
        ASSERT_TRUE(fs::exists(view)) << Describe(plain);
        EXPECT_EQ(morvane::testing::readFile(view).find("COMMENT ON"), std::string::npos)
            << morvane::testing::readFile(view);
        EXPECT_NE(morvane::testing::readFile(plain.out / "vo_b_mat.sql").find("CREATE"), std::string::npos);
    }
    const bool materialized = leg.source == Source::PostgreSql;
    if (materialized) {
        EXPECT_NE(run.convert.exitCode, 0) << describe;
        EXPECT_NE(run.log.find("Views: 8, converted 8, failed 0"), std::string::npos) << describe;
        EXPECT_NE(run.log.find("materialized view vo.b_mat: arrives as a plain view"), std::string::npos) << describe;
        EXPECT_NE(run.log.find("Left for manual work: 1 materialized view"), std::string::npos) << describe;
    } else {
        EXPECT_EQ(run.convert.exitCode, 0) << describe;
        EXPECT_NE(run.log.find("Views: 7, converted 7, failed 0"), std::string::npos) << describe;
    }
    EXPECT_EQ(run.import.exitCode, 0) << describe;
    if (leg.source == Source::PostgreSql && leg.target == Target::PostgreSql)
        EXPECT_EQ(pg.query("SELECT obj_description('vo.a_top'::regclass, 'pg_class')", "vo_target"), "the top's view")
            << describe;
    if (leg.source == Source::PostgreSql && leg.target == Target::MariaDb)
        EXPECT_NE(run.log.find("the comment of the view \"a_top\" is dropped: the MySQL family keeps no comment on a "
                               "view"),
                  std::string::npos)
            << describe;

    std::vector<std::string> names;
    for (const View& view : kViews)
        names.push_back(view.name);
    if (materialized)
        names.push_back("b_mat");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string rows =
            leg.target == Target::PostgreSql
                ? pg.query("SELECT string_agg(id || ':' || v, '|' ORDER BY id) FROM " + targetSchema + "." + name,
                           "vo_target")
                : my.query("SELECT GROUP_CONCAT(CONCAT(id, ':', v) ORDER BY id SEPARATOR '|') FROM " + name,
                           "vo_target");
        EXPECT_EQ(rows, kRows) << describe;
    }
}

std::string LegName(const ::testing::TestParamInfo<Leg>& info)
{
    static const char* const kSources[] = {"PostgreSql", "MariaDb", "Sqlite"};
    return std::string("From") + kSources[static_cast<int>(info.param.source)] + "Into" +
           (info.param.target == Target::PostgreSql ? "PostgreSql" : "MariaDb");
}

INSTANTIATE_TEST_SUITE_P(EverySource, ViewOrder,
                         ::testing::Values(Leg{Source::PostgreSql, Target::PostgreSql},
                                           Leg{Source::PostgreSql, Target::MariaDb},
                                           Leg{Source::MariaDb, Target::PostgreSql},
                                           Leg{Source::Sqlite, Target::PostgreSql}),
                         LegName);

} // namespace
