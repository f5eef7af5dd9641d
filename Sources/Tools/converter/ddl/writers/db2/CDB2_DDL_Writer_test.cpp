// DB2 CLP lines and IMPORT/LOAD commands, as golden texts and case tables:
// there is no DB2 server here.
#include "ddl/writers/db2/CDB2_DDL_Writer.h"
#include "ddl/testing/WriterHost.h"

#include "ddl/testing/Golden.h"

#include <gtest/gtest.h>

namespace ddltest {
namespace {

class Db2Writer : public ::testing::Test, public WriterWorld {
protected:
    Db2Writer()
    {
        host.SetTarget(VQDB_DB_DB2, 0, 11, 5);
        host.SetFormat(CSV);
        host.SetDelimiters(",", "\n", "\\n");
        host.SetDelimiter(";");
        host.dataFolder = "/import/data";
        host.login["db2/database"] = "SAMPLE";
        host.login["db2/user"] = "db2inst1";
        host.login["db2/pwd"] = "secret word";
        session->SetText("PREFETCH_SIZE", "1000");
    }
    std::string Ddl(int type = -1, const char* base = "T1")
    {
        Vqe::U8CString out;
        MakeWriter("CDB2_DDL_Writer", host, exporter)->WriteDDLScript(out, base, "_ddl", true, type);
        return out.c_str();
    }
    std::string Load()
    {
        Vqe::U8CString out;
        MakeWriter("CDB2_DDL_Writer", host, exporter)->WriteLoadScript(out);
        return out.c_str();
    }
    // The modifier, method and LOB texts of the single part's IMPORT line.
    std::string ImportBody()
    {
        host.SetParts(0, false);
        const std::string text = Load();
        const std::size_t from = text.find(" of ");
        const std::size_t to = text.find("commitcount");
        return from == std::string::npos || to == std::string::npos ? text : text.substr(from, to - from);
    }
};

TEST_F(Db2Writer, DdlOptionsByDelimiterAndObjectType)
{
    EXPECT_EQ(Ddl(), "the DB2 CLP utility\n\ndb2 -v -tf T1_ddl.sql -l T1.log");
    EXPECT_NE(Ddl(8).find("db2 -v '-td#' -f T1_ddl.sql"), std::string::npos);
    host.SetDelimiter("@");
    EXPECT_NE(Ddl(8).find("db2 -v -td@ -f T1_ddl.sql"), std::string::npos);
    host.SetDelimiter("$$");
    EXPECT_NE(Ddl(-1, "my t").find("db2 -v '-td$$' -f 'my t_ddl.sql' -l 'my t.log'"), std::string::npos);
}

TEST_F(Db2Writer, ModifierTexts)
{
    struct Case {
        KRV_OUT format;
        const char* delimiter;
        char point;
        unsigned long lobFiles;
        const char* lobFolder;
        const char* extra;
        const char* expected;
    } cases[] = {
        {CSV, ",", '.', 0, "", "", " of del modified by chardel0x22 delprioritychar "},
        {CSV, "|", ',', 0, "", "", " of del modified by coldel| chardel0x22 delprioritychar decpt, "},
        {TAB, "\t", 0, 0, "", "", " of del modified by coldel0x09 chardel0x22 delprioritychar "},
        {CSV, ",", 0, 2, "", "", " of del modified by chardel0x22 delprioritychar lobsinfile "},
        {CSV, ",", 0, 2, "/import/lob files", "", " of del lobs from '/import/lob files' modified by chardel0x22"
                                                  " delprioritychar lobsinfile "},
        {CSV, ",", 0, 0, "", "timestampformat=\"YYYY\"", " of del modified by chardel0x22 delprioritychar"
                                                         " timestampformat=\"YYYY\" "},
        {static_cast<KRV_OUT>(7), ",", 0, 1, "/lobs", "", " of ixf lobs from /lobs modified by lobsinfile "},
        {static_cast<KRV_OUT>(7), ",", ',', 0, "", "", " of ixf modified by decpt, "},
    };
    host.SetSystem(1);  // the CLP text as it stands, without the shell's quoting
    for (const Case& c : cases) {
        host.SetFormat(c.format);
        host.SetDelimiters(c.delimiter, "\n", "\\n");
        host.SetDecimalPoint(c.point);
        exporter->lobFiles = c.lobFiles;
        host.SetLobFolder(c.lobFolder, false);
        host.ini["db2/modifiedby_options"] = c.extra;
        EXPECT_EQ(ImportBody(), c.expected);
    }
}

TEST_F(Db2Writer, FixedPositionsSkipExcludedColumnsAndTakeGaps)
{
    host.SetFormat(FIX);
    exporter->columns.clear();
    auto column = [&](long width, bool excluded) {
        auto c = std::make_shared<ColumnDescription>("c", "CHAR");
        c->displaySize = width;
        c->excluded = excluded;
        exporter->columns.push_back(c);
    };
    EXPECT_NE(ImportBody().find(" of asc method L () "), std::string::npos);
    column(10, false);
    column(7, true);
    column(5, false);
    EXPECT_NE(ImportBody().find(" of asc method L (1 10,11 15) "), std::string::npos);
    host.SetFixColumnGaps(1);
    EXPECT_NE(ImportBody().find(" of asc method L (1 10,12 16) "), std::string::npos);
    column(4, true);
    EXPECT_NE(ImportBody().find("method L (1 10,12 16) "), std::string::npos);
}

TEST_F(Db2Writer, ThreePartsAndConflictFileInImportMode)
{
    host.SetDelimiters("|", "\n", "\\n");
    host.SetParts(2, true);
    const std::string text = Load();
    ExpectWriterGolden("db2", "import3.sh.txt", text);
    EXPECT_EQ(host.GetDataFilePartCurrent(), 2);
    EXPECT_EQ(text.find("secret"), std::string::npos);
    for (const char* file : {"orders.txt'", "orders2.txt'", "orders3.txt'", "orders_del.txt'"})
        EXPECT_NE(text.find(file), std::string::npos) << file;
}

TEST_F(Db2Writer, ConflictFileWithOneCharacterMarkers)
{
    host.GetDelim()->m_colPlaceholder = "\x01";
    host.GetDelim()->m_linePlaceholder = "\x02";
    host.SetParts(0, true);
    host.SetSystem(1);
    const std::string text = Load();
    EXPECT_NE(text.find("orders_del.txt' of del modified by chardel\x02 delprioritychar coldel\x01 commitcount"), std::string::npos)
        << text;
    host.SetDelimiters("|", "\n", "\\n");
    const std::string piped = Load();
    EXPECT_NE(piped.find("orders_del.txt' of del modified by coldel\x01 chardel\x02 delprioritychar commitcount"),
              std::string::npos)
        << piped;
    EXPECT_EQ(piped.find("rem db2 import"), std::string::npos);
}

TEST_F(Db2Writer, LoadModeWithIntegrityCheck)
{
    host.ini["db2/use_load_command"] = "YES";
    host.ini["db2/load_nonrecoverable"] = "YES";
    host.ini["db2/load_option"] = "REPLACE";
    host.ini["common/target_product"] = "db2luw";
    host.SetTableWithIndexes(true);
    host.SetParts(0, false);
    host.SetSystem(1);
    EXPECT_EQ(Load(), "the DB2 LOAD command\n\n"
                      "rem db2 import from '/import/data/orders.txt' of del modified by chardel0x22 delprioritychar"
                      " commitcount 1000 messages orders.log insert into public.orders\n\n"
                      "db2 load client from '/import/data/orders.txt' of del modified by chardel0x22 delprioritychar"
                      " savecount 1000 messages orders.log REPLACE into public.orders nonrecoverable\n"
                      "db2 SET INTEGRITY FOR public.orders IMMEDIATE CHECKED\n\n");
    host.ini["db2/load_from_client"] = "NO";
    host.ini["db2/use_load_command"] = "NO";
    const std::string text = Load();
    EXPECT_NE(text.find("rem db2 load client from"), std::string::npos);
    EXPECT_EQ(text.find("SET INTEGRITY"), std::string::npos);
    host.ini["db2/use_load_command"] = "YES";
    EXPECT_NE(Load().find("\ndb2 load from"), std::string::npos);
}

TEST_F(Db2Writer, QuotedTableNameAndZosParts)
{
    table->set_ObjectName("or\"ders");
    host.SetTarget(VQDB_DB_DB2, 1, 12, 0);
    host.SetParts(2, false);
    const std::string text = Load();
    ExpectWriterGolden("db2", "zos3.sh.txt", text);
    EXPECT_EQ(host.GetDataFilePartCurrent(), 2);
}

} // namespace
} // namespace ddltest
