// The SQL Server client lines and the bcp format files. No SQL Server runs
// here: the lines are golden texts and pass shellcheck, and every format
// file is read back by a bcp 6.0 format reader (ddl/testing/BcpFormatFile).
#include "ddl/writers/mssql/CMSSQL_DDL_Writer.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/testing/Golden.h"
#include "ddl/testing/WriterHost.h"
#include "ddl/testing/BcpFormatFile.h"
#include "runtime/logging/ILog.h"
#include "runtime/logging/LogWrapper.h"
#include "support/RecordingLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace ddltest {
namespace {

class BcpHost : public WriterHost {
public:
    using WriterHost::WriterHost;
    bool multiExport = false;
    std::string codePage;
    std::string targetVersion;
    bool CheckEnableMultiExport() const override { return multiExport; }
    const char* GetCodePage() override { return codePage.c_str(); }
    const char* GetTargetDBVersion() override { return targetVersion.c_str(); }
    void SetUtf16(bool on) { m_saveTableInUtf16 = on; }
    void SetBatch(long size) { m_batchSize = size; }
};

class BcpColumn : public IColumnDescription {
public:
    BcpColumn(std::string name, short type, long display) : name_(std::move(name)), type_(type), display_(display) {}
    const char* GetColName() const override { return name_.c_str(); }
    const char* GetTypeName() const override { return "T"; }
    short GetDataType() const override { return type_; }
    std::shared_ptr<IVQDBColumnInfo> GetColumnInfo() const override { return info; }
    bool IsExcluded() const override { return excluded; }
    bool IsLongData() const override { return longData; }
    int GetLOBType() const override { return 1; }
    long GetMaxDataLen() const override { return maxDataLen; }
    long GetDisplaySize() const override { return display_; }
    long GetColSize() const override { return colSize; }
    short GetDataTypeNoODBC() const override { return noOdbcType; }
    short GetNullable() const override { return 1; }
    bool IsDefinesPrimaryKey() const override { return false; }
    bool IsConvert(CONVERT_TYPE type) const override { return converts.count(type) != 0; }

