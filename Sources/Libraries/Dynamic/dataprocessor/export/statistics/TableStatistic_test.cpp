// Table statistics: the queries of the DBMSs without a server here as golden
// texts with hostile names, and real PostgreSQL 15 and MariaDB tables named
// plainly, in mixed case, with a quote, and a_b beside axb, measured over a
// unixODBC connection and compared with the servers' own figures.
#include "statistics/TableStatistic.h"
#include "testing/ExportTestHost.h"
#include "testing/OdbcTestConnection.h"
#include "testing/ReportObjects.h"

#include "support/OdbcTestSources.h"

#include "access/CVQDBOptionWrapper.h"
#include "support/DbServers.h"
#include "support/FirebirdServer.h"

#include <sstream>

#include <gtest/gtest.h>

#include <string>

namespace {

using TableStatistic::CTableStatistic;

// Gives the query text alone. The connection is null, so only the text may be asked for here and
// nothing can be executed. The static_cast relies on the factory returning a class derived from
// CTableStatistic, since GetExecudeQuery() is not part of the interface.
std::string Query(std::int64_t source, std::int64_t subType, std::int64_t major, const std::string& schema,
                  const std::string& table)
{
    ExportTestHost host;
    host.source.dbmsType = source;
    host.source.dbmsSubType = subType;
    host.source.majorVersion = major;
    host.source.minorVersion = 0;
    auto t = ReportTesting::Make<ReportTesting::Table>(schema, table, 0);
    auto statistic = ITableStatistic::Factory(&host, t, nullptr);
    return static_cast<CTableStatistic*>(statistic.get())->GetExecudeQuery().str();
}

// Most checks look for a fragment, so the rest of a query may change freely; the EXPECT_EQ lines
// pin the whole text.
TEST(TableStatistics, QueriesQuoteLiteralsAndEscapeLikePatterns)
{
    // Oracle: the stored names in the literal positions, quotes doubled.
    const std::string oracle = Query(VQDB_DB_ORA, -1, 19, "O'WN", "IT'S");
    // In a literal each single quote is doubled: IT'S becomes 'IT''S' and O'WN becomes 'O''WN'.
    EXPECT_NE(std::string::npos, oracle.find("WHERE table_name = 'IT''S' AND owner = 'O''WN')")) << oracle;
    // An empty schema turns into the pattern '%', which matches any owner, where an empty literal
    // would match none.
    EXPECT_NE(std::string::npos, Query(VQDB_DB_ORA, -1, 19, "", "T").find("owner = '%'"));
    // DB2 LUW: the identifier position delimited, the literal ones quoted.
    EXPECT_NE(std::string::npos,
              Query(VQDB_DB_DB2, 0, 11, "S\"1", "it's").find("(select count(*) from \"S\"\"1\".\"it's\") RowNumber"));
    // The same name is written differently by position: it's stays as it is between double quotes
    // as an identifier, but its quote is doubled as a literal.
    EXPECT_NE(std::string::npos, Query(VQDB_DB_DB2, 0, 11, "S", "it's").find("tabname = 'it''s'"));
    // For this subtype the query is the empty text, so a caller has to expect that there may be
    // nothing to run.
    EXPECT_EQ("", Query(VQDB_DB_DB2, 5, 11, "S", "T"));
    // SQL Server: the catalogue's name, so [@T] never comes into it.
    EXPECT_NE(std::string::npos, Query(VQDB_DB_MSSQL, -1, 15, "dbo", "@T").find("WHERE t.NAME = '@T' AND s.Name = 'dbo'"));
    // Sybase and MySQL: LIKE patterns with their wildcards escaped.
    EXPECT_NE(std::string::npos, Query(VQDB_DB_SYBASE, 1, 12, "dbo", "a_b%").find("o.name like 'a[_]b[%]'"));
    // Without the C++ escaping, the name is a_b'c\d and the expected pattern a\_b''c\\\\d. The
    // backslash is escaped once for LIKE and again for the string literal, so one becomes four.
    // The underscore needs a single backslash, because MySQL keeps the one in \_ when it reads the
    // literal.
    EXPECT_NE(std::string::npos, Query(VQDB_DB_MySQL, -1, 8, "db", "a_b'c\\d").find("TABLE_NAME like 'a\\_b''c\\\\\\\\d'"));
    // PostgreSQL and Ingres compare the stored names without lower().
    const std::string pg = Query(VQDB_DB_POSTGRESQL, -1, 15, "Sch", "Mixed \"Q\"");
    // Here the double quote is the one to double: Mixed "Q" becomes "Mixed ""Q""" as an
    // identifier, while the literal in the next check leaves it alone.
    EXPECT_NE(std::string::npos, pg.find("from \"Sch\".\"Mixed \"\"Q\"\"\")")) << pg;
    EXPECT_NE(std::string::npos, pg.find("u.schemaname = 'Sch' AND u.relname = 'Mixed \"Q\"'")) << pg;
    EXPECT_NE(std::string::npos, Query(42, -1, 11, "own", "T'x").find("table_owner='own' AND table_name='T''x'"));
    // Firebird: the name delimited in the count, compared as stored.
    const std::string fb = Query(36, -1, 3, "", "Orders");
    EXPECT_NE(std::string::npos, fb.find("(SELECT COUNT(*) FROM \"Orders\")")) << fb;
    EXPECT_NE(std::string::npos, fb.find("r.rdb$relation_name = 'Orders'")) << fb;
    EXPECT_NE(std::string::npos, fb.find("* 4096 / 1024")) << fb;
    // Teradata, Informix, Progress, and the count query of every other DBMS.
    EXPECT_NE(std::string::npos, Query(VQDB_DB_TERADATA, -1, 16, "D", "t'1").find("tb1.TABLENAME = 't''1'"));
    EXPECT_NE(std::string::npos, Query(VQDB_DB_INFORMIX, -1, 12, "o", "t'1").find("tabname='t''1' and owner='o'"));
    EXPECT_NE(std::string::npos, Query(VQDB_DB_PROGRESS, -1, 11, "PUB", "t'1").find("s.TBL='t''1'"));
    // Without a size query of its own a DBMS gets the bare count, with schema and table delimited
    // separately and joined by a dot.
    EXPECT_EQ("select count(*) from \"S\".\"T\"", Query(30, -1, 7, "S", "T"));
    // A table without a schema is named bare, never as ".T".
    EXPECT_EQ("select count(*) from \"T\"", Query(30, -1, 7, "", "T"));
    // This subtype counts in a derived table named i, unlike the scalar subquery expected for
    // subtype 0 above; the missing schema leaves no dot here either.
    EXPECT_NE(std::string::npos, Query(VQDB_DB_DB2, 1, 11, "", "T").find("(select count(*) as RowNumber from \"T\") i"));
}

std::string PgConnection()
{
    return "DSN=" + VQDBTesting::OdbcTestSources::instance().Postgres() + ";UID=postgres;PWD=";
}

std::string MariaConnection()
{
    std::string password;
    for (char c : std::string(VQDBTesting::OdbcTestSources::kMariaDbPassword)) {
        // Inside a braced ODBC value a closing brace has to be doubled, or it would end the value
        // early: a}b is sent as {a}}b}. The braces themselves keep characters such as a semicolon
        // from being read as the next keyword.
        if (c == '}')
            password += '}';
        password += c;
    }
    return "DSN=" + VQDBTesting::OdbcTestSources::instance().MariaDb() + ";UID=" +
           VQDBTesting::OdbcTestSources::kMariaDbUser + ";PWD={" + password + "}";
}

struct Figures {
    std::uint64_t rows = 0;
    std::uint64_t size = 0;
};

// Runs the whole path for one table: a new exporter and table object on the caller's connection,
// then the two options read back. The return code goes to result only when the caller passes a
// pointer.
Figures Collect(ExportTestHost& host, std::shared_ptr<OdbcTestConnection> connection, const std::string& schema,
                const std::string& table, int* result = nullptr)
{
    CTableStatisticExporter exporter;
    exporter.Initialization(&host, connection, nullptr);
    auto t = ReportTesting::Make<ReportTesting::Table>(schema, table, 0);
    const int r = exporter.CollectTableStatistic(t);
    if (result)
        *result = r;
    Figures f;
    CVQDBOptionWrapper::GetParam(t, "RowsCount", f.rows);
    CVQDBOptionWrapper::GetParam(t, "TableDataSize", f.size);
    return f;
}

// The row counts 3, 5, 70, 1 and 9 all differ, so figures taken from the wrong table show up. That
// matters most for a_b and axb: an unescaped underscore in a LIKE pattern would match both.
TEST(TableStatistics, PostgresTablesOfEveryName)
{
    auto& server = morvane::testing::PgServer::instance();
    VQDBTesting::OdbcTestSources::instance().Postgres();
    // Dropping the tables first lets the test run again on a server that still holds them from an
    // earlier run.
    server.query(R"SQL(
drop table if exists st_plain, "St Mixed", "it's", a_b, axb;
create table st_plain(v text); insert into st_plain select 'x' from generate_series(1, 3);
create table "St Mixed"(v text); insert into "St Mixed" select 'x' from generate_series(1, 5);
create table "it's"(v text); insert into "it's" select repeat('y', 1000) from generate_series(1, 70);
create table a_b(v text); insert into a_b values ('1');
create table axb(v text); insert into axb select 'x' from generate_series(1, 9);
)SQL");
    ExportTestHost host;
    host.source.dbmsType = VQDB_DB_POSTGRESQL;
    auto connection = std::make_shared<OdbcTestConnection>(PgConnection());
    for (const std::string name : {"st_plain", "St Mixed", "it's", "a_b", "axb"}) {
        SCOPED_TRACE(name);
        std::string literal;
        for (char c : name)
            literal += c == '\'' ? std::string("''") : std::string(1, c);
        // Wrapping is enough for the identifier, as none of the names holds a double quote; the
        // literal above does need its single quote doubled.
        const std::string quoted = "\"" + name + "\"";
        const auto rows = std::stoull(server.query("select count(*) from " + quoted));
        // The function parses its argument as an SQL name and folds unquoted letters to lower
        // case, so quote_ident is needed for a name such as St Mixed to be found.
        const auto size = std::stoull(server.query("select pg_total_relation_size('public.' || quote_ident('" + literal + "'))"));
        // Starts at -1 so that the 0 checked below can only come from the exporter.
        int result = -1;
        const Figures f = Collect(host, connection, "public", name, &result);
        EXPECT_EQ(0, result);
        EXPECT_EQ(rows, f.rows);
        // The expected size is rounded down to whole units of 1024 by the integer division: 5000 /
        // 1024 is 4, giving 4096. Comparing the raw byte count would fail for any size that is not
        // a multiple of 1024.
        EXPECT_EQ(size / 1024 * 1024, f.size);
    }
}

TEST(TableStatistics, MariaDbTablesOfEveryName)
{
    auto& server = morvane::testing::MariaDbServer::instance();
    VQDBTesting::OdbcTestSources::instance().MariaDb();
    // MyISAM keeps an exact row count and data length in the catalogue. InnoDB only estimates the
    // row count there, which would make the equality checks below unreliable.
    server.query("drop table if exists st_plain, `St Mixed`, `it's`, a_b, axb;"
                 " create table st_plain(v text) engine=MyISAM; insert into st_plain values ('x'),('x'),('x');"
                 " create table `St Mixed`(v text) engine=MyISAM; insert into `St Mixed` values ('x'),('x');"
                 " create table `it's`(v text) engine=MyISAM; insert into `it's` values (repeat('y', 5000)),('z');"
                 " create table a_b(v text) engine=MyISAM; insert into a_b values ('1');"
                 " create table axb(v text) engine=MyISAM; insert into axb values ('1'),('2'),('3'),('4');",
                 "morvane");
    ExportTestHost host;
    host.source.dbmsType = VQDB_DB_MySQL;
    auto connection = std::make_shared<OdbcTestConnection>(MariaConnection());
    for (const std::string name : {"st_plain", "St Mixed", "it's", "a_b", "axb"}) {
        SCOPED_TRACE(name);
        std::string literal;
        for (char c : name)
            literal += c == '\'' ? std::string("''") : std::string(1, c);
        const auto rows = std::stoull(server.query("select count(*) from `" + name + "`", "morvane"));
        const auto length = std::stoull(server.query(
            "select data_length from information_schema.tables where table_schema = 'morvane' and table_name = '" + literal +
                "'",
            "morvane"));
        // The database name takes the place of the schema, since MySQL and MariaDB treat the two
        // as the same thing.
        const Figures f = Collect(host, connection, "morvane", name);
        EXPECT_EQ(rows, f.rows);
        // A length below 1024 rounds down to 0. The table it's holds a value of 5000 characters,
        // so at least that one is sure to compare a size other than zero.
        EXPECT_EQ(length / 1024 * 1024, f.size);
    }
}

TEST(TableStatistics, FirebirdQueryRunsInIsqlWithTheRightCount)
{
    auto& server = morvane::testing::FirebirdServer::instance();
    // The first commit makes the new table usable by the inserts, and the last makes the rows
    // visible to the separate isql run below. The quoted name keeps its mixed case, which Firebird
    // would otherwise fold to upper case.
    const auto setup = server.isql("create table \"Orders\"(v integer); commit;"
                                   " insert into \"Orders\" values (1); insert into \"Orders\" values (2);"
                                   " insert into \"Orders\" values (3); commit;");
    ASSERT_EQ(0, setup.exitCode) << setup.out << setup.err;
    // The query text carries no terminator of its own, and isql runs a statement only once it
    // reads the semicolon.
    const auto run = server.isql(Query(36, -1, 3, "", "Orders") + ";");
    ASSERT_EQ(0, run.exitCode) << run.out << run.err;
    // isql prints the column headings, a line of "=", then the row.
    std::istringstream lines(run.out);
    std::string line, row;
    bool ruled = false;
    while (std::getline(lines, line)) {
        // The test for a row comes before the flag is updated, so the ruled line is never taken
        // for the row itself. Blank lines after it are skipped.
        if (ruled && line.find_first_not_of(" \t\r") != std::string::npos) {
            row = line;
            break;
        }
        ruled = ruled || line.find("=====") != std::string::npos;
    }
    std::istringstream fields(row);
    std::string table, owner, count;
    // Splitting on white space drops the column padding; it works because neither the table name
    // nor the owner contains a space.
    fields >> table >> owner >> count;
    EXPECT_EQ("Orders", table) << run.out;
    EXPECT_EQ("3", count) << run.out;
}

// One exporter and one connection serve both tables, so the second part shows that a failed query
// leaves neither of them unusable.
TEST(TableStatistics, FailedMeasurementIsWarnedAndTheNextTableMeasured)
{
    auto log = MakeExportLog();
    ExportTestHost host;
    host.source.dbmsType = VQDB_DB_POSTGRESQL;
    auto connection = std::make_shared<OdbcTestConnection>(PgConnection());
    CTableStatisticExporter exporter;
    exporter.Initialization(&host, connection, log);
    auto missing = ReportTesting::Make<ReportTesting::Table>("public", "no_such_table", 0);
    EXPECT_EQ(0, exporter.CollectTableStatistic(missing));
    EXPECT_NE(std::string::npos, log->FileText().find("Statistics of table public.no_such_table could not be collected"))
        << log->FileText();
    std::uint64_t rows = 99;
    // The 99 marks an untouched value. The check passes when the option is absent or the value is
    // still 99, and fails only if some other count was stored for the missing table.
    EXPECT_FALSE(CVQDBOptionWrapper::GetParam(missing, "RowsCount", rows) && rows != 99);
    morvane::testing::PgServer::instance().query("drop table if exists st_next; create table st_next(v int); insert into st_next values (1),(2)");
    auto next = ReportTesting::Make<ReportTesting::Table>("public", "st_next", 0);
    EXPECT_EQ(0, exporter.CollectTableStatistic(next));
    CVQDBOptionWrapper::GetParam(next, "RowsCount", rows);
    EXPECT_EQ(2u, rows);
    // Comes last because the exporter is not used again after the refused initialisation.
    EXPECT_THROW(exporter.Initialization(&host, nullptr, nullptr), std::logic_error);
}

} // namespace
