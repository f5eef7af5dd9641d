#include "log/VqimlaLogger.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "buffers/VQException.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "testing/LauncherTesting.h"

namespace Vqa {
namespace {

namespace fs = std::filesystem;
using morvane::testing::readFile;
using morvane::testing::TempDir;

// The local times of the lines and the footer become "<time>".
std::string Masked(std::string text)
{
    for (std::size_t at = 0; (at = text.find("<tmstp>", at)) != std::string::npos;) {
        at += 7;
        const std::size_t end = text.find(" </tmstp>", at);
        text.replace(at, end - at, "<time>");
    }
    const std::size_t stamp = text.find("\nTimestamp: ");
    if (stamp != std::string::npos)
        text.replace(stamp + 12, 20, "<time>");
    return text;
}

class VqimlaLoggerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::ResetLauncherSingletons();
        trace = std::make_shared<Vqe::VQStringTraceOutputer>();
        trace->SetMessageLevel(Vqe::TraceDebug);
        Vqe::VQTrace::GetInstance()->AddOutputer(trace);
    }
    void TearDown() override { testing::ResetLauncherSingletons(); }

    fs::path Open()
    {
        VqimlaLogger::GetInstance()->CreateAndOpenReportLog(Vqe::VQEstring(dir.path().c_str()), "ignored",
                                                            "Postgre<SQL>", "db&1", "import_log.html",
                                                            Vqe::TraceInfo, "reports");
        return dir / "reports" / "Import" / "import_log.html";
    }

    TempDir dir;
    std::shared_ptr<Vqe::VQStringTraceOutputer> trace;
};

