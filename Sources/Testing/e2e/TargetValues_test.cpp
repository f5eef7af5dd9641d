// Every value arrives in its target as it was or fails its row by name, for
// PostgreSQL as for MariaDB: the real Morvane and VQImLA move a SQLite
// database (decimals with more places or digits than their columns hold,
// date-times with a zone, nine fractional digits, a leap second, a date
// with a time of day), a MariaDB database (TINYINT(1) holding other than 0
// and 1, JSON objects with a key twice) into PostgreSQL, and a PostgreSQL
// database (time stamps with a zone across both daylight-saving changes of
// its zone, reals and doubles at their limits) into MariaDB. Each row is
// compared by value with the source, or named in the log with its table,
// column and row and kept in the rejected file, the import's exit code
// saying so.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::MariaDbSource;
using morvane::testing::Migration;
using morvane::testing::MigrationSetup;
using morvane::testing::PgServer;
using morvane::testing::PgSource;
using morvane::testing::readFile;
using morvane::testing::SqliteSource;
using morvane::testing::TempDir;

namespace {

std::string Rejected(const fs::path& out)
{
    std::string rejected;
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().filename().string().find("_rejected") != std::string::npos)
            rejected += readFile(entry.path());
    return rejected;
}

std::string ImportLog(const Migration& run)
{
    const fs::path log = run.out / "reports" / "Import" / "import_log.html";
    return fs::exists(log) ? readFile(log) : std::string();
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

} // namespace

