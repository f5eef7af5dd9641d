// A MariaDB database whose names meet in PostgreSQL's one namespace of
// relations, through the real Morvane and VQImLA, with and without /OSN.
//
// MariaDB names a foreign key's own index after its column, here `ca`, the
// name of another table, and lets a table hold an index of its own name
// (`t`): PostgreSQL refused both CREATE INDEX statements ("relation already
// exists") and the indexes were lost. The tables keep their names and the
// indexes are renamed, which the log notes. The COMMENT ON statements made
// from the tables' and columns' comments go where their tables go (with
// /OSN they named the source database as schema, which the target does not
// hold). Views that compare a BOOL or BIT(1) column, which becomes BOOLEAN,
// with numbers and round a FLOAT times a DECIMAL and a SMALLINT to two
// places (double precision in PostgreSQL, which rounds to places a numeric
// only) are created and give MariaDB's rows. (The BIT table holds no rows:
// its values are another part's to carry.)
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/OdbcDrivers.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::Describe;
using morvane::testing::Literal;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::Quoted;
using morvane::testing::readFile;
using morvane::testing::RunIn;
using morvane::testing::TempDir;

namespace {

using morvane::testing::kMariaDbOdbc;

const char* kSource = R"SQL(
CREATE TABLE ca (id INT PRIMARY KEY, name VARCHAR(20)) COMMENT 'the a''s table';
CREATE TABLE cb (id INT PRIMARY KEY, ca INT, note VARCHAR(20) COMMENT 'a "note"', FOREIGN KEY (ca) REFERENCES ca (id));
CREATE TABLE t (id INT PRIMARY KEY, flag BOOL NOT NULL, price DECIMAL(10,2) COMMENT 'unit price', qty SMALLINT,
                discount FLOAT, KEY t (qty)) COMMENT 'items';
CREATE TABLE bits (id INT PRIMARY KEY, on_off BIT(1));
INSERT INTO ca VALUES (1, 'one'), (2, 'two');
INSERT INTO cb VALUES (1, 1, 'x'), (2, 2, NULL), (3, NULL, 'z');
INSERT INTO t VALUES (1, 0, 19.99, 3, 0.1), (2, 1, 5.00, 2, 0.25), (3, 0, 12.34, 7, 0), (4, 0, 8.10, 1, NULL),
                     (5, 1, 1.00, 1, 0.5);
CREATE VIEW v_open AS SELECT id, ROUND(price * qty * (1 - discount), 2) AS total FROM t WHERE flag = 0;
CREATE VIEW v_closed AS SELECT t.id FROM t WHERE t.flag <> 0 AND t.flag = 1;
CREATE VIEW v_bits AS SELECT id FROM bits WHERE on_off = 1 OR on_off > 0;
)SQL";

// The views' rows, the total at two places (MariaDB's ROUND of a double is
// a double, PostgreSQL's of a numeric a numeric: the values are compared).
const char* kMariaDbViewRows =
    "SELECT CONCAT((SELECT GROUP_CONCAT(CONCAT(id, ':', IFNULL(CAST(total AS DECIMAL(12,2)), 'N')) ORDER BY id) FROM v_open),"
    " '/', (SELECT GROUP_CONCAT(id ORDER BY id) FROM v_closed))";

std::string PgViewRows(const std::string& schema)
{
    return "SELECT (SELECT string_agg(id || ':' || coalesce(total::numeric(12,2)::text, 'N'), ',' ORDER BY id) FROM " +
           Quoted(schema) + ".v_open) || '/' || (SELECT string_agg(id::text, ',' ORDER BY id) FROM " + Quoted(schema) +
           ".v_closed)";
}

struct Leg {
    const char* name;
    std::vector<std::string> placement;  // the switches under test
    std::string schema;                  // where the objects land
};

} // namespace

