/*
 * Checks the profiler through its report texts, mostly by exact comparison, so a change of a tab
 * or a word in a report fails here. Tests that expect a time of 0 rely on an empty call taking
 * under a millisecond. Where a test sleeps, it checks lower bounds and relations between figures
 * instead, because a sleep may last longer than asked. The last test runs six threads against one
 * shared object.
 */
#include "sinks/Profiler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

void Sleep(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TEST(Profiler, IdsCountFromOneAlsoForEqualNames)
{
    CProfiler profiler;
    EXPECT_EQ(profiler.GetNextID("F"), 1u);
    EXPECT_EQ(profiler.GetNextID("G"), 2u);
    EXPECT_EQ(profiler.GetNextID("F"), 3u);
}

TEST(Profiler, ShortCallsCountButAddNoTimeAndUnknownIdsChangeNothing)
{
    CProfiler profiler;
    const auto f = profiler.GetNextID("F");
    // Reports exist only relative to a watch point, so it is set before the calls that are to show
    // up in it.
    profiler.SetWatchPoint("w");
    for (int i = 0; i < 3; ++i) {
        profiler.EnterFunction(f);
        profiler.LeaveFunction(f);
    }
    profiler.EnterFunction(0);
    profiler.EnterFunction(9);
    profiler.LeaveFunction(9);
    // The three pairs emptied the stack again, and ids 0 and 9 pushed nothing, as only id 1 is
    // registered.
    EXPECT_EQ(profiler.GetCallStack(5), "Call stack:\n\t");
    EXPECT_EQ(profiler.GetWatchPoint("w"), "\nProfiling: w\n\t\t F\t time\t 0\t plain time\t 0\t count\t 3\n");
}

// F2 inside F1: the inner call's time is F1's child time.
TEST(Profiler, NestedCallsChargeChildTime)
{
    CProfiler profiler;
    const auto f1 = profiler.GetNextID("F1");
    const auto f2 = profiler.GetNextID("F2");
    profiler.SetWatchPoint("w");
    profiler.EnterFunction(f1);
    profiler.EnterFunction(f2);
    Sleep(30);
    // F2 is left while F1 is next on the stack, so its time goes to F1's childTime as well as to
    // its own.
    profiler.LeaveFunction(f2);
    Sleep(40);
    profiler.LeaveFunction(f1);

    const std::string report = profiler.GetWatchPoint("w");
    // Least time first: F2, then F1.
    const auto at2 = report.find("\t F2\t time\t ");
    const auto at1 = report.find("\t F1\t time\t ");
    ASSERT_NE(at2, std::string::npos) << report;
    ASSERT_NE(at1, std::string::npos) << report;
    EXPECT_LT(at2, at1);
    long t2 = 0, p2 = 0, t1 = 0, p1 = 0;
    unsigned long c1 = 0, c2 = 0;
    // Reads time, plain time and count from the place where the name was found; 3 is the number of
    // fields converted.
    ASSERT_EQ(std::sscanf(report.c_str() + at2, "\t F2\t time\t %ld\t plain time\t %ld\t count\t %lu", &t2, &p2, &c2), 3);
    ASSERT_EQ(std::sscanf(report.c_str() + at1, "\t F1\t time\t %ld\t plain time\t %ld\t count\t %lu", &t1, &p1, &c1), 3);
    EXPECT_GE(t2, 30);
    EXPECT_EQ(p2, t2);
    // F1 spans both sleeps, 30 + 40 ms.
    EXPECT_GE(t1, 70);
    // Exact in spite of the sleeps: the same rounded figure was added to F2's time and to F1's
    // child time.
    EXPECT_EQ(p1, t1 - t2);
    EXPECT_EQ(c1, 1u);
    EXPECT_EQ(c2, 1u);
}

TEST(Profiler, WatchPointsReportOnlyWhatWasLeftSinceThen)
{
    CProfiler profiler;
    const auto a = profiler.GetNextID("A");
    profiler.EnterFunction(a);
    profiler.LeaveFunction(a);
    profiler.SetWatchPoint("w");
    // The call of A came before the snapshot, so its count difference is 0 and only the heading is
    // left.
    EXPECT_EQ(profiler.GetWatchPoint("w"), "\nProfiling: w\n\t");
    EXPECT_EQ(profiler.GetWatchPoint("none"), "");

    // Registered after the watch point, and left once: full figures.
    const auto late = profiler.GetNextID("Late");
    profiler.EnterFunction(late);
    profiler.LeaveFunction(late);
    EXPECT_EQ(profiler.GetWatchPoint("w"), "\nProfiling: w\n\t\t Late\t time\t 0\t plain time\t 0\t count\t 1\n");
    // A report changes nothing it reads.
    EXPECT_EQ(profiler.GetWatchPoint("w"), profiler.GetWatchPoint("w"));

    // Equal times keep id order.
    profiler.EnterFunction(a);
    profiler.LeaveFunction(a);
    EXPECT_EQ(profiler.GetWatchPoint("w"), "\nProfiling: w\n\t"
                                           "\t A\t time\t 0\t plain time\t 0\t count\t 1\n"
                                           "\t Late\t time\t 0\t plain time\t 0\t count\t 1\n");
}

TEST(Profiler, CallStackInnermostFirstUpToTheDepth)
{
    CProfiler profiler;
    for (const char* name : {"F1", "F2", "F3"})
        profiler.EnterFunction(profiler.GetNextID(name));
    // Each name is followed by a line break and a tab, so the text ends in them even after the
    // last name.
    EXPECT_EQ(profiler.GetCallStack(2), "Call stack:\n\tF3\n\tF2\n\t");
    EXPECT_EQ(profiler.GetCallStack(0), "Call stack:\n\t");
    EXPECT_EQ(profiler.GetCallStack(10), "Call stack:\n\tF3\n\tF2\n\tF1\n\t");
    // A leave takes the innermost element, whatever its id.
    profiler.LeaveFunction(1);
    // Id 1 is F1, yet F3 is the one that went, because LeaveFunction uses the id for the figures
    // and not for the stack.
    EXPECT_EQ(profiler.GetCallStack(10), "Call stack:\n\tF2\n\tF1\n\t");
}

TEST(Profiler, LeaveWithoutEnterStillCounts)
{
    CProfiler profiler;
    const auto f = profiler.GetNextID("F");
    profiler.SetWatchPoint("w");
    // With an empty stack there is nothing to pop or to charge; the time runs from GetNextID, a
    // moment ago.
    profiler.LeaveFunction(f);
    EXPECT_EQ(profiler.GetWatchPoint("w"), "\nProfiling: w\n\t\t F\t time\t 0\t plain time\t 0\t count\t 1\n");
}

TEST(Profiler, TimePoints)
{
    CProfiler profiler;
    // A name that was never set gives an empty text, not "0".
    EXPECT_EQ(profiler.GetTimePoint("t"), "");
    profiler.SetTimePoint("t");
    // Whole milliseconds since the point: 0 unless the machine was busy.
    const std::string first = profiler.GetTimePoint("t");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.find_first_not_of("0123456789"), std::string::npos) << first;
    Sleep(15);
    // Both readings run from the same start, so 15 ms or more between them raises the whole
    // milliseconds by at least 15.
    EXPECT_GE(std::stol(profiler.GetTimePoint("t")), std::stol(first) + 15);
}

