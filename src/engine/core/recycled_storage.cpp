#include "engine/core/recycled_storage.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SKYLOCK_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SKYLOCK_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SKYLOCK_POISON(p, n) ((void)(p), (void)(n))
#define SKYLOCK_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine::recycled_storage {

namespace {

struct FreeBlock {
    FreeBlock* next;
};

constexpr std::size_t ClassCount = MaxRecycled / Granule;

// One list per size class; never destroyed, so objects let go during the program's exit still
// find it. What waits here at exit stays reachable from it.
FreeBlock* g_free[ClassCount] = {};
std::size_t g_freeCount = 0;

std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / Granule;
}

}  // namespace

void* Allocate(std::size_t size) {
    if (size > MaxRecycled) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    const std::size_t blockSize = (c + 1) * Granule;
    FreeBlock* block = g_free[c];
    if (!block) return ::operator new(blockSize);
    // The link stays readable while a block waits, so that the chain is never hidden.
    SKYLOCK_UNPOISON(block, blockSize);
    g_free[c] = block->next;
    --g_freeCount;
    return block;
}

void Release(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size > MaxRecycled) {
        ::operator delete(p);
        return;
    }
    const std::size_t c = ClassOf(size);
    auto* block = static_cast<FreeBlock*>(p);
    block->next = g_free[c];
    g_free[c] = block;
    ++g_freeCount;
    // Anything that still reads a destroyed object's storage is caught by the sanitizer.
    SKYLOCK_POISON(reinterpret_cast<char*>(p) + sizeof(FreeBlock),
                   (c + 1) * Granule - sizeof(FreeBlock));
}

std::size_t FreeBlocks() {
    return g_freeCount;
}

}  // namespace engine::recycled_storage
