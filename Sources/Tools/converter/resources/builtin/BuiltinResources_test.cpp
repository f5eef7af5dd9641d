/*
 * Checks the compiled-in resources against the files they come from, then checks that the contents
 * work in use. The tests share the expectation table kRows and read actual bytes through the
 * ResourceManager singleton. Stylesheets go through xsltproc and libxslt, and the zipped report
 * pages are unpacked and compared as directory trees. Source files, generated zips and packaged
 * files under /usr/share are read at run time, so they must be present on the machine that runs
 * the tests.
 */
#include "resources/builtin/MorvaneRcResources.h"
#include "resources/testing/ResourceTesting.h"
#include "resources/xslt/MorvaneXsltResource.h"
#include "resources/zip/ZipHelpers.h"

#include <gtest/gtest.h>
#include <libxslt/transform.h>
#include <libxslt/xsltutils.h>

#include "runtime/rules/PcreRegex.h"

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using namespace morvane::resources::testing;
namespace fs = std::filesystem;

struct Row {
    unsigned id;
    const char* name;
    const char* source;  // below resources/ or absolute, or a generated zip
};

// Order matters: tests find a row with kRows[id - 1], so id 24 must stay at index 23, and a new
// resource belongs at the end with the next number.
const Row kRows[] = {
    {1, "res/xslt/Common.xslt", "res/xslt/Common.xslt"},
    {2, "res/xslt/CommonMatch.xslt", "res/xslt/CommonMatch.xslt"},
    {3, "res/xslt/GetTableColumnType.xslt", "res/xslt/GetTableColumnType.xslt"},
    {4, "res/xslt/TypeMapping.xslt", "res/xslt/TypeMapping.xslt"},
    {5, "res/xslt/TraceTableInfo.xslt", "res/xslt/TraceTableInfo.xslt"},
    {6, "res/xslt/VQDBErrorInfoParse.xslt", "res/xslt/VQDBErrorInfoParse.xslt"},
    {7, "res/xslt/GenerateDDL.xslt", "res/xslt/GenerateDDL.xslt"},
    {8, "res/xslt/Reporting.xslt", "res/xslt/Reporting.xslt"},
    {9, "res/xslt/objectlist.xslt", "res/xslt/objectlist.xslt"},
    {10, "res/xslt/ResolveDataType.xslt", "res/xslt/ResolveDataType.xslt"},
    {11, "res/xslt/selectonlytable.xslt", "res/xslt/selectonlytable.xslt"},
    {12, "res/xslt/FindExportedColumn.xslt", "res/xslt/FindExportedColumn.xslt"},
    {13, "res/xslt/LostSpace.xslt", "res/xslt/LostSpace.xslt"},
    {14, "res/xslt/InsertTargetDBTypeMapping.xslt", "res/xslt/InsertTargetDBTypeMapping.xslt"},
    {15, "res/xslt/BuildStatReport.xslt", "res/xslt/BuildStatReport.xslt"},
    {16, "res/xslt/ReplicationControlReader.xslt", "res/xslt/ReplicationControlReader.xslt"},
    {17, "res/xslt/report.xslt", "res/xslt/report.xslt"},
    {18, "res/Reports/assessment_stylesheet.css", "res/Reports/assessment_stylesheet.css"},
    {19, "res/config/targets/DB2.def", "res/config/targets/DB2.def"},
    {20, "res/config/targets/Informix.def", "res/config/targets/Informix.def"},
    {21, "res/config/targets/MSSQL.def", "res/config/targets/MSSQL.def"},
    {22, "res/config/targets/Oracle.def", "res/config/targets/Oracle.def"},
    {23, "res/config/targets/SybaseASE.def", "res/config/targets/SybaseASE.def"},
    {24, "res/Reports/ReportForWizzard", nullptr},
    {25, "res/Reports/ReportFornQuillet", nullptr},
    {26, "res/Reports/chart.min.js", MORVANE_CHARTJS_PATH},
    {27, "res/Reports/chart.min.js.copyright", "/usr/share/doc/libjs-chart.js/copyright"},
};

std::string SourceBytes(const Row& row)
{
    if (row.source)
        return ReadFile(SourceDir() / row.source);
    // The archive is named after the last path component: "res/Reports/ReportForWizzard" gives
    // "ReportForWizzard.zip".
    return ReadFile(GeneratedDir() / (fs::path(row.name).filename().string() + ".zip"));
}