    std::shared_ptr<IVQDBColumnInfo> info;
    bool excluded = false, longData = false;
    long maxDataLen = 0, colSize = 0;
    short noOdbcType = 0;
    std::set<int> converts;

private:
    std::string name_;
    short type_;
    long display_;
};

class MssqlWriter : public ::testing::Test {
protected:
    MssqlWriter()
    {
        host.SetSession(session);
        host.SetCurrentObject(table);
        host.SetTarget(VQDB_DB_MSSQL, -1, 15, 0);
        host.SetFormat(CSV);
        host.SetDelimiters(",", "\r\n", "\\r\\n");
        host.GetDelim()->m_colPlaceholder = "__MORVANE_CDEL__";
        host.GetDelim()->m_linePlaceholder = "__MORVANE_LDEL__\r\n";
        host.SetFolder(dir.path().string() + "/");
        Columns();
    }
    void Columns()
    {
        exporter->columns.clear();
        exporter->columns.push_back(std::make_shared<BcpColumn>("id", 4, 11));
        exporter->columns.push_back(std::make_shared<BcpColumn>("name", 12, 100));
        exporter->columns.push_back(std::make_shared<BcpColumn>("note", -1, 2147483647));
    }
    BcpColumn& Col(std::size_t i) { return static_cast<BcpColumn&>(*exporter->columns.at(i)); }
    void Login(const char* user, const char* password, const char* database = "shop", const char* server = "db1")
    {
        host.login["MSSQL/user"] = user;
        host.login["MSSQL/pwd"] = password;
        host.login["MSSQL/database"] = database;
        host.ini["MSSQL/server_name"] = server;
    }
    std::string Ddl(const char* base = "T1", const char* suffix = "_ddl")
    {
        Vqe::U8CString out;
        MakeWriter("CMSSQL_DDL_Writer", host, exporter)->WriteDDLScript(out, base, suffix, true, -1);
        return out.c_str();
    }
    std::string Load()
    {
        Vqe::U8CString out;
        MakeWriter("CMSSQL_DDL_Writer", host, exporter)->WriteLoadScript(out);
        return out.c_str();
    }
    void Data(const std::string& name, const std::string& text = "1,a\n")
    {
        std::ofstream(dir.path() / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const { return morvane::testing::readFile(dir.path() / name); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(dir.path() / name); }
    // A format file, read as bcp reads it; a malformed file fails the test.
    BcpFormat Format(const std::string& name) const
    {
        BcpFormat format = ParseBcpFormat(Read(name));
        EXPECT_EQ(format.error, "") << name << ":\n" << Read(name);
        return format;
    }

    morvane::testing::TempDir dir;
    BcpHost host{dir.path()};
    std::shared_ptr<Session> session = std::make_shared<Session>();
    std::shared_ptr<Exporter> exporter = std::make_shared<Exporter>();
    std::shared_ptr<Table> table = MakeTable("public", "orders");
};

TEST_F(MssqlWriter, DdlCommandsByToolLoginAndTarget)
{
    struct Case {
        const char* what;
        std::int64_t subtype, major;
        short system;
        const char* targetVersion;  // TARGET_VERSION option
        const char* user;
        const char* password;
        const char* database;
        const char* quoted;         // MS_QUOTED_IDENTIFIER
        const char* hostVersion;    // the host's target version text
        const char* expected;
    } cases[] = {
        {"no login: sqlcmd, two blanks, -E", -1, 15, 2, "", "", "", "", "", "",
         "the Microsoft SQLCMD utility\n\nsqlcmd -i T1_ddl.sql  -E -S db1"},
        {"SQL Server 2000 with a version: isql -n", -1, 8, 1, "8.0", "", "", "", "", "",
         "the Microsoft ISQL utility\n\nisql.exe -i T1_ddl.sql -n -E -S db1"},
        {"SQL Server 2000 without a version: sqlcmd", -1, 8, 1, "", "", "", "", "", "",
         "the Microsoft SQLCMD utility\n\nsqlcmd.exe -i T1_ddl.sql  -E -S db1"},
        {"an unset major version is sqlcmd", -1, -1, 1, "8.0", "", "", "", "", "",
         "the Microsoft SQLCMD utility\n\nsqlcmd.exe -i T1_ddl.sql  -E -S db1"},
        {"sqlcmd reads its password from SQLCMDPASSWORD", -1, 15, 2, "", "sa", "s3cret", "shop", "", "",
         "the Microsoft SQLCMD utility\n\nsqlcmd -i T1_ddl.sql  -U sa -d shop -S db1"},
        {"isql takes the variable, quoted for a password with %", -1, 8, 1, "8.0", "sa", "50%off!", "shop", "", "",
         "the Microsoft ISQL utility\n\nisql.exe -i T1_ddl.sql -n -U sa -P \"%MORVANE_TARGET_PWD%\" -d shop -S db1"},
        {"isql with a plain password: bare variable", -1, 8, 1, "8.0", "sa", "abc_1", "shop", "", "",
         "the Microsoft ISQL utility\n\nisql.exe -i T1_ddl.sql -n -U sa -P %MORVANE_TARGET_PWD% -d shop -S db1"},
        {"isql on Unix", -1, 8, 2, "8.0", "sa", "abc", "shop", "", "",
         "the Microsoft ISQL utility\n\nisql -i T1_ddl.sql -n -U sa -P \"$MORVANE_TARGET_PWD\" -d shop -S db1"},
        {"a user without password: -P after server", -1, 15, 1, "", "sa", "", "shop", "", "",
         "the Microsoft SQLCMD utility\n\nsqlcmd.exe -i T1_ddl.sql  -U sa -d shop -S db1 -P"},
        {"hyphenated database, sqlcmd", -1, 15, 1, "", "", "", "my-db", "", "",
         "the Microsoft SQLCMD utility\n\nsqlcmd.exe -i T1_ddl.sql  -E -d \"my-db\" -S db1"},
        {"hyphenated database, sqlcmd on Unix", -1, 15, 2, "", "", "", "my-db", "", "",
         "the Microsoft SQLCMD utility\n\nsqlcmd -i T1_ddl.sql  -E -d 'my-db' -S db1"},
        {"hyphenated database, isql", -1, 8, 1, "8.0", "", "", "my-db", "", "",
         "the Microsoft ISQL utility\n\nisql.exe -i T1_ddl.sql -n -E -d \"[my-db]\" -S db1"},
        {"hyphenated database, isql 9.x", -1, 8, 1, "8.0", "", "", "my-db", "", "9.x",
         "the Microsoft ISQL utility\n\nisql.exe -i T1_ddl.sql -n -E -d \"my-db\" -S db1"},
        {"quoted identifiers: only the text 1 gives -I", -1, 15, 2, "", "", "", "", "Yes", "",
         "the Microsoft SQLCMD utility\n\nsqlcmd -i T1_ddl.sql  -E -S db1"},
        {"quoted identifiers 1", -1, 15, 2, "", "", "", "", "1", "",
         "the Microsoft SQLCMD utility\n\nsqlcmd -i T1_ddl.sql  -E -S db1 -I"},
        {"Azure SQL data warehouse: -I after the script", 1, 12, 2, "", "", "", "", "", "",
         "the Microsoft SQLCMD utility\n\nsqlcmd -i T1_ddl.sql  -I -E -S dw1"},
        {"Azure SQL: its own section", 0, 12, 2, "", "", "", "", "", "",
         "the Microsoft SQLCMD utility\n\nsqlcmd -i T1_ddl.sql  -E -S az1"},
    };
    host.ini["MSAZURESQLWAREHOUSE/server_name"] = "dw1";
    host.ini["MSAZURESQL/server_name"] = "az1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.SetTarget(VQDB_DB_MSSQL, c.subtype, c.major);
        host.SetSystem(c.system);
        session->SetText("TARGET_VERSION", c.targetVersion);
        session->SetText("MS_QUOTED_IDENTIFIER", c.quoted);
        host.targetVersion = c.hostVersion;
        Login(c.user, c.password, c.database);
        const std::string line = Ddl();
        EXPECT_EQ(line, c.expected);
        if (*c.password) {
            EXPECT_EQ(line.find(c.password), std::string::npos);
        }
    }
}

TEST_F(MssqlWriter, DdlTrustAndDirectoryAndSchema)
{
    Login("sa", "pw");
    host.ini["MSSQL/trusted_connection"] = "yes";
    host.ini["MSSQL/use_active_directory"] = "YES";
    EXPECT_EQ(Ddl("my table", "_tab"),
              "the Microsoft SQLCMD utility\n\nsqlcmd -i 'my table_tab.sql'  -E -d shop -S db1 -G");
    host.ini["MSSQL/trusted_connection"] = "AUTO";  // only YES counts
    session->SetText("SCHEMA_TO_DATABASE", "Yes");
    EXPECT_EQ(Ddl(), "the Microsoft SQLCMD utility\n\nsqlcmd -i T1_ddl.sql  -U sa -d public -S db1 -G");
}

TEST_F(MssqlWriter, LoadTwoPartsAndAConflictPartWithTheirFormatFiles)
{
    Login("sa", "s3cret!");
    host.ini["MSSQL/max_errors"] = "5";
    host.codePage = "65001 (utf-8)";
    session->SetText("HINT", "TABLOCK");
    SetText(table, "TargetScript", "CREATE TABLE orders (\n  id INT,\n  name NVARCHAR( 50 ),\n  note NVARCHAR(MAX)\n)");
    host.SetParts(1, true);
    Data("orders.txt");
    Data("orders2.txt");
    Data("orders_del.txt");
    const std::string text = Load();
    ExpectWriterGolden("mssql", "load.sh.txt", text);
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
    EXPECT_EQ(host.GetDataFilePartCurrent(), 1);
    EXPECT_EQ(host.GetDelDataFilePartCurrent(), 1);
    ExpectWriterGolden("mssql", "orders.fmt", Read("orders.fmt"));
    ExpectWriterGolden("mssql", "orders_del.fmt", Read("orders_del.fmt"));
    EXPECT_EQ(Read("orders2.fmt"), Read("orders.fmt"));
    EXPECT_FALSE(Exists("orders_del2.fmt"));
    const BcpFormat data = Format("orders.fmt");
    ASSERT_EQ(data.fields.size(), 3u);
    EXPECT_EQ(data.fields[0].dataLength, 11);
    EXPECT_EQ(data.fields[1].dataLength, 50);  // the target DDL's length wins
    EXPECT_EQ(data.fields[2].dataLength, 0);   // (MAX)
    EXPECT_EQ(data.fields[0].terminator, ",");
    EXPECT_EQ(data.fields[2].terminator, "\r\n");
    const BcpFormat conflict = Format("orders_del.fmt");
    ASSERT_EQ(conflict.fields.size(), 3u);
    EXPECT_EQ(conflict.fields[1].terminator, "__MORVANE_CDEL__");
    EXPECT_EQ(conflict.fields[2].terminator, "__MORVANE_LDEL__\r\n");
}

TEST_F(MssqlWriter, AnEmptyPartWhoseRowsWentToTheConflictFileIsDeleted)
{
    host.SetParts(1, true);
    Data("orders.txt");
    Data("orders2.txt", "\xEF\xBB\xBF\n");
    Data("orders2_del.txt");
    Data("orders_del.txt");
    const std::string text = Load();
    EXPECT_EQ(text.find("orders2.txt"), std::string::npos) << text;
    EXPECT_NE(text.find("orders_del.txt"), std::string::npos);
    EXPECT_FALSE(Exists("orders2.txt"));
    EXPECT_TRUE(Exists("orders.txt"));
    EXPECT_FALSE(Exists("orders2.fmt"));  // its data file is gone
}

TEST_F(MssqlWriter, IsFileEmptyCases)
{
    struct Case {
        const char* bytes;
        std::size_t size;
        bool empty;
    } cases[] = {
        {"", 0, true},          {"\n1,a\n", 5, true},        {"\xFF\xFE", 2, true},    {"\xEF\xBB\xBF\n", 4, true},
        {"\xFF\xFE" "1\0", 4, false}, {"\xEF\xBB\xBF" "1", 4, false}, {"1,a", 3, false},
    };
    for (const Case& c : cases) {
        Data("probe.txt", std::string(c.bytes, c.size));
        EXPECT_EQ(IsFileEmpty((dir.path() / "probe.txt").string()), c.empty) << c.size;
    }
    EXPECT_TRUE(IsFileEmpty((dir.path() / "missing.txt").string()));
}

TEST_F(MssqlWriter, LoadCommandsByFormat)
{
    struct Case {
        const char* what;
        KRV_OUT format;
        bool utf16, multi;
        const char* expected;
    } cases[] = {
        {"TAB", TAB, false, false,
         "bcp 'public.orders' in orders.txt  -f orders.fmt -e orders.err '-t\\t' '-r\\n' -E  -T -b1000 -k\n\n"},
        {"FIX", FIX, false, false, "bcp 'public.orders' in orders.txt  -f orders.fmt -e orders.err  '-r\\n' -E  -T -b1000 -k\n\n"},
        {"UTF-16", CSV, true, false,
         "bcp 'public.orders' in orders.txt  -e orders.err -m 10  -w '-t,' '-r\\r\\n' -E  -T -b1000 -k\n\n"},
        {"parallel export", CSV, false, true, "bcp 'public.orders' in orders.txt  -f orders.fmt -e orders.err  -E  -T -b1000 -k\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.SetFormat(c.format);
        host.SetUtf16(c.utf16);
        host.multiExport = c.multi;
        EXPECT_EQ(Load(), std::string("the Microsoft BCP utility\n\n") + c.expected);
        const BcpFormat format = Format("orders.fmt");  // written for UTF-16 data too
        ASSERT_EQ(format.fields.size(), 3u);
        if (c.format == TAB && !c.multi) {
            EXPECT_EQ(format.fields[0].terminator, "\t");
        }
        if (c.format == FIX) {
            EXPECT_EQ(format.fields[1].terminator, "");
        }
    }
}

TEST_F(MssqlWriter, LoginQuotingAndMemberTables)
{
    host.SetSystem(1);
    Login("sa", "", "my db");
    host.SetBatch(500);
    session->SetText("MS_QUOTED_IDENTIFIER", "Yes");
    SetText(table, "Parent", "[dbo].[orders]");
    EXPECT_EQ(Load(), "the Microsoft BCP utility\n\nbcp.exe \"dbo.orders\" in orders.txt -d \"my db\" -f orders.fmt -e orders.err "
                      "\"-t,\" \"-r\\n\" -E  -U sa -S db1 -b500 -P -k -q\n\n");
    host.SetSystem(2);
    Login("sa", "p'w");
    EXPECT_NE(Load().find(" -U sa -P \"$MORVANE_TARGET_PWD\" -S db1"), std::string::npos);

    // A member of a multi-member table loads into the table it refers to,
    // unless the members are kept as tables of their own.
    auto whole = MakeTable("dbo", "all_orders");
    table->RefObjects_insert(whole, 1);
    SetText(table, "MEMBER_TABLE", "1");
    SetText(table, "Parent", "");
    EXPECT_NE(Load().find("bcp 'dbo.all_orders' in orders.txt"), std::string::npos);
    session->SetText("CONVERT_MM_TAB", "1");
    EXPECT_NE(Load().find("bcp 'public.orders' in orders.txt"), std::string::npos);
}

TEST_F(MssqlWriter, FormatRowsForPeriodsGeneratedColumnsAndNames)
{
    // Teradata periods count twice; two generated columns in front move
    // the server column orders.
    host.SetSource({VQDB_DB_TERADATA, -1, 16, 0});
    exporter->columns.push_back(std::make_shared<BcpColumn>("[valid during]", -1046, 50));
    SetText(table, "GENERATED_COL_COUNT", "2");
    Load();
    ExpectWriterGolden("mssql", "period.fmt", Read("orders.fmt"));
    BcpFormat format = Format("orders.fmt");
    ASSERT_EQ(format.fields.size(), 5u);
    EXPECT_EQ(format.fields[0].serverOrder, 3);
    EXPECT_EQ(format.fields[3].serverName, "valid_duringBegin");
    EXPECT_EQ(format.fields[3].serverOrder, 6);
    EXPECT_EQ(format.fields[4].serverName, "valid_duringEnd");
    EXPECT_EQ(format.fields[4].fieldOrder, 5);
    EXPECT_EQ(format.fields[4].serverOrder, 7);

    // A DB2 generated column is read and not loaded; an excluded column has
    // no row; long and converted columns have no length.
    host.SetSource({VQDB_DB_DB2, 0, 11, 5});
    SetText(table, "GENERATED_COL_COUNT", "");
    Columns();
    auto info = std::make_shared<Column>();
    SetText(info, "GEN_EXPRESSION_COLUMN", "YES");
    Col(1).info = info;
    Col(2).converts = {CONVERT_TO_TEXT};
    auto excluded = std::make_shared<BcpColumn>("skip", 4, 11);
    excluded->excluded = true;
    exporter->columns.insert(exporter->columns.begin() + 1, excluded);
    Load();
    format = Format("orders.fmt");
    ASSERT_EQ(format.fields.size(), 3u);
    EXPECT_EQ(format.fields[1].serverName, "name");
    EXPECT_EQ(format.fields[1].serverOrder, 0);
    EXPECT_EQ(format.fields[2].serverOrder, 3);
    EXPECT_EQ(format.fields[2].dataLength, 0);
}

TEST_F(MssqlWriter, FormatFileTerminatorsAfterAnExcludedLastColumnAndOfAwkwardDelimiters)
{
    // The row terminator belongs to the last column that has a row, in the
    // single and the parallel export's form alike.
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi);
        host.multiExport = multi;
        Columns();
        Col(2).excluded = true;
        Load();
        const BcpFormat format = Format("orders.fmt");
        ASSERT_EQ(format.fields.size(), 2u);
        EXPECT_EQ(format.fields[0].terminator, ",");
        EXPECT_EQ(format.fields[1].terminator, "\r\n");
    }
    host.multiExport = false;
    Columns();

