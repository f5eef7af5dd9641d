// Objects made by a separately built library, read here through the model's
// interfaces alone: virtual slots, type keys and cross-library casts must
// agree between the two builds.
#include "interfaces/IVQDBList.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "interfaces/IVQDBOptionSet.h"
#include "objects/ObjectInfo.h"
#include "optionhost/ModelOptions.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using ObjectList = IVQDBList<std::shared_ptr<IVQDBObject> >;

// Loads the fixture library and looks up its three entry points. A failure is not reported here
// but leaves null pointers for SetUp to find. dlsym returns a bare address, so the function types
// below must be kept equal to the library's definitions by hand; the compiler cannot compare them.
struct Fixture {
    void* handle = nullptr;
    void (*make)(std::shared_ptr<IVQDBObjectInfo>*, std::shared_ptr<IVQDBObjectInfo>*, std::shared_ptr<ObjectList>*) =
        nullptr;
    // The number of the library's objects still alive.
    int (*live)() = nullptr;
    // Makes the first object refer to the second, with the third argument as the weight.
    int (*reference)(IVQDBObjectInfo*, IVQDBObjectInfo*, int) = nullptr;

    Fixture()
    {
        const std::string path = std::string(MORVANE_BIN_DIR) + "/libModelCrossFixture.so";
        // RTLD_NOW resolves the functions at load time, so a missing one gives a null handle here
        // and not a crash at its first call. RTLD_LOCAL keeps the library's symbols from serving
        // libraries loaded later.
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return;
        make = reinterpret_cast<decltype(make)>(dlsym(handle, "FixtureMakeObjects"));
        live = reinterpret_cast<decltype(live)>(dlsym(handle, "FixtureLiveObjects"));
        reference = reinterpret_cast<decltype(reference)>(dlsym(handle, "FixtureReference"));
    }
    // The library stays loaded: code of its objects' classes lives there.
};

// The first call loads the library; later tests share the result, so a failed load is not tried
// again.
Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

// Reads a text in two calls: the first passes no buffer and asks for the length, the second fills
// a buffer of that size. For "SHOP" the length is 4, the buffer gets 5 bytes and is cut back to 4.
// The parameter's type also picks the buffer overload where a getter has several.
std::string TextOut(int (IVQDBObjectInfo::*getter)(char*, unsigned long, unsigned long*), IVQDBObjectInfo& o)
{
    unsigned long length = 0;
    EXPECT_EQ((o.*getter)(nullptr, 0, &length), 0);
    // The length leaves out the terminator, hence the extra byte. The '#' filling makes characters
    // that were not written show up in the comparison.
    std::string buffer(length + 1, '#');
    EXPECT_EQ((o.*getter)(buffer.data(), length + 1, &length), 0);
    buffer.resize(length);
    return buffer;
}

// Copies the messages into standard strings, in list order, for comparison with literals. The list
// must not be null.
std::vector<std::string> Texts(const VQDBMessageList* list)
{
    std::vector<std::string> texts;
    for (const auto& t : *list)
        texts.emplace_back(t.c_str());
    return texts;
}

// Gives each test a newly made table, view and list from the loaded library.
class CrossLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fixture& f = TheFixture();
        // A fatal failure in SetUp skips the test body, so the tests use the pointers without
        // checking them. The handle comes first because the entry points are null whenever loading
        // failed.
        ASSERT_NE(f.handle, nullptr) << dlerror();
        ASSERT_TRUE(f.make && f.live && f.reference);
        // The library writes into shared pointers owned by this side, so both builds must agree on
        // their layout.
        f.make(&table, &view, &list);
        ASSERT_TRUE(table && view && list);
    }

    std::shared_ptr<IVQDBObjectInfo> table, view;
    std::shared_ptr<ObjectList> list;
};

