// The MicroKernel load-file writer: the field encodings byte for byte, the
// record layout (BIT packing, null flags, LOB sizes and offsets), and whole
// files read back by a reader written from the record layout alone
// (testing/microkernel_reader.py).
#include "engine/MicroKernel.h"
#include "exporter/VQDataExporter.h"
#include "testing/ExportTestHost.h"

#include "manager/ODBCManager.h"
#include "support/OdbcTestSources.h"
#include "testing/ScriptedSession.h"

#include "interfaces/IVQDBManager.h"
#include "runtime/plugins/PluginHelpers.h"
#include "support/DbServers.h"

#include "runtime/logging/LogWrapper.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Api = VQDBTesting::ScriptedDatabaseApi;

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

std::unique_ptr<RSColumnDesc> Column(const std::optional<std::string>& text, short nullable)
{
    auto c = std::make_unique<RSColumnDesc>(1);
    c->AllocateBuffer(64);
    c->nullable = nullable;
    if (text) {
        std::memcpy(c->buffer(), text->data(), text->size());
        c->lengthIndicator = static_cast<SQLLEN>(text->size());
    } else {
        // A NULL keeps whatever text the bind buffer held.
        std::memcpy(c->buffer(), "9", 1);
        c->lengthIndicator = -1;
    }
    return c;
}

// Lays out one field of the given target type and saves a value into it.
std::string Field(const char* type, std::uint64_t size, std::int64_t scale, const std::optional<std::string>& text,
                  short nullable = 0)
{
    ExportTestHost host;
    CConvertRowsToMicroKernelFormat writer(&host, nullptr, 1);
    CConvertRowsToMicroKernelFormat::Formats formats(1);
    std::vector<unsigned char> record(600, 0);
    unsigned char* destination = record.data();
    std::uint32_t length = 0;
    std::uint64_t position = 0;
    std::vector<char> name(type, type + std::strlen(type) + 1);
    writer.DefineColumnsType(name.data(), length, size, scale, 0, false, formats, destination, position);
    auto c = Column(text, nullable);
    if (formats[0])
        formats[0]->Save(c.get());
    return Hex(record.data(), length + (nullable ? 1 : 0));
}

TEST(MicroKernel, FieldEncodings)
{
    struct Case {
        const char* type;
        std::uint64_t size;
        std::int64_t scale;
        std::optional<std::string> text;
        short nullable;
        const char* expected;
    };
    const Case cases[] = {
        {"INTEGER", 10, 0, std::string("7"), 1, "00 07 00 00 00"},
        {"INTEGER", 10, 0, std::nullopt, 1, "01 09 00 00 00"},
        {"integer", 10, 0, std::string("-2"), 0, "FE FF FF FF"},
        {"SMALLINT", 5, 0, std::string("258"), 0, "02 01"},
        {"BIGINT", 19, 0, std::string("9007199254740993"), 0, "01 00 00 00 00 00 20 00"},
        {"UTINYINT", 3, 0, std::string("255"), 0, "FF"},
        {"USMALLINT", 5, 0, std::string("65535"), 0, "FF FF"},
        {"UINTEGER", 10, 0, std::string("4294967295"), 0, "FF FF FF FF"},
        {"UBIGINT", 20, 0, std::string("258"), 0, "02 01 00 00 00 00 00 00"},
        {"IDENTITY", 10, 0, std::string("7"), 0, "07 00 00 00"},
        {"SMALLIDENTITY", 5, 0, std::string("258"), 0, "02 01"},
        {"DATE", 10, 0, std::string("2024-03-15"), 0, "0F 03 E8 07"},
        {"TIME", 8, 0, std::string("13:45:30.25"), 0, "19 1E 2D 0D"},
        {"DECIMAL", 5, 2, std::string("123.45"), 0, "00 12 34 5F"},
        {"DECIMAL", 5, 2, std::string("-123.45"), 0, "00 12 34 5D"},
        {"DECIMAL", 4, 2, std::string("12.5"), 0, "01 25 0F"},
        {"MONEY", 5, 2, std::string("0"), 0, "00 00 00 0F"},
        {"CHAR", 5, 0, std::string("ab"), 0, "61 62 20 20 20"},
        {"CHAR", 3, 0, std::string("abcdef"), 0, "61 62 63"},
        {"VARCHAR", 10, 0, std::string("abc"), 0, "61 62 63 00 00 00 00 00 00 00 00"},
        {"BINARY", 3, 0, std::string("ab"), 0, "61 62 00"},
        {"FLOAT", 15, 0, std::string("1.5"), 0, "00 00 00 00 00 00 F8 3F"},
        {"REAL", 7, 0, std::string("1.5"), 0, "00 00 C0 3F"},
        {"BIT", 1, 0, std::string("1"), 0, "01"},
        {"BIT", 1, 0, std::string("0"), 0, "00"},
        {"NOSUCHTYPE", 4, 0, std::string("1"), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + (c.text ? *c.text : "NULL"));
        EXPECT_EQ(c.expected, Field(c.type, c.size, c.scale, c.text, c.nullable));
    }
}