// Turns a thrown std::runtime_error into its text, so a test can compare the message and not just
// the type. Other exception types pass through, and a call that returns normally yields a marker
// that differs from the expected message.
std::string Message(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(nothing thrown)";
}

TEST(BuiltinResources, EveryResourceReadsBackByNumberAndByName)
{
    auto& manager = MorvaneRc::ResourceManager::getInstance();
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const std::string expected = SourceBytes(row);
        // Two empty strings would compare equal, so an empty source has to stop the test here.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(manager.getResource(row.id), expected);
        EXPECT_EQ(manager.getResource(std::string_view(row.name)), expected);
    }
    // The report pages are the bytes of zip files, NULs included.
    const std::string page = manager.getResource(MorvaneRc::Resources::IDR_REPORTS_REPORT_FOR_WIZZARD);
    // These four bytes are the signature of a zip local file header.
    EXPECT_EQ(page.compare(0, 4, "PK\x03\x04"), 0);
    // Finding a NUL shows that the string was built with its length and not cut at the first zero
    // byte.
    EXPECT_NE(page.find('\0'), std::string::npos);
}

TEST(BuiltinResources, UnknownNumbersAndNamesThrow)
{
    auto& manager = MorvaneRc::ResourceManager::getInstance();
    // The numbers just outside the table on either side, 0 and 28, and one far beyond it.
    for (unsigned id : {0u, MorvaneRc::Resources::kCount + 1, 216u})
        EXPECT_EQ(Message([&] { manager.getResource(id); }), "unknown resource id") << id;
    // Lookup by name is exact: other case, backslashes, a leading slash, a missing prefix, a
    // trailing space and the empty name must all miss.
    for (const char* name : {"res/xslt/common.xslt", "res\\xslt\\Common.xslt", "/res/xslt/Common.xslt",
                             "xslt/Common.xslt", "res/xslt/Common.xslt ", ""})
        EXPECT_EQ(Message([&] { manager.getResource(std::string_view(name)); }), "unknown resource id") << name;
    // The text form has no error handling of its own, so the lookup's exception must reach the
    // caller unchanged.
    EXPECT_EQ(Message([&] { VQ::readResource(0); }), "unknown resource id");
}

TEST(BuiltinResources, ReadResourceDropsCarriageReturns)
{
    // The assessment style sheet is stored with "\r\n" line ends.
    const std::string stored = MorvaneRc::ResourceManager::getInstance().getResource(18);
    // Without a "\r\n" in the stored bytes the comparison below would pass even if nothing were
    // removed.
    ASSERT_NE(stored.find("\r\n"), std::string::npos);
    std::string expected = stored;
    expected.erase(std::remove(expected.begin(), expected.end(), '\r'), expected.end());
    EXPECT_EQ(std::string(VQ::readResource(18).c_str()), expected);
}

