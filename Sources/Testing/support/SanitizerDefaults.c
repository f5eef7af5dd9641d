/*
 * The AddressSanitizer settings every program of a sanitized tree starts
 * with, compiled into each of them (the test programs, the converter, the
 * launcher, the helper programs the tests run), beneath whatever
 * ASAN_OPTIONS a test or a script sets: those name the keys they need
 * (detect_leaks, halt_on_error) and replace the variable whole, so the
 * bound on memory must not live in the variable.
 *
 * The quarantine keeps freed blocks out of reuse so that a use after free
 * is caught; at its default of 256 MB a thread, beside the redzones, the
 * converter held 2.4 GB on a 400 KB dump where the release program holds
 * 90 MB, and eight test jobs of such programs ran a 16 GB machine out of
 * memory. 16 MB still holds the blocks freed in the last several
 * statements of a conversion, where a stale pointer is read.
 */
#if defined(__SANITIZE_ADDRESS__)
#define MORVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVANE_ASAN 1
#endif
#endif

#ifdef MORVANE_ASAN
/* Weak, so that a test program that needs settings of its own (the
 * environment library's allocation-failure tests) defines them whole and
 * its definition is the one the program starts with. */
__attribute__((weak, visibility("default"), used)) const char* __asan_default_options(void);

const char* __asan_default_options(void)
{
    return "quarantine_size_mb=16:thread_local_quarantine_size_kb=256";
}
#endif