// SQLite keeps what it is given under any declared type: a DECIMAL(10,2)
// holding 1.234, a DATETIME holding an offset. Each value either arrives
// as it was or its row is named and kept apart, in PostgreSQL (whose COPY
// would round the number and drop the offset without an error) as in
// MariaDB.
TEST(TargetValues, SqliteValuesArriveAsTheyWereOrFailTheirRowByName)
{
    struct Case {
        const char* column; // d DECIMAL(10,2), n5 NUMERIC(5,0), d4 DECIMAL(4,1), ts DATETIME, tm TIME, dt DATE, i
                            // INTEGER, r REAL
        const char* literal; // as SQLite is given it
        const char* pgWhy; // what the log says of the row into PostgreSQL, or "" where it loads
        const char* myWhy; // the same into MariaDB
        const char* pgValue; // the loaded value's text in PostgreSQL
        const char* myValue; // and in MariaDB
    };
    const Case cases[] = {
        {"d", "1.234", "needs 1 digit(s) before the point and 3 after, and the column's NUMERIC(10,2) holds 8 and 2",
         "needs 1 digit(s) before the point and 3 after, and the column's DECIMAL(10,2) holds 8 and 2", "", ""},
        {"d", "1.235", "needs 1 digit(s) before the point and 3 after", "needs 1 digit(s) before the point and 3 after",
         "", ""},
        {"d", "12345678.999", "needs 8 digit(s) before the point and 3 after",
         "needs 8 digit(s) before the point and 3 after", "", ""},
        {"d", "0.005", "needs 0 digit(s) before the point and 3 after", "needs 0 digit(s) before the point and 3 after",
         "", ""},
        {"d", "123456789", "needs 9 digit(s) before the point and 0 after",
         "needs 9 digit(s) before the point and 0 after", "", ""},
        {"d", "12345678.25", "", "", "12345678.25", "12345678.25"},
        {"d", "-0.5", "", "", "-0.50", "-0.50"},
        {"n5", "1.5", "the column's NUMERIC(5,0) holds 5 and 0", "the column's DECIMAL(5,0) holds 5 and 0", "", ""},
        {"n5", "-0.5", "needs 0 digit(s) before the point and 1 after", "needs 0 digit(s) before the point and 1 after",
         "", ""},
        {"n5", "99999", "", "", "99999", "99999"},
        {"d4", "2.25", "the column's NUMERIC(4,1) holds 3 and 1", "the column's DECIMAL(4,1) holds 3 and 1", "", ""},
        {"d4", "'abc'", "the value 'abc' is no number", "the value 'abc' is no number", "", ""},
        {"i", "'12x'", "the value '12x' is no integer", "the value '12x' is no integer", "", ""},
        {"r", "'1e5x'", "the value '1e5x' is no number", "the value '1e5x' is no number", "", ""},
        {"r", "'2.5'", "", "", "2.5", "2.5"},
        {"ts", "'2021-06-01T10:00:00Z'", "holds a zone offset, which the column's TIMESTAMP(6) does not",
         "holds a zone offset, which the column's DATETIME(6) does not", "", ""},
        {"ts", "'2021-06-01 10:00:00+02:00'", "holds a zone offset, which the column's TIMESTAMP(6) does not",
         "holds a zone offset, which the column's DATETIME(6) does not", "", ""},
        {"ts", "'2021-06-01 10:00:00-05:00'", "holds a zone offset", "holds a zone offset", "", ""},
        {"ts", "'2021-06-01 10:00:00.123456789'",
         "has 9 fractional-second digit(s), and the column's TIMESTAMP(6) keeps 6",
         "has 9 fractional-second digit(s), and the column's DATETIME(6) keeps 6", "", ""},
        {"ts", "'2021-06-01 23:59:60'", "is a leap second", "is a leap second", "", ""},
        {"ts", "'2021-06-01 10:00:00.123456'", "", "", "2021-06-01 10:00:00.123456", "2021-06-01 10:00:00.123456"},
        {"ts", "'2021-06-01 10:00:00.5000000'", "", "", "2021-06-01 10:00:00.5", "2021-06-01 10:00:00.500000"},
        {"ts", "'2021-06-01'", "", "", "2021-06-01 00:00:00", "2021-06-01 00:00:00.000000"},
        {"tm", "'23:59:60'", "is a leap second, which the column's TIME(6)",
         "is a leap second, which the column's TIME(6)", "", ""},
        {"tm", "'10:00:00+02:00'", "holds a zone offset, which the column's TIME(6) does not",
         "holds a zone offset, which the column's TIME(6) does not", "", ""},
        {"tm", "'23:59:59.999999'", "", "", "23:59:59.999999", "23:59:59.999999"},
        {"dt", "'2021-06-01 10:00:00'", "holds a time of day, which the column's DATE does not",
         "holds a time of day, which the column's DATE does not", "", ""},
        {"dt", "'2021-06-01'", "", "", "2021-06-01", "2021-06-01"},
        {"dt", "'2021-06-01 00:00:00'", "", "", "2021-06-01", "2021-06-01"},
    };
    std::string sql = "CREATE TABLE vals (id INTEGER PRIMARY KEY, d DECIMAL(10,2), n5 NUMERIC(5,0), d4 DECIMAL(4,1),"
                      " ts DATETIME, tm TIME, dt DATE, i INTEGER, r REAL);";
    int id = 0;
    for (const Case& c : cases)
        sql += " INSERT INTO vals (id, " + std::string(c.column) + ") VALUES (" + std::to_string(++id) + ", " +
            c.literal + ");";
    TempDir folder;
    const fs::path db = folder / "source.db";
    const auto made = morvane::testing::runProcess({"sqlite3", "-bail", db.string(), sql});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    pg.query("DROP DATABASE IF EXISTS lite_values WITH (FORCE)");
    pg.query("CREATE DATABASE lite_values");
    my.query("DROP DATABASE IF EXISTS lite_values; CREATE DATABASE lite_values CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1;");
    // Each target with the tables read side by side (the default) and one
    // after another; MariaDB's rows as INSERT statements too.
    const struct {
        bool toPg;
        const char* options;
        const char* format;
    } runs[] = {{true, "", ""},
                {true, "[DATA]\nUSE_MULTIPROCESS_EXPORT=No\n", ""},
                {false, "", ""},
                {false, "[DATA]\nUSE_MULTIPROCESS_EXPORT=No\n", ""},
                {false, "", "/OF=INS"}};
    for (const auto& [toPg, options, format] : runs) {
        SCOPED_TRACE(std::string(toPg ? "PostgreSQL " : "MariaDB ") + options + format);
        if (toPg) {
            pg.query("DROP DATABASE IF EXISTS lite_values WITH (FORCE)");
            pg.query("CREATE DATABASE lite_values");
        } else {
            my.query("DROP DATABASE IF EXISTS lite_values; CREATE DATABASE lite_values CHARACTER SET utf8mb4;");
        }
        TempDir run;
        std::vector<std::string> args = {"/T=*.*", "/TD=lite_values"};
        if (*format)
            args.push_back(format);
        if (toPg)
            args.insert(
                args.end(),
                {"/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TU=" + pg.user()});
        else
            args.insert(args.end(), {"/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()), "/TU=root"});
        MigrationSetup setup;
        setup.options = options;
        const Migration migrated =
            morvane::testing::Migrate(run.path(), SqliteSource(db), args, toPg ? "PostgreSQL" : "MariaDB", setup);
        ASSERT_EQ(migrated.convert.exitCode, 0) << Describe(migrated);
        // Rows are missing: the import says so.
        EXPECT_EQ(migrated.import.exitCode, 1) << Describe(migrated.import) << ImportLog(migrated);
        const std::string rejected = Rejected(migrated.out);
        id = 0;
        for (const Case& c : cases) {
            ++id;
            SCOPED_TRACE(std::string(c.column) + " " + c.literal);
            const std::string why = toPg ? c.pgWhy : c.myWhy;
            const std::string where =
                std::string("table vals, column ") + c.column + ", row " + std::to_string(id) + ":";
            const std::string loaded = toPg ? pg.query("SELECT coalesce(" + std::string(c.column) +
                                                           "::text, 'N') FROM vals WHERE id = " + std::to_string(id),
                                                       "lite_values")
                                            : my.query("SELECT IFNULL(CAST(" + std::string(c.column) +
                                                           " AS CHAR), 'N') FROM vals WHERE id = " + std::to_string(id),
                                                       "lite_values");
            if (why.empty()) {
                EXPECT_EQ(loaded, toPg ? c.pgValue : c.myValue);
                EXPECT_EQ(migrated.log.find(where), std::string::npos) << migrated.log;
                continue;
            }
            EXPECT_EQ(loaded, "") << "the row arrived";
            const std::size_t at = migrated.log.find(where);
            ASSERT_NE(at, std::string::npos) << migrated.log;
            const std::string line = migrated.log.substr(at, migrated.log.find('\n', at) - at);
            EXPECT_NE(line.find(why), std::string::npos) << line;
            EXPECT_NE(line.find("the row is not loaded"), std::string::npos) << line;
            EXPECT_NE(rejected.find(std::to_string(id)), std::string::npos) << rejected;
        }
    }
    pg.query("DROP DATABASE lite_values WITH (FORCE)");
    my.query("DROP DATABASE lite_values");
}

// A MariaDB TINYINT(1) holds any small number, PostgreSQL's boolean 0 and
// 1 only: a 2 or a -1 fails its row by name, not its table. MariaDB's JSON
// answers json_extract with the first value of a key an object holds
// twice, PostgreSQL's jsonb keeps the last: such a row is named and kept
// apart too, a key spelled with an escape among them.
TEST(TargetValues, MariaDbFlagsAndJsonKeysArriveAsTheyWereOrFailTheirRowByName)
{
    struct Case {
        const char* flag;
        const char* json; // SQL literal
        const char* why; // what the log says of the row, or "" where it loads
        const char* column;
    };
    const Case cases[] = {
        {"1", "'{\"a\": 1, \"b\": [1, 2]}'", "", ""},
        {"2", "NULL", "the value 2 is neither 0 nor 1", "b"},
        {"-1", "NULL", "the value -1 is neither 0 nor 1", "b"},
        {"0", "'{\"a\": 1, \"a\": 2}'", "holds an object with a key twice", "j"},
        {"NULL", "'{\"x\": {\"k\": 1, \"k\": 2}}'", "holds an object with a key twice", "j"},
        {"1", "'[{\"a\": 1}, {\"a\": 2}, {\"b\": {\"a\": 3}, \"a\": 4}]'", "", ""},
        {"0", "'{\"a\": 1, \"\\\\u0061\": 2}'", "holds an object with a key twice", "j"},
        {"0", "'{\"a\\\\\"\": 1, \"a\": \"a\", \"s\": \"{\\\\\"a\\\\\": 1, \\\\\"a\\\\\": 2}\"}'", "", ""},
        {"NULL", "NULL", "", ""},
    };
    MariaDbServer& my = MariaDbServer::instance();
    PgServer& pg = PgServer::instance();
    std::string sql = "CREATE TABLE flags (id INT PRIMARY KEY, b TINYINT(1), j JSON);";
    int id = 0;
    for (const Case& c : cases)
        sql += " INSERT INTO flags VALUES (" + std::to_string(++id) + ", " + c.flag + ", " + c.json + ");";
    my.query("DROP DATABASE IF EXISTS tf_source; CREATE DATABASE tf_source CHARACTER SET utf8mb4");
    my.query(sql, "tf_source");
    // The source's own answers for the duplicated keys.
    ASSERT_EQ(my.query("SELECT JSON_EXTRACT(j, '$.a') FROM flags WHERE id = 4", "tf_source"), "1");
    // The rows read by the client library (the default) and over ODBC.
    for (const char* options : {"", "[DATA]\nUSE_MARIADB_NATIVE_EXPORT=No\n"}) {
        SCOPED_TRACE(options);
        pg.query("DROP DATABASE IF EXISTS tf_target WITH (FORCE)");
        pg.query("CREATE DATABASE tf_target");
        pg.query("CREATE SCHEMA tf_source", "tf_target");
        TempDir work;
        MigrationSetup setup;
        setup.options = options;
        const Migration migrated = morvane::testing::Migrate(work.path(), MariaDbSource("tf_source"),
                                                             {"/U=root", "/T=tf_source.*", "/TARGET=PostgreSQL",
                                                              "/TVER=15", "/TH=127.0.0.1:" + std::to_string(pg.port()),
                                                              "/TD=tf_target", "/TU=" + pg.user()},
                                                             "PostgreSQL", setup);
        ASSERT_EQ(migrated.convert.exitCode, 0) << Describe(migrated);
        EXPECT_EQ(migrated.import.exitCode, 1) << Describe(migrated.import) << ImportLog(migrated);
        EXPECT_EQ(pg.query("SELECT string_agg(column_name || ':' || data_type, ',' ORDER BY ordinal_position)"
                           " FROM information_schema.columns WHERE table_name = 'flags'",
                           "tf_target"),
                  "id:integer,b:boolean,j:jsonb");
        std::string arrived;
        id = 0;
        for (const Case& c : cases) {
            ++id;
            SCOPED_TRACE(std::to_string(id));
            const std::string where =
                "column " + std::string(c.column) + ", row " + std::to_string(id) + ": the value ";
            if (!*c.why) {
                arrived += (arrived.empty() ? "" : ",") + std::to_string(id);
                continue;
            }
            const std::size_t at = migrated.log.find(where);
            ASSERT_NE(at, std::string::npos) << migrated.log;
            const std::string line = migrated.log.substr(at, migrated.log.find('\n', at) - at);
            EXPECT_NE(line.find(c.why), std::string::npos) << line;
        }
        EXPECT_EQ(pg.query("SELECT string_agg(id::text, ',' ORDER BY id) FROM tf_source.flags", "tf_target"), arrived);
        // The rows that arrived hold the source's values: the flags as
        // booleans, the documents equal to the source's (MariaDB's normal form
        // of each, read as jsonb).
        for (const std::string& row : Split(arrived, ',')) {
            SCOPED_TRACE(row);
            const std::string flag = my.query("SELECT IFNULL(b, 'N') FROM flags WHERE id = " + row, "tf_source");
            EXPECT_EQ(
                pg.query("SELECT coalesce(b::int::text, 'N') FROM tf_source.flags WHERE id = " + row, "tf_target"),
                flag);
            const std::string json =
                my.query("SELECT IFNULL(JSON_NORMALIZE(j), 'N') FROM flags WHERE id = " + row, "tf_source");
            std::string literal = "'";
            for (const char ch : json)
                literal += ch == '\'' ? std::string("''") : std::string(1, ch);
            literal += "'";
            EXPECT_EQ(pg.query("SELECT CASE WHEN j IS NULL THEN 'N' WHEN j = " +
                                   (json == "N" ? std::string("NULL") : literal) +
                                   "::jsonb THEN 'same' ELSE j::text END FROM tf_source.flags WHERE id = " + row,
                               "tf_target"),
                      json == "N" ? "N" : "same")
                << json;
        }
    }
    pg.query("DROP DATABASE tf_target WITH (FORCE)");
    my.query("DROP DATABASE tf_source");
}

// A PostgreSQL source whose sessions keep Europe/Berlin: the two instants
// of the hour its fall-back repeats would be one wall-clock time in it, and
// the hour its spring-forward skips has none. Into MariaDB's DATETIME, which
// holds no zone, they arrive in UTC, as many instants as there were, on the
// COPY road and the ODBC road alike; the log names the column. Reals and
// doubles at their limits (the largest real, as PostgreSQL prints it, is
// beyond it when read as a double) arrive as they were.
TEST(TargetValues, PostgreSqlInstantsAndFloatLimitsArriveAsTheyWereInMariaDb)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    pg.query("DROP DATABASE IF EXISTS tz_source WITH (FORCE)");
    pg.query("CREATE DATABASE tz_source");
    pg.query("ALTER DATABASE tz_source SET TimeZone = 'Europe/Berlin'");
    pg.query(R"SQL(
CREATE TABLE instants (id integer PRIMARY KEY, at timestamptz NOT NULL UNIQUE, at3 timestamptz(3));
INSERT INTO instants VALUES
  (1, '2021-10-31 00:30:00+00', '2021-10-31 00:59:59.999+00'), (2, '2021-10-31 01:30:00+00', '2021-10-31 01:00:00.001+00'),
  (3, '2021-03-28 00:30:00+00', NULL), (4, '2021-03-28 01:30:00+00', '2021-03-28 01:00:00+00'),
  (5, '1890-05-01 00:00:00+00', '2024-02-29 23:59:59.999+00');
CREATE TABLE limits (id integer PRIMARY KEY, r real, d double precision);
INSERT INTO limits VALUES (1, '3.4028235e+38', '1.7976931348623157e+308'), (2, '-3.4028235e+38', '-1.7976931348623157e+308'),
  (3, '1.1754944e-38', '2.2250738585072014e-308'), (4, '1e-45', '5e-324'), (5, '0.1', '0.1'), (6, NULL, NULL),
  (7, '-3.4028233e+38', '1e+308');
)SQL",
             "tz_source");
    ASSERT_EQ(pg.query("SELECT count(DISTINCT at::timestamp) FROM instants WHERE id IN (1, 2)", "tz_source"), "1");
    const std::string instants =
        pg.query("SELECT string_agg(concat_ws('|', id,"
                 " to_char(at AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS'),"
                 " coalesce(to_char(at3 AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS.MS'), 'N')),"
                 " ';' ORDER BY id) FROM instants",
                 "tz_source");
    const std::string reals =
        pg.query("SELECT string_agg(coalesce(r::float8::text, 'N'), ',' ORDER BY id) FROM limits", "tz_source");
    const std::string doubles =
        pg.query("SELECT string_agg(coalesce(d::text, 'N'), ',' ORDER BY id) FROM limits", "tz_source");
    // Over COPY, over ODBC, and over ODBC with the numbers bound as doubles.
    for (const char* options : {"", "[DATA]\nUSE_POSTGRESQL_COPY_EXPORT=No\n",
                                "[DATA]\nUSE_POSTGRESQL_COPY_EXPORT=No\nODBC_FLOAT_CONVERSION=No\n"}) {
        SCOPED_TRACE(options);
        my.query("DROP DATABASE IF EXISTS tz_target; CREATE DATABASE tz_target CHARACTER SET utf8mb4;"
                 " SET GLOBAL local_infile = 1;");
        TempDir work;
        MigrationSetup setup;
        setup.options = options;
        const Migration migrated =
            morvane::testing::Migrate(work.path(), PgSource("tz_source"),
                                      {"/T=public.*", "/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()),
                                       "/TU=root", "/TD=tz_target"},
                                      "MariaDB", setup);
        ASSERT_EQ(migrated.convert.exitCode, 0) << Describe(migrated);
        EXPECT_EQ(migrated.import.exitCode, 0) << Describe(migrated.import) << migrated.log;
        for (const char* column : {"column at:", "column at3:"})
            EXPECT_NE(migrated.log.find(std::string(column) + " its time stamps with a zone arrive in UTC"),
                      std::string::npos)
                << migrated.log;
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT_WS('|', id, DATE_FORMAT(at, '%Y-%m-%d %H:%i:%s'),"
                           " IFNULL(DATE_FORMAT(at3, '%Y-%m-%d %H:%i:%s.%f'), 'N')) ORDER BY id SEPARATOR ';')"
                           " FROM instants",
                           "tz_target"),
                  [&] {
                      // MariaDB's %f writes six digits.
                      std::string six;
                      for (const std::string& row : Split(instants, ';')) {
                          const std::vector<std::string> parts = Split(row, '|');
                          six += (six.empty() ? "" : ";") + parts[0] + "|" + parts[1] + "|" +
                              (parts[2] == "N" ? parts[2] : parts[2] + "000");
                      }
                      return six;
                  }())
            << migrated.log;
        // Every real and double the same number as the source's.
        const auto same = [](const std::string& source, const std::string& target) {
            const std::vector<std::string> a = Split(source, ','), b = Split(target, ',');
            if (a.size() != b.size())
                return source + " against " + target;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (a[i] != b[i] &&
                    (a[i] == "N" || b[i] == "N" ||
                     std::strtod(a[i].c_str(), nullptr) != std::strtod(b[i].c_str(), nullptr)))
                    return a[i] + " arrived as " + b[i];
            return std::string();
        };
        // One value a line: GROUP_CONCAT writes a double of 24 characters
        // without its last.
        const auto column = [&](const std::string& item) {
            std::string list;
            for (const std::string& line :
                 Split(my.query("SELECT " + item + " FROM limits ORDER BY id", "tz_target"), '\n'))
                list += (list.empty() ? "" : ",") + line;
            return list;
        };
        EXPECT_EQ(same(reals, column("IFNULL(CAST(r AS DOUBLE), 'N')")), "");
        std::string files;
        for (const auto& entry : fs::directory_iterator(migrated.out))
            if (entry.path().filename().string().find("limits") != std::string::npos &&
                entry.path().extension() == ".txt")
                files += readFile(entry.path());
        EXPECT_EQ(same(doubles, column("IFNULL(d, 'N')")), "") << files;
    }
    pg.query("DROP DATABASE tz_source WITH (FORCE)");
    my.query("DROP DATABASE tz_target");
}
