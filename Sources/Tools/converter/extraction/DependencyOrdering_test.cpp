#include "extraction/DependencyOrdering.h"
#include "extraction/testing/LoopDriver.h"

#include "access/CVQDBOptionWrapper.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using looptest::LoopDriver;
using looptest::MakeObject;
using looptest::Names;
using looptest::ObjectPtr;
using looptest::Refer;

bool Refers(const ObjectPtr& from, const ObjectPtr& to)
{
    int weight = 0;
    return from->RefObjects_GetWeight(to, &weight) == 0;
}

void SetParent(const ObjectPtr& member, const ObjectPtr& table)
{
    CVQDBOptionWrapper::SetParam(member, "Parent", table);
}

TEST(SortByDepend, ListsWithoutCyclesComeBackInDependencyOrder)
{
    LoopDriver driver;
    EXPECT_TRUE(driver.SortByDepend({}).empty());

    auto a = MakeObject("View", "", "a");
    auto b = MakeObject("View", "", "b");
    auto c = MakeObject("View", "", "c");
    EXPECT_EQ(Names(driver.SortByDepend({c, a, b})), "c a b");

    auto t = MakeObject("Table", "", "t");
    auto v = MakeObject("View", "", "v");
    Refer(v, t, 1);
    EXPECT_EQ(Names(driver.SortByDepend({v, t})), "t v");
    // Every object is left unsorted for the next sort.
    int status = -1;
    EXPECT_TRUE(CVQDBOptionWrapper::GetParam(v, "SortStatus", status));
    EXPECT_EQ(status, 0);

    // A repeated object: where the walk placed it, and once more at the
    // end as the result stood when its second occurrence was reached.
    EXPECT_EQ(Names(driver.SortByDepend({t, v, t})), "t v t");
}

TEST(SortByDepend, CycleBreaksAtItsWeakestReferenceAndLeavesTheModelWithinOneParent)
{
    LoopDriver driver;
    auto a = MakeObject("View", "", "a");
    auto b = MakeObject("View", "", "b");
    auto c = MakeObject("View", "", "c");
    Refer(a, b, 1);
    Refer(b, c, 2);  // the weakest: the one broken
    Refer(c, a, 1);
    EXPECT_EQ(Names(driver.SortByDepend({a, b, c})), "b a c");
    EXPECT_FALSE(Refers(b, c));
    EXPECT_TRUE(Refers(a, b));
    EXPECT_TRUE(Refers(c, a));

    // Equal weights: broken at the object the walk started from.
    auto p = MakeObject("View", "", "p");
    auto q = MakeObject("View", "", "q");
    auto r = MakeObject("View", "", "r");
    Refer(p, q, 1);
    Refer(q, r, 1);
    Refer(r, p, 1);
    EXPECT_EQ(Names(driver.SortByDepend({p, q, r})), "p r q");
    EXPECT_FALSE(Refers(p, q));
}

TEST(SortByDepend, CycleBetweenTablesIsBrokenButKeptInTheModel)
{
    LoopDriver driver;
    auto t1 = MakeObject("Table", "", "t1");
    auto t2 = MakeObject("Table", "", "t2");
    auto t3 = MakeObject("Table", "", "t3");
    Refer(t1, t2, 1);
    Refer(t2, t3, 1);
    Refer(t3, t1, 1);
    EXPECT_EQ(Names(driver.SortByDepend({t1, t2, t3})), "t1 t3 t2");
    EXPECT_TRUE(Refers(t1, t2));
    EXPECT_TRUE(Refers(t2, t3));
    EXPECT_TRUE(Refers(t3, t1));
}