TEST(MicroKernel, NumberThatDoesNotParseIsWarned)
{
    auto log = MakeExportLog();
    CLogWrapper::Init(log);
    EXPECT_EQ("0C 00 00 00", Field("INTEGER", 10, 0, std::string("12x")));
    EXPECT_NE(std::string::npos, log->FileText().find("Value '12x' of column  in row 1 is not a number")) << log->FileText();
    EXPECT_EQ("07 00 00 00", Field("INTEGER", 10, 0, std::string("7")));
    EXPECT_EQ(std::string::npos, log->FileText().find("Value '7'")) << log->FileText();
    CLogWrapper::Init(nullptr);
}

TEST(MicroKernel, TimestampIsSecondsSinceTheEpoch)
{
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ("00 C1 BA 65 00 00 00 00", Field("TIMESTAMP", 19, 0, std::string("2024-01-31 21:52:00.123")));
    unsetenv("TZ");
    tzset();
}

TEST(MicroKernel, DecimalWithTooManyIntegerDigitsFailsNamingTheColumn)
{
    try {
        Field("DECIMAL", 5, 2, std::string("1234.5"));
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("more integer digits")) << e.what();
    }
    EXPECT_EQ("00 99 99 9F", Field("DECIMAL", 5, 2, std::string("999.99")));
}

TEST(MicroKernel, BitColumnsShareBytes)
{
    ExportTestHost host;
    CConvertRowsToMicroKernelFormat writer(&host, nullptr, 1);
    auto layout = [&](const std::vector<const char*>& types, const std::vector<std::string>& values) {
        CConvertRowsToMicroKernelFormat::Formats formats(types.size());
        std::vector<unsigned char> record(600, 0);
        std::uint32_t length = 0;
        for (std::size_t i = 0; i < types.size(); ++i) {
            unsigned char* destination = record.data() + length;
            std::uint64_t position = i;
            std::vector<char> name(types[i], types[i] + std::strlen(types[i]) + 1);
            writer.DefineColumnsType(name.data(), length, 10, 0, i - 1, i > 0, formats, destination, position);
        }
        for (std::size_t i = 0; i < types.size(); ++i) {
            auto c = Column(values[i], 0);
            if (formats[i])
                formats[i]->Save(c.get());
        }
        return Hex(record.data(), length);
    };
    EXPECT_EQ("05", layout({"BIT", "BIT", "BIT"}, {"1", "0", "1"}));
    EXPECT_EQ("FF 01", layout({"BIT", "BIT", "BIT", "BIT", "BIT", "BIT", "BIT", "BIT", "BIT"},
                              {"1", "1", "1", "1", "1", "1", "1", "1", "1"}));
    EXPECT_EQ("01 01 00 00 00 01", layout({"BIT", "INTEGER", "BIT"}, {"1", "1", "1"}));
}