TEST(Profiler, MemoryBlocksReport)
{
    CProfiler profiler;
    profiler.AddMemBlock(4096, 10, "a.cpp", 1);
    // The same address again: the first block is replaced, hence 4 allocations but 3 unreleased
    // blocks in the report.
    profiler.AddMemBlock(4096, 20, "b.cpp", 2);
    // The largest 64-bit address must print unsigned and sort last; a null file name becomes an
    // empty one.
    profiler.AddMemBlock(18446744073709551615ull, 1, nullptr, 3);
    profiler.AddMemBlock(16, 5, "c.cpp", 4);
    EXPECT_EQ(profiler.MemBlocksStat(), "\nProfiling unreleased memory blocks:"
                                        "\nTotally allocated blocks: 4, totally freed blocks: 0"
                                        "\nunreleased blocks: 3"
                                        "\naddr: 16, size: 5, file: c.cpp, line: 4"
                                        "\naddr: 4096, size: 20, file: b.cpp, line: 2"
                                        "\naddr: 18446744073709551615, size: 1, file: , line: 3");
    profiler.RemoveMemBlock(4096);
    // This address was never added, but the call still counts, which makes the freed total 4.
    profiler.RemoveMemBlock(77);
    profiler.RemoveMemBlock(16);
    profiler.RemoveMemBlock(18446744073709551615ull);
    EXPECT_EQ(profiler.MemBlocksStat(), "\nProfiling unreleased memory blocks:"
                                        "\nTotally allocated blocks: 4, totally freed blocks: 4"
                                        "\nunreleased blocks: 0");
}

TEST(Profiler, DurationUnitNames)
{
    // The unit comes from the duration's period at compile time, so no profiler object is needed.
    EXPECT_STREQ(GetString<std::chrono::milliseconds>(), "ms");
    EXPECT_STREQ(GetString<std::chrono::microseconds>(), "us");
}

// Several threads through the interface, as exporters call it: every leave
// is counted, and the owner's shared pointer destroys the profiler.
TEST(Profiler, ThreadsShareOneProfiler)
{
    auto owner = std::make_shared<CProfiler>();
    // The copy shares the owner's control block, and with it the deleter made for CProfiler, so it
    // does not matter which of the two pointers goes last.
    std::shared_ptr<IProfiler> facade = owner;
    const auto id = facade->GetNextID("work");
    facade->SetWatchPoint("w");
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        // id and t are copied because t changes as the loop goes on; facade may be held by
        // reference as it outlives the joins.
        threads.emplace_back([&facade, id, t] {
            for (int i = 0; i < 500; ++i) {
                facade->EnterFunction(id);
                // Each thread has its own range of addresses, thread 2 for example 2000 to 2499,
                // so no thread replaces or removes another's block.
                facade->AddMemBlock(static_cast<std::uint64_t>(t * 1000 + i), 1, "x", 1);
                facade->LeaveFunction(id);
                facade->RemoveMemBlock(static_cast<std::uint64_t>(t * 1000 + i));
                facade->GetCallStack(3);
            }
        });
    }
    // All threads must be done before the totals are read: 6 threads times 500 rounds make the
    // 3000 expected below.
    for (std::thread& thread : threads)
        thread.join();
    // Only the count is checked. The threads overwrite one another's start in the shared entry, so
    // the time has no fixed value.
    EXPECT_NE(facade->GetWatchPoint("w").find("\t count\t 3000\n"), std::string::npos);
    EXPECT_NE(facade->MemBlocksStat().find("allocated blocks: 3000, totally freed blocks: 3000"), std::string::npos);
}

} // namespace
