/*
 * Loads a small test plug-in from the program's folder, both through createInstance and through
 * the PluginHelpers wrappers, and checks loading, unloading, failure texts and what crosses the
 * library boundary. pluginMapped tells whether the library is still in the process; a test that
 * expects it gone relies on no other object of that plug-in being alive. Expected failure texts
 * are built from the loader's own message, taken by loaderText, rather than spelled out.
 */
#include "runtime/plugins/PluginHelpers.h"

#include "fixtures/runtime/plugins/TestPlugin.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <boost/dll/shared_library.hpp>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char kPlugin[] = "libVQRuntimeTestPlugin.so";

// Repeats the load with the same flags that createInstance uses and returns the exception text. If
// the load succeeds, the result is "(loaded)", which matches no expected failure.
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
    // Only std::runtime_error is turned into text; an exception of another type escapes and fails
    // the calling test.
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no failure)";
}

bool pluginMapped()
{
    // RTLD_NOLOAD yields a handle only when the library is already mapped, so asking does not load
    // it.
    void* handle = dlopen((std::string(MORVANE_BIN_DIR) + "/" + kPlugin).c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return false;
    // A successful dlopen adds a reference even with RTLD_NOLOAD. Without this close the library
    // would stay mapped and every later check would answer true.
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
    // The second object has its own reference to the library, so releasing the first must not
    // unmap the code that the next call runs.
    EXPECT_TRUE(pluginMapped());
    EXPECT_EQ(second->LiveObjects(), 1);
    second.reset();
    EXPECT_FALSE(pluginMapped());
}

TEST(Plugins, ACreatorReturningNullGivesAnEmptyObjectThatStillHoldsTheLibrary)
{
    auto none = Vqe::DLL::createInstance<ITestPlugin>(kPlugin, "CreateInstanceNull");
    // The pointer tests as null yet owns a control block, whose deleter holds the library. The
    // reset below runs that deleter: deleting null does nothing, then the library is let go.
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
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("Unable to load 'Quorvix.dll': boost::dll::shared_library::load() failed", 0), 0u) << text;
    EXPECT_NE(text.find(path), std::string::npos) << text;
}

// A library of the plug-in's name that only the loader's search path leads
// to is never loaded. The search path is read when a process starts, so the
// check runs in a fresh run of this program with LD_LIBRARY_PATH set.
TEST(Plugins, ADecoyOnTheLibrarySearchPathIsNotLoaded)
{
    const char kDecoy[] = "libVQDecoyTestPlugin.so";
    // The test plays two roles. With the variable set it is the child process, which does the
    // check and reports through its exit code; without it, it is the parent that prepares the
    // decoy and starts the child.
    if (const char* decoy = std::getenv("MORVANE_DECOY_PLUGIN")) {
        const std::string failure =
            failureOf([&] { Vqe::DLL::createInstance<ITestPlugin>(kDecoy, "CreateInstanceITestPlugin"); });
        // The map must be read before the dlopen below, since that call maps the decoy on purpose
        // and its path would then appear here.
        std::ifstream maps("/proc/self/maps");
        const std::string mapped((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
        const bool refused = failure != "(no failure)" && mapped.find(decoy) == std::string::npos;
        // The decoy was within the search path's reach all along.
        void* reachable = dlopen(kDecoy, RTLD_LAZY | RTLD_LOCAL);
        // Both conditions count: a refusal proves nothing if the search path could not have
        // reached the decoy. _Exit ends the child at once, so the exit code is this result and not
        // the test framework's.
        std::_Exit(refused && reachable ? 0 : 1);
    }
    morvane::testing::TempDir dir;
    const std::filesystem::path decoy = dir / kDecoy;
    // The decoy is a working plug-in under a name looked up in the program's folder, so loading it
    // by mistake would succeed and be noticed.
    std::filesystem::copy_file(std::string(MORVANE_BIN_DIR) + "/" + kPlugin, decoy);
    ::setenv("LD_LIBRARY_PATH", dir.path().c_str(), 1);
    ::setenv("MORVANE_DECOY_PLUGIN", decoy.c_str(), 1);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The filter keeps the child to this one test.
    const auto result = morvane::testing::runProcess({self, "--gtest_filter=Plugins.ADecoyOnTheLibrarySearchPathIsNotLoaded"});
    ::unsetenv("MORVANE_DECOY_PLUGIN");
    ::unsetenv("LD_LIBRARY_PATH");
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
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
    // A non-zero argument returns before any library name is used, so the test needs no database
    // library.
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
    // The library had been loaded before the look-up failed; unwinding must have released it.
    EXPECT_FALSE(pluginMapped());
}

TEST(Plugins, ACreationObjectWithoutCreatorIsAnError)
{
    // Here the symbol is found but holds a null address, and Load's own error names the creation
    // object.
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
    // The host's sink stays attached throughout. If the plug-in shared the host's facade, its
    // lines would end up there.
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
    // "early" was written before the plug-in had a sink and must still arrive, ahead of "late".
    EXPECT_EQ(pluginSink->lines, (std::vector<std::string>{"early", "late"}));
}

// The error a plug-in throws reaches the program's handler of its own type,
// with every part: the libraries are built with hidden visibility, and the
// type information of the two copies must still be one type.
TEST(Plugins, ABoundaryErrorThrownInAPluginIsCaughtByItsType)
{
    auto plugin = Vqe::DLL::createInstance<ITestPlugin>(kPlugin, "CreateInstanceITestPlugin");
    // Stays false if the error arrives as another type: the catch-all below swallows it, and the
    // last check then fails with its explanation.
    bool caught = false;
    try {
        plugin->Fail("public.orders", "ERROR: permission denied for table orders");
    } catch (const Vqe::MorvaneError& error) {
        caught = true;
        EXPECT_EQ(error.object(), "public.orders");
        EXPECT_EQ(error.operation(), "reading the rows");
        EXPECT_EQ(error.message(), "ERROR: permission denied for table orders");
        EXPECT_STREQ(error.what(), "public.orders: reading the rows failed: ERROR: permission denied for table orders");
    } catch (...) {
    }
    EXPECT_TRUE(caught) << "the plug-in's error did not match the program's MorvaneError";
}

} // namespace
