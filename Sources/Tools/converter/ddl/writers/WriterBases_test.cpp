#include "ddl/testing/GeneratorFixture.h"
#include "ddl/testing/Golden.h"
#include "ddl/writers/CBatch_base_DDL_Writer.h"
#include "ddl/writers/CCommon_DDL_Writer.h"
#include "ddl/writers/CNeoview_base_DDL_Writer.h"

#include "interfaces/StrColDelimiter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace ddltest {
namespace {

class PlainCommon : public CCommon_DDL_Writer {
public:
    using CCommon_DDL_Writer::CCommon_DDL_Writer;
    void WriteDDLScript(Vqe::U8CString&, const char*, const char*, bool, int) override {}
    void WriteLoadScript(Vqe::U8CString&) override {}
};

class LoadInto : public PlainCommon {
public:
    using PlainCommon::PlainCommon;
    void AddContentToLDI(Vqe::U8CString&, Vqe::U8CString& content, const Vqe::U8CString& table,
                         const Vqe::U8CString& data, const char* column, const char* line) override
    {
        content = ("LOAD DATA INFILE '" + std::string(data.c_str()) + "' INTO TABLE " + table.c_str() +
                   " FIELDS TERMINATED BY '" + column + "' LINES TERMINATED BY '" + line + "'")
                      .c_str();
    }
};

class Batch : public CBatch_base_DDL_Writer {
public:
    using CBatch_base_DDL_Writer::CBatch_base_DDL_Writer;
    void WriteDDLScript(Vqe::U8CString&, const char*, const char*, bool, int) override {}
    void WriteLoadScript(Vqe::U8CString&) override {}
};

class Neoview : public CNeoview_base_DDL_Writer {
public:
    using CNeoview_base_DDL_Writer::CNeoview_base_DDL_Writer;
    void WriteDDLScript(Vqe::U8CString&, const char*, const char*, bool, int) override {}
    void WriteLoadScript(Vqe::U8CString&) override {}
};

class WriterBases : public GeneratorTest {};

TEST_F(WriterBases, LargestDataLengthOfTheColumnsNotExcluded)
{
    exporter->columns.clear();
    EXPECT_EQ(PlainCommon(&host, exporter).GetMaxLongData(), 0u);
    auto a = std::make_shared<ColumnDescription>("a", "CLOB");
    a->maxDataLen = 4000;
    auto b = std::make_shared<ColumnDescription>("b", "BLOB");
    b->maxDataLen = 90000;
    b->excluded = true;
    exporter->columns = {a, b};
    EXPECT_EQ(PlainCommon(&host, exporter).GetMaxLongData(), 4000u);
    a->excluded = true;
    EXPECT_EQ(PlainCommon(&host, exporter).GetMaxLongData(), 0u);
}

TEST_F(WriterBases, LoadDataCommandFiles)
{
    PlainCommon(&host, exporter).CreateLDIScript("orders.txt", "orders.ldi", ",", "\\n");
    EXPECT_EQ(Read("orders.ldi"), "");
    // The renamed table keeps its schema, even one of the same name.
    table = MakeTable("orders", "orders");
    SetText(table, "RENAMED", "orders_old");
    host.SetCurrentObject(table);
    LoadInto(&host, exporter).CreateLDIScript("orders.txt", "orders2.ldi", "|", "\\r\\n");
    EXPECT_EQ(Read("orders2.ldi"), "LOAD DATA INFILE 'orders.txt' INTO TABLE orders.orders_old FIELDS TERMINATED BY "
                                   "'|' LINES TERMINATED BY '\\r\\n'");
}

TEST_F(WriterBases, BatchUtilityCommandLine)
{
    Vqe::U8CString script;
    Batch(&host, exporter).WriteSQLBatchDDLScript(script, "orders", "_tab", false, -1, "odbc", "$");
    EXPECT_EQ(std::string(script.c_str()), "tolvrun.exe /SF=orders_tab.sql /STDEL=$");
    host.login["odbc/database"] = "db";
    host.login["odbc/user"] = "u";
    host.login["odbc/pwd"] = "p";
    Vqe::U8CString full;
    Batch(&host, exporter).WriteSQLBatchDDLScript(full, "orders", "_load", true, -1, "odbc", "$");
    EXPECT_EQ(std::string(full.c_str()), "the Morvane SQL Batch Utility\n\ntolvrun.exe /SF=orders_load.sql /STDEL=$ /U=u "
                                         "/P=\"$MORVANE_TARGET_PWD\" /D=db");
    EXPECT_EQ(std::string(full.c_str()).find("/P=p"), std::string::npos);
}

TEST_F(WriterBases, NeoviewControlFile)
{
    exporter->columns.clear();
    exporter->columns.push_back(std::make_shared<ColumnDescription>("id", "INTEGER"));
    exporter->columns.push_back(std::make_shared<ColumnDescription>("name", "VARCHAR(20)"));
    auto last = std::make_shared<ColumnDescription>("skipped", "BLOB");
    last->excluded = true;
    exporter->columns.push_back(last);
    StrColDelimiter* delimiters = host.GetDelim();
    ASSERT_NE(delimiters, nullptr);
    const std::string lineText = delimiters->m_lineDelimiterText;
    Neoview writer(&host, exporter);
    writer.CreateNeoviewControlFile("orders.txt", "orders.ctl", "neo1", "loader", "pw", "", lineText.c_str());
    ExpectGolden("writers/orders.ctl", Read("orders.ctl"));
    struct stat info {};
    ASSERT_EQ(stat((dir / "orders.ctl").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    writer.CreateNeoviewControlFile("orders.txt", "other.ctl", "", "", "", ";", "__MORVANE_LDEL__");
    const std::string other = Read("other.ctl");
    EXPECT_NE(other.find("records separated by <__MORVANE_LDEL__>"), std::string::npos);
    EXPECT_NE(other.find("fields delimited by <;>"), std::string::npos);
    EXPECT_EQ(other.find("password"), std::string::npos);
}

} // namespace
} // namespace ddltest
