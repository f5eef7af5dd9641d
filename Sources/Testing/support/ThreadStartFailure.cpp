#include "support/ThreadStartFailure.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <pthread.h>

namespace {

std::atomic<int> refused{0};
std::atomic<int> starts{0};

using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

} // namespace

namespace morvane::testing {

void RefuseThreadStart(int n)
{
    starts = 0;
    refused = n;
}

int ThreadStarts()
{
    return starts.load();
}

} // namespace morvane::testing

// The program's own definition comes first in symbol look-up, so
// std::thread reaches it; the next definition (the sanitizer's, or the C
// library's) does the real work.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument)
{
    static const Create next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    const int n = ++starts;
    if (n == refused.load())
        return EAGAIN;
    return next(thread, attributes, start, argument);
}
