// Real round trips: PostgreSQL 15 and MariaDB tables holding the values
// that break data files (quotes, delimiters, line breaks, backslashes, NUL
// where the type allows it, NULL beside empty, values of megabytes, numbers
// at their limits, fractions, characters outside the BMP) are exported
// through the real drivers and loaded back with the loaders the generated
// scripts use (psql \copy in text format, LOAD DATA ... ESCAPED BY ''); a
// digest computed by the server for every row must match.
#include "engine/ConvertRows.h"
#include "exporter/VQDataExporter.h"
#include "testing/ExportTestHost.h"

#include "manager/ODBCManager.h"
#include "support/OdbcTestSources.h"

#include "interfaces/IVQDBManager.h"
#include "runtime/plugins/PluginHelpers.h"
#include "support/DbServers.h"
#include "support/Process.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;
using morvane::testing::Literal;
using morvane::testing::MariaDbServer;
using morvane::testing::MyLiteral;
using morvane::testing::PgServer;

std::shared_ptr<IVQDBManager2> Manager()
{
    static std::shared_ptr<IVQDBManager2> manager = [] {
        auto m = PluginHelpers::CreateDatabaseManager(0);
        if (m)
            m->Initialize(false);
        return m;
    }();
    return manager;
}

std::shared_ptr<IVQDBDatabaseSession> Session(bool postgres)
{
    auto& sources = VQDBTesting::OdbcTestSources::instance();
    auto session = Manager()->CreateDatabaseSession();
    if (postgres) {
        session->set_DatabaseName(sources.Postgres().c_str());
        session->set_UserName("postgres");
        session->set_Password("");
    } else {
        session->set_DatabaseName(sources.MariaDb().c_str());
        session->set_UserName(VQDBTesting::OdbcTestSources::kMariaDbUser);
        session->set_Password(VQDBTesting::OdbcTestSources::kMariaDbPassword);
    }
    return session->Connect() == 0 ? session : nullptr;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// One export of one table through the exporter and the text-row engine.
struct TableExport {
    TableExport(bool postgresSource, DB_VERSION_INFO target, const std::string& table)
    {
        session = Session(postgresSource);
        host.source.dbmsType = postgresSource ? VQDB_DB_POSTGRESQL : VQDB_DB_MySQL;
        host.target = target;
        host.session = session;
        host.tableName = table;
        host.filesName = table;
        host.dir = folder.path().string();
        host.lobDir = (folder.path() / "lobs").string();
        std::snprintf(host.delim.m_colDelimiter, sizeof host.delim.m_colDelimiter, "%s", ",");
        std::snprintf(host.delim.m_colDelimiterText, sizeof host.delim.m_colDelimiterText, "%s", ",");
        log = MakeExportLog();
    }
    int Export(const std::string& query)
    {
        if (!session)
            return -100;
        exporter.Initialization(&host, session, &owner, log);
        exporter.InitAddConnection(std::make_shared<CODBCManager>(session, host.target, SQL_C_CHAR));
        try {
            return exporter.ExportData(nullptr, query);
        } catch (const Vqe::MorvaneError&) {
            return -1;
        }
    }
    // Every data part, then every conflict part, in the order the load
    // scripts take them.
    std::vector<fs::path> Files() const
    {
        std::vector<fs::path> files;
        for (int part = 0;; ++part) {
            const fs::path p = folder.path() / (host.filesName + (part ? std::to_string(part + 1) : "") + ".txt");
            if (!fs::exists(p))
                break;
            files.push_back(p);
        }
        for (int part = 0;; ++part) {
            const fs::path p = folder.path() / (host.filesName + "_del" + (part ? std::to_string(part + 1) : "") + ".txt");
            if (!fs::exists(p))
                break;
            files.push_back(p);
        }
        return files;
    }

    morvane::testing::TempDir folder;
    ExportTestHost host;
    ExportTestOwner owner;
    std::shared_ptr<IVQDBDatabaseSession> session;
    std::shared_ptr<morvane::testing::RecordingSink> log;
    VQDataExporter exporter;
};

DB_VERSION_INFO Target(std::int64_t type, std::int64_t sub = -1)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.dbmsSubType = sub;
    v.majorVersion = type == VQDB_DB_MySQL ? 10 : 15;
    v.minorVersion = 0;
    return v;
}

