// Items of every kind made by a separately built library (its own copy of
// the plug-in's code and the core), read here through the model's
// interfaces alone: ids from the one counter of the process, options under
// the compiler's type names, kind names, references and body answers across
// the boundary. The real plug-in, loaded from its absolute path, takes its
// ids from the same counter.
#include "objectinfo/testing/TestKinds.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IVQDBManager.h"
#include "optionhost/ModelOptions.h"
#include "runtime/plugins/PluginHelpers.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace VQDBTesting;
using Items = std::vector<std::shared_ptr<IVQDBObjectInfo> >;

struct Fixture {
    void* handle = nullptr;
    void (*makeItems)(Items*) = nullptr;
    void (*writeOptions)(IVQDBObjectInfo*) = nullptr;
    bool (*readText)(IVQDBObjectInfo*, const char*, char*, unsigned long) = nullptr;
    int (*reference)(IVQDBObjectInfo*, IVQDBObjectInfo*, int) = nullptr;
    int (*bodyXml)(IVQDBObjectInfo*, char*, unsigned long) = nullptr;
    void (*releaseSession)() = nullptr;

    Fixture()
    {
        const std::string path = std::string(MORVANE_BIN_DIR) + "/libObjectInfoCrossFixture.so";
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return;
        makeItems = reinterpret_cast<decltype(makeItems)>(dlsym(handle, "FixtureMakeItems"));
        writeOptions = reinterpret_cast<decltype(writeOptions)>(dlsym(handle, "FixtureWriteOptions"));
        readText = reinterpret_cast<decltype(readText)>(dlsym(handle, "FixtureReadText"));
        reference = reinterpret_cast<decltype(reference)>(dlsym(handle, "FixtureReference"));
        bodyXml = reinterpret_cast<decltype(bodyXml)>(dlsym(handle, "FixtureBodyXml"));
        releaseSession = reinterpret_cast<decltype(releaseSession)>(dlsym(handle, "FixtureReleaseSession"));
    }
    // The library stays loaded: the code of its items lives there.
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

int IdOf(IVQDBObjectInfo& item)
{
    int id = -1;
    EXPECT_TRUE(VQDBModelOptions::GetInt(&item, "ObjectID", id));
    return id;
}

class CrossLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(f.handle, nullptr) << dlerror();
        ASSERT_TRUE(f.makeItems && f.writeOptions && f.readText && f.reference && f.bodyXml && f.releaseSession);
    }
    void TearDown() override
    {
        if (f.releaseSession)
            f.releaseSession();
    }
    Fixture& f = TheFixture();
};

TEST_F(CrossLibrary, EveryKindMadeThereIsReadHereWithIdsFromTheOneCounter)
{
    auto before = std::make_shared<TestViewItem>(SessionLink());
    Items items;
    f.makeItems(&items);
    auto after = std::make_shared<TestSubObjectItem<33> >(SessionLink());

    const auto& kinds = AllKinds();
    ASSERT_EQ(items.size(), kinds.size());
    int expected = IdOf(*before) + 1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(kinds[i].xmlName);
        IVQDBObjectInfo& item = *items[i];
        EXPECT_EQ(IdOf(item), expected++);
        Vqe::U8CString text;
        EXPECT_TRUE(VQDBModelOptions::GetText(&item, "XMLName", text));
        EXPECT_EQ(text.str(), kinds[i].xmlName);
        Vqe::U8CString type;
        EXPECT_TRUE(item.GetOptTypeName("ObjectID", type));
        EXPECT_EQ(type.str(), "i");
        EXPECT_EQ(item.Get_XMLAttributes_attrib("NeedDepend", nullptr, 0, nullptr), -1);
        unsigned long length = 0;
        EXPECT_EQ(item.Get_XMLAttributes_attrib("id", nullptr, 0, &length), 0);
        EXPECT_EQ(length, std::to_string(IdOf(item)).size());
        // The link to that library's session, as an interface this side reads.
        EXPECT_EQ(item.GetDatabaseInfo() != nullptr, kinds[i].pluginLayer);
        if (kinds[i].pluginLayer) {
            char name[16] = "";
            std::size_t needed = 0;
            EXPECT_EQ(item.GetDatabaseInfo()->get_DatabaseName(name, sizeof name, &needed), 0);
            EXPECT_STREQ(name, "FIXED");
        }
        // Names go in and come out through the interface slots.
        item.set_SchemaName("app");
        item.set_ObjectName("ord\xc3\xa9r");
        EXPECT_EQ(item.get_ObjectName().str(), "ord\xc3\xa9r");
        EXPECT_EQ(item.cast<IVQDBObjectInfo>(), items[i]);
    }
    EXPECT_EQ(IdOf(*after), expected);

    // The session there ends when that library lets go: its items know.
    f.releaseSession();
    EXPECT_EQ(items[1]->GetDatabaseInfo(), nullptr);
}

