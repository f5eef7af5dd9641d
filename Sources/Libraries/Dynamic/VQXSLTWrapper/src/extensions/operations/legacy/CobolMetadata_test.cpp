// COBOL record metadata files read through GetCobolTableColumns, end to
// end: the Table element of a record, the file name of numbered records,
// files that fail, the cache, and names that would lead out of the input
// folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "extensions/testing/StylesheetHarness.h"
#include "support/TempDir.h"

namespace xsltwrap {
namespace {

using morvane::testing::TempDir;

const char kCustomer[] =
    "@TABLE\n"
    "CUSTOMER\n"
    "\t \n"
    "@LANGUAGE\n"
    "COBOL\n"
    "@COLUMNS\r\n"
    "CUST-ID NUMBER(9)\n"
    "CUST-NAME CHAR (30)\n"
    "@KEY\n"
    "@KEY 1 PRIMARY\n"
    "CUST-ID ASC\n"
    "@DUP_PRIME_KEY\n"
    "@LIST ADDR\n"
    "CUST-STREET\n"
    "@ROUTINE\n"
    "READ-CUSTOMER X\n";

struct Records {
    Records()
    {
        context.set_SourceDatabaseInfo(testing::MakeDatabase(VQDB_DB_COBOL));
        context.set_TargetDatabaseInfo(testing::MakeDatabase(VQDB_DB_JAVA));
        std::filesystem::create_directories(folder / "in");
        context.m_strInputFolder = (folder / "in").string();
    }
    std::string Columns(const std::string& record, const std::string& schema = "")
    {
        auto run = testing::RunStylesheet(
            context, testing::StylesheetWith("<xsl:copy-of select=\"db:GetCobolTableColumns('', '" + schema + "', '" +
                                             record + "')\"/>"));
        EXPECT_TRUE(run.ok) << run.logs;
        traces = run.traces;
        const size_t start = run.output.find("<out>");
        return start == std::string::npos ? run.output : run.output.substr(start);
    }
    TempDir folder;
    TransformContext context;
    std::string traces;
};

TEST(CobolMetadata, RecordAsTableElement) {
    Records r;
    r.folder.write("in/CUSTOMER.dat", kCustomer);
    EXPECT_EQ(r.Columns("CUSTOMER"),
              "<out><Table name=\"CUSTOMER\" language=\"COBOL\"><Columns alias=\"CUSTOMER_ALL\">"
              "<Column name=\"CUST-ID\" datatype=\"NUMBER(9)\"/><Column name=\"CUST-NAME\" datatype=\"CHAR (30)\"/>"
              "<Column name=\"@KEY\"/></Columns>"
              "<Keys><Key PRIMARY=\"1\"><Column name=\"CUST-ID\" ASC=\"1\"/></Key></Keys>"
              "<Lists><Columns name=\"ADDR\" alias=\"CUSTOMER_ADDR\"><Column name=\"CUST-STREET\"/></Columns></Lists>"
              "</Table></out>\n");
    EXPECT_NE(r.traces.find("GetCobolTableColumns result: OK"), std::string::npos);
    // Cached under "VELMORA_METAL" for an empty schema: the file is not read again.
    std::filesystem::remove(r.folder / "in/CUSTOMER.dat");
    EXPECT_NE(r.Columns("CUSTOMER", "VELMORA_METAL").find("CUSTOMER_ALL"), std::string::npos);
    EXPECT_NE(r.traces.find("found in cache"), std::string::npos);
}

TEST(CobolMetadata, NumberedRecordsAndTheAbsoluteInputFolder) {
    Records r;
    std::filesystem::create_directories(r.folder / "abs");
    r.context.m_strAbsoluteInputFolder = (r.folder / "abs").string();
    r.folder.write("abs/tableFILEX01.dat", "@TABLE\nFILEX01\n@COLUMNS\nA PIC-X\n");
    r.folder.write("in/tableFILEX01.dat", "@TABLE\nWRONG\n");
    EXPECT_EQ(r.Columns("FILEX01"),
              "<out><Table name=\"FILEX01\"><Columns alias=\"FILEX01_ALL\"><Column name=\"A\" datatype=\"PIC-X\"/>"
              "</Columns></Table></out>\n");
}

TEST(CobolMetadata, FilesThatDescribeNoTableGiveTheErrorNodeCached) {
    Records r;
    r.folder.write("in/TEXTFIRST.dat", "a line before any header\n@TABLE\nT\n");
    r.folder.write("in/NOTABLE.dat", "@COLUMNS\nA B\n");
    r.folder.write("in/BADNAME.dat", "@TABLE\nT\n@KEY 1 2BAD\nA\n");
    EXPECT_EQ(r.Columns("TEXTFIRST"), "<out><Error/></out>\n");
    EXPECT_NE(r.traces.find("can not parse .dat file."), std::string::npos);
    EXPECT_EQ(r.Columns("NOTABLE"), "<out><Error/></out>\n");
    EXPECT_EQ(r.Columns("BADNAME"), "<out><Error/></out>\n"); // an attribute name XML does not allow
    EXPECT_EQ(r.Columns("MISSING"), "<out><Error/></out>\n");
    EXPECT_NE(r.traces.find("can not open .dat file."), std::string::npos);
    r.folder.write("in/MISSING.dat", "@TABLE\nMISSING\n");
    EXPECT_EQ(r.Columns("MISSING"), "<out><Error/></out>\n");
    EXPECT_NE(r.traces.find("found in cache"), std::string::npos);
}

TEST(CobolMetadata, NamesLeadingOutOfTheInputFolderAreRefused) {
    Records r;
    r.folder.write("OUTSIDE.dat", "@TABLE\nOUTSIDE\n");
    std::filesystem::create_symlink(r.folder / "OUTSIDE.dat", r.folder / "in/LINKED.dat");
    for (const std::string& record : {std::string("../OUTSIDE"), std::string("LINKED"), (r.folder / "OUTSIDE").string()}) {
        EXPECT_EQ(r.Columns(record), "<out><Error/></out>\n") << record;
        EXPECT_NE(r.traces.find("is outside the input folders; it is not read."), std::string::npos) << record;
    }
}

} // namespace
} // namespace xsltwrap