TEST_F(VqimlaLoggerTest, PageLayout)
{
    VqimlaLogger* log = VqimlaLogger::GetInstance();
    // Before the log is open: the trace only, and no footer.
    log->Write(Vqe::TraceMessage, "early", "%s", "not on the page");
    log->FinishReportLog("v1");
    const fs::path page = Open();
    log->Write(Vqe::TraceWarning, "src", "before any coded line");
    log->Error(42, "S", "%s", "ORA-00942: table <x> & 100% gone");
    log->Write(Vqe::TraceWarning, "src", "after the error");
    log->Warning(7, "", "%s", "careful");
    log->Write(Vqe::TraceDebug, "dbg", "below the page's level");
    log->Write(Vqe::TraceMessage, "", "no source");
    log->Write(Vqe::TraceMessage, 99, "coded", "page only");
    log->WriteActionBegin("Start child process: %s", "a.sh all ");
    log->WriteActionEnd("Finish child process");
    log->FinishReportLog("Import Log Analyzer 1.0 <b>");
    log->CloseReportLog();

    const std::string expected =
        "<HTML>\n<head>\n<title>Morvane Import Log</title>\n"
        "<link rel = \"stylesheet\" type = \"text/css\" href = \"../css/stylesheet.css\">\n"
        "<script type=\"text/javascript\">\n"
        "        function markByID() {\n"
        "            var line = document.getElementById(window.location.hash.substr(1));\n"
        "\t\t\tline.className = \"selected\";\n"
        "        }\n"
        "        window.onload = markByID;\n"
        "</script>\n</head>\n<body class = \"background\">\n<div class = \"main\">\n<font face = \"Arial\">\n"
        "<center><br><strong>Morvane Import Log</strong><br>\n </center><br>\n\n"
        "<br><center><strong>Import Database: </strong>Postgre&lt;SQL&gt;<span style=\"padding:0px 10px\"/>"
        "<strong>Service: </strong>db&amp;1</center><br><text>\n"
        "<br><tmstp><time> </tmstp> <warning id=\"0\">[WRN] src> </exec>before any coded line</warning>\r\n"
        "<br><tmstp><time> </tmstp> <error id=\"42\">[ERR] S> </exec>ORA-00942: table &lt;x&gt; &amp; 100% "
        "gone</error>\r\n"
        "<br><tmstp><time> </tmstp> <warning id=\"42\">[WRN] src> </exec>after the error</warning>\r\n"
        "<br><tmstp><time> </tmstp> <warning id=\"7\">[WRN] </exec>careful</warning>\r\n"
        "<br><tmstp><time> </tmstp> <line>  <exec></exec>no source</line>\r\n"
        "<br><tmstp><time> </tmstp> <line>  <exec>coded> </exec>page only</line>\r\n"
        "<br><tmstp><time> </tmstp> <line>  <exec>Action begin> </exec>Start child process: a.sh all </line>\r\n"
        "<br><tmstp><time> </tmstp> <line>  <exec>Action end> </exec>Finish child process</line>\r\n"
        "<br><tmstp><time> </tmstp> <line>  <exec>Action time> </exec>0.0 seconds\n</line>\r\n"
        "</text><br />\n<center><a href = \"../ImportReport.html\"><strong>View Import Report</strong></a>"
        "<br /><br />" MORVANE_IMPORT_LOG_CREDIT_TEXT " Import Log Analyzer 1.0 &lt;b&gt;<br />\nTimestamp: <time>"
        "</center></font></div></body></HTML>";
    EXPECT_EQ(Masked(readFile(page)), expected);
    EXPECT_EQ(fs::status(page).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // The trace got the uncoded writes, the error and the warning, but not
    // the page-only line.
    const std::string traced = trace->GetString().str();
    for (const char* text : {"not on the page", "before any coded line", "ORA-00942", "careful", "below the page's level"})
        EXPECT_NE(traced.find(text), std::string::npos) << text;
    EXPECT_EQ(traced.find("page only"), std::string::npos);

    // The page counts as open after closing: a further line is a file error.
    try {
        log->Write(Vqe::TraceMessage, "late", "line");
        ADD_FAILURE() << "no error";
    } catch (Vqe::VQException* e) {
        EXPECT_EQ(e->ErrCode(), -996);
        delete e;
    }
}

TEST_F(VqimlaLoggerTest, TheHtmlParserSeesOneElementPerMessage)
{
    VqimlaLogger* log = VqimlaLogger::GetInstance();
    const fs::path page = Open();
    log->Error(3, "T2", "%s", "psql:T2.sql:2: ERROR:  value <script>alert(1)</script>");
    log->Warning(5, "T2", "%s", "WARNING: a & b");
    log->Write(Vqe::TraceMessage, "T2", "%s", "Total: 1 Table(s)");
    log->FinishReportLog("v");
    log->CloseReportLog();
    auto xpath = [&](const std::string& expression) {
        return morvane::testing::runProcess({"xmllint", "--html", "--xpath", expression, page.string()}).out;
    };
    EXPECT_EQ(xpath("count(//error)"), "1\n");
    EXPECT_EQ(xpath("count(//script)"), "1\n");  // the page's own
    EXPECT_EQ(xpath("string(//error/@id)"), "3\n");
    EXPECT_EQ(xpath("string(//warning)"), "[WRN] T2> WARNING: a & b\n");
    EXPECT_EQ(xpath("count(//line)"), "1\n");
}

TEST_F(VqimlaLoggerTest, ASecondRunReplacesThePage)
{
    VqimlaLogger* log = VqimlaLogger::GetInstance();
    fs::path page = Open();
    log->Write(Vqe::TraceMessage, "", "first run");
    log->CloseReportLog();
    testing::ResetLauncherSingletons();
    page = Open();
    VqimlaLogger::GetInstance()->CloseReportLog();
    EXPECT_EQ(readFile(page).find("first run"), std::string::npos);
}

TEST(ReportFolderTest, OnlyFoldersInsideTheWorkFolder)
{
    for (const char* ok : {"reports", "a/b", "./reports", "reports/"})
        EXPECT_TRUE(IsSafeReportFolder(ok)) << ok;
    for (const char* bad : {"", "/tmp/x", "../x", "a/../../b", "a\\..\\b", ".."})
        EXPECT_FALSE(IsSafeReportFolder(bad)) << bad;
}

} // namespace
} // namespace Vqa