// Whole files over the scripted driver, source and target MicroKernel.
struct Export {
    Export()
    {
        DB_VERSION_INFO pervasive;
        pervasive.dbmsType = VQDB_DB_PERVASIVE;
        host.source = host.target = pervasive;
        host.format = static_cast<KRV_OUT>(6);
        host.tableName = host.filesName = "T";
        host.dir = folder.path().string();
        host.lobDir = (folder.path() / "lobs").string();
        host.lobsInside = false;
        session = std::make_shared<VQResultSetTesting::ScriptedSession>(pervasive);
        host.session = session;
        log = MakeExportLog();
    }
    std::string Run(std::vector<std::string> columns, std::vector<Api::Row> rows, std::vector<Api::ColumnDesc> described)
    {
        Api::Script script;
        script.sets.push_back(Api::ResultSet{std::move(columns), std::move(rows), std::move(described)});
        session->api->queries["select * from T"] = script;
        exporter.Initialization(&host, session, &owner, log);
        exporter.InitAddConnection(std::make_shared<CODBCManager>(session, host.target, SQL_C_CHAR));
        try {
            result = exporter.ExportData(nullptr, "select * from T");
        } catch (const Vqe::MorvaneError&) {
            result = -1;
        }
        std::ifstream in(folder.path() / "T.txt", std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    morvane::testing::TempDir folder;
    ExportTestHost host;
    ExportTestOwner owner;
    std::shared_ptr<VQResultSetTesting::ScriptedSession> session;
    std::shared_ptr<morvane::testing::RecordingSink> log;
    VQDataExporter exporter;
    int result = -99;
};

TEST(MicroKernel, EmptyTableIsTheEndByteAlone)
{
    Export e;
    EXPECT_EQ("\x1A", e.Run({"a"}, {}, {Api::ColumnDesc{4, 10, 0, 1, "INTEGER", 11}}));
    EXPECT_EQ(0, e.result) << e.log->FileText();
    EXPECT_NE(std::string::npos, e.log->FileText().find("Exporting rows... Ok (0 rows exported)")) << e.log->FileText();
}

TEST(MicroKernel, FileReadsBackThroughTheLayoutReader)
{
    Export e;
    const std::string lob(1000, 'L');
    const std::string text = e.Run(
        {"i", "c", "v", "d", "n", "b"},
        {{std::string("7"), std::string("ab"), std::string("xyz"), std::string("2024-03-15"), std::string("-123.45"), lob},
         {std::nullopt, std::nullopt, std::string(""), std::string("1999-12-31"), std::string("0.5"), std::nullopt},
         {std::string("-1"), std::string("abcde"), std::string("0123456789"), std::string("0001-01-01"),
          std::string("999.99"), std::string("")}},
        {Api::ColumnDesc{4, 10, 0, 1, "INTEGER", 11}, Api::ColumnDesc{1, 5, 0, 1, "CHAR", 5},
         Api::ColumnDesc{12, 10, 0, 1, "VARCHAR", 10}, Api::ColumnDesc{91, 10, 0, 1, "DATE", 10},
         Api::ColumnDesc{3, 5, 2, 1, "DECIMAL", 7}, Api::ColumnDesc{-1, 2147483647, 0, 1, "LONGVARCHAR", 0}});
    ASSERT_EQ(0, e.result) << e.log->FileText();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ('\x1A', text.back());
    const std::string layout =
        R"([{"type":"INTEGER","length":4,"nullable":true},{"type":"CHAR","length":5,"nullable":true},)"
        R"({"type":"VARCHAR","length":11,"nullable":true},{"type":"DATE","length":4,"nullable":true},)"
        R"({"type":"DECIMAL","length":4,"nullable":true,"scale":2},{"type":"LONGVARCHAR","length":8,"nullable":true}])";
    const auto read = morvane::testing::runProcess(
        {"python3", (std::filesystem::path(MORVANE_FIXTURES_DIR).parent_path() / "export/testing/microkernel_reader.py").string(),
         (e.folder.path() / "T.txt").string(), layout});
    ASSERT_EQ(0, read.exitCode) << read.err;
    std::string lobHex;
    for (int i = 0; i < 1000; ++i)
        lobHex += "4c";
    EXPECT_EQ("[7, \"ab\", \"xyz\", \"2024-03-15\", \"-123.45\", \"" + lobHex + "\"]\n"
              "[null, null, \"\", \"1999-12-31\", \"0.50\", null]\n"
              "[-1, \"abcde\", \"0123456789\", \"0001-01-01\", \"999.99\", \"\"]\n",
              read.out);
    // The first record: a fixed part of 42 bytes (six fields, each with its
    // null flag, the model giving no nullability) and the 1,000 LOB bytes.
    EXPECT_EQ(0u, text.find("1042,")) << text.substr(0, 8);
    // The LOB files were copied into the record and removed.
    EXPECT_TRUE(!std::filesystem::exists(e.folder.path() / "lobs" / "T") ||
                std::filesystem::is_empty(e.folder.path() / "lobs" / "T"));
}

TEST(MicroKernel, FullDeviceFailsTheTable)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    Export e;
    e.host.dir = "/dev";
    e.host.outTextFileName = "full";
    std::vector<Api::Row> rows;
    for (int i = 0; i < 20000; ++i)
        rows.push_back({std::to_string(i)});
    e.Run({"a"}, rows, {Api::ColumnDesc{4, 10, 0, 1, "INTEGER", 11}});
    EXPECT_EQ(-1, e.result);
    EXPECT_NE(std::string::npos, e.log->FileText().find("Failed")) << e.log->FileText();
}

} // namespace

