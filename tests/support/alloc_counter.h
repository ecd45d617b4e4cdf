#pragma once

// Replaced global operator new, malloc, calloc, realloc and the aligned forms (aligned_alloc,
// posix_memalign, memalign, valloc) that count every heap call of the program, the libraries'
// own (Box2D's, Bullet's) included. Include it in exactly one file of a program. With
// SKYLOCK_ALLOC_TRACE set in the environment, each allocation made while tracing is on prints
// the call stack to stderr, so a stray allocation in a frame can be found.
//
// The C functions are replaced on glibc only, and not under AddressSanitizer, whose own
// replacements they would hide; there only operator new is counted.

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#if defined(__has_feature)
#if !__has_feature(address_sanitizer)
#define SKYLOCK_COUNT_MALLOC 1
#endif
#else
#define SKYLOCK_COUNT_MALLOC 1
#endif
#endif

#if SKYLOCK_COUNT_MALLOC
// glibc's own allocator under its exported names: what the replacements below hand on to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}
#endif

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

// One heap call: counted, and its stack printed while tracing.
inline void Note() {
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
}

inline void* Allocate(std::size_t size, std::size_t alignment) {
    Note();
    if (size == 0) size = 1;
#if SKYLOCK_COUNT_MALLOC
    void* p = alignment <= alignof(std::max_align_t) ? __libc_malloc(size)
                                                     : __libc_memalign(alignment, size);
#else
    void* p = alignment <= alignof(std::max_align_t)
                  ? std::malloc(size)
                  : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
#endif
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace alloc_counter

#if SKYLOCK_COUNT_MALLOC
extern "C" {
void* malloc(std::size_t size) noexcept {
    alloc_counter::Note();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    alloc_counter::Note();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    alloc_counter::Note();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    alloc_counter::Note();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    alloc_counter::Note();
    return __libc_memalign(alignment, size);
}
void* valloc(std::size_t size) noexcept {
    alloc_counter::Note();
    return __libc_memalign(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    alloc_counter::Note();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}
#endif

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