TEST_F(CrossLibrary, NamesAttributesAndOptions)
{
    EXPECT_EQ(TextOut(&IVQDBObjectInfo::get_DatabaseName, *table), "SHOP");
    EXPECT_EQ(TextOut(&IVQDBObjectInfo::get_SchemaName, *table), "SALES");
    EXPECT_STREQ(table->get_ObjectName().c_str(), "ORDERS");
    // Four bytes hold three characters and the terminator. Cutting "ORDERS" still returns 0, and
    // the length is the 3 characters written, not the 6 of the full name, so neither reveals the
    // cut.
    char cut[4];
    unsigned long length = 0;
    EXPECT_EQ(table->get_ObjectName(cut, sizeof cut, &length), 0);
    EXPECT_STREQ(cut, "ORD");
    EXPECT_EQ(length, 3u);

    const VQDBAttributeMap& attributes = *table->get_XMLAttributes();
    ASSERT_EQ(attributes.count("tablespace"), 1u);
    EXPECT_STREQ(attributes.at("tablespace").c_str(), "USERS");
    EXPECT_STREQ(attributes.at("NeedDepend").c_str(), "1");
    char buffer[32];
    EXPECT_EQ(table->Get_XMLAttributes_attrib("tablespace", buffer, sizeof buffer, &length), 0);
    EXPECT_STREQ(buffer, "USERS");
    // Attribute names are case-sensitive; 100 is the code for not found.
    EXPECT_EQ(table->Get_XMLAttributes_attrib("TABLESPACE", buffer, sizeof buffer, &length), 100);

    // Options written over there, read here under this build's type keys.
    IVQDBOptionSet* options = table.get();
    // The pointer comes back untyped; the cast below is right because the type name passed in
    // belongs to the type cast to.
    void* value = nullptr;
    ASSERT_EQ(options->GetOptValue("Comment", typeid(Vqe::U8CString).name(), &value), 0);
    EXPECT_STREQ(static_cast<Vqe::U8CString*>(value)->c_str(), "all orders");
    int id = 0;
    ASSERT_TRUE(VQDBModelOptions::GetInt(options, "ObjectID", id));
    // The "id" attribute is the decimal text of the ObjectID option, so the two must agree.
    EXPECT_EQ(attributes.at("id"), std::to_string(id).c_str());
    Vqe::U8CString xmlName;
    ASSERT_TRUE(VQDBModelOptions::GetText(view.get(), "XMLName", xmlName));
    EXPECT_STREQ(xmlName.c_str(), "View");
    // The process-wide id counter is shared: an object made here comes after.
    auto local = std::make_shared<CObjectInfoT<0, IVQDBObjectInfo> >();
    int localId = 0;
    VQDBModelOptions::GetInt(local.get(), "ObjectID", localId);
    EXPECT_GT(localId, id);
}

TEST_F(CrossLibrary, WeightedReferencesBothWays)
{
    int weight = 0;
    EXPECT_EQ(view->RefObjects_GetWeight(table, &weight), 0);
    EXPECT_EQ(weight, 3);
    EXPECT_EQ(table->get_BackRefObjects()->count(view), 1u);

    // A reference from an object made here to one made there, and back
    // through the other library's code.
    auto local = std::make_shared<CObjectInfoT<0, IVQDBObjectInfo> >();
    EXPECT_EQ(local->RefObjects_insert(table, 7), 0);
    EXPECT_EQ(table->get_BackRefObjects()->count(local), 1u);
    // Weight 2 meets the 7 set above in the opposite direction. The lookup from the local object
    // then gives 100, the code for not found and not a weight, while the one from the table gives
    // 2.
    EXPECT_EQ(TheFixture().reference(table.get(), local.get(), 2), 0);
    // The lighter reverse reference replaced the local one.
    EXPECT_EQ(local->RefObjects_GetWeight(table, &weight), 100);
    EXPECT_EQ(table->RefObjects_GetWeight(local, &weight), 0);
    EXPECT_EQ(weight, 2);
    // Clearing the table's references must also take the table out of the local object's back
    // references, or that object would keep an entry for a reference that is gone.
    table->RefObjects_clear();
    EXPECT_TRUE(local->get_BackRefObjects()->empty());
}