// The ids of the stylesheets and their import and include references form
// one closed set, and every stylesheet compiles.
TEST(BuiltinResources, StylesheetsFormAClosedSetAndCompile)
{
    std::set<std::string> ids;
    std::set<std::string> references;
    // [^>]* keeps the match inside the opening tag, and group 1 is the id value.
    const Vqe::Rules::PcreRegex idPattern("<xslt:stylesheet[^>]* id=\"([^\"]+)\"");
    // Group 1 is the element kind; group 2 is the referenced file.
    const Vqe::Rules::PcreRegex refPattern("<xslt:(import|include) href=\"([^\"]+)\"");
    for (unsigned id = 1; id <= 17; ++id) {
        const std::string text = MorvaneRc::ResourceManager::getInstance().getResource(id);
        Vqe::Rules::PcreMatch match;
        // Number 17 is exempt from the id check, but its references are still collected below.
        if (id <= 16) {
            ASSERT_TRUE(idPattern.Search(text, 0, match)) << id;
            const std::string stylesheetId(match.group(text, 1));
            // A stylesheet's id is its own file name: number 1 must carry "Common.xslt" to give
            // "res/xslt/Common.xslt".
            EXPECT_EQ("res/xslt/" + stylesheetId, kRows[id - 1].name);
            ids.insert(stylesheetId);
        }
        // Each search resumes where the last match ended. A match is never empty, so the loop
        // advances until no reference is left.
        for (std::size_t at = 0; refPattern.Search(text, at, match); at = match.end(0))
            references.insert(std::string(match.group(text, 2)));
    }
    // The set is exact, so a stylesheet that starts importing another file needs a new entry here.
    EXPECT_EQ(references, (std::set<std::string>{"Common.xslt", "CommonMatch.xslt", "TypeMapping.xslt",
                                                  "VQDBErrorInfoParse.xslt"}));
    for (const auto& reference : references)
        EXPECT_TRUE(ids.count(reference)) << reference;

    // xsltproc compiles each with its imports from the source folder: exit
    // codes 4 and 5 are its compilation failures.
    ScratchDir scratch("xslt");
    // xsltproc needs an input document; a single empty element is enough because the output is
    // discarded.
    WriteFile(scratch.path() / "none.xml", "<none/>");
    // Only compilation is judged. Another nonzero status, such as a failure while transforming the
    // tiny document, does not fail the test.
    for (unsigned id = 1; id <= 17; ++id) {
        const Command run = RunCommand("xsltproc -o /dev/null '" + (SourceDir() / kRows[id - 1].source).string() + "' '" +
                                (scratch.path() / "none.xml").string() + "'");
        EXPECT_NE(run.status, 4) << kRows[id - 1].name << run.output;
        EXPECT_NE(run.status, 5) << kRows[id - 1].name << run.output;
        EXPECT_EQ(run.output.find("compilation error"), std::string::npos) << run.output;
    }

    // The driver's registry serves the registered ones with their imports
    // inlined, and libxslt compiles what it serves.
    XsltResourceManager registry;
    RegisterMorvaneStylesheets(registry);
    for (unsigned id : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 14u, 16u}) {
        SCOPED_TRACE(id);
        const std::string text = registry.getResource(id);
        // "inline.xslt" only names the document for libxml2; the content comes from memory.
        xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "inline.xslt", nullptr, 0);
        ASSERT_NE(doc, nullptr);
        xsltStylesheetPtr stylesheet = xsltParseStylesheetDoc(doc);
        EXPECT_NE(stylesheet, nullptr);
        // A compiled stylesheet owns its document, and xsltFreeStylesheet frees both. When
        // compilation fails the document still belongs to the caller, so exactly one of the two
        // calls must run.
        if (stylesheet)
            xsltFreeStylesheet(stylesheet);
        else
            xmlFreeDoc(doc);
    }
    // Number 13 is in the resource table but not registered, so the registry must refuse it; 28 is
    // in neither.
    EXPECT_THROW(registry.getResource(13), std::runtime_error);
    EXPECT_THROW(MorvaneXsltResource(MorvaneRc::Resources::kCount + 1).load(), std::runtime_error);
}

// The pages unpack into the tree of their sources with the packaged chart
// library and jQuery (and their copyright files) beside them.
TEST(BuiltinResources, TheReportPageUnpacksIntoReports)
{
    const std::string chart = ReadFile(MORVANE_CHARTJS_PATH);
    // rfind with position 0 matches only at the start, so this is a prefix test. It pins the major
    // version before the bytes serve as an expectation.
    ASSERT_EQ(chart.rfind("/*!\n * Chart.js v3.", 0), 0u) << chart.substr(0, 80);
    const std::string jquery = ReadFile("/usr/share/javascript/jquery/jquery.min.js");
    ASSERT_EQ(jquery.rfind("/*! jQuery v3.", 0), 0u) << jquery.substr(0, 80);
    for (unsigned id : {24u, 25u}) {
        SCOPED_TRACE(id);
        // A fresh folder for each page keeps files of the first from showing up in the tree of the
        // second.
        ScratchDir scratch("report");
        const fs::path reports = scratch.path() / "reports";
        fs::create_directories(reports);
        const std::string page = MorvaneRc::ResourceManager::getInstance().getResource(id);
        // The archive contains NULs, so its length is passed along with the pointer.
        unzip(page.data(), static_cast<int>(page.size()), reports.string());
        // The name is used because source is null for these two rows.
        auto expected = Tree(SourceDir() / kRows[id - 1].name);
        // The keys are the paths inside the unpacked page, which differ from the packaged names:
        // jquery.min.js must appear as jquery-3.7.0.min.js.
        expected["chartjs/Chart.min.js"] = chart;
        expected["chartjs/jquery-3.7.0.min.js"] = jquery;
        expected["chartjs/Chart.js.copyright"] = ReadFile("/usr/share/doc/libjs-chart.js/copyright");
        expected["chartjs/jquery.copyright"] = ReadFile("/usr/share/doc/libjs-jquery/copyright");
        // Comparing whole trees catches surplus files as well as missing or changed ones.
        EXPECT_EQ(Tree(reports), expected);
        if (id == 24)
            EXPECT_TRUE(fs::exists(reports / "ConversionReport.html"));
    }
}

} // namespace
