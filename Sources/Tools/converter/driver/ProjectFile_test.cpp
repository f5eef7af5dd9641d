// The text steps of the project-file reader: the merge of a project file
// with a generated file-conversion project, the target type and column
// lists, the table-list marker, the list of source files, the source
// encoding words and the options document built over the project text.
#include "options/XMLOptionsBuilder.h"
#include "reader/OptionDefaultValues.h"
#include "support/TempDir.h"
#include "support/RecordingLog.h"
#include "testing/OptionTableScope.h"
#include "testing/TestMorvane.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using morvane::testing::RecordingLog;
using morvane::testing::TestMorvane;

// The generated text opens with its own XML declaration and DatabaseInfo tag. The rows that splice
// expect neither in the result, so the opening of the project file is the one that survives. This
// constant must stay above kGenerated, which copies it during initialisation.
const std::string kHeader = "<?xml version=\"1.0\" ?><DatabaseInfo><SelectedObjects>";
const std::string kGenerated = kHeader + "<Scripts><Script name=\"a.sql\" file=\"a.sql\"/></Scripts>"
                                         "</SelectedObjects></DatabaseInfo>";

// One merge with its two inputs and the whole expected text. The texts are compared character by
// character, so a change in blanks or in the order of elements fails a row as well.
struct MergeRow {
    const char* what;
    std::string project;
    std::string generated;
    std::string merged;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MergeRow. Without it a failing row would be shown as the raw bytes of the struct instead of its
// label.
void PrintTo(const MergeRow& row, std::ostream* os) { *os << row.what; }

class Merges : public ::testing::TestWithParam<MergeRow> {};

TEST_P(Merges, GiveTheirRows)
{
    const auto& row = GetParam();
    // An empty string in a row reaches the merge as "" and not as null, so a null argument is not
    // covered by these rows.
    EXPECT_EQ(Morvane::MergeProjectTexts(row.project.c_str(), row.generated.c_str()).str(), row.merged);
}

// The rows fix three outcomes: an empty side yields the other one, a project without the closing
// SelectedObjects tag yields the generated text, and otherwise the generated Scripts go in just
// before that tag. The result then ends as the generated text does, which is why MappingOptions
// after the selection is absent from the expected text. A closed ResolvedDataTypes block is kept
// on either side of the old Scripts, but it always ends up before the new ones.
INSTANTIATE_TEST_SUITE_P(
    Rows, Merges,
    ::testing::Values(
        MergeRow{"no project file: the generated text", "", kGenerated, kGenerated},
        MergeRow{"no file list: the project file", "<DatabaseInfo/>", "", "<DatabaseInfo/>"},
        MergeRow{"a project without SelectedObjects end is replaced", "<DatabaseInfo><Tables/></DatabaseInfo>",
                 kGenerated, kGenerated},
        MergeRow{"generated scripts spliced in before the end of the selection",
                 "<DatabaseInfo><SelectedObjects><Tables><Table name=\"T\"/></Tables></SelectedObjects>"
                 "<MappingOptions/></DatabaseInfo>",
                 kGenerated,
                 "<DatabaseInfo><SelectedObjects><Tables><Table name=\"T\"/></Tables>"
                 "<Scripts><Script name=\"a.sql\" file=\"a.sql\"/></Scripts></SelectedObjects></DatabaseInfo>"},
        MergeRow{"scripts of the project file give way to the generated ones",
                 "<DatabaseInfo><SelectedObjects><Tables/><Scripts><Script name=\"old.sql\"/></Scripts>"
                 "</SelectedObjects></DatabaseInfo>",
                 kGenerated,
                 "<DatabaseInfo><SelectedObjects><Tables/>"
                 "<Scripts><Script name=\"a.sql\" file=\"a.sql\"/></Scripts></SelectedObjects></DatabaseInfo>"},
        MergeRow{"resolved types after the scripts move in front of the generated text",
                 "<DatabaseInfo><SelectedObjects><Scripts><Script name=\"old.sql\"/></Scripts>"
                 "<ResolvedDataTypes><DataType type=\"A\" target=\"B\"/></ResolvedDataTypes>"
                 "</SelectedObjects></DatabaseInfo>",
                 kGenerated,
                 "<DatabaseInfo><SelectedObjects>"
                 "<ResolvedDataTypes><DataType type=\"A\" target=\"B\"/></ResolvedDataTypes>"
                 "<Scripts><Script name=\"a.sql\" file=\"a.sql\"/></Scripts></SelectedObjects></DatabaseInfo>"},
        MergeRow{"resolved types before the scripts stay where they are",
                 "<DatabaseInfo><SelectedObjects><ResolvedDataTypes/><Scripts><Script name=\"old.sql\"/>"
                 "</Scripts></SelectedObjects></DatabaseInfo>",
                 kGenerated,
                 "<DatabaseInfo><SelectedObjects><ResolvedDataTypes/>"
                 "<Scripts><Script name=\"a.sql\" file=\"a.sql\"/></Scripts></SelectedObjects></DatabaseInfo>"},
        MergeRow{"an unclosed resolved-types block is dropped with the scripts",
                 "<DatabaseInfo><SelectedObjects><Scripts/><ResolvedDataTypes><DataType/>"
                 "</SelectedObjects></DatabaseInfo>",
                 kGenerated,
                 "<DatabaseInfo><SelectedObjects>"
                 "<Scripts><Script name=\"a.sql\" file=\"a.sql\"/></Scripts></SelectedObjects></DatabaseInfo>"}));

TEST(ProjectLists, TargetTypesAndColumnNamesFromTheText)
{
    struct Case {
        const char* text;
        std::vector<std::string> columns;
        std::vector<std::string> types;
    };
    // Names and types are collected in pairs, so a column whose DataType does not match loses its
    // name too: C1 is missing from the row with target right after one blank, though its Column
    // tag has the accepted form. Two blanks before target are enough to match again and give C1
    // with T.
    const Case cases[] = {
        {"<Column name=\"C1\"><DataType type=\"INT\" target=\"NUMBER(10)\"/></Column>", {"C1"}, {"NUMBER(10)"}},
        {"<Column id=\"1\" name=\"C1\"><DataType type=\"INT\" target=\"T1\"/></Column>"
         "<Column name=\"C2\"><DataType a=\"x\" b=\"y\" target=\"T2\"/></Column>",
         {"C1", "C2"},
         {"T1", "T2"}},
        // Another attribute after name, or target first in DataType: nothing.
        {"<Column name=\"C1\" id=\"1\"><DataType type=\"INT\" target=\"T\"/></Column>", {}, {}},
        {"<Column name=\"C1\"><DataType target=\"T\"/></Column>", {}, {}},
        {"<Column name=\"C1\"><DataType  target=\"T\"/></Column>", {"C1"}, {"T"}},
        {"", {}, {}},
    };
    for (const auto& c : cases) {
        // A new driver for each text keeps the lists of one row from hiding an empty result in the
        // next.
        TestMorvane d;
        d.SetTargetTypesFromXML(c.text);
        EXPECT_EQ(d.GetColumnNamesFromXML(), c.columns) << c.text;
        EXPECT_EQ(d.GetTargetTypesFromXML(), c.types) << c.text;
    }
    // A new text replaces both lists.
    TestMorvane d;
    // The longer list is read first on purpose: it holds two columns and the second text one, so
    // appending would give three and a leftover would show as two.
    d.SetTargetTypesFromXML(cases[1].text);
    d.SetTargetTypesFromXML(cases[0].text);
    EXPECT_EQ(d.GetColumnNamesFromXML().size(), 1u);
}

TEST(ProjectLists, TableListMarker)
{
    TestMorvane d;
    // Both elements carry a type_name, and the one of Tables is expected, so the name in Views
    // must not be picked up in its place.
    d.SetIsTableListCalled("<Tables type_name=\"TABLE\"/><Views type_name=\"VIEW\"/>");
    EXPECT_TRUE(d.IsTableListCalled());
    EXPECT_EQ(d.GetTableTypeName(), "TABLE");
    // A Tables element without type_name does not count as a table list, so the flag goes back to
    // false.
    d.SetIsTableListCalled("<Tables/>");
    EXPECT_FALSE(d.IsTableListCalled());
    EXPECT_EQ(d.GetTableTypeName(), "TABLE");  // keeps the name read before
}

TEST(ProjectLists, SourceFileList)
{
    morvane::testing::TempDir dir;
    // Each line tries one clean-up step: blanks and quotes around a.sql, an empty line, a tab
    // before and a carriage return after b.sql, a quoted entry with nothing in it, and a backslash
    // path. The two empty entries must vanish and not leave a doubled "|" in the result.
    const std::string listFile = dir.write("files.txt", "  \"a.sql\"  \n\n\tb.sql\r\n\"\"\nsub\\c.sql\n").string();
    // The file named directly comes before those of the list file, which keep their order.
    EXPECT_EQ(Morvane::SourceFileList("c.sql", listFile.c_str()).str(), "c.sql|a.sql|b.sql|sub/c.sql");
    EXPECT_EQ(Morvane::SourceFileList(nullptr, listFile.c_str()).str(), "a.sql|b.sql|sub/c.sql");
    // Backslashes become slashes in a directly named file too, not just in entries of the list
    // file.
    EXPECT_EQ(Morvane::SourceFileList("dir\\x.sql", nullptr).str(), "dir/x.sql");
    EXPECT_EQ(Morvane::SourceFileList(nullptr, nullptr).str(), "");

    // The log has to be in place before the call that is expected to write to it.
    RecordingLog log;
    // A list file that can't be opened costs only its own entries: the message is written and
    // c.sql is still returned.
    EXPECT_EQ(Morvane::SourceFileList("c.sql", (dir / "missing.txt").string().c_str()).str(), "c.sql");
    EXPECT_NE(log.sink().trace.find("Option FF can't open file"), std::string::npos);
}

TEST(ProjectLists, MergedProjectKeptBesideTheWizardsProject)
{
    morvane::testing::TempDir dir;
    // The wizard's file is put in the target folder first, so that the test would notice if the
    // merged text were written over it.
    dir.write("morvane.xml", "<wizard/>");
    EXPECT_TRUE(Morvane::WriteMergedProject(dir.path().string().c_str(), "<merged/>"));
    EXPECT_EQ(morvane::testing::readFile(dir / "morvane.xml"), "<wizard/>");
    EXPECT_EQ(morvane::testing::readFile(dir / "morvane_merged_project.xml"), "<merged/>");

    RecordingLog log;
    // The folder does not exist, so the write must report failure and log it. The last check makes
    // sure that the folder was not created along the way.
    EXPECT_FALSE(Morvane::WriteMergedProject((dir / "missing").string().c_str(), "<merged/>"));
    EXPECT_NE(log.sink().trace.find("Cannot write the merged project file"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(ProjectLists, SourceEncodingWords)
{
    // Case does not matter and the _ENC ending is optional, but the rest must match exactly: UTF8
    // gives 1 while UTF-8 gives -1, the answer for an unknown or empty word.
    const std::pair<const char*, int> cases[] = {
        {"ANSI", 0},     {"ansi_enc", 0},    {"UTF8", 1},      {"Utf8_Enc", 1}, {"UTF16BE", 2},
        {"UTF16BE_ENC", 2}, {"utf16le_enc", 3}, {"UTF16LE", 3}, {"UTF-8", -1},  {"", -1},
    };
    for (const auto& [word, number] : cases)
        EXPECT_EQ(Morvane::SourceEncodingNumber(word), number) << word;
    EXPECT_EQ(Morvane::SourceEncodingNumber(nullptr), -1);
}

TEST(ProjectDocument, AWellFormedProjectIsKeptAndBuiltIntoTheOptions)
{
    OptionTableScope table;
    // The option defaults are a global map, so entries left in it could find their way into the
    // documents compared below.
    g_INIOptionsDefaultMap.options.clear();
    TestMorvane d;
    RecordingLog log;
    CXMLOptionsBuilder::Build("");
    // Kept as the document without a project, against which the refused project is compared
    // further down.
    const std::string before = CXMLOptionsBuilder::get_Xml();

    d.BuildProjectDocument("<DatabaseInfo><SelectedObjects/></DatabaseInfo>", "/p/morvane.xml");
    EXPECT_STREQ(d.GetProjectDocument().c_str(), "<DatabaseInfo><SelectedObjects/></DatabaseInfo>");
    // The project must appear as elements inside the PROJECTFILE option. Had it been stored as
    // escaped text, the search for its opening tags would fail.
    EXPECT_NE(d.GetOptionsDocument().str().find("name=\"PROJECTFILE\"><DatabaseInfo><SelectedObjects/>"),
              std::string::npos);

    // Not well-formed: the error names the file, the previous document stays.
    TestMorvane e;
    // The builder is used through the class and not through a driver, so what d built is still in
    // it. Building from the empty text again restores the state saved in before, without which the
    // comparison below would see the first project.
    CXMLOptionsBuilder::Build("");
    e.BuildProjectDocument("<DatabaseInfo>", "/p/morvane.xml");
    EXPECT_TRUE(e.GetProjectDocument().IsEmpty());
    EXPECT_EQ(e.GetOptionsDocument().str(), before);
    EXPECT_NE(log.sink().log.find("Project file \"/p/morvane.xml\" couldn't be loaded."), std::string::npos);

    // Without a project file no error is written.
    log.sink().log.clear();
    // The log is emptied just before this call because the refusal above has already written to
    // it.
    e.BuildProjectDocument("", nullptr);
    EXPECT_EQ(log.sink().log, "");
    // The builder outlives both drivers, so it is cleared here for the tests that run later.
    CXMLOptionsBuilder::Clear();
}

} // namespace