// ---- PostgreSQL -----------------------------------------------------------------

const char* kPgColumns = "id int primary key, t text, v varchar(200), b bytea, d numeric(38,10), big bigint, "
                         "ts timestamp(6)";

std::string PgDigest(const std::string& table)
{
    return PgServer::instance().query(
        "select string_agg(id || ':' || md5(concat_ws('|', coalesce('V' || t, 'N'), coalesce('V' || v, 'N'),"
        " coalesce('V' || encode(b, 'hex'), 'N'), coalesce('V' || d::text, 'N'), coalesce('V' || big::text, 'N'),"
        " coalesce('V' || ts::text, 'N'))), ',' order by id) from " + table);
}

class PgRoundTrip : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        VQDBTesting::OdbcTestSources::instance().Postgres();
        PgServer::instance().query(std::string("drop table if exists rt_src; create table rt_src(") + kPgColumns + R"SQL();
insert into rt_src values
 (1, 'plain', 'plain', '\x00ff0d0a5c2c'::bytea, 1234567890123456789012345678.1234567890, 9007199254740993,
  '2024-01-31 13:05:09.123456'),
 (2, E'quote " and \' apostrophe, comma', E'comma, here "q"', ''::bytea, -9999999999999999999999999999.9999999999,
  -9223372036854775808, '0001-01-01 00:00:00'),
 (3, E'line\r\nbreak\nand\rCR\\', E'back\\slash \\N', null, 0, 9223372036854775807, '9999-12-31 23:59:59.999999'),
 (4, '', '', ''::bytea, 0.0000000001, 0, '2024-02-29 00:00:00.000001'),
 (5, null, null, null, null, null, null),
 (6, repeat(E'multi MB text \u00e9\U0001F600 \\ , ', 120000), E'non-BMP \U0001F600 \U0001D11E',
  decode(repeat('00ff5c0d0a2c7c22', 300000), 'hex'), 1, 1, '2024-01-01 00:00:00'),
 (7, E'tab\there|pipe', E'trailing spaces   ', '\x2c2c'::bytea, -1, -1, '1999-12-31 23:59:59.5');
)SQL");
    }
    static void Copy(const std::string& table)
    {
        PgServer::instance().query("drop table if exists " + table + "; create table " + table + "(" + kPgColumns + ")");
    }
    static void Load(const std::string& table, const std::vector<fs::path>& files)
    {
        for (const fs::path& file : files) {
            const auto load = PgServer::instance().copyFrom(table, file, "(delimiter ',')");
            ASSERT_EQ(0, load.exitCode) << file << "\n" << load.err;
        }
    }
    static void Types(ExportTestHost& host)
    {
        host.columnTypes = {{"id", "INTEGER"}, {"t", "TEXT"},       {"v", "VARCHAR(200)"}, {"b", "BYTEA"},
                            {"d", "NUMERIC(38,10)"}, {"big", "BIGINT"}, {"ts", "TIMESTAMP(6)"}};
    }
};

TEST_F(PgRoundTrip, DelimitedFilesLoadWithCopy)
{
    struct Case {
        const char* name;
        bool resolve;
        long partSize;
    };
    const std::string source = PgDigest("rt_src");
    ASSERT_EQ(7, std::count(source.begin(), source.end(), ':'));
    for (const Case& c : {Case{"resolution off", false, 0}, Case{"resolution on", true, 0},
                          Case{"three parts and a conflict file", true, 3000000}}) {
        SCOPED_TRACE(c.name);
        TableExport run(true, Target(VQDB_DB_POSTGRESQL), "rt_src");
        Types(run.host);
        run.host.resolveConflicts = c.resolve;
        run.host.partSize = c.partSize;
        ASSERT_EQ(0, run.Export("select * from rt_src order by id")) << run.log->FileText();
        const auto files = run.Files();
        // The rows whose short values hold a backslash, a line break or the
        // delimiter are in the conflict file, the others in the data file.
        ASSERT_TRUE(fs::exists(run.folder.path() / "rt_src_del.txt"));
        if (c.partSize)
            EXPECT_EQ(2, run.host.dataPart) << run.log->FileText();  // counted from 0
        Copy("rt_copy");
        Load("rt_copy", files);
        EXPECT_EQ(source, PgDigest("rt_copy"));
        EXPECT_NE(std::string::npos, run.log->FileText().find("Data exported: Ok (7 rows exported")) << run.log->FileText();
    }
}

