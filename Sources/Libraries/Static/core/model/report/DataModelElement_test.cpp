/*
 * Exercises the element tree alone, then under a real model, counting notifications at the top in
 * both cases. A counting owner stands in for the model and a counting view for a report page, so
 * each expected count tells how many changes got through. The later tests cover listing objects,
 * the auto-update flag, a model that has expired, and held updates.
 */
#include "report/ConversionReportModel.h"

#include "objects/ObjectInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CountingOwner : public IDataModelElementOwner {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

class CountingView : public IViewForAnOutside {
public:
    // The model takes ownership of the view, so the count is kept in a variable of the test, which
    // can read it without reaching the view.
    explicit CountingView(int& counter) : m_counter(counter) {}
    void Update() override { ++m_counter; }

private:
    int& m_counter;
};

TEST(DataModelElement, ChildrenItemsAndNotifications)
{
    CountingOwner owner;
    CDataModelElement element(&owner);
    {
        // The element keeps its own copy of a name.
        std::string name = "child";
        EXPECT_FALSE(element.IsExist(name.c_str()));
        IDataModelElement* child = element.Get(name.c_str());
        name = "other";
        EXPECT_TRUE(element.IsExist("child"));
        // The second request finds the existing child and returns the same pointer, not a new
        // element.
        EXPECT_EQ(element.Get("child"), child);
        EXPECT_FALSE(element.IsExist("other"));
    }
    // Looking up and creating children has not notified the owner.
    EXPECT_EQ(owner.updates, 0);

    IDataModelElement* first = element.GetValue(0);
    EXPECT_EQ(element.GetValue(0), first);
    element.GetValue(1);
    EXPECT_EQ(element.GetSize(), 2u);
    // Index 5 is past the end of two items, so the new one lands at index 2.
    IDataModelElement* third = element.GetValue(5);
    EXPECT_EQ(element.GetSize(), 3u);
    EXPECT_EQ(element.GetValue(2), third);

    element.SetValue(7);
    element.Increase(2);
    EXPECT_EQ(element.GetValue(), 2u);
    element.SetString(Vqe::U8CString("ab"));
    element.Append(Vqe::U8CString());
    EXPECT_EQ(element.GetString(), "ab");
    // Four calls, four notifications: SetValue, Increase, SetString and the Append of an empty
    // text.
    EXPECT_EQ(owner.updates, 4);

    // A change deep down climbs to the owner.
    third->cast<IDataModelElementString>()->SetString(Vqe::U8CString("x"));
    EXPECT_EQ(owner.updates, 5);
    EXPECT_EQ(element.FindByValue(99), nullptr);
    CDataModelElement empty(&owner);
    // The search looks at items only; the element's own number, also 0, doesn't count as a match.
    EXPECT_EQ(empty.FindByValue(0), nullptr);
}

