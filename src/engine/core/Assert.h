#pragma once
// CLOVER_ASSERT(condition): a check of the engine's own bookkeeping. In debug builds and under
// the sanitizers (the debug and asan presets) a false condition writes "file:line: assertion
// failed: condition" to stderr and aborts; in other builds (Release) the condition is not
// evaluated at all, so it may be as dear as it likes. CLOVER_ASSERTS_ON says which, for code that
// only such builds run (a validate pass); define CLOVER_ASSERTS to 0 or 1 to choose yourself.
// For bad input use an error line and a guarded return, never this.

#include <cstdio>
#include <cstdlib>

#if defined(CLOVER_ASSERTS)
#define CLOVER_ASSERTS_ON CLOVER_ASSERTS
#elif !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
#define CLOVER_ASSERTS_ON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CLOVER_ASSERTS_ON 1
#else
#define CLOVER_ASSERTS_ON 0
#endif
#else
#define CLOVER_ASSERTS_ON 0
#endif

namespace clover::detail {

[[noreturn]] inline void AssertFailed(const char* file, int line, const char* condition) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace clover::detail

#if CLOVER_ASSERTS_ON
#define CLOVER_ASSERT(condition)        \
    ((condition) ? static_cast<void>(0) \
                 : ::clover::detail::AssertFailed(__FILE__, __LINE__, #condition))
#else
// Type-checked, never evaluated.
#define CLOVER_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#endif
