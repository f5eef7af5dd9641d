// A PostgreSQL varchar declared without a length holds text of any length,
// as text does, and a time stamp or time with a zone keeps its precision as
// one without a zone does. The real Morvane reads such a table from a PostgreSQL 15 source
// over both of its roads (COPY, and the ODBC result set, where psqlODBC
// reports the column as 255 characters wide), bin/VQImLA loads it into a
// throwaway PostgreSQL or MariaDB, and every value arrives: the load of
// the table succeeds, each row's digest is the source's, and the target
// columns have the types that hold the values (information_schema).
#include "support/DbServers.h"
#include "support/OdbcDrivers.h"
#include "support/ProgramRun.h"
#include "support/ServerAccounts.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::ConverterRun;
using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::TempDir;

namespace {

using morvane::testing::kPsqlOdbc;
const char* kSourceDatabase = "uv_source";
const char* kRole = "uv_writer";
const char* kPassword = "Uv5ecret'$ \"x";

// Values past 4,000 characters (5,000 one-byte ones; 70,000 of one to four
// bytes with quotes, backslashes, tabs and line breaks among them) beside
// NULL and empty, in a bare varchar and in its long spelling; the precision
// columns hold fractions of as many digits as their precision allows, and
// an interval of precision 0 sits beside a plain one (a table the
// PostgreSQL target alone gets: its values are the point there).
const char* kSource = R"SQL(
CREATE TABLE public."Notes" (id integer PRIMARY KEY, v varchar, "Long ""cv""" character varying,
  tz0 timestamptz(0), tz3 timestamptz(3), ttz2 timetz(2), ts3 timestamp(3));
INSERT INTO public."Notes" VALUES
  (1, NULL, NULL, NULL, NULL, NULL, NULL),
  (2, '', '', '2020-01-01 00:00:00+00', '2020-01-01 00:00:00.123+00', '10:00:00.12+02', '2020-01-01 00:00:00.123'),
  (3, repeat('x', 5000), repeat('y', 4001), '2024-02-29 23:59:59.4-03:30', '1999-12-31 23:59:59.999-12',
   '23:59:59.99-03:30', '1999-12-31 23:59:59.999'),
  (4, repeat(E'\u00e9\u4e2d\U0001F600 ''q'' "dq" \\ \\N \t\r\n', 3334), repeat(E'\U0001D11E', 70000),
   '1900-06-01 12:34:56+05:30', '2000-01-01 00:00:00.001+00', '00:00:00+00', '2000-01-01 00:00:00.001');
CREATE TABLE public.spans (id integer PRIMARY KEY, iv0 interval(0), iv interval);
INSERT INTO public.spans VALUES (1, NULL, NULL), (2, '1 day 02:03:04', '1 day 02:03:04.5'),
  (3, '-3 years 2 mons', '100 hours 0.000001 seconds');
)SQL";

enum class Target { PostgreSql, MariaDb };
struct Case {
    Target target;
    bool copy;  // the COPY road (the default) or the ODBC result set
};

class PgUnboundedVarchar : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite()
    {
        PgServer& pg = PgServer::instance();
        pg.query("DROP DATABASE IF EXISTS uv_source WITH (FORCE)");
        pg.query("CREATE DATABASE uv_source");
        pg.query(kSource, kSourceDatabase);
    }
};

// Every row of a table as its key and the md5 of the row's text.
std::string PgRowDigests(const PgServer& pg, const std::string& database, const std::string& table)
{
    return pg.query("SELECT string_agg(id || ' ' || md5(t::text), ',' ORDER BY id) FROM public." +
                        morvane::testing::Quoted(table) + " t",
                    database);
}

// Every column of a table with its type as PostgreSQL writes it.
std::string PgColumnTypes(const PgServer& pg, const std::string& database, const std::string& table)
{
    return pg.query("SELECT string_agg(attname || ' ' || format_type(atttypid, atttypmod), ',' ORDER BY attnum)"
                    " FROM pg_attribute WHERE attrelid = " +
                        morvane::testing::Literal("public." + morvane::testing::Quoted(table)) +
                        "::regclass AND attnum > 0 AND NOT attisdropped",
                    database);
}

// Every row's key and the md5 of each text column, N for NULL: the same
// figures on PostgreSQL and MariaDB when the characters are the same.
const char* kPgTextDigests = "SELECT string_agg(id || ' ' || coalesce(md5(v), 'N') || ' ' ||"
                             " coalesce(md5(\"Long \"\"cv\"\"\"), 'N'), ',' ORDER BY id) FROM public.\"Notes\"";
const char* kMyTextDigests = "SELECT GROUP_CONCAT(CONCAT(id, ' ', IFNULL(MD5(v), 'N'), ' ', IFNULL(MD5(`Long \"cv\"`),"
                             " 'N')) ORDER BY id SEPARATOR ',') FROM ";

