/*
 * Gathers time, memory growth and call counts per function, keeps records of memory blocks, and
 * reports both to the trace at debug level. A function gets an id from GetNextId; StartFunction
 * and StopFunction then pair up per thread, each thread borrowing a slot that indexes its call
 * stack and its timer within every function. One lock guards all this state and is still held
 * while a report goes to the trace, so the profiler's lock comes before the trace's. While
 * disabled nothing is recorded, though ids are still handed out.
 */
#include "trace/VQProfiler.h"

#include <algorithm>
#include <unistd.h>

#include "buffers/VQException.h"
#include "trace/VQETrace.h"
#include "trace/VQThread.h"

namespace Vqe {

std::uint64_t GetPhysMemorySize()
{
    // Both factors are widened before the product: 2,097,152 pages of 4,096 bytes give 8 GiB, more
    // than 32 bits hold.
    return static_cast<std::uint64_t>(::sysconf(_SC_PHYS_PAGES)) * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

std::uint64_t GetFreeMemorySize()
{
    return static_cast<std::uint64_t>(::sysconf(_SC_AVPHYS_PAGES)) *
           static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// Counts the whole machine, so the work of other processes shows in the figures as well.
std::uint64_t GetUsedMemorySize()
{
    return GetPhysMemorySize() - GetFreeMemorySize();
}

// Orders by whole time ascending, so the report ends with the most expensive function.
bool ProfInfoLess(const VQProfInfo& a, const VQProfInfo& b)
{
    return a.m_time < b.m_time;
}

VQProfiler& VQProfiler::GetInstance()
{
    static VQProfiler instance;
    return instance;
}

void VQProfiler::SetEnabled(bool enabled)
{
    VQLockGuard guard(m_lock);
    m_enabled = enabled;
}

bool VQProfiler::IsEnabled()
{
    VQLockGuard guard(m_lock);
    return m_enabled;
}

int VQProfiler::GetNextId(const char* name)
{
    VQLockGuard guard(m_lock);
    const int id = m_nextId++;
    // A function that fetches its id while the profiler is off gets no entry, and StartFunction
    // skips that id even after a later switch-on.
    if (m_enabled)
        m_functions[id].m_name = name ? name : "";
    return id;
}

// The caller must hold m_lock. Without a slot and with create false the result is 0, which is also
// a valid slot, so *found has to be looked at first.
std::size_t VQProfiler::SlotOfThisThread(bool create, bool* found)
{
    const auto threadId = static_cast<std::uint32_t>(VQGetCurrentThreadId());
    auto it = m_threadSlots.find(threadId);
    if (it != m_threadSlots.end()) {
        *found = true;
        return it->second;
    }
    *found = false;
    if (!create)
        return 0;
    std::size_t slot;
    // Slots given back are used again, so the slots and the timers per function grow with the
    // threads profiled at once, not with all threads ever seen.
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        slot = m_slots.size();
        m_slots.emplace_back();
    }
    m_slots[slot].m_threadId = threadId;
    m_slots[slot].m_stack.clear();
    m_threadSlots[threadId] = slot;
    *found = true;
    return slot;
}

void VQProfiler::StartFunction(int id)
{
    VQLockGuard guard(m_lock);
    if (!m_enabled)
        return;
    auto fn = m_functions.find(id);
    if (fn == m_functions.end())
        return;
    bool found = false;
    const std::size_t slot = SlotOfThisThread(true, &found);
    m_slots[slot].m_stack.push_back(id);
    auto& timers = fn->second.m_timers;
    // Timers are added on demand: a first call from slot 3 makes four, of which the other three
    // may stay unused.
    if (timers.size() <= slot)
        timers.resize(slot + 1);
    VQProfTimer& timer = timers[slot];
    // Only the outermost call of a recursion takes the start values; inner calls just raise the
    // depth, so time is not counted twice.
    if (timer.m_depth == 0) {
        timer.m_start.SetCurrentTime();
        timer.m_startMemory = static_cast<int>(GetUsedMemorySize());
    }
    ++timer.m_depth;
}

void VQProfiler::StopFunction(int id)
{
    VQLockGuard guard(m_lock);
    if (!m_enabled)
        return;
    auto fn = m_functions.find(id);
    bool found = false;
    // Looks without creating: a stop must not open a slot for a thread that has none.
    const std::size_t slot = SlotOfThisThread(false, &found);
    // An id this thread never started is ignored.
    if (fn == m_functions.end() || !found || fn->second.m_timers.size() <= slot)
        return;
    VQProfInfo& info = fn->second;
    VQProfTimer& timer = info.m_timers[slot];
    double spent = 0.0;
    int grown = 0;
    // In a recursion three deep the first two stops leave spent at 0 and the last adds the whole
    // time.
    if (timer.m_depth == 1) {
        VQTime now;
        now.SetCurrentTime();
        spent = timer.m_start.DifTime(now);
        grown = static_cast<int>(GetUsedMemorySize()) - timer.m_startMemory;
        info.m_time += spent;
        info.m_memory += grown;
    }
    // Counted at the stop, inner calls of a recursion included, so a call still running is missing
    // from the report.
    ++info.m_count;
    if (timer.m_depth > 0)
        --timer.m_depth;
    auto& stack = m_slots[slot].m_stack;
    // The top is removed without a look at its id, so stops must come in the reverse order of the
    // starts.
    if (!stack.empty())
        stack.pop_back();
    // The thread has left its outermost function: its slot goes back for reuse, and there is no
    // caller to charge.
    if (stack.empty()) {
        m_threadSlots.erase(m_slots[slot].m_threadId);
        m_freeSlots.push_back(slot);
        return;
    }
    auto parent = m_functions.find(stack.back());
    if (parent != m_functions.end()) {
        // The caller is now on top of the stack. If it ran 5.0 seconds, 2.0 of them in this
        // function, its plain time is reported as 3.0.
        parent->second.m_childTime += spent;
        parent->second.m_childMemory += grown;
    }
}

void VQProfiler::AddMemBlock(const void* address, std::uint64_t size, const char* file, int line)
{
    VQLockGuard guard(m_lock);
    if (!m_enabled)
        return;
    MemBlockInfo info;
    info.m_size = size;
    info.m_allocFile = file ? file : "";
    info.m_allocLine = line;
    // Replaces an older record for the same address, as an allocator may hand out a freed address
    // again.
    m_blocks[reinterpret_cast<std::uintptr_t>(address)] = info;
    ++m_allocated;
}

void VQProfiler::RemoveMemBlock(const void* address, const char* file, int line)
{
    VQLockGuard guard(m_lock);
    if (!m_enabled)
        return;
    if (!address) {
        ++m_freed;
        return;
    }
    auto it = m_blocks.find(reinterpret_cast<std::uintptr_t>(address));
    // Blocks without a record, such as those allocated while the profiler was off or before
    // SetMemPoint, are ignored.
    if (it == m_blocks.end())
        return;
    MemBlockInfo& block = it->second;
    // Freed records stay in the map so that a second deletion can be noticed and traced with both
    // earlier places. The guard releases the lock when the exception leaves.
    if (block.m_freed) {
        VQTrace::GetInstance()->Debug(nullptr, "Repeated memory deletion: allocated: %s, %d, deleted: %s, %d",
                                      block.m_allocFile.c_str(), block.m_allocLine, block.m_freeFile.c_str(),
                                      block.m_freeLine);
        VQ_THROW(VQERR_NO_MEMORY, "Cannot free memory at %s, %d, already deleted", file ? file : "", line);
    }
    block.m_freed = true;
    block.m_freeFile = file ? file : "";
    block.m_freeLine = line;
    ++m_freed;
}

// Forgets the blocks so far, so a later MemBlocksStat lists only those allocated after this point.
void VQProfiler::SetMemPoint()
{
    VQLockGuard guard(m_lock);
    if (!m_enabled)
        return;
    m_blocks.clear();
    m_allocated = 0;
    m_freed = 0;
}

void VQProfiler::MemBlocksStat()
{
    VQLockGuard guard(m_lock);
    if (!m_enabled)
        return;
    VQEstring text;
    text.Format("\nProfiling unreleased memory blocks:\nTotally allocated blocks: %d, totally freed blocks: %d\n"
                "unreleased blocks: %d",
                m_allocated, m_freed, static_cast<int>(m_blocks.size()));
    for (const auto& [address, block] : m_blocks) {
        if (block.m_freed)
            continue;
        VQEstring line;
        line.Format("%s\naddr: %d, size: %d, file: %s, line: %d", text.c_str(), static_cast<int>(address),
                    static_cast<int>(block.m_size), block.m_allocFile.c_str(), block.m_allocLine);
        text = line;
    }
    VQTrace::GetInstance()->Debug("MemBlockState", "%s", text.c_str());
}

void VQProfiler::WriteToTrace()
{
    VQLockGuard guard(m_lock);
    if (!m_enabled)
        return;
    VQTrace::GetInstance()->Debug("Profiler", "Profiling results:\n");
    // Sorts copies, leaving m_functions as it is; functions with equal times keep its order.
    std::vector<VQProfInfo> records;
    for (const auto& [id, info] : m_functions)
        records.push_back(info);
    std::stable_sort(records.begin(), records.end(), ProfInfoLess);
    VQEstring text;
    for (const auto& info : records) {
        VQEstring line;
        // Plain values are the whole ones less what the functions called directly from here took.
        line.Format("%s%s:\ttime:\t%2.1f\tplain time:\t%2.1f\tcount\t%d", text.c_str(), info.m_name.c_str(),
                    info.m_time, info.m_time - info.m_childTime, info.m_count);
        text.Format("%s\tmemory(whole/plain):\t%d\t%d\n", line.c_str(), info.m_memory,
                    info.m_memory - info.m_childMemory);
    }
    VQTrace::GetInstance()->Debug("Profiler", "%s", text.c_str());
}

// Lists the calling thread's functions, innermost first; a thread inside no profiled function gets
// the heading alone.
void VQProfiler::WriteCallStack()
{
    VQLockGuard guard(m_lock);
    if (!m_enabled)
        return;
    std::string text = "function call stack\n";
    bool found = false;
    const std::size_t slot = SlotOfThisThread(false, &found);
    if (found) {
        const auto& stack = m_slots[slot].m_stack;
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            auto fn = m_functions.find(*it);
            text += (fn != m_functions.end() ? fn->second.m_name : std::string()) + "\n";
        }
    }
    VQTrace::GetInstance()->Debug("Callstack", "%s", text.c_str());
}

} // namespace Vqe
