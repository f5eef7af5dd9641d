// The profiler sink that the host attaches to the profiling facade
// (CProfilerWrapper::Init) of each deliverable. A profiled function is known
// by the id the sink hands out for its name; the sink guards its records
// itself, so it may be called from several threads.
#pragma once

#include <cstdint>
#include <string>

class IProfiler {
public:
    virtual std::uint64_t GetNextID(const std::string& name) = 0;
    virtual void EnterFunction(std::uint64_t id) = 0;
    virtual void LeaveFunction(std::uint64_t id) = 0;
    virtual void SetWatchPoint(const std::string& name) = 0;
    // The profiling report of the records since that watch point.
    virtual std::string GetWatchPoint(const std::string& name) = 0;
    virtual std::string GetCallStack(std::uint64_t id) = 0;
    virtual void SetTimePoint(const std::string& name) = 0;
    // Milliseconds since SetTimePoint of that name, "" when there is none.
    virtual std::string GetTimePoint(const std::string& name) = 0;
    virtual void AddMemBlock(std::uint64_t address, std::uint64_t size, const char* file, std::uint64_t line) = 0;
    virtual void RemoveMemBlock(std::uint64_t address) = 0;
    virtual void SetMemPoint() = 0;
    virtual std::string MemBlocksStat() = 0;

protected:
    // Sinks are owned through shared pointers to their own class; deleting
    // one through this interface is not allowed.
    ~IProfiler() = default;
};