TEST(MariaDbNamesMeet, IndexesNamedLikeRelationsCommentsAndViewsArriveInPostgreSql)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS mn_source; CREATE DATABASE mn_source CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1;");
    my.query(kSource, "mn_source");
    // MariaDB's own names of the two indexes.
    ASSERT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(TABLE_NAME, '.', INDEX_NAME) ORDER BY TABLE_NAME) FROM"
                       " information_schema.STATISTICS WHERE TABLE_SCHEMA = 'mn_source' AND INDEX_NAME <> 'PRIMARY'"),
              "cb.ca,t.t");
    const std::string viewRows = my.query(kMariaDbViewRows, "mn_source");
    ASSERT_EQ(viewRows, "1:53.97,3:86.38,4:N/2,5");

    pg.query("DROP DATABASE IF EXISTS mn_pg WITH (FORCE)");
    pg.query("CREATE DATABASE mn_pg");
    pg.query("CREATE SCHEMA mn_source; CREATE SCHEMA mn_placed", "mn_pg");

    TempDir work;
    const Leg legs[] = {
        {"into the schema named after the source", {}, "mn_source"},
        {"into the schema /OSN names", {"/OSN=mn_placed"}, "mn_placed"},
    };
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.name);
        const fs::path folder = work.path() / leg.schema;
        const fs::path out = folder / "out";
        fs::create_directories(out);
        std::ofstream(folder / "odbcinst.ini");
        std::ofstream(folder / "morvane.ini");
        std::ofstream(folder / "odbc.ini") << "[src]\nDriver=" << kMariaDbOdbc << "\nServer=127.0.0.1\nPort="
                                           << my.port() << "\nDatabase=mn_source\n";
        std::vector<std::string> args = {"/D=src", "/U=root", "/T=mn_source.*", "/V=mn_source.*", "/TARGET=PostgreSQL",
                                         "/TVER=15", "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=mn_pg",
                                         "/TU=" + pg.user(), "/IMPS=Unix", "/DIR=" + out.string() + "/"};
        args.insert(args.end(), leg.placement.begin(), leg.placement.end());
        const ProcessResult convert = RunIn(folder, "Morvane", args);
        const std::string log = fs::exists(out / "morvane.log") ? readFile(out / "morvane.log") : std::string();
        ASSERT_EQ(convert.exitCode, 0) << Describe(convert) << log;
        // Each index that met a table is renamed, and the log says so.
        EXPECT_NE(log.find("Index ca of table"), std::string::npos) << log;
        EXPECT_NE(log.find("Index t of table"), std::string::npos) << log;

        // The first import, then a rerun into what it made.
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run == 1 ? "first import" : "rerun");
            const ProcessResult import =
                RunIn(out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=PostgreSQL", "/RPT"});
            std::string scripts;
            for (const auto& entry : fs::directory_iterator(out))
                if (entry.path().extension() == ".sql" || entry.path().extension() == ".log")
                    scripts += entry.path().filename().string() + ":\n" + readFile(entry.path()) + "\n";
            EXPECT_EQ(import.exitCode, 0) << Describe(import) << scripts;

            const std::string s = Literal(leg.schema);
            // The tables and views keep their names; every index arrives,
            // on its own columns.
            EXPECT_EQ(pg.query("SELECT string_agg(c.relname || ':' || c.relkind::text, ',' ORDER BY c.relname) FROM pg_class c"
                               " JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = " + s +
                                   " AND c.relkind IN ('r', 'v')",
                               "mn_pg"),
                      "bits:r,ca:r,cb:r,t:r,v_bits:v,v_closed:v,v_open:v")
                << scripts;
            EXPECT_EQ(pg.query("SELECT string_agg(tablename || regexp_replace(indexdef, '^.* USING btree ', ' '), ','"
                               " ORDER BY tablename, indexdef) FROM pg_indexes WHERE schemaname = " + s +
                                   " AND indexdef NOT LIKE '%(id)'",
                               "mn_pg"),
                      "cb (ca),t (qty)")
                << scripts;
            EXPECT_EQ(pg.query("SELECT count(*) FROM pg_constraint WHERE contype = 'f' AND connamespace = " + s +
                                   "::regnamespace",
                               "mn_pg"),
                      "1");
            // The comments of the tables and columns.
            EXPECT_EQ(pg.query("SELECT concat_ws('|', obj_description(" + Literal(Quoted(leg.schema) + ".ca") +
                                   "::regclass, 'pg_class'), obj_description(" + Literal(Quoted(leg.schema) + ".t") +
                                   "::regclass, 'pg_class'), col_description(" + Literal(Quoted(leg.schema) + ".t") +
                                   "::regclass, 3), col_description(" + Literal(Quoted(leg.schema) + ".cb") +
                                   "::regclass, 3))",
                               "mn_pg"),
                      "the a's table|items|unit price|a \"note\"")
                << scripts;
            // The rows, and the views' rows as MariaDB gives them.
            EXPECT_EQ(pg.query("SELECT (SELECT count(*) FROM " + Quoted(leg.schema) + ".ca) || '/' || (SELECT count(*) FROM " +
                                   Quoted(leg.schema) + ".cb) || '/' || (SELECT string_agg(id || ':' || flag::int, ','"
                                   " ORDER BY id) FROM " + Quoted(leg.schema) + ".t)",
                               "mn_pg"),
                      "2/3/1:0,2:1,3:0,4:0,5:1");
            EXPECT_EQ(pg.query(PgViewRows(leg.schema), "mn_pg"), viewRows) << scripts;
            EXPECT_EQ(pg.query("SELECT count(*) FROM " + Quoted(leg.schema) + ".v_bits", "mn_pg"), "0") << scripts;
        }
    }
    // Nothing of the /OSN leg reached the schema named after the source
    // but what the first leg put there.
    EXPECT_EQ(pg.query("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
                       " WHERE n.nspname = 'public' AND c.relkind IN ('r', 'v', 'i')",
                       "mn_pg"),
              "0");
    pg.query("DROP DATABASE mn_pg WITH (FORCE)");
    my.query("DROP DATABASE mn_source");
}