TEST_F(PgRoundTrip, LobFilesHoldTheSourceBytes)
{
    TableExport run(true, Target(VQDB_DB_POSTGRESQL), "rt_src");
    Types(run.host);
    // A character LOB goes to a file of its own only for a CLOB target
    // column; any other stays inside the row.
    run.host.columnTypes["t"] = "CLOB";
    run.host.lobsInside = false;
    ASSERT_EQ(0, run.Export("select * from rt_src order by id")) << run.log->FileText();
    // The text and bytea values of each row, in select order, each in a
    // file of its own: NULLs have none.
    const std::string hashes = PgServer::instance().query(
        "select string_agg(coalesce(encode(sha256(convert_to(t, 'UTF8')), 'hex'), 'N') || ' ' ||"
        " coalesce(encode(sha256(b), 'hex'), 'N'), ',' order by id) from rt_src");
    std::vector<std::string> expected;
    std::stringstream all(hashes);
    for (std::string pair; std::getline(all, pair, ',');) {
        std::stringstream two(pair);
        for (std::string h; two >> h;)
            if (h != "N")
                expected.push_back(h);
    }
    ASSERT_EQ(11u, expected.size());
    for (std::size_t n = 0; n < expected.size(); ++n) {
        const fs::path file = run.folder.path() / "lobs" / "rt_src" / ("rt_src." + std::to_string(n));
        ASSERT_TRUE(fs::exists(file)) << file;
        const auto sum = morvane::testing::runProcess({"sha256sum", file.string()});
        EXPECT_EQ(expected[n], sum.out.substr(0, 64)) << file;
    }
    EXPECT_EQ(11u, run.exporter.GetLOBFilesCount());
    // The data row names each file; a NULL LOB is a NULL, not an empty file
    // name.
    const std::string data = ReadFile(run.folder.path() / "rt_src.txt") + ReadFile(run.folder.path() / "rt_src_del.txt");
    EXPECT_NE(std::string::npos, data.find("rt_src/rt_src.0")) << data.substr(0, 400);
    EXPECT_NE(std::string::npos, data.find("5,\\N,\\N,\\N,")) << data;
}

TEST_F(PgRoundTrip, LobFilesPast10000GoToNumberedFolders)
{
    PgServer::instance().query("drop table if exists rt_many; create table rt_many(id int, t text);"
                               " insert into rt_many select i, 'v' || i from generate_series(0, 10001) i");
    TableExport run(true, Target(VQDB_DB_POSTGRESQL), "rt_many");
    run.host.lobsInside = false;
    run.host.columnTypes["t"] = "CLOB";
    ASSERT_EQ(0, run.Export("select * from rt_many order by id")) << run.log->FileText();
    const fs::path lobs = run.folder.path() / "lobs" / "rt_many";
    EXPECT_EQ("v9999", ReadFile(lobs / "rt_many.9999"));
    EXPECT_EQ("v10000", ReadFile(lobs / "10000" / "rt_many.10000"));
    EXPECT_EQ("v10001", ReadFile(lobs / "10000" / "rt_many.10001"));
    EXPECT_FALSE(fs::exists(lobs / "rt_many.10000"));
    EXPECT_NE(std::string::npos, ReadFile(run.folder.path() / "rt_many.txt").find("10000,rt_many/10000/rt_many.10000\r\n"));
}

