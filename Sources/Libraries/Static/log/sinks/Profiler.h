// CProfiler: the run's profiler sink. It measures named code sections in
// whole milliseconds of the monotonic clock, keeps snapshots of those
// measurements (watch points) to report the work done between two moments,
// keeps named moments (time points) and a register of memory blocks for a
// leak report. It writes nothing: every report is returned as text for the
// caller to put into the trace.
//
// One recursive mutex serialises every operation, so any thread may call it;
// the measurements are not per thread: all threads share one call stack, and
// a leave charges its time to whatever entry is innermost at that moment.
//
// IProfiler has no virtual destructor: hold a CProfiler through a shared
// pointer made for CProfiler itself.
#pragma once

#include "runtime/logging/IProfiler.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <ratio>
#include <string>
#include <vector>

struct CProfInfo {
    std::int64_t time = 0;       // ms between entering and leaving, all calls
    std::int64_t childTime = 0;  // ms of calls left while this stood right below them
    std::uint64_t count = 0;     // times left
    std::string name;
    std::chrono::steady_clock::time_point start;

    bool operator<(const CProfInfo& other) const { return time < other.time; }
};

struct CMemBlockInfo {
    std::uint64_t size = 0;
    std::string file;
    std::uint64_t line = 0;
};

class CProfiler : public IProfiler {
public:
    CProfiler() = default;
    virtual ~CProfiler() = default;
    CProfiler(const CProfiler&) = delete;
    CProfiler& operator=(const CProfiler&) = delete;

    // Ids count from 1 in the order of the calls; a name registered again
    // gets a separate entry.
    std::uint64_t GetNextID(const std::string& name) override;
    void EnterFunction(std::uint64_t id) override;
    void LeaveFunction(std::uint64_t id) override;
    void SetWatchPoint(const std::string& name) override;
    std::string GetWatchPoint(const std::string& name) override;
    // At most depth entries of the call stack, innermost first.
    std::string GetCallStack(std::uint64_t depth) override;
    void SetTimePoint(const std::string& name) override;
    std::string GetTimePoint(const std::string& name) override;
    void AddMemBlock(std::uint64_t address, std::uint64_t size, const char* file, std::uint64_t line) override;
    void RemoveMemBlock(std::uint64_t address) override;
    void SetMemPoint() override {}
    std::string MemBlocksStat() override;

    // The profile report of the entries, least time first.
    std::string GetProfilerInfo(std::vector<CProfInfo> entries, const std::string& title);

private:
    std::recursive_mutex m_mutex;
    std::int32_t m_allocated = 0;
    std::int32_t m_freed = 0;
    std::vector<CProfInfo> m_entries;
    std::map<std::uint64_t, CMemBlockInfo> m_blocks;
    std::map<std::string, std::vector<CProfInfo> > m_watchPoints;
    std::map<std::string, std::chrono::steady_clock::time_point> m_timePoints;
    std::deque<std::uint64_t> m_callStack;
};

// The short unit name of a clock duration type.
template <class Duration>
constexpr const char* GetString()
{
    if constexpr (std::is_same_v<typename Duration::period, std::milli>)
        return "ms";
    else if constexpr (std::is_same_v<typename Duration::period, std::micro>)
        return "us";
    else
        return "";
}
