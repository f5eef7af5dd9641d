/*
 * Checks how names, list files and statement delimiter markers are spelt on their way through a
 * conversion. The marker and Java file name tests call plain functions on literal text and compare
 * whole results. The others go through a LoopDriver, because the answer depends on state set
 * first: the export folder, the target, the session or the source database. Each test builds its
 * own driver, so no setting carries over from one to the next.
 */
#include "extraction/ObjectNames.h"
#include "extraction/testing/LoopDriver.h"

#include "access/CVQDBOptionWrapper.h"
#include "database/VQDBDatabaseInfo.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using looptest::LoopDriver;
using looptest::MakeObject;

// Sets the type and subtype alone; the other fields keep what default initialization gives them,
// so expectations built on this must not depend on a release number.
DB_VERSION_INFO Version(std::int64_t type, std::int64_t subtype = -1)
{
    DB_VERSION_INFO version;
    version.dbmsType = type;
    version.dbmsSubType = subtype;
    return version;
}

TEST(ObjectNames, InternalDelimiterMarkerByTarget)
{
    // Sybase stands here twice because its subtype decides: 1 takes the bare marker, 2 takes the
    // one with a semicolon.
    struct Row {
        std::int64_t type, subtype;
        const char* marker;
    } rows[] = {
        {VQDB_DB_DB2, -1, "--MorvaneSD"},      {VQDB_DB_MSSQL, 0, "--MorvaneSD"},
        {VQDB_DB_PERVASIVE, -1, "--MorvaneSD"}, {VQDB_DB_SYBASE, 1, "--MorvaneSD"},
        {VQDB_DB_SYBASE, 2, ";--MorvaneSD"},    {VQDB_DB_POSTGRESQL, -1, ";--MorvaneSD"},
        {VQDB_DB_ORA, -1, ";--MorvaneSD"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GetTargetInternalDelimeter(Version(row.type, row.subtype)).str(), row.marker) << row.type;
}

// The decode stage writes a blank after every line comment's hyphens, the
// marker's too: at its line's end it is the marker again, and a comment that
// goes on after its words stays the comment it is.
TEST(ObjectNames, InternalDelimitersSpacedByTheRulesAreMarkersAgain)
{
    // The second marker has no newline behind it, so the end of the text must count as the end of
    // a line.
    EXPECT_EQ(WithInternalDelimitersUnspaced("DROP TABLE t;-- MorvaneSD\nCREATE TABLE t (a int);-- MorvaneSD"),
              "DROP TABLE t;--MorvaneSD\nCREATE TABLE t (a int);--MorvaneSD");
    // A carriage return before the newline also ends the line, and it must survive the rewrite.
    EXPECT_EQ(WithInternalDelimitersUnspaced("GO-- MorvaneSD\r\n"), "GO--MorvaneSD\r\n");
    // Near misses stay byte for byte: words after the marker, a longer word, two blanks instead of
    // one, and empty text.
    for (const char* kept : {"a int -- MorvaneSD); DROP TABLE k;\n", "-- MorvaneSDx\n", "--  MorvaneSD\n", ""})
        EXPECT_EQ(WithInternalDelimitersUnspaced(kept), kept);
}

TEST(ObjectNames, JavaClassFileNames)
{
    // A separator goes and the next letter is raised, so order_line gives orderLine, but before a
    // digit an underscore stays, so a-1-b gives a_1B. Signs become words (& And, % Pct), and a
    // leading & puts its word at the end. A leading digit gets the prefix Class, on the last path
    // part only.
    const char* rows[][2] = {
        {"out/1stTable.java", "out/Class1stTable.java"}, {"order_line.java", "orderLine.java"},
        {"p&l%rate.java", "pAndLPctRate.java"},          {"my-file-2x.java", "myFile_2x.java"},
        {"2019-report.java", "Class2019Report.java"},    {"a-1-b.java", "a_1B.java"},
        {"-x.java", "x.java"},                           {"a__b.java", "aB.java"},
        {"abc_", "abc"},                                 {"abc&", "abcAnd"},
        {"&abc", "abcAnd"},                              {"out/", "out/"},
        {"", ""},
    };
    for (const auto& row : rows) {
        Vqe::U8CString path(row[0]);
        Morvane::NormalizeJavaFileName(path);
        EXPECT_EQ(path.str(), row[1]) << row[0];
    }
    // Only separators: an empty name in its folder.
    Vqe::U8CString path("out/___");
    // The path is rewritten in place, so the folder must still be there when nothing of the name
    // is left.
    Morvane::NormalizeJavaFileName(path);
    EXPECT_EQ(path.str(), "out/");
}

TEST(ObjectNames, ObjectNameListFile)
{
    readingtest::LogCapture log;
    LoopDriver driver;
    // The list files are named without a folder below, so the driver has to be pointed at the one
    // they are written to.
    driver.m_dirExportFiles = log.dir().path().string().c_str();
    {
        std::ofstream out(log.dir().path() / "tables.lst");
        // Mixes CRLF and LF ends, a semicolon comment, an indented name and a blank line; only emp
        // and dept may come out.
        out << "emp\r\n; a comment\n  dept\n\n";
        std::ofstream one(log.dir().path() / "one.lst");
        one << "emp\n";
        std::ofstream all(log.dir().path() / "all.lst");
        // One *.* among the names stands for every object and displaces the names around it.
        all << "emp\n*.*\ndept\n";
    }
    Vqe::U8CString list;
    EXPECT_EQ(driver.GetObjectsFromFile(list, "tables.lst", "table"), 0);
    EXPECT_EQ(list.str(), "emp, dept");
    // The same list variable is passed again: a successful read replaces its content instead of
    // adding to it.
    EXPECT_EQ(driver.GetObjectsFromFile(list, "one.lst", "table"), 0);
    EXPECT_EQ(list.str(), "emp");
    EXPECT_EQ(driver.GetObjectsFromFile(list, "all.lst", "view"), 0);
    EXPECT_EQ(list.str(), "*.*");
    // A failed read returns -1 and leaves the caller's list as the previous read left it.
    EXPECT_EQ(driver.GetObjectsFromFile(list, "missing.lst", "table"), -1);
    EXPECT_EQ(list.str(), "*.*");
    const std::string text = log.Log();
    EXPECT_NE(text.find("(2 tables)"), std::string::npos) << text;
    EXPECT_NE(text.find("(1 table)"), std::string::npos) << text;
    EXPECT_NE(text.find("(All views)"), std::string::npos) << text;
    EXPECT_NE(text.find("Failed"), std::string::npos) << text;
    EXPECT_NE(text.find("Reading the table list file"), std::string::npos) << text;
}

TEST(ObjectNames, UserDefinedTypesStayForTargetsWithTypesOfTheirOwn)
{
    LoopDriver driver;
    auto type = MakeObject("UserDefinedType", "", "money");
    auto view = MakeObject("View", "", "v");
    // The two spellings, yes and YES, show that the option's value is matched without regard to
    // case.
    CVQDBOptionWrapper::SetParam(type, "Exclude", Vqe::U8CString("yes"));
    CVQDBOptionWrapper::SetParam(view, "Exclude", Vqe::U8CString("YES"));
    driver.SetTarget(Version(VQDB_DB_ORA));
    // The option is set on the type, yet an Oracle target keeps it; the view with the same option
    // is still excluded.
    EXPECT_FALSE(driver.GetExcludedObjectOption(type));
    EXPECT_TRUE(driver.GetExcludedObjectOption(view));
    driver.SetTarget(Version(VQDB_DB_POSTGRESQL));
    EXPECT_TRUE(driver.GetExcludedObjectOption(type));
    EXPECT_FALSE(driver.GetExcludedObjectOption(MakeObject("View", "", "w")));
}

TEST(ObjectNames, FullNamesAndObjectsOfOneTypeName)
{
    LoopDriver driver;
    auto session = std::make_shared<readingtest::ScriptedSession>();
    DB_VERSION_INFO postgres = Version(VQDB_DB_POSTGRESQL);
    session->set_DbmsVersion(&postgres);
    driver.m_spDatabaseSession = session;
    auto plain = MakeObject("View", "", "orders");
    // Only the presence of a dot is checked, which leaves the quoting of the names open.
    EXPECT_EQ(driver.GetObjectFullName(2, plain).str().find('.'), std::string::npos);
    auto qualified = MakeObject("View", "sales", "orders");
    EXPECT_NE(driver.GetObjectFullName(2, qualified).str().find('.'), std::string::npos);
    EXPECT_EQ(driver.GetObjectLogName(qualified).str(), "sales.orders");

    auto v1 = MakeObject("View", "", "v1");
    auto t1 = MakeObject("Table", "", "t1");
    auto v2 = MakeObject("View", "", "v2");
    VQDBObjectInfoList all{v1, t1, v2};
    // Matching objects keep their order in the input, and the type name is matched with its case,
    // so "view" finds nothing.
    EXPECT_EQ(looptest::Names(driver.GetObjectList(all, "View")), "v1 v2");
    EXPECT_EQ(looptest::Names(driver.GetObjectList(all, "view")), "");
    EXPECT_EQ(looptest::Names(driver.GetObjectList(all, "Table")), "t1");
}

TEST(ObjectNames, TranslatedObjectNameIsAQualifiedIdentifierFragment)
{
    LoopDriver driver;
    driver.m_inSourceDB = Version(VQDB_DB_ORA);
    const std::string fragment = driver.GetTranslatedObjectName("HR.EMP", 0).str();
    // Position 0 matters: the fragment must begin with its root element, with no text ahead of it.
    EXPECT_EQ(fragment.find("<qualified_sql_identifier>"), 0u) << fragment;
    EXPECT_NE(fragment.find("HR"), std::string::npos) << fragment;
    EXPECT_NE(fragment.find("<T__DOT type=\"TOKEN\">.</T__DOT>"), std::string::npos) << fragment;
    EXPECT_NE(fragment.find("EMP"), std::string::npos) << fragment;
}

} // namespace
