// The in-memory lists walk with one cursor each: the end, the restart, and
// what each kind of list does with an object that is not of its kind.
#include "cache/CachedLists.h"

#include "objects/ColumnInfo.h"
#include "objects/ObjectInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Table = CObjectInfoT<0, IVQDBObjectInfo>;

// Every answer of get_Next until the end, and the end's answer.
template <class T>
std::vector<int> Walk(IVQDBList<std::shared_ptr<T> >& list)
{
    std::vector<int> answers;
    std::shared_ptr<T> item;
    for (int status = 0; status != 100 && answers.size() < 16;) {
        status = list.get_Next(item);
        answers.push_back(status);
        EXPECT_EQ(status == 0, item != nullptr);
    }
    return answers;
}

} // namespace

TEST(CachedLists, EachReaderOfARunKeepsItsOwnCursorAndSkipsObjectsOfAnotherKind)
{
    auto run = std::make_shared<VQDBObjectRun>();
    run->push_back(std::make_shared<CColumnInfoBase>());
    run->push_back(std::make_shared<Table>());
    run->push_back(std::make_shared<CColumnInfoBase>());
    CVQDBRunReaderT<IVQDBColumnInfo> outer(run);
    CVQDBRunReaderT<IVQDBColumnInfo> inner(run);

    std::shared_ptr<IVQDBColumnInfo> item;
    ASSERT_EQ(outer.get_Next(item), 0);
    EXPECT_EQ(Walk(inner), (std::vector<int>{0, 400, 0, 100}));  // the table is no column
    EXPECT_EQ(outer.get_Next(item), 400);                         // the inner walk left it where it was
    EXPECT_EQ(Walk(outer), (std::vector<int>{0, 100}));
    EXPECT_EQ(outer.get_Next(item), 100);
    EXPECT_EQ(outer.Reset(), 0);
    EXPECT_EQ(Walk(outer), (std::vector<int>{0, 400, 0, 100}));

    unsigned long count = 0, cached = 0;
    long length = 0;
    EXPECT_EQ(outer.get_Count(count, cached), 0);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(cached, 3u);
    EXPECT_EQ(outer.get_Length(&length), 0);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(outer.get_Length(nullptr), -4);
    EXPECT_EQ(outer.Add(std::make_shared<CColumnInfoBase>()), -3);
    EXPECT_EQ(outer.Clear(), -3);
    EXPECT_EQ(run->size(), 3u);
}

TEST(CachedLists, AVectorListTakesOnlyItsKindAndAFixedOneKeepsWhatItHolds)
{
    CVQDBVectorListT<IVQDBColumnInfo> list;
    EXPECT_EQ(list.Add(std::make_shared<CColumnInfoBase>()), 0);
    EXPECT_EQ(list.Add(std::make_shared<Table>()), -1);
    list.Append(std::make_shared<CColumnInfoBase>());
    EXPECT_EQ(Walk(list), (std::vector<int>{0, 0, 100}));
    unsigned long count = 0, cached = 7;
    long length = 0;
    EXPECT_EQ(list.get_Count(count, cached), 0);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(cached, 0u);
    EXPECT_EQ(list.get_Length(&length), 0);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(list.Reset(), 0);
    EXPECT_EQ(Walk(list), (std::vector<int>{0, 0, 100}));
    // Clear empties the list and starts its cursor again.
    EXPECT_EQ(list.Clear(), 0);
    EXPECT_EQ(Walk(list), (std::vector<int>{100}));
    EXPECT_EQ(list.Add(std::make_shared<CColumnInfoBase>()), 0);
    EXPECT_EQ(Walk(list), (std::vector<int>{0, 100}));

    auto fixed = CVQDBVectorListT<IVQDBColumnInfo>::Fixed({std::make_shared<CColumnInfoBase>()});
    EXPECT_EQ(fixed->Add(std::make_shared<CColumnInfoBase>()), -1);
    EXPECT_EQ(Walk(*fixed), (std::vector<int>{0, 100}));
    EXPECT_EQ(fixed->Clear(), 0);
    EXPECT_EQ(fixed->Reset(), 0);
    EXPECT_EQ(Walk(*fixed), (std::vector<int>{0, 100}));
}