    // A backslash in the delimiter is one byte of it, not an escape.
    host.SetDelimiters("a\\b", "\n", "\\n");
    Load();
    EXPECT_EQ(Format("orders.fmt").fields[0].terminator, "a\\b");

    // A double quote cannot stand in a terminator: the table gets no format
    // file, and the log says why.
    auto log = std::make_shared<morvane::testing::RecordingSink>(9);
    CLogWrapper::Init(log);
    std::filesystem::remove(dir.path() / "orders.fmt");
    host.SetDelimiters("|\"", "\n", "\\n");
    Load();
    CLogWrapper::Init(nullptr);
    EXPECT_FALSE(Exists("orders.fmt"));
    EXPECT_NE(log->log.find("the column delimiter holds a double quote"), std::string::npos) << log->log;
}

TEST_F(MssqlWriter, MultiExportFormatFile)
{
    host.multiExport = true;
    host.SetDelimiters("\t", "\n", "\\n");
    exporter->columns.push_back(std::make_shared<BcpColumn>("wide", 12, 5000));
    exporter->columns.push_back(std::make_shared<BcpColumn>("last", -9, 10));
    host.SetParts(2, false);
    Data("orders.txt");
    Data("orders3.txt");
    Load();
    ExpectWriterGolden("mssql", "multi.fmt", Read("orders.fmt"));
    EXPECT_FALSE(Exists("orders2.fmt"));
    EXPECT_EQ(Read("orders3.fmt"), Read("orders.fmt"));
    const BcpFormat format = Format("orders.fmt");
    ASSERT_EQ(format.fields.size(), 5u);
    const long prefixes[] = {0, 2, 4, 4, 2};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(format.fields[i].prefixLength, prefixes[i]) << i;
        EXPECT_EQ(format.fields[i].dataLength, 0);
        EXPECT_EQ(format.fields[i].terminator, i == 4 ? "\n" : "\t");
    }
}