TEST_F(CrossLibrary, OptionsWrittenOnOneSideAreReadOnTheOtherUnderTheirTypeNames)
{
    Items items;
    f.makeItems(&items);
    std::shared_ptr<IVQDBObjectInfo> theirs = items[6];  // a function
    std::shared_ptr<IVQDBObjectInfo> ours = std::make_shared<TestFunctionItem>(SessionLink());

    for (IVQDBObjectInfo* item : {theirs.get(), ours.get()}) {
        f.writeOptions(item);
        Vqe::U8CString text;
        EXPECT_TRUE(CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(item, "FixtureText", text));
        EXPECT_EQ(text.str(), "gr\xc3\xbc\xc3\x9f" "e");
        bool flag = false;
        EXPECT_TRUE(CVQDBOptionWrapper::GetOptSetParam<bool>(item, "FixtureFlag", flag));
        EXPECT_TRUE(flag);
        long number = 0;
        EXPECT_TRUE(CVQDBOptionWrapper::GetOptSetParam<long>(item, "FixtureLong", number));
        EXPECT_EQ(number, -5);
        double real = 0;
        EXPECT_TRUE(CVQDBOptionWrapper::GetOptSetParam<double>(item, "FixtureDouble", real));
        EXPECT_EQ(real, 2.5);
        EXPECT_TRUE(CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(item, "FixtureIdentityInc", text));
        EXPECT_EQ(text.str(), "4");
        DB_VERSION_INFO version;
        EXPECT_TRUE(CVQDBOptionWrapper::GetOptSetParam<DB_VERSION_INFO>(item, "FixtureVersion", version));
        EXPECT_EQ(version.dbmsType, VQDB_DB_ORA);
        EXPECT_EQ(version.majorVersion, 19);
        for (const char* name : {"FixtureFlag", "FixtureLong", "FixtureDouble", "FixtureVersion"}) {
            Vqe::U8CString type;
            ASSERT_TRUE(item->GetOptTypeName(name, type));
            const std::string expected = std::string(name) == "FixtureFlag"   ? "b"
                                         : std::string(name) == "FixtureLong" ? "l"
                                         : std::string(name) == "FixtureDouble" ? "d"
                                                                                : "15DB_VERSION_INFO";
            EXPECT_EQ(type.str(), expected) << name;
        }

        // And the other way round.
        VQDBModelOptions::SetText(item, "HostText", "written here");
        char buffer[64];
        EXPECT_TRUE(f.readText(item, "HostText", buffer, sizeof buffer));
        EXPECT_STREQ(buffer, "written here");
        VQDBModelOptions::SetInt(item, "HostInt", 42);
        EXPECT_TRUE(f.readText(item, "HostInt", buffer, sizeof buffer));
        EXPECT_STREQ(buffer, "42");
    }
}

TEST_F(CrossLibrary, ReferencesAndBodyAnswersCrossTheBoundary)
{
    Items items;
    f.makeItems(&items);
    auto ours = std::make_shared<TestViewItem>(SessionLink());
    // Their view references our view, then ours takes the reference round.
    EXPECT_EQ(f.reference(items[1].get(), ours.get(), 1), 0);
    EXPECT_EQ(items[1]->get_RefObjects()->count(ours), 1u);
    EXPECT_EQ(ours->get_BackRefObjects()->count(items[1]), 1u);
    EXPECT_EQ(ours->RefObjects_insert(items[1], 1), 0);
    EXPECT_EQ(items[1]->get_RefObjects()->count(ours), 0u);
    int weight = 0;
    EXPECT_EQ(ours->RefObjects_GetWeight(items[1], &weight), 0);
    EXPECT_EQ(weight, 1);

    // A body document kept on one side answers on the other, through either
    // face, without asking a session.
    VQDBModelOptions::SetText(ours.get(), "BodyXML", "<View><Body >v</Body></View>");
    char buffer[64];
    EXPECT_EQ(f.bodyXml(ours.get(), buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "<View><Body >v</Body></View>");
    VQDBModelOptions::SetText(items[20].get(), "BodyXML", "<Row a=\"1\" />");
    Vqe::U8CString body;
    EXPECT_EQ(items[20]->get_BodyXML_Option(body), 0);
    EXPECT_EQ(body.str(), "<Row a=\"1\" />");
    EXPECT_EQ(items[13]->get_BodyXML_Option(body), 0);  // a key without one
    EXPECT_EQ(body.str(), "");
    // Their offline session refuses the re-read of a view without a body.
    EXPECT_EQ(items[1]->get_BodyXML_Option(body), -1);
}

TEST(PluginBoundary, TheRealPluginTakesItsIdsFromTheSameCounter)
{
    auto manager = PluginHelpers::CreateDatabaseManager(0);
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->Initialize(false), 0);
    auto session = manager->CreateDatabaseSession();
    ASSERT_TRUE(session);
    auto before = std::make_shared<TestTableItem>(SessionLink());
    std::shared_ptr<IVQDBObjectInfo> made;
    ASSERT_EQ(session->create_new_object(made, VQDB_DBO_VIEW), 0);
    ASSERT_TRUE(made);
    auto after = std::make_shared<TestTableItem>(SessionLink());
    EXPECT_EQ(IdOf(*made), IdOf(*before) + 1);
    EXPECT_EQ(IdOf(*after), IdOf(*made) + 1);
    EXPECT_EQ(made->GetDatabaseInfo(), session.get());
}

} // namespace