// Sources that keep a locator per LOB value read (DB2 LUW, HiRDB, SAP HANA)
// get their connection committed by the export; others are left as the
// caller had them. A PostgreSQL connection without autocommit stands in for
// the source: after the export its backend is idle, or still in the
// transaction the select opened.
TEST_F(PgRoundTrip, LobLocatorSourcesGetTheirConnectionCommitted)
{
    PgServer::instance().query("drop table if exists rt_lobs; create table rt_lobs(id int, t text);"
                               " insert into rt_lobs select i, repeat('l', i) from generate_series(1, 40) i");
    struct Case {
        std::int64_t source;
        std::int64_t subtype;
        const char* state;
    } cases[] = {
        {VQDB_DB_SAP_HANA, -1, "idle"},
        {VQDB_DB_HIRDB, -1, "idle"},
        {VQDB_DB_DB2, 0, "idle"},
        {VQDB_DB_DB2, 2, "idle in transaction"},
        {VQDB_DB_POSTGRESQL, -1, "idle in transaction"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + "/" + std::to_string(c.subtype));
        TableExport run(true, Target(VQDB_DB_POSTGRESQL), "rt_lobs");
        ASSERT_TRUE(run.session);
        // The engine reads the source's kind from the session.
        DB_VERSION_INFO version;
        run.session->get_DbmsVersion(&version);
        version.dbmsType = c.source;
        version.dbmsSubType = c.subtype;
        run.session->set_DbmsVersion(&version);
        run.host.source = version;
        run.host.lobsInside = false;
        run.host.columnTypes["t"] = "CLOB";
        void* connection = run.session->GetHDBC();
        ASSERT_TRUE(connection);
        ASSERT_TRUE(SQL_SUCCEEDED(SQLSetConnectAttr(connection, SQL_ATTR_AUTOCOMMIT,
                                                    reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)));
        SQLHSTMT statement = nullptr;
        ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement)));
        ASSERT_TRUE(SQL_SUCCEEDED(
            SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>("set application_name = 'lob_probe'")),
                          SQL_NTS)));
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        ASSERT_TRUE(SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, connection, SQL_COMMIT)));
        ASSERT_EQ(0, run.Export("select * from rt_lobs order by id")) << run.log->FileText();
        EXPECT_EQ(c.state, PgServer::instance().query(
                               "select state from pg_stat_activity where application_name = 'lob_probe'"));
        SQLEndTran(SQL_HANDLE_DBC, connection, SQL_ROLLBACK);
    }
}

TEST_F(PgRoundTrip, Utf16FilesConvertBackToTheUtf8Export)
{
    TableExport plain(true, Target(VQDB_DB_POSTGRESQL), "rt_src");
    Types(plain.host);
    ASSERT_EQ(0, plain.Export("select * from rt_src order by id"));
    TableExport wide(true, Target(VQDB_DB_POSTGRESQL), "rt_src");
    Types(wide.host);
    wide.host.utf16 = true;
    ASSERT_EQ(0, wide.Export("select * from rt_src order by id")) << wide.log->FileText();
    for (const char* name : {"rt_src.txt", "rt_src_del.txt"}) {
        SCOPED_TRACE(name);
        const auto back = morvane::testing::runProcess({"iconv", "-f", "UTF-16", "-t", "UTF-8",
                                                        (wide.folder.path() / name).string()});
        ASSERT_EQ(0, back.exitCode) << back.err;
        const std::string utf8 = ReadFile(plain.folder.path() / name);
        EXPECT_TRUE(back.out == utf8) << back.out.size() << " against " << utf8.size();
    }
    EXPECT_FALSE(fs::exists(wide.folder.path() / "rt_src_.txt"));
}

TEST_F(PgRoundTrip, InsertFileRunsInPsql)
{
    TableExport run(true, Target(VQDB_DB_POSTGRESQL), "rt_ins");
    Types(run.host);
    run.host.format = static_cast<KRV_OUT>(4);
    run.host.commitCount = 3;
    ASSERT_EQ(0, run.Export("select * from rt_src order by id")) << run.log->FileText();
    Copy("rt_ins");
    const auto result = PgServer::instance().psql("\\set ON_ERROR_STOP 1\nbegin;\n\\i " +
                                                  Literal((run.folder.path() / "rt_ins.txt").string()) + "\ncommit;\n");
    ASSERT_EQ(0, result.exitCode) << result.err.substr(0, 2000);
    EXPECT_EQ(PgDigest("rt_src"), PgDigest("rt_ins"));
}

