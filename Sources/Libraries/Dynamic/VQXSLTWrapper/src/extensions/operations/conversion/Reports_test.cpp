// Report entries, report-file deletion, the tab-page readers of binary form
// files and the facts of the run, through real transforms.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "dbms/DbInfoAccessors.h"
#include "extensions/Extensions.h"
#include "extensions/testing/TextCalls.h"
#include "support/TempDir.h"

namespace xsltwrap {
namespace {

namespace fs = std::filesystem;
using testing::RunTextCall;
using testing::StylesheetRun;
using testing::TextCall;

std::string Call(TransformContext& context, const std::string& expression, const std::vector<std::string>& texts = {})
{
    StylesheetRun run = RunTextCall(context, TextCall{expression, texts});
    EXPECT_TRUE(run.ok) << expression << run.logs;
    EXPECT_TRUE(run.xpathErrors.empty()) << expression;
    return run.output;
}

using Entries = std::map<Vqe::U8CString, Vqe::U8CString>;

TEST(Reports, UserReportKeysTakeTheSuffixOfTheConvertingFile) {
    TransformContext context;
    context.m_strConvertingFilePath = "/src/a.sql";
    EXPECT_EQ(Call(context, "db:CollectUserReport('DBO', 'P1', 'T', 'N')"), "OK");
    EXPECT_EQ(context.m_userReport.at("DBO.P1_sql"), (Entries{{"N", "T"}}));
    // The same pattern replaces, another adds.
    Call(context, "db:CollectUserReport('DBO', 'P1', 'T2', 'N')");
    Call(context, "db:CollectUserReport('DBO', 'P1', $a, 'M')", {"50% <b>"});
    EXPECT_EQ(context.m_userReport.at("DBO.P1_sql"), (Entries{{"M", "50% <b>"}, {"N", "T2"}}));

    const std::pair<const char*, const char*> paths[] = {
        {"", "DBO.P1"}, {"/src/rel.2/run", "DBO.P1_2/run"}, {"/x/y.tar.gz", "DBO.P1_gz"}};
    for (const auto& [path, key] : paths) {
        context.m_strConvertingFilePath = path;
        Call(context, "db:CollectUserReport('DBO', 'P1', 'T', 'N')");
        EXPECT_EQ(context.m_userReport.count(key), 1u) << path;
    }
    context.m_strConvertingFilePath = "";
    Call(context, "db:CollectUserReport('', '', 'T', 'N')");
    EXPECT_EQ(context.m_userReport.count("."), 1u);
}

TEST(Reports, ReportFilesAreDeletedOnlyBelowTheOutputAndRunFolders) {
    morvane::testing::TempDir temp;
    TransformContext context;
    context.m_strOutputFolder = (temp / "out").c_str();
    fs::create_directories(temp / "out" / "sub");
    const fs::path inside = temp.write("out/r.html", "r");
    const fs::path outside = temp.write("elsewhere.html", "e");
    fs::create_symlink(outside, temp / "out" / "link.html");
    EXPECT_EQ(Call(context, "db:DeleteReportFile($a)", {inside.string()}), "");
    EXPECT_FALSE(fs::exists(inside));
    for (const fs::path& kept : {outside, temp / "out" / ".." / "elsewhere.html", temp / "out" / "sub"})
        Call(context, "db:DeleteReportFile($a)", {kept.string()});
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::is_directory(temp / "out" / "sub"));
    // A link in the output folder is removed as a link; its target stays.
    Call(context, "db:DeleteReportFile($a)", {(temp / "out" / "link.html").string()});
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_EQ(Call(context, "db:DeleteReportFile($a)", {(temp / "out" / "missing").string()}), "");
}

TEST(Reports, TabPageNumbersAreReadTwoBytesBeforeTheName) {
    morvane::testing::TempDir temp;
    TransformContext context;
    context.m_strInputFolder = temp.path().c_str();
    // The name at position 10, the number at 8 with its high bit cleared.
    std::string form = std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8) + "\x83" "x" "Button1" "\x00rest";
    form.insert(form.size(), std::string("\x00\x00", 2));
    temp.write("form.dfm", form);
    temp.write("start.dfm", std::string("\x05Panel rest"));
    temp.write("nearly.dfm", std::string("P" "Panel"));
    temp.write("long.dfm", std::string("\x81 ") + std::string(40, 'L'));
    struct Case {
        std::string control, file;
        const char* expected;
    };
    const Case cases[] = {
        {"Button1", "form.dfm", "3"},
        {"Button1", "/any/folder/form.dfm", "3"}, // only the file name counts
        {"Button2", "form.dfm", "100"},
        {"Über", "form.dfm", "100"},
        {"Panel", "start.dfm", "100"},  // fewer than two bytes before the match
        {"Panel", "nearly.dfm", "100"},
        {std::string(29, 'L'), "long.dfm", "1"},
        {std::string(30, 'L'), "long.dfm", "100"}, // does not fit the work buffer
        {"", "form.dfm", "100"},
        {"Button1", "missing.dfm", "100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call(context, "db:GetNumberTabPage($a, $b)", {c.control, c.file}), c.expected)
            << c.control << " " << c.file;
}

TEST(Reports, TabPageNamesAreTheEntriesAfterTheOffset) {
    morvane::testing::TempDir temp;
    TransformContext context;
    context.m_strInputFolder = temp.path().c_str();
    std::string form(0x20, '.');
    form += std::string("&MainX") + '\0' + "Ta&bY" + '\0' + "Z" + '\0' + std::string(29, 'w') + '\0' +
            std::string(30, 'v') + '\0' + '\0' + "cut";
    temp.write("tabs.dfm", form);
    struct Case {
        std::string offset;
        std::string index;
        std::string expected;
    };
    const Case cases[] = {
        {"1A", "1", "Main"},   {"1A", "2", "Tab"},   {" 0x1a", "2.7", "Tab"}, {"1A", "3", ""}, // one byte: empty
        {"1A", "4", std::string(28, 'w')}, {"1A", "5", ""},  // 30 bytes: too long
        {"1A", "6", ""},       // an empty entry
        {"1A", "0", ""},       {"1A", "-1", ""},      {"zz", "1", ""},   // offset 0 + 6: all dots, no NUL
        {"FFFFFF", "1", ""},   {"-0x40", "1", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call(context, "db:GetNameTabPage('tabs.dfm', $a, number($b))", {c.offset, c.index}), c.expected)
            << c.offset << " " << c.index;
    // An entry cut by the end of the file is none either.
    temp.write("cut.dfm", std::string(6, '.') + "Open");
    EXPECT_EQ(Call(context, "db:GetNameTabPage('cut.dfm', '0', 1)"), "");
    EXPECT_EQ(Call(context, "db:GetNameTabPage('missing.dfm', '0', 1)"), "");
}

TEST(Reports, TokenMapsComeFromTheParserOfTheNamedDbms) {
    TransformContext context;
    DB_VERSION_INFO version{};
    version.dbmsType = VQDB_DB_ORA;
    version.dbmsSubType = version.majorVersion = version.minorVersion = -1;
    const std::string oracle = GetDbFullName(version).str();
    const std::string colours = Call(context, "db:getColorMap('SELECT a FROM t', $a)", {oracle});
    const std::string blocks = Call(context, "db:getBlockMap('SELECT a FROM t', $a)", {oracle});
    EXPECT_FALSE(colours.empty());
    EXPECT_FALSE(blocks.empty());
    EXPECT_EQ(Call(context, "db:getColorMap('SELECT a FROM t', 'No Such DBMS 1.0')"), "");
}

TEST(Reports, RunFactsComeFromTheContext) {
    TransformContext context;
    EXPECT_EQ(Call(context, "concat(db:GetBuildVersion(), '|', db:GetStatMode(), '|', db:GetConvertingObjectId())"),
              "|0|0");
    context.m_strOutputFolder = "/out";
    context.m_strExecuteFolder = "/opt/morvane";
    context.m_strBuildVersion = "4.2.1";
    context.m_bStatistics = true;
    context.m_nObjectId = -17;
    EXPECT_EQ(Call(context, "concat(db:GetOutputFolder(), '|', db:GetExecuteFolder(), '|', db:GetBuildVersion(), '|', "
                            "db:GetStatMode(), '|', db:GetConvertingObjectId())"),
              "/out|/opt/morvane|4.2.1|1|-17");
}

} // namespace
} // namespace xsltwrap
