// A function-time and memory-block profiler of the launcher's trace unit,
// with the physical-memory queries it measures with. It stays off unless
// VQTrace::SetDetailingLevel(0) switches it on; while off, every operation
// but GetNextId does nothing. Its reports go to the trace as debug lines.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "trace/VQCriticalSection.h"
#include "trace/VQTime.h"

namespace Vqe {

std::uint64_t GetPhysMemorySize();
std::uint64_t GetFreeMemorySize();
std::uint64_t GetUsedMemorySize();

struct VQProfTimer {
    VQTime m_start;
    int m_startMemory = 0;
    int m_depth = 0;
};

struct VQProfInfo {
    std::string m_name;
    std::vector<VQProfTimer> m_timers;  // one per thread slot
    double m_time = 0.0;
    double m_childTime = 0.0;
    int m_count = 0;
    int m_memory = 0;
    int m_childMemory = 0;
};

struct MemBlockInfo {
    std::uint64_t m_size = 0;
    std::string m_allocFile;
    int m_allocLine = 0;
    std::string m_freeFile;
    int m_freeLine = 0;
    bool m_freed = false;
};

bool ProfInfoLess(const VQProfInfo& a, const VQProfInfo& b);

class VQProfiler {
public:
    static VQProfiler& GetInstance();

    void SetEnabled(bool enabled);
    bool IsEnabled();

    // The next function id (from 0), profiler on or off; when on, a record
    // of that name is added too.
    int GetNextId(const char* name);
    void StartFunction(int id);
    void StopFunction(int id);

    void AddMemBlock(const void* address, std::uint64_t size, const char* file, int line);
    // Raises a VQException (-993) for a block freed twice.
    void RemoveMemBlock(const void* address, const char* file, int line);
    void SetMemPoint();
    void MemBlocksStat();

    void WriteToTrace();
    void WriteCallStack();

private:
    VQProfiler() = default;

    struct ThreadSlot {
        std::uint32_t m_threadId = 0;
        std::vector<int> m_stack;
    };

    std::size_t SlotOfThisThread(bool create, bool* found);

    bool m_enabled = false;
    int m_nextId = 0;
    std::map<int, VQProfInfo> m_functions;
    std::map<std::uint32_t, std::size_t> m_threadSlots;
    std::vector<ThreadSlot> m_slots;
    std::vector<std::size_t> m_freeSlots;
    std::map<std::uintptr_t, MemBlockInfo> m_blocks;
    int m_allocated = 0;
    int m_freed = 0;
    VQCriticalSection m_lock;
};

// Times one scope: StartFunction on creation, StopFunction on destruction.
class VQProfHelper {
public:
    explicit VQProfHelper(int id) : m_id(id) { VQProfiler::GetInstance().StartFunction(id); }
    ~VQProfHelper() { VQProfiler::GetInstance().StopFunction(m_id); }
    VQProfHelper(const VQProfHelper&) = delete;
    VQProfHelper& operator=(const VQProfHelper&) = delete;

private:
    int m_id;
};

} // namespace Vqe
