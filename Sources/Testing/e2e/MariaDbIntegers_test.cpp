// Integer columns of a MariaDB source through the real Morvane and VQImLA.
//
// The catalogue names a column's type by its bare word ("bigint"): the
// UNSIGNED of a number is only in its declared type, and without it a
// BIGINT UNSIGNED became a PostgreSQL BIGINT whose COPY refused every value
// over 9223372036854775807 (and an INT UNSIGNED an INTEGER, a SMALLINT
// UNSIGNED a SMALLINT). Each unsigned type now arrives in PostgreSQL as the
// smallest type its whole range fits, and in MariaDB as itself; a BIGINT
// UNSIGNED AUTO_INCREMENT key holding its maximum, whose MAX the driver
// would not read (the table lost its columns and still counted converted),
// keeps its values. From PostgreSQL into MariaDB every integer keeps a type
// its range fits.
//
// A `/T` pattern that names one table of a MariaDB source (`db.table`)
// failed to read it ("Schemas are not supported"): the MySQL family's
// database is the ODBC catalog. The exact form and the wildcard forms
// select the tables they name, and only those, whatever the name holds.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/OdbcDrivers.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::MariaDbSource;
using morvane::testing::MigrateWhole;
using morvane::testing::PgServer;
using morvane::testing::Describe;
using morvane::testing::ProcessResult;
using morvane::testing::RunIn;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {

using morvane::testing::kPsqlOdbc;

// The unsigned types at 0, at NULL and at their maximum, beside signed
// columns at their ends; ZEROFILL (which MariaDB makes UNSIGNED) on an INT
// and a SMALLINT.
const char* kUnsignedTable = R"SQL(
CREATE TABLE `un ``s'g"d` (
  k BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY,
  ti TINYINT UNSIGNED, si SMALLINT UNSIGNED, mi MEDIUMINT UNSIGNED, i INT UNSIGNED, bi BIGINT UNSIGNED,
  z INT(5) UNSIGNED ZEROFILL, zs SMALLINT ZEROFILL, d DECIMAL(20,0) UNSIGNED,
  st TINYINT, sb BIGINT);
INSERT INTO `un ``s'g"d` VALUES
  (1, 0, 0, 0, 0, 0, 0, 0, 0, -128, -9223372036854775808),
  (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (3, 1, 1, 1, 1, 9223372036854775808, 42, 7, 1, 0, 0),
  (18446744073709551615, 255, 65535, 16777215, 4294967295, 18446744073709551615, 4294967295, 65535,
   99999999999999999999, 127, 9223372036854775807);
)SQL";

// Every column's value as text, `N` for NULL, a row a line, in key order.
const char* kMariaDbRows =
    "SELECT GROUP_CONCAT(CONCAT_WS('|', k, IFNULL(ti, 'N'), IFNULL(si, 'N'), IFNULL(mi, 'N'), IFNULL(i, 'N'),"
    " IFNULL(bi, 'N'), IFNULL(z + 0, 'N'), IFNULL(zs + 0, 'N'), IFNULL(d, 'N'), IFNULL(st, 'N'), IFNULL(sb, 'N'))"
    " ORDER BY k SEPARATOR ';') FROM `un ``s'g\"d`";

} // namespace

