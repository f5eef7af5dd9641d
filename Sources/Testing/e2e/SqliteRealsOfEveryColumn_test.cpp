// SQLite types each value, not its column: a REAL stands in a column of any
// declared type but a text one, a made-up name (FOO, MONEYISH), STRING,
// NUMERIC and a date or a time among them, which the SQLite ODBC driver
// describes as a text or a date-time. The real Morvane and VQImLA move such
// a table into PostgreSQL and MariaDB on every road: each real arrives as
// the same double, every digit of it, compared with sqlite3's own bits of
// it, or its row is named in the log with the reason and kept apart, the
// other rows of the table loaded; never another double, and never the table
// lost for one value.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "support/ValueRoads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::Describe;
using morvane::testing::FreshTarget;
using morvane::testing::Lines;
using morvane::testing::MariaDbServer;
using morvane::testing::Migration;
using morvane::testing::MigrationSetup;
using morvane::testing::PgServer;
using morvane::testing::Road;
using morvane::testing::RoadName;
using morvane::testing::RowLine;
using morvane::testing::SqliteSource;
using morvane::testing::TargetArgs;
using morvane::testing::TempDir;

namespace {

// Data files with the tables read side by side (the default) and one after
// another, and INSERT statements, into both targets.
const Road kRoads[] = {
    {true, "", ""},
    {true, "[DATA]\nUSE_MULTIPROCESS_EXPORT=No\n", ""},
    {true, "", "/OF=INS"},
    {false, "", ""},
    {false, "[DATA]\nUSE_MULTIPROCESS_EXPORT=No\n", ""},
    {false, "", "/OF=INS"},
};

struct Case {
    const char* column;
    const char* value;    // as SQLite is given it
    const char* pgWhy;    // what the log says of the row into PostgreSQL, "" where the value arrives
    const char* mariaWhy; // the same into MariaDB
};

// The columns' declared types, and what each becomes: NUMERIC in
// PostgreSQL and DECIMAL(65,30) in MariaDB for f, m and n, NUMERIC(12,0)
// and DECIMAL(12,0) for s, NUMERIC(5,2) and DECIMAL(5,2) for p (whose
// numbers the driver sizes as a text's), the date-times their own types.
const char kTable[] =
    "CREATE TABLE kinds (id INTEGER PRIMARY KEY, f FOO, m MONEYISH, n NUMERIC, s STRING(12), p MONEYISH(5,2),"
    " d DATE, tm TIME, dt DATETIME, ts TIMESTAMP)";

const char kNoDecimal[] = "needs";  // more digits than the target's DECIMAL or NUMERIC holds
const char kReal[] = "is a real, which the column's";

const Case kCases[] = {
    {"f", "0.1 + 0.2", "", ""},
    {"f", "2.0 / 3", "", ""},
    {"f", "123456789.12345678", "", ""},
    {"f", "1.7976931348623157e308", "", kNoDecimal},
    {"f", "-2.2250738585072014e-308", "", kNoDecimal},
    {"f", "1e-7", "", ""},
    {"f", "1e120 * 3.3", "", kNoDecimal},
    {"m", "-(0.1 + 0.7)", "", ""},
    {"m", "4.35e-290 / 7", "", kNoDecimal},
    {"m", "1.0000000000000002", "", ""},
    {"n", "1e15 + 0.3", "", ""},
    {"n", "9007199254740993.0 * 3e5", "", ""},
    // A real that NUMERIC(12) would hold SQLite keeps as an integer.
    {"s", "99999999999.5 - 0.25", kNoDecimal, kNoDecimal},
    {"s", "1e20", kNoDecimal, kNoDecimal},
    {"p", "1.25", "", ""},
    {"p", "-999.99", "", ""},
    {"p", "1.255", kNoDecimal, kNoDecimal},
    {"p", "1234.5", kNoDecimal, kNoDecimal},
    // Texts that are no number of the column's target type fail their row
    // alone, where the server would refuse the table.
    {"f", "'x'", "is no number", "is no number"},
    {"m", "'1+1'", "is no number", "is no number"},
    // A real in a date or a time (SQLite's date functions read a Julian day
    // number) is no value of the target's date-time types.
    {"d", "2459000.5", kReal, kReal},
    {"tm", "0.1 + 0.2", kReal, kReal},
    {"dt", "2.0 / 3", kReal, kReal},
    {"ts", "-1.5e300", kReal, kReal},
    {"d", "'2021-02-03'", "", ""},
    {"dt", "'2021-02-03 04:05:06'", "", ""},
};

bool Arrives(const Case& c, bool toPg) { return !*(toPg ? c.pgWhy : c.mariaWhy); }

bool IsDateTime(const std::string& column)
{
    return column == "d" || column == "tm" || column == "dt" || column == "ts";
}

} // namespace

