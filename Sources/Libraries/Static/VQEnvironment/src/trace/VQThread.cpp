#include "trace/VQThread.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "buffers/VQException.h"

namespace Vqe {

VQThread::VQThread(VQThreadRoutine routine, void* user) : m_routine(routine), m_user(user) {}

VQThread::~VQThread()
{
    Terminate();
}

void* VQThread::Start(void* self)
{
    auto* thread = static_cast<VQThread*>(self);
    VQThreadParam param;
    {
        VQLockGuard guard(thread->m_lock);
        param.m_pUser = thread->m_user;
    }
    if (thread->m_routine)
        thread->m_routine(&param);
    VQLockGuard guard(thread->m_lock);
    thread->m_running = false;
    return nullptr;
}

void VQThread::Create()
{
    VQLockGuard guard(m_lock);
    if (m_running)
        return;
    // A run that has ended is joined before the next one starts; its thread
    // no longer needs the lock.
    if (m_handle != pthread_t{}) {
        ::pthread_join(m_handle, nullptr);
        m_handle = pthread_t{};
    }
    const int rc = ::pthread_create(&m_handle, nullptr, &VQThread::Start, this);
    if (rc != 0)
        VQ_THROW(VQERR_THREAD, "cannot start a thread: %s", std::strerror(rc));
    m_running = true;
}

void VQThread::Wait()
{
    pthread_t handle{};
    bool joinable = false;
    {
        VQLockGuard guard(m_lock);
        // A finished thread still has to be joined once; m_handle stays
        // valid until then.
        if (m_handle != pthread_t{}) {
            handle = m_handle;
            m_handle = pthread_t{};
            joinable = true;
        }
    }
    if (joinable)
        ::pthread_join(handle, nullptr);
}

void VQThread::Terminate()
{
    pthread_t handle{};
    bool running = false;
    bool joinable = false;
    {
        VQLockGuard guard(m_lock);
        if (m_handle != pthread_t{}) {
            handle = m_handle;
            running = m_running;
            joinable = true;
            m_handle = pthread_t{};
            m_running = false;
        }
    }
    if (!joinable)
        return;
    // Cancellation rather than a process-wide termination signal, and a join
    // after it: the thread's routine must not run on past this object.
    if (running)
        ::pthread_cancel(handle);
    ::pthread_join(handle, nullptr);
}

void VQThread::Main()
{
    VQThreadParam param;
    param.m_pUser = m_user;
    if (m_routine)
        m_routine(&param);
    VQLockGuard guard(m_lock);
    m_running = false;
}

bool VQThread::IsRunning()
{
    VQLockGuard guard(m_lock);
    return m_running;
}

void VQSleep(unsigned seconds)
{
    struct timespec left {static_cast<time_t>(seconds), 0};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

std::uint64_t VQGetCurrentThreadId()
{
    return static_cast<std::uint64_t>(::pthread_self());
}

} // namespace Vqe
