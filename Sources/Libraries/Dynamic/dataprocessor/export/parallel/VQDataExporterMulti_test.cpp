// The parallel exporter: its query from the model (delimited names,
// excluded columns, the row filter), its options and ids over a scripted
// connection; then real tables of awkward values read from PostgreSQL 15
// through psqlODBC by 1 and 8 convert threads, loaded back with psql
// \copy, run as INSERT files under ON_ERROR_STOP and loaded into MariaDB
// with LOAD DATA, each compared row by row with the source.
#include "parallel/VQDataExporterMulti.h"
#include "parallel/testing/ModelTable.h"
#include "testing/OdbcTestConnection.h"
#include "parallel/testing/ScriptedParallel.h"
#include "testing/ExportTestHost.h"

#include "access/CVQDBOptionWrapper.h"
#include "runtime/logging/LogWrapper.h"
#include "support/DbServers.h"
#include "support/Process.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"
#include "support/OdbcTestSources.h"
#include "testing/ScriptedSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace ParallelTesting;
using morvane::testing::Literal;
using morvane::testing::MariaDbServer;
using morvane::testing::MyLiteral;
using morvane::testing::PgServer;

namespace {

DB_VERSION_INFO Db2Luw()
{
    DB_VERSION_INFO v;
    v.dbmsType = VQDB_DB_DB2;
    v.dbmsSubType = VQDB_DB2_UDB_FOR_LUW;
    return v;
}

struct Export {
    Export()
    {
        host.source = Db2Luw();
        host.target.dbmsType = VQDB_DB_POSTGRESQL;
        host.multiExport = true;
        host.dir = dir.path().string();
        host.filesName = "T";
        std::snprintf(host.delim.m_colDelimiter, sizeof host.delim.m_colDelimiter, ",");
        host.delim.m_colDelimiterLength = 1;
        std::snprintf(host.delim.m_lineDelimiter, sizeof host.delim.m_lineDelimiter, "\n");
        host.delim.m_lineDelimiterLength = 1;
        std::snprintf(host.delim.m_statementLineBreak, sizeof host.delim.m_statementLineBreak, "\n");
        session = std::make_shared<VQResultSetTesting::ScriptedSession>(host.source);
        host.session = session;
        log = MakeExportLog();
    }
    void Threads(int n)
    {
        CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(session.get(), "MULTIPROCESS_COUNT_CONVERT_THREAD",
                                                           Vqe::U8CString(std::to_string(n)));
    }
    std::string Data(const std::string& name = "T.txt") const
    {
        std::ifstream in(dir.path() / name, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    morvane::testing::TempDir dir;
    ExportTestHost host;
    ExportTestOwner owner;
    std::shared_ptr<VQResultSetTesting::ScriptedSession> session;
    std::shared_ptr<morvane::testing::RecordingSink> log;
};

} // namespace

TEST(VQDataExporterMulti, InitialisationChecksAndIds)
{
    Export e;
    VQDataExporterMulti first, second;
    EXPECT_EQ(first.Id() + 1, second.Id());
    try {
        first.Initialization(nullptr, nullptr, &e.owner, nullptr);
        FAIL();
    } catch (const std::logic_error& x) {
        EXPECT_STREQ(" ffail: morvane null!!!", x.what());
    }
    try {
        first.Initialization(&e.host, nullptr, nullptr, nullptr);
        FAIL();
    } catch (const std::logic_error& x) {
        EXPECT_STREQ(" fail: owner null!!!", x.what());
    }
    try {
        first.InitAddConnection(nullptr);
        FAIL();
    } catch (const std::logic_error& x) {
        EXPECT_STREQ(" fail: connectToDB null!!!", x.what());
    }
    EXPECT_FALSE(first.GetColumnDescription(0));
    EXPECT_FALSE(first.CreateDataContainer(0));
}

TEST(VQDataExporterMulti, QueryFromTheModel)
{
    Export e;
    VQDataExporterMulti exporter;
    exporter.Initialization(&e.host, e.session, &e.owner, e.log);
    auto connection = std::make_shared<ScriptedConnection>(0, std::vector<short>{}, ValueOf());
    exporter.InitAddConnection(connection);
    auto table = MakeTable("my schema", "it\"s");
    table->columns = {MakeColumnInfo("id", 35, "INTEGER"), MakeColumnInfo("a\"b c", 12, "VARCHAR", "", 20),
                      MakeColumnInfo("select", 12, "VARCHAR", "", 20), MakeColumnInfo("skip", 12, "VARCHAR"),
                      MakeColumnInfo("virt", 12, "VARCHAR")};
    CVQDBOptionWrapper::SetStrParam(table->columns[3], "Exclude", true);
    dynamic_cast<ColumnInfo&>(*table->columns[4]).m_Virtual = "yes";
    ASSERT_EQ(0, exporter.ExportDataDdlOnly(table, false, ""));
    EXPECT_EQ("select \"id\", \"a\"\"b c\", \"select\" from \"my schema\".\"it\"\"s\"", exporter.Query().str());
    EXPECT_EQ(3u, exporter.GetLastNotSkippedCol());

    // The row filter is appended; asked for without a condition, the table
    // fails with the message.
    CVQDBOptionWrapper::SetStrParam(std::shared_ptr<IVQDBObjectInfo>(table), "RowsSearchUsing", true);
    EXPECT_EQ(-2, exporter.ExportData(table, ""));
    Vqe::U8CString error;
    CVQDBOptionWrapper::GetParam(std::shared_ptr<IVQDBObjectInfo>(table), "ErrorDescription", error);
    EXPECT_EQ("fail: OPT_RowsSearch not found", error.str());
    CVQDBOptionWrapper::SetParam(std::shared_ptr<IVQDBObjectInfo>(table), "RowsSearch", Vqe::U8CString("id > 1"));
    ASSERT_EQ(0, exporter.ExportDataDdlOnly(table, false, ""));
    EXPECT_EQ("select \"id\", \"a\"\"b c\", \"select\" from \"my schema\".\"it\"\"s\" where id > 1", exporter.Query().str());

    // A table without schema is named alone.
    auto bare = MakeTable("", "t");
    bare->columns = {MakeColumnInfo("x", 35, "INTEGER")};
    ASSERT_EQ(0, exporter.ExportDataDdlOnly(bare, false, ""));
    EXPECT_EQ("select \"x\" from \"t\"", exporter.Query().str());
}

namespace {

// The ids whose digests differ, so a failure names rows, not pages.
std::string DifferingRows(const std::string& expected, const std::string& actual)
{
    auto split = [](const std::string& all) {
        std::map<std::string, std::string> rows;
        std::stringstream in(all);
        for (std::string item; std::getline(in, item, ',');) {
            const auto colon = item.find(':');
            rows[item.substr(0, colon)] = colon == std::string::npos ? "" : item.substr(colon + 1);
        }
        return rows;
    };
    const auto a = split(expected), b = split(actual);
    std::string out;
    for (const auto& [id, digest] : a) {
        const auto found = b.find(id);
        if (found == b.end() || found->second != digest)
            out += id + " ";
    }
    if (a.size() != b.size())
        out += "(" + std::to_string(a.size()) + " rows against " + std::to_string(b.size()) + ")";
    return out;
}

std::string PgConnection()
{
    return "DSN=" + VQDBTesting::OdbcTestSources::instance().Postgres() + ";UID=postgres;PWD=";
}

const char* const kColumns = "id, t, v, b, ts0, ts3, ts6, n, big, ts1, ts4, ts2, ts5";

std::string Digest(const std::string& table)
{
    return PgServer::instance().query(
        "select string_agg(id || ':' || md5(concat_ws('|', coalesce('V' || t, 'N'), coalesce('V' || v, 'N'), "
        "coalesce('V' || encode(b, 'hex'), 'N'), coalesce('V' || to_char(ts0, 'YYYY-MM-DD HH24:MI:SS.US'), 'N'), "
        "coalesce('V' || to_char(ts3, 'YYYY-MM-DD HH24:MI:SS.US'), 'N'), "
        "coalesce('V' || to_char(ts6, 'YYYY-MM-DD HH24:MI:SS.US'), 'N'), coalesce('V' || n::text, 'N'), "
        "coalesce('V' || big::text, 'N'), coalesce('V' || to_char(ts1, 'YYYY-MM-DD HH24:MI:SS.US'), 'N'), "
        "coalesce('V' || to_char(ts4, 'YYYY-MM-DD HH24:MI:SS.US'), 'N'), "
        "coalesce('V' || to_char(ts2, 'YYYY-MM-DD HH24:MI:SS.US'), 'N'), "
        "coalesce('V' || to_char(ts5, 'YYYY-MM-DD HH24:MI:SS.US'), 'N'))), ',' order by id) from " + table);
}

std::string MariaDigest(const std::string& table)
{
    const auto r = MariaDbServer::instance().mysql(
        "set session group_concat_max_len = 100000000; select group_concat(concat(id, ':', md5(concat_ws('|', "
        "coalesce(concat('V', t), 'N'), coalesce(concat('V', v), 'N'), coalesce(concat('V', lower(hex(b))), 'N'), "
        "coalesce(concat('V', date_format(ts0, '%Y-%m-%d %H:%i:%s.%f')), 'N'), "
        "coalesce(concat('V', date_format(ts3, '%Y-%m-%d %H:%i:%s.%f')), 'N'), "
        "coalesce(concat('V', date_format(ts6, '%Y-%m-%d %H:%i:%s.%f')), 'N'), coalesce(concat('V', n), 'N'), "
        "coalesce(concat('V', big), 'N'), coalesce(concat('V', date_format(ts1, '%Y-%m-%d %H:%i:%s.%f')), 'N'), "
        "coalesce(concat('V', date_format(ts4, '%Y-%m-%d %H:%i:%s.%f')), 'N'), "
        "coalesce(concat('V', date_format(ts2, '%Y-%m-%d %H:%i:%s.%f')), 'N'), "
        "coalesce(concat('V', date_format(ts5, '%Y-%m-%d %H:%i:%s.%f')), 'N')))) order by id separator ',') from " +
        table + ";");
    EXPECT_EQ(0, r.exitCode) << r.err;
    std::string out = r.out;
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

void MakeSource()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    PgServer::instance().query(R"SQL(
drop table if exists par_src;
create table par_src (id int primary key, t text, v varchar(300), b bytea, ts0 timestamp(0), ts3 timestamp(3),
                      ts6 timestamp(6), n numeric(30,10), big bigint, ts1 timestamp(1), ts4 timestamp(4),
                      ts2 timestamp(2), ts5 timestamp(5));
insert into par_src values
 (1, 'plain', 'a,b', '\x00ab00', '2020-01-02 03:04:05', '2020-01-02 03:04:05.123', '2020-01-02 03:04:05.123456',
  12345.6789, 9223372036854775807, '2020-01-02 03:04:05.1', '2020-01-02 03:04:05.1234', '2020-01-02 03:04:05.12',
  '2020-01-02 03:04:05.12345'),
 (2, E'quote '' and "dq" \\ back\r\nline\ttab', E'tab\there,comma', '', null, null, null, null, -9223372036854775808,
  null, null, null, null),
 (3, null, '', null, '1999-12-31 23:59:59', '1999-12-31 23:59:59.999', '1999-12-31 23:59:59.000001', 0, 0,
  '1999-12-31 23:59:59.9', '1999-12-31 23:59:59.9999',
  '1999-12-31 23:59:59.99', '1999-12-31 23:59:59.00001'),
 (4, 'NULL', E'\\N', '\x00', null, null, null, -0.0000000001, null, null, '2000-02-29 00:00:00.0001',
  '2000-02-29 00:00:00.01', '2000-02-29 00:00:00.00001'),
 (5, repeat(E'\u00e9\U0001F600', 30000), E'\U0001F600\U0001D11E four-byte', decode(repeat('00ff', 100000), 'hex'),
  null, null, null, null, null, null, null, null, null);
insert into par_src
  select i, 'row ' || i || E',x\nend', md5(i::text), decode(md5(i::text), 'hex'),
         timestamp '2021-01-01' + i * interval '1 second',
         timestamp '2021-01-01' + i * interval '1.001 second',
         timestamp '2021-01-01' + i * interval '1.000001 second', i / 7.0, i::bigint * 1000003,
         timestamp '2021-01-01' + i * interval '1.1 second', timestamp '2021-01-01' + i * interval '1.0001 second',
         timestamp '2021-01-01' + i * interval '1.01 second', timestamp '2021-01-01' + i * interval '1.00001 second'
  from generate_series(6, 3000) i;
)SQL");
}

std::shared_ptr<ModelTable> SourceModel()
{
    auto table = MakeTable("public", "par_src");
    table->columns = {MakeColumnInfo("id", 35, "INTEGER"),
                      MakeColumnInfo("t", 17, "CLOB"),
                      MakeColumnInfo("v", 12, "VARCHAR", "", 300),
                      MakeColumnInfo("b", 18, "BLOB"),
                      MakeColumnInfo("ts0", 53, "TIMESTAMP", "", 0, 0),
                      MakeColumnInfo("ts3", 53, "TIMESTAMP", "", 0, 3),
                      MakeColumnInfo("ts6", 53, "TIMESTAMP", "", 0, 6),
                      MakeColumnInfo("n", 26, "NUMERIC", "", 30),
                      MakeColumnInfo("big", 37, "BIGINT"),
                      MakeColumnInfo("ts1", 53, "TIMESTAMP", "", 0, 1),
                      MakeColumnInfo("ts4", 53, "TIMESTAMP", "", 0, 4),
                      MakeColumnInfo("ts2", 53, "TIMESTAMP", "", 0, 2),
                      MakeColumnInfo("ts5", 53, "TIMESTAMP", "", 0, 5)};
    return table;
}

int RunExport(Export& e, int threads, int format)
{
    e.Threads(threads);
    e.host.format = static_cast<KRV_OUT>(format);
    e.host.tableName = "par_dst";
    VQDataExporterMulti exporter;
    exporter.Initialization(&e.host, e.session, &e.owner, e.log);
    exporter.InitAddConnection(std::make_shared<OdbcTestConnection>(PgConnection()));
    return exporter.ExportData(SourceModel(), "");
}

} // namespace

TEST(VQDataExporterMulti, PostgreSqlCopyRoundTripWithOneAndEightThreads)
{
    MakeSource();
    const std::string source = Digest("par_src");
    for (int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        Export e;
        ASSERT_EQ(0, RunExport(e, threads, 0)) << e.log->TraceText().substr(0, 4000);
        PgServer::instance().query("drop table if exists par_dst; create table par_dst (like par_src);");
        const auto load = PgServer::instance().copyFrom("par_dst (" + std::string(kColumns) + ")",
                                                        e.dir.path() / "T.txt", "(format text, delimiter ',')");
        ASSERT_EQ(0, load.exitCode) << load.err;
        EXPECT_EQ("", DifferingRows(source, Digest("par_dst")));
    }
}

TEST(VQDataExporterMulti, PostgreSqlInsertFileRunsAsSql)
{
    MakeSource();
    Export e;
    ASSERT_EQ(0, RunExport(e, 4, 4)) << e.log->TraceText().substr(0, 4000);
    PgServer::instance().query("drop table if exists par_dst; create table par_dst (like par_src);");
    const auto run = PgServer::instance().psql("\\i " + Literal((e.dir.path() / "T.txt").string()) + "\n");
    ASSERT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ("", DifferingRows(Digest("par_src"), Digest("par_dst")));
}

// The MySQL rules trim trailing white space of character values (CHAR
// padding), so the source has no value that ends in white space.
TEST(VQDataExporterMulti, MariaDbLoadDataRoundTrip)
{
    MakeSource();
    const std::string source = Digest("par_src");
    for (int format : {0, 2}) {
        SCOPED_TRACE(format);
        Export e;
        e.host.target.dbmsType = VQDB_DB_MySQL;
        const char* delimiter = format == 0 ? "," : "\t";
        std::snprintf(e.host.delim.m_colDelimiter, sizeof e.host.delim.m_colDelimiter, "%s", format == 0 ? "," : "\t");
        ASSERT_EQ(0, RunExport(e, 3, format)) << e.log->TraceText().substr(0, 4000);
        const auto r = MariaDbServer::instance().mysql(
            "create database if not exists par_db; use par_db; drop table if exists par_dst; "
            "create table par_dst (id int primary key, t longtext, v varchar(300), b longblob, ts0 datetime(0), "
            "ts3 datetime(3), ts6 datetime(6), n decimal(30,10), big bigint, ts1 datetime(1), ts4 datetime(4), "
            "ts2 datetime(2), ts5 datetime(5)) "
            "character set utf8mb4; "
            "load data local infile " + MyLiteral((e.dir.path() / "T.txt").string()) + " into table par_dst "
            "character set utf8mb4 fields terminated by '" + delimiter + "' optionally enclosed by '\"' escaped by '' "
            "lines terminated by '\\n' (id, t, v, @b, ts0, ts3, ts6, n, big, ts1, ts4, ts2, ts5) set b = unhex(@b); "
            "show warnings;",
            {}, true);
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ("", r.out);
        EXPECT_EQ("", DifferingRows(source, MariaDigest("par_db.par_dst")));
    }
}

// The fetch buffers through a second driver: SQLite's ODBC driver, with
// text over 64 KiB, 4-byte UTF-8, binary values with NUL bytes and over
// 64 KiB, and empty against NULL, written as PostgreSQL COPY text.
TEST(VQDataExporterMulti, SqliteOdbcValuesAreExact)
{
    morvane::testing::TempDir dir;
    const auto file = dir.path() / "values.db";
    const std::string big = [] {
        std::string s;
        for (int i = 0; i < 20000; ++i)
            s += "\xC3\xA9\xF0\x9F\x98\x80";
        return s;
    }();
    static const char digits[] = "0123456789abcdef";
    std::string bigHex;
    for (int i = 0; i < 70000; ++i)
        bigHex += std::string(1, digits[(i * 7) % 16]) + digits[i % 16];
    const auto made = morvane::testing::runProcess(
        {"sqlite3", file.string()},
        "create table tt (id integer, t text, e varchar(10), b blob);\n"
        "insert into tt values (1, 'a,b', '', x'00ff0041');\n"
        "insert into tt values (2, null, null, null);\n"
        "insert into tt values (3, '" + big + "', 'x', x'');\n"
        "insert into tt values (4, 'b', 'y', x'" + bigHex + "');\n");
    ASSERT_EQ(0, made.exitCode) << made.err;
    const std::string dsn = "DSN=" + VQDBTesting::OdbcTestSources::instance().Sqlite(file);

    Export e;
    e.Threads(2);
    e.host.tableName = "tt";
    VQDataExporterMulti exporter;
    exporter.Initialization(&e.host, e.session, &e.owner, e.log);
    exporter.InitAddConnection(std::make_shared<OdbcTestConnection>(dsn));
    auto table = MakeTable("", "tt");
    table->columns = {MakeColumnInfo("id", 35, "INTEGER"), MakeColumnInfo("t", 17, "CLOB"),
                      MakeColumnInfo("e", 12, "VARCHAR", "", 10), MakeColumnInfo("b", 18, "BLOB")};
    ASSERT_EQ(0, exporter.ExportData(table, "")) << e.log->TraceText().substr(0, 4000);
    EXPECT_EQ("1,a\\054b,,\\\\x00ff0041\n2,\\N,\\N,\\N\n3," + big + ",x,\\\\x\n4,b,y,\\\\x" + bigHex + "\n",
              e.Data());
}
