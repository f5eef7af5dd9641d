/*
 * Checks stamp differences and texts against fixed instants, then compares the current time with
 * std::time. The thread tests pass a counter through the user pointer and read it to see how often
 * the routine ran, on its own thread or on the caller's. The last test takes and releases the lock
 * through the guard and by hand.
 */
#include "trace/VQTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <unistd.h>

#include "trace/VQCriticalSection.h"
#include "trace/VQThread.h"

namespace Vqe {
namespace {

// The stamp texts are in local time, so the expected strings hold only in a fixed zone. The
// setting applies to the whole process and stays in force after the object is gone.
struct UtcZone {
    UtcZone()
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
};

TEST(VQTimeTest, DifferenceCountsMilliseconds)
{
    VQTime a, b;
    a.SetTime(43200, 250);
    b.SetTime(43201, 100);
    EXPECT_DOUBLE_EQ(a.DifTime(b), 0.85);
    EXPECT_DOUBLE_EQ(a.DifTime(a), 0.0);
    VQTime zero;
    EXPECT_EQ(zero.GetSeconds(), 0u);
    EXPECT_EQ(zero.GetMilliseconds(), 0u);
}

TEST(VQTimeTest, TextsOfAStamp)
{
    UtcZone utc;
    VQTime t;
    t.SetTime(1797583268, 0);  // 18 December 2026, 08:41:08
    EXPECT_EQ(t.GetTimeStr(), "Dec 18 08:41:08 2026");
    t.SetTime(1796805668, 0);  // 9 December 2026: the day is blank-padded
    EXPECT_EQ(t.GetTimeStr(), "Dec  9 08:41:08 2026");
    const struct tm parts = t.GetTimeStruct();
    // tm_year counts from 1900 and tm_mon from 0, so 2026 is 126 and December is 11.
    EXPECT_EQ(parts.tm_year, 126);
    EXPECT_EQ(parts.tm_mon, 11);
    EXPECT_EQ(parts.tm_mday, 9);

    EXPECT_EQ(VQTime::GetTime().size(), 20u);
    EXPECT_EQ(GetLogTime().size(), 20u);
    const VQEstring date = VQTime::GetDate();
    ASSERT_EQ(date.size(), 9u);
    EXPECT_EQ(date.c_str()[2], ' ');
    EXPECT_EQ(date.c_str()[6], ' ');
}

TEST(VQTimeTest, CurrentTimeIsNow)
{
    VQTime t;
    t.SetCurrentTime();
    const auto now = static_cast<std::uint64_t>(std::time(nullptr));
    EXPECT_LE(t.GetSeconds(), now);
    EXPECT_GE(t.GetSeconds() + 2, now);
    EXPECT_LT(t.GetMilliseconds(), 1000u);
}

void CountRoutine(VQThreadParam* param)
{
    // The counter is a plain int without a lock, so a test should read it only when no thread can
    // still be adding to it.
    ++*static_cast<int*>(param->m_pUser);
    EXPECT_EQ(param->m_nCode, 0);
}

TEST(VQThreadTest, RunsWaitsAndEndsItsThread)
{
    int count = 0;
    VQThread thread(&CountRoutine, &count);
    // Without a thread handle there is nothing to join, so Wait returns at once.
    thread.Wait();  // nothing runs yet
    thread.Create();
    // The join guarantees that the routine has finished and that m_running was cleared before the
    // two checks below.
    thread.Wait();
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(thread.IsRunning());
    // Runs the routine directly on the calling thread, so the count is final on return and no join
    // is needed.
    thread.Main();
    EXPECT_EQ(count, 2);

}

TEST(VQThreadTest, DestroyingAfterTheRoutineEndedJoinsTheThread)
{
    int count = 0;
    {
        VQThread thread(&CountRoutine, &count);
        thread.Create();
        // Create does nothing while a run is marked as running, so the loop waits for the flag to
        // drop; otherwise the second call could be ignored.
        while (thread.IsRunning())
            ::usleep(1000);
        thread.Create();  // a new run once the first has ended
    }
    EXPECT_EQ(count, 2);
}

TEST(VQCriticalSectionTest, LocksAndUnlocks)
{
    VQCriticalSection section;
    {
        VQLockGuard guard(section);
    }
    section.Lock();
    section.Unlock();
}

} // namespace
} // namespace Vqe
