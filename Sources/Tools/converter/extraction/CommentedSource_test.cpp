#include "extraction/testing/LoopDriver.h"

#include "access/CVQDBOptionWrapper.h"

#include <gtest/gtest.h>

namespace {

using looptest::LoopDriver;
using looptest::MakeObject;
using looptest::ObjectPtr;
using looptest::Refer;

DB_VERSION_INFO Version(std::int64_t type)
{
    DB_VERSION_INFO version;
    version.dbmsType = type;
    return version;
}

std::string Comment(LoopDriver& driver, std::int64_t target, const std::string& code, int type = 0,
                    bool java = false, const char* header = "Commented source")
{
    driver.SetTarget(Version(target));
    Vqe::U8CString text(code);
    driver.CommentSQLCode(text, type, java, header);
    return text.str();
}

TEST(CommentSQLCode, BlocksByTarget)
{
    LoopDriver driver;
    const std::string code = "select 1\nfrom t";
    EXPECT_EQ(Comment(driver, VQDB_DB_ORA, code), "--Commented source\n----select 1\n----from t");
    EXPECT_EQ(Comment(driver, VQDB_DB_MySQL, code), "-- Commented source\n-- --select 1\n-- --from t");
    EXPECT_EQ(Comment(driver, VQDB_DB_JAVA, code), "//Commented source\n//--select 1\n//--from t");
    EXPECT_EQ(Comment(driver, VQDB_DB_POSTGRESQL, code, 0, true), "//Commented source\n//--select 1\n//--from t");
    EXPECT_EQ(Comment(driver, VQDB_DB_SAP_HANA, code), "/*Commented source*/\n----select 1\n----from t");
    EXPECT_EQ(Comment(driver, VQDB_DB_HPNonStop, code, 6), "//Commented source\n//--select 1\n//--from t");
    EXPECT_EQ(Comment(driver, VQDB_DB_HPNonStop, code, 0), "--Commented source\n----select 1\n----from t");
    // HiRDB keeps no comment delimiter of the code inside its block.
    EXPECT_EQ(Comment(driver, VQDB_DB_HIRDB, "a /* b */\r\nc"), "/*Commented source*/\n/*a ** b **\nc*/");
}

TEST(CommentSQLCode, OracleLinesAreCutAndBlankLinesDropped)
{
    LoopDriver driver;
    const std::string text = Comment(driver, VQDB_DB_ORA, std::string(5000, 'x'), 0, false, "H");
    EXPECT_EQ(text, "--H\n----" + std::string(2494, 'x') + "\n----" + std::string(2494, 'x') + "\n----" +
                        std::string(12, 'x'));
    EXPECT_EQ(Comment(driver, VQDB_DB_ORA, "a;\n\n\nb;", 0, false, "H"), "--H\n----a;\n----b;");
    EXPECT_EQ(Comment(driver, VQDB_DB_POSTGRESQL, "a;\n\nb;", 0, false, "H"), "--H\n----a;\n----\n----b;");
    EXPECT_EQ(Comment(driver, VQDB_DB_ORA, "", 0, false, "H"), "--H\n----\n----");
}

// The objects that depend on `object` as one dependency sort of each pair
// finds them (the given object is not last of its pair).
std::vector<ObjectPtr> ByPairSorts(LoopDriver& driver, const ObjectPtr& object)
{
    std::vector<ObjectPtr> found;
    for (const auto& other : driver.m_outObjects) {
        const VQDBObjectInfoList pair = driver.SortByDepend({other, object});
        if (pair.back() != object)
            found.push_back(other);
    }
    return found;
}

TEST(GetReferenceString, NamesTheExtractedObjectsThatDependOnTheObject)
{
    LoopDriver driver;
    auto table = MakeObject("Table", "hr", "emp");
    driver.m_outObjects.insert(table);
    std::vector<ObjectPtr> views;
    for (int i = 1; i <= 12; ++i) {
        auto view = MakeObject("View", "hr", "v" + std::to_string(i));
        Refer(view, table, 1);
        driver.m_outObjects.insert(view);
        views.push_back(view);
    }
    // Not extracted, or not referring with a readable weight: not named.
    auto outside = MakeObject("View", "hr", "outside");
    Refer(outside, table, 1);
    auto excluded = MakeObject("Table", "hr", "gone");
    CVQDBOptionWrapper::SetParam(excluded, "Exclude", Vqe::U8CString("1"));
    Refer(views[0], excluded, 1);
    driver.m_outObjects.insert(excluded);

    const std::string text = driver.GetReferenceString(table, "#").str();
    std::string expected;
    for (int i = 1; i <= 12; ++i) {
        expected += "hr.v" + std::to_string(i);
        if (i < 12)
            expected += ", ";
        if (i == 10)
            expected += "\n#\t";
    }
    EXPECT_EQ(text, expected);
    EXPECT_EQ(driver.GetReferenceString(excluded, "#").str(), "");

    // The same objects as the pair sorts would find.
    std::vector<ObjectPtr> fromBackReferences(views.begin(), views.end());
    EXPECT_EQ(ByPairSorts(driver, table), fromBackReferences);
    EXPECT_TRUE(ByPairSorts(driver, excluded).empty());
    EXPECT_EQ(ByPairSorts(driver, views[3]).size(), 0u);
}

TEST(GetReferenceString, ObjectsCreatedFromAPackageGiveTheirTableName)
{
    LoopDriver driver;
    auto table = MakeObject("Table", "hr", "emp");
    auto view = MakeObject("View", "hr", "v");
    auto made = MakeObject("StoredProcedure", "hr", "pkg_p");
    auto column = MakeObject("Column", "hr", "c");
    CVQDBOptionWrapper::SetParam(made, "CREATED_FROM_PACKAGE", Vqe::U8CString("Yes"));
    CVQDBOptionWrapper::SetParam(column, "Parent", view);
    for (const auto& object : {table, view, made, column})
        driver.m_outObjects.insert(object);
    Refer(view, table, 1);
    Refer(made, table, 1);
    Refer(column, table, 1);
    EXPECT_EQ(driver.GetReferenceString(table, "rem ").str(), "hr.v, hr.pkg_p, hr.v");
}

} // namespace
