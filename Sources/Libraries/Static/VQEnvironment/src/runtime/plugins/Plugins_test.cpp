#include "runtime/plugins/PluginHelpers.h"

#include "fixtures/runtime/plugins/TestPlugin.h"
#include "runtime/logging/LogWrapper.h"

#include <boost/dll/shared_library.hpp>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char kPlugin[] = "libVQRuntimeTestPlugin.so";

std::string loaderText(const std::string& path)
{
    try {
        boost::dll::shared_library library(path, boost::dll::load_mode::rtld_lazy | boost::dll::load_mode::rtld_local);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(loaded)";
}

template <class F>
std::string failureOf(F&& f)
{
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no failure)";
}

bool pluginMapped()
{
    void* handle = dlopen((std::string(MORVANE_BIN_DIR) + "/" + kPlugin).c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

TEST(Plugins, ATestPluginBesideTheProgramIsLoadedByNameAndGivesItsInterface)
{
    auto plugin = Vqe::DLL::createInstance<ITestPlugin>(kPlugin, "CreateInstanceITestPlugin");
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->Name(), "test plug-in");
    EXPECT_EQ(plugin->LiveObjects(), 1);
}

TEST(Plugins, TheLibraryStaysLoadedUntilItsLastObjectIsReleased)
{
    auto first = Vqe::DLL::createInstance<ITestPlugin>(kPlugin, "CreateInstanceITestPlugin");
    auto second = Vqe::DLL::createInstance<ITestPlugin>(kPlugin, "CreateInstanceITestPlugin");
    EXPECT_EQ(second->LiveObjects(), 2);
    first.reset();
    EXPECT_TRUE(pluginMapped());
    EXPECT_EQ(second->LiveObjects(), 1);
    second.reset();
    EXPECT_FALSE(pluginMapped());
}

TEST(Plugins, ACreatorReturningNullGivesAnEmptyObjectThatStillHoldsTheLibrary)
{
    auto none = Vqe::DLL::createInstance<ITestPlugin>(kPlugin, "CreateInstanceNull");
    EXPECT_FALSE(none);
    EXPECT_TRUE(pluginMapped());
    none.reset();
    EXPECT_FALSE(pluginMapped());
}

TEST(Plugins, MissingLibraryGivesTheExactFailureText)
{
    const std::string path = std::string(MORVANE_BIN_DIR) + "/Quorvix.dll";
    EXPECT_EQ(failureOf([] { PluginHelpers::CreatePreprocessor<ITestPlugin>(); }),
              "Unable to load 'Quorvix.dll': " + loaderText(path) + ".");

    // The plug-in is looked for in the program's folder, not on the search path.
    std::string text = failureOf([] { PluginHelpers::CreatePreprocessor<ITestPlugin>(); });
    EXPECT_EQ(text.rfind("Unable to load 'Quorvix.dll': boost::dll::shared_library::load() failed", 0), 0u) << text;
    EXPECT_NE(text.find(path), std::string::npos) << text;
}

TEST(Plugins, TheDatabaseManagerFormNamesTheLibrary)
{
    const std::string path = std::string(MORVANE_BIN_DIR) + "/libVQNoSuchPlugin.so";
    EXPECT_EQ(failureOf([] {
                  PluginHelpers::Detail::Create<ITestPlugin>(PluginHelpers::Detail::kLibraryLoadFailure,
                                                             "libVQNoSuchPlugin.so", "CreateInstanceVQDBOdbc");
              }),
              "Unable to load 'libVQNoSuchPlugin.so' library: " + loaderText(path) + ".");
}

TEST(Plugins, CreateDatabaseManagerWithNonZeroLoadsNothing)
{
    EXPECT_FALSE(PluginHelpers::CreateDatabaseManager<ITestPlugin>(1));
}

TEST(Plugins, MissingCreationObjectGivesTheLookupFailure)
{
    std::string text = failureOf([] {
        PluginHelpers::Detail::Create<ITestPlugin>(PluginHelpers::Detail::kLoadFailure, kPlugin, "NoSuchObject");
    });
    EXPECT_EQ(text.rfind("Unable to load 'libVQRuntimeTestPlugin.so': boost::dll::shared_library::get() failed", 0),
              0u)
        << text;
    EXPECT_FALSE(pluginMapped());
}

TEST(Plugins, ACreationObjectWithoutCreatorIsAnError)
{
    std::string text = failureOf([] { Vqe::DLL::createInstance<ITestPlugin>(kPlugin, "CreateInstanceEmpty"); });
    EXPECT_NE(text.find("CreateInstanceEmpty"), std::string::npos) << text;
    EXPECT_FALSE(pluginMapped());
}

class CollectingLog : public ILog {
public:
    void SetTraceMode(bool) override {}
    void WriteLog(const char* t) override { lines.push_back(t); }
    void WriteLogScreen(const char*) override {}
    void WriteTrace(const char*) override {}
    void WriteTraceFV(const char*, va_list) override {}
    void WriteTraceF(const char*, ...) override {}
    void WriteLogFile(const char*) override {}
    void SetLog(bool) override {}
    void WriteProfile(const char*) override {}
    unsigned char GetTraceLevel() const override { return 0; }
    std::vector<std::string> lines;
};

TEST(Plugins, APluginHasItsOwnLoggingFacade)
{
    auto hostSink = std::make_shared<CollectingLog>();
    auto pluginSink = std::make_shared<CollectingLog>();
    CLogWrapper::Init(hostSink);
    {
        auto plugin = Vqe::DLL::createInstance<ITestPlugin>(kPlugin, "CreateInstanceITestPlugin");
        plugin->WriteLog("early");
        plugin->set_Log(pluginSink);
        plugin->WriteLog("late");
        plugin->set_Log(nullptr);
    }
    CLogWrapper::Init(nullptr);
    EXPECT_TRUE(hostSink->lines.empty());
    EXPECT_EQ(pluginSink->lines, (std::vector<std::string>{"early", "late"}));
}

} // namespace