TEST(SqliteRealsOfEveryColumn, ArriveAsTheSameDoublesOrFailTheirRowsByName)
{
    std::string sql = std::string(kTable) + ";";
    int id = 0;
    for (const Case& c : kCases)
        sql += " INSERT INTO kinds (id, " + std::string(c.column) + ") VALUES (" + std::to_string(++id) + ", " +
               c.value + ");";
    TempDir folder;
    const fs::path db = folder / "source.db";
    const auto made = morvane::testing::runProcess({"sqlite3", "-bail", db.string(), sql});
    ASSERT_EQ(made.exitCode, 0) << made.err;

    // The source's own words of each value: its kind, its bits (SQLite's
    // ieee754) and its 17 digits.
    std::vector<std::string> kinds;
    std::vector<double> doubles;
    std::vector<std::string> digits;
    id = 0;
    for (const Case& c : kCases) {
        ++id;
        const std::string col = c.column;
        const auto source = morvane::testing::runProcess(
            {"sqlite3", db.string(),
             "SELECT typeof(" + col + "), coalesce(ieee754_mantissa(" + col + "), 0), coalesce(ieee754_exponent(" +
                 col + "), 0), CASE WHEN typeof(" + col + ") = 'real' THEN printf('%!.17g', " + col + ") ELSE " + col +
                 " END FROM kinds WHERE id = " + std::to_string(id)});
        ASSERT_EQ(source.exitCode, 0) << source.err;
        long long mantissa = 0;
        int exponent = 0;
        char kind[16] = {};
        ASSERT_EQ(std::sscanf(source.out.c_str(), "%15[a-z]|%lld|%d|", kind, &mantissa, &exponent), 3) << source.out;
        kinds.push_back(kind);
        doubles.push_back(std::ldexp(static_cast<double>(mantissa), exponent));
        digits.push_back(source.out.substr(source.out.rfind('|') + 1));
        while (!digits.back().empty() && digits.back().back() == '\n')
            digits.back().pop_back();
    }
    // Every value written as a number is a real of SQLite, and its driver's
    // 15 digits say another double for the first.
    for (std::size_t i = 0; i < std::size(kCases); ++i)
        EXPECT_EQ(kinds[i], kCases[i].value[0] == '\'' ? "text" : "real") << kCases[i].value;
    ASSERT_NE(doubles[0], 0.3);

    for (const Road& road : kRoads) {
        SCOPED_TRACE(RoadName(road));
        const std::string database = "reals_target";
        FreshTarget(road, database);
        std::vector<std::string> args = {"/T=*.*"};
        const std::vector<std::string> target = TargetArgs(road, database);
        args.insert(args.end(), target.begin(), target.end());
        TempDir run;
        MigrationSetup setup;
        setup.options = road.options;
        const Migration migrated = morvane::testing::Migrate(run.path(), SqliteSource(db), args,
                                                             road.toPg ? "PostgreSQL" : "MariaDB", setup);
        ASSERT_EQ(migrated.convert.exitCode, 0) << Describe(migrated);
        // Rows are kept apart on every road: the import says so.
        EXPECT_EQ(migrated.import.exitCode, 1) << Describe(migrated.import) << migrated.log;
        id = 0;
        for (const Case& c : kCases) {
            ++id;
            const std::size_t i = static_cast<std::size_t>(id - 1);
            const std::string col = c.column;
            SCOPED_TRACE(col + " " + c.value + " (sqlite3: " + digits[i] + ")");
            const std::string where = " FROM kinds WHERE id = " + std::to_string(id);
            const std::string text =
                road.toPg ? PgServer::instance().query(
                                "SELECT coalesce(count(*) || '|' || string_agg(" + col + "::text, ''), '0|')" + where,
                                database)
                          : MariaDbServer::instance().query(
                                "SELECT CONCAT(COUNT(*), '|', coalesce(MAX(CAST(" + col + " AS CHAR)), ''))" + where,
                                database);
            const std::string line = RowLine(migrated.log, "kinds", col, id);
            if (!Arrives(c, road.toPg)) {
                const std::string why = road.toPg ? c.pgWhy : c.mariaWhy;
                EXPECT_EQ(text.substr(0, 2), "0|") << text;
                EXPECT_NE(line.find(why), std::string::npos) << migrated.log;
                EXPECT_NE(line.find("the row is not loaded"), std::string::npos) << line;
                // A real is named with every digit of its double.
                if (why == kReal)
                    EXPECT_EQ(std::strtod(line.substr(line.find("the value ") + 10).c_str(), nullptr), doubles[i])
                        << line;
                continue;
            }
            EXPECT_EQ(line, "");
            ASSERT_EQ(text.substr(0, 2), "1|") << text << Describe(migrated.import) << migrated.log;
            const std::string value = text.substr(2);
            if (IsDateTime(col))
                EXPECT_EQ(value.substr(0, 10), std::string(c.value).substr(1, 10));
            else if (kinds[i] == "real")
                EXPECT_EQ(std::strtod(value.c_str(), nullptr), doubles[i]) << value;
        }
    }
    PgServer::instance().query("DROP DATABASE IF EXISTS reals_target WITH (FORCE)");
    MariaDbServer::instance().query("DROP DATABASE IF EXISTS reals_target");
}
