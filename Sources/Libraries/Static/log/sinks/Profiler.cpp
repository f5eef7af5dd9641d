/*
 * Times registered sections and renders the figures as text. GetNextID creates an entry;
 * EnterFunction stamps its start and pushes it on the call stack, and LeaveFunction adds the
 * elapsed time, pops the stack and charges the same time to the entry then on top. SetWatchPoint
 * copies all the entries, and GetWatchPoint subtracts that copy from the present figures. Time
 * points and the memory block register are kept apart from the entries, under the same mutex.
 */
#include "sinks/Profiler.h"

#include <algorithm>

namespace {

std::int64_t WholeMilliseconds(std::chrono::steady_clock::duration elapsed)
{
    // duration_cast cuts towards zero, so a call of 0.9 ms yields 0.
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

} // namespace

std::uint64_t CProfiler::GetNextID(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    CProfInfo entry;
    entry.name = name;
    // A leave without an enter measures from the registration, not from the
    // clock's epoch.
    entry.start = std::chrono::steady_clock::now();
    m_entries.push_back(entry);
    // Snapshots keep one element per id, so that a report can pair them.
    for (auto& [watchName, snapshot] : m_watchPoints) {
        CProfInfo zero;
        zero.name = name;
        snapshot.push_back(zero);
    }
    // The size after the push is the new id, so id N lives at index N - 1. Entries are never
    // removed, which keeps an id valid for the profiler's life.
    return m_entries.size();
}

void CProfiler::EnterFunction(std::uint64_t id)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (id == 0 || id > m_entries.size())
        return;
    m_entries[id - 1].start = std::chrono::steady_clock::now();
    // The stack holds indexes, not ids, so its elements go into m_entries without the - 1.
    m_callStack.push_back(id - 1);
}

void CProfiler::LeaveFunction(std::uint64_t id)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (id == 0 || id > m_entries.size())
        return;
    CProfInfo& entry = m_entries[id - 1];
    const std::int64_t elapsed = WholeMilliseconds(std::chrono::steady_clock::now() - entry.start);
    ++entry.count;
    entry.time += elapsed;
    // The pop comes before the charge, so that back() is then the caller. With F2 left after 30 ms
    // inside F1, F2 goes and F1 gets 30 ms of child time. An outermost call leaves the stack empty
    // and charges no one.
    if (!m_callStack.empty())
        m_callStack.pop_back();
    if (!m_callStack.empty())
        m_entries[m_callStack.back()].childTime += elapsed;
}

void CProfiler::SetWatchPoint(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // A full copy, which replaces an earlier watch point of the same name.
    m_watchPoints[name] = m_entries;
}

std::string CProfiler::GetWatchPoint(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto found = m_watchPoints.find(name);
    if (found == m_watchPoints.end())
        return std::string();
    const std::vector<CProfInfo>& snapshot = found->second;
    std::vector<CProfInfo> difference;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const CProfInfo& now = m_entries[i];
        if (i < snapshot.size()) {
            CProfInfo delta;
            delta.name = snapshot[i].name;
            delta.time = now.time - snapshot[i].time;
            delta.childTime = now.childTime - snapshot[i].childTime;
            delta.count = now.count - snapshot[i].count;
            // Sections not left since the snapshot are omitted, also one that is still running.
            if (delta.count != 0)
                difference.push_back(delta);
        } else if (now.count != 0) {
            difference.push_back(now);
        }
    }
    // GetProfilerInfo locks m_mutex again on this thread, which is why the mutex has to be
    // recursive.
    return GetProfilerInfo(std::move(difference), name);
}

std::string CProfiler::GetCallStack(std::uint64_t depth)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::string text = "Call stack:\n\t";
    std::uint64_t listed = 0;
    for (auto it = m_callStack.rbegin(); it != m_callStack.rend() && listed < depth; ++it, ++listed) {
        text += m_entries[*it].name;
        text += "\n\t";
    }
    return text;
}

void CProfiler::SetTimePoint(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_timePoints[name] = std::chrono::steady_clock::now();
}

std::string CProfiler::GetTimePoint(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto found = m_timePoints.find(name);
    if (found == m_timePoints.end())
        return std::string();
    // A point that was just set gives "0", which a caller can tell from the empty text for an
    // unknown name.
    return std::to_string(WholeMilliseconds(std::chrono::steady_clock::now() - found->second));
}

void CProfiler::AddMemBlock(std::uint64_t address, std::uint64_t size, const char* file, std::uint64_t line)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // An address added again replaces its block, while m_allocated still counts both calls.
    m_blocks[address] = CMemBlockInfo{size, file ? file : "", line};
    ++m_allocated;
}

void CProfiler::RemoveMemBlock(std::uint64_t address)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_blocks.erase(address);
    // Counts calls, not blocks found: an address that is not in the register erases nothing and is
    // still counted.
    ++m_freed;
}

std::string CProfiler::MemBlocksStat()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::string text = "\nProfiling unreleased memory blocks:";
    text += "\nTotally allocated blocks: " + std::to_string(m_allocated) +
            ", totally freed blocks: " + std::to_string(m_freed);
    text += "\nunreleased blocks: " + std::to_string(m_blocks.size());
    for (const auto& [address, block] : m_blocks) {
        text += "\naddr: " + std::to_string(address) + ", size: " + std::to_string(block.size) +
                ", file: " + block.file + ", line: " + std::to_string(block.line);
    }
    return text;
}

std::string CProfiler::GetProfilerInfo(std::vector<CProfInfo> entries, const std::string& title)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Ordered by total time alone; the stable sort leaves entries of equal time in the order they
    // came, which is id order for a watch point.
    std::stable_sort(entries.begin(), entries.end());
    std::string text = "\nProfiling: " + title + "\n\t";
    for (const CProfInfo& entry : entries) {
        // Plain time is the entry's own share: 70 ms in all with 30 ms in calls below it gives 40.
        text += "\t " + entry.name + "\t time\t " + std::to_string(entry.time) + "\t plain time\t " +
                std::to_string(entry.time - entry.childTime) + "\t count\t " + std::to_string(entry.count) + "\n";
    }
    return text;
}
