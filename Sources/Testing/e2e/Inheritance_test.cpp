// PostgreSQL tables that share rows through the catalogue, run as a user
// runs them: bin/Morvane reads a real PostgreSQL 15 source, bin/VQImLA
// loads the scripts into a throwaway PostgreSQL or MariaDB. A plain scan of
// an inheritance parent also returns its children's rows, and a partitioned
// table holds none of its own: each target table must hold exactly the rows
// of its source table, none lost and none twice.
#include "support/DbServers.h"
#include "support/OdbcDrivers.h"
#include "support/ServerAccounts.h"
#include "support/ShellStep.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {

using morvane::testing::kPsqlOdbc;

using morvane::testing::RunIn;
using morvane::testing::Step;

// The source: a parent with a name that needs quoting and rows of its own,
// a child and a grandchild that inherit from it, a parent whose only child
// lives in a schema the run does not read (its rows stay with the parent), a
// partitioned table whose partitions are read through it, a chain whose
// middle table is not read and a parent with one child read and one not.
const char* kSource =
    "CREATE SCHEMA inh;"
    "CREATE TABLE inh.\"Parent Rows\" (id int PRIMARY KEY, v text);"
    "CREATE TABLE inh.child (extra int) INHERITS (inh.\"Parent Rows\");"
    "CREATE TABLE inh.grandchild () INHERITS (inh.child);"
    "CREATE TABLE inh.keeper (id int);"
    "CREATE SCHEMA other; CREATE TABLE other.skipped () INHERITS (inh.keeper);"
    "CREATE TABLE inh.meas (d date NOT NULL, v int) PARTITION BY RANGE (d);"
    "CREATE TABLE inh.meas_2024 PARTITION OF inh.meas FOR VALUES FROM ('2024-01-01') TO ('2025-01-01');"
    "CREATE TABLE inh.meas_2025 PARTITION OF inh.meas FOR VALUES FROM ('2025-01-01') TO ('2026-01-01');"
    "INSERT INTO inh.\"Parent Rows\" VALUES (1, 'p1'), (2, 'p2');"
    "INSERT INTO inh.child VALUES (10, 'c1', 1), (11, 'c2', 2), (12, 'c3', 3);"
    "INSERT INTO inh.grandchild VALUES (20, 'g1', 7);"
    "INSERT INTO inh.keeper VALUES (1);"
    "INSERT INTO other.skipped VALUES (2), (3);"
    "INSERT INTO inh.meas VALUES ('2024-03-01', 1), ('2024-04-01', 2), ('2025-05-01', 3);"
    // A chain whose middle table the run does not read: the top keeps the
    // middle's rows, the bottom's arrive with the bottom only.
    "CREATE TABLE inh.top (id int);"
    "CREATE TABLE other.middle () INHERITS (inh.top);"
    "CREATE TABLE inh.bottom () INHERITS (other.middle);"
    "INSERT INTO inh.top VALUES (1); INSERT INTO other.middle VALUES (2), (3); INSERT INTO inh.bottom VALUES (4);"
    // Two children, one read and one not: the parent keeps the other's rows.
    "CREATE TABLE inh.two (id int);"
    "CREATE TABLE inh.two_read () INHERITS (inh.two);"
    "CREATE TABLE other.two_unread () INHERITS (inh.two);"
    "INSERT INTO inh.two VALUES (1); INSERT INTO inh.two_read VALUES (2); INSERT INTO other.two_unread VALUES (3), (4);";

// Each target table with its expected row count: a table's own rows, a
// parent's with those of children the run leaves out.
struct Expected {
    const char* table;
    int rows;
};
const Expected kExpected[] = {
    {"Parent Rows", 2}, {"child", 3}, {"grandchild", 1}, {"keeper", 3}, {"meas", 3},
    {"top", 3},         {"bottom", 1}, {"two", 3},        {"two_read", 1},
};

enum class Target { PostgreSql, MariaDb };

void PrintTo(Target target, std::ostream* out) { *out << (target == Target::PostgreSql ? "PostgreSQL" : "MariaDB"); }

class Inheritance : public ::testing::TestWithParam<Target> {};

