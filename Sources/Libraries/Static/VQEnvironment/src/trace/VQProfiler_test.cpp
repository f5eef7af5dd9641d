/*
 * Drives the shared profiler instance through both of its states. While it is off, calls must be
 * harmless and only the ids advance. The last test switches it on through VQTrace, captures the
 * debug lines in a string outputer and searches that text for the reports. Since the instance and
 * its id counter outlive a test, ids are compared relative to the first one handed out, and the
 * profiler is switched off again at the end.
 */
#include "trace/VQProfiler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buffers/VQException.h"
#include "trace/VQETrace.h"

namespace Vqe {
namespace {

TEST(VQProfilerTest, OffByDefaultAndCountsIds)
{
    VQProfiler& profiler = VQProfiler::GetInstance();
    ASSERT_FALSE(profiler.IsEnabled());
    const int first = profiler.GetNextId("a");
    EXPECT_EQ(profiler.GetNextId("b"), first + 1);
    EXPECT_EQ(profiler.GetNextId("c"), first + 2);
    {
        VQProfHelper scope(first);
    }
    // The address was never added as a block; while the profiler is off this must neither raise an
    // error nor record anything.
    profiler.RemoveMemBlock(&first, __FILE__, __LINE__);
    profiler.WriteToTrace();
    profiler.WriteCallStack();
    profiler.MemBlocksStat();
}

TEST(VQProfilerTest, MemoryFigures)
{
    EXPECT_GT(GetPhysMemorySize(), 0u);
    EXPECT_LE(GetFreeMemorySize(), GetPhysMemorySize());
    EXPECT_LE(GetUsedMemorySize(), GetPhysMemorySize());
}

TEST(VQProfilerTest, SwitchedOnItTimesFunctionsAndTracksBlocks)
{
    VQProfiler& profiler = VQProfiler::GetInstance();
    auto text = std::make_shared<VQStringTraceOutputer>();
    // The reports are written as debug lines, so the outputer has to accept that level or the
    // searches below would find nothing.
    text->SetMessageLevel(TraceDebug);
    VQTrace::GetInstance()->AddOutputer(text);
    VQTrace detail;
    detail.SetDetailingLevel(0);  // detail 0 switches the profiler on
    ASSERT_TRUE(profiler.IsEnabled());

    const int outer = profiler.GetNextId("outer");
    const int inner = profiler.GetNextId("inner");
    {
        VQProfHelper a(outer);
        VQProfHelper b(inner);
        // Called while both helpers are alive, so the stack holds outer and inner; the report
        // lists the innermost function first.
        profiler.WriteCallStack();
    }
    {
        // The second run of outer brings its count to 2, the figure searched for in the report
        // below.
        VQProfHelper c(outer);
    }
    profiler.StopFunction(12345);  // never started: ignored
    profiler.WriteToTrace();

    int block = 0;
    int other = 0;
    profiler.SetMemPoint();
    profiler.AddMemBlock(&block, 16, "f.cpp", 3);
    profiler.AddMemBlock(&other, 8, "g.cpp", 9);
    profiler.RemoveMemBlock(&block, "f.cpp", 4);
    profiler.RemoveMemBlock(nullptr, "f.cpp", 5);
    try {
        profiler.RemoveMemBlock(&block, "f.cpp", 6);
        ADD_FAILURE() << "freed twice without an error";
    } catch (VQException* e) {
        EXPECT_EQ(e->ErrCode(), -993);
        EXPECT_STREQ(e->ErrMsg(), "Cannot free memory at f.cpp, 6, already deleted");
        // The exception is thrown as a pointer, so the handler that catches it has to delete it.
        delete e;
    }
    profiler.MemBlocksStat();
    profiler.SetEnabled(false);

    const std::string trace = text->GetString().str();
    EXPECT_NE(trace.find("[DBG] Callstack> function call stack\ninner\nouter\r\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("[DBG] Profiler> Profiling results:\r\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("outer:\ttime:\t"), std::string::npos) << trace;
    EXPECT_NE(trace.find("\tcount\t2\tmemory(whole/plain):\t"), std::string::npos) << trace;
    EXPECT_NE(trace.find("inner:\ttime:\t"), std::string::npos) << trace;
    // This line names the first deletion (4), while the exception text above names the repeated
    // attempt (6).
    EXPECT_NE(trace.find("Repeated memory deletion: allocated: f.cpp, 3, deleted: f.cpp, 4"), std::string::npos);
    EXPECT_NE(trace.find("Totally allocated blocks: 2, totally freed blocks: 2\nunreleased blocks: 2\naddr: "),
              std::string::npos)
        << trace;
    EXPECT_NE(trace.find("size: 8, file: g.cpp, line: 9"), std::string::npos) << trace;
    // The 16-byte block was freed, so it must not be listed among the unreleased ones.
    EXPECT_EQ(trace.find("size: 16"), std::string::npos) << trace;
}

} // namespace
} // namespace Vqe
