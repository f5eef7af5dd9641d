/*
 * Forwards profiling calls to one shared sink kept in a static pointer. The forwarding methods
 * take their own shared_ptr copy through Sink(), which holds the mutex only while copying, and
 * call the sink after the mutex is released. That copy keeps the sink alive for the call even if
 * Init replaces it on another thread. CProfilerHelper holds its copy for its whole lifetime
 * instead.
 */
#include "runtime/logging/ProfilerWrapper.h"

#include <mutex>
#include <utility>

std::shared_ptr<IProfiler> CProfilerWrapper::m_spProfiler;

namespace {

// Guards the sink pointer only; the sink guards its own records.
std::mutex _mutex_profiler;

} // namespace

void CProfilerWrapper::Init(std::shared_ptr<IProfiler> sink)
{
    std::lock_guard<std::mutex> lock(_mutex_profiler);
    m_spProfiler = std::move(sink);
}

std::shared_ptr<IProfiler> CProfilerWrapper::Sink()
{
    std::lock_guard<std::mutex> lock(_mutex_profiler);
    return m_spProfiler;
}

std::uint64_t CProfilerWrapper::GetNextID(const Vqe::U8CString& name)
{
    std::shared_ptr<IProfiler> sink = Sink();
    return sink ? sink->GetNextID(name.str()) : 0;
}

void CProfilerWrapper::EnterFunction(std::uint64_t id)
{
    // GetNextID gives 0 when no sink is attached, so such ids are dropped here before the mutex is
    // touched.
    if (id == 0)
        return;
    if (std::shared_ptr<IProfiler> sink = Sink())
        sink->EnterFunction(id);
}

void CProfilerWrapper::LeaveFunction(std::uint64_t id)
{
    if (id == 0)
        return;
    if (std::shared_ptr<IProfiler> sink = Sink())
        sink->LeaveFunction(id);
}

void CProfilerWrapper::SetWatchPoint(const Vqe::U8CString& name)
{
    if (std::shared_ptr<IProfiler> sink = Sink())
        sink->SetWatchPoint(name.str());
}

std::string CProfilerWrapper::GetWatchPoint(const Vqe::U8CString& name)
{
    std::shared_ptr<IProfiler> sink = Sink();
    return sink ? sink->GetWatchPoint(name.str()) : std::string();
}

std::string CProfilerWrapper::GetCallStack(std::uint64_t id)
{
    // Unlike enter and leave, id 0 is passed on, and the sink decides what it yields.
    std::shared_ptr<IProfiler> sink = Sink();
    return sink ? sink->GetCallStack(id) : std::string();
}

void CProfilerWrapper::SetTimePoint(const Vqe::U8CString& name)
{
    if (std::shared_ptr<IProfiler> sink = Sink())
        sink->SetTimePoint(name.str());
}

std::string CProfilerWrapper::GetTimePoint(const Vqe::U8CString& name)
{
    std::shared_ptr<IProfiler> sink = Sink();
    return sink ? sink->GetTimePoint(name.str()) : std::string();
}

void CProfilerWrapper::AddMemBlock(std::uint64_t address, std::uint64_t size, const char* file, std::uint64_t line)
{
    if (std::shared_ptr<IProfiler> sink = Sink())
        sink->AddMemBlock(address, size, file, line);
}

void CProfilerWrapper::RemoveMemBlock(std::uint64_t address)
{
    if (std::shared_ptr<IProfiler> sink = Sink())
        sink->RemoveMemBlock(address);
}

void CProfilerWrapper::SetMemPoint()
{
    if (std::shared_ptr<IProfiler> sink = Sink())
        sink->SetMemPoint();
}

std::string CProfilerWrapper::MemBlocksStat()
{
    std::shared_ptr<IProfiler> sink = Sink();
    return sink ? sink->MemBlocksStat() : std::string();
}

CProfilerHelper::CProfilerHelper(std::uint64_t id) : m_id(id)
{
    // Returning with m_sink still empty is what makes the destructor skip the leave for id 0.
    if (m_id == 0)
        return;
    m_sink = CProfilerWrapper::Sink();
    if (m_sink)
        m_sink->EnterFunction(m_id);
}

CProfilerHelper::~CProfilerHelper()
{
    // Tests the stored pointer rather than the current sink: one attached after construction never
    // gets a leave without its enter.
    if (m_sink)
        m_sink->LeaveFunction(m_id);
}