TEST_F(PgRoundTrip, XmlPassesXmllintAndReadsBack)
{
    TableExport run(true, Target(VQDB_DB_POSTGRESQL), "rt_src");
    Types(run.host);
    run.host.format = static_cast<KRV_OUT>(5);
    PgServer::instance().query("create or replace view rt_src_xml as select id, t, v, d, big, ts from rt_src where id <> 6");
    ASSERT_EQ(0, run.Export("select * from rt_src_xml order by id")) << run.log->FileText();
    const std::string file = (run.folder.path() / "rt_src.txt").string();
    const auto lint = morvane::testing::runProcess({"xmllint", "--noout", file});
    ASSERT_EQ(0, lint.exitCode) << lint.err;
    // Each value read back by an XML reader equals the server's text.
    for (const auto& [row, column, id] : {std::tuple<int, const char*, int>{1, "v", 1}, {2, "t", 2}, {3, "t", 3},
                                          {2, "d", 2}, {4, "v", 4}, {6, "v", 7}, {1, "ts", 1}}) {
        SCOPED_TRACE(column);
        const auto read = morvane::testing::runProcess(
            {"xmllint", "--xpath", "string(/rowset/row[@num='" + std::to_string(row) + "']/" + column + ")", file});
        ASSERT_EQ(0, read.exitCode) << read.err;
        const std::string expected = PgServer::instance().query(
            std::string("select ") + column + "::text || '#' from rt_src where id = " + std::to_string(id));
        std::string got = read.out;
        if (!got.empty() && got.back() == '\n')
            got.pop_back();  // the line end xmllint prints after the result
        // xmllint reads a CR LF as LF, as every XML reader must.
        std::string want = expected.substr(0, expected.size() - 1);
        for (std::size_t at; (at = want.find("\r\n")) != std::string::npos;)
            want.erase(at, 1);
        for (char& c : want)
            if (c == '\r')
                c = '\n';
        EXPECT_EQ(want, got);
    }
}

// ---- MariaDB --------------------------------------------------------------------------

const char* kMariaColumns = "id int primary key, t longtext, v varchar(200), b longblob, d decimal(65,30), "
                            "big bigint, ts datetime(6)";

std::string MariaDigest(const std::string& table)
{
    return MariaDbServer::instance().query(
        "select group_concat(concat(id, ':', md5(concat_ws('|', ifnull(concat('V', t), 'N'), ifnull(concat('V', v), 'N'),"
        " ifnull(concat('V', hex(b)), 'N'), ifnull(concat('V', d), 'N'), ifnull(concat('V', big), 'N'),"
        " ifnull(concat('V', ts), 'N')))) order by id separator ',') from " + table,
        "morvane");
}

