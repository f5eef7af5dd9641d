// The pattern report and the conversion report log, built from report
// tables filled as the stylesheets' report function fills them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "access/CVQDBOptionWrapper.h"
#include "dbms/DBMSTypes.h"
#include "plugin/VQDBSQLTranslator.h"
#include "testing/TranslatorTesting.h"

using translator::testing::Database;

namespace {

// xmllint's verdict on the text: "" when well-formed.
std::string XmllintErrors(const std::string& xml)
{
    auto file = std::filesystem::temp_directory_path() / ("translator-report-" + std::to_string(getpid()) + ".xml");
    std::ofstream(file) << xml;
    std::string out;
    if (FILE* pipe = popen(("xmllint --noout '" + file.string() + "' 2>&1").c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    std::filesystem::remove(file);
    return out;
}

struct Reporter {
    CVQDBSQLTranslator translator;
    std::shared_ptr<morvane::testing::TestDatabaseInfo> source = Database(VQDB_DB_MSSQL);

    Reporter() { translator.set_SourceDatabaseInfo(source); }
    void File(const char* key, const char* pattern, const char* text)
    {
        translator.Context().m_userReport[key][pattern] = text;
    }
    std::string Element(const char* text)
    {
        translator.Context().m_userReport.clear();
        File("k", "P", text);
        std::string report = translator.GetPatternReport().str();
        EXPECT_EQ(XmllintErrors(report), "") << report;
        const std::string open = "<Object name=\"k\" >";
        size_t start = report.find(open);
        size_t end = report.rfind("</Object>");
        return start == std::string::npos || end == std::string::npos ? report
                                                                      : report.substr(start + open.size(), end - start - open.size());
    }
};

} // namespace

TEST(PatternReport, OneFreeTextEntryAndTheGeneratedFlag)
{
    Reporter r;
    EXPECT_EQ(r.translator.GetPatternReport(), "");
    r.translator.set_InputFolder("/in/src/");
    r.File("dbo.p1_sql", "Join", "X");
    const std::string expected = "<PatternReport><Object name=\"in_src_dbo_p1_sql\" ><Report PatName=\"Join\" "
                                 "PatReport=\"X\"/></Object></PatternReport>";
    EXPECT_EQ(r.translator.GetPatternReport(), expected);
    EXPECT_EQ(r.translator.GetPatternReport(), expected);
    Vqe::U8CString flag;
    ASSERT_TRUE(CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(r.source.get(), "PATTERN_REPORT_GENERATED", flag));
    EXPECT_EQ(flag, "1");
}

TEST(PatternReport, MarkerLinesGiveTheirElements)
{
    Reporter r;
    struct Case {
        const char* text;
        const char* element;
    } cases[] = {
        {"a##Map##b##Error##", "<Report PatName=\"P\" PatReport=\"a##Map##b##Error##\" PatReportSrc=\"a\" PatReportTrg=\"b##Error##\"/>"},
        {"x<y##Sample##&3", "<Report PatName=\"P\" PatReport=\"x&lt;y##Sample##&amp;3\" PatReportSample=\"x&lt;y\" PatReportCnt=\"&amp;3\"/>"},
        {"bad##Error##dropped", "<Report PatName=\"P\" PatReport=\"bad##Error##dropped\" PatReportError=\"bad\"/>"},
        {"w##Warning##", "<Report PatName=\"P\" PatReport=\"w##Warning##\" PatReportWarning=\"w\"/>"},
        {"a##DataFlowInfo##b##DataFlowLn##c##DataFlowCnt##d##DataFlowAllCnt##e##DataFlowString##f##DataFlowSts##g",
         "<Report PatName=\"P\" PatReport=\"a##DataFlowInfo##b##DataFlowLn##c##DataFlowCnt##d##DataFlowAllCnt##e##DataFlowString##f##DataFlowSts##g\" "
         "PatReportDFStat=\"a\" PatReportStatDFTp=\"b\" PatReportStatDFLn=\"c\" PatReportStatDFCnt=\"d\" PatReportStatDFAllCnt=\"e\" "
         "PatReportStatDFStrt=\"f\" PatReportStatDFStrSt=\"g\"/>"},
        {"a##ObjOprStatInfo##b##ObjOprN##c##ObjOprCnt##d",
         "<Report PatName=\"P\" PatReport=\"a##ObjOprStatInfo##b##ObjOprN##c##ObjOprCnt##d\" PatReportObjOpr=\"a\" "
         "PatReportObjOprN=\"c\" PatReportObjOprTp=\"b\" PatReportObjOprCnt=\"d\"/>"},
        {"t##ObjMap##u", "<Report ObjReportType=\"P\" PatReport=\"t##ObjMap##u\" ObjReportSrc=\"t\" ObjReportTrg=\"u\"/>"},
        {"TABLE##DTObjSchStatInfo##dbo##DTObjNStatInfo##t##DTObjSchTrgStatInfo##public##DTObjNTrgStatInfo##t2##DTColNStatInfo##c"
         "##DTColNTrgStatInfo##c2##DTSrcStatInfo##int##DTTrgStatInfo##integer##Position##1##DTReason##same",
         "<Report PatName=\"P\" type=\"TABLE\" schema=\"dbo\" name=\"t\" schemaTrg=\"public\" nameTrg=\"t2\" column=\"c\" "
         "columnTrg=\"c2\" sourceDt=\"int\" targetDt=\"integer\" pos=\"1\" reason=\"same\"/>"},
        // Later markers missing: empty fields, nothing read past the text.
        {"p##PkgObject##n", "<Report PatName=\"P\" PatReport=\"p##PkgObject##n\" PatReportPkgObj=\"p\" PatReportPkgObjN=\"n\" "
                            "PatReportStatObjLn=\"\" PatReportStatObjTLn=\"\" PatReportStatObjAllLn=\"\"/>"},
        {"x##DTObjSchStatInfo##s", "<Report PatName=\"P\" type=\"x\" schema=\"s\" name=\"\" schemaTrg=\"\" nameTrg=\"\" column=\"\" "
                                   "columnTrg=\"\" sourceDt=\"\" targetDt=\"\" pos=\"\" reason=\"\"/>"},
        {"quote \" and ' apostrophe", "<Report PatName=\"P\" PatReport=\"quote &quot; and &apos; apostrophe\"/>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.Element(c.text), c.element) << c.text;
}

TEST(ConversionReportLog, PackageObjectsPerKind)
{
    Reporter r;
    r.File("DBO", "a", "procedure##PkgObject##P1##ObjStatLn##10##ObjStatTotalLn##12##ObjStatAllLn##14");
    r.File("DBO", "b", "procedure##PkgObject##P2##ObjStatLn##1##ObjStatTotalLn##1##ObjStatAllLn##1");
    r.File("DBO", "c", "function##PkgObject##F1##ObjStatLn##0##ObjStatTotalLn##0##ObjStatAllLn##0");
    r.File("DBO", "d", "free text");
    r.File("other", "a", "procedure##PkgObject##X##ObjStatLn##5##ObjStatTotalLn##5##ObjStatAllLn##5");
    Vqe::U8CString log = "before\n";
    EXPECT_EQ(r.translator.get_ConversionReportLog("dbo.p1", log), 0);
    EXPECT_EQ(log, "before\nFunction: F1(0 lines)(1 Function, 0 line)\n"
                   "Procedures: P1(10 lines), P2(1 line)(2 Procedures, 11 lines)\n");
    Vqe::U8CString none = "kept";
    EXPECT_EQ(r.translator.get_ConversionReportLog("nothing.here", none), 0);
    EXPECT_EQ(none, "kept");
}
