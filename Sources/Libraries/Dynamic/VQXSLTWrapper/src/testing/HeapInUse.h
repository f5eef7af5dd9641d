// Bytes of heap in use by the whole process, for tests that must show that
// memory they made something allocate is given back (and not rely on the
// leak checker at exit alone, which a build without sanitizers lacks).
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocator statistics (its public interface; the
// header is not installed with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace xsltwrap::testing {

inline std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

} // namespace xsltwrap::testing
