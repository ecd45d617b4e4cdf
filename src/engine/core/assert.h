#pragma once

#include <cstdio>
#include <cstdlib>

// SKYLOCK_ASSERT(condition, message): an invariant the engine relies on. In debug builds (the
// dev and asan presets) a broken one stops the program at once, naming the file, the line,
// the condition and what it means; optimised builds compile it away without evaluating the
// condition, so a check may cost what it needs to.
#ifndef NDEBUG
#define SKYLOCK_ASSERTS 1
#define SKYLOCK_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0)    \
                 : ::engine::AssertFailed(#condition, message, __FILE__, __LINE__))
#else
#define SKYLOCK_ASSERTS 0
#define SKYLOCK_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif

namespace engine {

[[noreturn]] inline void AssertFailed(const char* condition, const char* message, const char* file,
                                      int line) {
    std::fprintf(stderr, "%s:%d: engine check failed: %s (%s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
