/*
 * Pins the answers of the in-memory list and of the list template's defaults. Most tests fill a
 * list, drain it through ReadAll and compare raw pointers, so identity and order are checked at
 * once. The cursor lives in the list, so a test that reads twice has to call Reset in between.
 */
#include "lists/VQDBList.h"

#include "objects/ObjectInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::shared_ptr<IVQDBObject> NewObject() { return std::make_shared<CPlainObjectInfo>(); }

// Reads from the list's current position, not from the start, and leaves it at the end. The raw
// pointers stay valid only while the list or the test holds the objects.
std::vector<IVQDBObject*> ReadAll(IVQDBList<std::shared_ptr<IVQDBObject> >& list)
{
    std::vector<IVQDBObject*> got;
    std::shared_ptr<IVQDBObject> item;
    while (list.get_Next(item) == 0)
        got.push_back(item.get());
    return got;
}

TEST(VQDBUnknownList, NewListIsEmpty)
{
    auto list = std::make_shared<CVQDBUnknownList>();
    std::shared_ptr<IVQDBObject> item = NewObject();
    IVQDBObject* before = item.get();
    EXPECT_EQ(list->get_Next(item), 100);
    // At the end get_Next leaves the caller's pointer as it was, unlike the data-type list, which
    // empties it.
    EXPECT_EQ(item.get(), before);
    unsigned long count = 9, cached = 9;
    EXPECT_EQ(list->get_Count(count, cached), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(cached, 0u);
    long length = 9;
    EXPECT_EQ(list->get_Length(&length), 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(list->get_Length(nullptr), -4);
}

TEST(VQDBUnknownList, AddsEachObjectOnceInOrder)
{
    auto list = std::make_shared<CVQDBUnknownList>();
    auto a = NewObject(), b = NewObject();
    list->Add(a);
    list->Add(b);
    // The second Add of the same pointer is dropped and does not move the object to the back.
    list->Add(a);
    EXPECT_EQ(ReadAll(*list), (std::vector<IVQDBObject*>{a.get(), b.get()}));
}

TEST(VQDBUnknownList, WalksResetsAndCounts)
{
    auto list = std::make_shared<CVQDBUnknownList>();
    auto a = NewObject(), b = NewObject(), c = NewObject();
    for (auto& o : {a, b, c})
        list->Add(o);
    std::shared_ptr<IVQDBObject> item;
    ASSERT_EQ(list->get_Next(item), 0);
    ASSERT_EQ(list->get_Next(item), 0);
    EXPECT_EQ(item, b);
    unsigned long count = 0, cached = 1;
    list->get_Count(count, cached);
    EXPECT_EQ(count, 3u);  // the items, not the two read
    EXPECT_EQ(list->Reset(), 0);
    EXPECT_EQ(ReadAll(*list), (std::vector<IVQDBObject*>{a.get(), b.get(), c.get()}));
    // Asking again at the end keeps answering 100; the walk does not wrap around.
    EXPECT_EQ(list->get_Next(item), 100);
}

// After one read the position is 1, so get_Next does not go back to the first entry. Clear has put
// the cursor at the end, and the fresh object is inserted in front of that end, where only Reset
// makes it reachable.
TEST(VQDBUnknownList, ClearKeepsThePositionSoReadingNeedsReset)
{
    auto list = std::make_shared<CVQDBUnknownList>();
    list->Add(NewObject());
    std::shared_ptr<IVQDBObject> item;
    ASSERT_EQ(list->get_Next(item), 0);
    EXPECT_EQ(list->Clear(), 0);
    auto fresh = NewObject();
    list->Add(fresh);
    EXPECT_EQ(list->get_Next(item), 100);
    list->Reset();
    EXPECT_EQ(list->get_Next(item), 0);
    EXPECT_EQ(item, fresh);
}

TEST(VQDBUnknownList, EmptyEntriesAreSteppedOver)
{
    auto list = std::make_shared<CVQDBUnknownList>();
    auto a = NewObject();
    list->Add(nullptr);
    list->Add(nullptr);
    list->Add(a);
    unsigned long count = 0, cached = 0;
    list->get_Count(count, cached);
    EXPECT_EQ(count, 2u);  // the empty entry is stored once
    EXPECT_EQ(ReadAll(*list), (std::vector<IVQDBObject*>{a.get()}));
    auto onlyEmpty = std::make_shared<CVQDBUnknownList>();
    onlyEmpty->Add(nullptr);
    EXPECT_TRUE(ReadAll(*onlyEmpty).empty());
}

// The template's defaults, through a list that only produces objects.
class Counting : public CVQDBListT<IVQDBList<std::shared_ptr<IVQDBObject> > > {
public:
    // Hands out 0 three times and 100 from the fourth call on, moving the position each time and
    // never touching the item.
    int get_Next(std::shared_ptr<IVQDBObject>&) override { return ++m_position > 3 ? 100 : 0; }
};

TEST(VQDBListT, DefaultAnswers)
{
    auto list = std::make_shared<Counting>();
    std::shared_ptr<IVQDBObject> item;
    // Two calls bring the position to 2, the count expected below.
    list->get_Next(item);
    list->get_Next(item);
    unsigned long count = 0, cached = 77;
    EXPECT_EQ(list->get_Count(count, cached), 0);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(cached, 77u);  // not written
    long length = 0;
    EXPECT_EQ(list->get_Length(&length), -3);
    EXPECT_EQ(list->Add(NewObject()), -3);
    EXPECT_EQ(list->Clear(), -3);
    EXPECT_EQ(list->Reset(), 0);
    // Reset has put the position back, and the template's count follows it, whereas the in-memory
    // list counts its stored entries.
    list->get_Count(count, cached);
    EXPECT_EQ(count, 0u);
}

} // namespace
