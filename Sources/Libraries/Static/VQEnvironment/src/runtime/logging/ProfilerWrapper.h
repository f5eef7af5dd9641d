// CProfilerWrapper: the door through which components time their functions,
// mark watch points and time points and account for memory blocks. Every
// call goes to the profiler sink the host attached with Init; without one,
// calls do nothing and queries return 0 or "". Nothing is buffered: an id
// obtained without a sink is 0, and id 0 is never timed.
//
// Each deliverable has its own facade state; the host hands its sink to each
// plug-in (set_Profiler).
#pragma once

#include "runtime/logging/IProfiler.h"
#include "strings/U8CString.h"

#include <cstdint>
#include <memory>
#include <string>

class CProfilerWrapper {
public:
    // Attaches, replaces or (with an empty pointer) detaches the sink.
    static void Init(std::shared_ptr<IProfiler> sink);

    static std::uint64_t GetNextID(const Vqe::U8CString& name);
    static void EnterFunction(std::uint64_t id);
    static void LeaveFunction(std::uint64_t id);
    static void SetWatchPoint(const Vqe::U8CString& name);
    static std::string GetWatchPoint(const Vqe::U8CString& name);
    static std::string GetCallStack(std::uint64_t id);
    static void SetTimePoint(const Vqe::U8CString& name);
    static std::string GetTimePoint(const Vqe::U8CString& name);
    static void AddMemBlock(std::uint64_t address, std::uint64_t size, const char* file, std::uint64_t line);
    static void RemoveMemBlock(std::uint64_t address);
    static void SetMemPoint();
    static std::string MemBlocksStat();

    // The sink attached now (empty when none).
    static std::shared_ptr<IProfiler> Sink();

private:
    static std::shared_ptr<IProfiler> m_spProfiler;
};

// Times one call of a profiled function: enter on construction, leave on
// destruction. The leave goes to the sink that saw the enter, even when the
// facade's sink was replaced in between, so enter and leave always pair up.
class CProfilerHelper {
public:
    explicit CProfilerHelper(std::uint64_t id);
    ~CProfilerHelper();
    CProfilerHelper(const CProfilerHelper&) = delete;
    CProfilerHelper& operator=(const CProfilerHelper&) = delete;

private:
    std::uint64_t m_id;
    std::shared_ptr<IProfiler> m_sink;
};