TEST_F(MssqlWriter, AFormatFileThatCannotBeMadeIsReportedAndTheOthersAreWritten)
{
    auto log = std::make_shared<morvane::testing::RecordingSink>(9);
    CLogWrapper::Init(log);
    host.SetParts(1, false);
    Data("orders.txt");
    Data("orders2.txt");
    std::filesystem::create_directory(dir.path() / "orders.fmt");
    const std::string text = Load();
    CLogWrapper::Init(nullptr);
    EXPECT_NE(text.find("-f orders.fmt"), std::string::npos);  // the commands are written all the same
    EXPECT_NE(log->log.find("Creating format file for the BCP"), std::string::npos) << log->log;
    Format("orders2.fmt");

    // The parallel export's form reports its failures too.
    log->log.clear();
    CLogWrapper::Init(log);
    host.multiExport = true;
    Load();
    CLogWrapper::Init(nullptr);
    EXPECT_NE(log->log.find("Creating format file for the BCP"), std::string::npos);
}

TEST_F(MssqlWriter, UnixLinesPassShellcheckWithHostileNames)
{
    host.SetOutFilesName("a'b $(touch x) c");
    Login("o'neil", "p w$x", "my db", "host;name");
    host.ini["MSSQL/max_errors"] = "5;rm";
    session->SetText("HINT", "ORDER(id) $(x)");
    SetText(table, "Parent", "dbo.a'b $(x)");
    host.SetParts(0, true);
    Vqe::U8CString out = "#!/bin/bash\necho Executing DDL statements using ";
    auto writer = MakeWriter("CMSSQL_DDL_Writer", host, exporter);
    writer->WriteDDLScript(out, "a'b $(touch x) c", "_tab", true, -1);
    out += "\necho Importing data using ";
    writer->WriteLoadScript(out);
    out += "\n";
    host.SetTarget(VQDB_DB_MSSQL, -1, 8);
    session->SetText("TARGET_VERSION", "8.0");
    out += "echo isql\n";
    writer->WriteDDLScript(out, "a'b $(touch x) c", "_tab", false, -1);
    out += "\n";
    const auto script = dir.path() / "lines.sh";
    std::ofstream(script) << out.c_str();
    const std::string lines = out.c_str();
    auto syntax = RunTool({"bash", "-n", script.string()});
    EXPECT_EQ(syntax.exitCode, 0) << syntax.err << lines;
    auto check = RunTool({"shellcheck", "-S", "warning", "-e", "SC2034", script.string()});
    EXPECT_EQ(check.exitCode, 0) << check.out << lines;
    EXPECT_EQ(lines.find("p w$x"), std::string::npos);
    EXPECT_EQ(lines.find(".exe"), std::string::npos);
    EXPECT_NE(lines.find("-P \"$MORVANE_TARGET_PWD\""), std::string::npos);
}

TEST(BcpFormatReader, RefusesMalformedFiles)
{
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"6.0\n1\n1      SQLCHAR      0       10     \"\\r\\n\"                        1                id\n", true},
        {"9.0\n1\n1      SQLCHAR      0       10     \"\\n\"    1 id\n", false},
        {"6.0\n2\n1      SQLCHAR      0       10     \"\\n\"    1 id\n", false},
        {"6.0\n1\n2      SQLCHAR      0       10     \"\\n\"    1 id\n", false},
        {"6.0\n1\n1      SQLCHAR      0       10     \\n    1 id\n", false},
        {"6.0\n2\n1 SQLCHAR 0 1 \",\" 1 a\n2 SQLCHAR 0 1 \"\\n\" 1 b\n", false},
        {"6.0\n1\n1 SQLCHAR 0 1 \"\\n\" 1 two words\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseBcpFormat(c.text).error.empty(), c.ok) << c.text;
}

} // namespace
} // namespace ddltest