TEST(MariaDbIntegers, UnsignedIntegersArriveWithTheirWholeRangeInPostgreSqlAndMariaDb)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS mi_source;"
             " CREATE DATABASE mi_source CHARACTER SET utf8mb4; SET GLOBAL local_infile = 1;");
    my.query(kUnsignedTable, "mi_source");
    const std::string rows = my.query(kMariaDbRows, "mi_source");
    ASSERT_NE(rows.find("18446744073709551615|255|65535|16777215|4294967295|18446744073709551615|4294967295|65535|"
                        "99999999999999999999|127|9223372036854775807"),
              std::string::npos)
        << rows;
    pg.query("DROP DATABASE IF EXISTS mi_pg WITH (FORCE)");
    pg.query("CREATE DATABASE mi_pg");
    pg.query("CREATE SCHEMA mi_source", "mi_pg");

    TempDir work;
    // --- MariaDB -> PostgreSQL ------------------------------------------------
    const std::string log = MigrateWhole(work.path() / "to-postgresql", MariaDbSource("mi_source"),
                                    {"/U=root", "/T=mi_source.*", "/TARGET=PostgreSQL", "/TVER=15",
                                     "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=mi_pg", "/TU=" + pg.user()},
                                    "PostgreSQL");
    if (::testing::Test::HasFailure())
        return;
    // Each column's type is the smallest one its range fits.
    const struct {
        const char* column;
        const char* type;
    } kPostgreSqlTypes[] = {
        {"k", "numeric(20,0)"}, {"ti", "smallint"}, {"si", "integer"},       {"mi", "integer"},
        {"i", "bigint"},        {"bi", "numeric(20,0)"}, {"z", "bigint"},    {"zs", "integer"},
        {"d", "numeric(20,0)"}, {"st", "smallint"},  {"sb", "bigint"},
    };
    for (const auto& expected : kPostgreSqlTypes)
        EXPECT_EQ(pg.query(std::string("SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = "
                                       "'mi_source.\"un `s''g\"\"d\"'::regclass AND attname = '") +
                               expected.column + "'",
                           "mi_pg"),
                  expected.type)
            << expected.column;
    EXPECT_EQ(pg.query("SELECT string_agg(concat_ws('|', k, coalesce(ti::text, 'N'), coalesce(si::text, 'N'),"
                       " coalesce(mi::text, 'N'), coalesce(i::text, 'N'), coalesce(bi::text, 'N'), coalesce(z::text, 'N'),"
                       " coalesce(zs::text, 'N'), coalesce(d::text, 'N'), coalesce(st::text, 'N'), coalesce(sb::text, 'N')),"
                       " ';' ORDER BY k) FROM mi_source.\"un `s'g\"\"d\"",
                       "mi_pg"),
              rows);
    // The key keeps its values but no numbering: PostgreSQL's identity is
    // of SMALLINT, INTEGER or BIGINT only, and the run says so.
    EXPECT_NE(log.find("AUTO_INCREMENT of a BIGINT UNSIGNED column is dropped"), std::string::npos) << log;
    EXPECT_NE(log.find("with warnings 1"), std::string::npos) << log;

    // --- MariaDB -> MariaDB: each type is kept as declared ------------------
    // Into another database of the same server, which the source shares.
    const std::string typesOf = "SELECT GROUP_CONCAT(CONCAT(COLUMN_NAME, ' ', COLUMN_TYPE, ' ', EXTRA) ORDER BY "
                                "ORDINAL_POSITION SEPARATOR ', ') FROM information_schema.COLUMNS WHERE TABLE_NAME = "
                                "'un `s''g\"d' AND TABLE_SCHEMA = ";
    const std::string sourceTypes = my.query(typesOf + "'mi_source'");
    EXPECT_NE(sourceTypes.find("bi bigint(20) unsigned"), std::string::npos) << sourceTypes;
    EXPECT_NE(sourceTypes.find("z int(5) unsigned zerofill"), std::string::npos) << sourceTypes;
    my.query("DROP DATABASE IF EXISTS mi_copy; CREATE DATABASE mi_copy CHARACTER SET utf8mb4;");
    MigrateWhole(work.path() / "to-mariadb", MariaDbSource("mi_source"),
            {"/U=root", "/T=mi_source.*", "/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()),
             "/TD=mi_copy", "/TU=root"},
            "MariaDB");
    if (::testing::Test::HasFailure())
        return;
    EXPECT_EQ(my.query(typesOf + "'mi_copy'"), sourceTypes);
    EXPECT_EQ(my.query(kMariaDbRows, "mi_copy"), rows);
    EXPECT_EQ(my.query(typesOf + "'mi_source'"), sourceTypes);
    EXPECT_EQ(my.query(kMariaDbRows, "mi_source"), rows);

    my.query("DROP DATABASE mi_copy");
    my.query("DROP DATABASE mi_source");
    pg.query("DROP DATABASE mi_pg WITH (FORCE)");
}

TEST(MariaDbIntegers, PostgreSqlIntegersArriveInMariaDbTypesTheirRangesFit)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    pg.query("DROP DATABASE IF EXISTS mi_pgsrc WITH (FORCE)");
    pg.query("CREATE DATABASE mi_pgsrc");
    pg.query("CREATE SCHEMA mi_back;"
             " CREATE TABLE mi_back.ints (k integer PRIMARY KEY, s smallint, i integer, b bigint, n numeric(20),"
             " n0 numeric(20,0), sb bigserial);"
             " INSERT INTO mi_back.ints VALUES (1, -32768, -2147483648, -9223372036854775808, -99999999999999999999,"
             " 0, 1), (2, 32767, 2147483647, 9223372036854775807, 99999999999999999999, 18446744073709551615,"
             " 9223372036854775807), (3, NULL, NULL, NULL, NULL, NULL, 3);",
             "mi_pgsrc");
    const std::string rows = pg.query(
        "SELECT string_agg(concat_ws('|', k, coalesce(s::text, 'N'), coalesce(i::text, 'N'), coalesce(b::text, 'N'),"
        " coalesce(n::text, 'N'), coalesce(n0::text, 'N'), sb), ';' ORDER BY k) FROM mi_back.ints",
        "mi_pgsrc");
    my.query("DROP DATABASE IF EXISTS mi_back; CREATE DATABASE mi_back CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1;");

    TempDir work;
    MigrateWhole(work.path(),
            "[src]\nDriver=" + std::string(kPsqlOdbc) + "\nServername=127.0.0.1\nPort=" + std::to_string(pg.port()) +
                "\nDatabase=mi_pgsrc\nUsername=" + pg.user() + "\n",
            {"/U=" + pg.user(), "/T=mi_back.*", "/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()),
             "/TD=mi_back", "/TU=root"},
            "MariaDB");
    if (::testing::Test::HasFailure())
        return;
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT_WS('|', k, IFNULL(s, 'N'), IFNULL(i, 'N'), IFNULL(b, 'N'),"
                       " IFNULL(n, 'N'), IFNULL(n0, 'N'), sb) ORDER BY k SEPARATOR ';') FROM ints",
                       "mi_back"),
              rows);
    my.query("DROP DATABASE mi_back");
    pg.query("DROP DATABASE mi_pgsrc WITH (FORCE)");
}

