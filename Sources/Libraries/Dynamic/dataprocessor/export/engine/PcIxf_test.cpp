// The PC/IXF writer: the data records of the column writers byte for byte,
// and PostgreSQL 15 tables exported for a DB2 target read back by a reader
// of the published record layout (testing/pcixf_reader.py), also across
// part files; a full disk fails the table.
#include "engine/PcIxf.h"
#include "exporter/VQDataExporter.h"
#include "testing/ExportTestHost.h"

#include "manager/ODBCManager.h"
#include "support/OdbcTestSources.h"

#include "interfaces/IVQDBManager.h"
#include "runtime/plugins/PluginHelpers.h"
#include "support/DbServers.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Hex(const unsigned char* bytes, std::size_t n)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        if (i)
            out += ' ';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// The data record of one value: the record-length text, then the bytes
// after the record header (null indicator and value) in hexadecimal.
std::string Record(PCIXFDataWritter::Kind kind, const char* type, std::uint64_t size, short digits, short nullable,
                   const std::optional<std::string>& text)
{
    ExportTestHost host;
    CConvertPCIXF converter(&host, nullptr, 1);
    RSColumnDesc column(1);
    column.AllocateBuffer(64);
    column.SetColName(std::string("C"));
    column.columnSize = size;
    column.decimalDigits = digits;
    column.nullable = nullable;
    column.rowConverted = true;
    if (text) {
        std::memcpy(column.buffer(), text->data(), text->size());
        column.lengthIndicator = static_cast<SQLLEN>(text->size());
    }
    PCIXFDataWritter writer(&converter, &column, 1, kind, type, "C");
    std::uint64_t length = 0;
    const unsigned char* record = writer.GetColumnData(&length);
    return std::string(reinterpret_cast<const char*>(record), 6) + " " + Hex(record + 14, length - 14);
}

TEST(PcIxf, DataRecordsByteForByte)
{
    using K = PCIXFDataWritter::Kind;
    EXPECT_EQ("000014 00 00 11 00 00 00", Record(K::Integer, "INTEGER", 10, 0, 1, std::string("17")));
    EXPECT_EQ("000010 FE FF", Record(K::SmallInt, "SMALLINT", 5, 0, 0, std::string("-2")));
    EXPECT_EQ("000018 00 00 00 00 00 00 00 00 0A 40", Record(K::Float, "FLOAT", 15, 0, 1, std::string("3,25")));
    EXPECT_EQ("000012 FF FF 00 00", Record(K::Varchar, "VARCHAR(10)", 10, 0, 1, std::nullopt));
    EXPECT_EQ("000011 12 34 5C", Record(K::Decimal, "DECIMAL(5,2)", 5, 2, 0, std::string("123.45")));
    EXPECT_EQ("000011 01 23 4D", Record(K::Decimal, "DECIMAL(4,0)", 4, 0, 0, std::string("-1234")));
    EXPECT_EQ("000012 00 01 50 0C", Record(K::Decimal, "DECIMAL(7,2)", 7, 2, 0, std::string("15")));
    EXPECT_EQ("000016 31 33 2E 30 35 2E 30 39", Record(K::Time, "TIME", 8, 0, 0, std::string("13:05:09")));
    EXPECT_EQ("000012 61 62 20 20", Record(K::Char, "CHAR(4)", 4, 0, 0, std::string("ab")));
    EXPECT_EQ("000024 00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF",
              Record(K::Char, "CHAR(16) FOR BIT DATA", 16, 0, 0, std::string("00112233-4455-6677-8899-AABBCCDDEEFF")));
    EXPECT_EQ("000014 E4 B8 81 40 81 40", Record(K::Graphic, "GRAPHIC(3)", 3, 0, 0, std::string("\xE4\xB8")));
    // A value with more integer digits than precision less scale fails,
    // naming the column.
    try {
        Record(K::Decimal, "DECIMAL(5,2)", 5, 2, 0, std::string("1234.5"));
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("column C")) << e.what();
    }
}

TEST(PcIxf, ColumnRecordLayout)
{
    ExportTestHost host;
    CConvertPCIXF converter(&host, nullptr, 1);
    RSColumnDesc column(1);
    column.AllocateBuffer(16);
    column.columnSize = 10;
    column.nullable = 2;  // undetermined: declared nullable, as its records carry an indicator
    PCIXFDataWritter writer(&converter, &column, 2, PCIXFDataWritter::Kind::Varchar, "VARCHAR(10)", "NAME");
    const std::string r = writer.GetColumnRecord();
    ASSERT_EQ(878u, r.size());
    EXPECT_EQ("000872C004NAME", r.substr(0, 14));
    EXPECT_EQ("YNYN R448012520000000020002000001", r.substr(266, 33));
}

std::shared_ptr<IVQDBDatabaseSession> PgSession()
{
    static auto manager = [] {
        auto m = PluginHelpers::CreateDatabaseManager(0);
        m->Initialize(false);
        return m;
    }();
    auto session = manager->CreateDatabaseSession();
    session->set_DatabaseName(VQDBTesting::OdbcTestSources::instance().Postgres().c_str());
    session->set_UserName("postgres");
    session->set_Password("");
    return session->Connect() == 0 ? session : nullptr;
}

