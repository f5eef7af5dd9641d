// The parse run pre-formats its text: a source of a formatted language is
// parsed in its formatted layout, and a formatter's error fails the parse
// with its message as the parser's last error.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "dbms/DBMSTypes.h"
#include "plugin/VQParser.h"
#include "testing/FakeDatabaseInfo.h"
#include "testing/GrammarTesting.h"
#include "testing/PreformatTesting.h"

namespace vqparser::testing {
namespace {

namespace fs = std::filesystem;

// The test grammar under the module name of a language, so that the run
// takes the language's DBMS type; removed again afterwards.
struct ParserRun {
    fs::path module;
    CVQDBSQLParser parser;
    std::shared_ptr<MapSettings> settings = std::make_shared<MapSettings>();
    ParserRun(const char* grammar, int dbms) : module(fs::path(MORVANE_BIN_DIR) / "Grammar" / grammar)
    {
        fs::remove_all(module);
        fs::copy(TestGrammarModule(), module, fs::copy_options::recursive);
        EXPECT_EQ(parser.Load(grammar), 0);
        EXPECT_EQ(parser.Init(""), 0);
        settings->version.dbmsType = dbms;
    }
    ~ParserRun() { fs::remove_all(module); }
};

TEST(PrepareToParse, FormattedTextIsWhatIsParsed)
{
    morvane::testing::RecordingLog capture{255};
    ParserRun run("IBMCL", VQDB_DB_IBM_CL);
    ASSERT_EQ(run.parser.SetSettings(run.settings), 0);
    run.parser.set_Query("SELECT a +\n     FROM t");
    ASSERT_EQ(run.parser.Parse(true), 0) << run.parser.LastError().description;
    Vqe::U8CString tree;
    run.parser.get_SQLTree(tree);
    const std::string t = tree.c_str();
    EXPECT_NE(t.find(">FROM</TFROM>"), std::string::npos) << t;
    EXPECT_EQ(t.find('+'), std::string::npos) << t;
    EXPECT_NE(capture.sink().trace.find("\nFormatted query:\nSELECT a FROM t\n"), std::string::npos) << capture.sink().trace;
}

TEST(PrepareToParse, AFormatterErrorFailsTheParseWithItsMessage)
{
    morvane::testing::RecordingLog capture{255};
    ParserRun run("COBOL", VQDB_DB_COBOL);
    run.settings->options["COBOLFORMAT"] = "COLUMNS";
    ASSERT_EQ(run.parser.SetSettings(run.settings), 0);
    run.parser.set_Query("000100 SELECT a FROM t");
    EXPECT_EQ(run.parser.Parse(true), -1);
    EXPECT_NE(run.parser.LastError().description.find("Unknown COBOLFORMAT value \"COLUMNS\""), std::string::npos)
        << run.parser.LastError().description;

    // The same object parses the next text once the setting is right.
    run.settings->options["COBOLFORMAT"] = "ANSI";
    run.parser.set_Query("000100 SELECT a FROM t");
    EXPECT_EQ(run.parser.Parse(true), 0) << run.parser.LastError().description;
}

// The page's script blocks come back to the rules as an option of the
// database info.
TEST(PrepareToParse, AspBlocksAreLeftOnTheDatabaseInfo)
{
    morvane::testing::RecordingLog quiet{255};
    ParserRun run("ASP", VQDB_DB_ASP);
    auto info = std::make_shared<FakeDatabaseInfo>();
    info->version.dbmsType = VQDB_DB_ASP;
    ASSERT_EQ(run.parser.set_DatabaseInfo(info), 0);
    run.parser.SetConvertingFilePath("/pages/Page.ASP");
    run.parser.set_Query("SELECT a FROM t <% x = 1 %>");
    run.parser.Parse(true);
    const auto* blocks = info->Option<Vqe::U8CString>("VBPart");
    ASSERT_TRUE(blocks);
    EXPECT_STREQ(blocks->c_str(), "'MORVANE_VB_CODEBLOCK_0\n x = 1 'MORVANE_VB_CODEBLOCK_0\n");
}

} // namespace
} // namespace vqparser::testing
