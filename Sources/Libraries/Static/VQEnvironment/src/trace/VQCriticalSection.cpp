/*
 * Creates, locks, unlocks and destroys one default-attribute POSIX mutex; a failed creation raises
 * VQERR_THREAD with the text of the code that pthread_mutex_init returns.
 */
#include "trace/VQCriticalSection.h"

#include <cstring>

#include "buffers/VQException.h"

namespace Vqe {

VQCriticalSection::VQCriticalSection()
{
    const int rc = ::pthread_mutex_init(&m_mutex, nullptr);
    if (rc != 0)
        VQ_THROW(VQERR_THREAD, "cannot create a mutex: %s", std::strerror(rc));
}

VQCriticalSection::~VQCriticalSection()
{
    ::pthread_mutex_destroy(&m_mutex);
}

void VQCriticalSection::Lock()
{
    ::pthread_mutex_lock(&m_mutex);
}

void VQCriticalSection::Unlock()
{
    ::pthread_mutex_unlock(&m_mutex);
}

} // namespace Vqe
