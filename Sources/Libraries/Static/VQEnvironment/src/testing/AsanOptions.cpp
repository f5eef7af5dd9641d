// The allocation-failure tests ask for more memory than any machine has and
// expect a null from malloc, as a plain build gives; AddressSanitizer would
// abort instead unless told to return null. This replaces the tree's shared
// defaults (Sources/Testing/support/SanitizerDefaults.c), whose bound on the
// quarantine it repeats.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "allocator_may_return_null=1:quarantine_size_mb=16:thread_local_quarantine_size_kb=256";
}