class MariaRoundTrip : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        VQDBTesting::OdbcTestSources::instance().MariaDb();
        MariaDbServer::instance().query(
            std::string("set session sql_mode = 'NO_BACKSLASH_ESCAPES'; set names utf8mb4;"
                        " drop table if exists rt_src; create table rt_src(") + kMariaColumns + R"SQL() character set utf8mb4;
insert into rt_src values
 (1, 'plain', 'plain', x'00ff0d0a5c2c', 12345678901234567890123456789012345.123456789012345678901234567890,
  9007199254740993, '2024-01-31 13:05:09.123456'),
 (2, 'quote " and '' apostrophe, comma', concat('comma, here "q"', char(13), char(10), 'next'), x'', -99999999999999999999999999999999999.999999999999999999999999999999,
  -9223372036854775808, '1000-01-01 00:00:00'),
 (3, concat('line', char(13), char(10), 'break', char(10), 'and', char(13), 'CR\'), 'back\slash \N', null, 0,
  9223372036854775807, '9999-12-31 23:59:59.999999'),
 (4, '', '', x'', 0.000000000000000000000000000001, 0, '2024-02-29 00:00:00.000001'),
 (5, null, null, null, null, null, null),
 (6, repeat(concat('multi MB text ', char(0), ' é😀 \ , "x" '), 120000), 'non-BMP 😀 𝄞',
  unhex(repeat('00ff5c0d0a2c7c22', 300000)), 1, 1, '2024-01-01 00:00:00'),
 (7, concat('tab', char(9), 'here|pipe', char(0), 'nul'), '  leading spaces', x'2c2c', -1, -1, '1999-12-31 23:59:59.500000');
create or replace view rt_src_nob as select id, t, v, d, big, ts from rt_src;
)SQL",
            "morvane");
    }
    static void Copy(const std::string& table, const std::string& columns = kMariaColumns)
    {
        MariaDbServer::instance().query(
            "drop table if exists " + table + "; create table " + table + "(" + columns + ") character set utf8mb4", "morvane");
    }
    static void Load(const std::string& table, const fs::path& file, bool conflict, const StrColDelimiter& d)
    {
        const std::string column = conflict ? d.m_colPlaceholder.str() : d.m_colDelimiter;
        const std::string line = conflict ? d.m_linePlaceholder.str() : "\\r\\n";
        const auto r = MariaDbServer::instance().mysql(
            "LOAD DATA LOCAL INFILE " + MyLiteral(file.string()) + " INTO TABLE " + table +
                " CHARACTER SET utf8mb4 FIELDS TERMINATED BY '" + column +
                "' OPTIONALLY ENCLOSED BY '\"' ESCAPED BY '' LINES TERMINATED BY '" + line + "'; show warnings;",
            "morvane", true);
        ASSERT_EQ(0, r.exitCode) << file << r.err;
        EXPECT_EQ("", r.out) << file;
    }
};

TEST_F(MariaRoundTrip, DelimitedFilesLoadWithLoadData)
{
    const std::string source = MariaDigest("rt_src");
    ASSERT_EQ(7, std::count(source.begin(), source.end(), ':'));
    for (const auto& [name, resolve, partSize] :
         {std::tuple<const char*, bool, long>{"resolution off", false, 0}, {"resolution on", true, 0},
          {"three parts", false, 3000000}, {"conflict file in three parts", true, 3000000}}) {
        SCOPED_TRACE(name);
        TableExport run(false, Target(VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB), "rt_src");
        run.host.columnTypes = {{"b", "LONGBLOB"}, {"t", "LONGTEXT"}, {"ts", "DATETIME(6)"}};
        run.host.resolveConflicts = resolve;
        run.host.partSize = partSize;
        run.host.delPartSize = partSize;
        ASSERT_EQ(0, run.Export("select * from rt_src order by id")) << run.log->FileText();
        Copy("rt_copy");
        for (const fs::path& file : run.Files())
            Load("rt_copy", file, file.filename().string().find("_del") != std::string::npos, run.host.delim);
        EXPECT_EQ(source, MariaDigest("rt_copy"));
        // With resolution on, the rows whose values hold a delimiter are
        // in the conflict file (and its parts), the others in the data file.
        EXPECT_EQ(resolve, fs::exists(run.folder.path() / "rt_src_del.txt"));
        if (partSize)
            EXPECT_EQ(2, resolve ? run.host.delPart : run.host.dataPart);  // counted from 0
    }
}

TEST_F(MariaRoundTrip, InsertFileRunsInTheClient)
{
    // No binary LOB column: their INSERT form is refused.
    const char* columns = "id int primary key, t longtext, v varchar(200), d decimal(65,30), big bigint, ts datetime(6)";
    TableExport run(false, Target(VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB), "rt_ins");
    run.host.format = static_cast<KRV_OUT>(4);
    ASSERT_EQ(0, run.Export("select * from rt_src_nob order by id")) << run.log->FileText();
    Copy("rt_ins", columns);
    const auto r = MariaDbServer::instance().mysql(ReadFile(run.folder.path() / "rt_ins.txt"), "morvane", true);
    ASSERT_EQ(0, r.exitCode) << r.err.substr(0, 2000);
    const auto digest = [](const std::string& table) {
        return MariaDbServer::instance().query(
            "select group_concat(concat(id, ':', md5(concat_ws('|', ifnull(concat('V', t), 'N'), ifnull(concat('V', v), 'N'),"
            " ifnull(concat('V', d), 'N'), ifnull(concat('V', big), 'N'), ifnull(concat('V', ts), 'N')))) order by id"
            " separator ',') from " + table,
            "morvane");
    };
    EXPECT_EQ(digest("rt_src"), digest("rt_ins"));
}

