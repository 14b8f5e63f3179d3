// Under the sanitizers the map tests treat a single allocation beyond 256 MB as a failure:
// no test map needs that much, so such an allocation can only come from a count in a file
// that was believed without being checked.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=256:detect_leaks=1"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