// Two source databases sent into one target schema (/OSN): their tables,
// views and sequences meet there as one database's would. A view or a
// sequence named like a table of the other database is refused, naming
// both, and the rest arrives; the CREATE of the second had failed, or its
// DROP removed the first's table on a rerun.
TEST(MariaDbNamesMeet, TwoDatabasesIntoOneSchemaClaimEachOthersNames)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS mn_one_a; DROP DATABASE IF EXISTS mn_one_b;"
             " CREATE DATABASE mn_one_a CHARACTER SET utf8mb4; CREATE DATABASE mn_one_b CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1;");
    my.query("CREATE TABLE `sha\"red` (k INT PRIMARY KEY); INSERT INTO `sha\"red` VALUES (1), (2);"
             " CREATE TABLE a_only (k INT PRIMARY KEY); INSERT INTO a_only VALUES (3);"
             " CREATE SEQUENCE counter;",
             "mn_one_a");
    my.query("CREATE TABLE b_only (k INT PRIMARY KEY); INSERT INTO b_only VALUES (4);"
             " CREATE TABLE counter (k INT PRIMARY KEY); INSERT INTO counter VALUES (5);"
             " CREATE VIEW `sha\"red` AS SELECT k FROM b_only;",
             "mn_one_b");
    pg.query("DROP DATABASE IF EXISTS mn_one_pg WITH (FORCE)");
    pg.query("CREATE DATABASE mn_one_pg");
    pg.query("CREATE SCHEMA mn_one", "mn_one_pg");
    TempDir work;
    const morvane::testing::Migration run = morvane::testing::Migrate(
        work.path(), morvane::testing::MariaDbSource("mn_one_a"),
        {"/U=root", "/T=mn_one_a.*|mn_one_b.*", "/V=mn_one_a.*|mn_one_b.*", "/SQ=mn_one_a.*|mn_one_b.*",
         "/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=mn_one_pg",
         "/TU=" + pg.user(), "/OSN=mn_one", "/NSTOP"},
        "PostgreSQL");
    EXPECT_NE(run.convert.exitCode, 0) << run.log;
    // Each refusal names both objects, on one line of the log.
    for (const auto& [refused, holder] : {std::pair<std::string, std::string>{"mn_one_b.sha\"red", "mn_one_a.sha\"red"},
                                          {"mn_one_a.counter", "mn_one_b.counter"}}) {
        bool named = false;
        for (std::size_t from = 0; (from = run.log.find("two objects would become one", from)) != std::string::npos; ++from) {
            const std::size_t begin = run.log.rfind('\n', from);
            const std::string line = run.log.substr(begin + 1, from - begin);
            named = named || (line.find(refused) != std::string::npos && line.find(holder) != std::string::npos);
        }
        EXPECT_TRUE(named) << refused << " / " << holder << "\n" << run.log;
    }
    EXPECT_EQ(run.import.exitCode, 0) << Describe(run.import);
    EXPECT_EQ(pg.query("SELECT string_agg(c.relname || ':' || c.relkind::text, ',' ORDER BY c.relname) FROM pg_class c"
                       " JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'mn_one' AND c.relkind IN ('r', 'v', 'S')",
                       "mn_one_pg"),
              "a_only:r,b_only:r,counter:r,sha\"red:r");
    EXPECT_EQ(pg.query("SELECT (SELECT string_agg(k::text, ',' ORDER BY k) FROM mn_one.\"sha\"\"red\") || '/' ||"
                       " (SELECT string_agg(k::text, ',') FROM mn_one.counter)",
                       "mn_one_pg"),
              "1,2/5");
    pg.query("DROP DATABASE mn_one_pg WITH (FORCE)");
    my.query("DROP DATABASE mn_one_a; DROP DATABASE mn_one_b");
}

