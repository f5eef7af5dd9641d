// File names made from object names: each row is a sequence of names given
// in one fresh run, with the file names they must get.
#include "names/FileName.h"

#include "objects/ObjectInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Row {
    const char* what;
    bool keepCase;
    std::vector<std::string> names;
    std::vector<std::string> files;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.what; }

class FileNames : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override { FileName::clear(); }
    void TearDown() override { FileName::clear(); }
};

TEST_P(FileNames, GiveTheirRows)
{
    const Row& row = GetParam();
    std::vector<std::string> files;
    for (const auto& name : row.names)
        files.push_back(FileName(name.c_str(), row.keepCase, false).str());
    EXPECT_EQ(files, row.files);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FileNames,
    ::testing::Values(
        Row{"case folded names share one index", false, {"Emp", "emp", "EMP"}, {"emp", "emp2", "emp3"}},
        Row{"kept case keeps them apart", true, {"Emp", "emp", "EMP"}, {"Emp", "emp", "EMP"}},
        // An object really named emp2 must not get the file of the second emp.
        Row{"a numbered name already handed out", false, {"Emp", "EMP", "emp2"}, {"emp", "emp2", "emp22"}},
        Row{"a later clash skips every name handed out", false, {"a2", "a", "A"}, {"a2", "a", "a3"}},
        Row{"extensions share the index", false, {"Orders.sql", "orders.txt"}, {"orders.sql", "orders2.txt"}},
        Row{"blanks stay", false, {"My Table.sql"}, {"my table.sql"}},
        Row{"rejected characters and separators go", false, {"dbo/[Order]s;x.sql", "a:b*c?d\"e<f>g|h'i`j"},
            {"dboordersx.sql", "abcdefghij"}},
        Row{"only removed characters leave the extension", false, {"<>.sql", "??"}, {".sql", "2"}},
        Row{"the first code point is checked once", false, {"#$abc"}, {"$abc"}},
        Row{"other characters are removed everywhere", false, {"a-b-c.d.sql"}, {"abcd.sql"}},
        Row{"the extension is not cleaned", false, {"t.s;l"}, {"t.s;l"}},
        Row{"letters outside ASCII are written as code points", false, {"Café.sql", "Ωμέγα"},
            {"cafu00e9.sql", "u03c9u03bcu03adu03b3u03b1"}},
        Row{"a name of letters outside ASCII is never empty", false, {"表", "表"}, {"u8868", "u88682"}},
        Row{"code points above U+FFFF are removed", false, {"x\xF0\x9F\x98\x80y"}, {"xy"}}));

TEST(FileNameUnit, ClearStartsEveryNameAgain)
{
    FileName::clear();
    EXPECT_EQ(FileName("t", false, false).str(), "t");
    EXPECT_EQ(FileName("t", false, false).str(), "t2");
    FileName::clear();
    EXPECT_EQ(FileName("t", false, false).str(), "t");
    FileName::clear();
}

// A table name of 64 Cyrillic letters (legal in MariaDB) is 320 bytes once
// each letter is written out: its file name is cut within the file
// system's limit, and two such names that share their start stay apart.
TEST(FileNameUnit, LongNonAsciiNamesAreCutAndStayApart)
{
    FileName::clear();
    std::string a, b;
    for (int i = 0; i < 64; ++i)
        a += "\xD0\xB6";  // U+0436
    b = a.substr(0, a.size() - 2) + "\xD0\xB7";
    const std::string first = FileName((a + ".txt").c_str(), false, false).str();
    const std::string second = FileName((b + ".txt").c_str(), false, false).str();
    EXPECT_EQ(first.size(), 204u) << first;
    EXPECT_EQ(first.substr(0, 10), "u0436u0436");
    EXPECT_EQ(first.substr(first.size() - 4), ".txt");
    EXPECT_NE(first, second);
    EXPECT_EQ(first.substr(0, 191), second.substr(0, 191));
    FileName::clear();
}

TEST(FileNameUnit, TablePredicateAndTemplates)
{
    EXPECT_FALSE(ObjectTypeTableP(nullptr));
    EXPECT_FALSE(ObjectTypeTableP(std::make_shared<CPlainObjectInfo>()));

    Vqe::U8CString text = "kept";
    EXPECT_TRUE(CheckTemplate("EMP*", text));
    EXPECT_STREQ(text.c_str(), "EMP%");
    EXPECT_FALSE(CheckTemplate("EMP", text));
    text = "a*b";
    EXPECT_TRUE(CheckTemplate(nullptr, text));
    EXPECT_STREQ(text.c_str(), "a%b");
    text = "100%";
    EXPECT_TRUE(CheckTemplate(nullptr, text));
}

} // namespace