namespace {

// The same writer over a real PostgreSQL 15 table, read back by the layout
// reader: every value equals the source's.
TEST(MicroKernelPostgres, TableReadsBackToTheSourceValues)
{
    VQDBTesting::OdbcTestSources::instance().Postgres();
    auto& server = morvane::testing::PgServer::instance();
    server.query("drop table if exists mk_src; create table mk_src(i integer, s smallint, b bigint, n numeric(7,2),"
                 " c char(5), v varchar(20), d date, t text);"
                 " insert into mk_src values (1, -2, 9007199254740993, -12345.67, 'ab', 'x''y\"z', '2024-03-15', 'lob é'),"
                 " (null, null, null, null, null, null, null, null), (-2147483648, 32767, -1, 0.5, 'abcde', '', '0001-01-01', '')");
    auto manager = PluginHelpers::CreateDatabaseManager(0);
    manager->Initialize(false);
    auto session = manager->CreateDatabaseSession();
    session->set_DatabaseName(VQDBTesting::OdbcTestSources::instance().Postgres().c_str());
    session->set_UserName("postgres");
    session->set_Password("");
    ASSERT_EQ(0, session->Connect());
    morvane::testing::TempDir folder;
    ExportTestHost host;
    host.source.dbmsType = VQDB_DB_POSTGRESQL;
    host.target.dbmsType = VQDB_DB_PERVASIVE;
    host.format = static_cast<KRV_OUT>(6);
    host.session = session;
    host.tableName = host.filesName = "mk_src";
    host.dir = folder.path().string();
    host.lobDir = (folder.path() / "lobs").string();
    host.lobsInside = false;
    ExportTestOwner owner;
    auto log = MakeExportLog();
    VQDataExporter exporter;
    exporter.Initialization(&host, session, &owner, log);
    exporter.InitAddConnection(std::make_shared<CODBCManager>(session, host.target, SQL_C_CHAR));
    int r = -1;
    try {
        r = exporter.ExportData(nullptr, "select * from mk_src");
    } catch (const Vqe::MorvaneError&) {
        r = -1;
    }
    ASSERT_EQ(0, r) << log->FileText() << log->TraceText().substr(0, 3000);
    // The field layout that the type map gives these columns for a
    // MicroKernel target; every column is nullable (null flag first).
    const std::string layout =
        R"([{"type":"INTEGER","length":4,"nullable":true},{"type":"SMALLINT","length":2,"nullable":true},)"
        R"({"type":"BIGINT","length":8,"nullable":true},{"type":"DECIMAL","length":5,"nullable":true,"scale":2},)"
        R"({"type":"CHAR","length":5,"nullable":true},{"type":"VARCHAR","length":21,"nullable":true},)"
        R"({"type":"DATE","length":4,"nullable":true},{"type":"LONGVARCHAR","length":8,"nullable":true}])";
    const auto read = morvane::testing::runProcess(
        {"python3", (std::filesystem::path(MORVANE_FIXTURES_DIR).parent_path() / "export/testing/microkernel_reader.py").string(),
         (folder.path() / "mk_src.txt").string(), layout});
    ASSERT_EQ(0, read.exitCode) << read.err;
    EXPECT_EQ("[1, -2, 9007199254740993, \"-12345.67\", \"ab\", \"x'y\\\"z\", \"2024-03-15\", \"6c6f6220c3a9\"]\n"
              "[null, null, null, null, null, null, null, null]\n"
              "[-2147483648, 32767, -1, \"0.50\", \"abcde\", \"\", \"0001-01-01\", \"\"]\n",
              read.out);
}

} // namespace
