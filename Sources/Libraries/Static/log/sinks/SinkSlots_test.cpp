// The converter makes the sinks and every deliverable calls them through
// ILog and IProfiler, so the slot of each operation is a contract between
// deliverables. Under the Itanium C++ ABI a pointer to a virtual member
// function holds 1 + the byte offset of its slot.
#include "sinks/Log.h"
#include "sinks/Profiler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

template <class M>
long SlotOf(M member)
{
    static_assert(sizeof(M) == 2 * sizeof(void*));
    std::uintptr_t raw[2];
    std::memcpy(raw, &member, sizeof raw);
    EXPECT_EQ(raw[0] % sizeof(void*), 1u) << "not a virtual operation";
    return static_cast<long>((raw[0] - 1) / sizeof(void*));
}

TEST(SinkSlots, LogSinkOperationsInOrderDestructorLast)
{
    const long slots[] = {
        SlotOf(&ILog::SetTraceMode), SlotOf(&ILog::WriteLog),      SlotOf(&ILog::WriteLogScreen),
        SlotOf(&ILog::WriteTrace),   SlotOf(&ILog::WriteTraceFV),  SlotOf(&ILog::WriteTraceF),
        SlotOf(&ILog::WriteLogFile), SlotOf(&ILog::SetLog),        SlotOf(&ILog::WriteProfile),
        SlotOf(&ILog::GetTraceLevel),
    };
    for (long i = 0; i < static_cast<long>(std::size(slots)); ++i)
        EXPECT_EQ(slots[i], i);
    // The two destructor entries follow: a table of exactly twelve slots.
    struct Probe : CLog {
        using CLog::CLog;
        virtual int Next() { return 1; }
    };
    EXPECT_EQ(SlotOf(&Probe::Next), 12);
}

TEST(SinkSlots, ProfilerOperationsInOrderWithoutDestructor)
{
    const long slots[] = {
        SlotOf(&IProfiler::GetNextID),     SlotOf(&IProfiler::EnterFunction), SlotOf(&IProfiler::LeaveFunction),
        SlotOf(&IProfiler::SetWatchPoint), SlotOf(&IProfiler::GetWatchPoint), SlotOf(&IProfiler::GetCallStack),
        SlotOf(&IProfiler::SetTimePoint),  SlotOf(&IProfiler::GetTimePoint),  SlotOf(&IProfiler::AddMemBlock),
        SlotOf(&IProfiler::RemoveMemBlock), SlotOf(&IProfiler::SetMemPoint),  SlotOf(&IProfiler::MemBlocksStat),
    };
    for (long i = 0; i < static_cast<long>(std::size(slots)); ++i)
        EXPECT_EQ(slots[i], i);
}

} // namespace