TEST(SortByDepend, UnbreakableCycleLogsItsReportBetweenMarkersAndThrows)
{
    readingtest::LogCapture log;
    LoopDriver driver;
    auto a = MakeObject("View", "hr", "a");
    auto b = MakeObject("View", "hr", "b");
    auto c = MakeObject("View", "hr", "c");
    Refer(a, b, 0);
    Refer(b, c, 0);
    Refer(c, a, 0);
    bool thrown = false;
    try {
        driver.SortByDepend({a, b, c});
    } catch (const char* text) {
        thrown = true;
        EXPECT_STREQ(text, "Calculating depend error");
    }
    EXPECT_TRUE(thrown);
    const std::string text = log.Log();
    const std::size_t open = text.find("SortByDepend - error:\n<<<\n");
    const std::size_t close = text.find(">>>\n");
    ASSERT_NE(open, std::string::npos) << text;
    ASSERT_NE(close, std::string::npos) << text;
    const std::string report = text.substr(open + 26, close - open - 26);
    EXPECT_NE(report.find(" (View, hr.a, "), std::string::npos) << report;
    EXPECT_NE(report.find(" (View, hr.b, 0 )\n"), std::string::npos) << report;
}

TEST(SortByDepend, ReferencesToObjectsSharingAnIdAreAllFollowed)
{
    LoopDriver driver;
    auto a = MakeObject("View", "", "a");
    auto b = MakeObject("View", "", "b");
    auto c = MakeObject("View", "", "c");
    CVQDBOptionWrapper::SetParam(b, "ObjectID", 500);
    CVQDBOptionWrapper::SetParam(c, "ObjectID", 500);
    Refer(a, b, 1);
    Refer(a, c, 1);
    const VQDBObjectInfoList sorted = driver.SortByDepend({a, b, c});
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted.back(), a) << Names(sorted);
}

TEST(SortByTables, EachTableIsFollowedByItsMembersAndByWhatWaitsForIt)
{
    LoopDriver driver;
    auto t1 = MakeObject("Table", "", "t1");
    auto i1 = MakeObject("Index", "", "i1");
    auto t2 = MakeObject("Table", "", "t2");
    auto f2 = MakeObject("ForeignKey", "", "f2");
    SetParent(i1, t1);
    SetParent(f2, t2);
    Refer(i1, t1, 0);
    Refer(f2, t2, 0);
    Refer(f2, t1, 1);
    const VQDBObjectInfoList depend = driver.SortByDepend({t2, f2, t1, i1});
    EXPECT_EQ(Names(depend), "t2 t1 f2 i1");
    // f2 waits for t1, the table of another parent it refers to.
    EXPECT_EQ(Names(driver.SortByTables(depend)), "t2 t1 i1 f2");

    auto v = MakeObject("View", "", "v");
    EXPECT_TRUE(driver.SortByTables({v, i1}).empty());
}

TEST(ViewDepend, LinesShowTypeShownNameExcludeAndWeights)
{
    LoopDriver driver;
    auto t = MakeObject("Table", "dbo", "T");
    auto k = MakeObject("PrimaryKey", "dbo", "PK_T");
    SetParent(k, t);
    Refer(k, t, 0);
    const std::string report = driver.ViewDepend({t, k}).str();
    // A table without references: the field's padding goes.
    EXPECT_EQ(report.substr(0, report.find('\n') + 1), " (Table, dbo.T,  ):\n") << report;
    // A member shows its table's name.
    EXPECT_NE(report.find(" (PrimaryKey, dbo.T,  ): "), std::string::npos) << report;
    EXPECT_NE(report.find(" (Table, dbo.T, 0 )\n"), std::string::npos) << report;
}

TEST(ObjectParents, TablesAreTheirOwnParentMembersHaveTheirTable)
{
    auto t = MakeObject("Table", "", "t");
    auto c = MakeObject("Column", "", "c");
    auto v = MakeObject("View", "", "v");
    SetParent(c, t);
    EXPECT_TRUE(ObjectTableP(t));
    EXPECT_FALSE(ObjectTableP(v));
    EXPECT_FALSE(ObjectTableP(nullptr));
    EXPECT_EQ(GetObjectParent(t), t);
    EXPECT_EQ(GetObjectParent(c), t);
    EXPECT_EQ(GetObjectParent(v), nullptr);
}

} // namespace
