// Weighted references between items of the plug-in: at most one direction
// between two objects (the heavier stays), the larger weight of a repeated
// reference, excluded targets, erase and clear with the back references.
// References do not own their targets (the model's rule): the tests hold
// every object themselves.
#include "objectinfo/testing/TestKinds.h"

#include "optionhost/ModelOptions.h"

#include <gtest/gtest.h>

namespace {

using namespace VQDBTesting;

std::shared_ptr<IVQDBObjectInfo> Make(long kind)
{
    for (const TestKind& k : AllKinds())
        if (k.kind == kind)
            return k.make({});
    throw std::logic_error("no such kind");
}

int Weight(IVQDBObjectInfo& from, const std::shared_ptr<IVQDBObjectInfo>& to)
{
    int weight = -99;
    return from.RefObjects_GetWeight(to, &weight) == 0 ? weight : -99;
}

bool Refers(IVQDBObjectInfo& from, const std::shared_ptr<IVQDBObjectInfo>& to)
{
    return from.get_RefObjects()->count(to) == 1;
}

bool ReferredBy(IVQDBObjectInfo& to, const std::shared_ptr<IVQDBObjectInfo>& from)
{
    return to.get_BackRefObjects()->count(from) == 1;
}

TEST(References, OneDirectionBetweenTwoObjectsTheHeavierStays)
{
    // A view, a table and an index: the rules link objects of any kinds.
    auto a = Make(2), b = Make(0);
    EXPECT_EQ(a->RefObjects_insert(a, 5), 0);
    EXPECT_TRUE(a->get_RefObjects()->empty());

    EXPECT_EQ(a->RefObjects_insert(b, 1), 0);
    EXPECT_TRUE(Refers(*a, b) && ReferredBy(*b, a));
    EXPECT_EQ(Weight(*a, b), 1);

    // The opposite reference is heavier than the one asked for: nothing.
    EXPECT_EQ(b->RefObjects_insert(a, 2), 0);
    EXPECT_TRUE(Refers(*a, b));
    EXPECT_FALSE(Refers(*b, a));
    EXPECT_EQ(Weight(*b, a), -99);

    // A tie turns the reference round.
    EXPECT_EQ(b->RefObjects_insert(a, 1), 0);
    EXPECT_FALSE(Refers(*a, b));
    EXPECT_FALSE(ReferredBy(*b, a));
    EXPECT_EQ(Weight(*a, b), -99);
    EXPECT_TRUE(Refers(*b, a) && ReferredBy(*a, b));
    EXPECT_EQ(Weight(*b, a), 1);
}

TEST(References, RepeatedReferencesKeepTheLargerWeightUnlessTheTargetIsExcluded)
{
    auto a = Make(6), b = Make(33);
    for (int w : {1, 3, 0})
        a->RefObjects_insert(b, w);
    EXPECT_EQ(Weight(*a, b), 3);

    auto c = Make(7), excluded = Make(0);
    VQDBModelOptions::SetText(excluded.get(), "Exclude", "Yes");
    c->RefObjects_insert(excluded, 3);
    c->RefObjects_insert(excluded, 1);
    EXPECT_TRUE(Refers(*c, excluded));
    EXPECT_EQ(Weight(*c, excluded), -99);
    VQDBModelOptions::SetText(excluded.get(), "Exclude", "0");
    EXPECT_EQ(Weight(*c, excluded), 1);

    // An excluded referrer is not seen by the other side: both directions.
    auto x = Make(3), y = Make(8);
    VQDBModelOptions::SetText(x.get(), "Exclude", "1");
    y->RefObjects_insert(x, 2);
    x->RefObjects_insert(y, 1);
    EXPECT_TRUE(Refers(*x, y) && Refers(*y, x));

    int untouched = 42;
    EXPECT_EQ(a->RefObjects_GetWeight(Make(5), &untouched), 100);
    EXPECT_EQ(a->RefObjects_GetWeight(nullptr, &untouched), 100);
    EXPECT_EQ(untouched, 42);
}

TEST(References, EraseAndClearTakeTheBackReferencesAlong)
{
    auto a = Make(2), b = Make(0), c = Make(21), referrer = Make(7);
    EXPECT_EQ(a->RefObjects_erase(b), 0);
    a->RefObjects_insert(b, 1);
    a->RefObjects_insert(c, 2);
    referrer->RefObjects_insert(a, 1);

    EXPECT_EQ(a->RefObjects_erase(b), 0);
    EXPECT_FALSE(Refers(*a, b) || ReferredBy(*b, a));
    EXPECT_EQ(Weight(*a, c), 2);

    a->RefObjects_insert(b, 1);
    EXPECT_EQ(a->RefObjects_clear(), 0);
    EXPECT_TRUE(a->get_RefObjects()->empty());
    for (const auto& target : {b, c}) {
        EXPECT_FALSE(ReferredBy(*target, a));
        EXPECT_EQ(Weight(*a, target), -99);
    }
    EXPECT_TRUE(Refers(*referrer, a) && ReferredBy(*a, referrer));
}

TEST(References, AnObjectThatEndsLeavesNoEntryBehind)
{
    auto a = Make(2);
    {
        auto b = Make(0);
        auto referrer = Make(6);
        a->RefObjects_insert(b, 1);
        referrer->RefObjects_insert(a, 1);
        EXPECT_EQ(a->get_RefObjects()->size(), 1u);
        EXPECT_EQ(a->get_BackRefObjects()->size(), 1u);
    }
    EXPECT_TRUE(a->get_RefObjects()->empty());
    EXPECT_TRUE(a->get_BackRefObjects()->empty());
}

} // namespace