TEST_P(Inheritance, EachTableArrivesWithExactlyItsOwnRows)
{
    const Target target = GetParam();
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    TempDir work;
    const fs::path out = work / "out";
    fs::create_directories(out);
    std::ofstream(work / "odbcinst.ini");
    std::random_device device;
    const std::string password = "In" + std::to_string(device() % 1000000);
    setenv("INH_PASSWORD", password.c_str(), 1);

    // Both targets share one server pair when the program runs whole.
    pg.query("DROP DATABASE IF EXISTS inh_source WITH (FORCE)");
    pg.query("DROP DATABASE IF EXISTS inh_target WITH (FORCE)");
    my.query("DROP DATABASE IF EXISTS inh; DROP USER IF EXISTS 'inh_writer'@'127.0.0.1'");
    pg.query("CREATE DATABASE inh_source");
    pg.query(kSource, "inh_source");
    std::ofstream(work / "odbc.ini") << "[inh_source]\nDriver=" << kPsqlOdbc << "\nServername=127.0.0.1\nPort="
                                     << pg.port() << "\nDatabase=inh_source\nUsername=" << pg.user() << "\n";

    std::string targetArgs;
    std::string launcher;
    if (target == Target::PostgreSql) {
        pg.query("CREATE DATABASE inh_target");
        pg.query("CREATE SCHEMA inh", "inh_target");
        std::ofstream(work / "morvane.ini") << "[postgre]\nPORT=" << pg.port() << "\n";
        targetArgs = "/TARGET=PostgreSQL /TVER=15 /TH=127.0.0.1 /TD=inh_target /TU=postgres";
        launcher = "PostgreSQL";
    } else {
        morvane::testing::MakeMariaDbAccount(my, "inh_writer", password, {"inh"});
        std::ofstream(work / "morvane.ini") << "[mariadb]\nPORT=" << my.port() << "\n";
        targetArgs = "/TARGET=MariaDB /TH=127.0.0.1 /TD=inh /TU=inh_writer";
        launcher = "MariaDB";
    }

    const Step convert =
        RunIn(work.path(), work.path(), "MORVANE_SOURCE_PASSWORD=\"$INH_PASSWORD\" MORVANE_TARGET_PASSWORD=\"$INH_PASSWORD\"",
              "'" MORVANE_BIN_DIR "/Morvane' /D=inh_source /U=postgres '/T=inh.*' " + targetArgs +
                  " /IMPS=Unix /DIR='" + out.string() + "/'");
    const std::string log = fs::exists(out / "morvane.log") ? readFile(out / "morvane.log") : std::string();
    ASSERT_TRUE(fs::exists(out / "morvane_all.sh")) << convert.output << log;
    const Step import = RunIn(out, work.path(), "PGPORT=" + std::to_string(pg.port()),
                              "'" MORVANE_BIN_DIR "/VQImLA' /BAT='" + out.string() + "/morvane_all.sh' /D=" + launcher +
                                  " /RPT");
    unsetenv("INH_PASSWORD");
    const std::string describe = "converter exit " + std::to_string(convert.exitCode) + ":\n" + convert.output +
                                 "\nlog:\n" + log + "\nimport exit " + std::to_string(import.exitCode) + ":\n" +
                                 import.output;
    // The inheritance itself is left for manual work (each table holds
    // its own rows, queries of a parent no longer read its children's), so
    // is the partitioning (the partitions' rows are the parent's), and the
    // converter's exit code says so.
    EXPECT_NE(convert.exitCode, 0) << describe;
    EXPECT_NE(log.find("All 9 objects were converted, but 6 source objects or parts of them are left for manual work "
                       "(2 partition, 4 table inheritance)"),
              std::string::npos)
        << describe;
    EXPECT_EQ(import.exitCode, 0) << describe;

    for (const Expected& expected : kExpected) {
        SCOPED_TRACE(expected.table);
        const std::string name = expected.table;
        const std::string count =
            target == Target::PostgreSql
                ? pg.query("SELECT count(*) FROM ONLY inh.\"" + name + "\"", "inh_target")
                : my.query("SELECT COUNT(*) FROM inh.`" + name + "`");
        EXPECT_EQ(count, std::to_string(expected.rows)) << describe;
    }
    // The partitions are no tables of the target: their rows are the
    // partitioned table's.
    for (const char* table : {"meas_2024", "meas_2025"}) {
        const std::string found =
            target == Target::PostgreSql
                ? pg.query("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
                           " WHERE n.nspname = 'inh' AND c.relname = '" + std::string(table) + "'",
                           "inh_target")
                : my.query("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'inh' AND TABLE_NAME = '" +
                           std::string(table) + "'");
        EXPECT_EQ(found, "0") << table << "\n" << describe;
    }
}

INSTANTIATE_TEST_SUITE_P(BothTargets, Inheritance, ::testing::Values(Target::PostgreSql, Target::MariaDb),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             return std::string(info.param == Target::PostgreSql ? "IntoPostgreSql" : "IntoMariaDb");
                         });

} // namespace