TEST_F(CrossLibrary, ChildrenAreColumnsWithDataTypes)
{
    const VQDBObjectInfoList& children = *table->get_ChildObjects();
    ASSERT_EQ(children.size(), 2u);
    struct Expected {
        const char* column;
        const char* type;
        long length;
    } expected[] = {{"ID", "NUMBER", 10}, {"NOTE", "VARCHAR2", 400}};
    // The size was asserted to be 2, as many as the expected rows, so the iterator cannot run past
    // the end.
    auto child = children.begin();
    for (const Expected& e : expected) {
        auto column = (*child++)->cast<IVQDBColumnInfo>();
        ASSERT_TRUE(column);
        // The cast has to refuse an interface the column does not have; success alone would not
        // show that type information is really compared between the builds.
        EXPECT_FALSE(column->cast<IVQDBTableInfo>());
        char buffer[32];
        unsigned long length = 0;
        column->get_ColumnName(buffer, sizeof buffer, &length);
        EXPECT_STREQ(buffer, e.column);
        // A column's object name is that of its table; its own name comes from get_ColumnName.
        EXPECT_STREQ(column->get_ObjectName().c_str(), "ORDERS");
        std::shared_ptr<IVQDBDataTypeInfo> type;
        ASSERT_EQ(column->get_DataTypeInfo(type), 0);
        EXPECT_STREQ(type->get_TypeName().c_str(), e.type);
        long size = 0;
        EXPECT_EQ(type->get_Length(&size), 0);
        EXPECT_EQ(size, e.length);
        long scale = 0;
        // 300 is the result code of the call; the scale itself is not checked.
        EXPECT_EQ(type->get_MaxScale(&scale), 300);
    }
}

TEST_F(CrossLibrary, Messages)
{
    EXPECT_EQ(Texts(table->get_ConvWarnings()), (std::vector<std::string>{"ORDERS: tablespace dropped"}));
    EXPECT_EQ(Texts(table->get_ConvInfos()), (std::vector<std::string>{"ORDERS: converted"}));
    EXPECT_EQ(Texts(view->get_ConvErrors()), (std::vector<std::string>{"OPEN_ORDERS: unsupported hint"}));
    // Called from this side on an object of the library; its message joins the one already there.
    view->add_ConvError("added here");
    EXPECT_EQ(view->get_ConvErrors()->size(), 2u);
}

TEST_F(CrossLibrary, ListWalksAndResets)
{
    std::vector<std::shared_ptr<IVQDBObject> > items;
    std::shared_ptr<IVQDBObject> item;
    // Any result other than 0 ends the walk. The items come as view, table, parameter.
    while (list->get_Next(item) == 0)
        items.push_back(item);
    ASSERT_EQ(items.size(), 3u);
    // Both sides are brought to the same interface before they are compared, so equality means the
    // same object.
    EXPECT_EQ(items[0]->cast<IVQDBObjectInfo>(), view);
    EXPECT_EQ(items[1]->cast<IVQDBObjectInfo>(), table);
    auto parameter = items[2]->cast<IVQDBStoredProcedureParamInfo>();
    ASSERT_TRUE(parameter);
    long length = 0;
    EXPECT_EQ(parameter->get_ParamFieldLength(&length), 0);
    EXPECT_EQ(length, 22);
    // Without the reset the list would stay at its end and the next call would give no item.
    EXPECT_EQ(list->Reset(), 0);
    ASSERT_EQ(list->get_Next(item), 0);
    EXPECT_EQ(item->cast<IVQDBObjectInfo>(), view);
}

TEST_F(CrossLibrary, EverythingGoesWhenTheLastUserLetsGo)
{
    EXPECT_GT(TheFixture().live(), 0);
    table.reset();
    EXPECT_GT(TheFixture().live(), 0);  // the list still holds the table
    view.reset();
    list.reset();
    // Reaching 0 also shows that the view's reference to the table and the table's back reference
    // do not keep each other alive. The counter covers the whole library, which stays loaded, so
    // objects left over from an earlier test in the same process would show here too.
    EXPECT_EQ(TheFixture().live(), 0);
}

} // namespace