TEST(MariaDbTablePatterns, ExactAndWildcardNamesSelectTheTablesTheyNameAndNoOther)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    // The catalogue's search takes `_` and `%` as wildcards: a database and
    // tables whose names they would also match stand beside the named ones.
    my.query("DROP DATABASE IF EXISTS mp_src; DROP DATABASE IF EXISTS mpXsrc;"
             " CREATE DATABASE mp_src CHARACTER SET utf8mb4; CREATE DATABASE mpXsrc CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1;");
    my.query("CREATE TABLE `q\"\\ 'x``y` (k INT PRIMARY KEY, v VARCHAR(10)); INSERT INTO `q\"\\ 'x``y` VALUES (1, 'q');"
             " CREATE TABLE a_b (k INT PRIMARY KEY); INSERT INTO a_b VALUES (2);"
             " CREATE TABLE axb (k INT PRIMARY KEY); INSERT INTO axb VALUES (3);"
             " CREATE TABLE `a%b` (k INT PRIMARY KEY); INSERT INTO `a%b` VALUES (4);",
             "mp_src");
    my.query("CREATE TABLE a_b (k INT PRIMARY KEY); INSERT INTO a_b VALUES (99);", "mpXsrc");

    const struct {
        const char* pattern;
        std::set<std::string> tables;
    } kCases[] = {
        {"mp_src.q\"\\ 'x`y", {"q\"\\ 'x`y"}},
        {"mp_src.a_b", {"a_b"}},
        {"mp_src.a%", {"a%b", "a_b", "axb"}},
        {"mp_src.%", {"a%b", "a_b", "axb", "q\"\\ 'x`y"}},
        {"mp_src.*", {"a%b", "a_b", "axb", "q\"\\ 'x`y"}},
    };
    TempDir work;
    int run = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pattern);
        pg.query("DROP DATABASE IF EXISTS mp_pg WITH (FORCE)");
        pg.query("CREATE DATABASE mp_pg");
        pg.query("CREATE SCHEMA mp_src", "mp_pg");
        MigrateWhole(work.path() / std::to_string(++run), MariaDbSource("mp_src"),
                {"/U=root", std::string("/T=") + c.pattern, "/TARGET=PostgreSQL", "/TVER=15",
                 "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=mp_pg", "/TU=" + pg.user()},
                "PostgreSQL");
        // Every table of the target, with its schema and its rows' keys.
        std::istringstream listed(pg.query("SELECT table_schema || '.' || table_name FROM information_schema.tables"
                                           " WHERE table_schema NOT IN ('pg_catalog', 'information_schema')"
                                           " ORDER BY 1",
                                           "mp_pg"));
        std::set<std::string> tables;
        for (std::string line; std::getline(listed, line);)
            if (!line.empty()) {
                EXPECT_EQ(line.rfind("mp_src.", 0), 0u) << line;
                tables.insert(line.substr(line.find('.') + 1));
            }
        EXPECT_EQ(tables, c.tables);
        if (c.tables.count("a_b"))
            EXPECT_EQ(pg.query("SELECT string_agg(k::text, ',') FROM mp_src.a_b", "mp_pg"), "2");
        if (c.tables.count("q\"\\ 'x`y"))
            EXPECT_EQ(pg.query("SELECT k || v FROM mp_src.\"q\"\"\\ 'x`y\"", "mp_pg"), "1q");
    }
    my.query("DROP DATABASE mp_src; DROP DATABASE mpXsrc");
    pg.query("DROP DATABASE mp_pg WITH (FORCE)");
}