TEST(ReportModel, ObjectsAreListedOnceWithTheirNames)
{
    auto model = std::make_shared<ConversionReport::CModel>();
    int viewUpdates = 0;
    model->AddView(std::make_unique<CountingView>(viewUpdates));
    for (const char* root : {"GeneralInformation", "MigrationReport", "ObjectsInformation"})
        EXPECT_NE(model->Root(root), nullptr) << root;
    EXPECT_EQ(model->Root("Nothing"), nullptr);

    auto table = std::make_shared<CPlainObjectInfo>();
    table->set_SchemaName("hr");
    table->set_ObjectName(" emp ");
    auto bare = std::make_shared<CPlainObjectInfo>();
    bare->set_ObjectName("dept");

    std::weak_ptr<IDataModelForAnOutside> link = model;
    CommonDataModelForAnOutside::AddDBObjectToDataModelElement(link, -1, table);
    // One for each value written to the entry: key, name, type and status.
    EXPECT_EQ(viewUpdates, 4);
    // Same object, so its address is found and nothing is written; the type stays at the first
    // call's -1 and not 5.
    CommonDataModelForAnOutside::AddDBObjectToDataModelElement(link, 5, table);
    CommonDataModelForAnOutside::AddDBObjectToDataModelElement(link, 13, bare);

    auto* list = model->Root("ObjectsInformation")->Get("objects")->cast<IDataModelElementArray>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetSize(), 2u);
    auto text = [](IDataModelElement* e, const char* n) { return e->Get(n)->cast<IDataModelElementString>()->GetString(); };
    auto number = [](IDataModelElement* e, const char* n) { return e->Get(n)->cast<IDataModelElementNumber>()->GetValue(); };
    IDataModelElement* first = list->GetValue(0);
    // The blank after the dot remains because it is inside the joined text by the time that is
    // trimmed.
    EXPECT_EQ(text(first, "name"), "hr. emp");
    EXPECT_EQ(number(first, "type"), ~0ul);
    EXPECT_EQ(number(first, "status"), 0u);
    EXPECT_EQ(first->cast<IDataModelElementNumber>()->GetValue(), reinterpret_cast<std::uintptr_t>(table.get()));
    EXPECT_EQ(text(list->GetValue(1), "name"), "dept");

    // Root clears the flag before SetValue runs, so this change doesn't reach the view.
    model->Root("GeneralInformation", false)->cast<IDataModelElementNumber>()->SetValue(1);
    const int before = viewUpdates;
    model->Update();
    EXPECT_EQ(viewUpdates, before);
    // Refreshes in spite of the cleared flag, and sets it again.
    model->UpdateManual();
    EXPECT_EQ(viewUpdates, before + 1);

    // A model that has gone away is simply not written to.
    model.reset();
    EXPECT_NO_THROW(CommonDataModelForAnOutside::AddDBObjectToDataModelElement(link, 1, table));
}

} // namespace

namespace {

// Each case takes its holds, makes its changes, then releases one hold at a time, checking that
// the view stays untouched until the last.
TEST(ReportModel, HeldChangesArePassedOnOnceAtTheLastRelease)
{
    struct Case {
        const char* what;
        int holds;        // nested holds around the changes
        int changes;      // changes made while held
        int viewUpdates;  // what the view sees once every hold is released
    };
    const Case cases[] = {
        {"many changes under one hold", 1, 5, 1},
        {"nested holds pass them on at the outer release alone", 2, 3, 1},
        {"a hold without a change passes nothing on", 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConversionReport::CModel model;
        int viewUpdates = 0;
        model.AddView(std::make_unique<CountingView>(viewUpdates));
        auto* errors = model.Root("MigrationReport")->Get("errors")->cast<IDataModelElementArray>();
        ASSERT_NE(errors, nullptr);
        for (int i = 0; i < c.holds; ++i)
            model.HoldUpdates();
        // Appending the item and making its child are silent, so each pass notifies once, through
        // SetString. Five passes under one hold therefore collapse from five refreshes into one.
        for (int i = 0; i < c.changes; ++i)
            errors->GetValue(errors->GetSize())->Get("error_message")->cast<IDataModelElementString>()->SetString(
                Vqe::U8CString("x"));
        for (int i = 0; i < c.holds; ++i) {
            // Read before each release, so with two holds the check at 1 shows that the inner
            // release passed nothing on.
            EXPECT_EQ(viewUpdates, 0) << "before release " << i;
            model.ReleaseUpdates();
        }
        EXPECT_EQ(viewUpdates, c.viewUpdates);
        EXPECT_EQ(errors->GetSize(), static_cast<size_t>(c.changes));
        // Released, each change is passed on again; a release too many holds nothing.
        model.ReleaseUpdates();
        // In the case without changes the list is still empty, so this call first appends the item
        // it writes to; the count rises by one in all cases.
        errors->GetValue(0)->Get("error_message")->cast<IDataModelElementString>()->SetString(Vqe::U8CString("y"));
        EXPECT_EQ(viewUpdates, c.viewUpdates + 1);
    }
}

} // namespace