TEST_P(PgUnboundedVarchar, LongValuesArriveWholeAndPrecisionsStay)
{
    const Case c = GetParam();
    PgServer& pg = PgServer::instance();
    TempDir work;
    const std::string target = std::string("uv_") + (c.target == Target::PostgreSql ? "pg" : "my") +
                               (c.copy ? "_copy" : "_odbc");
    std::vector<std::string> args = {"/D=uv_source", "/U=postgres", "/IMPS=Unix"};
    std::string launcher;
    if (c.target == Target::PostgreSql) {
        pg.query("DROP DATABASE IF EXISTS " + target + " WITH (FORCE)");
        pg.query("CREATE DATABASE " + target);
        args.insert(args.end(), {"/T=public.*", "/TARGET=PostgreSQL", "/TVER=15",
                                 "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=" + target, "/TU=postgres"});
        launcher = "PostgreSQL";
    } else {
        // The intervals' table is read into PostgreSQL only.
        MariaDbServer& my = MariaDbServer::instance();
        morvane::testing::MakeMariaDbAccount(my, kRole, kPassword, {target});
        args.insert(args.end(), {"/T=public.Notes", "/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()),
                                 "/TD=" + target, "/TU=" + std::string(kRole)});
        launcher = "MariaDB";
    }
    const fs::path out = morvane::testing::MakeRunFolder(
        work.path(),
        "[uv_source]\nDriver=" + std::string(kPsqlOdbc) + "\nServername=127.0.0.1\nPort=" + std::to_string(pg.port()) +
            "\nDatabase=" + kSourceDatabase + "\n",
        c.copy ? "" : "[DATA]\nUSE_POSTGRESQL_COPY_EXPORT=No\n");
    args.push_back("/DIR=" + out.string() + "/");
    const std::vector<std::string> environment = {"MORVANE_TARGET_PASSWORD=" + std::string(kPassword)};
    const ConverterRun convert = morvane::testing::ConvertIn(work.path(), out, args, environment);
    ASSERT_EQ(convert.exitCode, 0) << Describe(convert);
    EXPECT_EQ(convert.log.find("Rows of public.Notes are read with COPY.") != std::string::npos, c.copy)
        << convert.log;
    const ProcessResult import = morvane::testing::RunIn(
        out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=" + launcher, "/RPT"}, environment);
    EXPECT_EQ(import.exitCode, 0) << Describe(import) << "\nconverter log:\n" << convert.log;

    const std::string sourceText = pg.query(kPgTextDigests, kSourceDatabase);
    ASSERT_NE(sourceText.find("4 "), std::string::npos) << sourceText;
    if (c.target == Target::PostgreSql) {
        // The same values under the same types, precisions and all. An
        // interval keeps its values, not its precision (interval(0) arrives
        // as interval).
        for (const char* table : {"Notes", "spans"})
            EXPECT_EQ(PgRowDigests(pg, target, table), PgRowDigests(pg, kSourceDatabase, table)) << table;
        EXPECT_EQ(pg.query(kPgTextDigests, target), sourceText);
        EXPECT_EQ(PgColumnTypes(pg, target, "Notes"), PgColumnTypes(pg, kSourceDatabase, "Notes"));
        EXPECT_EQ(PgColumnTypes(pg, target, "Notes"),
                  "id integer,v character varying,Long \"cv\" character varying,tz0 timestamp(0) with time zone,"
                  "tz3 timestamp(3) with time zone,ttz2 time(2) with time zone,ts3 timestamp(3) without time zone");
    } else {
        MariaDbServer& my = MariaDbServer::instance();
        EXPECT_EQ(my.query(kMyTextDigests + morvane::testing::BackQuoted(target) + ".`Notes`"), sourceText);
        // Text of any length: what a PostgreSQL text column becomes.
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(COLUMN_NAME, ' ', COLUMN_TYPE) ORDER BY ORDINAL_POSITION"
                           " SEPARATOR ',') FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = " +
                           morvane::testing::MyLiteral(target) + " AND TABLE_NAME = 'Notes'"),
                  "id int(11),v longtext,Long \"cv\" longtext,tz0 datetime,tz3 datetime(3),ttz2 time(2),"
                  "ts3 datetime(3)");
        // MariaDB's TIME holds no zone: the times of day arrive, and the
        // log names the column whose offsets are dropped (loaded as they
        // were, the server cut them with a warning).
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(IFNULL(ttz2, 'N') ORDER BY id) FROM " +
                           morvane::testing::BackQuoted(target) + ".`Notes`"),
                  "N,10:00:00.12,23:59:59.99,00:00:00.00");
        EXPECT_NE(convert.log.find("column ttz2: the MySQL family's TIME holds no time zone; the zone offsets of its "
                                   "values are dropped"),
                  std::string::npos)
            << convert.log;
    }
}

INSTANTIATE_TEST_SUITE_P(BothTargetsAndRoads, PgUnboundedVarchar,
                         ::testing::Values(Case{Target::PostgreSql, true}, Case{Target::PostgreSql, false},
                                           Case{Target::MariaDb, true}, Case{Target::MariaDb, false}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.target == Target::PostgreSql ? "IntoPostgreSql"
                                                                                        : "IntoMariaDb") +
                                    (info.param.copy ? "OverCopy" : "OverOdbc");
                         });

} // namespace
