#pragma once

// A replaced global operator new that counts every heap allocation of the program. Include
// it in exactly one file of a program. With SKYLOCK_ALLOC_TRACE set in the environment, each
// allocation made while tracing is on prints the call stack to stderr, so a stray allocation
// in a frame can be found.

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace alloc_counter {

inline std::atomic<long> g_count{0};
inline std::atomic<bool> g_tracing{false};
inline thread_local bool t_inTrace = false;

inline long Count() {
    return g_count.load(std::memory_order_relaxed);
}

// Turns stack printing on or off; only has an effect when SKYLOCK_ALLOC_TRACE is set.
inline void Trace(bool on) {
    static const bool wanted = std::getenv("SKYLOCK_ALLOC_TRACE") != nullptr;
    if (wanted && on) {
        void* warm[1];
        backtrace(warm, 1);  // the first call loads the unwinder, which allocates
    }
    g_tracing.store(wanted && on);
}

inline void* Allocate(std::size_t size, std::size_t alignment) {
    g_count.fetch_add(1, std::memory_order_relaxed);
    if (g_tracing.load(std::memory_order_relaxed) && !t_inTrace) {
        t_inTrace = true;
        void* frames[32];
        const int n = backtrace(frames, 32);
        static const char line[] = "---- allocation\n";
        (void)!write(2, line, sizeof line - 1);
        backtrace_symbols_fd(frames, n, 2);
        t_inTrace = false;
    }
    if (size == 0) size = 1;
    void* p = alignment <= alignof(std::max_align_t)
                  ? std::malloc(size)
                  : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace alloc_counter

// GCC pairs the inlined replacements below with its own new and warns about free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    return alloc_counter::Allocate(size, 0);
}
void* operator new[](std::size_t size) {
    return alloc_counter::Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return alloc_counter::Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return alloc_counter::Allocate(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return alloc_counter::Allocate(size, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