struct IxfExport {
    IxfExport()
    {
        session = PgSession();
        host.source.dbmsType = VQDB_DB_POSTGRESQL;
        host.target.dbmsType = VQDB_DB_DB2;
        host.target.dbmsSubType = 0;
        host.format = static_cast<KRV_OUT>(7);
        host.session = session;
        host.tableName = host.filesName = "ixf_src";
        host.dir = folder.path().string();
        host.lobDir = (folder.path() / "lobs").string();
        host.columnTypes = {{"i", "INTEGER"},   {"s", "SMALLINT"},     {"b", "BIGINT"},    {"n", "DECIMAL(12,3)"},
                            {"f", "DOUBLE"},    {"c", "CHAR(5)"},      {"v", "VARCHAR(40)"}, {"d", "DATE"},
                            {"t", "TIME"},      {"ts", "TIMESTAMP"},   {"l", "CLOB(1M)"}};
        log = MakeExportLog();
    }
    int Run()
    {
        exporter.Initialization(&host, session, &owner, log);
        exporter.InitAddConnection(std::make_shared<CODBCManager>(session, host.target, SQL_C_CHAR));
        try {
            return exporter.ExportData(nullptr, "select * from ixf_src order by i");
        } catch (const Vqe::MorvaneError&) {
            return -1;
        }
    }
    morvane::testing::TempDir folder;
    ExportTestHost host;
    ExportTestOwner owner;
    std::shared_ptr<IVQDBDatabaseSession> session;
    std::shared_ptr<morvane::testing::RecordingSink> log;
    VQDataExporter exporter;
};

class PcIxfPostgres : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        VQDBTesting::OdbcTestSources::instance().Postgres();
        morvane::testing::PgServer::instance().query(R"SQL(
drop table if exists ixf_src;
create table ixf_src(i integer, s smallint, b bigint, n numeric(12,3), f float8, c char(5), v varchar(40),
                     d date, t time, ts timestamp(6), l text);
insert into ixf_src values
 (1, -2, 9007199254740993, -123456789.125, 3.25, 'ab', E'quote '' "x", comma, é', '2024-03-15', '13:05:09',
  '2024-01-31 13:05:09.123456', 'lob text'),
 (2, null, null, null, null, null, null, null, null, null, null),
 (3, 32767, -9223372036854775808, 0.5, -1e300, 'abcde', '', '0001-01-01', '00:00:00', '9999-12-31 23:59:59.999999', '');
insert into ixf_src select i, 1, i, i, i, 'x', 'row ' || i, '2024-01-01', '12:00:00', '2024-01-01 12:00:00', 'l'
  from generate_series(4, 60) i;
)SQL");
    }
    static std::string Read(const std::vector<std::filesystem::path>& files)
    {
        std::vector<std::string> argv{"python3", (std::filesystem::path(MORVANE_FIXTURES_DIR).parent_path() /
                                                   "export/testing/pcixf_reader.py")
                                                      .string()};
        for (const auto& f : files)
            argv.push_back(f.string());
        const auto r = morvane::testing::runProcess(argv);
        EXPECT_EQ(0, r.exitCode) << r.err;
        return r.out;
    }
};

TEST_F(PcIxfPostgres, ValuesReadBackEqualToTheSource)
{
    IxfExport e;
    ASSERT_EQ(0, e.Run()) << e.log->FileText();
    const std::string out = Read({e.folder.path() / "ixf_src.txt"});
    std::istringstream lines(out);
    std::string names, first, second, third;
    std::getline(lines, names);
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, third);
    EXPECT_EQ(R"(["i", "s", "b", "n", "f", "c", "v", "d", "t", "ts", "l"])", names);
    EXPECT_EQ("[1, -2, 9007199254740993, \"-123456789.125\", 3.25, \"ab\", \"quote ' \\\"x\\\", comma, \\u00e9\", "
              "\"2024-03-15\", \"13.05.09\", \"2024-01-31-13.05.09.123456\", \"ixf_src/ixf_src.0\"]",
              first);
    EXPECT_EQ("[2, null, null, null, null, null, null, null, null, null, null]", second);
    EXPECT_EQ("[3, 32767, -9223372036854775808, \"0.500\", -1e+300, \"abcde\", \"\", \"0001-01-01\", \"00.00.00\", "
              "\"9999-12-31-23.59.59.999999\", \"ixf_src/ixf_src.1\"]",
              third);
    // The CLOB values are in their LOB files (the NULL of row 2 has none).
    std::ifstream lob(e.folder.path() / "lobs" / "ixf_src" / "ixf_src.0");
    std::string text((std::istreambuf_iterator<char>(lob)), std::istreambuf_iterator<char>());
    EXPECT_EQ("lob text", text);
}

TEST_F(PcIxfPostgres, PartsEachStartWithTheirHeadingRecords)
{
    IxfExport e;
    e.host.partSize = 4000;
    ASSERT_EQ(0, e.Run()) << e.log->FileText();
    std::vector<std::filesystem::path> parts{e.folder.path() / "ixf_src.txt"};
    for (int n = 2; std::filesystem::exists(e.folder.path() / ("ixf_src" + std::to_string(n) + ".txt")); ++n)
        parts.push_back(e.folder.path() / ("ixf_src" + std::to_string(n) + ".txt"));
    ASSERT_GE(parts.size(), 3u);
    const std::string out = Read(parts);
    // The reader checks every part's H, T, C and A records; the rows of all
    // parts together are the table's 60.
    EXPECT_EQ(61, std::count(out.begin(), out.end(), '\n'));
    IxfExport whole;
    ASSERT_EQ(0, whole.Run());
    EXPECT_EQ(Read({whole.folder.path() / "ixf_src.txt"}), out);
}

TEST_F(PcIxfPostgres, FullDeviceFailsTheTable)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    IxfExport e;
    e.host.dir = "/dev";
    e.host.outTextFileName = "full";
    EXPECT_EQ(-1, e.Run());
    EXPECT_NE(std::string::npos, e.log->FileText().find("Failed")) << e.log->FileText();
}

} // namespace