// A binary LOB goes into its INSERT statement as a hexadecimal literal: its
// bytes (a quote, a backslash, line ends and NUL among them), no bytes and
// NULL arrive as the source holds them, through the client.
TEST_F(MariaRoundTrip, BinaryLobInInsertArrivesAsAHexLiteral)
{
    TableExport run(false, Target(VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB), "rt_ins");
    run.host.format = static_cast<KRV_OUT>(4);
    ASSERT_EQ(0, run.Export("select id, b from rt_src order by id")) << run.log->FileText();
    Copy("rt_ins", "id int primary key, b longblob");
    const auto r = MariaDbServer::instance().mysql(ReadFile(run.folder.path() / "rt_ins.txt"), "morvane", true);
    ASSERT_EQ(0, r.exitCode) << r.err.substr(0, 2000);
    const auto digest = [](const std::string& table) {
        return MariaDbServer::instance().query("select group_concat(concat(id, ':', ifnull(md5(b), 'N')) order by id"
                                               " separator ',') from " + table,
                                               "morvane");
    };
    EXPECT_EQ(digest("rt_src"), digest("rt_ins"));
}

// ---- across the two ---------------------------------------------------------------------

TEST(CrossRoundTrip, PostgresToMariaDbAndBack)
{
    VQDBTesting::OdbcTestSources::instance().Postgres();
    VQDBTesting::OdbcTestSources::instance().MariaDb();
    const char* columns = "id int primary key, t text, v varchar(200), d decimal(38,10), big bigint";
    PgServer::instance().query(std::string("drop table if exists x_src; create table x_src(") + columns + R"SQL();
insert into x_src values (1, E'a,b "c"\r\nd\\e', 'plain', 1.5, 9007199254740993), (2, '', '', 0, 0),
 (3, null, null, null, null), (4, E'\U0001F600 é', E'tab\tx', -99999999999999999999999999.9999999999, -1);)SQL");
    MariaDbServer::instance().query(std::string("drop table if exists x_src, x_back; create table x_src(") + columns +
                                        ") character set utf8mb4",
                                    "morvane");
    const auto digestSql = [](const std::string& table) {
        // concat skips a NULL on PostgreSQL and gives NULL on MariaDB: the
        // NULL test is written out for both.
        std::string parts;
        for (const char* c : {"t", "v", "d", "big"})
            parts += std::string(parts.empty() ? "" : ", ") + "case when " + c + " is null then 'N' else concat('V', " + c + ") end";
        return "select id, md5(concat_ws('|', " + parts + ")) from " + table + " order by id";
    };
    const std::string pg = PgServer::instance().query(digestSql("x_src"));

    TableExport there(true, Target(VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB), "x_src");
    ASSERT_EQ(0, there.Export("select * from x_src order by id")) << there.log->FileText();
    for (const fs::path& file : there.Files())
        MariaRoundTrip::Load("x_src", file, false, there.host.delim);
    std::string maria = MariaDbServer::instance().query(digestSql("x_src"), "morvane");
    std::replace(maria.begin(), maria.end(), '\t', '|');
    EXPECT_EQ(pg, maria);

    PgServer::instance().query(std::string("drop table if exists x_back; create table x_back(") + columns + ")");
    TableExport back(false, Target(VQDB_DB_POSTGRESQL), "x_back");
    ASSERT_EQ(0, back.Export("select * from x_src order by id")) << back.log->FileText();
    for (const fs::path& file : back.Files()) {
        const auto load = PgServer::instance().copyFrom("x_back", file, "(delimiter ',')");
        ASSERT_EQ(0, load.exitCode) << load.err;
    }
    EXPECT_EQ(pg, PgServer::instance().query(digestSql("x_back")));
}

} // namespace
