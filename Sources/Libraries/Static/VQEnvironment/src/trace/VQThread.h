// A thread object of the launcher's trace unit, with sleeping and the
// thread identifier. The launcher itself runs on one thread.
#pragma once

#include <cstdint>
#include <pthread.h>

#include "trace/VQCriticalSection.h"

namespace Vqe {

struct VQThreadParam {
    int m_nCode = 0;
    void* m_pUser = nullptr;
};

using VQThreadRoutine = void (*)(VQThreadParam* param);

class VQThread {
public:
    VQThread(VQThreadRoutine routine, void* user);
    VQThread(const VQThread&) = delete;
    VQThread& operator=(const VQThread&) = delete;
    // Ends a running thread as Terminate does.
    virtual ~VQThread();

    // Starts the routine on a new thread unless one runs; raises
    // VQERR_THREAD when the thread cannot be started.
    void Create();
    // Joins the running thread; returns at once when none runs.
    void Wait();
    // Stops the running thread and waits until it is gone, so that neither
    // the thread nor its routine outlives this object.
    void Terminate();
    // Runs the routine on the calling thread.
    void Main();

    bool IsRunning();

private:
    static void* Start(void* self);

    pthread_t m_handle{};
    VQCriticalSection m_lock;
    bool m_running = false;
    VQThreadRoutine m_routine;
    void* m_user;
};

// Sleeps whole seconds; a signal does not cut the sleep short.
void VQSleep(unsigned seconds);
std::uint64_t VQGetCurrentThreadId();

} // namespace Vqe
