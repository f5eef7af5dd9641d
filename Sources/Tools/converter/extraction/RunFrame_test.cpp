#include "extraction/RunFrame.h"
#include "extraction/testing/LoopDriver.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using looptest::LoopDriver;

TEST(WriteLogHeader, CommandLineWithPasswordsMaskedAndTheRunsSettings)
{
    readingtest::LogCapture log;
    LoopDriver driver({"/D=pgsource", "/U=me", "/P=s3cret!", "/TP=t0psecret", "/TARGET=PostgreSQL", "/IMPS=UNIX"});
    driver.m_datasource = "pgsource";
    driver.m_importSystem = IMPORT_SYSTEM_UNIX;
    driver.m_iniFilePath = "/etc/morvane/morvane.ini";
    driver.WriteLogHeader();
    const std::string text = log.Log();
    EXPECT_NE(text.find("\nTimestamp: "), std::string::npos) << text;
    EXPECT_NE(text.find("\n\nCommand Prompt:"), std::string::npos) << text;
    EXPECT_NE(text.find("/P=*****"), std::string::npos) << text;
    EXPECT_NE(text.find("/TP=*****"), std::string::npos) << text;
    EXPECT_NE(text.find("/U=me"), std::string::npos) << text;
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
    EXPECT_EQ(text.find("t0psecret"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIni file path: /etc/morvane/morvane.ini"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\nProject file path: none\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nDatasource alias: pgsource"), std::string::npos) << text;
    EXPECT_NE(text.find("\nTarget database: PostgreSQL "), std::string::npos) << text;
    EXPECT_NE(text.find("\nImport system: Unix"), std::string::npos) << text;
    EXPECT_EQ(log.Trace().find("s3cret"), std::string::npos);
}

TEST(WriteLogHeader, OfflineRunsWithAProjectFileLeaveTheirLinesOut)
{
    readingtest::LogCapture log;
    LoopDriver driver({"/D=FIXED", "/PRJF=morvane.xml"});
    driver.m_datasource = "FIXED";
    driver.WriteLogHeader();
    const std::string text = log.Log();
    EXPECT_EQ(text.find("Project file path"), std::string::npos) << text;
    EXPECT_EQ(text.find("Datasource alias"), std::string::npos) << text;
    EXPECT_EQ(text.find("Import system"), std::string::npos) << text;
}

TEST(GetBinDirectory, ToolCommandsFromTheIniFolderOrTheSearchPath)
{
    readingtest::LogCapture log;
    const auto ini = log.dir().path() / "morvane.ini";
    {
        std::ofstream out(ini);
        out << "[VERTICA_ANALYTIC_DATABASE]\nbin=/opt/vertica/bin\n[db2]\nbin=/opt/ibm db2/bin\n";
    }
    LoopDriver driver;
    driver.m_iniFilePath = ini.string().c_str();
    driver.m_iniReader.ParseIniFile(ini.string().c_str());
    driver.m_importSystem = IMPORT_SYSTEM_UNIX;
    struct Row {
        const char* section;
        const char* tool;
        const char* sub;
        const char* before;
        const char* expected;
    } rows[] = {
        {"VERTICA_ANALYTIC_DATABASE", "vsql", "", "", "/opt/vertica/bin/vsql"},
        // One word of the shell whatever the folder holds: single-quoted.
        {"db2", "db2", "", "", "'/opt/ibm db2/bin/db2'"},
        {"postgre", "psql", "bin", "", "psql"},  // no folder: the sub-folder is not used
        {nullptr, "psql", nullptr, "x\\y ", "x/y psql"},
    };
    for (const Row& row : rows) {
        Vqe::U8CString text(row.before);
        driver.GetBinDirectory(row.section, text, row.tool, row.sub);
        EXPECT_EQ(text.str(), row.expected) << (row.section ? row.section : "none");
    }
    driver.m_importSystem = IMPORT_SYSTEM_WINDOWS;
    Vqe::U8CString text("a/b ");
    driver.GetBinDirectory("VERTICA_ANALYTIC_DATABASE", text, "vsql.exe", "");
    EXPECT_EQ(text.str(), "a\\b \"\\opt\\vertica\\bin\\vsql.exe\"");
}

TEST(GetTotalInfo, SumsAndTheCountOfGoodRows)
{
    std::vector<ConvertedObject> rows(4);
    const std::uint8_t statuses[] = {0, 1, 3, 4};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].status = statuses[i];
        rows[i].convertTime = 2;
        rows[i].rows = 10;
        rows[i].size = 100;
        rows[i].warnings = 5;
        rows[i].schemaName = "hr";
    }
    unsigned long good = 99;
    const ConvertedObject total = GetTotalInfo(rows, good);
    EXPECT_EQ(good, 2u);
    EXPECT_EQ(total.convertTime, 8);
    EXPECT_EQ(total.rows, 40u);
    EXPECT_EQ(total.size, 400);
    EXPECT_EQ(total.warnings, 0u);
    EXPECT_TRUE(total.schemaName.IsEmpty());
    EXPECT_EQ(GetTotalInfo({}, good).rows, 0u);
    EXPECT_EQ(good, 0u);

    ConvertedObject moved = std::move(rows[0]);
    EXPECT_EQ(moved.schemaName.str(), "hr");
    EXPECT_TRUE(rows[0].schemaName.IsEmpty());
    EXPECT_EQ(rows[0].rows, 10u);
}

} // namespace
