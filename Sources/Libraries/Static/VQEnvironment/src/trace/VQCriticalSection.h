// The lock of the launcher's trace and profiler: one non-recursive POSIX
// mutex. A holder must not lock it again.
#pragma once

#include <pthread.h>

namespace Vqe {

// Code of the VQException raised when a mutex or a thread cannot be made.
inline constexpr int VQERR_THREAD = -994;

class VQCriticalSection {
public:
    // Raises VQERR_THREAD when the mutex cannot be created.
    VQCriticalSection();
    VQCriticalSection(const VQCriticalSection&) = delete;
    VQCriticalSection& operator=(const VQCriticalSection&) = delete;
    virtual ~VQCriticalSection();

    virtual void Lock();
    virtual void Unlock();

private:
    pthread_mutex_t m_mutex;
};

// Holds the lock for a scope, so that an exception on the way out still
// releases it.
class VQLockGuard {
public:
    explicit VQLockGuard(VQCriticalSection& section) : m_section(section) { m_section.Lock(); }
    ~VQLockGuard() { m_section.Unlock(); }
    VQLockGuard(const VQLockGuard&) = delete;
    VQLockGuard& operator=(const VQLockGuard&) = delete;

private:
    VQCriticalSection& m_section;
};

} // namespace Vqe
