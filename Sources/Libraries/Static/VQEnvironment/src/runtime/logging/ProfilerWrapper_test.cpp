/*
 * Checks the facade's forwarding with a fake sink that writes each state-changing call as one text
 * line, so a test can compare whole call sequences, order included. The queries of the fake return
 * fixed or echoed text and are not recorded. The attached sink is static and outlives a test,
 * which is why the fixture clears it on both sides.
 */
#include "runtime/logging/ProfilerWrapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingProfiler : public IProfiler {
public:
    std::uint64_t GetNextID(const std::string& name) override
    {
        calls.push_back("id " + name);
        // Incremented before it is returned, so the first id is 1 and the fake never hands out 0,
        // the id the facade ignores.
        return ++lastId;
    }
    void EnterFunction(std::uint64_t id) override { calls.push_back("enter " + std::to_string(id)); }
    void LeaveFunction(std::uint64_t id) override { calls.push_back("leave " + std::to_string(id)); }
    void SetWatchPoint(const std::string& name) override { calls.push_back("watch " + name); }
    std::string GetWatchPoint(const std::string& name) override { return "\nProfiling: " + name; }
    std::string GetCallStack(std::uint64_t id) override { return "stack " + std::to_string(id); }
    void SetTimePoint(const std::string& name) override { calls.push_back("time " + name); }
    std::string GetTimePoint(const std::string&) override { return "5"; }
    void AddMemBlock(std::uint64_t a, std::uint64_t s, const char* f, std::uint64_t l) override
    {
        calls.push_back("add " + std::to_string(a) + " " + std::to_string(s) + " " + f + " " + std::to_string(l));
    }
    void RemoveMemBlock(std::uint64_t a) override { calls.push_back("remove " + std::to_string(a)); }
    void SetMemPoint() override { calls.push_back("mempoint"); }
    std::string MemBlocksStat() override { return "stat"; }

    std::vector<std::string> calls;
    std::uint64_t lastId = 0;
};

class ProfilerWrapperTest : public ::testing::Test {
protected:
    // Detaches whatever is attached, so each test starts without a sink and attaches its own after
    // creating it.
    void SetUp() override { CProfilerWrapper::Init(nullptr); }
    void TearDown() override { CProfilerWrapper::Init(nullptr); }
};

TEST_F(ProfilerWrapperTest, WithoutSinkNothingHappensAndQueriesAreEmpty)
{
    EXPECT_EQ(CProfilerWrapper::GetNextID("f"), 0u);
    EXPECT_EQ(CProfilerWrapper::GetWatchPoint("w"), "");
    EXPECT_EQ(CProfilerWrapper::GetTimePoint("t"), "");
    EXPECT_EQ(CProfilerWrapper::GetCallStack(1), "");
    EXPECT_EQ(CProfilerWrapper::MemBlocksStat(), "");
    // These calls return nothing to compare; the test asks only that they run through without a
    // sink.
    CProfilerWrapper::EnterFunction(1);
    CProfilerWrapper::SetWatchPoint("w");
    { CProfilerHelper scope(1); }
}

TEST_F(ProfilerWrapperTest, ForwardsToTheSinkAndIgnoresIdZero)
{
    auto sink = std::make_shared<RecordingProfiler>();
    CProfilerWrapper::Init(sink);
    std::uint64_t id = CProfilerWrapper::GetNextID("Proc\xC3\xA9");
    CProfilerWrapper::EnterFunction(id);
    // The pair with id 0 must leave no trace in the list compared below, nor may the helper built
    // with 0.
    CProfilerWrapper::EnterFunction(0);
    CProfilerWrapper::LeaveFunction(0);
    CProfilerWrapper::LeaveFunction(id);
    CProfilerWrapper::SetWatchPoint("w");
    CProfilerWrapper::SetTimePoint("t");
    CProfilerWrapper::AddMemBlock(16, 32, "a.cpp", 7);
    CProfilerWrapper::RemoveMemBlock(16);
    CProfilerWrapper::SetMemPoint();
    { CProfilerHelper unprofiled(0); }
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"id Proc\xC3\xA9", "enter 1", "leave 1", "watch w", "time t",
                                                     "add 16 32 a.cpp 7", "remove 16", "mempoint"}));
    EXPECT_EQ(CProfilerWrapper::GetWatchPoint("w"), "\nProfiling: w");
    // The query forwards even id 0, in contrast to enter and leave.
    EXPECT_EQ(CProfilerWrapper::GetCallStack(0), "stack 0");
    EXPECT_EQ(CProfilerWrapper::GetTimePoint("t"), "5");
    EXPECT_EQ(CProfilerWrapper::MemBlocksStat(), "stat");
}

TEST_F(ProfilerWrapperTest, AnIdObtainedWithoutSinkIsNeverTimed)
{
    // Taken before a sink exists, so the id is 0 and stays untimed after one is attached.
    std::uint64_t id = CProfilerWrapper::GetNextID("f");
    auto sink = std::make_shared<RecordingProfiler>();
    CProfilerWrapper::Init(sink);
    { CProfilerHelper scope(id); }
    CProfilerWrapper::EnterFunction(id);
    EXPECT_TRUE(sink->calls.empty());
}

TEST_F(ProfilerWrapperTest, HelperLeavesTheSinkThatSawItsEnter)
{
    auto first = std::make_shared<RecordingProfiler>();
    auto second = std::make_shared<RecordingProfiler>();
    CProfilerWrapper::Init(first);
    {
        CProfilerHelper scope(9);
        // The swap happens while scope is alive. Its destructor must still report to first, where
        // the enter went, and second must see nothing.
        CProfilerWrapper::Init(second);
    }
    EXPECT_EQ(first->calls, (std::vector<std::string>{"enter 9", "leave 9"}));
    EXPECT_TRUE(second->calls.empty());
}

} // namespace