// PostgreSQL names an identity column's sequence itself (<table>_<column>_seq,
// cut to 63 bytes as it cuts it): an index of that name met the sequence
// ("relation already exists") and was lost. It is renamed with a suffix,
// and the identity goes on numbering.
TEST(MariaDbNamesMeet, AnIndexNamedLikeAnIdentitysSequenceIsRenamed)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    const std::string longTable(60, 'l');
    const std::string longSequence = std::string(43, 'l') + "_identity_column_seq";
    my.query("DROP DATABASE IF EXISTS mn_seq; CREATE DATABASE mn_seq CHARACTER SET utf8mb4; SET GLOBAL local_infile = 1;");
    my.query("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, v INT, KEY t_id_seq (v)); INSERT INTO t (v) VALUES (7), (8);"
             " CREATE TABLE " + longTable + " (identity_column INT AUTO_INCREMENT PRIMARY KEY, w INT, KEY " + longSequence +
                 " (w)); INSERT INTO " + longTable + " (w) VALUES (1);",
             "mn_seq");
    pg.query("DROP DATABASE IF EXISTS mn_seq_pg WITH (FORCE)");
    pg.query("CREATE DATABASE mn_seq_pg");
    pg.query("CREATE SCHEMA mn_seq", "mn_seq_pg");
    TempDir work;
    const morvane::testing::Migration run = morvane::testing::Migrate(
        work.path(), morvane::testing::MariaDbSource("mn_seq"),
        {"/U=root", "/T=mn_seq.*", "/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1:" + std::to_string(pg.port()),
         "/TD=mn_seq_pg", "/TU=" + pg.user()},
        "PostgreSQL");
    ASSERT_EQ(run.convert.exitCode, 0) << Describe(run.convert) << run.log;
    EXPECT_EQ(run.import.exitCode, 0) << Describe(run.import) << run.log;
    EXPECT_EQ(pg.query("SELECT string_agg(indexname || ' ' || regexp_replace(indexdef, '^.* USING btree ', ''), ',' ORDER BY indexname)"
                       " FROM pg_indexes WHERE schemaname = 'mn_seq' AND indexdef NOT LIKE '%(id)'"
                       " AND indexdef NOT LIKE '%(identity_column)'",
                       "mn_seq_pg"),
              longSequence.substr(0, 61) + "_2 (w),t_id_seq_2 (v)");
    EXPECT_EQ(pg.query("INSERT INTO mn_seq.t (v) VALUES (9) RETURNING id", "mn_seq_pg"), "3");
    pg.query("DROP DATABASE mn_seq_pg WITH (FORCE)");
    my.query("DROP DATABASE mn_seq");
}
