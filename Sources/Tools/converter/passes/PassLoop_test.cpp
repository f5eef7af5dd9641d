// The pass loop's rules over recorded steps: when a pass runs, the pass
// limit, one pass for a SELECT query, runs by type and created objects.
#include "passes/PassLoop.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/testing/DdlTestHost.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using morvane::testing::RecordingLog;

std::shared_ptr<IVQDBObjectInfo> Object(const std::string& name)
{
    auto item = std::make_shared<ddltest::Item>();
    item->set_ObjectName(name.c_str());
    return item;
}

struct World {
    int dirtyPasses = 0;  // passes for which objects stay dirty
    bool tablesDirty = false;
    int exportResult = 0;
    int converterResult = 0;
    std::vector<std::string> calls;
    Morvane::ExecutionList execution;
    VQDBObjectInfoList cache;
    std::function<void()> onExtract;

    Passes::PassSteps Steps(bool select = false)
    {
        Passes::PassSteps s;
        s.selectQuery = select;
        s.needIteration = [this] { return dirtyPasses-- > 0; };
        s.tableListDirty = [this] { return tablesDirty; };
        s.hasTablesExporter = [] { return true; };
        s.exportTables = [this] { calls.push_back("export"); return exportResult; };
        s.stopHint = [] {};
        s.rulesAndDefaults = [this] { calls.push_back("rules"); };
        s.createConverter = [this] { calls.push_back("converter"); return converterResult; };
        s.prepareExecution = [this](Morvane::ExecutionList& list) { list = execution; };
        s.extractObjects = [this](int type, const VQDBObjectInfoList& objects) {
            std::string call = "run " + std::to_string(type) + ":";
            for (const auto& o : objects)
                call += " " + o->get_ObjectName().str();
            calls.push_back(call);
            if (onExtract)
                onExtract();
            return 0;
        };
        s.runSummary = [](int) {};
        s.endOfPass = [this] { calls.push_back("end"); };
        s.cachedObjects = [this] { return cache; };
        return s;
    }
};

TEST(PassLoop, NothingDirtyRunsNoPass)
{
    RecordingLog log;
    World w;
    Passes::PassLoop loop(w.Steps());
    EXPECT_EQ(loop.Run(10), 0);
    EXPECT_TRUE(w.calls.empty());
    EXPECT_NE(log.sink().trace.find("\nConverting started."), std::string::npos);
    EXPECT_EQ(log.sink().trace.find("stage..."), std::string::npos);
}

TEST(PassLoop, SelectQueryRunsExactlyOnePassWithTheTables)
{
    RecordingLog log;
    World w;
    w.dirtyPasses = 5;
    Passes::PassLoop loop(w.Steps(true));
    EXPECT_EQ(loop.Run(10), 0);
    EXPECT_EQ(loop.PassCount(), 1);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"export", "rules", "converter", "end"}));
}

TEST(PassLoop, PassLimitStopsTheEleventhStart)
{
    RecordingLog log;
    World w;
    w.dirtyPasses = 1000;
    Passes::PassLoop loop(w.Steps());
    EXPECT_EQ(loop.Run(10), 0);
    EXPECT_EQ(loop.PassCount(), 11);
    EXPECT_NE(log.sink().trace.find("\nConverting 10 stage..."), std::string::npos);
    EXPECT_EQ(log.sink().trace.find("\nConverting 11 stage..."), std::string::npos);
    EXPECT_NE(log.sink().trace.find(
                  "FAILED Count of conversion iterations reaches maximum allowed value in 10. Break conversion.\n"),
              std::string::npos);
}

TEST(PassLoop, RunsByTypeAndStops)
{
    RecordingLog log;
    World w;
    w.dirtyPasses = 1;
    w.tablesDirty = true;
    w.execution = {{0, Object("t")}, {10, Object("r")}, {1, Object("d")}, {2, Object("v1")}, {2, Object("v2")},
                   {12, Object("u")}, {6, Object("p")}, {7, Object("f")}};
    {
        Passes::PassLoop loop(w.Steps());
        EXPECT_EQ(loop.Run(10), 0);
        EXPECT_EQ(w.calls, (std::vector<std::string>{"export", "rules", "converter", "run 2: v1 v2", "run 12: u",
                                                     "run 6: p", "run 7: f", "end"}));
    }
    // A stop from the table export ends the run at once.
    w.calls.clear();
    w.dirtyPasses = 1;
    w.exportResult = -2;
    {
        Passes::PassLoop loop(w.Steps());
        EXPECT_EQ(loop.Run(10), -2);
        EXPECT_EQ(w.calls, (std::vector<std::string>{"export"}));
    }
    // Another export failure skips rules; a failed converter skips every run
    // but the pass still ends.
    w.calls.clear();
    w.dirtyPasses = 1;
    w.exportResult = -1;
    w.converterResult = -1;
    {
        Passes::PassLoop loop(w.Steps());
        EXPECT_EQ(loop.Run(10), -1);
        EXPECT_EQ(w.calls, (std::vector<std::string>{"export", "converter", "end"}));
    }
}

TEST(PassLoop, CreatedObjectsAreConvertedOnceAndTheStepIsBounded)
{
    RecordingLog log;
    World w;
    w.dirtyPasses = 1;
    auto created = [](const std::string& name) {
        auto o = Object(name);
        CVQDBOptionWrapper::SetParam(o, "TargetObjectCreatedInTranslator", true);
        return o;
    };
    w.cache = {Object("plain"), created("c1")};
    // Converting c1 makes the stylesheets create c2, once.
    int grown = 0;
    w.onExtract = [&] {
        if (grown++ == 0)
            w.cache.push_back(created("c2"));
    };
    {
        Passes::PassLoop loop(w.Steps());
        EXPECT_EQ(loop.Run(10), 0);
        EXPECT_EQ(w.calls, (std::vector<std::string>{"rules", "converter", "end", "run -1: c1", "run -1: c2"}));
    }
    // An empty cache converts nothing.
    w.calls.clear();
    w.cache.clear();
    w.dirtyPasses = 1;
    w.onExtract = nullptr;
    {
        Passes::PassLoop loop(w.Steps());
        loop.Run(10);
        EXPECT_EQ(w.calls, (std::vector<std::string>{"rules", "converter", "end"}));
    }
    // Stylesheets that create an object for every conversion: bounded.
    w.calls.clear();
    w.dirtyPasses = 1;
    w.cache = {created("g0")};
    int n = 0;
    w.onExtract = [&] { w.cache.push_back(created("g" + std::to_string(++n))); };
    {
        Passes::PassLoop loop(w.Steps());
        EXPECT_EQ(loop.Run(10), 0);
        EXPECT_EQ(n, Passes::kMaxCreatedObjectRounds);
        EXPECT_NE(log.sink().trace.find("still grow after"), std::string::npos);
    }
}

} // namespace
