// The allocation-failure tests ask for more memory than any machine has and
// expect a null from malloc, as a plain build gives; AddressSanitizer would
// abort instead unless told to return null.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() { return "allocator_may_return_null=1"; }
